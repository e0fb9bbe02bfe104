// Shared fixtures: a headless engine on a fresh data directory, and a whole game on a simulated device.
#pragma once

#include "app/MyApp.h"
#include "config.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "native/RecordingHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "borin-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* dir = mkdtemp(buf.data());
    return dir ? std::string(dir) + "/" : std::string();
}

inline engine::DeviceProfile profile(const std::string& device, engine::Language lang = engine::Language::Other) {
    using engine::TargetPlatform;
    engine::DeviceProfile p;
    if (device == "android") p = {TargetPlatform::Android, "android", "android", 720, 1280};
    else if (device == "iphone") p = {TargetPlatform::IPhone, "ios", "iphone", 640, 1136};
    else if (device == "iphone4") p = {TargetPlatform::IPhone, "ios", "iphone", 640, 960};
    else if (device == "ipad") p = {TargetPlatform::IPad, "ios", "ipad", 1536, 2048};
    else p = {TargetPlatform::Other, "linux", "desktop", 640, 1136};
    p.language = lang;
    return p;
}

// Reads a JSON Lines trace back, one object a line.
inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

struct EngineSetup {
    std::string device = "desktop";
    engine::Language language = engine::Language::Other;
    double clockStart = 1700000000;
    std::string dataDir;  // empty: a fresh one
};

// A headless engine with a trace file, for tests of the engine alone.
class EngineFixture : public ::testing::Test {
protected:
    void startEngine(const EngineSetup& setup = {}) {
        dataDir = setup.dataDir.empty() ? makeTempDir() : setup.dataDir;
        tracePath = dataDir + "trace.jsonl";
        engine::EngineOptions o;
        o.headless = true;
        o.dataDir = dataDir;
        o.tracePath = tracePath;
        o.profile = profile(setup.device, setup.language);
        o.clockStart = setup.clockStart;
        eng = std::make_unique<engine::Engine>(o);
        eng->log().setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void SetUp() override { startEngine(); }
    void TearDown() override { eng.reset(); }

    void runFrames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    std::vector<nlohmann::json> trace(const std::string& event = "") const {
        std::vector<nlohmann::json> out;
        for (auto& j : readTrace(tracePath))
            if (event.empty() || j["ev"] == event) out.push_back(j);
        return out;
    }

    std::string dataDir;
    std::string tracePath;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> logLines;
};

// The whole game on a simulated device, with a recording native host.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override {}
    void TearDown() override {
        app.reset();
        eng.reset();
    }
    // Builds the engine and the application object; `run` enters the first scene as start-up does.
    void startGame(const EngineSetup& setup = {}, bool run = true) {
        startEngine(setup);
        config = Config{};
        auto& p = eng->device().profile();
        eng->setDesignSize(fitDesignSize(config, p.screenWidth, p.screenHeight, p.model));
        app = std::make_unique<MyApp>(*eng, config, host);
        if (run) app->run();
    }
    // Seeds settings.json before the game starts.
    static void writeSettings(const std::string& dir, const nlohmann::json& values) {
        std::ofstream(dir + "settings.json") << values.dump();
    }
    engine::Scene* scene() const { return eng->director().runningScene(); }
    // A touch that begins and ends on the named node's centre in one frame, as a script's tap.
    void tap(const std::string& name) {
        engine::Node* node = scene()->findByName(name);
        ASSERT_NE(node, nullptr) << name;
        auto s = node->contentSize();
        auto c = node->convertToWorldSpace({s.width / 2, s.height / 2});
        eng->queueTouch(engine::TouchPhase::Began, 9, c);
        eng->queueTouch(engine::TouchPhase::Ended, 9, c);
        runFrames(1);
    }

    Config config;
    native::RecordingHost host;
    std::unique_ptr<MyApp> app;
};

}  // namespace testing_support
