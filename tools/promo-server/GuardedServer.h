// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// httplib's server with limits that slow or hostile clients cannot get round: each request must
// arrive and be answered within a deadline, a request is read up to a byte cap (chunked or not),
// and open connections are capped. Every connection has a thread of its own, so no number of slow
// clients holds the others up for longer than the deadline.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>

struct ConnectionLimits {
    // From the moment a connection waits for a request to the last byte of its answer.
    std::chrono::milliseconds requestDeadline{5000};
    // The request line, headers and body together.
    std::size_t maxRequestBytes = 80 * 1024;
    // Past this, a new connection closes the one that has waited longest for (the rest of) a
    // request; when every one is being answered, the new one is refused. The listen queue is as
    // long, so a burst this size is taken at once instead of waiting out a dropped handshake.
    std::size_t maxConnections = 128;
};

class GuardedServer : public httplib::Server {
public:
    using LogSink = std::function<void(const std::string& line)>;

    GuardedServer(ConnectionLimits limits, LogSink log);
    ~GuardedServer() override;

    // Listens on `host` at `port` (0: a free one) with a queue of maxConnections; returns the
    // port, or -1 when it cannot.
    int bindWithQueue(const std::string& host, int port);

    // The first bytes of the request the calling thread's connection is reading (up to
    // kHeadBytes), as they came; for telling about a request httplib could not parse, of which it
    // keeps nothing. Empty on any other thread.
    static constexpr std::size_t kHeadBytes = 512;
    static std::string requestHead();

    std::size_t openConnections() const;
    // Connections closed so far to make room for a new one.
    std::size_t closedForRoom() const;

    // One open connection, as the guard sees it.
    struct Connection {
        int fd = -1;
        std::chrono::steady_clock::time_point phaseStart;  // of the wait, the request or the answer
        std::size_t requestBytes = 0;                       // read of the current request
        bool answering = false;
        bool closing = false;  // shut down by the guard; its thread is on its way out
    };

private:
    class ConnectionStream;
    class ThreadPerConnection;

    bool process_and_close_socket(socket_t sock) override;
    // Makes room for `fd` and lists it; false when the new connection is refused.
    Connection* admit(int fd);
    void forget(Connection* connection);
    // Shuts every connection down, so their threads end (at a stop).
    void closeAll();

    ConnectionLimits limits_;
    LogSink log_;
    int listenSocket_ = -1;  // as httplib made it, seen while it sets the socket's options
    mutable std::mutex mutex_;
    std::list<Connection> connections_;
    std::size_t closedForRoom_ = 0;
};
