/*
 * Keeps preferences as one JSON object, cached in memory and stored in prefs.json. The first
 * access loads the file, and each change updates the cache and then writes the whole file again.
 * Getters check the kind of the stored value and fall back to the caller's default.
 */
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Files.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct Store {
    bool loaded = false;
    json values = json::object();
};

Store& S() {
    static Store s;
    return s;
}

std::filesystem::path File() { return AssetPaths::DataDir() / "prefs.json"; }

json& Values() {
    Store& s = S();
    if (!s.loaded) {
        // Set before reading, so a missing or broken file is tried once and the empty object
        // stands until Reload().
        s.loaded = true;
        s.values = json::object();
        if (auto text = ReadTextFile(File())) {
            try {
                json parsed = json::parse(*text);
                // Setters index by key, which needs an object, so a valid document of another
                // kind, such as a list, is not taken over.
                if (parsed.is_object()) s.values = std::move(parsed);
            } catch (const json::exception& e) {  // a number beyond a double's range included
                Log::Error("Preferences file ", File().string(), " is not valid JSON; using defaults: ", e.what());
            }
        }
    }
    return s.values;
}

// Uses the durable write, so each change waits for the disk. If the write fails, the cache still
// holds the new value.
void Persist() { WriteFileAtomically(File(), Values().dump(1)); }

// The pointer leads into the cache, so use it before the next change or reload.
const json* Find(std::string_view key) {
    auto it = Values().find(std::string(key));
    return it == Values().end() ? nullptr : &*it;
}

}  // namespace

namespace {

// A stored number of the asked kind, clamped into its range; anything else gives the default.
template <class T>
T StoredNumber(std::string_view key, const json* v, T defaultValue) {
    if (!v) return defaultValue;
    bool clamped = false;
    try {
        T value = ReadJsonNumber<T>(*v, clamped);
        // For example, 3000000000 read by GetInt gives 2147483647 and this warning.
        if (clamped) Log::Warning("Preference \"", key, "\" holds ", JsonValueText(*v), ", out of range; using ", value);
        return value;
    } catch (const std::exception& e) {
        Log::Warning("Preference \"", key, "\": ", e.what(), "; using ", defaultValue);
        return defaultValue;
    }
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const json* v = Find(key);
    // Another kind, such as 2.5 or a string, is passed on as null and gives the default without a
    // warning.
    return StoredNumber(key, v && v->is_number_integer() ? v : nullptr, defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const json* v = Find(key);
    // Whole numbers do not count as floats: 3 in the file gives the default, while SetFloat with 3
    // writes 3.0, which passes.
    return StoredNumber(key, v && v->is_number_float() ? v : nullptr, defaultValue);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
    Persist();
}

void Prefs::SetFloat(std::string_view key, float value) {
    Values()[std::string(key)] = static_cast<double>(value);  // written with a decimal point, so it reads back as a float
    Persist();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
    Persist();
}

bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    Values().erase(std::string(key));
    Persist();
}

void Prefs::DeleteAll() {
    // Going through Values() marks the cache as loaded; otherwise Persist would read the old file
    // back and write it out again.
    Values() = json::object();
    Persist();
}

// Only marks the cache as stale; the next access reads the file again.
void Prefs::Reload() { S().loaded = false; }

}  // namespace engine
