// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Atomic whole-file writes, stale temporaries, resource lookup and the writable directory.
#include "EngineFixture.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/log/Log.h"
#include "engine/storage/PicturesFolder.h"
#include "engine/run/System.h"
#include "engine/log/Trace.h"
#include "engine/storage/UniqueFd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// The order in which directory_iterator yields entries is unspecified, so the names are sorted to
// let callers compare against a fixed list. Subfolders are listed along with files, which means a
// leftover temporary of any kind shows up in an exact comparison.
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Tests work in dir_, a folder one level below base_, so names(dir_) lists just what the test and
// the code under test put there. SetUp makes only that last level, hence base_ must already exist
// when it runs.
class FilesTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(dir_); }

    // Returns a copy, so a size taken before a call stays valid to compare with the size after it.
    std::vector<std::string> errors() const { return traced_.errors(); }

    // Must stay the first member: base_, trace_ and log_ are initialised from it, and members are
    // initialised in declaration order. It is also destroyed last, after everything that refers to
    // it.
    testing_support::TracedFolder traced_;
    fs::path base_ = traced_.dir();
    fs::path dir_ = base_ / "dir";
    engine::Trace& trace_ = traced_.trace;
    engine::Log& log_ = traced_.log;
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesTheWholeFile) {
    const std::string path = (dir_ / "f.bin").string();
    // The length is given explicitly because construction from a plain literal would stop at the
    // NUL and keep one byte instead of four.
    const std::string binary("a\0b\n", 4);
    std::string error;
    // The long content goes first on purpose. If the next write put its 4 bytes over the old file
    // without replacing it, 99996 bytes of x would remain and the comparison would fail.
    ASSERT_TRUE(engine::writeFileAtomically(path, std::string(100000, 'x'), &error)) << error;
    ASSERT_TRUE(engine::writeFileAtomically(path, binary, &error)) << error;
    EXPECT_EQ(readBytes(path), binary);
    // Empty content is a valid write that leaves an empty file, not an error. The error argument
    // may be left out.
    ASSERT_TRUE(engine::writeFileAtomically(path, ""));
    EXPECT_EQ(readBytes(path), "");
    EXPECT_THAT(names(dir_), ElementsAre("f.bin"));
}

TEST_F(FilesTest, FailedAtomicWriteExplainsItselfAndLeavesNoTemporary) {
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    // The child makes the target folder non-empty, so the check at the end can tell that the
    // failed write left its contents alone.
    fs::create_directories(dir_ / "occupied" / "child");
    // The 250-character name fits the usual limit of 255 by itself. A suffix of .tmp- and a
    // process id adds at least 6 characters, which makes 256, so it is the temporary that cannot
    // be created.
    const std::vector<Case> cases = {
        {"missing directory", (dir_ / "missing" / "f").string(), "No such file or directory"},
        {"target is a directory", (dir_ / "occupied").string(), "Is a directory"},
        {"name too long for the temporary", (dir_ / std::string(250, 'n')).string(), "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::writeFileAtomically(c.path, "data", &error));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_FALSE(engine::writeFileAtomically(c.path, "data")) << "no error string wanted";
        // Checked after each case, so a temporary left behind is blamed on the case that left it.
        EXPECT_THAT(names(dir_), ElementsAre("occupied"));
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "occupied" / "child"));
}

TEST_F(FilesTest, StaleTemporariesOfDeadProcessesAreRemoved) {
    // Forking a child that exits at once gives a process id that was real and is now finished. The
    // child uses _exit so that it runs none of the exit handlers and flushes none of the buffers
    // it inherited from the test process.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is waited for, an exited child still holds its process id as a zombie and would
    // look alive to a check for the process.
    waitpid(dead, nullptr, 0);
    const std::string deadTmp = ".tmp-" + std::to_string(dead);

    // Just the first two names are to go: one with the dead child's id and one with this process's
    // own id. The parent's id belongs to a running process, so its temporary stays. The rest do
    // not fit the pattern: a suffix that is not wholly digits, no digits, or nothing in front of
    // .tmp-.
    for (const std::string& name : std::vector<std::string>{"settings.json" + deadTmp, "share.jpg.tmp-" + std::to_string(getpid()), "settings.json",
          "settings.json.tmp-" + std::to_string(getppid()), "notes.tmp-old", deadTmp, "a.tmp-", "a.tmp-12x"}) {
        writeBytes(dir_ / name, "x");
    }
    // A folder whose name fits the pattern, dead id included, must survive, since only files are
    // removed.
    fs::create_directory(dir_ / ("folder" + deadTmp));

    engine::removeStaleTemporaries(dir_.string());

    std::vector<std::string> kept = {"settings.json", "settings.json.tmp-" + std::to_string(getppid()),
                                     "notes.tmp-old", deadTmp, "a.tmp-", "a.tmp-12x", "folder" + deadTmp};
    // Where the names with process ids sort depends on their digits, so the expected list is
    // sorted at run time just as names() does it.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(dir_), kept);
}

// The layout gives each lookup rule its own file: a.png lies in both search paths with different
// contents, b.png only in the second, and secret.txt under the root but outside both.
class ResourceTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        root_ = base_ / "root";
        writeBytes(root_ / "res" / "a.png", "res a");
        writeBytes(root_ / "res" / "UI" / "a.png", "ui a");
        writeBytes(root_ / "res" / "UI" / "b.png", std::string("ui\0b", 4));
        writeBytes(root_ / "secret.txt", "secret");
        files_.setResourceRoot(root_.string());
        files_.addSearchPath("res/");
        files_.addSearchPath("res/UI");  // no trailing slash
    }

    fs::path root_;
    // Built on the base fixture's log_, so that lookup failures can be counted through errors().
    engine::FileUtils files_{log_};
};

TEST_F(ResourceTest, PlainNamesAreFoundInResBeforeResUI) {
    EXPECT_EQ(files_.fullPathForFilename("a.png"), (root_ / "res" / "a.png").string());
    EXPECT_EQ(files_.fullPathForFilename("b.png"), (root_ / "res" / "UI" / "b.png").string());
    EXPECT_EQ(files_.readFile("a.png"), "res a");
    EXPECT_EQ(files_.readFile("b.png"), std::string("ui\0b", 4));
    // An absolute path is read directly, without the search paths, and so reaches a file that no
    // plain name leads to.
    EXPECT_EQ(files_.readFile((root_ / "secret.txt").string()), "secret");
    EXPECT_TRUE(files_.isFileExist("b.png"));
    EXPECT_TRUE(files_.isFileExist((root_ / "secret.txt").string()));
    EXPECT_FALSE(files_.isFileExist("c.png"));
    EXPECT_FALSE(files_.isFileExist("UI")) << "a directory is not a file";
    EXPECT_TRUE(errors().empty());
}

// Three lookups of c.png, through two different methods, add one line between them. Six calls
// therefore give four lines, with absolute paths reported in their own wording.
TEST_F(ResourceTest, MissingFileIsOneErrorLinePerName) {
    EXPECT_EQ(files_.fullPathForFilename("c.png"), "");
    EXPECT_EQ(files_.fullPathForFilename("c.png"), "");
    EXPECT_EQ(files_.readFile("c.png"), std::nullopt);
    EXPECT_EQ(files_.fullPathForFilename("UI"), "");
    EXPECT_EQ(files_.readFile((root_ / "gone.txt").string()), std::nullopt);
    EXPECT_EQ(files_.readFile((root_ / "res").string()), std::nullopt) << "a directory is not an empty file";
    EXPECT_THAT(errors(), ElementsAre("cannot find file: c.png", "cannot find file: UI", HasSubstr("gone.txt"),
                                      HasSubstr("res: not a file")));
}

TEST_F(ResourceTest, NamesReachingOutOfTheSearchPathsAreRefused) {
    // Each of these would reach secret.txt if it were followed.
    const std::vector<std::string> refused = {"../secret.txt", "UI/../../secret.txt", "../res/../secret.txt",
                                              (root_ / "secret.txt").string(), ".."};
    // The names are all different, because a repeated one would add no second error line and the
    // count below would fail. The absolute path is refused here although readFile accepts it.
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        size_t before = errors().size();
        EXPECT_EQ(files_.fullPathForFilename(name), "");
        // An assertion rather than an expectation, since back() on an empty list would be
        // undefined behaviour.
        ASSERT_EQ(errors().size(), before + 1);
        EXPECT_THAT(errors().back(), HasSubstr(name));
    }
    EXPECT_EQ(files_.readFile("../secret.txt"), std::nullopt);
}

TEST_F(FilesTest, WritesStayInsideTheWritableDirectory) {
    engine::FileUtils files(log_);
    const fs::path writable = base_ / "data" / "nested";
    // Setting the path creates both missing levels, data and nested, and the stored path gains a
    // trailing slash.
    files.setWritablePath(writable.string());
    EXPECT_TRUE(fs::is_directory(writable));
    EXPECT_EQ(files.writablePath(), writable.string() + "/");

    const std::string jpeg("\xff\xd8\0\xff\xd9", 5);
    EXPECT_TRUE(files.writeWritableFile("share.jpg", jpeg));
    EXPECT_EQ(readBytes(writable / "share.jpg"), jpeg);
    EXPECT_TRUE(files.writeWritableFile("a..b.png", "x")) << "dots inside a name are harmless";
    EXPECT_TRUE(errors().empty());

    // A writable name has to be a single plain file name. Even sub/x.txt, which would stay inside
    // the folder, is refused, and each refusal is logged once.
    for (const std::string& name : std::vector<std::string>{"../escape.txt", "sub/x.txt", "", ".", "..", (base_ / "abs.txt").string()}) {
        SCOPED_TRACE(name);
        size_t before = errors().size();
        EXPECT_FALSE(files.writeWritableFile(name, "x"));
        EXPECT_EQ(errors().size(), before + 1);
    }
    // From data/nested, the name ../escape.txt would land in data, so that is where to look for
    // it.
    EXPECT_FALSE(fs::exists(base_ / "data" / "escape.txt"));
    EXPECT_FALSE(fs::exists(base_ / "abs.txt"));
    EXPECT_THAT(names(writable), ElementsAre("a..b.png", "share.jpg"));

    // The folder is made when the path is set, not on each write. Once it is gone a write fails
    // with the system's reason instead of bringing it back.
    fs::remove_all(writable);
    size_t before = errors().size();
    EXPECT_FALSE(files.writeWritableFile("share.jpg", jpeg));
    ASSERT_EQ(errors().size(), before + 1);
    EXPECT_THAT(errors().back(), HasSubstr("No such file or directory"));
}

TEST(ResourceLookup, ABuildTreeFindsItsSourceTree) {
    auto lookup = engine::FileUtils::findResourceRoot("");
    EXPECT_TRUE(fs::is_directory(fs::path(lookup.root) / "res"));
    EXPECT_EQ(lookup.looked.size(), 2u) << "the install prefix first, then the source tree";
}

using testing_support::EnvironmentGuard;

// The home folder of the user database, as the game falls back to it.
std::string homeOfThisUser() {
    // getpwuid returns null when the user has no entry, and otherwise points into static storage
    // that a later call may overwrite. Returning a std::string copies the folder name out in time.
    struct passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Empty or relative XDG values count as unset, as the base directory rules say; a missing HOME is
// the user database's home folder.
TEST(PlayerDataDir, IsTheGamesOwnFolderUnderXdgDataHomeOrHome) {
    testing_support::TempDir temp;
    // Names are appended to dir without a separator, so the code below relies on the path ending
    // in a slash.
    const std::string& dir = temp.path();
    const std::string home = dir + "home", xdg = dir + "xdg";
    struct Case {
        const char* what;
        const char* home;  // null: unset
        const char* xdg;
        std::string expected;
    };
    // The expected values can be worked out before the environment changes, because homeOfThisUser
    // reads the user database and not HOME.
    const Case cases[] = {
        {"XDG_DATA_HOME set", home.c_str(), xdg.c_str(), xdg + "/borin/"},
        {"XDG_DATA_HOME unset", home.c_str(), nullptr, home + "/.local/share/borin/"},
        {"XDG_DATA_HOME empty", home.c_str(), "", home + "/.local/share/borin/"},
        {"XDG_DATA_HOME relative", home.c_str(), "xdg", home + "/.local/share/borin/"},
        {"HOME unset", nullptr, nullptr, homeOfThisUser() + "/.local/share/borin/"},
        {"HOME empty", "", "", homeOfThisUser() + "/.local/share/borin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvironmentGuard env;
        env.set("HOME", c.home);
        env.set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::Engine::playerDataDir(), c.expected);
    }
}

TEST(PlayerDataDir, SavesFromTheDoubledFolderAreBroughtOverOnce) {
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
    EnvironmentGuard env;
    // With this setting the player's folder is borin under dir, and the earlier save written below
    // lies one borin deeper.
    env.set("XDG_DATA_HOME", dir.c_str());
    const std::string earlier = "{\"score\":12}";
    writeBytes(dir + "borin/borin/settings.json", earlier);
    // Each call is a complete launch: the engine is destroyed on return, so the next call can only
    // know what is on disk.
    auto start = [&] {
        engine::EngineOptions o;
        o.headless = false;  // only a real launch uses the player's folder
        o.profile = testing_support::profile("desktop");
        engine::Engine eng(o);
        return eng.store().getIntegerForKey("score", 0);
    };
    // The default is 0, so 12 can only have come from the earlier save.
    EXPECT_EQ(start(), 12);
    EXPECT_EQ(readBytes(dir + "borin/borin/settings.json"), earlier) << "the old copy stays";
    // A later launch keeps what the game has written since.
    writeBytes(dir + "borin/settings.json", "{\"score\":30}");
    EXPECT_EQ(start(), 30);
}

// The share copy's folder: what xdg-user-dir names, else the home folder.
TEST(PicturesFolder, XdgUserDirFirstThenHome) {
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
    const std::string home = dir + "home", pictures = dir + "home/Bilder";
    fs::create_directories(home);
    EnvironmentGuard env;
    env.set("HOME", home.c_str());
    // Points the lookup at the user-dirs.dirs written below instead of the one belonging to
    // whoever runs the tests.
    env.set("XDG_CONFIG_HOME", (dir + "config").c_str());
    engine::Trace trace;
    engine::Log log(trace);
    std::vector<std::string> errors;
    log.setSink([&](const std::string& line) { errors.push_back(line); });

    writeBytes(dir + "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(engine::picturesFolder(log), home) << "named, but not made yet";
    fs::create_directories(pictures);
    // The tool may not be installed on the machine, in which case the named folder cannot be
    // learned and this check is skipped.
    if (engine::programOnPath("xdg-user-dir")) {
        EXPECT_EQ(engine::picturesFolder(log), pictures);
    }
    // Copied into a string before PATH is replaced, since the pointer from getenv may not survive
    // the change. The last loop needs the value again to find the tool.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    env.set("PATH", (dir + "empty").c_str());
    EXPECT_EQ(engine::picturesFolder(log), home) << "no xdg-user-dir";
    // A HOME that names a folder which does not exist is not replaced by the user database's
    // entry. The result is empty, with one error line.
    env.set("HOME", (dir + "gone").c_str());
    errors.clear();
    EXPECT_EQ(engine::picturesFolder(log), "");
    EXPECT_EQ(errors.size(), 1u);
    // Without HOME, the home folder is the user database's, for xdg-user-dir too.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        env.set("HOME", unset);
        env.set("PATH", path.c_str());
        EXPECT_EQ(engine::picturesFolder(log), homeOfThisUser());
    }
}

TEST(PicturesFolder, CopiesUnderADatedNameAndNeverOverAnother) {
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
    writeBytes(dir + "data/share.jpg", "picture one");
    fs::create_directories(dir + "out");
    engine::Trace trace;
    engine::Log log(trace);
    std::vector<std::string> errors;
    log.setSink([&](const std::string& line) { errors.push_back(line); });
    engine::LocalDateTime when;
    // The time is fixed so that both copies ask for the same name. Months count from one, and each
    // part is padded to two digits: 9, 5 and 2 become 090502.
    when.year = 2026, when.month = 3, when.day = 7, when.hour = 9, when.min = 5, when.sec = 2;

    auto first = engine::copyPictureInto(log, dir + "data/share.jpg", dir + "out", "borin", when);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, dir + "out/borin-2026-03-07-090502.jpg");
    writeBytes(dir + "data/share.jpg", "picture two");
    // The same second gives the same name, which is taken, so the copy gets -2 before the
    // extension and the first picture keeps its contents.
    auto second = engine::copyPictureInto(log, dir + "data/share.jpg", dir + "out", "borin", when);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, dir + "out/borin-2026-03-07-090502-2.jpg");
    EXPECT_EQ(readBytes(*first), "picture one");
    EXPECT_EQ(readBytes(*second), "picture two");
    EXPECT_TRUE(errors.empty());

    struct Bad {
        const char* what;
        std::string source, folder;
    };
    // Every case must return nothing and log exactly one line, whether the source or the folder is
    // at fault.
    const Bad bad[] = {{"no picture", dir + "data/none.jpg", dir + "out"},
                       {"no folder", dir + "data/share.jpg", dir + "missing"},
                       {"a file for a folder", dir + "data/share.jpg", dir + "data/share.jpg"},
                       {"an empty folder name", dir + "data/share.jpg", ""}};
    for (const auto& b : bad) {
        errors.clear();
        EXPECT_FALSE(engine::copyPictureInto(log, b.source, b.folder, "borin", when)) << b.what;
        EXPECT_EQ(errors.size(), 1u) << b.what;
    }
}

TEST_F(FilesTest, WholeFileReadTellsWhereItFailed) {
    // Past one read's buffer, with a NUL inside.
    std::string big(200 * 1024, 'x');
    // A read that treated the content as a C string would end here, at 1000 of 204800 bytes.
    big[1000] = '\0';
    writeBytes(base_ / "big.bin", big);
    engine::FileRead read = engine::readRegularFile(engine::realFileSystem(), (base_ / "big.bin").string(), 1 << 20);
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, big);

    read = engine::readRegularFile(engine::realFileSystem(), (base_ / "missing").string(), 1 << 20);
    EXPECT_FALSE(read.bytes);
    // The missing flag separates a file that is not there from one that is there but cannot be
    // read, as with the folder below.
    EXPECT_TRUE(read.missing);

    read = engine::readRegularFile(engine::realFileSystem(), base_.string(), 1 << 20);
    EXPECT_FALSE(read.bytes) << "a folder opens but is not read";
    EXPECT_FALSE(read.missing);
    EXPECT_THAT(read.error, HasSubstr("directory"));
}

TEST(UniqueFd, ClosesOnceWhereverItsOwnerGoes) {
    // The raw number is kept beside the owners so that the descriptor can still be queried after
    // they are gone.
    int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        engine::UniqueFd first(engine::realFileSystem(), raw);
        engine::UniqueFd second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
        engine::UniqueFd third;
        third = std::move(second);
        // F_GETFD only queries the descriptor and fails once it is closed. Success here shows that
        // neither move closed it on the way from first through second to third.
        EXPECT_NE(::fcntl(raw, F_GETFD), -1) << "still open in its last owner";
    }
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
    // Has to follow the fcntl call directly, as another call in between could change errno.
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
