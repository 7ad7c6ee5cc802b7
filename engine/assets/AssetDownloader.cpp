#include "engine/assets/AssetDownloader.h"

#include <chrono>
#include <cstdlib>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetService.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// Empty when the time cannot be read, which turns the caller's request into an unconditional one.
std::optional<std::time_t> ModificationTime(const std::filesystem::path& path) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(t));
}

// Errors are dropped: the file then keeps the time it already had, and the next conditional
// request is made with that.
void SetModificationTime(const std::filesystem::path& path, std::time_t t) {
    std::error_code ec;
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)), ec);
}

// One group: the manifest first, then every file it lists.
class GroupDownload : public AsyncOp<bool>, public std::enable_shared_from_this<GroupDownload> {
public:
    // The cache folder is fixed here, so a later change of the data folder does not split a
    // running group over two places.
    GroupDownload(std::string label, std::string root, bool forceRepeat)
        : label_(std::move(label)), root_(std::move(root)), cache_(AssetDownloader::CacheDir()),
          forceRepeat_(forceRepeat) {}

    // The object must already be owned by a shared_ptr, or shared_from_this throws. Each callback
    // holds self, which keeps the group alive while requests are pending even if the caller drops
    // the operation.
    void Start(UrlFetcher& fetcher) {
        std::string url = UrlFetcher::Join(root_, AssetManifest::PathOf(label_));
        auto self = shared_from_this();
        fetcher.Fetch(url, std::nullopt, [self, url, &fetcher](UrlFetcher::Reply reply) {
            self->OnManifest(fetcher, url, std::move(reply));
        });
    }

private:
    void OnManifest(UrlFetcher& fetcher, const std::string& url, UrlFetcher::Reply reply) {
        if (!reply.ok) return End("manifest " + reply.error);
        auto manifest = AssetManifest::Parse(reply.body, url);
        if (!manifest) return End("manifest " + url + " is not a valid asset group manifest");
        // Set before any file is requested, because OnFile compares its count with this to find
        // the last reply.
        files_ = manifest->files.size();
        UpdatePercent();
        // An empty group gets no file replies, so nothing else would ever complete it.
        if (files_ == 0) return End({});
        auto self = shared_from_this();
        for (const std::string& file : manifest->files) {
            std::filesystem::path cached = cache_ / file;
            std::optional<std::time_t> since;
            // Without a time the file is fetched whole; that happens on a forced repeat and when
            // no cached copy exists.
            if (!forceRepeat_ && std::filesystem::exists(cached)) since = ModificationTime(cached);
            fetcher.Fetch(UrlFetcher::Join(root_, file), since,
                          [self, cached](UrlFetcher::Reply r) { self->OnFile(cached, std::move(r)); });
        }
    }

    // One failed file does not stop the group: the others are still stored, and the first error is
    // reported once the last reply is in.
    void OnFile(const std::filesystem::path& cached, UrlFetcher::Reply reply) {
        if (!reply.ok) {
            if (error_.empty()) error_ = reply.error;
        } else if (!reply.notModified) {
            Store(cached, reply);
        }
        // Failed and unmodified files count too, otherwise the group would never reach its end.
        ++finished_;
        UpdatePercent();
        if (finished_ == files_) End(error_);
    }

    void Store(const std::filesystem::path& cached, const UrlFetcher::Reply& reply) {
        // A body equal to the cached one is not rewritten and leaves changed_ alone, so End does
        // not throw away parsed assets for nothing.
        if (ReadTextFile(cached) != reply.body) {
            // Not flushed to disk: whatever a power cut spoils, a forced download fetches again.
            if (!WriteFileAtomically(cached, reply.body, false)) {
                // Leaving here also skips the time stamp below, so an older copy is not marked
                // with the newer remote time.
                if (error_.empty()) error_ = cached.string() + " cannot be written";
                return;
            }
            changed_ = true;
        }
        // The cached copy carries the remote time, so the next start asks "newer than this?".
        if (reply.remoteTime) SetModificationTime(cached, *reply.remoteTime);
    }

    // The manifest counts as one more unit, which also keeps the divisor above zero. With 4 files
    // the value is 1/5 = 0.2 after the manifest and 2/5 = 0.4 after the first file.
    void UpdatePercent() { SetPercent(static_cast<float>(1 + finished_) / static_cast<float>(1 + files_)); }

    // An empty error means success. The caches are cleared before the operation completes, so a
    // continuation that loads at once gets the new files, and on failure as well, since some files
    // may already have been replaced.
    void End(std::string error) {
        // Loads must see the new files, not copies parsed before.
        if (changed_) {
            Templates::ClearCache();
            AssetLoader::Instance().ClearCache();
        }
        if (error.empty()) {
            Log::Info("Asset group \"", label_, "\" ready (", files_, " files)");
            Complete(true);
        } else {
            Log::Error("Asset group \"", label_, "\" download failed: ", error);
            Fail(label_ + ": " + error);
        }
    }

    std::string label_;
    std::string root_;
    std::filesystem::path cache_;
    bool forceRepeat_;
    std::size_t files_ = 0;
    std::size_t finished_ = 0;
    bool changed_ = false;
    std::string error_;
};

// An empty list counts as done, which also avoids dividing by zero. Two tasks at 0.4 and 1.0 give
// 0.7.
float MeanPercent(const std::vector<std::shared_ptr<AsyncOp<bool>>>& tasks) {
    if (tasks.empty()) return 1.0f;
    float sum = 0;
    for (const auto& t : tasks) sum += t->PercentComplete();
    return sum / static_cast<float>(tasks.size());
}

class ListOp : public AsyncOp<bool> {
public:
    explicit ListOp(std::vector<std::shared_ptr<AsyncOp<bool>>> tasks) : tasks_(std::move(tasks)) {}
    float PercentComplete() const override { return Succeeded() ? 1.0f : MeanPercent(tasks_); }

private:
    std::vector<std::shared_ptr<AsyncOp<bool>>> tasks_;
};

}  // namespace

AssetDownloader& AssetDownloader::Instance() {
    static AssetDownloader instance;
    return instance;
}

// An empty url selects the bundled assets. Groups already created keep the root they were given;
// only later PreDownload calls see the new one.
void AssetDownloader::SetRemoteRoot(std::string url) {
    if (!url.empty() && !UrlFetcher::IsSupported(url)) {
        Log::Error("Remote asset root \"", url, "\" is neither file:// nor http(s)://; using the bundled assets");
        url.clear();
    }
    root_ = std::move(url);
    Log::Info("Remote asset root: ", RemoteRoot());
}

std::string AssetDownloader::RemoteRoot() const { return root_.empty() ? BundledRoot() : root_; }

std::string AssetDownloader::BundledRoot() {
    return UrlFetcher::FileUrl(std::filesystem::absolute(AssetPaths::AssetRoot()).lexically_normal().generic_string());
}

std::string AssetDownloader::ConfiguredRemoteRoot() {
    const char* url = std::getenv("KNOCKABOUT_ASSET_URL");
    return url ? url : "";
}

std::filesystem::path AssetDownloader::CacheDir() { return AssetPaths::DataDir() / "AssetCache"; }

void AssetDownloader::UseCacheForLoads() {
    // Remembers the folder registered last, so repeated calls for the same folder do nothing.
    static std::filesystem::path registered;
    std::filesystem::path cache = CacheDir();
    if (cache == registered) return;
    // The cache is the only extra search root; a data folder change (tests) replaces it.
    if (!registered.empty()) Templates::ClearSearchRoots();
    Templates::AddSearchRoot(cache);
    registered = cache;
}

std::shared_ptr<AsyncOp<bool>> AssetDownloader::PreDownload(const std::string& label, bool forceRepeat) {
    UseCacheForLoads();
    AssetService::EnsureRunning();
    // Read now and copied into the operation, so a group still waiting in the queue is not
    // affected by a later SetRemoteRoot.
    std::string root = RemoteRoot();
    auto op = std::make_shared<GroupDownload>(label, root, forceRepeat);
    if (root.starts_with("file://"))
        localGroups_.push_back([this, op] { op->Start(fetcher_); });
    else
        op->Start(fetcher_);
    return op;
}

void AssetDownloader::Tick() {
    // Starting a group only requests its manifest, and the reply then requests the files, so one
    // poll may not be enough. Whatever is unfinished after 1,000 polls carries on in later ticks.
    if (!localGroups_.empty()) {
        localGroups_.front()();
        localGroups_.pop_front();
        // Local reads finish inside the poll that runs them; the bound only guards the frame.
        for (int i = 0; i < 1000 && !fetcher_.Idle(); ++i) fetcher_.Poll();
    }
    fetcher_.Poll();
}

std::shared_ptr<AsyncOp<bool>> DownloadList::LoadAll() {
    auto all = std::make_shared<ListOp>(tasks_);
    // The count and the error text are shared by the continuations, which can run long after this
    // function has returned.
    auto remaining = std::make_shared<std::size_t>(tasks_.size());
    auto errors = std::make_shared<std::string>();
    // With no tasks there is no continuation to complete the list.
    if (tasks_.empty()) all->Complete(true);
    // The list holds its tasks, so a task's continuation holds the list only weakly: a strong
    // hold would be a cycle that outlives a quit in the middle of the downloads.
    std::weak_ptr<ListOp> list = all;
    for (const auto& task : tasks_) {
        task->Then([list, remaining, errors](const AsyncOp<bool>& t) {
            // Errors are gathered before the count is checked, so the last task's own failure is
            // included. Failed groups "a" and "b" give "a: ...; b: ..." in the order they
            // finished.
            if (!t.Succeeded()) *errors += (errors->empty() ? "" : "; ") + t.Error();
            if (--*remaining > 0) return;
            // Empty when nobody holds the returned operation any more; the downloads themselves
            // are not affected.
            auto all = list.lock();
            if (!all) return;
            if (errors->empty())
                all->Complete(true);
            else
                all->Fail(*errors);
        });
    }
    return all;
}

// Computed from the tasks directly, so it does not depend on LoadAll having been called.
float DownloadList::PercentComplete() const { return MeanPercent(tasks_); }

}  // namespace engine
