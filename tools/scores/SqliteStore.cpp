// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The one-machine store: one SQLite file in WAL mode, its statements prepared once. SQLite writes
// one at a time anyway, so one connection behind a lock serves every thread.
#include "Stores.h"

#include "Queries.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <mutex>

namespace {

// One connection and one set of prepared statements, shared by every thread. Each public method
// holds mutex_ from start until it has read its results, because the connection is opened without
// SQLite's own locking and a statement carries its bindings and its current row between calls.
// Private helpers take no lock and rely on the caller's, or on running in the constructor.
class SqliteStore : public ScoreStore {
public:
    explicit SqliteStore(const std::string& folder) {
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, opening the file in it
        // fails just below and reports that.
        std::filesystem::create_directories(folder, ec);
        const std::string path = (std::filesystem::path(folder) / "scores.sqlite").string();
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            fail("cannot open " + path);
        // Waits up to 5000 ms for a lock held by another connection to the file before a statement
        // gives up as busy.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode this syncs at checkpoints rather than at each commit: a power cut may lose
        // the latest scores but does not corrupt the file.
        exec("PRAGMA synchronous=NORMAL");
        // Tables must exist before the loop below, since preparing a statement looks up the tables
        // and columns it names.
        for (const char* statement : queries::kSchema) exec(statement);
        for (int q = 0; q < queries::kQueryCount; ++q)
            if (sqlite3_prepare_v3(db_, queries::kText[q], -1, SQLITE_PREPARE_PERSISTENT, &statements_[q], nullptr) != SQLITE_OK)
                fail(std::string("cannot prepare ") + queries::kText[q]);
    }
    ~SqliteStore() override {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // some. Finalizing a null entry does nothing.
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    bool add(const StoredRun& run) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* s = start(queries::Insert);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement, which keeps its bindings
        // after this call, does not point into the caller's run.
        sqlite3_bind_text(s, 1, run.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, run.score);
        sqlite3_bind_int64(s, 3, run.day);
        sqlite3_bind_int64(s, 4, run.at);
        sqlite3_bind_text(s, 5, run.digest.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) fail("cannot store a score");
        // A digest stored already makes the insert do nothing, which still ends in SQLITE_DONE but
        // with 0 changes; 1 means that the run is new.
        return sqlite3_changes(db_) == 1;
    }

    std::vector<BoardEntry> top(std::optional<std::int64_t> day) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* s = start(day ? queries::TopDay : queries::TopAll);
        // TopAll has no parameter, so nothing is bound for it.
        if (day) sqlite3_bind_int64(s, 1, *day);
        std::vector<BoardEntry> entries;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            entries.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int(s, 1)});
        // The loop ends on anything but a row; SQLITE_DONE alone means that the list is complete,
        // so a list cut short by an error is not returned.
        if (rc != SQLITE_DONE) fail("cannot read the board");
        return entries;
    }

    std::int64_t countAbove(int score, std::optional<std::int64_t> day) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* s = start(day ? queries::AboveDay : queries::AboveAll);
        // The score's position depends on the query: it is $2 after the day in AboveDay and $1 in
        // AboveAll, and the increment moves it along.
        int at = 1;
        if (day) sqlite3_bind_int64(s, at++, *day);
        sqlite3_bind_int64(s, at, score);
        // COUNT(*) gives a row even for an empty table, so no row means that the query failed.
        if (sqlite3_step(s) != SQLITE_ROW) fail("cannot count the scores above");
        return sqlite3_column_int64(s, 0);
    }

private:
    // Clears what the previous use left before handing the statement out: SQLite does not accept
    // new bindings on one that has been stepped and not reset. The caller must hold mutex_.
    sqlite3_stmt* start(queries::Query q) {
        sqlite3_stmt* s = statements_[q];
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(std::string("cannot run ") + sql);
    }
    [[noreturn]] void fail(const std::string& what) {
        // The message belongs to the connection and changes with its next call, so it is copied
        // into the exception here.
        throw StoreError("SQLite: " + what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, queries::kQueryCount> statements_{};
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<ScoreStore> openSqliteStore(const std::string& folder) { return std::make_unique<SqliteStore>(folder); }
