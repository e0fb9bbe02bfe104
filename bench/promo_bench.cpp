// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Reading the promotion service's list: a 200 body of 100 entries parsed, checked and decoded.
#include "app/promotion/PromoList.h"

#include <benchmark/benchmark.h>

#include <string>

static std::string listOf(int entries) {
    nlohmann::json msg = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        std::string app = "com.maker.game" + std::to_string(i);
        // The JSON library takes a list of pairs that each start with a string as an object, so
        // this appends one object per entry.
        msg.push_back({{"appName", app},
                       {"imgName", "img/" + app + ".png"},
                       {"downFileLink", "http://127.0.0.1:8642/harbisle/img/" + app + ".png"},
                       {"link_android", "market://details?id=" + app},
                       {"link_ios", "itms-apps://itunes.apple.com/app/id10710" + std::to_string(40000 + i)}});
    }
    return nlohmann::json{{"ret", 0}, {"msg", msg}}.dump();
}

// The body is built before the loop, so its cost stays out of the timing.
static void BM_DecodeAppList(benchmark::State& state) {
    const std::string body = listOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // With exceptions off, malformed text gives a discarded value instead of a throw, and
        // "msg" is read only once the answer has passed the check.
        nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
        std::vector<PromoEntry> list;
        if (isSuccessAnswer(answer)) list = decodeAppList(answer["msg"]);
        // Keeps the optimizer from dropping a list that nothing else reads.
        benchmark::DoNotOptimize(list.data());
    }
    // The total is the body's size times the iterations run, so it is set after the loop.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_DecodeAppList)->Arg(100)->Unit(benchmark::kMicrosecond);
