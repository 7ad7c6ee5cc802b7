#pragma once
#include <cstddef>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Fetches file://, http:// and https:// addresses with libcurl without blocking: every Poll()
// advances the running transfers, and a transfer's callback runs inside the Poll that finishes it.
// Redirects are not followed and no other protocol is allowed, so a remote root cannot point the
// game at anything else.
class UrlFetcher {
public:
    struct Reply {
        bool ok = false;
        bool notModified = false;  // the cached copy is current (only with `ifModifiedSince`)
        std::string body;
        std::string error;  // names the address
        std::optional<std::time_t> remoteTime;  // the remote file's modification time, when known
    };
    using Callback = std::function<void(Reply)>;

    explicit UrlFetcher(std::size_t maxRunning = 16);  // transfers at once; the rest wait in order
    ~UrlFetcher();
    UrlFetcher(const UrlFetcher&) = delete;
    UrlFetcher& operator=(const UrlFetcher&) = delete;

    void Fetch(std::string url, std::optional<std::time_t> ifModifiedSince, Callback done);
    void Poll();
    bool Idle() const { return running_.empty() && waiting_.empty(); }

    // "file:///a/b" or "http://h/p" joined with a "/"-separated relative path, each segment escaped.
    static std::string Join(std::string_view root, std::string_view relativePath);
    // "file://" + the absolute path, escaped.
    static std::string FileUrl(const std::string& absolutePath);
    static bool IsSupported(std::string_view url);

private:
    struct Transfer {
        std::string url;
        std::optional<std::time_t> ifModifiedSince;
        Callback done;
        std::string body;
    };

    void StartWaiting();
    void Finish(void* easy, int curlCode);

    void* multi_;
    std::size_t maxRunning_;
    std::deque<Transfer> waiting_;
    std::map<void*, Transfer> running_;
};

}  // namespace engine
