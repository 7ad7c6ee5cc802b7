#include "engine/services/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace engine {
namespace {

constexpr long kTimeoutSeconds = 5;

struct Request {
    std::string url;
    HttpClient::Done done;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

HttpResponse Perform(const std::string& url) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "curl_easy_init failed";
        return response;
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = error[0] ? error : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return response;
}

// One worker for the whole process. At exit it finishes the request in flight and drops the rest,
// so quitting never waits on a slow log server for long.
class Worker {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        curl_global_cleanup();
    }

    void Push(Request request) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(request));
            ++pending_;
        }
        wake_.notify_all();
    }

    bool WaitIdle(double seconds) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pending_ == 0; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Request request = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            const HttpResponse response = Perform(request.url);
            if (request.done) request.done(response);
            lock.lock();
            if (--pending_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> queue_;
    int pending_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void HttpClient::GetAsync(std::string url, Done done) { TheWorker().Push({std::move(url), std::move(done)}); }

bool HttpClient::WaitIdle(double timeoutSeconds) { return TheWorker().WaitIdle(timeoutSeconds); }

}  // namespace engine
