// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a transfer in flight adds to a frame: none, one waiting on a silent peer, one receiving.
#include "BenchSetup.h"
#include "TestHttpServer.h"

#include <benchmark/benchmark.h>

using namespace engine;

// Each frame has an empty scene, so the figures are the frame's fixed cost plus the transfer's.
static void BM_FrameNoTransfer(benchmark::State& state) {
    BenchGame game(false);
    game.eng->director().runWithScene(std::make_shared<Scene>("Bench", game.eng->designSize()));
    for (auto _ : state) game.eng->frame(1.0 / 60);
}
BENCHMARK(BM_FrameNoTransfer)->Unit(benchmark::kMicrosecond);

// Connected and waiting for an answer that does not come.
static void BM_FrameOneTransferWaiting(benchmark::State& state) {
    BenchGame game(false);
    game.eng->director().runWithScene(std::make_shared<Scene>("Bench", game.eng->designSize()));
    testing_support::SilentPeer silent(testing_support::SilentPeer::Kind::NeverAnswers);
    game.eng->http().get(silent.url("/"), [](const HttpEvent&) {});
    for (auto _ : state) game.eng->frame(1.0 / 60);
    state.counters["inFlight"] = static_cast<double>(game.eng->http().inFlight());
}
BENCHMARK(BM_FrameOneTransferWaiting)->Unit(benchmark::kMicrosecond);

// Receiving a body without end: `pauseMs` between 1 KiB chunks (1), or 64 KiB chunks at full speed (0).
static void BM_FrameOneTransferReceiving(benchmark::State& state) {
    const int pauseMs = static_cast<int>(state.range(0));
    BenchGame game(false);
    game.eng->director().runWithScene(std::make_shared<Scene>("Bench", game.eng->designSize()));
    testing_support::TestHttpServer server;
    server.routes().Get("/stream", [&server, pauseMs](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&server, pauseMs](size_t, httplib::DataSink& sink) {
            static const std::string slow(1024, 's'), fast(64 * 1024, 'f');
            const std::string& chunk = pauseMs > 0 ? slow : fast;
            if (server.stopping() || !sink.write(chunk.data(), chunk.size())) return false;
            if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            return true;
        });
    });
    server.start();
    long events = 0;
    // At the body cap the transfer fails; the next one starts at once, so one is always in flight.
    std::function<void(const HttpEvent&)> handler = [&](const HttpEvent& e) {
        ++events;
        if (e.name != "progress") game.eng->http().get(server.url("/stream"), handler);
    };
    game.eng->http().get(server.url("/stream"), handler);
    for (auto _ : state) game.eng->frame(1.0 / 60);
    state.counters["events"] = static_cast<double>(events);
    game.eng->http().cancelAll();
}
BENCHMARK(BM_FrameOneTransferReceiving)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// As a window runs it: 16 ms between frames, so each frame takes in what arrived meanwhile at full speed.
static void BM_PacedFrameReceivingFullSpeed(benchmark::State& state) {
    BenchGame game(false);
    game.eng->director().runWithScene(std::make_shared<Scene>("Bench", game.eng->designSize()));
    testing_support::TestHttpServer server;
    server.routes().Get("/stream", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&server](size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'f');
            return !server.stopping() && sink.write(chunk.data(), chunk.size());
        });
    });
    server.start();
    double received = 0;
    std::function<void(const HttpEvent&)> handler = [&](const HttpEvent& e) {
        if (e.name == "progress") return;
        received += static_cast<double>(e.request->received());
        game.eng->http().get(server.url("/stream"), handler);
    };
    game.eng->http().get(server.url("/stream"), handler);
    double longestUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        game.eng->frame(1.0 / 60);
        longestUs = std::max(longestUs, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["bytesFinished"] = received;
    state.counters["longestFrameUs"] = longestUs;
    game.eng->http().cancelAll();
}
BENCHMARK(BM_PacedFrameReceivingFullSpeed)->Iterations(120)->Unit(benchmark::kMicrosecond);
