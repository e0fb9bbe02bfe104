// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/Stone.h"

void Stone::onUpdate(double dt) {
    p = p + p_acc * dt;
    setPosition(position() + p * dt);
}
