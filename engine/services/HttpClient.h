#pragma once
#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    bool ok = false;     // a response arrived (any status)
    long status = 0;     // HTTP status code, 0 without a response
    std::string body;    // response text
    std::string error;   // why there is no response
};

// Asynchronous HTTP GET over libcurl. Requests run one after another on one worker thread, and
// `done` is called on that thread: keep it to thread-safe work such as logging.
class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;

    // Queues the request; the URL is used exactly as given (already encoded).
    static void GetAsync(std::string url, Done done);
    // Blocks until every queued request has completed, at most `timeoutSeconds`; true when idle.
    static bool WaitIdle(double timeoutSeconds);
    // At quit: goes on sending the queued requests for at most `timeoutSeconds`, then gives up on
    // the one in flight (its `done` hears so) and drops the rest; returns how many were dropped.
    // A later request starts the worker again.
    static int Finish(double timeoutSeconds);
};

}  // namespace engine
