// Rewrites the file lists of the asset group manifests (assets/AssetGroups/*.json) from the folders
// each one covers, so that a remote root serves exactly what the asset folder holds.
// Usage: make_asset_groups [asset folder]
#include <cstdio>
#include <filesystem>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Files.h"

int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(KNOCKABOUT_SOURCE_ASSETS);
    std::filesystem::path folder = root / engine::AssetManifest::kFolder;
    int failures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        auto text = engine::ReadTextFile(entry.path());
        auto manifest = text ? engine::AssetManifest::Parse(*text, entry.path().string()) : std::nullopt;
        if (!manifest) {
            std::fprintf(stderr, "%s: not a valid manifest\n", entry.path().c_str());
            ++failures;
            continue;
        }
        manifest->files = manifest->ListFiles(root);
        if (!engine::WriteFileAtomically(entry.path(), manifest->ToJson())) ++failures;
        std::printf("%s: %zu files\n", manifest->label.c_str(), manifest->files.size());
    }
    return failures == 0 ? 0 : 1;
}
