// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "EngineFixture.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/net/UrlOpener.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using engine::TargetPlatform;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// An opener over a traced folder whose log lines the test keeps; the system browser is replaced by a
// recorder.
class UrlFixture {
protected:
    // The recorder is installed here once for each test, since gtest builds a new fixture object
    // per test. A test that needs the real launcher has to make its own opener.
    UrlFixture() {
        opener_.setOpener([this](const std::string& url) {
            // Recorded before the result is chosen, so a failed launch still shows up in opened_.
            // That is how a test tells a failed launch from a refused URL, which never gets this
            // far.
            opened_.push_back(url);
            if (!openerWorks_) SDL_SetError("no browser here");
            return openerWorks_;
        });
    }

    std::vector<std::string> tracedUrls() const {
        std::vector<std::string> urls;
        for (const json& event : traced_.events("url")) urls.push_back(event["url"]);
        return urls;
    }

    // Must stay the first member: the three references below bind into it and opener_ is built
    // from two of them, and members are initialized in declaration order.
    testing_support::TracedFolder traced_;
    engine::Trace& trace_ = traced_.trace;
    engine::Log& log_ = traced_.log;
    std::vector<std::string>& lines_ = traced_.lines;
    engine::UrlOpener opener_{log_, trace_};
    std::vector<std::string> opened_;
    // Read through the captured this on each call, so a test can flip it after construction.
    bool openerWorks_ = true;
};

class UrlTest : public UrlFixture, public ::testing::Test {};

struct UrlCase {
    const char* name;
    std::string url;
    TargetPlatform platform;
    const char* opens;  // the URL handed to the browser, nullptr when refused
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of UrlCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

const char* const kRefused = nullptr;

// An accepted URL is expected back unchanged, even in its letter case, except for itms and
// itms-apps on the desktop: there the scheme becomes https while host, path and query stay.
// NulByte gives its length because a plain C string would end at the NUL and leave a valid URL: 20
// characters, the NUL and the x make 22.
const UrlCase kUrlCases[] = {
    {"HttpOnDesktop", "http://example.com/a?b=1", TargetPlatform::Other, "http://example.com/a?b=1"},
    {"HttpsUpperCaseScheme", "HTTPS://Example.com/x", TargetPlatform::Other, "HTTPS://Example.com/x"},
    {"HttpsOnAndroid", "https://example.com", TargetPlatform::Android, "https://example.com"},
    {"HttpsOnIPad", "https://example.com/", TargetPlatform::IPad, "https://example.com/"},
    {"MarketOnAndroid", "market://details?id=com.example.marlo", TargetPlatform::Android,
     "market://details?id=com.example.marlo"},
    {"MarketOnIPhone", "market://details?id=com.example.marlo", TargetPlatform::IPhone,
     "market://details?id=com.example.marlo"},
    {"MarketOnDesktop", "market://details?id=com.example.marlo", TargetPlatform::Other, kRefused},
    {"ItmsAppsOnIPad", "itms-apps://itunes.apple.com/app/id123?mt=8", TargetPlatform::IPad,
     "itms-apps://itunes.apple.com/app/id123?mt=8"},
    {"ItmsOnAndroid", "itms://itunes.apple.com/app/id1", TargetPlatform::Android, "itms://itunes.apple.com/app/id1"},
    {"ItmsAppsOnDesktopAsHttps", "itms-apps://itunes.apple.com/app/id123?mt=8", TargetPlatform::Other,
     "https://itunes.apple.com/app/id123?mt=8"},
    {"ItmsUpperCaseOnDesktopAsHttps", "ITMS://itunes.apple.com/app/id1", TargetPlatform::Other,
     "https://itunes.apple.com/app/id1"},
    {"FileOnDesktop", "file:///etc/passwd", TargetPlatform::Other, kRefused},
    {"FileOnAndroid", "file:///etc/passwd", TargetPlatform::Android, kRefused},
    {"Javascript", "javascript:alert(1)", TargetPlatform::IPhone, kRefused},
    {"OtherScheme", "ftp://example.com/x", TargetPlatform::Android, kRefused},
    {"SchemeWithHttpPrefix", "httpx://example.com", TargetPlatform::Other, kRefused},
    {"NoScheme", "example.com/a", TargetPlatform::Other, kRefused},
    {"EmptySchemeName", "://example.com", TargetPlatform::Other, kRefused},
    {"Empty", "", TargetPlatform::Other, kRefused},
    {"NoHost", "https://", TargetPlatform::Other, kRefused},
    {"EmptyHost", "http:///etc/passwd", TargetPlatform::Other, kRefused},
    {"ItmsWithoutHostOnDesktop", "itms:///app", TargetPlatform::Other, kRefused},
    {"Space", "https://example.com/a b", TargetPlatform::Other, kRefused},
    {"LeadingSpace", " https://example.com", TargetPlatform::Other, kRefused},
    {"Newline", "https://example.com/\n--x", TargetPlatform::Android, kRefused},
    {"Delete", "https://example.com/\x7f", TargetPlatform::Other, kRefused},
    {"NulByte", std::string("https://example.com/\0x", 22), TargetPlatform::Other, kRefused},
    // Characters that are invisible or reorder what is shown: a link can look like another.
    {"RightToLeftOverride", "https://example.com/\u202Egpj.exe", TargetPlatform::Other, kRefused},
    {"LeftToRightIsolate", "https://example.com/\u2066x", TargetPlatform::Android, kRefused},
    {"ZeroWidthSpace", "https://exa\u200Bmple.com/", TargetPlatform::IPhone, kRefused},
    {"ByteOrderMark", "\uFEFFhttps://example.com/", TargetPlatform::Other, kRefused},
    {"SoftHyphen", "https://exam\u00ADple.com/", TargetPlatform::Other, kRefused},
    {"LineSeparator", "https://example.com/\u2028x", TargetPlatform::Other, kRefused},
    {"C1Control", "https://example.com/\u0085x", TargetPlatform::Other, kRefused},
    {"TagCharacter", "https://example.com/\U000E0041", TargetPlatform::Other, kRefused},
    {"BrokenUtf8", "https://example.com/\xC3(", TargetPlatform::Other, kRefused},
    {"PlainUnicodePath", "https://example.com/caf\u00E9/\u4E2D\u6587", TargetPlatform::Other,
     "https://example.com/caf\u00E9/\u4E2D\u6587"},
};

class UrlCases : public UrlFixture, public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlCases, OpensOrRefuses) {
    const UrlCase& c = GetParam();
    opener_.setPlatform(c.platform);
    bool ok = opener_.open(c.url);
    if (c.opens) {
        EXPECT_TRUE(ok);
        EXPECT_THAT(opened_, ElementsAre(c.opens));
        EXPECT_THAT(tracedUrls(), ElementsAre(c.url));  // as the game asked, not as rewritten
        EXPECT_THAT(lines_, IsEmpty());
    } else {
        // A refusal has to leave exactly one log line, with no launch and no url event in the
        // trace.
        EXPECT_FALSE(ok);
        EXPECT_THAT(opened_, IsEmpty());
        EXPECT_THAT(tracedUrls(), IsEmpty());
        // Fatal on a mismatch, because the next line indexes the first entry.
        ASSERT_EQ(lines_.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(lines_[0].rfind("refused to open URL: ", 0), 0u) << lines_[0];
    }
}

// gtest accepts only letters, digits and underscores in these names, and they must be unique, so a
// new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(SchemeByPlatform, UrlCases, ::testing::ValuesIn(kUrlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Headless mode skips only the launch: an accepted URL still reports success and is traced, and a
// refused scheme still fails.
TEST_F(UrlTest, HeadlessTracesButNeverOpens) {
    opener_.setHeadless(true);
    EXPECT_TRUE(opener_.open("https://example.com/promo"));
    EXPECT_TRUE(opener_.open("itms-apps://itunes.apple.com/app/id1"));  // rewritten, still traced as asked
    EXPECT_FALSE(opener_.open("file:///etc/passwd"));
    EXPECT_THAT(opened_, IsEmpty());
    EXPECT_THAT(tracedUrls(), ElementsAre("https://example.com/promo", "itms-apps://itunes.apple.com/app/id1"));
}

// The reason at the end of the log line is the SDL error text the recorder sets before it returns
// false.
TEST_F(UrlTest, FailedOpenIsAnErrorWithTheReason) {
    openerWorks_ = false;
    EXPECT_FALSE(opener_.open("https://example.com"));
    EXPECT_THAT(opened_, ElementsAre("https://example.com"));
    EXPECT_THAT(lines_, ElementsAre("could not open URL: https://example.com: no browser here"));
}

// The desktop's own opener, with PATH pointed at a folder the test fills.
class DesktopOpenerTest : public UrlTest {
protected:
    // The folder starts out empty, so no xdg-open can be found until a test writes one.
    void SetUp() override {
        UrlTest::SetUp();
        env_.set("PATH", bin_.c_str());
    }
    testing_support::TempDir binDir_;
    // Refers into binDir_, so it must be declared after it. File names are appended without a
    // separator, so the path has to end in a slash.
    const std::string& bin_ = binDir_.path();
    testing_support::EnvironmentGuard env_;
};

TEST_F(DesktopOpenerTest, NoXdgOpenIsLoggedNotTakenForSuccess) {
    // No setOpener call here, so the built-in launcher runs instead of the recorder.
    engine::UrlOpener desktop(log_, trace_);
    EXPECT_FALSE(desktop.open("https://example.com/a"));
    EXPECT_THAT(lines_, ElementsAre("could not open URL: https://example.com/a: no xdg-open on this system"));
}

TEST_F(DesktopOpenerTest, XdgOpenGetsTheUrlAsOneArgument) {
    const std::string got = bin_ + "got";
    {
        // The inner block closes the stream, so the script is completely written before it is
        // launched.
        std::ofstream script(bin_ + "xdg-open");
        // The script writes to a .part file and renames it, so the wait below can't see a
        // half-written answer. Using %s without a newline keeps the argument byte for byte.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > " << got << ".part && mv " << got << ".part " << got << "\n";
    }
    // A file made by ofstream has no execute permission, and the launch needs it.
    std::filesystem::permissions(bin_ + "xdg-open", std::filesystem::perms::owner_all);
    // The test folder comes first so that its xdg-open wins over an installed one; the system
    // folders are there for the script's mv.
    env_.set("PATH", (bin_ + ":/usr/bin:/bin").c_str());
    engine::UrlOpener desktop(log_, trace_);
    // A shell would act on the &, $( ) and ; here, cutting the URL after b=1, so an intact copy
    // shows that none parsed it.
    const std::string url = "https://example.com/a?b=1&c=$(touch%20x);d";
    ASSERT_TRUE(desktop.open(url));
    // The opener runs on its own; wait for its answer, not for a time.
    for (int i = 0; i < 500 && !std::filesystem::exists(got); ++i) usleep(10000);
    // If no answer came within 500 waits of 10 ms, about 5 seconds, the file can't be opened, seen
    // stays empty and the comparison fails.
    std::ifstream in(got);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, url);
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(UrlTest, RefusedUrlCannotForgeLogLines) {
    // The text after the newline is shaped like a url event. Each control byte must come out as \x
    // and two hex digits, newline as \x0a, so everything stays on one line.
    EXPECT_FALSE(opener_.open("javascript:x\n{\"ev\":\"url\"}\r\x1b[2J"));
    EXPECT_THAT(lines_, ElementsAre("refused to open URL: javascript:x\\x0a{\"ev\":\"url\"}\\x0d\\x1b[2J"));
    // Exactly one trace line came of it: the error itself.
    EXPECT_EQ(traced_.events().size(), 1u);
}

}  // namespace
