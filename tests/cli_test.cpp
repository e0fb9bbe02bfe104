// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The real program on its command line: refusals, headless runs, scripts, traces, dumps, pictures, and
// damaged or missing files.
#include "CaseName.h"
#include "ChildProcess.h"
#include "EngineFixture.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#if !defined(BORIN_EXE) || !defined(BORIN_BUILD_DIR) || !defined(BORIN_SOURCE_TREE) || !defined(CMAKE_COMMAND_PATH) || \
    !defined(BORIN_SANITIZED) || !defined(PROMO_SERVER_EXE)
#error "the build must name the game's executable, its build and source trees, and cmake"
#endif

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing_support::caseName;
using testing_support::readBytes;
using testing_support::readTrace;
using testing_support::traceErrors;
using testing_support::writeBytes;

namespace {

std::string shellQuote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Result {
    int status = -1;
    std::string out, err;
};

// Each test gets its own directory: the run's data dir under it, and its outputs next to that.
class CliTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(work.empty());
        data = work + "data/";
        fs::create_directory(data);
    }

    // `from`: the working directory, when it matters. No run reaches the game's default promotion
    // endpoints, where a developer's own service may be listening: a test that wants a service starts
    // its own and names it with --config.
    Result run(const std::vector<std::string>& args, const std::string& exe = BORIN_EXE, const std::string& from = "") {
        std::vector<std::string> all = {"--headless", "--data-dir", data};
        all.insert(all.end(), args.begin(), args.end());
        if (std::find(args.begin(), args.end(), "--config") == args.end()) all.push_back("--no-promotion");
        return runExactly(all, exe, {}, from);
    }
    // The program with these arguments only; `env` goes before it, as "NAME=value" words.
    Result runExactly(const std::vector<std::string>& args, const std::string& exe = BORIN_EXE,
                      const std::vector<std::string>& env = {}, const std::string& from = "") {
        std::string cmd;
        if (!from.empty()) cmd = "cd " + shellQuote(from) + " && ";
        if (!env.empty()) {
            cmd += "env";
            for (const auto& e : env) cmd += " " + shellQuote(e);
            cmd += " ";
        }
        cmd += shellQuote(exe);
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += " >" + shellQuote(work + "stdout.txt") + " 2>" + shellQuote(work + "stderr.txt") + " </dev/null";
        int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = readBytes(work + "stdout.txt");
        r.err = readBytes(work + "stderr.txt");
        return r;
    }

    std::vector<std::pair<std::string, double>> scenes(const std::string& tracePath) {
        std::vector<std::pair<std::string, double>> out;
        for (auto& j : readTrace(tracePath))
            if (j["ev"] == "scene") out.emplace_back(j["name"].get<std::string>(), j["t"].get<double>());
        return out;
    }

    testing_support::TempDir temp;
    const std::string& work = temp.path();
    std::string data;
};

using Scenes = std::vector<std::pair<std::string, double>>;

TEST_F(CliTest, BadCommandLineIsOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--device", "nokia"}, "--device"},
        {{"--fps", "0"}, "--fps"},
        {{"--screen", "12"}, "--screen"},
        {{"--screen", "640x"}, "--screen"},
        {{"--screen", "640x1136x2"}, "--screen"},
        {{"--lang", "fr"}, "--lang"},
        {{"--renderer", "metal"}, "--renderer"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--fps", "nan"}, "--fps"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--clock", "nan"}, "--clock"},
        {{"--clock", "-nan"}, "--clock"},
        {{"--fps", "inf"}, "--fps"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--script", "/nonexistent/script.txt"}, "--script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::vector<std::string> args = {"--seconds", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_THAT(r.err, HasSubstr(c.mentions));
        EXPECT_FALSE(fs::exists(data + "settings.json")) << "the game did not start";
    }
}

TEST_F(CliTest, ScriptLineThatDoesNotParseIsNamedAndStops) {
    std::string script = work + "input.txt";
    writeBytes(script, "# warm up\n0.1 down\n0.2 hop 3\n0.3 up\n");
    Result r = run({"--seconds", "1", "--script", script, "--trace", work + "trace.jsonl"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr(script + ":3: cannot parse: 0.2 hop 3"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(scenes(work + "trace.jsonl").empty()) << "no frame ran";
}

TEST_F(CliTest, AndroidShowsTheLogoForHalfASecond) {
    Result r = run({"--device", "android", "--seconds", "1", "--trace", work + "trace.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"LogoScene", 0.0}, {"TitleScene", 0.5}}));
    EXPECT_THAT(traceErrors(work + "trace.jsonl"), testing::IsEmpty());
}

TEST_F(CliTest, ZeroSecondsRunsNoFrame) {
    Result r = run({"--seconds", "0", "--trace", work + "trace.jsonl"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto events = readTrace(work + "trace.jsonl");
    EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"TitleScene", 0.0}}));
    for (auto& j : events) EXPECT_EQ(j["t"].get<double>(), 0.0) << j.dump();
}

TEST_F(CliTest, TraceToStandardOutput) {
    Result r = run({"--device", "iphone", "--seconds", "0.1", "--trace", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    writeBytes(work + "out.jsonl", r.out);
    EXPECT_EQ(scenes(work + "out.jsonl"), (Scenes{{"TitleScene", 0.0}}));
}

TEST_F(CliTest, ScriptedTapOnPlayEntersThePlaySceneInThatFrame) {
    std::string script = work + "input.txt";
    writeBytes(script, "0.5 tap Bt_NqKaiShi01\n");
    Result r = run({"--seconds", "0.75", "--script", script, "--trace", work + "trace.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"TitleScene", 0.0}, {"MainScene", 0.5}}));
}

TEST_F(CliTest, ScriptQuitEndsTheRunEarly) {
    std::string script = work + "input.txt";
    writeBytes(script, "0.25 quit\n5 tap Bt_NqKaiShi01\n");
    Result r = run({"--seconds", "10", "--script", script, "--trace", work + "trace.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = readTrace(work + "trace.jsonl");
    ASSERT_FALSE(events.empty());
    double last = 0;
    for (auto& j : events) last = std::max(last, j["t"].get<double>());
    EXPECT_LE(last, 0.25 + 1e-9);
}

// A window's loop sleeps while nothing on screen changes, and what arrives meanwhile wakes it. On a
// title where nothing moves (reduced motion) the promotion's picture, served at once by a local
// service, is up as soon as the overlay has faded in, and the script's quit under the overlay ends
// the run on time.
TEST_F(CliTest, AStillWindowWakesForThePromotionAndQuitsUnderItOnTime) {
    testing_support::Child server = testing_support::spawnPiped(
        {PROMO_SERVER_EXE, "--port", "0", "--catalogue", std::string(BORIN_SOURCE_TREE) + "/tools/promo-catalogue"},
        STDERR_FILENO);
    ASSERT_GE(server.output, 0);
    FILE* serverLog = fdopen(server.output, "r");
    char line[512] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, serverLog));
    const std::string first = line;
    const std::string service = "127.0.0.1:" + std::to_string(std::stoi(first.substr(first.rfind(':') + 1)));
    writeBytes(data + "settings.json", "{\"firstPush\":false}");  // a launch after the first shows a promotion
    const std::string config = work + "config.json", script = work + "input.txt", trace = work + "trace.jsonl";
    writeBytes(config, "{\"PROMO_HOST_IP\":\"" + service + "\",\"PROMO_HOST_DOMAIN\":\"" + service + "\"}");
    const double quitAt = 2.0;
    writeBytes(script, "2 quit\n");

    const auto start = std::chrono::steady_clock::now();
    // A loop that never wakes for the quit is stopped from outside, and fails.
    Result r = runExactly({"20", BORIN_EXE, "--data-dir", data, "--config", config, "--reduced-motion", "--renderer",
                           "software", "--script", script, "--trace", trace},
                          "timeout", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    std::fclose(serverLog);
    ASSERT_EQ(r.status, 0) << r.err;

    std::optional<double> asked, shown;
    double last = 0;
    for (auto& j : readTrace(trace)) {
        const double t = j["t"].get<double>();
        last = std::max(last, t);
        if (j["ev"] == "http" && j["url"].get<std::string>().find("/img/") != std::string::npos) asked = t;
        if (j["ev"] == "overlay" && j["state"] == "shown") shown = t;
    }
    ASSERT_TRUE(asked) << "the picture was never asked for";
    ASSERT_TRUE(shown) << "the overlay never came up";
    // The overlay fades in for half a second while its picture arrives and decodes; a loop that
    // slept through the picture would show it at the quit, if at all.
    EXPECT_LT(*shown - *asked, 0.5 + 0.4);
    EXPECT_LE(last, quitAt + 1e-6);
    EXPECT_LT(took, quitAt + 3) << "the run went on past its quit";
}

// Every node in the dump carries the same members.
void expectDumpShape(const nlohmann::json& node) {
    static const char* const members[] = {"type", "name",    "tag",     "x",     "y",    "anchor",  "size",
                                          "scale", "z",      "opacity", "visible", "image", "text", "children"};
    ASSERT_TRUE(node.is_object());
    for (const char* m : members) EXPECT_TRUE(node.contains(m)) << m << " in " << node.dump();
    EXPECT_TRUE(node["type"].is_string());
    EXPECT_EQ(node["anchor"].size(), 2u);
    EXPECT_EQ(node["size"].size(), 2u);
    EXPECT_EQ(node["scale"].size(), 2u);
    ASSERT_TRUE(node["children"].is_array());
    for (const auto& child : node["children"]) expectDumpShape(child);
}

TEST_F(CliTest, DumpIsTheRunningSceneAsNestedJson) {
    std::string dump = work + "tree.json";
    Result r = run({"--device", "android", "--seconds", "0.25", "--dump", dump});
    ASSERT_EQ(r.status, 0) << r.err;
    auto root = nlohmann::json::parse(readBytes(dump), nullptr, false);
    ASSERT_FALSE(root.is_discarded()) << readBytes(dump);
    expectDumpShape(root);
    EXPECT_EQ(root["type"], "Scene");
    // The logo scene: a plain root without a name, holding the logo centred and unscaled.
    ASSERT_EQ(root["children"].size(), 1u);
    const auto& ui = root["children"][0];
    EXPECT_EQ(ui["type"], "Node");
    EXPECT_EQ(ui["name"], "");
    ASSERT_EQ(ui["children"].size(), 1u);
    const auto& logo = ui["children"][0];
    EXPECT_EQ(logo["type"], "Sprite");
    EXPECT_EQ(logo["image"], "Default-568h.png");
    EXPECT_EQ(logo["x"], 320);
    EXPECT_EQ(logo["y"], 568);
    EXPECT_EQ(logo["anchor"], nlohmann::json::array({0.5, 0.5}));
    EXPECT_EQ(logo["scale"], nlohmann::json::array({1, 1}));
    EXPECT_EQ(logo["size"], nlohmann::json::array({640, 1136}));
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {-1, -1};
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

struct ScreenshotCase {
    const char* name;
    std::vector<std::string> args;
    int w, h;
};

void PrintTo(const ScreenshotCase& c, std::ostream* os) { *os << c.name; }

class ScreenshotTest : public CliTest, public testing::WithParamInterface<ScreenshotCase> {};

TEST_P(ScreenshotTest, HasTheScreensPixelSize) {
    const ScreenshotCase& c = GetParam();
    std::string png = work + "shot.png";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seconds", "0.1", "--screenshot", png});
    Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(readBytes(png)), std::make_pair(c.w, c.h));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenshotTest,
    testing::Values(ScreenshotCase{"Iphone", {"--device", "iphone"}, 640, 1136},
                    ScreenshotCase{"Android", {"--device", "android"}, 720, 1280},
                    ScreenshotCase{"Iphone4", {"--device", "iphone4"}, 640, 960},
                    ScreenshotCase{"AndroidAt1080x1920", {"--device", "android", "--screen", "1080x1920"}, 1080, 1920},
                    ScreenshotCase{"ScreenOf500x700", {"--screen", "500x700"}, 500, 700}),
    [](const testing::TestParamInfo<ScreenshotCase>& info) { return std::string(info.param.name); });

TEST_F(CliTest, ConfigThatIsNotJsonIsLoggedAndLeftAlone) {
    std::string config = work + "borin.json";
    const std::string text = "PROMO_HOST_IP = 10.0.0.1\n";
    writeBytes(config, text);
    Result r = run({"--seconds", "0.1", "--config", config, "--trace", work + "trace.jsonl"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto errors = traceErrors(work + "trace.jsonl");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(config));
    EXPECT_EQ(readBytes(config), text);
    EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"TitleScene", 0.0}}));
}

TEST_F(CliTest, BrokenStoreIsSetAsideAndTheGameGoesOn) {
    const std::string broken = "{\"score\": 41, \"retryNum\": ";
    writeBytes(data + "settings.json", broken);
    std::string script = work + "input.txt";
    writeBytes(script, "0.25 tap Bt_NqKaiShi01\n");
    Result r = run({"--seconds", "0.5", "--script", script, "--trace", work + "trace.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> setAside;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) setAside.push_back(e.path().string());
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(readBytes(setAside[0]), broken) << "the player's data is kept as it was";
    if (fs::exists(data + "settings.json")) {
        auto now = nlohmann::json::parse(readBytes(data + "settings.json"), nullptr, false);
        EXPECT_TRUE(now.is_object()) << "whatever the store writes afterwards is valid";
    }

    auto errors = traceErrors(work + "trace.jsonl");
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr("settings.json"));
    EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"TitleScene", 0.0}, {"MainScene", 0.25}}));
}

TEST_F(CliTest, MissingResourcesAreLoggedAndOnlyAMissingFirstSceneIsFatal) {
    // A resource folder with an empty res/ holds none of the game's files.
    fs::create_directories(work + "bare/res");
    std::string script = work + "input.txt";
    writeBytes(script, "0.6 tap Bt_NqKaiShi01\n0.7 down\n0.9 up\n");

    // Android's logo needs no layout: the run goes on with the logo, its errors in the log.
    std::string trace = work + "android.jsonl";
    std::string png = work + "android.png";
    Result r = run({"--device", "android", "--seconds", "1", "--script", script, "--trace", trace, "--screenshot", png,
                    "--resources", work + "bare"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string all;
    for (auto& e : traceErrors(trace)) all += e + "\n";
    EXPECT_THAT(all, HasSubstr("Default-568h.png"));
    EXPECT_EQ(pngSize(readBytes(png)), std::make_pair(720, 1280));

    // Elsewhere the first scene is a menu: without its layout there is nothing to show.
    r = run({"--device", "desktop", "--seconds", "1", "--trace", work + "desktop.jsonl", "--resources", work + "bare"});
    EXPECT_EQ(r.status, 1);
    // One line says why (after the error report; a sanitizer may add its own lines after it).
    auto at = r.err.find("borin: cannot start");
    ASSERT_NE(at, std::string::npos) << r.err;
    std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_THAT(line, HasSubstr("mainLy1.json"));
    EXPECT_EQ(scenes(work + "desktop.jsonl"), Scenes{});
}

// Whatever the command line asked for and did not get makes the run fail, with the reason on stderr.
TEST_F(CliTest, OutputThatCannotBeWrittenOrConfigThatCannotBeReadFails) {
    fs::create_directory(work + "config-dir");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string mentions;
    };
    const Case cases[] = {
        {"screenshot", {"--screenshot", work + "missing/shot.png"}, 1, work + "missing/shot.png"},
        {"dump", {"--dump", work + "missing/tree.json"}, 1, work + "missing/tree.json"},
        {"missing config", {"--config", work + "absent.json"}, 2, work + "absent.json"},
        {"config that is a directory", {"--config", work + "config-dir"}, 2, "directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--seconds", "0.1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.mentions));
    }
}

// A data directory the game cannot keep its saves in stops it at once: one line, status 1, and nothing
// written anywhere. The default folder under $XDG_DATA_HOME is checked the same way.
TEST_F(CliTest, DataDirectoryThatCannotBeUsedStopsTheStartWithOneLine) {
    writeBytes(work + "a-file", "x");
    fs::create_directory(work + "read-only");
    fs::permissions(work + "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string named;  // the folder the line names
    };
    const Case cases[] = {
        {"a file", {"--data-dir", work + "a-file"}, {}, work + "a-file"},
        {"under a file", {"--data-dir", work + "a-file/saves"}, {}, work + "a-file/saves"},
        {"a place the system keeps", {"--data-dir", "/proc/1"}, {}, "/proc/1"},
        {"the default folder under a file", {}, {"XDG_DATA_HOME=" + work + "a-file"}, work + "a-file/borin/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--seconds", "0.5", "--no-promotion"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = runExactly(args, BORIN_EXE, c.env);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_THAT(r.err, testing::StartsWith("borin: cannot use the data directory " + c.named + ": "));
    }
    // Root writes in a folder of mode 0500, so this one is a real refusal only for other users.
    if (geteuid() != 0) {
        Result r = runExactly({"--seconds", "0.5", "--no-promotion", "--data-dir", work + "read-only"});
        EXPECT_EQ(r.status, 1) << r.err;
    }
    EXPECT_EQ(readBytes(work + "a-file"), "x");
}

TEST_F(CliTest, VersionAndHelpGoToStandardOutput) {
    Result version = runExactly({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, testing::MatchesRegex("borin [0-9]+\\.[0-9]+(\\.[0-9]+)?\n"));
    EXPECT_EQ(version.err, "");

    Result help = runExactly({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // What a player looks for in the manual: the keys, where the saves go, what the status means.
    for (const char* text : {"Usage: borin", "Controls:", "Return, controller Start", "Escape, controller B",
                             "P ", "M ", "F11", "Files:", "$XDG_DATA_HOME/borin/", "~/.local/share/borin/",
                             "Exit status:", "--no-promotion", "--reduced-motion", "--quiet", "--verbose"})
        EXPECT_THAT(help.out, HasSubstr(text));
}

TEST_F(CliTest, DumpToStandardOutput) {
    Result r = run({"--seconds", "0.1", "--dump", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto root = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(root.is_discarded()) << r.out;
    expectDumpShape(root);
    EXPECT_FALSE(fs::exists("-")) << "no file named -";

    // A standard output that takes nothing fails the run as an unwritable file does.
    std::string full = shellQuote(BORIN_EXE) + " --headless --data-dir " + shellQuote(data) +
                       " --seconds 0.1 --dump - >/dev/full 2>" + shellQuote(work + "stderr.txt");
    int raw = std::system(full.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_THAT(readBytes(work + "stderr.txt"), HasSubstr("cannot write the node dump to standard output"));
}

TEST_F(CliTest, ConsoleLevels) {
    // Where the resources are is an info line; the share picture's bare path a detail; a settings
    // file that does not parse an error line; the data directory a debug line.
    std::string script = work + "input.txt";
    writeBytes(script, "0.1 tap Bt_NqKaiShi01\n0.2 down\n");
    std::string config = work + "broken.json";
    writeBytes(config, "{");
    struct Case {
        std::string flag;
        bool info, detail, debug;
    };
    const Case cases[] = {{"--quiet", false, false, false}, {"", true, false, false}, {"--verbose", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        std::vector<std::string> args = {"--seconds", "2.5",    "--script", script,          "--config",
                                         config,      "--trace", work + "trace.jsonl", "--no-promotion"};
        if (!c.flag.empty()) args.push_back(c.flag);
        Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("resources: ") != std::string::npos, c.info) << r.err;
        EXPECT_EQ(r.err.find(data + "share.jpg") != std::string::npos, c.detail) << r.err;
        EXPECT_THAT(r.err, HasSubstr(config));
        EXPECT_EQ(r.err.find("data directory: " + data) != std::string::npos, c.debug) << r.err;
        // The trace is the same whatever the console shows.
        std::string traced;
        for (auto& j : readTrace(work + "trace.jsonl", "log")) traced += j["text"].get<std::string>() + "\n";
        EXPECT_THAT(traced, HasSubstr(data + "share.jpg"));
        EXPECT_THAT(traced, HasSubstr(config));
    }
}

// The usual case after installing: no promotion service runs. The console gets one line for it, at
// the default level; the attempts and the protocol's lines show with --verbose, and are traced.
TEST_F(CliTest, UnreachablePromotionServiceIsOneLine) {
    // A port bound but not listening refuses every connection, whatever else runs on the machine.
    int refuser = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(refuser, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(refuser, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ASSERT_EQ(getsockname(refuser, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const std::string config = work + "config.json";
    writeBytes(config, "{\"PROMO_HOST_IP\": \"" + host + "\", \"PROMO_HOST_DOMAIN\": \"" + host + "\"}");

    for (const std::string level : {"", "--verbose"}) {
        SCOPED_TRACE(level);
        writeBytes(data + "settings.json", "{\"firstPush\": false}");  // not the first launch
        std::vector<std::string> args = {"--seconds", "3", "--realtime", "--config", config, "--trace", work + "trace.jsonl"};
        if (!level.empty()) args.push_back(level);
        // A sanitized build's leak checker lists its suppressions on exit: not the game's lines.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        args.insert(args.begin(), {"--headless", "--data-dir", data});
        Result r = runExactly(args, BORIN_EXE,
                              {"LSAN_OPTIONS=" + std::string(lsan ? lsan : "") + ":print_suppressions=0"});
        ASSERT_EQ(r.status, 0) << r.err;
        size_t attempts = 0;
        for (auto& j : readTrace(work + "trace.jsonl", "log")) attempts += j["text"] == "retry 93";
        EXPECT_EQ(attempts, 21u) << "every attempt is traced";
        const size_t lines = std::count(r.err.begin(), r.err.end(), '\n');
        if (level.empty()) {
            EXPECT_LE(lines, 3u) << r.err;
            EXPECT_THAT(r.err, HasSubstr("promotion service " + host + " and " + host + " unreachable"));
            EXPECT_THAT(r.err, Not(HasSubstr("retry 93")));
        } else {
            EXPECT_GT(lines, 21u * 3) << r.err;
        }
    }
    close(refuser);
}

TEST_F(CliTest, HeadlessRunWithoutDataDirLeavesThePlayersSavesAlone) {
    std::string home = work + "home/";
    std::string xdg = work + "xdg/";
    std::string tmp = work + "tmp/";
    fs::create_directories(home);
    fs::create_directories(xdg + "borin");
    fs::create_directories(tmp);
    const std::string saves = "{\"score\":77}";
    writeBytes(xdg + "borin/settings.json", saves);
    std::string script = work + "input.txt";
    writeBytes(script, "0.1 key M\n0.2 tap Bt_NqKaiShi01\n");

    Result r = runExactly({"--headless", "--seconds", "2", "--script", script, "--verbose"}, BORIN_EXE,
                          {"HOME=" + home, "XDG_DATA_HOME=" + xdg, "TMPDIR=" + tmp});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(xdg + "borin/settings.json"), saves);
    EXPECT_THAT(r.err, HasSubstr("data directory: " + tmp + "borin-run-"));
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's own directory is gone";
    EXPECT_TRUE(fs::is_empty(home));
}

// ---- where the resources are found

// The source tree's resources, which the places below link to.
std::string realResources() {
    auto lookup = engine::FileUtils::findResourceRoot("");
    return lookup.root + "/res";
}

// A copy of the program at `dir`/borin: a hard link where the file system allows one.
std::string placeProgram(const std::string& dir) {
    fs::create_directories(dir);
    std::string exe = dir + "/borin";
    std::error_code ec;
    fs::create_hard_link(BORIN_EXE, exe, ec);
    if (ec) fs::copy_file(BORIN_EXE, exe);
    return exe;
}

struct PlacesCase {
    const char* what;
    std::string program;                // folder of the program, under the tree
    bool buildTree;                     // build/ names src/ as its source tree
    std::string given;                  // --resources, relative to the tree (the working directory)
    std::vector<std::string> real;      // folders holding the real res/
    std::vector<std::string> empty;     // folders holding an empty res/: chosen by mistake, files go missing
    std::vector<std::string> named;     // when nothing is found: the places the error names
};

void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.what; }

class ResourcePlacesTest : public CliTest, public testing::WithParamInterface<PlacesCase> {};

TEST_P(ResourcePlacesTest, AreFoundInOrderAndTheErrorNamesEveryPlace) {
    const PlacesCase& c = GetParam();
    const std::string tree = work + "tree/";
    std::string exe = placeProgram(tree + c.program);
    if (c.buildTree) writeBytes(tree + "build/borin-source-tree.txt", tree + "src\n");
    for (const auto& dir : c.real) {
        fs::create_directories(tree + dir);
        fs::create_directory_symlink(realResources(), tree + dir + "/res");
    }
    for (const auto& dir : c.empty) fs::create_directories(tree + dir + "/res");

    std::vector<std::string> args = {"--seconds", "0.1", "--no-promotion", "--trace", work + "trace.jsonl"};
    if (!c.given.empty()) args.insert(args.end(), {"--resources", c.given});
    Result r = run(args, exe, tree);
    if (c.named.empty()) {
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"TitleScene", 0.0}}));
        EXPECT_THAT(traceErrors(work + "trace.jsonl"), testing::IsEmpty());
        return;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_THAT(r.err, testing::StartsWith("borin: "));
    for (const auto& place : c.named) EXPECT_THAT(r.err, HasSubstr(tree + place)) << r.err;
    if (!c.given.empty()) {
        EXPECT_THAT(r.err, Not(HasSubstr(tree + "prefix"))) << "only the option was looked at";
    }
    EXPECT_FALSE(fs::exists(data + "settings.json")) << "the game did not start";
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ResourcePlacesTest,
    testing::Values(
        PlacesCase{"installed", "prefix/bin", false, "", {"prefix/share/games/borin"}, {}, {}},
        PlacesCase{"build tree", "build", true, "", {"src"}, {}, {}},
        PlacesCase{"a program one folder down the build tree", "build/tests", true, "", {"src"}, {}, {}},
        PlacesCase{"a program two folders down the build tree", "build/tools/promo-server", true, "", {"src"}, {}, {}},
        PlacesCase{"the prefix before the source tree", "build", true, "", {"share/games/borin"}, {"src"}, {}},
        PlacesCase{"the option before the prefix", "prefix/bin", false, "given", {"given"}, {"prefix/share/games/borin"}, {}},
        PlacesCase{"none in the build tree", "build", true, "", {}, {}, {"share/games/borin", "src"}},
        PlacesCase{"none installed", "prefix/bin", false, "", {}, {}, {"prefix/share/games/borin"}},
        PlacesCase{"the option is looked at alone", "prefix/bin", false, "given", {"prefix/share/games/borin"}, {}, {"given"}}),
    [](const testing::TestParamInfo<PlacesCase>& info) { return caseName(info.param.what); });

// An install into a fresh prefix runs from anywhere, also once the prefix has moved, and carries no
// path of the tree it was built from.
TEST_F(CliTest, InstalledGameRunsFromAnywhereAndAfterItsPrefixMoved) {
    const std::string prefix = work + "prefix";
    std::string install = shellQuote(CMAKE_COMMAND_PATH) + " --install " + shellQuote(BORIN_BUILD_DIR) +
                          " --prefix " + shellQuote(prefix) + " >" + shellQuote(work + "install.txt") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << readBytes(work + "install.txt");

    // GCC's sanitizers keep the full paths of headers in their source locations; such builds are
    // for tests and never installed.
    for (const auto& program : fs::directory_iterator(prefix + "/bin")) {
        if (BORIN_SANITIZED) break;
        const std::string binary = readBytes(program.path());
        EXPECT_EQ(binary.find(BORIN_SOURCE_TREE), std::string::npos) << program.path() << " names the source tree";
    }
    // Where a desktop, a software catalogue and man look for them.
    for (const char* file :
         {"bin/borin", "share/games/borin/res/bbb.png", "share/applications/com.borin.Borin.desktop",
          "share/metainfo/com.borin.Borin.metainfo.xml", "share/icons/hicolor/16x16/apps/com.borin.Borin.png",
          "share/icons/hicolor/512x512/apps/com.borin.Borin.png", "share/icons/hicolor/scalable/apps/com.borin.Borin.svg",
          "share/man/man6/borin.6.gz", "share/doc/borin/copyright"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }
    // $XDG_DATA_HOME/borin is the player's save folder: an install into ~/.local must leave it alone.
    EXPECT_FALSE(fs::exists(prefix + "/share/borin")) << "the game's files went into the save folder";
    // The manual page is the program's own --version and --help, the keys and exit status with the
    // options and only the files under FILES.
    Result version = runExactly({"--version"});
    Result page = runExactly({"-dc", prefix + "/share/man/man6/borin.6.gz"}, "gzip");
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_THAT(page.out, HasSubstr("\"" + version.out.substr(0, version.out.find('\n')) + "\""));
    const size_t files = page.out.find(".SH FILES");
    ASSERT_NE(files, std::string::npos) << page.out;
    for (const char* before : {"Escape, controller B", "Exit status", "\\-\\-reduced\\-motion"})
        EXPECT_LT(page.out.find(before), files) << before;
    EXPECT_NE(page.out.find("$XDG_DATA_HOME/borin/", files), std::string::npos);
    // The parts written by hand: every settings key, the network and how to turn it off, SEE ALSO.
    for (const char* text :
         {".SH \"SETTINGS FILE\"", ".SH NETWORK", ".SH ENVIRONMENT", ".SH \"SEE ALSO\"", "PROMO_HOST_IP",
          "PROMO_HOST_DOMAIN", "HTTP_SIG", "PACKAGE_NAME", "STORE_URL_BORIN", "STORE_URL_PENDA", "STORE_URL_MARLO",
          "STORE_URL_RUBIN", "STORE_URL_VELTA", "STORE_URL_DACOR", "STORE_URL_RATING", "STORE_URL_MAKER", "PROMOTION",
          "REDUCED_MOTION", "{\"PROMOTION\": false}", "share/games/borin/", "borin\\-promo\\-server"}) {
        EXPECT_THAT(page.out, HasSubstr(text));
    }

    fs::create_directories(work + "elsewhere");
    for (const std::string& at : {prefix, work + "moved"}) {
        SCOPED_TRACE(at);
        if (at != prefix) fs::rename(prefix, at);
        // The second launch would ask the promotion service, which no test here runs.
        Result r = run({"--seconds", "0.5", "--no-promotion", "--trace", work + "trace.jsonl"}, at + "/bin/borin",
                       work + "elsewhere");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(scenes(work + "trace.jsonl"), (Scenes{{"TitleScene", 0.0}}));
        EXPECT_THAT(traceErrors(work + "trace.jsonl"), testing::IsEmpty());
        auto lines = readTrace(work + "trace.jsonl", "log");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]["text"], "resources: " + at + "/share/games/borin");
    }
}

}  // namespace
