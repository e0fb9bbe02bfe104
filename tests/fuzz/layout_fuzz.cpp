// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The layout loader: any text gives a widget tree or one short error line, never a crash.
#include "FuzzTarget.h"

#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/LayoutLoader.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {
// Images in a layout are looked up as textures, which needs an engine; one serves every input.
engine::Engine& fuzzEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineOptions options;
        options.headless = true;
        char dir[] = "/tmp/borin-fuzz-XXXXXX";
        options.dataDir = mkdtemp(dir) ? std::string(dir) + "/" : std::string();
        auto e = std::make_unique<engine::Engine>(options);
        e->log().setSink([](const std::string&) {});
        e->files().addSearchPath("res/");
        e->files().addSearchPath("res/UI/");
        return e;
    }();
    return *engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LayoutResult result = engine::parseLayout(fuzzEngine().textures(), std::string(fuzzing::textOf(data, size)), "fuzz.json");
    fuzzing::require((result.root != nullptr) == result.error.empty());
    fuzzing::require(result.error.size() < 1024 && result.error.find('\n') == std::string::npos);
    return 0;
}
