// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The shared store: PostgreSQL through libpq, a few connections that each prepare the queries once,
// so many stateless service processes can share one database.
#include "Stores.h"

#include "Queries.h"

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Lets a PGresult be freed on every way out of a scope, including the throws in prepare, fail and
// execute.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// A pool of connections kept in idle_. Each query goes through execute, which takes a connection,
// runs a prepared statement by name and gives the connection back, so a thread has its connection
// to itself while it uses it. When all are out, callers wait in take. A connection put into the
// pool must carry the prepared statements of queries::kText, or have lost its link, in which case
// execute resets it and prepares them again.
class PostgresStore : public ScoreStore {
public:
    PostgresStore(std::string url, std::size_t connections) : url_(std::move(url)) {
        // A constructor that throws does not get its destructor run, so the connections opened so
        // far are closed here.
        try {
            open(connections);
        } catch (...) {
            for (PGconn* c : idle_) PQfinish(c);
            throw;
        }
    }
    ~PostgresStore() override {
        for (PGconn* c : idle_) PQfinish(c);
    }

    bool add(const StoredRun& run) override {
        // Parameters travel as text. These strings must outlive the execute call, which gets bare
        // pointers into them.
        std::string score = std::to_string(run.score), day = std::to_string(run.day), at = std::to_string(run.at);
        Result r = execute(queries::Insert, {run.name.c_str(), score.c_str(), day.c_str(), at.c_str(), run.digest.c_str()},
                           PGRES_COMMAND_OK);
        // The insert does nothing when the digest is stored already: the command still succeeds
        // but reports "0" rows instead of "1", which is how a repeated run is told from a new one.
        return std::string(PQcmdTuples(r.get())) == "1";
    }

    std::vector<BoardEntry> top(std::optional<std::int64_t> day) override {
        // Kept outside the conditional below so that the pointer passed for the day stays valid
        // during the query.
        std::string d = day ? std::to_string(*day) : std::string();
        Result r = day ? execute(queries::TopDay, {d.c_str()}, PGRES_TUPLES_OK) : execute(queries::TopAll, {}, PGRES_TUPLES_OK);
        std::vector<BoardEntry> entries;
        // Rows come in the order the query sorted them, best first; column 0 is the name and
        // column 1 the score, both as text.
        for (int i = 0; i < PQntuples(r.get()); ++i)
            entries.push_back({PQgetvalue(r.get(), i, 0), std::stoi(PQgetvalue(r.get(), i, 1))});
        return entries;
    }

    std::int64_t countAbove(int score, std::optional<std::int64_t> day) override {
        std::string s = std::to_string(score), d = day ? std::to_string(*day) : std::string();
        // The parameter order follows the query text: the day is $1 and the score $2 in AboveDay,
        // while the score is $1 in AboveAll.
        Result r = day ? execute(queries::AboveDay, {d.c_str(), s.c_str()}, PGRES_TUPLES_OK)
                       : execute(queries::AboveAll, {s.c_str()}, PGRES_TUPLES_OK);
        // COUNT(*) yields one row even when nothing matches, so row 0 can be read without a check.
        return std::stoll(PQgetvalue(r.get(), 0, 0));
    }

private:
    // The schema on the first connection, then every connection with its prepared queries.
    void open(std::size_t connections) {
        for (std::size_t i = 0; i < connections; ++i) {
            PGconn* c = connect();
            // Goes into idle_ before the schema and the queries run, so that the constructor's
            // handler closes this connection too if one of them fails. No lock is needed, as no
            // other thread has the store yet.
            idle_.push_back(c);
            if (i == 0) {
                // The schema has to be in place before prepare, because the server resolves table
                // names when it prepares a statement. Once is enough, since the connections share
                // the database.
                for (const char* statement : queries::kSchema) {
                    Result r(PQexec(c, statement));
                    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) fail(c, std::string("cannot run ") + statement);
                }
            }
            prepare(c);
        }
    }
    // Built from the query's number, so prepare and execute arrive at the same name, such as
    // "borin_q0" for Insert.
    static std::string statementName(int q) { return "borin_q" + std::to_string(q); }

    PGconn* connect() {
        PGconn* c = PQconnectdb(url_.c_str());
        // PQconnectdb reports failure through the status and still hands back an object, which
        // holds the message and must be finished. The message is therefore copied before PQfinish
        // frees it.
        if (PQstatus(c) != CONNECTION_OK) {
            std::string why = PQerrorMessage(c);
            PQfinish(c);
            if (!why.empty() && why.back() == '\n') why.pop_back();
            throw StoreError("PostgreSQL: cannot connect: " + why);
        }
        return c;
    }
    void prepare(PGconn* c) {
        for (int q = 0; q < queries::kQueryCount; ++q) {
            // No parameter types are given, so the server infers them from the columns each
            // parameter is compared with or stored in.
            Result r(PQprepare(c, statementName(q).c_str(), queries::kText[q], 0, nullptr));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) fail(c, std::string("cannot prepare ") + queries::kText[q]);
        }
    }
    // Leaves the connection alone: its owner, the constructor or execute, decides what becomes of
    // it. libpq ends its messages with a newline, which is cut for the one-line log.
    [[noreturn]] static void fail(PGconn* c, const std::string& what) {
        std::string message = "PostgreSQL: " + what + ": " + (c ? PQerrorMessage(c) : "out of memory");
        if (!message.empty() && message.back() == '\n') message.pop_back();
        throw StoreError(message);
    }

    // Runs a prepared query on an idle connection; a broken connection is made anew once.
    Result execute(queries::Query q, std::vector<const char*> params, ExecStatusType expected) {
        PGconn* c = take();
        // At most two tries. The first failure on a broken link leads to a reset and a second try;
        // a failure on a working link, or on the second try, is thrown.
        for (int attempt = 0;; ++attempt) {
            // Null lengths and formats mean that the parameters are NUL-terminated text, and the
            // final 0 asks for text results, which the callers turn into numbers.
            Result r(PQexecPrepared(c, statementName(q).c_str(), static_cast<int>(params.size()), params.data(), nullptr,
                                    nullptr, 0));
            if (PQresultStatus(r.get()) == expected) {
                give(c);
                return r;
            }
            // On a working link the fault lies with the query itself, and running it again would
            // not help.
            if (PQstatus(c) == CONNECTION_OK || attempt > 0) {
                // Copied before give, after which another thread may be using the connection.
                std::string why = std::string("query failed: ") + PQresultErrorMessage(r.get());
                give(c);
                throw StoreError("PostgreSQL: " + why);
            }
            // A reset starts a new server session, and prepared statements belong to a session, so
            // they are made again before the retry. If the reset fails, the loop's second try
            // fails as well and throws.
            PQreset(c);
            if (PQstatus(c) == CONNECTION_OK) {
                try {
                    prepare(c);
                } catch (...) {
                    // The connection returns to the pool even in failure; otherwise each error
                    // would shrink the pool until take waited for good.
                    give(c);
                    throw;
                }
            }
        }
    }
    PGconn* take() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is checked again on each wake-up, since another thread may have taken the
        // connection that was freed.
        freed_.wait(lock, [this] { return !idle_.empty(); });
        PGconn* c = idle_.back();
        idle_.pop_back();
        return c;
    }
    void give(PGconn* c) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back(c);
        }
        // One connection serves one waiter, so one is woken, and after the lock is released so
        // that it need not wait for it.
        freed_.notify_one();
    }

    std::string url_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<PGconn*> idle_;
};

}  // namespace

// At least one connection: with an empty pool, the first query would wait in take without end.
std::unique_ptr<ScoreStore> openPostgresStore(const std::string& url, std::size_t connections) {
    return std::make_unique<PostgresStore>(url, connections < 1 ? 1 : connections);
}
