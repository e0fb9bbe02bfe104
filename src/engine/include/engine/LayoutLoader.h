// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Builds a widget tree from a layout file: panels, images and layout buttons.
#pragma once

#include "Node.h"

#include <memory>
#include <string>

namespace engine {

class FileUtils;
class TextureCache;

struct LayoutResult {
    std::shared_ptr<Node> root;  // null when the file could not be read or parsed
    std::string error;           // names the file and the widget at fault
};

// `fileName` is looked up through the resource search paths, the images through `textures`. The
// format is documented in docs/layout.md.
LayoutResult loadLayout(FileUtils& files, TextureCache& textures, const std::string& fileName);
// The same from the text of a layout file; `fileName` only names it in errors.
LayoutResult parseLayout(TextureCache& textures, const std::string& text, const std::string& fileName);

}  // namespace engine
