/*
 * Reads, writes and rebuilds the file lists that make up asset groups. Parse accepts a text only
 * as a whole: one syntax error, missing required field or refused path rejects the manifest, so
 * callers never get a partly checked one. ListFiles works from the disk instead and derives the
 * list from the folders.
 */
#include "engine/assets/AssetManifest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

std::string AssetManifest::PathOf(std::string_view label) {
    return std::string(kFolder) + "/" + std::string(label) + ".json";
}

bool AssetManifest::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" start reaches 2, equal
    // to the size, and the empty last segment is refused. For "a/b" start ends at 4, past the size
    // of 3, and the path passes.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::optional<AssetManifest> AssetManifest::Parse(std::string_view text, std::string_view source) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a number beyond a double's range included
        Log::Error("Asset group manifest ", source, " is not valid JSON: ", e.what());
        return std::nullopt;
    }
    AssetManifest m;
    try {
        m.label = j.at("label").get<std::string>();
        // Only folders may be missing; label and files must exist, and a wrong type in any of the
        // three throws as well.
        m.folders = j.value("folders", std::vector<std::string>{});
        m.files = j.at("files").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        Log::Error("Asset group manifest ", source, ": ", e.what());
        return std::nullopt;
    }
    for (const auto* list : {&m.folders, &m.files}) {
        for (const std::string& p : *list) {
            if (!IsSafeRelativePath(p)) {
                Log::Error("Asset group manifest ", source, ": path \"", p, "\" leaves the asset root");
                return std::nullopt;
            }
        }
    }
    return m;
}

std::string AssetManifest::ToJson() const {
    nlohmann::ordered_json j = {{"label", label}, {"folders", folders}, {"files", files}};
    return j.dump(2) + "\n";
}

std::vector<std::string> AssetManifest::ListFiles(const std::filesystem::path& root) const {
    std::vector<std::string> out;
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::filesystem::path dir = root / folder;
        // A folder that does not exist adds nothing and is not an error.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
            out.push_back(std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    // unique drops only equal neighbours, so the sort has to come first. Duplicates arise when one
    // listed folder lies inside another.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
