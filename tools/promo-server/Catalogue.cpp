// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "Catalogue.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>

namespace {

// An image path that the game can name a cache file after and a URL can carry as it is.
bool safeImgName(const std::string& name) {
    // The empty test comes first because front() needs a character. ".." is refused anywhere in
    // the name, so "a..b.png" fails as well as "../b.png".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    // Bytes are taken as unsigned because isalnum is undefined for the negative values a plain
    // char may give from 0x80 up.
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '/' && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

// A plain file name inside the catalogue folder, never a path out of it.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

std::optional<std::vector<CatalogueEntry>> loadCatalogue(const std::filesystem::path& dir, std::string& error) {
    const std::filesystem::path path = dir / "catalogue.json";
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    // With exceptions off, bad JSON gives a discarded value that is not an array, so broken text
    // and a lone object end in the same error.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_array()) {
        error = path.string() + " is not a JSON list";
        return std::nullopt;
    }
    std::vector<CatalogueEntry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        const std::string where = path.string() + ": entry " + std::to_string(i + 1);
        // An absent optional key passes and leaves `out` as it was. A key that is present must
        // hold a string even when optional, so a null "image_cn" fails the load.
        auto text = [&](const char* key, std::string& out, bool required) {
            if (!item.is_object() || !item.contains(key)) return !required;
            if (!item[key].is_string()) return false;
            out = item[key].get<std::string>();
            return true;
        };
        CatalogueEntry entry;
        std::string image, imageCn;
        if (!text("appName", entry.appName, true) || !text("imgName", entry.imgName, true) ||
            !text("link_android", entry.linkAndroid, true) || !text("link_ios", entry.linkIos, true) ||
            !text("image", image, true) || !text("image_cn", imageCn, false)) {
            error = where + " needs the texts appName, imgName, image, link_android and link_ios";
            return std::nullopt;
        }
        if (!safeImgName(entry.imgName)) {
            error = where + ": imgName \"" + entry.imgName + "\" may hold only letters, digits and / . _ -";
            return std::nullopt;
        }
        for (const std::string* name : {&image, &imageCn}) {
            // The address tells the two names apart: an empty image_cn is skipped, while an empty
            // image goes on and fails plainFileName.
            if (name->empty() && name == &imageCn) continue;
            std::error_code ec;
            // plainFileName goes first, so no name with a separator is looked up on disk. With
            // `ec`, a failed lookup counts as no file instead of throwing.
            if (!plainFileName(*name) || !std::filesystem::is_regular_file(dir / *name, ec)) {
                error = where + ": no image file \"" + *name + "\" in " + dir.string();
                return std::nullopt;
            }
        }
        entry.image = dir / image;
        if (!imageCn.empty()) entry.imageCn = dir / imageCn;
        entries.push_back(std::move(entry));
    }
    // An empty list is a success with no entries, unlike nullopt.
    return entries;
}
