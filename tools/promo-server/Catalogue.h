// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion service's catalogue: a folder holding "catalogue.json", a list of entries, and their images.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CatalogueEntry {
    std::string appName;
    std::string imgName;  // the image's path on the service, under /harbisle/
    std::string linkAndroid;
    std::string linkIos;
    std::filesystem::path image;    // the picture served for imgName
    std::filesystem::path imageCn;  // served to a Chinese device when present
};

// Reads `dir`/catalogue.json. Every entry is an object with the texts "appName", "imgName",
// "image", "link_android" and "link_ios", and optionally "image_cn"; an image is a plain file name
// in `dir`. Returns nothing and says why in `error` when anything is missing or malformed.
std::optional<std::vector<CatalogueEntry>> loadCatalogue(const std::filesystem::path& dir, std::string& error);
