/*
 * Holds the asset root and the data folder for the whole process and reads built-in text resources
 * below the root. Both paths live in function-local statics, so they get their defaults on first
 * use, and the setters replace them for later callers.
 */
#include "engine/assets/AssetPaths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path& RootStore() {
    static std::filesystem::path root = KNOCKABOUT_SOURCE_ASSETS;
    return root;
}

std::filesystem::path& DataStore() {
    static std::filesystem::path dir = AssetPaths::DefaultDataDir();
    return dir;
}

}  // namespace

const std::filesystem::path& AssetPaths::AssetRoot() { return RootStore(); }
void AssetPaths::SetAssetRoot(std::filesystem::path root) { RootStore() = std::move(root); }
const std::filesystem::path& AssetPaths::DataDir() { return DataStore(); }

void AssetPaths::SetDataDir(std::filesystem::path dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("Data folder ", dir.string(), " cannot be created: ", ec.message());
    DataStore() = std::move(dir);
}

// A variable that is set but empty counts as unset. With neither one the folder goes under the
// system's temporary directory.
std::filesystem::path AssetPaths::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "knockabout";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "knockabout";
    return std::filesystem::temp_directory_path() / "knockabout";
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) {
    for (const char* ext : {".json", ".tsv", ".txt"}) {
        // The extension is appended, not substituted, so a dot in the name survives: "a.b" is
        // first tried as "a.b.json".
        std::filesystem::path p = AssetPaths::AssetRoot() / "Resources" / (std::string(name) + ext);
        if (std::filesystem::exists(p)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Find(name);
    if (!path) {
        Log::Error("Resource \"", name, "\" not found under ", (AssetPaths::AssetRoot() / "Resources").string());
        return std::nullopt;
    }
    return ReadTextFile(*path);
}

// Binary mode keeps the bytes as they are, line ends included. An empty file gives an empty
// string, one that cannot be opened gives nullopt.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace engine
