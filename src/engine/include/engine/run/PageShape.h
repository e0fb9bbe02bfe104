// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The device model a browser's page reports: a page has none of its own, so it reports the model
// whose screen it resembles when the game starts.
#pragma once

#include "engine/scene/Geometry.h"

#include <string>

namespace engine {

// Upright pages from 0.69 to 0.85 units wide for each unit of height are near an iPad's 3:4 (0.75)
// and report "ipad": the iPad's own page, its newer models' 0.69 to 0.72, and room for a browser's
// bars. Every other shape keeps `otherwise`: a 2:3 tablet (0.67), every phone, and a page wider
// than tall.
std::string modelForPageShape(Size page, const std::string& otherwise);

// The page's size now, in CSS pixels. Only a browser's build has it.
Size pageSize();

}  // namespace engine
