/*
 * Lets download tests use real HTTP on the local machine: the constructor binds a port and starts
 * one thread that accepts, answers and closes connections one at a time. Handle reads the head of
 * a request, takes the path and date from it and passes them to Reply, which chooses the status,
 * counts it and sends the file. The test thread arms failures and reads counts while that thread
 * works, so both maps are touched only under mutex_. Their keys are paths without the leading
 * slash.
 */
#pragma once
// A small HTTP/1.1 file server on 127.0.0.1 for download tests: serves a folder, answers
// If-Modified-Since with 304, and can be told to fail the first requests of a path.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    explicit LoopbackServer(std::filesystem::path root) : root_(std::move(root)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port stays 0, so the system picks a free one and getsockname reads it back; several
        // servers can run side by side.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the listener and port are set and the members are all built.
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        // Set before the shutdown that wakes accept, so the loop finds the flag up and ends, and
        // join can return.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // The next `times` requests for `path` ("AssetGroups/players.json") get a 503.
    void FailNext(const std::string& path, int times) {
        std::lock_guard lock(mutex_);
        // Replaces what is left of an earlier count instead of adding to it; 0 calls the failures
        // off.
        failures_[path] = times;
    }
    // Responses by status code for `path`.
    int Count(const std::string& path, int status) {
        std::lock_guard lock(mutex_);
        return served_[path][status];
    }

private:
    void Serve() {
        while (!stop_) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string request;
        char buffer[4096];
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // head. A client that hangs up before that gets no reply and isn't counted.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::istringstream lines(request);
        std::string method, target;
        lines >> method >> target;
        int length = 0;
        // Skips the leading slash and undoes percent-encoding: "/a%20b.json" becomes "a b.json".
        // The buffer comes from curl and has to go back through curl_free once it is copied.
        char* decoded = curl_easy_unescape(nullptr, target.c_str() + 1, static_cast<int>(target.size()) - 1, &length);
        std::string path(decoded, static_cast<std::size_t>(length));
        curl_free(decoded);
        // -1 stands for no date; curl_getdate also returns it for a date it can't read, so both
        // cases get the full file.
        std::time_t since = -1;
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("If-Modified-Since:", 0) == 0) since = curl_getdate(line.substr(18).c_str(), nullptr);
        }
        Reply(client, path, since);
    }

    void Reply(int client, const std::string& path, std::time_t since) {
        int status = 200;
        std::string body;
        std::time_t modified = 0;
        {
            std::lock_guard lock(mutex_);
            // An armed failure is used up before the file is looked at, so even a missing file
            // gives 503 until the count reaches 0.
            if (failures_[path] > 0) {
                --failures_[path];
                status = 503;
            }
        }
        std::filesystem::path file = root_ / path;
        if (status == 200) {
            std::error_code ec;
            if (path.find("..") != std::string::npos || !std::filesystem::is_regular_file(file, ec)) {
                status = 404;
            } else {
                auto t = std::filesystem::last_write_time(file, ec);
                modified = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(t));
                // Both times are whole seconds, the precision of the Last-Modified header, and an
                // equal time counts as unchanged.
                if (since >= 0 && modified <= since) {
                    status = 304;
                } else {
                    std::ifstream in(file, std::ios::binary);
                    body.assign(std::istreambuf_iterator<char>(in), {});
                }
            }
        }
        {
            std::lock_guard lock(mutex_);
            // Counted before sending, so a client that has its answer already finds it in Count.
            ++served_[path][status];
        }
        char date[64] = "";
        std::tm tm{};
        gmtime_r(&modified, &tm);
        std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n";
        // modified is still 0 after a 404 or 503 and no date is sent with them.
        if (modified) head += std::string("Last-Modified: ") + date + "\r\n";
        std::string out = head + "\r\n" + body;
        for (std::size_t sent = 0; sent < out.size();) {
            // send may take only part of the data. MSG_NOSIGNAL turns a closed connection into an
            // error here; otherwise SIGPIPE could end the test process.
            ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    std::filesystem::path root_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, int> failures_;
    std::map<std::string, std::map<int, int>> served_;
};
