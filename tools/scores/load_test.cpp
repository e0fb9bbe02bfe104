// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// borin-scores-load: a bounded load test of a score service on this machine: N connections send one
// kind of request for S seconds, then it prints the requests a second and the latency percentiles.
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    int port = 8643;
    int connections = 1;
    double seconds = 3;
    std::string runFile;  // a submission's body; without it, board reads
    CLI::App cli{"A bounded load test of borin-scores on 127.0.0.1."};
    cli.add_option("--port", port)->check(CLI::Range(1, 65535));
    cli.add_option("--connections", connections)->check(CLI::Range(1, 1000));
    cli.add_option("--seconds", seconds)->check(CLI::Range(0.1, 60.0));
    cli.add_option("--submission", runFile, "file holding a submission to POST to /runs")->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);

    std::string body;
    if (!runFile.empty()) {
        std::ifstream in(runFile);
        std::ostringstream text;
        text << in.rdbuf();
        body = text.str();
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<long> failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // A body sent after its headers must not wait for their acknowledgement.
            client.set_tcp_nodelay(true);
            while (Clock::now() < end) {
                auto start = Clock::now();
                auto res = body.empty() ? client.Get("/board?score=3") : client.Post("/runs", body, "application/json");
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                // 409: the same run again, replayed in full before the store says so.
                if (!res || (res->status != 200 && res->status != 201 && res->status != 409)) ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&all](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))]; };
    std::printf("%d connections: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, %ld failed\n", connections,
                all.size() / seconds, pct(0.5), pct(0.99), failures.load());
    return failures == 0 ? 0 : 1;
}
