// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Entry: the error report, the command line, the configuration and the start of the game.
#include "app/MyApp.h"
#include "app/autoplay/AutoPlayer.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "engine/run/ErrorReport.h"
#include "engine/run/PageShape.h"
#include "engine/run/Runner.h"
#include "engine/input/Script.h"
#include "engine/run/System.h"
#include "native/DesktopHost.h"

#include <nlohmann/json.hpp>

#include <CLI/CLI.hpp>
#ifdef __EMSCRIPTEN__
#include "phone/PhoneSettings.h"

#include <emscripten/emscripten.h>
#endif

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace {

struct Options {
    std::string device = "desktop";
    bool deviceNamed = false;  // --device was given
    std::string screen;
    std::string lang;
    std::string dataDir;
    std::string configPath;
    std::string resources;
    bool headless = false;
    double fps = 60;
    std::optional<double> seconds;
    bool realtime = false;
    bool fixedStep = false;
    std::optional<double> clock;
    std::string scriptPath;
    std::string tracePath;
    std::string dumpPath;
    std::string screenshotPath;
    std::string runRecordPath;
    bool autoplay = false;
    std::string installed;
    std::string renderer = "auto";
    bool quiet = false;
    bool verbose = false;
    bool reducedMotion = false;
    bool stats = false;
    bool noPromotion = false;
};

// After the options in --help, which is also the text of the manual page; Files comes last, as
// help2man puts everything after it into the page's FILES section.
const char* const kHelpFooter = R"(
Controls:
  left mouse button, touch screen, Space, Up, controller A
                              hold to rise, let go to fall; several at once count as one
                              finger, which lifts only when the last of them does
  Return, controller Start    play, on a menu; Yes, on the rating prompt
  Escape, controller B        No, on a dialog; in a run Escape pauses; otherwise, and on a
                              pause, Escape quits
  P                           pause, and go on; the game also pauses while its window is
                              in the background or minimised, and stays paused when it
                              comes back; on a pause a touch or any key but Escape, M
                              and F11 goes on (a modifier alone does not)
  M                           sound on and off
  F11, Alt+Return             full screen and back

Exit status:
  0                           the game ran and was quit
  1                           the game could not start (no window, a data directory it
                              cannot write in, no folder holding the game's res/, or no first
                              scene), or could not write the --dump, --screenshot or
                              --run-record it was asked for
  2                           a bad option, option value or script line, or a --config file
                              that cannot be read

Scores:
  Only with the SCORE_SERVER setting (a --config file) set, a new best's run goes to that
  service: the run's record (rules version, design size, clock seed, each frame's time step,
  the finger's changes, score) and the player's name, two words drawn from the game's list
  and kept in settings.json. Nothing else identifies the player.

Files:
  $XDG_DATA_HOME/borin/       the data directory, unless --data-dir names another
                              (~/.local/share/borin/ when XDG_DATA_HOME is unset or empty):
                              settings.json holds the best score and choices, window.json the
                              window's size and full-screen state, share.jpg the last share
                              picture. A --headless run without --data-dir uses a fresh
                              temporary directory and removes it at exit, so scripted runs
                              never change the player's saves.
  pictures folder             where the share button puts a dated copy of share.jpg: the
                              folder `xdg-user-dir PICTURES` names, else the home folder
  score-queue/                in the data directory: new bests' runs that could not be sent
                              to the SCORE_SERVER setting's service yet (three at most)

)";

std::string desktopPlatformName() {
    std::string name = engine::systemName();
    if (name == "Mac OS X") return "mac";
    // std::tolower is undefined for negative values, which a plain char can hold, so each one
    // passes through unsigned char first.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

engine::DeviceProfile profileFor(const Options& o) {
    using engine::TargetPlatform;
    const std::map<std::string, engine::DeviceProfile> profiles = {
        {"desktop", {TargetPlatform::Other, desktopPlatformName(), "desktop", 640, 1136}},
        {"android", {TargetPlatform::Android, "android", "android", 720, 1280}},
        {"iphone", {TargetPlatform::IPhone, "ios", "iphone", 640, 1136}},
        {"iphone4", {TargetPlatform::IPhone, "ios", "iphone", 640, 960}},
        {"ipad", {TargetPlatform::IPad, "ios", "ipad", 1536, 2048}},
    };
    engine::DeviceProfile p = profiles.at(o.device);
#ifdef __EMSCRIPTEN__
    // A page has no device model of its own: unless a device is named, it reports the one whose
    // screen it resembles as the game starts, the iPad's with its screen for a page near 3:4. Only
    // the design size and the share picture's follow: the target, and every button's route, stay
    // the page's.
    if (!o.deviceNamed) {
        const engine::DeviceProfile& ipad = profiles.at("ipad");
        if (engine::modelForPageShape(engine::pageSize(), p.model) == ipad.model) {
            p.model = ipad.model;
            p.screenWidth = ipad.screenWidth;
            p.screenHeight = ipad.screenHeight;
        }
    }
#endif
    if (!o.screen.empty()) std::sscanf(o.screen.c_str(), "%dx%d", &p.screenWidth, &p.screenHeight);
    std::string lang = o.lang;
    if (lang.empty()) {
        const char* env = std::getenv("LC_ALL");
        if (!env || !*env) env = std::getenv("LC_MESSAGES");
        if (!env || !*env) env = std::getenv("LANG");
        lang = env && std::string(env).rfind("zh", 0) == 0 ? "zh" : "en";
    }
    p.language = lang == "zh" ? engine::Language::Chinese : engine::Language::Other;
    return p;
}

// Splits at commas, dropping empty items and duplicates: "a,,b,a" gives {a, b}, and an empty list
// gives an empty set. Spaces are kept, so "a, b" holds " b" with its space.
std::set<std::string> splitList(const std::string& list) {
    std::set<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.insert(item);
    return out;
}

// CLI::Range lets NaN through, as every comparison with it is false: this wants a finite number.
CLI::Validator finiteRange(double min, double max) {
    // A stream prints 1000.0 as 1000 and 1e7 as 1e+07, where std::to_string would add six decimals
    // to the help and error texts.
    auto bounds = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    const std::string description = "a number from " + bounds(min) + " to " + bounds(max);
    // CLI11 keeps the validator and calls it after this function has returned, hence the capture
    // by value. An empty string returned means the value is accepted; any other text is the error.
    return CLI::Validator(
        [=](std::string& text) {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "60fps" leaves end on the f
            // and is refused. Empty text would leave end on the terminator and pass for 0, so it
            // is tested by itself. strtod also reads "nan" and "inf", and turns 1e999 into
            // infinity; isfinite refuses these. Both bounds are included.
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v < min || v > max)
                return "expected " + description + ", got " + text;
            return std::string();
        },
        description);
}

void addOptions(CLI::App& cli, Options& o) {
    cli.add_option("--device", o.device, "simulated device")
        ->check(CLI::IsMember({"desktop", "android", "iphone", "iphone4", "ipad"}));
    cli.add_option("--screen", o.screen, "screen size in pixels, WxH")->check([](const std::string& v) {
        int w = 0, h = 0;
        char end = 0;
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384)
            return std::string("expected WxH with sizes from 16 to 16384, got ") + v;
        return std::string();
    });
    cli.add_option("--lang", o.lang, "device language (default: from the locale)")->check(CLI::IsMember({"zh", "en"}));
    cli.set_version_flag("--version", std::string("borin ") + BORIN_VERSION, "print the version and quit");
    cli.footer(kHelpFooter);
    cli.add_option("--data-dir", o.dataDir, "writable directory holding settings.json (see Files)");
    cli.add_option("--config", o.configPath, "settings file: a JSON object of named settings");
    cli.add_option("--resources", o.resources, "folder holding the game's res/ (default: the installed one)");
    cli.add_flag("--headless", o.headless, "no window, no audio, fixed-step clock");
    cli.add_option("--fps", o.fps, "headless frame rate; in a browser, frames of 1/N s of game time each")
        ->check(finiteRange(1.0, 1000.0));
    cli.add_option("--seconds", o.seconds, "quit after this much game time")->check(finiteRange(0.0, 1e7));
    cli.add_flag("--realtime", o.realtime, "pace headless frames to the wall clock");
    cli.add_option("--clock", o.clock, "the wall clock starts at this Unix time and moves with game time")->check(finiteRange(0.0, 1e11));
    cli.add_option("--script", o.scriptPath, "timed input events")->check(CLI::ExistingFile);
    cli.add_option("--trace", o.tracePath, "JSON Lines event trace, - for standard output");
    cli.add_option("--dump", o.dumpPath, "node tree of the running scene at exit, - for standard output");
    cli.add_option("--screenshot", o.screenshotPath, "PNG of the last frame");
    cli.add_option("--run-record", o.runRecordPath, "the last run that crashed, as a score service replays it (JSON), at exit");
    cli.add_flag("--autoplay", o.autoplay, "a built-in player steers the ball");
    cli.add_option("--installed", o.installed, "sibling games the simulated host reports installed");
    cli.add_flag("--stats", o.stats, "at exit, log frames, frame times, CPU time a frame and peak memory");
    cli.add_option("--renderer", o.renderer, "renderer")->check(CLI::IsMember({"auto", "gpu", "software"}));
    cli.add_flag("--reduced-motion", o.reducedMotion, "no screen shake and no button shakes (setting REDUCED_MOTION)");
    cli.add_flag("--no-promotion", o.noPromotion, "no promotion client and no network use (setting PROMOTION)");
    cli.add_flag("--quiet", o.quiet, "only errors on the console");
    cli.add_flag("--verbose", o.verbose, "details on the console too");
}

// The exit status when the command line alone ends the run (help, version, a bad option), else -1.
int parseCommandLine(int argc, char** argv, Options& o) {
    CLI::App cli{"Borin: hold to rise, let go to fall, and weave between the spikes.", "borin"};
    addOptions(cli, o);
    try {
        cli.parse(argc, argv);
        o.fixedStep = cli.count("--fps") > 0;
        o.deviceNamed = cli.count("--device") > 0;
        if (o.quiet && o.verbose) throw CLI::ValidationError("--quiet and --verbose", "choose one of them");
    } catch (const CLI::CallForHelp& e) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        auto nl = message.find('\n');
        if (nl != std::string::npos) message.resize(nl);
        std::fprintf(stderr, "borin: %s (see --help)\n", message.c_str());
        return 2;
    }
    return -1;
}

// What the frame loop is asked to do; false (with the reason on standard error) for a script that
// does not load.
bool runOptionsFrom(const Options& o, engine::RunOptions& run) {
    run.fps = o.fps;
    run.seconds = o.seconds;
    run.realtime = o.realtime;
    run.fixedStep = o.fixedStep;
    run.screenshotPath = o.screenshotPath;
    run.dumpPath = o.dumpPath;
    run.stats = o.stats;
    if (o.scriptPath.empty()) return true;
    try {
        run.script = engine::loadScript(o.scriptPath);
    } catch (const engine::ScriptError& e) {
        std::fprintf(stderr, "borin: %s\n", e.what());
        return false;
    }
    return true;
}

engine::EngineOptions engineOptionsFrom(const Options& o) {
    engine::EngineOptions eo;
    eo.headless = o.headless;
    eo.dataDir = o.dataDir;
    eo.resourceRoot = o.resources;
    eo.tracePath = o.tracePath;
    eo.profile = profileFor(o);
    // -1 stands for no --clock; it cannot collide with a given time, as the option's range starts
    // at 0.
    eo.clockStart = o.clock.value_or(-1);
    eo.renderer = o.renderer;
    // Testing quiet first settles nothing here: parseCommandLine refuses both flags together.
    eo.logLevel = o.quiet ? engine::LogLevel::Quiet : o.verbose ? engine::LogLevel::Verbose : engine::LogLevel::Normal;
    return eo;
}

// The settings file and the options that stand for settings; false (with the reason on standard
// error) for a settings file that cannot be read. A page starts from the settings its build names,
// as a phone does, and a settings file on its site changes them.
bool configFrom(const Options& o, engine::Log& log, Config& config) {
#ifdef __EMSCRIPTEN__
    config = phoneConfig(log);
#endif
    if (!o.configPath.empty()) {
        std::string why;
        std::optional<Settings> settings = loadSettings(log, o.configPath, why, config.settings);
        if (!settings) {
            std::fprintf(stderr, "borin: %s\n", why.c_str());
            return false;
        }
        config.settings = *settings;
    }
    if (o.reducedMotion) config.settings.reducedMotion = true;
    if (o.noPromotion) config.settings.promotion = false;
    return true;
}

// Enters the first scene under the error report; false, said on standard error and in a message box,
// when no scene runs after it: a window with no scene stays black.
bool enterFirstScene(engine::Engine& engine, MyApp& app) {
    // Keeps the exception's text for the message below, since the exception itself goes on to
    // runGuarded. It stays empty when run() returns normally without a scene.
    std::string failure;
    engine::runGuarded(engine.log(), [&] {
        try {
            app.run();
        } catch (const std::exception& e) {
            failure = e.what();
            throw;  // to the error report, with its trace
        }
    });
    // The running scene decides, not whether something was thrown: an exception after a scene has
    // started does not stop the game.
    if (engine.director().runningScene()) return true;
    std::string text = "cannot start: " + (failure.empty() ? std::string("no first scene") : failure);
    std::fprintf(stderr, "borin: %s\n", text.c_str());
    engine.showFatalError(text);
    return false;
}

// What the frame loop works on, on the heap. A browser's loop runs on after main has left, and
// main's stack is given back then (each landing pad the leaving passes restores the stack pointer):
// anything of the loop's on that stack is overwritten by the frames that follow. The leaving runs
// no destructors, so in a browser this lives as long as the page; elsewhere it goes with play.
struct Session {
    explicit Session(const engine::EngineOptions& eo) : engine(eo) {}
    engine::Engine engine;
    std::optional<native::DesktopHost> host;
    std::optional<MyApp> app;
    std::optional<engine::Runner> runner;
    std::optional<AutoPlayer> autoplayer;
};

// The frame loop with the game's keys and, when asked for, the built-in player.
int runFrames(Session& s, const engine::RunOptions& run, bool autoplay) {
    MyApp& app = *s.app;
    engine::Runner& runner = s.runner.emplace(s.engine, run);
    runner.setKeyHandler([&app](const std::string& key) { return app.onKey(key); });
    AutoPlayer& autoplayer = s.autoplayer.emplace(s.engine, [&app] { return app.runningScene(); });
    if (autoplay) runner.setFrameHook([&autoplayer](double dt) { autoplayer.onFrame(dt); });
    int status = runner.run();
    s.autoplayer.reset();
    s.runner.reset();
    return status;
}

// The last crashed run's record, or null when there was none; false when the file cannot be written.
bool writeRunRecord(const std::string& path, const std::optional<RunRecord>& record) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << (record ? runRecordToJson(*record).dump() : std::string("null")) << "\n";
    out.close();
    if (out) return true;
    std::fprintf(stderr, "borin: cannot write the run record %s\n", path.c_str());
    return false;
}

// From the engine's start to the end of the frame loop; returns the exit status.
int play(const Options& o, const engine::RunOptions& run) {
    engine::EngineOptions eo = engineOptionsFrom(o);
    auto session = std::make_unique<Session>(eo);
    engine::Engine& engine = session->engine;
    // Everything that follows runs under the error report, for the whole life of the process.
    Config config;
    if (!configFrom(o, engine.log(), config)) return 2;
    engine.setDesignSize(fitDesignSize(config, eo.profile.screenWidth, eo.profile.screenHeight, eo.profile.model));

    native::DesktopHost& host =
        session->host.emplace(engine.log(), engine.trace(), splitList(o.installed), config.settings.PACKAGE_NAME);
    MyApp& app = session->app.emplace(engine, config, host);
    if (!o.headless && !engine.openWindow("Borin", "Icon-100.png", [&app] { return app.firstScenePictures(); })) return 1;
    if (!enterFirstScene(engine, app)) return 1;
    int status = runFrames(*session, run, o.autoplay);
    if (!o.runRecordPath.empty() && !writeRunRecord(o.runRecordPath, app.lastRun)) return 1;
    return status;
}

// A browser keeps the page's runtime when main returns: a run that ends before its frame loop
// (a bad option in the page's address) must end it, so that the page learns the status.
int endWith(int status) {
#ifdef __EMSCRIPTEN__
    std::fflush(stdout);
    std::fflush(stderr);
    emscripten_force_exit(status);
#endif
    return status;
}

int start(int argc, char** argv, engine::FrameStats::Clock::time_point started) {
    Options o;
    if (int status = parseCommandLine(argc, argv, o); status >= 0) return status;
    engine::RunOptions run;
    run.programStart = started;
    if (!runOptionsFrom(o, run)) return 2;
    if (o.headless) {
        // Pictures are made with SDL's software renderer; no display and no sound device are needed.
        engine::preferHeadlessDrivers();
    }
    try {
        return play(o, run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "borin: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = engine::FrameStats::processStart();
    return endWith(start(argc, argv, started));
}
