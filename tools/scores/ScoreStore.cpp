// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "Stores.h"

// Searching backwards from position 0 can match only at the start, making this a prefix test;
// connections matters to PostgreSQL alone.
std::unique_ptr<ScoreStore> openScoreStore(const std::string& database, std::size_t connections) {
    for (const char* scheme : {"postgresql://", "postgres://"})
        if (database.rfind(scheme, 0) == 0) return openPostgresStore(database, connections);
    return openSqliteStore(database);
}
