#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AsyncOp.h"
#include "engine/assets/UrlFetcher.h"

namespace engine {

// Delivers asset groups (labels, see AssetManifest) from a remote root into the download cache,
// <data folder>/AssetCache, which addressed loads search before the asset folder. A file whose
// cached copy is at least as new as the remote one is not fetched again. Work advances once per
// frame (AssetService) or whenever Tick() is called. From a file:// root each tick delivers one
// whole group, so a boot takes as many frames as there are groups, however many files they hold;
// from an http(s):// root every group downloads at once and finishes when the network says.
class AssetDownloader {
public:
    static AssetDownloader& Instance();

    // "file:///path/to/assets" or "http://host:port/path"; empty means the bundled asset folder.
    void SetRemoteRoot(std::string url);
    // The root in force: the one set, or the bundled asset folder as a file:// address.
    std::string RemoteRoot() const;
    static std::string BundledRoot();
    // The deployment setting: $KNOCKABOUT_ASSET_URL when set, else empty (the bundled folder).
    static std::string ConfiguredRemoteRoot();

    static std::filesystem::path CacheDir();
    // Makes the current cache folder the first place addressed loads look.
    static void UseCacheForLoads();

    // True once every file of the group is in the cache; false (with the reason, also logged)
    // when the manifest or any file could not be fetched or stored. `forceRepeat` fetches files
    // again even when the cached copy is current.
    std::shared_ptr<AsyncOp<bool>> PreDownload(const std::string& label, bool forceRepeat = false);

    void Tick();

private:
    AssetDownloader() = default;

    std::string root_;
    UrlFetcher fetcher_;
    std::deque<std::function<void()>> localGroups_;  // starts of file:// groups, one per tick
};

// A set of downloads watched as one, for a progress bar.
class DownloadList {
public:
    void Add(std::shared_ptr<AsyncOp<bool>> task) { tasks_.push_back(std::move(task)); }
    // Finishes when every task has; true only when all succeeded, the error naming the failed ones.
    std::shared_ptr<AsyncOp<bool>> LoadAll();
    // The mean of the tasks' progress, 0..1.
    float PercentComplete() const;

private:
    std::vector<std::shared_ptr<AsyncOp<bool>>> tasks_;
};

}  // namespace engine
