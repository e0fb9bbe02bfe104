// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Plays the headless game through many quick game overs on one simulated device and checks that the
// process's memory and open files stay flat once it has warmed up.
//
//   borin_soak DEVICE GAME_OVERS [TOLERANCE_PERCENT]
//
// DEVICE is android, iphone, ipad or desktop. Exit status 0 when flat, 1 when either grew beyond the
// tolerance (5 % by default), 2 for bad arguments or a game that stopped reaching game over.
#include "app/MyApp.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "engine/storage/FileSystem.h"
#include "native/DesktopHost.h"

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kFinger = 7;
constexpr double kMenuWait = 0.5;      // s on a menu before pressing play (or answering the prompt)
constexpr double kHold = 0.3;          // s the finger stays down: the ball rises, then falls out
constexpr double kMaxRunSeconds = 60;  // a game over takes a few seconds; far longer means it is stuck

struct Usage {
    long rssKiB = 0;
    int openFiles = 0;
};

Usage measure() {
    Usage u;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) u.rssKiB = std::stol(line.substr(6));
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds)) ++u.openFiles;
        closedir(fds);
        u.openFiles -= 3;  // ".", ".." and the listing's own descriptor
    }
    return u;
}

const std::map<std::string, engine::DeviceProfile>& devices() {
    using engine::TargetPlatform;
    static const std::map<std::string, engine::DeviceProfile> profiles = {
        {"android", {TargetPlatform::Android, "android", "android", 720, 1280}},
        {"iphone", {TargetPlatform::IPhone, "ios", "iphone", 640, 1136}},
        {"ipad", {TargetPlatform::IPad, "ios", "ipad", 1536, 2048}},
        {"desktop", {TargetPlatform::Other, "linux", "desktop", 640, 1136}},
    };
    return profiles;
}

// The operating system's calls without the disk flushes: the soak holds memory, not durability, and
// thousands of flushes would make it wait on the disk.
class UnflushedFileSystem : public engine::FileSystem {
public:
    int open(const std::string& path, int flags, mode_t mode) override { return real_.open(path, flags, mode); }
    ssize_t read(int fd, void* buffer, size_t size) override { return real_.read(fd, buffer, size); }
    ssize_t write(int fd, const void* data, size_t size) override { return real_.write(fd, data, size); }
    int fsync(int) override { return 0; }
    int fstat(int fd, struct stat* st) override { return real_.fstat(fd, st); }
    int close(int fd) override { return real_.close(fd); }
    int rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        return real_.renameNoReplace(from, to);
    }
    int unlink(const std::string& path) override { return real_.unlink(path); }
    int flock(int fd, int operation) override { return real_.flock(fd, operation); }

private:
    engine::FileSystem& real_ = engine::realFileSystem();
};

// Presses play on a menu (answering a rating prompt first) and plays each run to a quick crash.
class QuickPlayer {
public:
    explicit QuickPlayer(engine::Engine& engine) : engine_(engine) {}

    void onFrame(double dt) {
        engine::Scene* scene = engine_.director().runningScene();
        if (scene != scene_) {
            scene_ = scene;
            sceneTime_ = 0;
            if (scene && scene->className() == "GameOverScene") ++gameOvers_;
        }
        if (!scene) return;
        double before = sceneTime_;
        sceneTime_ += dt;
        if (scene->className() == "MainScene") {
            if (before == 0) touch(engine::TouchPhase::Began, centre());
            if (before < kHold && sceneTime_ >= kHold) touch(engine::TouchPhase::Ended, centre());
        } else if (sceneTime_ >= kMenuWait) {
            engine::Node* target = scene->findByName("PingFenNo");
            if (!target || !target->isVisible() || !target->parent()->isVisible())
                target = scene->findByName("Bt_NqKaiShi01");
            if (target) tap(*target);
            sceneTime_ = 0;  // pressed again later if nothing happened
        }
    }
    int gameOvers() const { return gameOvers_; }
    double sceneTime() const { return sceneTime_; }

private:
    engine::Vec2 centre() const { return {engine_.designSize().width / 2, engine_.designSize().height / 2}; }
    void touch(engine::TouchPhase phase, engine::Vec2 at) { engine_.queueTouch(phase, kFinger, at); }
    void tap(engine::Node& node) {
        engine::Size s = node.contentSize();
        engine::Vec2 at = node.convertToWorldSpace({s.width / 2, s.height / 2});
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    engine::Engine& engine_;
    engine::Scene* scene_ = nullptr;
    double sceneTime_ = 0;
    int gameOvers_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int target = argc >= 3 ? std::atoi(argv[2]) : 0;
    // Long enough for every texture, font and sound to be loaded and the allocator to settle.
    const int warmUp = std::max(20, target / 10);
    if (argc < 3 || !devices().count(argv[1]) || target <= warmUp) {
        std::fprintf(stderr, "usage: borin_soak android|iphone|ipad|desktop GAME_OVERS [TOLERANCE_PERCENT]\n"
                             "GAME_OVERS more than 20\n");
        return 2;
    }
    const std::string device = argv[1];
    const double tolerance = argc > 3 ? std::atof(argv[3]) / 100 : 0.05;

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char dirTemplate[] = "/tmp/borin-soak-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("borin_soak: mkdtemp");
        return 2;
    }
    const std::string dataDir = std::string(dirTemplate) + "/";

    int status = 0;
    {
        engine::EngineOptions options;
        options.headless = true;
        options.dataDir = dataDir;
        options.profile = devices().at(device);
        options.clockStart = 1700000000;
        UnflushedFileSystem files;
        options.fileSystem = &files;
        engine::Engine engine(options);
        // Every crash logs the share picture's path: counted, not shown.
        long logLines = 0;
        engine.log().setSink([&](const std::string&) { ++logLines; });
        Config config;
        engine.setDesignSize(fitDesignSize(config, options.profile.screenWidth, options.profile.screenHeight,
                                           options.profile.model));
        native::DesktopHost host(engine.log(), engine.trace(), {}, config.settings.PACKAGE_NAME);
        MyApp app(engine, config, host);
        app.run();

        QuickPlayer player(engine);
        Usage warm, peak, last;
        while (player.gameOvers() < target) {
            int before = player.gameOvers();
            player.onFrame(kStep);
            engine.frame(kStep);
            if (player.sceneTime() > kMaxRunSeconds) {
                std::fprintf(stderr, "borin_soak: stuck after %d game overs\n", player.gameOvers());
                status = 2;
                break;
            }
            if (player.gameOvers() == before) continue;
            last = measure();
            if (player.gameOvers() == warmUp) warm = peak = last;
            if (player.gameOvers() > warmUp) {
                peak.rssKiB = std::max(peak.rssKiB, last.rssKiB);
                peak.openFiles = std::max(peak.openFiles, last.openFiles);
            }
        }
        if (status == 0) {
            double growth = warm.rssKiB ? static_cast<double>(peak.rssKiB - warm.rssKiB) / warm.rssKiB : 0;
            std::printf("%s: %d game overs, %ld log lines; after %d: %ld KiB, %d open files; "
                        "peak after that: %ld KiB (%+.1f %%), %d open files; at the end: %ld KiB\n",
                        device.c_str(), player.gameOvers(), logLines, warmUp, warm.rssKiB, warm.openFiles,
                        peak.rssKiB, growth * 100, peak.openFiles, last.rssKiB);
            if (growth > tolerance || peak.openFiles > warm.openFiles) {
                std::fprintf(stderr, "borin_soak: %s grew after warm-up\n", device.c_str());
                status = 1;
            }
        }
    }
    std::filesystem::remove_all(dataDir);
    return status;
}
