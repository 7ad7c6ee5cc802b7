#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game's files are. The asset root holds everything under assets/ (built-in resources
// in Resources/, scenes in Scenes/, addressed assets under MyGame/...); the data folder holds the
// save file, the preferences and the download cache.
class AssetPaths {
public:
    static const std::filesystem::path& AssetRoot();
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& DataDir();
    // Creates the folder if needed.
    static void SetDataDir(std::filesystem::path dir);
    // $XDG_DATA_HOME/knockabout, else ~/.local/share/knockabout.
    static std::filesystem::path DefaultDataDir();
};

// Built-in resources, loaded by name from <asset root>/Resources/ (tables, settings). The name has
// no extension; the first of .json, .tsv, .txt that exists is read.
class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::filesystem::path> Find(std::string_view name);
};

std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace engine
