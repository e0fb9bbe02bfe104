// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Builds a widget tree from a layout file: panels, images and layout buttons.
#pragma once

#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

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
// The pictures a layout shows once built (its images and its buttons' normal faces), in the order
// it asks for them, so they can be decoded ahead; none, silently, for a file that is not a layout.
std::vector<std::string> layoutPictures(FileUtils& files, const std::string& fileName);
// The same from the text of a layout file; `fileName` only names it in errors.
LayoutResult parseLayout(TextureCache& textures, const std::string& text, const std::string& fileName);

}  // namespace engine
