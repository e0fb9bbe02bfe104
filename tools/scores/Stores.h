// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The two stores behind openScoreStore().
#pragma once

#include "ScoreStore.h"

std::unique_ptr<ScoreStore> openSqliteStore(const std::string& folder);
std::unique_ptr<ScoreStore> openPostgresStore(const std::string& url, std::size_t connections);
