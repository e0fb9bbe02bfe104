// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The one schema and the one set of queries both stores prepare. Parameters are $1, $2, ... in
// order of first use, which SQLite and PostgreSQL number alike.
#pragma once

namespace queries {

// Each accepted run once: the digest of its record keeps a run from being sent twice.
inline constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS scores (name TEXT NOT NULL, score INTEGER NOT NULL, day BIGINT NOT NULL, "
    "at BIGINT NOT NULL, run TEXT NOT NULL UNIQUE)",
    "CREATE INDEX IF NOT EXISTS scores_all ON scores (score DESC, at)",
    "CREATE INDEX IF NOT EXISTS scores_day ON scores (day, score DESC, at)",
};

enum Query { Insert, TopAll, TopDay, AboveAll, AboveDay, kQueryCount };

// In the order of Query.
inline constexpr const char* kText[kQueryCount] = {
    "INSERT INTO scores (name, score, day, at, run) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (run) DO NOTHING",
    "SELECT name, score FROM scores ORDER BY score DESC, at LIMIT 10",
    "SELECT name, score FROM scores WHERE day = $1 ORDER BY score DESC, at LIMIT 10",
    "SELECT COUNT(*) FROM scores WHERE score > $1",
    "SELECT COUNT(*) FROM scores WHERE day = $1 AND score > $2",
};

}  // namespace queries
