// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The key-value store: types on disk, reads of the wrong type, damaged files, failed writes, and
// a writer killed at random moments.
#include "ChildProcess.h"
#include "EngineFixture.h"
#include "FaultyFileSystem.h"
#include "GatedFileSystem.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Names in `dir` that contain `part`.
std::vector<std::string> entriesWith(const fs::path& dir, const std::string& part) {
    // The part is matched against the bare file name, so text in the directory's own path never
    // counts. The iteration order is unspecified, so callers should rely on the count or on a
    // single hit. A missing directory throws.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
}

// A fresh data directory, with the trace kept beside it so the tests can read the log's levels.
class StoreTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(dir_); }

    std::vector<json> events(const std::string& ev) const { return traced_.events(ev); }
    std::vector<std::string> errors() const { return traced_.errors(); }
    // A store opened after a killed writer reads what is on disk, and no temporary is left beside it.
    void expectReadBack(int onDisk) {
        engine::KeyValueStore store(log_, trace_);
        store.open(path_);
        ASSERT_EQ(store.getIntegerForKey("counter", -1), onDisk);
        ASSERT_TRUE(entriesWith(dir_, ".tmp-").empty());
    }

    testing_support::TracedFolder traced_;
    fs::path base_ = traced_.dir();
    fs::path dir_ = base_ / "data";
    std::string path_ = (dir_ / "settings.json").string();
    engine::Trace& trace_ = traced_.trace;
    engine::Log& log_ = traced_.log;
};

TEST_F(StoreTest, ValuesSurviveReopenWithTheirJsonTypesAndAreTraced) {
    {
        engine::KeyValueStore store(log_, trace_);
        store.open(path_);
        store.setIntegerForKey("score", 5);
        store.setIntegerForKey("score", 7);  // replaces
        store.setIntegerForKey("curImgId", -1);
        store.setBoolForKey("isPingFen", true);
        store.setBoolForKey("firstPush", false);
        store.setStringForKey("curDate", R"({"yday":32})");
        store.setStringForKey("name", "中文 \"quoted\"");
        EXPECT_EQ(store.getIntegerForKey("score", 0), 7);
    }
    // The first store was destroyed at the end of the block. Were it still alive, this one would
    // run in memory only, as the test with two stores on one directory shows.
    engine::KeyValueStore reopened(log_, trace_);
    reopened.open(path_);
    // Each default differs from the stored value, so a read that fell back to its default would
    // fail here.
    EXPECT_EQ(reopened.getIntegerForKey("score", 0), 7);
    EXPECT_EQ(reopened.getIntegerForKey("curImgId", 0), -1);
    EXPECT_TRUE(reopened.getBoolForKey("isPingFen", false));
    EXPECT_FALSE(reopened.getBoolForKey("firstPush", true));
    EXPECT_EQ(reopened.getStringForKey("curDate", "{}"), R"({"yday":32})");
    EXPECT_EQ(reopened.getStringForKey("name", ""), "中文 \"quoted\"");

    json onDisk = json::parse(readBytes(path_));
    EXPECT_EQ(onDisk, json::parse(R"({"score":7,"curImgId":-1,"isPingFen":true,"firstPush":false,
        "curDate":"{\"yday\":32}","name":"中文 \"quoted\""})"));

    std::vector<json> stores = events("store");
    // Both writes of "score" are traced, so six keys give seven events. They come in call order:
    // index 0 is the 5, 1 the 7 that replaced it, 3 is isPingFen and 5 is curDate.
    ASSERT_EQ(stores.size(), 7u);
    EXPECT_EQ(stores[0]["key"], "score");
    EXPECT_EQ(stores[0]["value"], json(5));
    EXPECT_EQ(stores[3]["value"], json(true));
    EXPECT_EQ(stores[5]["value"], json(R"({"yday":32})"));
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(entriesWith(dir_, ".tmp-").empty());
}

TEST_F(StoreTest, ReadsOfAbsentKeysOrOtherTypesGiveTheDefault) {
    // The numbers sit on both sides of the int range: 2147483647 and -2147483648 must be read, and
    // one step further, 2147483648 and -2147483649, must give the default instead of wrapping. 3.0
    // counts as another type although it has no fraction.
    writeBytes(path_, R"({"int":-12, "max":2147483647, "min":-2147483648, "bool":true, "text":"hi",
        "textDigits":"5", "float":3.5, "wholeFloat":3.0, "tooBig":2147483648, "tooSmall":-2147483649,
        "huge":18446744073709551615, "null":null, "array":[1], "object":{"a":1}})");
    engine::KeyValueStore store(log_, trace_);
    store.open(path_);

    EXPECT_EQ(store.getIntegerForKey("int", 0), -12);
    EXPECT_EQ(store.getIntegerForKey("max", 0), INT_MAX);
    EXPECT_EQ(store.getIntegerForKey("min", 0), INT_MIN);
    EXPECT_TRUE(store.getBoolForKey("bool", false));
    EXPECT_EQ(store.getStringForKey("text", ""), "hi");

    for (const char* key : {"absent", "bool", "text", "textDigits", "float", "wholeFloat", "tooBig", "tooSmall",
                            "huge", "null", "array", "object"}) {
        EXPECT_EQ(store.getIntegerForKey(key, 42), 42) << key;
    }
    // Both defaults are tried, because a converted value would agree with one of them: -12 taken
    // as true would pass the first check and fail the second.
    for (const char* key : {"absent", "int", "text", "null", "array", "object"}) {
        EXPECT_TRUE(store.getBoolForKey(key, true)) << key;
        EXPECT_FALSE(store.getBoolForKey(key, false)) << key;
    }
    for (const char* key : {"absent", "int", "bool", "float", "null", "array", "object"}) {
        EXPECT_EQ(store.getStringForKey(key, "{}"), "{}") << key;
    }
    EXPECT_EQ(store.getIntegerForKey("Int", 9), 9) << "keys are case-sensitive";
}

TEST_F(StoreTest, FileThatIsNotAJsonObjectIsSetAsideAndReadAsEmpty) {
    // An empty file is treated as damaged, unlike an absent one, and so are valid JSON documents
    // whose top level is not an object.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"truncated object", R"({"score": 5, "retryNum")"},
        {"not JSON", "score=5\n"},
        {"array", R"([{"score": 5}])"},
        {"string", R"("score")"},
        {"invalid UTF-8", "{\"score\": 5, \"name\": \"\xff\xfe\"}"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        writeBytes(path_, bytes);
        size_t errorsBefore = errors().size();

        engine::KeyValueStore store(log_, trace_);
        store.open(path_);
        EXPECT_EQ(store.getIntegerForKey("score", 0), 0);

        std::vector<std::string> newErrors = errors();
        // Drops the error lines of the earlier cases, so that exactly one line must belong to this
        // one.
        newErrors.erase(newErrors.begin(), newErrors.begin() + errorsBefore);
        ASSERT_EQ(newErrors.size(), 1u);
        EXPECT_THAT(newErrors[0], HasSubstr(path_));
        EXPECT_FALSE(fs::exists(path_));
        std::vector<std::string> aside = entriesWith(dir_, "settings.json.bad-");
        ASSERT_EQ(aside.size(), 1u);
        // The bytes are compared unparsed: setting a file aside must keep its content exactly,
        // even where it is not valid JSON or UTF-8.
        EXPECT_EQ(readBytes(dir_ / aside[0]), bytes);

        store.setIntegerForKey("retryNum", 1);
        EXPECT_EQ(json::parse(readBytes(path_)), json::parse(R"({"retryNum":1})"));
        EXPECT_EQ(readBytes(dir_ / aside[0]), bytes) << "the set-aside file is kept";
    }
}

TEST_F(StoreTest, SettingAsideNeverOverwritesAnEarlierBadFile) {
    // Earlier bad files for this second and the next two, so the clock cannot step past them.
    const long long now = std::time(nullptr);
    for (long long t = now; t < now + 3; ++t) writeBytes(path_ + ".bad-" + std::to_string(t), "earlier");
    // For the current second the name with "-1" added is taken as well, so one step away from the
    // plain name is not enough to find a free one.
    writeBytes(path_ + ".bad-" + std::to_string(now) + "-1", "earlier");
    writeBytes(path_, "{broken");

    engine::KeyValueStore store(log_, trace_);
    store.open(path_);

    int earlier = 0, broken = 0;
    for (const auto& name : entriesWith(dir_, ".bad-")) {
        std::string bytes = readBytes(dir_ / name);
        // Each comparison adds 0 or 1. Three files named by second plus the "-1" file make four
        // "earlier"; overwriting one of them would leave three.
        earlier += bytes == "earlier";
        broken += bytes == "{broken";
    }
    EXPECT_EQ(earlier, 4);
    EXPECT_EQ(broken, 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr(".bad-"));
}

// Root reads a file of mode 000, so the refusal comes from the file-system seam. A file the game could
// not read is not known to be damaged: it stays where it is, untouched, and the run keeps its values in
// memory, saying so once.
TEST_F(StoreTest, FileThatCannotBeReadStaysInPlaceAndTheRunKeepsItsValuesInMemory) {
    const std::string saved = R"({"score":950,"retryNum":4})";
    struct Case {
        const char* op;
        int err;
    };
    // The failures cover opening, examining and reading the file, since any of these steps may be
    // refused while the saved content is perfectly good.
    for (const Case& c : {Case{"open", EACCES}, Case{"open", EPERM}, Case{"read", EIO}, Case{"fstat", EIO}}) {
        SCOPED_TRACE(std::string(c.op) + ": " + std::strerror(c.err));
        const size_t before = errors().size();
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        writeBytes(path_, saved);
        // Declared before the store that is given it, so it is destroyed after the store.
        testing_support::FaultyFileSystem files;
        files.fail(c.op, c.err, 1, "settings.json");
        engine::KeyValueStore store(log_, trace_, files);
        store.open(path_);
        store.setIntegerForKey("retryNum", 1);
        store.setIntegerForKey("score", 3);

        EXPECT_EQ(store.getIntegerForKey("retryNum", 0), 1);
        EXPECT_EQ(readBytes(path_), saved);
        // The dot at the end of the pattern leaves settings.json itself out and catches names
        // built on it, such as the .bad- files.
        EXPECT_THAT(entriesWith(dir_, "settings.json."), testing::IsEmpty()) << "nothing set aside, nothing written";
        // Two values were set after open, so a total of one line also shows that the later stores
        // did not complain again.
        ASSERT_EQ(errors().size(), before + 1) << "said once, at start-up";
        EXPECT_THAT(errors().back(), HasSubstr(std::strerror(c.err)));
        EXPECT_THAT(errors().back(), HasSubstr("memory only"));
    }
}

// A damaged file that cannot be moved aside is still the only copy of what it held: no later store may
// write over it, so the run keeps its values in memory and says so once.
TEST_F(StoreTest, DamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string damaged = R"({"score":950,"retryNum")";
    struct Case {
        const char* what;
        int err;
        int nth;  // 0: every attempt fails
    };
    const Case cases[] = {
        {"no permission to rename", EACCES, 1},
        {"read-only file system", EROFS, 1},
        {"every name taken", EEXIST, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = errors().size();
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        writeBytes(path_, damaged);
        testing_support::FaultyFileSystem files;
        files.fail("renameNoReplace", c.err, c.nth, "settings.json");
        engine::KeyValueStore store(log_, trace_, files);
        store.open(path_);
        store.setIntegerForKey("retryNum", 1);
        store.setIntegerForKey("score", 3);

        EXPECT_EQ(store.getIntegerForKey("score", 0), 3) << "the run still plays with its values";
        EXPECT_EQ(readBytes(path_), damaged) << "the only copy is kept as it was";
        EXPECT_THAT(entriesWith(dir_, "settings.json."), testing::IsEmpty());
        ASSERT_EQ(errors().size(), before + 1) << "said once, at start-up";
        EXPECT_THAT(errors().back(), HasSubstr(std::strerror(c.err)));
        EXPECT_THAT(errors().back(), HasSubstr("memory only"));
    }
}

// A file that is not a plain file of settings: each is set aside without hanging or filling memory.
TEST_F(StoreTest, FileThatIsNotARegularFileOrIsTooLargeOrTooDeepIsSetAside) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    // A depth of 2 gives {"pad":[[]],"score":5}. The score comes after the nesting, so a store
    // that accepted the file would return 5 where the test expects the default 0.
    auto nested = [](int depth) {
        return "{\"pad\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"score\":5}";
    };
    // Opening a FIFO for reading can block until a writer appears, and /dev/zero never ends. The
    // pad of 1,048,576 letters plus ten bytes of JSON around it is just over 1 MiB. The deepest
    // nesting takes about 200,000 bytes, well under that size, so it must be refused for its
    // depth.
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "FIFO"},
        {"symlink to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "device"},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, "directory"},
        {"over 1 MiB", [](const std::string& p) { writeBytes(p, json{{"pad", std::string(1 << 20, 'p')}}.dump()); },
         "larger than"},
        {"2,000 nested arrays", [&](const std::string& p) { writeBytes(p, nested(2000)); }, "nested"},
        {"100,000 nested arrays", [&](const std::string& p) { writeBytes(p, nested(100000)); }, "nested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all does not follow symlinks, so clearing the previous case removes the link and
        // leaves /dev/zero alone.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // A failed assertion inside one of the lambdas returns from the lambda alone; the loop
        // body carries on with whatever is at the path.
        c.make(path_);
        size_t errorsBefore = errors().size();

        engine::KeyValueStore store(log_, trace_);
        store.open(path_);
        EXPECT_EQ(store.getIntegerForKey("score", 0), 0);
        ASSERT_EQ(errors().size(), errorsBefore + 1);
        EXPECT_THAT(errors().back(), HasSubstr(c.reason));
        EXPECT_THAT(errors().back(), HasSubstr("set aside"));
        EXPECT_EQ(entriesWith(dir_, "settings.json.bad-").size(), 1u);

        store.setIntegerForKey("retryNum", 1);
        EXPECT_EQ(readBytes(path_), R"({"retryNum":1})") << "a fresh, compact file";
    }
}

TEST_F(StoreTest, StoresWriteCompactJson) {
    engine::KeyValueStore store(log_, trace_);
    store.open(path_);
    store.setIntegerForKey("score", 5);
    store.setStringForKey("curDate", R"({"yday":3})");
    // Compared byte for byte, so added spaces or line breaks would fail. nlohmann's default object
    // keeps its keys sorted, which puts curDate before score although it was stored second.
    EXPECT_EQ(readBytes(path_), R"({"curDate":"{\"yday\":3}","score":5})");
}

TEST_F(StoreTest, ValueOfTheWrongTypeIsLoggedOnceWhenRead) {
    writeBytes(path_, R"({"score":"99","retryNum":3.7,"isPingFen":1,"curDate":{"yday":3},"firstPush":false})");
    engine::KeyValueStore store(log_, trace_);
    store.open(path_);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.getIntegerForKey("score", 0), 0);
        EXPECT_EQ(store.getIntegerForKey("retryNum", 0), 0);
        EXPECT_FALSE(store.getBoolForKey("isPingFen", false));
        EXPECT_EQ(store.getStringForKey("curDate", "{}"), "{}");
        EXPECT_FALSE(store.getBoolForKey("firstPush", true));
    }
    auto lines = errors();
    // Five keys are read three times each, but only the four wrongly typed ones are reported, once
    // each and in the order of their first read. firstPush holds a real bool and adds no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], HasSubstr("\"score\" holds \"99\""));
    EXPECT_THAT(lines[1], HasSubstr("\"retryNum\" holds 3.7"));
    EXPECT_THAT(lines[2], HasSubstr("\"isPingFen\" holds 1"));
    EXPECT_THAT(lines[3], HasSubstr("\"curDate\" holds {\"yday\":3}"));
}

// Two games on one data directory: the second sees the saved values but writes none of its own.
TEST_F(StoreTest, SecondStoreOnTheSameDirectoryRunsInMemoryOnly) {
    writeBytes(path_, R"({"retryNum":10})");
    // Held by pointer so that the test can end this store's life part way through, while the
    // fixture and the file live on.
    auto first = std::make_unique<engine::KeyValueStore>(log_, trace_);
    first->open(path_);
    {
        engine::KeyValueStore second(log_, trace_);
        second.open(path_);
        EXPECT_EQ(second.getIntegerForKey("retryNum", 0), 10);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_THAT(errors()[0], HasSubstr("another game"));
        // The two take turns, each counting up from its own copy: five rounds take both from 10 to
        // 15. If they shared one count, ten increments would bring it to 20.
        for (int i = 0; i < 5; ++i) {
            first->setIntegerForKey("retryNum", first->getIntegerForKey("retryNum", 0) + 1);
            second.setIntegerForKey("retryNum", second.getIntegerForKey("retryNum", 0) + 1);
        }
        EXPECT_EQ(second.getIntegerForKey("retryNum", 0), 15);
    }
    EXPECT_EQ(json::parse(readBytes(path_))["retryNum"], 15);
    EXPECT_EQ(errors().size(), 1u);

    // Once the first has gone, the next game owns the file again.
    first.reset();
    engine::KeyValueStore third(log_, trace_);
    third.open(path_);
    // Zero differs from the 15 on disk, so finding it in the file shows that the third store
    // really wrote.
    third.setIntegerForKey("retryNum", 0);
    EXPECT_EQ(json::parse(readBytes(path_))["retryNum"], 0);
    EXPECT_EQ(errors().size(), 1u);
}

// Ways a write can fail while the process runs as root, each with its repair.
struct WriteFailure {
    const char* what;
    const char* reason;  // strerror text the error line must carry
    std::function<void(const fs::path& dir)> cause;
    std::function<void(const fs::path& dir)> repair;
};

TEST_F(StoreTest, FailedWriteKeepsTheValueInMemoryAndTheOldFileWhole) {
    // Static, so that the lambdas without captures can use them: cause saves the limit and the
    // signal handler here and repair puts them back.
    static rlim_t savedLimit;
    static sighandler_t savedHandler;
    const std::vector<WriteFailure> failures = {
        {"data directory replaced by a file", "Not a directory",
         [](const fs::path& dir) {
             // With a plain file in the directory's place, any path that goes through it fails
             // with ENOTDIR. The real directory is only renamed, so its content is still there for
             // the repair.
             fs::rename(dir, dir.string() + ".away");
             writeBytes(dir, "");
         },
         [](const fs::path& dir) {
             fs::remove(dir);
             fs::rename(dir.string() + ".away", dir);
         }},
        // The file size limit stands in for a full disk: the temporary is cut off part way.
        {"disk full while writing", "File too large",
         [](const fs::path&) {
             rlimit limit;
             getrlimit(RLIMIT_FSIZE, &limit);
             savedLimit = limit.rlim_cur;
             limit.rlim_cur = 8 * 1024;
             // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG,
             // the "File too large" expected above, so this must come before the limit is set.
             savedHandler = signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [](const fs::path&) {
             rlimit limit;
             getrlimit(RLIMIT_FSIZE, &limit);
             // Only the soft limit was lowered, so an unprivileged process may raise it again up
             // to the unchanged hard limit.
             limit.rlim_cur = savedLimit;
             setrlimit(RLIMIT_FSIZE, &limit);
             signal(SIGXFSZ, savedHandler);
         }},
    };
    // Larger than the size limit; written by hand so that the trace stays well below it.
    const std::string pad(16 * 1024, 'p');
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // Written before cause() runs, since the limit would stop this write too. Rewriting the
        // settings takes more than 16,384 bytes against a limit of 8,192, so a store cannot get
        // through on size.
        writeBytes(path_, json{{"pad", pad}, {"score", 1}}.dump());
        const std::string old = readBytes(path_);
        size_t errorsBefore = errors().size();

        engine::KeyValueStore store(log_, trace_);
        store.open(path_);
        failure.cause(dir_);
        store.setIntegerForKey("score", 2);
        store.setStringForKey("curDate", "{}");
        // Repaired before any check, because the checks read the trace and the directory, and a
        // failing assertion must not leave the process with a lowered limit.
        failure.repair(dir_);

        EXPECT_EQ(store.getIntegerForKey("score", 0), 2);
        EXPECT_EQ(store.getStringForKey("curDate", ""), "{}");
        std::vector<std::string> newErrors = errors();
        newErrors.erase(newErrors.begin(), newErrors.begin() + errorsBefore);
        ASSERT_EQ(newErrors.size(), 2u) << "one error line per failed store";
        EXPECT_THAT(newErrors[0], HasSubstr(path_));
        EXPECT_THAT(newErrors[0], HasSubstr(failure.reason));
        EXPECT_EQ(readBytes(path_), old);
        EXPECT_TRUE(entriesWith(dir_, ".tmp-").empty());

        // The first store after the repair writes the whole set of values, so the two whose writes
        // failed reach the disk along with the new one, without a further error line.
        store.setBoolForKey("isPingFen", true);
        EXPECT_EQ(json::parse(readBytes(path_)),
                  (json{{"pad", pad}, {"score", 2}, {"curDate", "{}"}, {"isPingFen", true}}));
        EXPECT_EQ(errors().size(), errorsBefore + 2);
    }
}

// A value stored again as the file already holds it is traced but not written; after a failed
// write the same value is written again, as is any change.
TEST_F(StoreTest, AValueTheFileHoldsIsNotWrittenAgain) {
    testing_support::FaultyFileSystem files;
    engine::KeyValueStore store(log_, trace_, files);
    store.open(path_);
    store.setIntegerForKey("retryNum", 4);
    ASSERT_EQ(json::parse(readBytes(path_)), (json{{"retryNum", 4}}));
    writeBytes(path_, R"({"written":"by the test"})");  // shows whether the store writes again
    store.setIntegerForKey("retryNum", 4);
    EXPECT_EQ(readBytes(path_), R"({"written":"by the test"})") << "the same value: no write";
    EXPECT_EQ(events("store").size(), 2u) << "both stores traced";

    store.setIntegerForKey("retryNum", 5);
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"retryNum", 5}}));
    const size_t errorsBefore = errors().size();
    files.fail("write", EIO, 1, "settings.json");
    store.setIntegerForKey("retryNum", 6);
    ASSERT_EQ(errors().size(), errorsBefore + 1);
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"retryNum", 5}}));
    store.setIntegerForKey("retryNum", 6);
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"retryNum", 6}})) << "written once it could be";
    EXPECT_EQ(errors().size(), errorsBefore + 1);
}

// Stores behind the frame return before the disk is touched. However their writes are ended, the
// file then holds every value; what landed on it came in the order stored, each content whole,
// and a store that waited behind a write under way was skipped over by the one after it.
TEST_F(StoreTest, WritesBehindLandInOrderAndAreAllOnDiskOnceEnded) {
    struct Ending {
        const char* what;
        std::function<void(std::unique_ptr<engine::KeyValueStore>& store)> end;
    };
    const std::vector<Ending> endings = {
        {"finished", [](auto& store) { store->finishWrites(); }},
        {"the store going away", [](auto& store) { store.reset(); }},
        {"the file read back", [this](auto& store) { store->open(path_); }},
        {"writing through again", [](auto& store) { store->setWritesBehind(false); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        testing_support::GatedFileSystem files;
        auto store = std::make_unique<engine::KeyValueStore>(log_, trace_, files);
        store->open(path_);
        store->setWritesBehind(true);

        files.closeGate();
        store->setIntegerForKey("score", 1);
        EXPECT_TRUE(files.held()) << "no write under way";
        for (int score = 2; score <= 5; ++score) store->setIntegerForKey("score", score);
        store->setBoolForKey("isPingFen", true);
        EXPECT_FALSE(fs::exists(path_)) << "a store waited for the disk";
        files.openGate();
        ending.end(store);

        const json all{{"score", 5}, {"isPingFen", true}};
        EXPECT_EQ(json::parse(readBytes(path_)), all);
        if (store) {
            EXPECT_EQ(store->getIntegerForKey("score", 0), 5);
        }
        std::vector<std::string> landed = files.landed(path_);
        ASSERT_EQ(landed.size(), 2u);
        EXPECT_EQ(json::parse(landed[0]), (json{{"score", 1}}));
        EXPECT_EQ(json::parse(landed[1]), all);
        EXPECT_TRUE(entriesWith(dir_, ".tmp-").empty());
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(events("store").size(), 6 * endings.size()) << "each store traced as it is made";
}

// Threads of this process, by the kernel's count.
int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// The writer's thread starts with the first write, not with the store: a window that opens while
// the process has one thread skips reading the X compose table.
TEST_F(StoreTest, TheWriterBehindStartsWithTheFirstWrite) {
    engine::KeyValueStore store(log_, trace_);
    const int alone = threadCount();
    store.open(path_);
    store.setWritesBehind(true);
    store.getIntegerForKey("score", 0);
    EXPECT_EQ(threadCount(), alone);
    store.setIntegerForKey("score", 1);
    EXPECT_EQ(threadCount(), alone + 1);
    store.finishWrites();
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"score", 1}}));
}

// A write behind that fails says so as a write through does, once, and the next store writes the
// whole file again, the same value stored again among them.
TEST_F(StoreTest, AFailedWriteBehindIsLoggedAndWrittenAgainByTheNextStore) {
    testing_support::FaultyFileSystem files;
    engine::KeyValueStore store(log_, trace_, files);
    store.open(path_);
    store.setWritesBehind(true);
    store.setIntegerForKey("retryNum", 4);
    store.finishWrites();
    files.fail("write", EIO, 1, "settings.json");
    store.setIntegerForKey("retryNum", 5);
    store.finishWrites();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("cannot save settings " + path_));
    EXPECT_THAT(errors()[0], HasSubstr(std::strerror(EIO)));
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"retryNum", 4}}));
    EXPECT_TRUE(entriesWith(dir_, ".tmp-").empty());

    store.setIntegerForKey("retryNum", 5);
    store.finishWrites();
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"retryNum", 5}})) << "written once it could be";
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(StoreTest, WithoutOpenTheStoreIsMemoryOnly) {
    const fs::path cwd = fs::current_path();
    // Working from inside the empty directory makes a file created under a relative name show up
    // in the check below.
    fs::current_path(dir_);
    {
        engine::KeyValueStore store(log_, trace_);
        store.setIntegerForKey("score", 3);
        store.setStringForKey("curDate", "x");
        EXPECT_EQ(store.getIntegerForKey("score", 0), 3);
        EXPECT_EQ(store.getStringForKey("curDate", ""), "x");
    }
    // Goes back before TearDown deletes the directory. The block above uses EXPECT and not ASSERT,
    // so a failed check cannot skip this line.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir_));
    // Values are traced even when they are kept in memory alone.
    EXPECT_EQ(events("store").size(), 2u);
    EXPECT_TRUE(errors().empty());
}

// Reads everything a dead child wrote into the pipe.
std::vector<int> readAcknowledged(int fd) {
    // read() returns 0 once the pipe is drained and no process holds its write end, so this is
    // called after the child has been waited for. While a writer lived, it would block.
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    std::vector<int> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) values.push_back(std::stoi(line));
    return values;
}

// The counter a killed child left on disk: whole JSON holding an integer, or -1 with no file.
void readCounter(const std::string& path, int& found) {
    found = -1;
    if (!fs::exists(path)) return;
    json content = json::parse(readBytes(path), nullptr, false);
    ASSERT_TRUE(content.is_object()) << readBytes(path);
    ASSERT_TRUE(content["counter"].is_number_integer()) << content.dump();
    found = content["counter"];
}

TEST_F(StoreTest, WriterKilledAtRandomMomentsAlwaysLeavesTheLastOrNextValue) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    int onDisk = -1;  // the counter as last verified; -1: no file yet
    int killsMidWrite = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing_support::Child child = testing_support::spawnPiped({STORE_CRASH_CHILD, path_}, STDOUT_FILENO);
        ASSERT_GE(child.output, 0);
        const pid_t pid = child.pid;

        // The random moment counts from the child's first line, so a slow start (a sanitizer build)
        // does not use up the delay before the child gets to store anything.
        std::string firstLine;
        for (char c = 0; c != '\n' && read(child.output, &c, 1) == 1;) firstLine += c;
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
        std::vector<int> acked = readAcknowledged(child.output);
        if (!firstLine.empty() && firstLine.back() == '\n') acked.insert(acked.begin(), std::stoi(firstLine));
        close(child.output);

        // The child's first line is what it read back; the rest are stores that returned.
        if (!acked.empty()) {
            ASSERT_EQ(acked.front(), onDisk) << "the child read back something else";
        }
        int last = acked.empty() ? onDisk : acked.back();
        killsMidWrite += !entriesWith(dir_, ".tmp-").empty();

        int found = -1;
        ASSERT_NO_FATAL_FAILURE(readCounter(path_, found));
        ASSERT_TRUE(found == last || (found == last + 1 && !acked.empty()))
            << "acknowledged " << last << ", found " << found;
        onDisk = found;

        ASSERT_NO_FATAL_FAILURE(expectReadBack(onDisk));
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_GT(onDisk, 0) << "the children never got to store";
    EXPECT_GT(killsMidWrite, 0) << "no kill landed inside a write";
}

// Killed while its writes go behind, a writer leaves the file whole, holding a value it stored: at
// least the last one it waited for, never one it had not stored yet, and never older than before.
TEST_F(StoreTest, WriterBehindKilledAtRandomMomentsLosesNothingItWaitedFor) {
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    int onDisk = -1;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing_support::Child child =
            testing_support::spawnPiped({STORE_CRASH_CHILD, path_, "behind"}, STDOUT_FILENO);
        ASSERT_GE(child.output, 0);
        std::string firstLine;
        for (char c = 0; c != '\n' && read(child.output, &c, 1) == 1;) firstLine += c;
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
        std::string text = firstLine;
        char buffer[4096];
        for (ssize_t n; (n = read(child.output, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(child.output);

        int stored = onDisk, waitedFor = onDisk;
        std::istringstream lines(text);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_EQ(std::stoi(line), onDisk) << "the child read back something else";
        while (std::getline(lines, line)) {
            if (line == "finished") waitedFor = stored;
            else stored = std::stoi(line);
        }

        int found = -1;
        ASSERT_NO_FATAL_FAILURE(readCounter(path_, found));
        ASSERT_GE(found, waitedFor);
        ASSERT_GE(found, onDisk);
        ASSERT_LE(found, stored + 1) << "a value the child had not stored";
        onDisk = found;

        ASSERT_NO_FATAL_FAILURE(expectReadBack(onDisk));
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_GT(onDisk, 0) << "the children never got to store";
}

}  // namespace
