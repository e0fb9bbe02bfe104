// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/Triangle.h"

void Triangle::updateReality() {
    for (int i = 0; i < vertex; ++i) arr_reality[i] = arr_original[i] + position();
}
