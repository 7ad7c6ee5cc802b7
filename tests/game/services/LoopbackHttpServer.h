/*
 * Listens on a kernel-chosen loopback port and answers clients one at a time on a background
 * thread, which the constructor starts and the destructor joins. A test sends its requests to
 * Root(), then calls WaitFor() before reading Targets(). Both threads share the list of targets
 * under a mutex.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: it records the raw request target of every GET
// exactly as it arrived on the wire and answers "200 OK" with a fixed body.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::string body = "ok") : body_(std::move(body)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;  // any free port
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() {
        // Set before the shutdown, so that once accept() fails the loop sees the flag and ends,
        // and join() can return.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }

    std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The request targets ("/path?query") received so far, in order.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

    // Waits until at least `count` requests arrived, at most two seconds.
    bool WaitFor(std::size_t count) const {
        for (int i = 0; i < 200; ++i) {
            if (Targets().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    void Serve() {
        while (!stopping_) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // A request may arrive in pieces, so the search covers everything gathered so far, up
            // to the blank line that ends the headers.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // For "GET /a?x=1 HTTP/1.1" start is 3 and end is 10, so the 6 characters from index
            // 4, "/a?x=1", are kept.
            const std::size_t start = request.find(' '), end = request.find(' ', start + 1);
            if (start != std::string::npos && end != std::string::npos) {
                // Recorded before the reply goes out: a client that has its answer finds its
                // target already listed.
                std::lock_guard lock(mutex_);
                targets_.push_back(request.substr(start + 1, end - start - 1));
            }
            const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                         "\r\nConnection: close\r\n\r\n" + body_;
            // With MSG_NOSIGNAL a client that hung up early makes send() fail instead of raising
            // SIGPIPE, which would end the test process.
            send(client, response.data(), response.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::thread thread_;
};
