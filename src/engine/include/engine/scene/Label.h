// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A line of text in a system font; its picture is made again only when the text or font changes.
#pragma once

#include "engine/scene/Node.h"
#include "engine/render/Texture.h"

namespace engine {

class Fonts;

class Label : public Node {
public:
    // The label keeps the fonts it is made with for the texts it shows later.
    static std::shared_ptr<Label> create(Fonts& fonts, const std::string& text, const std::string& fontName,
                                         double fontSize);
    Label(Fonts& fonts, const std::string& text, const std::string& fontName, double fontSize);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const Texture* texture() const { return texture_.get(); }

protected:
    void draw(Canvas& canvas, const Transform& world, uint8_t opacity) const override;
    std::optional<std::string> dumpText() const override { return text_; }

private:
    void renderText();

    Fonts& fonts_;
    std::string text_;
    std::string fontName_;
    double fontSize_;
    TexturePtr texture_;
};

}  // namespace engine
