// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Timed input scripts: which lines are events, which are refused and how, and the order events come in.
#include "engine/run/Runner.h"
#include "engine/input/Script.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::ScriptError;
using engine::ScriptEvent;
using engine::parseScript;
using Kind = ScriptEvent::Kind;

namespace {

TEST(ScriptParse, GoodLines) {
    struct Case {
        std::string line;
        double time;
        Kind kind;
        // Empty when the line gives no coordinates; "down" and "up" are valid with or without
        // them.
        std::optional<engine::Vec2> point;
        std::string name;
    };
    // The words after "tap" choose the kind: one word is a node name (TapName), two numbers are a
    // point (TapPoint). Time 0 is valid, and so are negative coordinates.
    const Case cases[] = {
        {"0.5 down", 0.5, Kind::Down, std::nullopt, ""},
        {"1 down 10 20", 1, Kind::Down, engine::Vec2{10, 20}, ""},
        {"1.25 up", 1.25, Kind::Up, std::nullopt, ""},
        {"2 up 3.5 -4", 2, Kind::Up, engine::Vec2{3.5, -4}, ""},
        {"0 tap Bt_NqKaiShi01", 0, Kind::TapName, std::nullopt, "Bt_NqKaiShi01"},
        {"3 tap 320 568", 3, Kind::TapPoint, engine::Vec2{320, 568}, ""},
        {"4 key Space", 4, Kind::Key, std::nullopt, "Space"},
        {"4.5 key Return", 4.5, Kind::Key, std::nullopt, "Return"},
        {"5 quit", 5, Kind::Quit, std::nullopt, ""},
        {"  0.1 \t down   ", 0.1, Kind::Down, std::nullopt, ""},
        {"7 tap 1 2\r", 7, Kind::TapPoint, engine::Vec2{1, 2}, ""},  // written on Windows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The text is passed in directly; the second argument is the name that error messages
        // carry, so no such file has to exist.
        auto events = parseScript(c.line + "\n", "s.txt");
        ASSERT_EQ(events.size(), 1u);
        const ScriptEvent& ev = events[0];
        EXPECT_DOUBLE_EQ(ev.time, c.time);
        EXPECT_EQ(ev.kind, c.kind);
        // An assertion rather than an expectation, because the lines below dereference `ev.point`
        // whenever `c.point` is set.
        ASSERT_EQ(ev.point.has_value(), c.point.has_value());
        if (c.point) {
            EXPECT_DOUBLE_EQ(ev.point->x, c.point->x);
            EXPECT_DOUBLE_EQ(ev.point->y, c.point->y);
        }
        EXPECT_EQ(ev.name, c.name);
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkipped) {
    // A # starts a comment after leading blanks too, and with no space behind it, so "#2 down" is
    // no event. A line holding just a carriage return counts as blank. Only "1 quit" is left.
    const std::string text = "# a script\n\n   \n\t# indented comment\n1 quit\n\r\n#2 down\n";
    auto events = parseScript(text, "s.txt");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Quit);
    EXPECT_TRUE(parseScript("", "s.txt").empty());
}

TEST(ScriptParse, BadLineNamesFileLineAndText) {
    // Number conversion alone is not enough to refuse these: C's `strtod` takes "nan" and "inf" as
    // numbers and would read 1.5 from "1.5s". The parser must also check the range and that the
    // whole word was used.
    const std::string bad[] = {
        "down",              // no time
        "tap Bt_NqKaiShi01",  // no time
        "0.5",               // no verb
        "-1 down",           // negative time
        "abc down",
        "1.5s down",
        "nan down",
        "inf down",
        "0.5 jump",          // unknown verb
        "0.5 tap 1 2 3",     // three words
        "0.5 tap",
        "0.5 down 10",       // one coordinate
        "0.5 up 10 20 30",
        "0.5 down x 20",
        "0.5 key",
        "0.5 key Space Up",
        "0.5 quit now",
    };
    for (const auto& line : bad) {
        SCOPED_TRACE(line);
        // Line 4: after a comment, a blank line and a good line, so the count includes skipped lines.
        const std::string text = "# header\n\n0.1 down\n" + line + "\n0.2 up\n";
        try {
            // The good lines around the bad one do not save the script: one bad line makes the
            // whole parse throw, and no events are returned.
            parseScript(text, "dir/play.txt");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "dir/play.txt:4: cannot parse: " + line);
        }
    }
}

TEST(ScriptParse, EventsSortedByTimeKeepingTheWrittenOrderOfEqualTimes) {
    // Each time but 0 occurs twice or more, with other times in between, so both the sorting and
    // the order within a tie are tested.
    const std::string text = "2 key A\n1 down\n2 key B\n1 up\n0 quit\n1 tap X\n";
    auto events = parseScript(text, "s.txt");
    std::vector<std::pair<double, std::string>> got;
    for (auto& ev : events) {
        // Reduces an event to one word: the kind for down, up and quit, otherwise the key or node
        // name, so that the two events at time 2 can be told apart.
        std::string what = ev.kind == Kind::Down ? "down" : ev.kind == Kind::Up ? "up" : ev.kind == Kind::Quit ? "quit" : ev.name;
        got.emplace_back(ev.time, what);
    }
    // The sort has to be stable. If the events at time 1 could change places, a release might come
    // before its own press.
    const std::vector<std::pair<double, std::string>> want = {
        {0, "quit"}, {1, "down"}, {1, "up"}, {1, "X"}, {2, "A"}, {2, "B"}};
    EXPECT_EQ(got, want);
}

TEST(ScriptLoad, ReadsTheFileAndNamesItInErrors) {
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // `loadScript` opens the file.
    std::ofstream(dir + "good.txt") << "0.5 tap Bt_NqKaiShi01\n0.25 down\n";
    auto events = engine::loadScript(dir + "good.txt");
    ASSERT_EQ(events.size(), 2u);
    // The second line of the file comes first, since 0.25 is before 0.5: loading sorts just as
    // parsing does.
    EXPECT_EQ(events[0].kind, Kind::Down);
    EXPECT_EQ(events[1].name, "Bt_NqKaiShi01");

    std::ofstream(dir + "bad.txt") << "0.5 hop\n";
    try {
        engine::loadScript(dir + "bad.txt");
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), dir + "bad.txt:1: cannot parse: 0.5 hop");
    }
    // A missing file raises the same type as a bad line, so a caller has one exception to catch.
    EXPECT_THROW(engine::loadScript(dir + "absent.txt"), ScriptError);
    // A folder opens but cannot be read: an error, not an empty script.
    EXPECT_THROW(engine::loadScript(dir), ScriptError);
}

}  // namespace

namespace {

// Script text reaches the log: a NUL, a control byte or a huge word must not cut, forge or flood a line.
TEST(ScriptParse, BadLineIsShownEscapedAndCut) {
    struct Case {
        const char* what;
        std::string line;
        std::string shown;
    };
    const std::string longVerb(100000, 'v');
    // The NUL case gives its length, 9, because a string built from the bare literal would stop at
    // the NUL. The long line has 4 + 100000 = 100004 bytes, of which the first 4 + 252 = 256 are
    // shown, followed by the full size.
    const Case cases[] = {
        {"NUL", std::string("0.5 do\0wn", 9), "0.5 do\\x00wn"},
        {"escape sequence", "0.5 hop\x1b[2J", "0.5 hop\\x1b[2J"},
        {"100 KB verb", "0.5 " + longVerb, "0.5 " + longVerb.substr(0, 252) + "... (100004 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parseScript(c.line + "\n", "play.txt");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "play.txt:1: cannot parse: " + c.shown);
        }
    }
}

class ScriptRunTest : public testing_support::EngineFixture {};

TEST_F(ScriptRunTest, TapOnAMissingNodeLogsItsNameCut) {
    engine::RunOptions run;
    run.seconds = 0.1;
    // `20 << 20` is 20971520, a name of 20 MiB. The parser accepts it, as the script's syntax is
    // right; the name fails only when the tap looks for its node.
    run.script = parseScript("0 tap " + std::string(20 << 20, 'n') + "\n", "tap.txt");
    // A tap that finds no node is logged and does not throw, so the run goes on to its end at 0.1
    // s.
    engine::Runner(*eng, run).run();
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_LT(logLines[0].size(), 400u);
    // `rfind` from position 0 tests for a prefix. The failure message is cut to 80 characters so
    // that the test cannot flood its own output.
    EXPECT_EQ(logLines[0].rfind("script: no node named nnn", 0), 0u) << logLines[0].substr(0, 80);
    EXPECT_NE(logLines[0].find("(20971520 bytes)"), std::string::npos);
}

}  // namespace
