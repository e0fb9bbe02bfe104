// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Where accepted scores are kept: SQLite in a data folder, or a shared PostgreSQL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct BoardEntry {
    std::string name;
    int score = 0;
};

struct StoredRun {
    std::string name;
    int score = 0;
    std::int64_t day = 0;  // days since the epoch, UTC
    std::int64_t at = 0;   // seconds since the epoch
    std::string digest;    // of the run's record
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // False when a run with this digest is stored already. Throws StoreError when the store fails.
    virtual bool add(const StoredRun& run) = 0;
    // The ten best, of one day or of all time.
    virtual std::vector<BoardEntry> top(std::optional<std::int64_t> day) = 0;
    // How many stored scores are higher than `score`, of one day or of all time.
    virtual std::int64_t countAbove(int score, std::optional<std::int64_t> day) = 0;
};

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "postgresql://..." (or "postgres://...") opens PostgreSQL; anything else is a folder that holds
// scores.sqlite. Throws StoreError when the store cannot be opened.
std::unique_ptr<ScoreStore> openScoreStore(const std::string& database, std::size_t connections);
