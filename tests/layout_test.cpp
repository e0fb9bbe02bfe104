// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The menu layout contract: small broken layouts are refused with one error naming file and widget,
// the shipped ones meet it, and a menu built on a broken one fails loudly.
#include "CaseName.h"
#include "TestEngine.h"

#include "app/scenes/Menu.h"
#include "engine/run/ErrorReport.h"
#include "engine/scene/LayoutLoader.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>

using engine::GameError;
using nlohmann::json;
using testing::HasSubstr;
using testing_support::caseName;
using testing_support::EngineSetup;
using testing_support::kMenuButtons;

namespace {

// The image widgets a menu layout must hold beside the buttons: score plate, best plate and title.
// The shipped-layout test uses them to check that each has a width.
const char* const kImages[] = {"Sp_NqBeiJing02", "Sp_NqBeiJing01", "Sp_NqBiaoTi01"};

// The picture is named after the widget, so button("A", 1, 2) asks for A.png at (1, 2). The nested
// braces become a JSON object because each pair starts with a string, while {x, y} becomes an
// array.
json button(const std::string& name, double x, double y) {
    return {{"kind", "button"}, {"name", name}, {"position", {x, y}}, {"normal", name + ".png"}};
}
json image(const std::string& name, double x, double y) {
    return {{"kind", "image"}, {"name", name}, {"position", {x, y}}, {"image", name + ".png"}};
}

// The smallest layout that meets the contract, in the design area of the tall phones.
json validLayout() {
    json children = json::array();
    // Buttons stand in one row at x = 60, 160, 260 and so on, in the order of kMenuButtons.
    double x = 60;
    for (const char* b : kMenuButtons) {
        children.push_back(button(b, x, 150));
        x += 100;
    }
    children.push_back(image("Sp_NqBeiJing02", 178, 345));
    children.push_back(image("Sp_NqBeiJing01", 462, 345));
    children.push_back(image("Sp_NqBiaoTi01", 320, 840));
    // Each root value here is one the breakages rely on: tag 3 and the full 640 by 1136 size are
    // both part of the contract, and the size equals the design size the tests hand to
    // checkMenuLayout().
    return {{"designSize", {640, 1136}},
            {"root",
             {{"kind", "panel"}, {"name", "Root"}, {"tag", 3}, {"anchor", {0, 0}}, {"size", {640, 1136}},
              {"children", children}}}};
}

// Returns a reference into the layout, so a breakage can assign through it. It looks only at
// direct children of the root, and a name that isn't there throws instead of leaving the layout
// unbroken.
json& child(json& layout, const std::string& name) {
    for (json& c : layout["root"]["children"])
        if (c["name"] == name) return c;
    throw std::logic_error("no child " + name);
}
void removeChild(json& layout, const std::string& name) {
    json& kids = layout["root"]["children"];
    for (auto it = kids.begin(); it != kids.end(); ++it)
        if ((*it)["name"] == name) {
            // erase() invalidates the iterator, so the loop ends here. A name that is not found
            // changes nothing, and the case then fails because the contract check reports no
            // error.
            kids.erase(it);
            return;
        }
}

struct Breakage {
    // A label for traces, and by way of BrokenLayout also the source of the test name, so each
    // entry needs its own wording.
    const char* what;
    std::function<void(json&)> apply;
    const char* widget;  // the name the error must give
};

// One list serves both the direct contract test and the menu-building test, so a new entry runs in
// both. An entry must leave the layout parseable, since the direct test expects parseLayout() to
// accept it and only checkMenuLayout() to refuse it. It should break one thing, as one widget is
// named. The last entry, for example, gives the root a height of 568, half of the 1136 required.
const std::vector<Breakage>& breakages() {
    static const std::vector<Breakage> list = {
        {"root tag 5", [](json& l) { l["root"]["tag"] = 5; }, "Root"},
        {"root without a tag", [](json& l) { l["root"].erase("tag"); }, "Root"},
        {"play button missing", [](json& l) { removeChild(l, "Bt_NqKaiShi01"); }, "Bt_NqKaiShi01"},
        {"best plate missing", [](json& l) { removeChild(l, "Sp_NqBeiJing01"); }, "Sp_NqBeiJing01"},
        {"leaderboard an image", [](json& l) { child(l, "Bt_NqPaiMing01") = image("Bt_NqPaiMing01", 360, 150); },
         "Bt_NqPaiMing01"},
        {"score plate a button", [](json& l) { child(l, "Sp_NqBeiJing02") = button("Sp_NqBeiJing02", 178, 345); },
         "Sp_NqBeiJing02"},
        {"title a panel",
         [](json& l) { child(l, "Sp_NqBiaoTi01") = {{"kind", "panel"}, {"name", "Sp_NqBiaoTi01"}, {"size", {10, 10}}}; },
         "Sp_NqBiaoTi01"},
        {"share a level down",
         [](json& l) {
             // This is a copy, not a reference: the next line erases the element it came from. The
             // widget ends up inside a new panel, still in the tree but no longer a direct child
             // of the root, and that must count as missing.
             json share = child(l, "Bt_NqFenXiang01");
             removeChild(l, "Bt_NqFenXiang01");
             l["root"]["children"].push_back({{"kind", "panel"}, {"name", "Bar"}, {"children", {share}}});
         },
         "Bt_NqFenXiang01"},
        {"name in other case", [](json& l) { child(l, "Bt_NqGenDuo01")["name"] = "bt_NqGenDuo01"; }, "Bt_NqGenDuo01"},
        {"root short of the design area", [](json& l) { l["root"]["size"] = {640, 568}; }, "Root"},
    };
    return list;
}

class LayoutTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        // The second path lets a test ask for a layout by its bare name, such as mainLy1.json.
        eng->files().addSearchPath("res/");
        eng->files().addSearchPath("res/UI/");
    }
};

TEST_F(LayoutTest, SmallLayoutMeetsTheContract) {
    auto parsed = engine::parseLayout(eng->textures(), validLayout().dump(), "tiny.json");
    ASSERT_TRUE(parsed.root) << parsed.error;
    // An empty string means the contract is met. The breakages start from this same layout, so
    // this test shows that their errors come from the change alone.
    EXPECT_EQ(checkMenuLayout(*parsed.root, "tiny.json", {640, 1136}), "");
}

TEST_F(LayoutTest, BrokenLayoutsAreRefusedWithOneErrorNamingFileAndWidget) {
    for (const Breakage& b : breakages()) {
        SCOPED_TRACE(b.what);
        json layout = validLayout();
        b.apply(layout);
        auto parsed = engine::parseLayout(eng->textures(), layout.dump(), "tiny.json");
        // Parsing has to succeed for the next line to have a tree to check. A failure here ends
        // the whole test, so later breakages are not tried.
        ASSERT_TRUE(parsed.root) << parsed.error;
        std::string error = checkMenuLayout(*parsed.root, "tiny.json", {640, 1136});
        EXPECT_THAT(error, HasSubstr("tiny.json"));
        EXPECT_THAT(error, HasSubstr(b.widget));
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST_F(LayoutTest, DeepOrHugeLayoutsAreRefusedWithOneShortLine) {
    // Panels nested `depth` deep, the innermost holding `leaf`.
    auto nested = [](int depth, const std::string& leaf) {
        // The text grows from the inside out: nested(1, leaf) gives
        // {"root":{"kind":"panel","children":[leaf]}}. Each level adds 30 characters, so 50,000
        // levels make about 1.5 MB.
        std::string text = leaf;
        for (int i = 0; i < depth; ++i) text = R"({"kind":"panel","children":[)" + text + "]}";
        return R"({"root":)" + text + "}";
    };
    const std::string image = R"({"kind":"image","image":"a.png"})";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Twenty levels are refused and the ten at the end of the test are accepted, so the limit lies
    // somewhere between. The long name is 1 << 20 = 1048576 characters, the byte count its error
    // must state, and it sits only two panels deep so that nesting is not what gets it refused.
    const Case cases[] = {
        {"50,000 nested panels", nested(50000, image), "nested"},
        {"20 nested panels", nested(20, image), "nested"},
        {"a 1 MB widget name", nested(2, R"({"kind":"blob","name":")" + std::string(1 << 20, 'n') + "\"}"),
         "(1048576 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = engine::parseLayout(eng->textures(), c.text, "deep.json");
        EXPECT_FALSE(parsed.root);
        // rfind() with position 0 can match only at the start, so this is a prefix test. The
        // failure message is cut to 80 characters because the error might be huge when this goes
        // wrong.
        EXPECT_EQ(parsed.error.rfind("deep.json", 0), 0u) << parsed.error.substr(0, 80);
        EXPECT_THAT(parsed.error, HasSubstr(c.says));
        // The bound shows that a 1 MB name is not copied whole into the error.
        EXPECT_LT(parsed.error.size(), 600u);
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(engine::parseLayout(eng->textures(), nested(10, image), "ten.json").root) << "ten levels are fine";
}

TEST_F(LayoutTest, ShippedLayoutsMeetTheContract) {
    for (const char* file : {"mainLy1.json", "mainLy2.json", "mainLy3.json"}) {
        SCOPED_TRACE(file);
        auto text = eng->files().readFile(file);
        ASSERT_TRUE(text);
        json doc = json::parse(*text);
        // The design size comes from the layout's own JSON, so each file is measured against the
        // area it declares.
        double W = doc["designSize"][0], H = doc["designSize"][1];

        auto loaded = engine::loadLayout(eng->files(), eng->textures(), file);
        ASSERT_TRUE(loaded.root) << loaded.error;
        engine::Node& root = *loaded.root;
        EXPECT_EQ(checkMenuLayout(root, file, {W, H}), "");
        // The root spans the design area from its bottom-left corner.
        EXPECT_EQ(root.contentSize(), (engine::Size{W, H}));
        EXPECT_EQ(root.boundingBox().x, 0);
        EXPECT_EQ(root.boundingBox().y, 0);
        EXPECT_EQ(root.scale(), (engine::Vec2{1, 1}));

        // Every widget has its art, lies on screen, and no two buttons share a spot a finger could land on.
        std::vector<engine::Rect> buttonBoxes;
        // Filled in the order of kMenuButtons, so one index serves both the box and the name in
        // the overlap check below.
        for (const char* name : kMenuButtons) buttonBoxes.push_back(root.getChildByName(name)->boundingBox());
        for (const char* name : kMenuButtons) EXPECT_GT(root.getChildByName(name)->contentSize().width, 0) << name;
        for (const char* name : kImages) EXPECT_GT(root.getChildByName(name)->contentSize().width, 0) << name;
        for (const auto& kid : root.children()) {
            engine::Rect r = kid->boundingBox();
            EXPECT_GE(r.x, 0) << kid->name();
            EXPECT_GE(r.y, 0) << kid->name();
            EXPECT_LE(r.x + r.width, W) << kid->name();
            EXPECT_LE(r.y + r.height, H) << kid->name();
        }
        for (size_t i = 0; i < buttonBoxes.size(); ++i)
            for (size_t j = i + 1; j < buttonBoxes.size(); ++j) {
                const auto &a = buttonBoxes[i], &b = buttonBoxes[j];
                // Two boxes are apart if one ends before the other begins on either axis. Touching
                // edges count as apart: a box at x = 0 with width 100 and one at x = 100 pass,
                // since 100 <= 100.
                bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                             b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << kMenuButtons[i] << " overlaps " << kMenuButtons[j];
            }
    }
    EXPECT_THAT(logLines, testing::IsEmpty());
}

// The pictures a layout is about to ask for are named from its file alone: for the shipped menus
// exactly those its built tree shows, in the order it loads them; from anything else, what build()
// would show of it, and never a log line.
TEST_F(LayoutTest, ALayoutNamesThePicturesItShowsOnceBuilt) {
    for (const char* file : {"mainLy1.json", "mainLy2.json", "mainLy3.json"}) {
        SCOPED_TRACE(file);
        auto loaded = engine::loadLayout(eng->files(), eng->textures(), file);
        ASSERT_TRUE(loaded.root) << loaded.error;
        std::vector<std::string> shown;
        testing_support::collectSpriteImages(*loaded.root, shown);
        // The vectors are compared element by element, so order and repeats count as well as
        // names.
        EXPECT_EQ(engine::layoutPictures(eng->files(), file), shown);
    }
    const std::string dir = freshDir();
    // In the first case only two pictures count: the one in a nested panel and the button's normal
    // one. The pressed picture, a number as image, a missing image, a kind that is a number, an
    // unknown kind and a child that is a string are all passed over without stopping the walk. In
    // the last case the bad children value does not cost the root its own picture.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"root": {"kind": "panel", "children": [
             {"kind": "panel", "children": [{"kind": "image", "image": "deep.png"}]},
             {"kind": "button", "normal": "up.png", "pressed": "down.png"},
             {"kind": "image", "image": 7}, {"kind": "image"}, {"kind": 3, "image": "x.png"},
             {"kind": "slider", "image": "slider.png"}, "not a widget"]}})",
         {"deep.png", "up.png"}},
        {"not JSON at all", {}},
        {R"(["root"])", {}},
        {R"({"root": {"kind": "image", "image": "alone.png", "children": 5}})", {"alone.png"}},
    };
    for (const auto& [text, pictures] : cases) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // layoutPictures() reads it. Each round overwrites the same file.
        std::ofstream(dir + "layout.json") << text;
        EXPECT_EQ(engine::layoutPictures(eng->files(), dir + "layout.json"), pictures);
    }
    EXPECT_THAT(engine::layoutPictures(eng->files(), "no-such-layout.json"), testing::IsEmpty());
    EXPECT_THAT(logLines, testing::IsEmpty());
}

// A resource root holding nothing but a menu layout for the tall phones.
class BrokenMenuTest : public testing_support::GameFixture {
protected:
    void startWithLayout(const std::optional<std::string>& text) {
        // A new directory for each call keeps an earlier layout from being found, and lets a test
        // that calls this in a loop create its own entry at the same path.
        root = freshDir();
        std::filesystem::create_directories(root + "res/UI");
        // With no value the directory stays empty, which is the missing-file case.
        if (text) std::ofstream(root + "res/UI/mainLy1.json") << *text;
        startGame(EngineSetup{}, false);
        eng->files().setResourceRoot(root);
        eng->files().addSearchPath("res/");
        eng->files().addSearchPath("res/UI/");
    }
    std::string root;
};

struct BrokenLayout {
    const char* what;
    std::optional<std::string> text;
    // Every one of these must appear both in the exception and in the logged report.
    std::vector<std::string> named;
};

// Two faults of the file itself come first, then every breakage applied to a fresh valid layout: 2
// + 10 = 12 cases, which the two scenes below turn into 24 tests.
std::vector<BrokenLayout> brokenLayouts() {
    std::vector<BrokenLayout> cases = {
        {"no layout file", std::nullopt, {"mainLy1.json"}},
        {"not JSON", std::string("{\"root\": "), {"mainLy1.json"}},
    };
    for (const Breakage& b : breakages()) {
        json layout = validLayout();
        b.apply(layout);
        cases.push_back({b.what, layout.dump(), {"mainLy1.json", b.widget}});
    }
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenLayout. Without it the parameter would be printed as raw bytes.
void PrintTo(const BrokenLayout& c, std::ostream* os) { *os << c.what; }

using BrokenMenuCase = std::tuple<BrokenLayout, SceneKind>;  // the layout, the scene built on it

class BrokenMenuBuildTest : public BrokenMenuTest, public testing::WithParamInterface<BrokenMenuCase> {};

TEST_P(BrokenMenuBuildTest, MenusFailToBuildOnABrokenLayout) {
    const BrokenLayout& c = std::get<0>(GetParam());
    const SceneKind kind = std::get<1>(GetParam());
    startWithLayout(c.text);
    try {
        app->enterScene(kind);
        ADD_FAILURE() << "built a menu on a broken layout";
    } catch (const GameError& e) {
        for (const auto& n : c.named) EXPECT_THAT(e.what(), HasSubstr(n));
    }
    // A failed build must not leave a half-made scene behind.
    EXPECT_EQ(scene(), nullptr);

    // Under the error report it becomes one report block in the log, and the game goes on.
    logLines.clear();
    // The second attempt runs on the same app, this time with the exception caught and logged by
    // runGuarded(). The log was cleared just before, so the count below covers this attempt alone.
    engine::runGuarded(eng->log(), [&] { app->enterScene(kind); });
    std::vector<std::string> reports;
    for (const auto& l : logLines)
        if (l.find("ERROR: ") != std::string::npos) reports.push_back(l);
    // This has to be an assertion, because the lines below index reports[0].
    ASSERT_EQ(reports.size(), 1u);
    const std::string rule(40, '-');
    // The whole block is one log entry with line breaks inside: it opens with 40 dashes and the
    // ERROR line, and the next check wants the same 40 dashes at its very end.
    EXPECT_EQ(reports[0].rfind(rule + "\nERROR: ", 0), 0u) << reports[0];
    EXPECT_EQ(reports[0].substr(reports[0].size() - rule.size()), rule);
    for (const auto& n : c.named) EXPECT_THAT(reports[0], HasSubstr(n));
    runFrames(2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BrokenMenuBuildTest,
                         testing::Combine(testing::ValuesIn(brokenLayouts()),
                                          testing::Values(SceneKind::Title, SceneKind::GameOver)),
                         [](const testing::TestParamInfo<BrokenMenuCase>& info) {
                             // GoogleTest needs these names to be unique and free of spaces and
                             // punctuation, so the label passes through caseName() and the scene
                             // is added to tell the two runs of each layout apart.
                             return caseName(std::get<0>(info.param).what) + "In" + sceneName(std::get<1>(info.param));
                         });

// A layout name that finds something other than a file says what it found, never "not found".
TEST_F(BrokenMenuTest, ALayoutThatIsNoFileIsNamedForWhatItIs) {
    // The label is also the expected wording, as in "mainLy1.json: the layout file is a
    // directory". The kind must be found out before any reading: /dev/zero never ends, and a plain
    // open of a FIFO for reading waits for a writer.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"a character device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        startWithLayout(std::nullopt);
        make(root + "res/UI/mainLy1.json");
        try {
            app->enterScene(SceneKind::Title);
            ADD_FAILURE() << "built a menu on " << kind;
        } catch (const GameError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("mainLy1.json: the layout file is ") + kind));
        }
        // Each round starts its own game, so the old one is taken down here, the app before the
        // engine.
        app.reset();
        eng.reset();
    }
}

// The same layout text, untouched, builds both menus: the failures above are the breakage's alone.
class ValidMenuBuildTest : public BrokenMenuTest, public testing::WithParamInterface<SceneKind> {};

TEST_P(ValidMenuBuildTest, SmallValidLayoutBuildsTheMenu) {
    const SceneKind kind = GetParam();
    startWithLayout(validLayout().dump());
    app->enterScene(kind);
    // A frame is run before the checks, so the menu has to survive running as well as building.
    // The resource root holds none of the pictures the layout names, and the menu must come up all
    // the same.
    runFrames(1);
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(scene()->className(), sceneName(kind));
}

INSTANTIATE_TEST_SUITE_P(Scenes, ValidMenuBuildTest, testing::Values(SceneKind::Title, SceneKind::GameOver),
                         [](const testing::TestParamInfo<SceneKind>& info) { return std::string(sceneName(info.param)); });

}  // namespace
