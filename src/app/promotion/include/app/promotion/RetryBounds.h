// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The one number the promotion's retry rules are counted in.
#pragma once

// The bound on one rotation's image downloads, and half the bound on the list's retries.
constexpr int REQ_RETRY_TIMES = 10;
