// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Web builds only: hands a file of the game's file system to the player through the browser.
#pragma once

#include <string>

namespace engine {

class Log;

enum class BrowserShareResult { SharedSheet, Downloaded, Missing };

// Offers the JPEG picture at `path` as `fileName` through the browser's share sheet where it has
// one that takes files (phones), with `text` and the page's address beside it, else as a download.
// Missing when there is no such file.
BrowserShareResult offerPicture(Log& log, const std::string& path, const std::string& fileName,
                                const std::string& text);

}  // namespace engine
