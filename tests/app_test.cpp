// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The application shell: design size per device, the object registry and its error report, the first
// scenes, the sound flag at launch, and the settings file.
#include "TestEngine.h"

#include "app/scenes/LogoScene.h"
#include "engine/run/ErrorReport.h"
#include "engine/run/PageShape.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <sstream>

using testing_support::GameFixture;
using testing_support::on;
using testing_support::readBytes;

namespace {

// Turns the exception a call raises into its text, so that a test can compare the exact message.
// Only exceptions derived from std::exception are caught here; one of another type passes through
// and fails the test in GoogleTest's hands.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A marker rather than a message: a call that unexpectedly succeeds then fails the comparison
    // with readable text.
    return "(no error)";
}

// Blank lines inside the text are kept, but a final newline adds no empty entry, so back() is the
// last written line whether or not the text ends in a newline.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- design size ----

TEST(DeviceModelRule, DesignSizeFollowsModelAndScreenHeight) {
    struct Case {
        std::string model;
        int w, h;
        int startW, startH;  // the configured size before the rule runs
        int wantW, wantH;
    };
    const Case cases[] = {
        {"ipad", 1536, 2048, 640, 1136, 768, 1024},
        {"ipad", 768, 1024, 640, 1136, 768, 1024},
        {"ipad", 640, 960, 640, 1136, 768, 1024},  // the iPhone 4 height means nothing on an iPad
        {"iphone", 640, 960, 640, 1136, 640, 960},
        {"iphone", 320, 960, 640, 1136, 640, 960},  // only the height counts
        {"iphone", 640, 1136, 640, 1136, 640, 1136},
        {"iphone", 750, 1334, 640, 1136, 640, 1136},
        {"iphone", 960, 640, 640, 1136, 640, 1136},
        {"iphone", 640, 961, 600, 1000, 600, 1000},  // "unchanged" is the configured size
        {"android", 720, 1280, 640, 1136, 640, 1136},
        {"android", 640, 960, 640, 1136, 640, 1136},
        {"desktop", 640, 960, 640, 1136, 640, 1136},
        {"desktop", 1536, 2048, 600, 1000, 600, 1000},
        {"", 640, 960, 640, 1136, 640, 1136},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " from " +
                     std::to_string(c.startW) + "x" + std::to_string(c.startH));
        // A new Config for each row, because fitDesignSize below writes its result into it and
        // would change the starting size of the next row.
        Config config;
        config.CONFIG_SCREEN_WIDTH = c.startW;
        config.CONFIG_SCREEN_HEIGHT = c.startH;
        // Called before fitDesignSize, while the Config still holds the starting size. For the
        // iPhone row 640x961 no height matches, so the configured 600x1000 comes back; at height
        // 960 the answer is 640x960 whatever the width.
        engine::Size rule = deviceModelRule(config, c.w, c.h, c.model);
        EXPECT_EQ(rule.width, c.wantW);
        EXPECT_EQ(rule.height, c.wantH);

        // Start-up keeps the result as the final design size that other code reads.
        engine::Size fitted = fitDesignSize(config, c.w, c.h, c.model);
        EXPECT_EQ(fitted.width, c.wantW);
        EXPECT_EQ(fitted.height, c.wantH);
        EXPECT_EQ(config.CONFIG_SCREEN_WIDTH, c.wantW);
        EXPECT_EQ(config.CONFIG_SCREEN_HEIGHT, c.wantH);
    }
}

// Android names its size outright rather than keeping the configured one.
TEST(DeviceModelRule, AndroidIsAlways640x1136) {
    // The size differs from 640x1136 on purpose: the Android rows of the table above start from
    // 640x1136, so they could not tell a fixed answer from a configured size left alone.
    Config config;
    config.CONFIG_SCREEN_WIDTH = 600;
    config.CONFIG_SCREEN_HEIGHT = 1000;
    engine::Size size = deviceModelRule(config, 720, 1280, "android");
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 1136);
}

// A page reports the model whose screen it resembles, and so its design size: near 3:4 upright it
// is an iPad's; a 2:3 tablet, a phone, a page wider than tall keep the desktop's.
TEST(DeviceModelRule, APageNearThreeToFourGetsTheIpadsDesign) {
    struct Case {
        const char* what;
        double w, h;  // the page, in CSS pixels
        int wantW, wantH;
    };
    const Case cases[] = {
        {"an upright iPad", 768, 1024, 768, 1024},
        {"an upright iPad with the browser's bars", 768, 944, 768, 1024},
        {"a newer iPad", 820, 1180, 768, 1024},
        {"the narrowest near 3:4", 690, 1000, 768, 1024},
        {"the widest near 3:4", 850, 1000, 768, 1024},
        {"just too narrow", 689, 1000, 640, 1136},
        {"just too wide", 851, 1000, 640, 1136},
        {"a 2:3 tablet", 800, 1200, 640, 1136},
        {"a phone", 360, 740, 640, 1136},
        {"a square window", 1000, 1000, 640, 1136},
        {"a sideways iPad", 1024, 768, 640, 1136},
        {"a desktop browser", 1280, 800, 640, 1136},
        {"a page not laid out yet", 0, 0, 640, 1136},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Config config;
        // The second argument is the model to keep when the shape does not fit. What decides is
        // width over height: 690/1000 = 0.69 and 850/1000 = 0.85 still count as an iPad, while
        // 0.689 and 0.851 do not, nor does the 2:3 tablet at about 0.667. A page of 0x0 has no
        // ratio and must keep the desktop's model.
        const std::string model = engine::modelForPageShape({c.w, c.h}, "desktop");
        // The screen size passed is the same for each row, so only the model worked out from the
        // page can change the result.
        engine::Size fitted = fitDesignSize(config, 640, 1136, model);
        EXPECT_EQ(fitted.width, c.wantW);
        EXPECT_EQ(fitted.height, c.wantH);
    }
}

// ---- registry ----

class RegistryTest : public GameFixture {
protected:
    // Builds the engine and the application object but enters no scene, so the tests can register
    // "http" themselves without a first scene running.
    void SetUp() override { startGame({}, false); }
};

TEST_F(RegistryTest, SecondSetObjectFailsAndKeepsTheFirst) {
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    EXPECT_FALSE(app->isObjectExists("http"));
    app->setObject("http", first);
    // The refused call must leave the registry as it was, which the two checks after it confirm.
    // The last one compares pointers, not the numbers they point to, so a copy of the first object
    // would fail too.
    EXPECT_EQ(errorOf([&] { app->setObject("http", second); }), "MyApp:setObject() - id \"http\" already exists");
    EXPECT_TRUE(app->isObjectExists("http"));
    EXPECT_EQ(app->getObject("http"), first);
}

TEST_F(RegistryTest, UnknownIdIsNotThere) {
    app->setObject("http", std::make_shared<int>(1));
    EXPECT_FALSE(app->isObjectExists("nope"));
    EXPECT_FALSE(app->isObjectExists("HTTP"));  // ids are case-sensitive
    EXPECT_EQ(errorOf([&] { app->getObject("nope"); }), "MyApp:getObject() - id \"nope\" not exists");
    EXPECT_FALSE(app->isObjectExists("nope")) << "a failed lookup registers nothing";
}

// The typed lookup has two separate failures: an id that was never registered, and an id whose
// object was registered as another type. Each has its own message, so a caller can tell a missing
// object from a wrong one.
TEST_F(RegistryTest, ObjectsComeBackOnlyAsTheTypeTheyWereRegisteredWith) {
    auto number = std::make_shared<int>(7);
    app->setObject("http", number);
    EXPECT_EQ(app->getObjectAs<int>("http"), number);
    EXPECT_EQ(errorOf([&] { app->getObjectAs<std::string>("http"); }),
              "MyApp:getObject() - id \"http\" holds another kind of object");
    EXPECT_EQ(errorOf([&] { app->getObjectAs<int>("nope"); }), "MyApp:getObject() - id \"nope\" not exists");
    // Something else under "http" is not the promotion client.
    EXPECT_EQ(errorOf([&] { app->promotionClient(); }),
              "MyApp:getObject() - id \"http\" holds another kind of object");
}

TEST_F(RegistryTest, RegistryErrorsReachTheErrorReport) {
    app->setObject("http", std::make_shared<int>(1));
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { app->setObject("http", std::make_shared<int>(2)); }, "MyApp:setObject() - id \"http\" already exists"},
        {[&] { app->getObject("nope"); }, "MyApp:getObject() - id \"nope\" not exists"},
    };
    // The line of 40 dashes that opens and closes a report.
    const std::string rule(40, '-');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Start-up and the previous case may have logged already; clearing makes the count below
        // cover this one report.
        logLines.clear();
        bool after = false;
        // runGuarded stops the exception and writes the report, so control comes back here and the
        // test goes on. The throw skips the assignment to `after`, which shows that the rest of
        // the callback did not run.
        engine::runGuarded(eng->log(), [&] {
            c.call();
            after = true;
        });
        EXPECT_FALSE(after) << "the callback ends at the error";
        ASSERT_EQ(logLines.size(), 1u);
        // The whole report arrives as a single log entry of several lines, hence the split.
        auto lines = splitLines(logLines[0]);
        // The shortest acceptable report has five lines: the dashes, the error, a blank line, at
        // least one trace line and the closing dashes. This has to be asserted before the fixed
        // indexes below are read.
        ASSERT_GE(lines.size(), 5u) << logLines[0];
        EXPECT_EQ(lines[0], rule);
        EXPECT_EQ(lines[1], "ERROR: " + c.message);
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines.back(), rule);
        // Innermost first, from where the error was raised: frames inside the guarded call come before
        // runGuarded itself (optimised code may leave those frames unnamed).
        size_t guard = 0;
        // Trace lines run from index 3 up to, but not including, the closing dashes. Zero can mean
        // "not found yet" for `guard` because the search never looks at index 0, and only the
        // first match is kept.
        for (size_t i = 3; i + 1 < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].empty()) << "trace line " << i;
            if (!guard && lines[i].find("runGuarded") != std::string::npos) guard = i;
        }
        // With the trace starting at index 3, a guard index above 4 means that at least two
        // frames, at 3 and 4, stand before runGuarded. A trace taken where the exception was
        // caught would lack them, and a guard never found stays 0 and fails as well.
        EXPECT_GT(guard, 4u) << logLines[0];
    }
    // The report goes to the console as error lines.
    auto errors = trace("log");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const nlohmann::json& j) {
        return j["level"] == "error" && j["text"] == "ERROR: MyApp:getObject() - id \"nope\" not exists";
    }));
}

// ---- start-up ----

struct StartCase {
    std::string device;
    // Scene names in the order they are entered, each with its time in seconds.
    std::vector<std::pair<std::string, double>> scenes;  // over the first two seconds
};

// GoogleTest finds this through the argument's namespace, so it must stay beside StartCase.
// Without it a failing case would be printed as raw bytes instead of the device's name.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.device; }

class StartUpTest : public GameFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(StartUpTest, FirstScenes) {
    startGame(on(GetParam().device));
    // Two seconds at sixty frames a second. Android's logo lasts 30 of these frames, which gives
    // the 0.5 expected for its title screen.
    runFrames(120);
    std::vector<std::pair<std::string, double>> seen;
    for (auto& j : trace("scene")) seen.emplace_back(j["name"].get<std::string>(), j["t"].get<double>());
    // The sizes must agree before the loop indexes both lists; this also catches a scene entered
    // once too often.
    ASSERT_EQ(seen.size(), GetParam().scenes.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, GetParam().scenes[i].first);
        EXPECT_NEAR(seen[i].second, GetParam().scenes[i].second, 1e-9);
    }
}

// The pictures a window decodes while it opens are the ones the first scene then shows.
TEST_P(StartUpTest, TheFirstScenesPicturesAreNamedBeforeItIsBuilt) {
    // The application object exists but no scene has been entered, so the names cannot come from a
    // scene already built.
    startGame(on(GetParam().device), false);
    const std::vector<std::string> named = app->firstScenePictures();
    app->run();
    runFrames(1);
    std::vector<std::string> shown;
    testing_support::collectSpriteImages(*scene(), shown);
    // Order does not matter but number does: a picture that two sprites show has to be named
    // twice.
    EXPECT_THAT(named, testing::UnorderedElementsAreArray(shown));
}

INSTANTIATE_TEST_SUITE_P(Devices, StartUpTest,
                         testing::Values(StartCase{"android", {{"LogoScene", 0}, {"TitleScene", 0.5}}},
                                         StartCase{"iphone", {{"TitleScene", 0}}},
                                         StartCase{"iphone4", {{"TitleScene", 0}}},
                                         StartCase{"ipad", {{"TitleScene", 0}}},
                                         StartCase{"desktop", {{"TitleScene", 0}}}),
                         [](const auto& info) { return info.param.device; });

// The window opens between the application object and its first scene, and looks its icon up then.
TEST_F(GameFixture, ResourcesAreFoundBeforeTheFirstScene) {
    // With `run` false nothing the file lookup depends on may be put off until app->run().
    startGame({}, false);
    EXPECT_NE(eng->files().fullPathForFilename("Icon-100.png"), "");
}

class LogoTest : public GameFixture {
protected:
    // The logo scene's one picture, as the player sees it.
    void expectLogoCentred(double w, double h) {
        // The ASSERT lines end only this helper, not the test that called it, so a test carries on
        // after a failure here.
        auto* logo = dynamic_cast<LogoScene*>(scene());
        ASSERT_NE(logo, nullptr);
        ASSERT_EQ(logo->_uiNode->children().size(), 1u);
        auto* sprite = dynamic_cast<engine::Sprite*>(logo->_uiNode->children()[0].get());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->imageName(), "Default-568h.png");
        EXPECT_EQ(sprite->scale().x, 1);
        EXPECT_EQ(sprite->scale().y, 1);
        engine::Size s = sprite->contentSize();
        EXPECT_EQ(s.width, 640);  // the image's own size
        EXPECT_EQ(s.height, 1136);
        // Measures the middle of the picture in world space, so the result does not depend on the
        // sprite's anchor. On the iPad's 768x1024 it must be (384, 512); the unscaled picture is
        // 1136 high and so reaches 56 past the top and the bottom.
        engine::Vec2 centre = sprite->convertToWorldSpace({s.width / 2, s.height / 2});
        EXPECT_DOUBLE_EQ(centre.x, w / 2);
        EXPECT_DOUBLE_EQ(centre.y, h / 2);
    }
};

TEST_F(LogoTest, AndroidLogoStandsExactlyThirtyFrames) {
    startGame(on("android"));
    ASSERT_EQ(scene()->className(), "LogoScene");
    expectLogoCentred(640, 1136);
    for (auto& j : trace("log")) EXPECT_NE(j["level"], "error") << j["text"];
    // The two steps pin the number from both sides: a logo that leaves early fails after 29
    // frames, one that stays too long fails after the 30th.
    runFrames(29);
    EXPECT_EQ(scene()->className(), "LogoScene");
    runFrames(1);
    EXPECT_EQ(scene()->className(), "TitleScene");
}

TEST_F(LogoTest, LogoIsCentredInTheDesignAreaWhateverItsSize) {
    startGame(on("ipad"), false);
    app->run();
    // An iPad starts on the title screen, so the logo has to be asked for; the frame after it lets
    // the change of scene take effect.
    app->enterScene(SceneKind::Logo);
    runFrames(1);
    expectLogoCentred(768, 1024);
}

// A scene needs only what it is handed: here no application object exists, and the flow it asks
// for is recorded.
TEST_F(LogoTest, ASceneRunsOnTheContextItIsHandedAlone) {
    startEngine(on("android"));
    // Set here by hand, since no MyApp is built in this test, and before the scene that needs its
    // picture.
    eng->files().addSearchPath("res/");
    // Notes the name of what is asked for and changes no scene, so the logo scene keeps running
    // and a second request would show up in the list.
    struct RecordingFlow : SceneFlow {
        void enterScene(SceneKind kind) override { entered.push_back(sceneName(kind)); }
        void startPromotion() override { entered.push_back("promotion"); }
        std::vector<std::string> entered;
    } flow;
    native::BridgeJNI bridge(host);
    native::AppActivity activity(host);
    native::AppController controller(host);
    Config appConfig;
    std::unique_ptr<Platform> platform = Platform::forTarget(
        engine::TargetPlatform::Android, {bridge, activity, controller, eng->urls(), appConfig.settings, eng.get()});
    AppState state;
    eng->director().runWithScene(std::make_shared<LogoScene>(SceneContext{*eng, appConfig, state, *platform, flow}));
    runFrames(29);
    EXPECT_TRUE(flow.entered.empty());
    runFrames(1);
    // The list must hold exactly this one entry, so a repeated request or a start of the promotion
    // fails too.
    EXPECT_THAT(flow.entered, testing::ElementsAre("TitleScene"));
}

// ---- sound at launch ----

class LaunchTest : public GameFixture, public testing::WithParamInterface<bool> {};

TEST_P(LaunchTest, SoundIsOnAtLaunchWhateverWasStored) {
    const bool stored = GetParam();
    std::string dir = freshDir();
    writeSettings(dir, {{"ISPLAYINGMUSIC", stored}, {"score", 3}});
    startGame(on("iphone", engine::Language::Other, dir));
    // The flag and the button are checked separately: the stored value must not reach the state,
    // and the screen must show the picture that agrees with the state.
    EXPECT_TRUE(app->_isPlayingMusic);
    engine::Node* button = scene()->findByName("Bt_NqShengYin_ON01");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->dump()["image"], "Bt_NqShengYin_ON01.png");
}

// Bool() supplies false and true; the names replace the plain numbers GoogleTest would give the
// two tests.
INSTANTIATE_TEST_SUITE_P(StoredSound, LaunchTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "StoredOn" : "StoredOff");
});

// ---- settings file ----

std::vector<std::string> allSettings(const Settings& s) {
    // Gathers the text settings so that one comparison covers them all. The switches `promotion`
    // and `reducedMotion` are not in it and need checks of their own, and a text setting added to
    // Settings goes unchecked until it is listed here.
    return {s.PROMO_HOST_IP,     s.PROMO_HOST_DOMAIN, s.HTTP_SIG,        s.PACKAGE_NAME,
            s.STORE_URL_BORIN,   s.STORE_URL_PENDA,   s.STORE_URL_MARLO, s.STORE_URL_RUBIN,
            s.STORE_URL_VELTA,   s.STORE_URL_DACOR,   s.STORE_URL_RATING, s.STORE_URL_MAKER};
}

class SettingsFileTest : public testing_support::EngineFixture {};

TEST_F(SettingsFileTest, UnusableFileKeepsEveryDefaultAndIsLeftAlone) {
    // Text that is not JSON, JSON that is not an object, nothing at all, an object cut off in the
    // middle, and arrays nested 100 deep: different ways to fail, with one outcome.
    const std::vector<std::string> contents = {"not json {", "[1, 2]", "\"PROMO_HOST_IP\"", "", "{\"HTTP_SIG\": ",
                                               std::string(100, '[') + std::string(100, ']')};
    const auto defaults = allSettings(Settings{});
    std::string error;
    for (const auto& text : contents) {
        SCOPED_TRACE(text);
        std::string path = dataDir + "config.json";
        std::ofstream(path, std::ios::binary) << text;
        logLines.clear();
        auto s = loadSettings(eng->log(), path, error);
        // A file that was read but makes no sense still yields settings. An empty result is kept
        // for a file that could not be read, as the next test shows.
        ASSERT_TRUE(s);
        EXPECT_EQ(allSettings(*s), defaults);
        EXPECT_FALSE(s->promotion) << "the file may have turned the network off";
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_THAT(logLines[0], testing::HasSubstr(path));
        // Loading must not repair or rewrite the file, so the user's text is still there to be
        // corrected.
        EXPECT_EQ(readBytes(path), text);
    }
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsAnErrorForTheCaller) {
    // A directory has a name that exists but no contents to read as a file, so it must be reported
    // like the absent one and not be taken for an empty file.
    std::filesystem::create_directory(dataDir + "folder.json");
    for (const std::string name : {"absent.json", "folder.json"}) {
        SCOPED_TRACE(name);
        logLines.clear();
        std::string error;
        EXPECT_FALSE(loadSettings(eng->log(), dataDir + name, error));
        EXPECT_THAT(error, testing::HasSubstr(dataDir + name));
        EXPECT_TRUE(logLines.empty()) << "the caller says it";
    }
}

TEST_F(SettingsFileTest, NamedMembersReplaceTheirDefaultsOnly) {
    std::string path = dataDir + "config.json";
    std::ofstream(path) << R"({"PROMO_HOST_IP": "10.0.0.1:80", "STORE_URL_MAKER": "https://example.org/m"})";
    std::string error;
    // value() throws if the result is empty, which ends the test there instead of reading settings
    // that do not exist.
    Settings s = loadSettings(eng->log(), path, error).value();
    Settings want;
    want.PROMO_HOST_IP = "10.0.0.1:80";
    want.STORE_URL_MAKER = "https://example.org/m";
    EXPECT_EQ(allSettings(s), allSettings(want));
    EXPECT_TRUE(logLines.empty());
}

// A build's own settings (a page's) are what a settings file changes: what the file leaves out keeps
// the build's value, not the desktop's default, and a file that cannot be read keeps them with the
// promotion off.
TEST_F(SettingsFileTest, AFileChangesTheSettingsItIsLaidOver) {
    // The values differ from the defaults, so a parser that started from a plain Settings instead
    // of these would be noticed.
    Settings built;
    built.promotion = false;
    built.HTTP_SIG = "a-build-s-own-signing-string-of-41-chars.";
    built.STORE_URL_BORIN = "https://example.org/borin";
    struct Case {
        const char* json;
        bool promotion;
        std::string host;
    };
    const Case cases[] = {
        {R"({"REDUCED_MOTION": true})", false, built.PROMO_HOST_IP},
        {R"({"PROMOTION": true, "PROMO_HOST_IP": "10.0.0.1:80"})", true, "10.0.0.1:80"},
        {R"([1, 2])", false, built.PROMO_HOST_IP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The last argument is the base the file is laid over; the calls in the tests below leave
        // it out and start from the defaults. In the first row the file names neither the
        // promotion nor the host, so both come from `built`.
        Settings s = parseSettings(eng->log(), c.json, "config.json", built);
        EXPECT_EQ(s.promotion, c.promotion);
        EXPECT_EQ(s.PROMO_HOST_IP, c.host);
        EXPECT_EQ(s.HTTP_SIG, built.HTTP_SIG);
        EXPECT_EQ(s.STORE_URL_BORIN, built.STORE_URL_BORIN);
    }
}

TEST_F(SettingsFileTest, SwitchesTakeBooleansOnlyAndAnUnreadablePromotionIsOff) {
    struct Case {
        const char* json;
        bool promotion, reducedMotion;
        size_t warnings;
    };
    // A key that is absent differs from one with an unusable value: without PROMOTION the switch
    // stays on, as in the last row, while null or a text turns it off. An unusable REDUCED_MOTION
    // ends as false. Each unusable switch gets its own line, so the third row expects two.
    const Case cases[] = {
        {R"({"PROMOTION": false, "REDUCED_MOTION": true})", false, true, 0},
        {R"({"PROMOTION": true})", true, false, 0},
        // A text or a number is not a choice, and the line says why; the privacy switch fails closed.
        {R"({"PROMOTION": "false", "REDUCED_MOTION": 1})", false, false, 2},
        {R"({"PROMOTION": "no"})", false, false, 1},
        {R"({"PROMOTION": null})", false, false, 1},
        {R"({"REDUCED_MOTION": "yes"})", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        logLines.clear();
        Settings s = parseSettings(eng->log(), c.json, "config.json");
        EXPECT_EQ(s.promotion, c.promotion);
        EXPECT_EQ(s.reducedMotion, c.reducedMotion);
        EXPECT_EQ(logLines.size(), c.warnings);
        for (const auto& line : logLines) EXPECT_THAT(line, testing::HasSubstr("must be true or false"));
    }
    // Clearing logLines does not clear the trace, so this counts over the whole table: 0 + 0 + 2 +
    // 1 + 1 + 1 = 5.
    size_t warnings = 0;
    for (const auto& line : trace("log")) warnings += line["level"] == "warning";
    EXPECT_EQ(warnings, 5u) << "warnings, not errors";
}

TEST_F(SettingsFileTest, UnknownKeysAreNamedInOneWarning) {
    struct Case {
        const char* json;
        std::vector<std::string> named;
        std::string absent;  // not in the line
    };
    // Keys are matched with their case, so "Reduced_Motion" is unknown, while STORE_URL_BORIN is
    // known and must not be named. The last row has ten unknown keys: the line names eight, a1 to
    // a8, and counts a9 and b1 as "2 more", which keeps it short however many there are.
    const Case cases[] = {
        {R"({"PROMOTON": false})", {"unknown setting \"PROMOTON\" ignored"}, ""},
        {R"({"PROMOTON": false, "STORE_URL_BORIN": "x", "Reduced_Motion": true})",
         {"unknown settings \"PROMOTON\", \"Reduced_Motion\" ignored"}, "STORE_URL_BORIN"},
        {R"({"a1":0,"a2":0,"a3":0,"a4":0,"a5":0,"a6":0,"a7":0,"a8":0,"a9":0,"b1":0})", {"\"a8\" and 2 more ignored"}, "a9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        logLines.clear();
        Settings s = parseSettings(eng->log(), c.json, "config.json");
        // A misspelt key with the value false must not turn the promotion off; only the warning
        // tells the user that the choice was not taken.
        EXPECT_TRUE(s.promotion) << "a misspelt key changes nothing";
        ASSERT_EQ(logLines.size(), 1u);
        for (const auto& part : c.named) EXPECT_THAT(logLines[0], testing::HasSubstr(part));
        if (!c.absent.empty()) {
            EXPECT_THAT(logLines[0], testing::Not(testing::HasSubstr(c.absent)));
        }
    }
}

}  // namespace
