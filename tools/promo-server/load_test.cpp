// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// borin-promo-load: the promotion service under load on 127.0.0.1. Well-behaved clients send the
// signed list request over and over while slow ones drip a request a byte a second; prints the
// well-behaved clients' requests a second and latencies. Bounded in clients and time. It runs a
// service of its own, or loads one already running on 127.0.0.1 (`--port`), e.g. one held to a
// single core with taskset.
#include "Catalogue.h"
#include "PromoServer.h"
#include "config.h"
#include "engine/net/Digest.h"
#include "engine/storage/FileUtils.h"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Starts the service on a free port unless one is named, fills it with slow connections, then
// times signed list requests from keep-alive clients until a fixed end. Client threads and main
// share the stop flag, the failure count and the mutex that guards the merged latencies. The order
// matters: the service runs before any client starts, slow clients connect before timing begins,
// and every client is joined before the service stops and the results are read.
int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    // A socket that could not connect is closed here; one that is returned belongs to the caller,
    // who closes it.
    if (fd >= 0) ::close(fd);
    return -1;
}

// Takes the nearest rank, so the input must be in ascending order: with 10 samples, p 0.99 gives
// 0.99 * 9 + 0.5 = 9.41, hence index 9. The empty check also keeps size() - 1 from wrapping round.
double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    // The defaults ask for 232 connections against the service's default cap of 128, so closing
    // for room is exercised as well as the deadline.
    int clients = 32, slowClients = 200;
    int runningPort = 0;
    double seconds = 10;
    CLI::App cli{"Load on a local borin-promo-server: well-behaved clients beside slow ones, on 127.0.0.1."};
    cli.add_option("--clients", clients, "well-behaved clients")->capture_default_str()->check(CLI::Range(1, 256));
    cli.add_option("--slow", slowClients, "slow clients, one byte a second")->capture_default_str()->check(CLI::Range(0, 1000));
    cli.add_option("--seconds", seconds, "how long to run")->capture_default_str()->check(CLI::Range(1.0, 120.0));
    cli.add_option("--port", runningPort, "load the service already listening on this port of 127.0.0.1 instead of one of its own")
        ->check(CLI::Range(1, 65535));
    CLI11_PARSE(cli, argc, argv);

    const std::string root = engine::FileUtils::findResourceRoot("").root;
    std::string error;
    auto entries = loadCatalogue(root + "/tools/promo-catalogue", error);
    if (!entries) {
        std::fprintf(stderr, "borin-promo-load: %s\n", error.c_str());
        return 1;
    }
    std::atomic<long> cut{0};
    // Runs on the service's connection threads, hence the atomic. A connection closed to make room
    // logs no such line, so it is counted only by connectionsClosedForRoom.
    PromoServer server(*entries, Settings{}.HTTP_SIG, [&cut](const std::string& line) {
        if (line.find("closed the connection") != std::string::npos) ++cut;
    });
    const bool own = runningPort == 0;
    const int port = own ? server.bind(0) : runningPort;
    if (port < 0) return 1;
    std::thread serving;
    if (own) {
        // run() blocks until stop(), so it needs a thread of its own; the wait below holds the
        // clients back until the server reports that it is running.
        serving = std::thread([&server] { server.run(); });
        while (!server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // These 76 bytes take over a minute at one a second, far beyond the default deadline of 5
    // seconds, so the headers never arrive whole there.
    const std::string slowRequest = "POST /harbisle/Network.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 64\r\n\r\n";
    for (int i = 0; i < slowClients; ++i) {
        threads.emplace_back([&] {
            while (!stop) {
                int fd = connectTo(port);
                for (size_t at = 0; fd >= 0 && !stop; at = (at + 1) % slowRequest.size()) {
                    // Once the service has closed the connection a send fails, and the client
                    // starts again on a new one. Without MSG_NOSIGNAL that send would raise
                    // SIGPIPE and end the whole process.
                    if (::send(fd, &slowRequest[at], 1, MSG_NOSIGNAL) != 1) break;
                    // The second is slept in tenths so that a stop is noticed within about 100 ms.
                    for (int tick = 0; tick < 10 && !stop; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                if (fd >= 0) ::close(fd);
            }
        });
    }
    // The slow ones take their places first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<long> failed{0};
    std::string firstFailure;
    // The service hashes the request id followed by its signing text, so sig must cover exactly
    // "1001" and that text for the list to be returned.
    const std::string form = "reqestId=1001&phonemodel=7659283085&sig=" + engine::md5Hex("1001" + Settings{}.HTTP_SIG);
    size_t mostOpen = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);  // as curl, and so the game, sends
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // Each thread gathers its own times and merges them once at the end, so the timed loop
            // takes no lock for a successful request.
            std::vector<double> mine;
            while (Clock::now() < end) {
                const auto sent = Clock::now();
                auto res = client.Post("/harbisle/Network.php", form, "application/x-www-form-urlencoded");
                if (!res || res->status != 200) {
                    ++failed;
                    std::lock_guard<std::mutex> lock(mutex);
                    firstFailure = res ? "status " + std::to_string(res->status) : httplib::to_string(res.error());
                }
                else mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    // Samples every 50 ms, so a shorter peak can be missed.
    while (Clock::now() < end) {
        mostOpen = std::max(mostOpen, server.openConnections());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Taken before the joins, so the time threads need to wind down does not lower the rate.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The slow clients end only on this flag, so it must be set before they are joined.
    stop = true;
    for (auto& t : threads) t.join();
    if (own) {
        // All clients have finished by now, so stopping the service cannot show up as failed
        // requests.
        server.stop();
        serving.join();
    }

    std::sort(latencies.begin(), latencies.end());
    std::printf("%d well-behaved clients beside %d slow ones for %.1f s on 127.0.0.1\n", clients, slowClients, elapsed);
    std::printf("well-behaved: %zu answered, %ld failed, %.0f requests/s; latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                latencies.size(), failed.load(), static_cast<double>(latencies.size()) / elapsed,
                percentile(latencies, 0.5), percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
    if (failed) std::printf("a failure: %s\n", firstFailure.c_str());
    if (own)
        std::printf("connections closed at their deadline or byte cap: %ld, to make room: %zu; most open at once: %zu\n",
                    cut.load(), server.connectionsClosedForRoom(), mostOpen);
    // Only failures of the well-behaved clients count; slow connections being cut do not affect
    // the exit code.
    return failed == 0 ? 0 : 1;
}
