// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A real HTTP server on 127.0.0.1 for tests (cpp-httplib, a port of its own), and the peers httplib
// cannot play: a port that refuses and a server that never answers.
#pragma once

#include "engine/net/Http.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

// Routes go on `routes()` before `start()`; the destructor stops the server and waits for it.
class TestHttpServer {
public:
    TestHttpServer() { server_.set_keep_alive_timeout(1); }
    ~TestHttpServer() { stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& routes() { return server_; }

    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping before the loop runs would leave it running for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        stopping_ = true;
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    // Long-running handlers poll this so that `stop` does not wait on them.
    bool stopping() const { return stopping_; }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// A socket on 127.0.0.1 that plays a peer httplib cannot: one that refuses connections, one that
// takes them into its backlog but never reads or answers, and one whose backlog is already full, so
// that a new connection never completes.
class SilentPeer {
public:
    enum class Kind { Refuses, NeverAnswers, BacklogFull };

    explicit SilentPeer(Kind kind) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Linux queues backlog + 1 connections and drops the handshakes of any more.
        const int backlog = kind == Kind::BacklogFull ? 0 : 8;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            (kind != Kind::Refuses && ::listen(fd_, backlog) != 0) ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("silent peer: cannot bind 127.0.0.1");
        port_ = ntohs(address.sin_port);
        if (kind == Kind::BacklogFull) {
            for (int& filler : fillers_) {
                filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
            }
            // Let the fillers' handshakes take the queue before anyone else knocks.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~SilentPeer() {
        for (int filler : fillers_)
            if (filler >= 0) ::close(filler);
        ::close(fd_);
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
    int fillers_[2] = {-1, -1};
};

// Delivers the client's events until nothing is in flight; gives up after `limit` of wall time.
inline bool driveUntilIdle(engine::HttpClient& client, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (client.inFlight() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.deliverEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
