// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Failed file-system calls under the store and the atomic writer: each call in turn fails with a full
// disk, an I/O error and a read-only file system, and nothing saved before is lost.
#include "FaultyFileSystem.h"
#include "TestEngine.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;
using testing_support::FaultyFileSystem;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

struct Fault {
    const char* call;  // the test's name for it
    const char* op;    // the file-system method
    int nth;           // which of the write's calls of that method
    bool afterRename;  // the new content is in place already when it fails
};

// The calls one atomic write makes, in order: open and write the temporary, flush it, rename it over
// the file, then open and flush the directory.
const Fault kFaults[] = {
    {"open", "open", 1, false},          {"write", "write", 1, false},
    {"fsync", "fsync", 1, false},        {"rename", "rename", 1, false},
    {"directoryOpen", "open", 2, true},  {"directoryFsync", "fsync", 2, true},
};

struct Case {
    Fault fault;
    int err;
};

std::string describe(const Case& c) {
    const char* err = c.err == ENOSPC ? "ENOSPC" : c.err == EIO ? "EIO" : "EROFS";
    return std::string(c.fault.call) + "_" + err;
}
std::string caseName(const testing::TestParamInfo<Case>& info) { return describe(info.param); }
void PrintTo(const Case& c, std::ostream* os) { *os << describe(c); }

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Fault& f : kFaults)
        for (int err : {ENOSPC, EIO, EROFS}) cases.push_back({f, err});
    return cases;
}

class IoFaultTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        path_ = dir_ + "settings.json";
        ASSERT_TRUE(trace_.open(dir_ + "trace.jsonl"));
        log_.setSink([](const std::string&) {});
    }

    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(e.path());
        return found;
    }

    testing_support::TempDir tmp_;
    std::string dir_, path_;
    engine::Trace trace_;
    engine::Log log_{trace_};
    FaultyFileSystem files_;
};

TEST_P(IoFaultTest, AtomicWriteReportsTheFailureAndLeavesOneWholeFile) {
    const Case& c = GetParam();
    writeBytes(path_, "old content");
    files_.fail(c.fault.op, c.err, c.fault.nth);
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically(files_, path_, "new content", &error));
    EXPECT_THAT(error, HasSubstr(std::strerror(c.err)));
    EXPECT_EQ(readBytes(path_), c.fault.afterRename ? "new content" : "old content");
    EXPECT_TRUE(temporaries().empty());
}

TEST_P(IoFaultTest, StoreKeepsTheValueInMemoryAndTheOldFileWhole) {
    const Case& c = GetParam();
    writeBytes(path_, R"({"score":7})");
    engine::KeyValueStore store(log_, trace_, files_);
    store.open(path_);
    files_.fail(c.fault.op, c.err, c.fault.nth);
    store.setIntegerForKey("score", 8);

    EXPECT_EQ(store.getIntegerForKey("score", 0), 8);
    json onDisk = json::parse(readBytes(path_));
    EXPECT_EQ(onDisk["score"], c.fault.afterRename ? 8 : 7);
    EXPECT_TRUE(temporaries().empty());
    auto errors = testing_support::traceErrors(dir_ + "trace.jsonl");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(std::strerror(c.err)));

    files_.heal();
    store.setIntegerForKey("retryNum", 1);
    EXPECT_EQ(json::parse(readBytes(path_)), (json{{"score", 8}, {"retryNum", 1}}));
}

INSTANTIATE_TEST_SUITE_P(EachCall, IoFaultTest, testing::ValuesIn(allCases()), caseName);

TEST(AtomicWriteOrder, TemporaryIsFlushedBeforeTheRenameAndTheDirectoryAfter) {
    testing_support::TempDir tmp;
    const std::string dir = tmp.path();
    const std::string path = dir + "f";
    const std::string temp = path + ".tmp-" + std::to_string(getpid());
    const std::string folder = dir.substr(0, dir.size() - 1);
    FaultyFileSystem files;
    ASSERT_TRUE(engine::writeFileAtomically(files, path, "x", nullptr));
    EXPECT_THAT(files.calls, testing::ElementsAre("open " + temp, "write " + temp, "fsync " + temp, "close " + temp,
                                                  "rename " + temp + " " + path, "open " + folder,
                                                  "fsync " + folder, "close " + folder));
    fs::remove_all(dir);
}

// A disk that refuses every write from start-up on: the player plays, crashes, sees the game-over
// screen with the run's record, and the saved file is what it was.
class FullDiskGameTest : public testing_support::GameFixture {
protected:
    FaultyFileSystem files;  // outlives the engine, which holds it to the end
};

TEST_F(FullDiskGameTest, GameGoesOnWhenNoStoreReachesTheDisk) {
    const std::string dir = freshDir();
    writeSettings(dir, {{"score", 0}, {"retryNum", 3}});
    const std::string before = readBytes(dir + "settings.json");
    files.fail("write", ENOSPC, 0);
    auto setup = testing_support::on("iphone", engine::Language::Other, dir);
    setup.fileSystem = &files;
    auto* run = startRun(setup);
    parkBall(run);
    runFrames(5 * 60);  // a little over one score tick
    crashNow(run);
    runFrames(90);
    ASSERT_EQ(scene()->className(), "GameOverScene");
    EXPECT_EQ(eng->store().getIntegerForKey("retryNum", 0), 4);
    EXPECT_EQ(eng->store().getIntegerForKey("score", 0), app->_gameScore);
    EXPECT_GT(app->_gameScore, 0);
    EXPECT_EQ(readBytes(dir + "settings.json"), before);
    app->enterMainScene();
    runFrames(2);
    EXPECT_EQ(scene()->className(), "MainScene");
}

}  // namespace
