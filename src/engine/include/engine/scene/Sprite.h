// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A node that shows an image file; anchored at its centre unless told otherwise.
#pragma once

#include "engine/scene/Node.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache;

class Sprite : public Node {
public:
    // A missing image leaves an empty sprite of size zero (the cache has logged the error). The
    // sprite keeps the cache it is made with for the images it shows later.
    static std::shared_ptr<Sprite> create(TextureCache& textures, const std::string& imageName);
    Sprite(TextureCache& textures, const std::string& imageName);
    const char* typeName() const override { return "Sprite"; }

    void setImage(const std::string& imageName);
    const std::string& imageName() const { return imageName_; }

protected:
    void draw(Canvas& canvas, const Transform& world, uint8_t opacity) const override;
    std::optional<std::string> dumpImage() const override { return imageName_; }

private:
    TextureCache& textures_;
    std::string imageName_;
    TexturePtr texture_;
};

// Draws `texture` over the node's content rectangle.
void drawTextureOver(Canvas& canvas, const Texture& texture, Size size, const Transform& world, Color3B tint,
                     uint8_t opacity);

}  // namespace engine
