// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

bool waitFor(int fd, short events, milliseconds timeout) {
    if (timeout.count() <= 0) return false;
    pollfd p{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int got = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                   : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (got != 0 || address.ss_family != AF_INET) return;
    const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(in->sin_port);
}

// The stream of the connection this thread serves.
thread_local const httplib::Stream* tServing = nullptr;

}  // namespace

// A connection's bytes, buffered, with every wait cut short by the deadline of the request or
// answer under way and every read counted against the request's byte cap.
class GuardedServer::ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(GuardedServer& server, Connection& connection, milliseconds readTimeout, milliseconds writeTimeout)
        : server_(server), c_(connection), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

    bool is_readable() const override { return buffered() || waitFor(c_.fd, POLLIN, timeout(readTimeout_)); }
    bool is_writable() const override { return waitFor(c_.fd, POLLOUT, timeout(writeTimeout_)); }

    ssize_t read(char* ptr, size_t size) override {
        enter(false);
        if (!buffered()) {
            if (!waitFor(c_.fd, POLLIN, timeout(readTimeout_))) return over("sent no whole request");
            ssize_t n;
            do {
                n = ::recv(c_.fd, buffer_, sizeof buffer_, 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        size_t n = std::min(size, end_ - begin_);
        {
            std::lock_guard<std::mutex> lock(server_.mutex_);
            if (c_.requestBytes == 0) head_.clear();
            if (c_.requestBytes < kHeadBytes) head_.append(buffer_ + begin_, std::min(n, kHeadBytes - c_.requestBytes));
            c_.requestBytes += n;
            if (c_.requestBytes > server_.limits_.maxRequestBytes) {
                overCap_ = true;
                return -1;
            }
        }
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        enter(true);
        if (!waitFor(c_.fd, POLLOUT, timeout(writeTimeout_))) return over("did not take its answer");
        ssize_t n;
        do {
            n = ::send(c_.fd, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(c_.fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(c_.fd, false, ip, port); }
    socket_t socket() const override { return c_.fd; }

    bool buffered() const { return begin_ < end_; }
    const std::string& head() const { return head_; }
    // Said once per connection, when it is closed for a limit.
    std::string reason() const {
        if (overCap_) return "sent a request over " + std::to_string(server_.limits_.maxRequestBytes) + " bytes";
        return lateReason_;
    }

private:
    // A read after the answer begins the next request; a write begins the answer.
    void enter(bool answering) {
        std::lock_guard<std::mutex> lock(server_.mutex_);
        if (c_.answering == answering) return;
        c_.answering = answering;
        c_.phaseStart = Clock::now();
        if (!answering) c_.requestBytes = 0;
    }
    // The shorter of a call's own time-out and what is left of the deadline.
    milliseconds timeout(milliseconds own) const {
        Clock::time_point start;
        {
            std::lock_guard<std::mutex> lock(server_.mutex_);
            if (c_.closing) return milliseconds(0);
            start = c_.phaseStart;
        }
        auto left = std::chrono::duration_cast<milliseconds>(start + server_.limits_.requestDeadline - Clock::now());
        deadlineBound_ = left <= own;
        return std::min(own, left);
    }
    // A wait that ended: at the deadline it says why, in time for the log.
    ssize_t over(const char* what) {
        bool closing;
        {
            std::lock_guard<std::mutex> lock(server_.mutex_);
            closing = c_.closing;
        }
        if (!closing && deadlineBound_)
            lateReason_ = std::string(what) + " within " + std::to_string(server_.limits_.requestDeadline.count()) + " ms";
        return -1;
    }

    GuardedServer& server_;
    Connection& c_;
    milliseconds readTimeout_, writeTimeout_;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
    bool overCap_ = false;
    std::string head_;  // the first bytes of the current request
    mutable bool deadlineBound_ = false;  // the last wait was cut to what was left of the deadline
    std::string lateReason_;
};

// A thread for each connection from the moment it is accepted; a stop shuts them all down.
class GuardedServer::ThreadPerConnection : public httplib::TaskQueue {
public:
    explicit ThreadPerConnection(GuardedServer& server) : server_(server) {}

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++running_;
        }
        std::thread([this, fn = std::move(fn)] {
            fn();
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            ended_.notify_all();
        }).detach();
    }

    void shutdown() override {
        server_.closeAll();
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0; });
    }

private:
    GuardedServer& server_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t running_ = 0;
};

GuardedServer::GuardedServer(ConnectionLimits limits, LogSink log) : limits_(limits), log_(std::move(log)) {
    new_task_queue = [this] { return new ThreadPerConnection(*this); };
    set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
}

int GuardedServer::bindWithQueue(const std::string& host, int port) {
    listenSocket_ = -1;
    int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return -1;
    // httplib listens with a queue of 5, fixed when it was built; listening again on the same
    // socket sets the length we need.
    if (listenSocket_ < 0 || ::listen(listenSocket_, static_cast<int>(limits_.maxConnections)) != 0) {
        log_(std::string("cannot lengthen the listen queue: ") + std::strerror(errno));
        return -1;
    }
    return bound;
}

GuardedServer::~GuardedServer() = default;

std::string GuardedServer::requestHead() {
    return tServing ? static_cast<const ConnectionStream*>(tServing)->head() : std::string();
}

std::size_t GuardedServer::openConnections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(connections_.begin(), connections_.end(), [](const Connection& c) { return !c.closing; }));
}

GuardedServer::Connection* GuardedServer::admit(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t open = 0;
    Connection* oldest = nullptr;
    for (Connection& c : connections_) {
        if (c.closing) continue;
        ++open;
        // Waiting for a request or for the rest of one, longest first: an honest client's wait is
        // over in milliseconds, a slow one's lasts.
        if (!c.answering && (!oldest || c.phaseStart < oldest->phaseStart)) oldest = &c;
    }
    if (open >= limits_.maxConnections) {
        if (!oldest) return nullptr;
        oldest->closing = true;
        ::shutdown(oldest->fd, SHUT_RDWR);
        ++closedForRoom_;
    }
    connections_.push_back({fd, Clock::now(), 0, false, false});
    return &connections_.back();
}

std::size_t GuardedServer::closedForRoom() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closedForRoom_;
}

void GuardedServer::forget(Connection* connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.remove_if([connection](const Connection& c) { return &c == connection; });
}

void GuardedServer::closeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Connection& c : connections_) {
        c.closing = true;
        ::shutdown(c.fd, SHUT_RDWR);
    }
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    Connection* connection = admit(sock);
    if (!connection) {
        log_("refused a connection: " + std::to_string(limits_.maxConnections) + " open, every one being answered");
        ::close(sock);
        return false;
    }
    // The answer's head and body go out in separate writes: without this the second waits for the
    // client's delayed acknowledgement of the first.
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ConnectionStream stream(*this, *connection, milliseconds(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                            milliseconds(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
    tServing = &stream;
    bool ok = true;
    for (std::size_t served = 0; served < keep_alive_max_count_ && is_running(); ++served) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connection->phaseStart = Clock::now();
            connection->requestBytes = 0;
            connection->answering = false;
        }
        // Between requests a kept-alive connection waits no longer than the keep-alive time-out.
        if (served > 0 && !stream.buffered() && !waitFor(sock, POLLIN, milliseconds(keep_alive_timeout_sec_ * 1000)))
            break;
        bool closed = false;
        ok = process_request(stream, served + 1 == keep_alive_max_count_, closed, nullptr);
        if (!ok || closed) break;
    }
    std::string reason = stream.reason();
    if (!reason.empty()) {
        std::string ip;
        int port = 0;
        stream.get_remote_ip_and_port(ip, port);
        log_("closed the connection from " + ip + ":" + std::to_string(port) + ": it " + reason);
    }
    tServing = nullptr;
    forget(connection);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}
