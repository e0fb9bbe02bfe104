// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The score service: a submitted run is replayed with the game's own logic, and only the score the
// replay reaches is stored; the board is read from the store, at most once a second.
#pragma once

#include "GuardedServer.h"
#include "ReplayWorkers.h"
#include "ScoreStore.h"
#include "SubmissionLimiter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct ServiceLimits {
    // A run of 30 minutes at 60 frames a second takes about 2.5 MB.
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    double submissionsPerMinute = 6;  // per address
    std::size_t maxAddresses = 100000;
    // Replays at once; the rest wait (each holds its run in memory).
    unsigned replays = std::max(1u, std::thread::hardware_concurrency());
    ConnectionLimits connections{std::chrono::milliseconds(30000), 8 * 1024 * 1024 + 16 * 1024, 64};
};

class ScoreService {
public:
    using LogSink = std::function<void(const std::string& line)>;
    // Seconds since the epoch: the day a score counts for, and when it was stored.
    using Now = std::function<std::int64_t()>;

    ScoreService(ScoreStore& store, std::string resourceRoot, LogSink log, ServiceLimits limits = {}, Now now = {});
    ScoreService(const ScoreService&) = delete;
    ScoreService& operator=(const ScoreService&) = delete;

    // Lets pages of `origin` (as a browser sends it in "Origin") read the answers; no other origin.
    void allowOrigin(std::string origin) { allowedOrigin_ = std::move(origin); }
    // Listens on `host` at `port` (0: a free one); returns the port, or -1.
    int bind(const std::string& host, int port);
    void run() { server_.listen_after_bind(); }
    void stop() { server_.stop(); }
    std::string baseUrl() const;

private:
    void submit(const httplib::Request& req, httplib::Response& res);
    // On a replay thread: the submission decoded, replayed, and stored when it holds.
    void verifyAndStore(const httplib::Request& req, httplib::Response& res, const std::string& who);
    void board(const httplib::Request& req, httplib::Response& res);
    void log(const std::string& line);
    std::int64_t now() const { return now_(); }

    // The tens of a day and of all time, and places asked for, kept for a second.
    struct Cached {
        std::chrono::steady_clock::time_point at;
        std::int64_t day = -1;
        std::string today, allTime;  // JSON lists
        std::map<int, std::pair<std::int64_t, std::int64_t>> places;
    };

    ScoreStore& store_;
    std::string resourceRoot_;
    LogSink log_;
    ServiceLimits limits_;
    Now now_;
    SubmissionLimiter limiter_;
    std::mutex logMutex_;
    std::mutex cacheMutex_;
    Cached cache_;
    ReplayWorkers replays_;
    GuardedServer server_;  // after the workers: its connections' threads end first
    std::string host_;
    int port_ = -1;
    std::string allowedOrigin_;
};
