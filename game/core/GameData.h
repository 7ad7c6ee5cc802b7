#pragma once
#include <filesystem>
#include <string>

#include "game/core/GameDataStruct.h"
#include "game/core/Singleton.h"

namespace knockabout {

// Holds the player's progress in memory; the file is written only at the game's save points.
class GameData : public Singleton<GameData> {
public:
    static inline const std::string savePath = "UserData.dat";

    GameDataStruct data;

    // The save file in the data folder.
    static std::filesystem::path SavePath();

    // A fresh default record with the save file laid over it.
    void Init();
    // Lays the save file over `data`: members present in the file replace their fields, the rest
    // keep their values. A file that cannot be read as a JSON object is kept aside under a new name
    // and logged, and `data` is left as it was; members of the wrong type are logged and skipped.
    void Load();
    // Writes `data` to a temporary file and renames it over the save file, so an interrupted write
    // never leaves a truncated save. False, logged, with the old file untouched, when it fails.
    bool Save();

private:
    friend class Singleton<GameData>;
    GameData() = default;
};

}  // namespace knockabout
