// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/web/BrowserShare.h"

#include "engine/log/Log.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

namespace engine {

namespace {

// clang-format off
// 1: the share sheet was asked for, 0: downloaded. The share sheet answers later; a player who
// closes it has chosen not to share, which is no error.
// The page's address goes without its query, which holds the player's own options.
EM_JS(int, borin_offer_picture, (const char* pathText, const char* nameText, const char* shareText), {
    const bytes = FS.readFile(UTF8ToString(pathText));
    const name = UTF8ToString(nameText);
    const file = new File([bytes], name, { type: "image/jpeg" });
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
        const page = location.origin + location.pathname;
        navigator.share({ files: [file], text: UTF8ToString(shareText), url: page }).catch((e) => {
            if (e && e.name !== "AbortError") console.warn("borin: the share sheet failed: " + e);
        });
        return 1;
    }
    const url = URL.createObjectURL(file);
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return 0;
});
// clang-format on

}  // namespace

BrowserShareResult offerPicture(Log& log, const std::string& path, const std::string& fileName,
                                const std::string& text) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return BrowserShareResult::Missing;
    bool sheet = borin_offer_picture(path.c_str(), fileName.c_str(), text.c_str());
    log.info(std::string("share picture ") + (sheet ? "offered to the share sheet" : "downloaded") + " as " + fileName);
    return sheet ? BrowserShareResult::SharedSheet : BrowserShareResult::Downloaded;
}

}  // namespace engine
