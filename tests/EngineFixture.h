// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Shared fixtures of the engine alone: a headless engine on a fresh data directory, a traced folder for
// the engine's parts, and file and trace helpers.
#pragma once

#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary one, removed with all it holds when this goes.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "borin-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (char* dir = mkdtemp(buf.data())) path_ = std::string(dir) + "/";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing '/'; empty when the directory could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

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

// Whole files, byte for byte.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Makes the missing folders first, so a test can lay out a whole tree of files.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads a JSON Lines trace back, one object a line; only the events of one kind when `event` is given.
inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& path, const std::string& event = "") {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line);
        if (event.empty() || j["ev"] == event) lines.push_back(j);
    }
    return lines;
}

// The texts of a trace's error lines, in order.
inline std::vector<std::string> traceErrors(const std::filesystem::path& path) {
    std::vector<std::string> texts;
    for (auto& j : readTrace(path, "log"))
        if (j["level"] == "error") texts.push_back(j["text"]);
    return texts;
}

// A fresh folder, a trace written into it and a log that keeps its lines: what a test of one of the
// engine's parts stands on. The folder goes, with all it holds, when this does.
class TracedFolder {
public:
    TracedFolder() {
        EXPECT_FALSE(folder_.path().empty()) << "no temporary folder";
        EXPECT_TRUE(trace.open(tracePath()));
        log.setSink([this](const std::string& line) { lines.push_back(line); });
    }

    // With a trailing '/'.
    const std::string& dir() const { return folder_.path(); }
    std::string tracePath() const { return dir() + "trace.jsonl"; }
    // The trace's events so far; only those of one kind when `event` is given.
    std::vector<nlohmann::json> events(const std::string& event = "") const { return readTrace(tracePath(), event); }
    std::vector<std::string> errors() const { return traceErrors(tracePath()); }

private:
    TempDir folder_;  // first: it outlives the trace that writes into it

public:
    engine::Trace trace;
    engine::Log log{trace};
    std::vector<std::string> lines;  // the log's lines, as the console would show them
};

// Sets environment variables for one test and puts them back afterwards.
class EnvironmentGuard {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct EngineSetup {
    std::string device = "desktop";
    engine::Language language = engine::Language::Other;
    double clockStart = 1700000000;
    std::string dataDir;  // empty: a fresh one
    engine::FileSystem* fileSystem = nullptr;  // the store's; null: the operating system's
    engine::HttpLimits httpLimits;
    bool playerCanQuit = true;  // false: as in a page
};

// The set-up most tests vary: the device, its language, and a data directory to reuse ("" for a fresh one).
inline EngineSetup on(const std::string& device, engine::Language language = engine::Language::Other,
                      const std::string& dataDir = "") {
    EngineSetup s;
    s.device = device;
    s.language = language;
    s.dataDir = dataDir;
    return s;
}

// A headless engine with a trace file, for tests of the engine alone.
class EngineFixture : public ::testing::Test {
protected:
    void startEngine(const EngineSetup& setup = {}) {
        dataDir = setup.dataDir.empty() ? freshDir() : setup.dataDir;
        tracePath = dataDir + "trace.jsonl";
        engine::EngineOptions o;
        o.headless = true;
        o.dataDir = dataDir;
        o.tracePath = tracePath;
        o.profile = profile(setup.device, setup.language);
        o.clockStart = setup.clockStart;
        o.fileSystem = setup.fileSystem;
        o.httpLimits = setup.httpLimits;
        o.playerCanQuit = setup.playerCanQuit;
        eng = std::make_unique<engine::Engine>(o);
        eng->log().setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void SetUp() override { startEngine(); }
    void TearDown() override { eng.reset(); }

    // A new empty directory that lives as long as the test.
    std::string freshDir() { return tempDirs_.emplace_back(std::make_unique<TempDir>())->path(); }

    void runFrames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    // Frames at the fixed step, with real time passing for the network, until no transfer is in
    // flight, then one more for what the last answer started; false after ten seconds.
    bool settleTransfers() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (eng->http().inFlight() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        runFrames(1);
        return true;
    }
    std::vector<nlohmann::json> trace(const std::string& event = "") const { return readTrace(tracePath, event); }
    size_t mark() const { return trace().size(); }
    // The events of these kinds since `mark()` gave `from`, without their times, to compare in order.
    std::vector<nlohmann::json> events(size_t from, const std::set<std::string>& kinds) const {
        auto all = trace();
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < all.size(); ++i) {
            const std::string ev = all[i]["ev"];
            if (!kinds.count(ev)) continue;
            nlohmann::json e = all[i];
            e.erase("t");
            out.push_back(e);
        }
        return out;
    }

private:
    // First, so they go after the engine that writes into them.
    std::vector<std::unique_ptr<TempDir>> tempDirs_;

protected:
    std::string dataDir;
    std::string tracePath;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> logLines;
};

}  // namespace testing_support
