/*
 * Runs several transfers side by side through curl's multi interface. Fetch puts a request in the
 * waiting queue, StartWaiting moves it to the running map while there is room, and Poll lets curl
 * work and hands finished transfers to Finish. Finish builds the reply, frees the handle and runs
 * the callback. Data moves only inside Poll, so it has to be called repeatedly until Idle.
 */
#include "engine/assets/UrlFetcher.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {

constexpr long kConnectTimeoutSeconds = 10;
// A transfer that moves less than one byte a second for this long is given up.
constexpr long kStallSeconds = 30;
// This is 268,435,456 bytes; a file that curl finds to be larger fails with an error.
constexpr curl_off_t kMaxFileBytes = 256ll * 1024 * 1024;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning fewer bytes than were offered would make curl abort the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::string Escape(std::string_view segment) {
    // curl reads a length of 0 as "up to the terminating zero".
    if (segment.empty()) return {};
    char* escaped = curl_easy_escape(nullptr, segment.data(), static_cast<int>(segment.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// Slashes stay as separators and only the text between them is escaped: "a b/c" becomes "a%20b/c".
// A leading slash survives because it follows an empty first segment.
std::string EscapePath(std::string_view path) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (start > 0) out += '/';
        out += Escape(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

}  // namespace

// A limit of 0 would leave requests waiting forever, so it becomes 1.
UrlFetcher::UrlFetcher(std::size_t maxRunning) : maxRunning_(maxRunning == 0 ? 1 : maxRunning) {
    GlobalInit();
    multi_ = curl_multi_init();
}

// Easy handles have to leave the multi handle before they are freed, and the multi handle goes
// last. Callbacks of unfinished transfers are not run.
UrlFetcher::~UrlFetcher() {
    for (auto& [easy, transfer] : running_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool UrlFetcher::IsSupported(std::string_view url) {
    return url.starts_with("file://") || url.starts_with("http://") || url.starts_with("https://");
}

std::string UrlFetcher::Join(std::string_view root, std::string_view relativePath) {
    std::string out(root);
    if (out.empty() || out.back() != '/') out += '/';
    return out + EscapePath(relativePath);
}

std::string UrlFetcher::FileUrl(const std::string& absolutePath) { return "file://" + EscapePath(absolutePath); }

void UrlFetcher::Fetch(std::string url, std::optional<std::time_t> ifModifiedSince, Callback done) {
    waiting_.push_back({std::move(url), ifModifiedSince, std::move(done), {}});
    StartWaiting();
}

void UrlFetcher::StartWaiting() {
    while (running_.size() < maxRunning_ && !waiting_.empty()) {
        Transfer t = std::move(waiting_.front());
        waiting_.pop_front();
        CURL* easy = curl_easy_init();
        // With no handle to run on, the request is answered right here, possibly still inside
        // Fetch.
        if (!easy) {
            Reply reply;
            reply.error = t.url + ": cannot start a transfer";
            t.done(std::move(reply));
            continue;
        }
        // curl is given a pointer to run.body, so the transfer must be in its final place first;
        // entries of a std::map do not move when others come or go.
        auto [it, inserted] = running_.emplace(easy, std::move(t));
        Transfer& run = it->second;
        curl_easy_setopt(easy, CURLOPT_URL, run.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "file,http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, kMaxFileBytes);
        curl_easy_setopt(easy, CURLOPT_FILETIME, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &run.body);
        if (run.ifModifiedSince) {
            curl_easy_setopt(easy, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
            curl_easy_setopt(easy, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(*run.ifModifiedSince));
        }
        curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    }
}

void UrlFetcher::Poll() {
    // A finished transfer's callback may queue more (a manifest names its files): those get one
    // more turn in the same poll, so a local root is not held back by the frame rate.
    for (int turn = 0; turn < 2 && !running_.empty(); ++turn) {
        int stillRunning = 0;
        curl_multi_perform(static_cast<CURLM*>(multi_), &stillRunning);
        int queued = 0;
        bool finished = false;
        while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Removing the handle in Finish invalidates msg, so its values are passed on and msg
            // is not read afterwards.
            Finish(msg->easy_handle, msg->data.result);
            finished = true;
        }
        // Fills the places that finished transfers have just freed.
        StartWaiting();
        if (!finished) break;
    }
}

void UrlFetcher::Finish(void* handle, int curlCode) {
    CURL* easy = static_cast<CURL*>(handle);
    auto it = running_.find(easy);
    if (it == running_.end()) return;
    // The transfer leaves the map before its callback runs, since the callback may call Fetch and
    // so change running_.
    Transfer t = std::move(it->second);
    running_.erase(it);

    Reply reply;
    long status = 0;
    long unmet = 0;
    curl_off_t fileTime = -1;
    // These values belong to the handle and must be read before it is freed.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy, CURLINFO_CONDITION_UNMET, &unmet);
    curl_easy_getinfo(easy, CURLINFO_FILETIME_T, &fileTime);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);

    if (curlCode != CURLE_OK) {
        reply.error = t.url + ": " + curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (unmet) {
        reply.ok = reply.notModified = true;
    } else if (t.url.starts_with("http") && (status < 200 || status >= 300)) {
        reply.error = t.url + ": HTTP status " + std::to_string(status);
    } else {
        reply.ok = true;
        reply.body = std::move(t.body);
    }
    // A time of -1 means unknown, and remoteTime then stays empty.
    if (fileTime >= 0) reply.remoteTime = static_cast<std::time_t>(fileTime);
    t.done(std::move(reply));
}

}  // namespace engine
