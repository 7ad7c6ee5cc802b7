/*
 * Keeps the player's progress in a JSON save file and reads it back into the in-memory record.
 * Init resets the record and runs Load, which lays the file's members over it and then brings the
 * fixed-length lists to size. Text that cannot be read as a JSON object is renamed aside before
 * the record is touched. Save writes the whole record as one text.
 */
#include "game/core/GameData.h"

#include <cstdio>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Files.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Registry.h"
#include "game/core/Common.h"

// The automation driver sets members of the record by laying them over it, as a save file would.
template <>
struct engine::FieldCodec<knockabout::GameDataStruct> {
    static json Get(const knockabout::GameDataStruct& record) { return record; }
    static void Set(knockabout::GameDataStruct& record, const json& j, const FieldContext&) {
        // Overlay collects refused members instead of throwing, so the first of them is turned
        // into an exception for the driver here.
        auto report = knockabout::GameDataStruct::Fields().Overlay(record, j);
        if (!report.refused.empty()) throw std::invalid_argument("member " + report.refused.front());
    }
};

namespace knockabout {

KNOCKABOUT_SINGLETON(GameData, &GameData::Instance) {
    r.Field("data", &GameData::data);
    r.Method("Init", &GameData::Init);
    r.Method("Load", &GameData::Load);
    r.Method("Save", &GameData::Save);
}

namespace {

// "UserData.dat.corrupt-20240305-100000", with a count added when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    LocalDateTime now = WallClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".corrupt-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    std::filesystem::path aside = file;
    aside += stamp;
    // The count starts at 2: when the stamped name exists, the same name ending in "-2" is tried,
    // then "-3". Each try starts again from the original name, so the suffixes do not pile up.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += stamp + ("-" + std::to_string(n));
    }
    return aside;
}

// Moves the unreadable file out of the way, so that the next save does not overwrite it.
void KeepAside(const std::filesystem::path& file, const std::string& problem) {
    std::filesystem::path aside = AsideName(file);
    // With an error_code the rename reports failure instead of throwing, so loading ends normally
    // either way.
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec)
        Log::Error("Save file ", file.string(), " ", problem, "; the game starts from defaults, and the file could not be kept aside (",
                   ec.message(), ") so the next save replaces it");
    else
        Log::Error("Save file ", file.string(), " ", problem, "; the game starts from defaults and the file is kept as ",
                   aside.string());
}

}  // namespace

std::filesystem::path GameData::SavePath() { return AssetPaths::DataDir() / savePath; }

void GameData::Init() {
    // Load leaves members absent from the file alone, so without this reset a repeated Init would
    // keep their earlier values.
    data = GameDataStruct{};
    Load();
}

void GameData::Load() {
    std::filesystem::path path = SavePath();
    RemoveStaleTemporary(path);
    std::error_code ec;
    // A first start has no file; that is not an error and nothing is logged.
    if (!std::filesystem::exists(path, ec)) return;
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        KeepAside(path, "cannot be read");
        return;
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) {  // a number beyond a double's range included
        KeepAside(path, std::string("is not valid JSON (") + error.what() + ")");
        return;
    }
    // Text such as [] or 5 parses without an exception but has no members to lay over the record.
    if (!parsed.is_object()) {
        KeepAside(path, "does not hold a JSON object");
        return;
    }
    auto report = GameDataStruct::Fields().Overlay(data, parsed);
    for (const std::string& problem : report.refused)
        Log::Error("Save file ", path.string(), ": member ", problem, "; it keeps its default");
    for (const std::string& problem : report.clamped) Log::Warning("Save file ", path.string(), ": member ", problem);
    // This has to follow Overlay, which can bring in lists of another length.
    for (const std::string& list : data.FitFixedLists())
        Log::Warning("Save file ", path.string(), ": member \"", list, "\" had the wrong length; it was fitted to its slots");
}

bool GameData::Save() { return WriteFileAtomically(SavePath(), data.ToFileText()); }

}  // namespace knockabout
