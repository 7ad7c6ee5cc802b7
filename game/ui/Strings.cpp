/*
 * Looks up the player's texts by key and language and keeps the labels in step with the chosen
 * language. All lookups share one table, which is read on first use and also caches the current
 * language and the keys already reported missing. Get falls back to the key itself, so a missing
 * table or entry still shows something. SetLanguage updates the cache and then refreshes the
 * labels, which read their text back through Get.
 */
#include "game/ui/Strings.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace knockabout {

namespace {

struct Table {
    std::map<std::string, std::map<std::string, std::string>, std::less<>> texts;  // key -> language -> text
    std::optional<std::string> language;
    std::set<std::string, std::less<>> missing;
};

Table& Loaded() {
    static Table table;
    static bool read = false;
    if (read) return table;
    // Set before the load, so a missing or broken table is reported once and not read again on
    // each lookup.
    read = true;
    auto text = engine::Resources::LoadText("Strings");
    if (!text) {
        Log::Error("Strings: the string table is missing; texts show their keys");
        return table;
    }
    try {
        auto j = nlohmann::json::parse(*text);
        for (auto& [key, languages] : j.items())
            for (auto& [language, value] : languages.items()) table.texts[key][language] = value.get<std::string>();
    } catch (const std::exception& e) {
        Log::Error("Strings: the string table cannot be read, texts show their keys: ", e.what());
        // An entry that is not a string throws halfway through; the entries read before it are
        // dropped too, so the table is either whole or empty.
        table.texts.clear();
    }
    return table;
}

bool Known(std::string_view language) { return language == "zh" || language == "en"; }

}  // namespace

std::string Strings::LocaleLanguage() {
    // The first variable that is set and not empty decides alone: LC_ALL "en_US.UTF-8" with LANG
    // "zh_CN.UTF-8" gives "en".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        return std::string_view(value).substr(0, 2) == "zh" ? "zh" : "en";
    }
    return "en";
}

std::string Strings::Language() {
    Table& t = Loaded();
    if (!t.language) {
        std::string stored = Prefs::GetString(kLanguageKey);
        // A stored value that is neither language counts as no choice. The locale's answer is
        // cached but not stored, so a later run asks the locale again.
        t.language = Known(stored) ? stored : LocaleLanguage();
    }
    return *t.language;
}

bool Strings::SetLanguage(std::string_view language) {
    if (!Known(language)) {
        Log::Warning("Strings: no language \"", std::string(language), "\"; the game speaks zh and en");
        return false;
    }
    // The cache must change before the refresh below, because each label gets its language from
    // it.
    Loaded().language = std::string(language);
    Prefs::SetString(kLanguageKey, language);
    if (World::HasCurrent())
        for (LocalizedText* text : World::Current().FindComponents<LocalizedText>(true)) text->Refresh();
    return true;
}

std::string Strings::Get(std::string_view key) {
    Table& t = Loaded();
    std::string language = Language();
    auto entry = t.texts.find(key);
    if (entry != t.texts.end()) {
        auto text = entry->second.find(language);
        if (text != entry->second.end()) return text->second;
    }
    // The set holds keys without their language, so a key missing in both languages is logged only
    // for the first one asked.
    if (t.missing.insert(std::string(key)).second) Log::Warning("Strings: no ", language, " text for \"", std::string(key), "\"");
    return std::string(key);
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::string> values) {
    std::string text = Get(key);
    int index = 0;
    // Each value fills the first place its mark appears: "{1} of {0}" with "5" and "2" becomes "2
    // of 5". A value whose mark is absent is skipped but still uses up its number.
    for (const std::string& value : values) {
        std::string mark = "{" + std::to_string(index++) + "}";
        if (std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

void LocalizedText::Refresh() {
    // Without a key the label keeps the text it already has.
    if (key.empty()) return;
    if (auto* text = GetComponent<ui::Text>()) text->text = Strings::Get(key);
}

KNOCKABOUT_COMPONENT(LocalizedText) { r.Field("key", &LocalizedText::key).Method("Refresh", &LocalizedText::Refresh); }

}  // namespace knockabout
