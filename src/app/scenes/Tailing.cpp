// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/Tailing.h"

void Tailing::onUpdate(double dt) {
    op -= 255 * dt;
    if (op < 0) op = 0;
    setOpacity(op);
    p = p + p_acc * dt;
    setPosition(position() + p * dt);
}
