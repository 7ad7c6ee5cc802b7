#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

#include "engine/services/HttpClient.h"
#include "tests/game/services/LoopbackHttpServer.h"

namespace {

// A port that takes connections (the kernel's backlog does) and never answers them.
class SilentServer {
public:
    SilentServer() {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(socket_, 16);
        socklen_t len = sizeof addr;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len);
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/logstores/log/track?a=1";
    }
    ~SilentServer() { close(socket_); }
    const std::string& Url() const { return url_; }

private:
    int socket_ = -1;
    std::string url_;
};

}  // namespace

// At quit the queued requests still go out, but a server that does not answer holds the quit only
// for the flush's bound, not the requests' five-second timeouts one after another.
TEST(HttpClient, FinishSendsWhatIsQueuedAndGivesUpOnAStalledServerWithinItsBound) {
    LoopbackHttpServer live;
    std::atomic<int> answered = 0;
    for (int i = 0; i < 3; ++i)
        engine::HttpClient::GetAsync(live.Root() + "/logstores/log/track?n=" + std::to_string(i),
                                     [&](const engine::HttpResponse& r) { answered += r.ok; });
    EXPECT_EQ(engine::HttpClient::Finish(3), 0);
    EXPECT_EQ(answered, 3) << "queued requests are sent before the quit";

    SilentServer silent;
    std::atomic<int> givenUp = 0;
    for (int i = 0; i < 3; ++i)
        engine::HttpClient::GetAsync(silent.Url(), [&](const engine::HttpResponse& r) {
            givenUp += !r.ok && r.error.find("quitting") != std::string::npos;
        });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::HttpClient::Finish(0.3), 2) << "the two behind the stalled one are dropped";
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(waited, 3.0) << "not the 5 s timeout";
    EXPECT_EQ(givenUp, 1);

    // The client works again after a finish.
    std::atomic<bool> again = false;
    engine::HttpClient::GetAsync(live.Root() + "/x", [&](const engine::HttpResponse& r) { again = r.ok; });
    EXPECT_TRUE(engine::HttpClient::WaitIdle(5));
    EXPECT_TRUE(again);
}
