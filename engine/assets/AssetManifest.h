#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One asset group (label): the files it delivers, as paths relative to the asset root
// ("MyGame/Prefabs/Players/Player_1.json"). The manifest of label L is "AssetGroups/L.json" under
// the asset root and under every remote root:
//   {"label": "players", "folders": ["MyGame/Prefabs/Players"], "files": ["MyGame/Prefabs/..."]}
// `folders` says what the group covers; `files` is generated from them (tools/make_asset_groups).
struct AssetManifest {
    std::string label;
    std::vector<std::string> folders;
    std::vector<std::string> files;

    static constexpr std::string_view kFolder = "AssetGroups";
    static std::string PathOf(std::string_view label);  // "AssetGroups/<label>.json"

    // Null (and logged, naming `source` and the bad entry) when the text is not a valid manifest.
    // Paths must stay inside the root: no "..", no absolute paths, no backslashes.
    static std::optional<AssetManifest> Parse(std::string_view text, std::string_view source);
    std::string ToJson() const;

    // Every regular file under `folders` of `root`, sorted, as relative "/"-separated paths.
    std::vector<std::string> ListFiles(const std::filesystem::path& root) const;

    static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace engine
