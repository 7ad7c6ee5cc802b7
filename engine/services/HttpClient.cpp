/*
 * Sends GET requests from a single background thread fed by a queue. GetAsync adds a request and
 * starts the thread if none is running; the thread takes requests in order, performs each with
 * libcurl and calls its callback. A mutex guards the queue, the count and the stop flag, while the
 * deadline is atomic because a running transfer reads it without the lock. Finish sets that
 * deadline, joins the thread and clears what is left.
 */
#include "engine/services/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace engine {
namespace {

// Limits a whole transfer, connecting included, so a silent server holds up the requests behind it
// for about this long.
constexpr long kTimeoutSeconds = 5;

struct Request {
    std::string url;
    HttpClient::Done done;
};

// libcurl may deliver a body in several pieces, so each is appended. Returning any other number
// than the bytes received would make it fail the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

using Clock = std::chrono::steady_clock;

// Aborts a transfer once the quit's flush has run out of time (libcurl asks about once a second,
// and whenever data moves).
int AbortPastDeadline(void* deadline, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Read afresh on every call, so a deadline set by Finish also reaches a transfer already under
    // way.
    const auto* until = static_cast<const std::atomic<Clock::rep>*>(deadline);
    return Clock::now().time_since_epoch().count() > until->load() ? 1 : 0;
}

HttpResponse Perform(const std::string& url, const std::atomic<Clock::rep>& deadline) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "curl_easy_init failed";
        return response;
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which a transfer on a worker thread must
    // avoid.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    // The progress callback is called only when this is 0; without it the deadline could not stop
    // a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortPastDeadline);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<Clock::rep>*>(&deadline));
    const CURLcode code = curl_easy_perform(curl);
    // An HTTP error status is still a response: a 404 gives ok true and status 404.
    if (code == CURLE_OK) {
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "given up: the game was quitting";
    } else {
        response.error = error[0] ? error : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return response;
}

// One worker for the whole process, started by the first request. Finishing (at quit) sends what
// is queued for as long as the flush may take, then gives up on the rest, so quitting neither drops
// the last events of a run nor waits out a server that does not answer.
class Worker {
public:
    Worker() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    // The thread must be joined before libcurl's global state goes, and destroying a joinable
    // std::thread would end the process.
    ~Worker() {
        Finish(0);
        curl_global_cleanup();
    }

    void Push(Request request) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(request));
            // Counts queued requests and the one in flight, so WaitIdle does not report idle while
            // the last transfer runs.
            ++pending_;
            // True for the first request and again after Finish has joined the thread, so the stop
            // flag and the old deadline are reset before a new one starts.
            if (!thread_.joinable()) {
                stopping_ = false;
                deadline_ = Clock::time_point::max().time_since_epoch().count();
                thread_ = std::thread([this] { Run(); });
            }
        }
        wake_.notify_all();
    }

    bool WaitIdle(double seconds) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pending_ == 0; });
    }

    int Finish(double seconds) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return 0;
            stopping_ = true;
            deadline_ = (Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
                            .time_since_epoch()
                            .count();
        }
        wake_.notify_all();
        // Joined without the lock, because Run needs it to finish its last round. A request's
        // callback must not call Finish, as the thread would then join itself.
        thread_.join();
        std::lock_guard lock(mutex_);
        const int dropped = static_cast<int>(queue_.size());
        queue_.clear();
        pending_ = 0;
        // Dropped requests never count down in Run, so threads in WaitIdle are woken here.
        idle_.notify_all();
        return dropped;
    }

private:
    bool PastDeadline() const { return Clock::now().time_since_epoch().count() > deadline_.load(); }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // When stopping, the queue is still worked off until it is empty or the deadline
            // passes; what remains is counted by Finish.
            if (queue_.empty() || (stopping_ && PastDeadline())) return;
            Request request = std::move(queue_.front());
            queue_.pop_front();
            // Released during the transfer and the callback, so callers can queue more meanwhile,
            // and so can the callback itself.
            lock.unlock();
            const HttpResponse response = Perform(request.url, deadline_);
            if (request.done) request.done(response);
            lock.lock();
            // Counted down after the callback, so an idle result means the callbacks have returned
            // too.
            if (--pending_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> queue_;
    int pending_ = 0;
    bool stopping_ = false;
    std::atomic<Clock::rep> deadline_{Clock::time_point::max().time_since_epoch().count()};
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void HttpClient::GetAsync(std::string url, Done done) { TheWorker().Push({std::move(url), std::move(done)}); }

bool HttpClient::WaitIdle(double timeoutSeconds) { return TheWorker().WaitIdle(timeoutSeconds); }

int HttpClient::Finish(double timeoutSeconds) { return TheWorker().Finish(timeoutSeconds); }

}  // namespace engine
