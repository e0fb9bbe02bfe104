// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion's start while the title screen is built: one client per process, one list per launch.
#pragma once

#include "app/AppState.h"
#include "app/ObjectRegistry.h"
#include "app/promotion/PromotionContext.h"

// Creates the client under "http" once, and asks for the list on every launch but the first after
// installation; does nothing at all while the promotion is turned off in the settings.
void startPromotion(AppState& state, ObjectRegistry& registry, const PromotionContext& context);
