// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The director's frame over a busy scene, and a whole headless frame of the game.
#include "BenchSetup.h"

#include "engine/scene/Action.h"

#include <benchmark/benchmark.h>

using namespace engine;

static void BM_DirectorFrame1000Nodes(benchmark::State& state) {
    BenchGame game(false);
    auto scene = std::make_shared<Scene>("Bench", game.eng->designSize());
    game.eng->director().runWithScene(scene);
    for (int i = 0; i < 1000; ++i) {
        auto node = Node::create();
        node->setPosition(i % 640, i % 1136);
        // Long enough never to finish while measured.
        node->runAction(actions::sequence({actions::moveBy(1e6, {100, 0}), actions::scaleTo(1e6, 2),
                                           actions::fadeTo(1e6, 0)}));
        node->runAction(actions::sequence({actions::scaleTo(1e6, 2), actions::fadeTo(1e6, 0)}));
        node->runAction(actions::fadeTo(1e6, 10));
        scene->addChild(node);
    }
    for (auto _ : state) game.eng->frame(1.0 / 60);
}
BENCHMARK(BM_DirectorFrame1000Nodes)->Unit(benchmark::kMicrosecond);

static void BM_HeadlessTitleFrame(benchmark::State& state) {
    BenchGame game;
    for (auto _ : state) game.eng->frame(1.0 / 60);
}
BENCHMARK(BM_HeadlessTitleFrame)->Unit(benchmark::kMicrosecond);
