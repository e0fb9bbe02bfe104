// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/LayoutLoader.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonLimits.h"
#include "engine/scene/LayoutButton.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "engine/scene/Sprite.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
using nlohmann::json;

// Menus nest three or four levels; a tree far deeper is not a layout.
constexpr int kMaxWidgetDepth = 16;

// Thrown anywhere in the recursion of build() and caught in parseLayout(), which turns the message
// into the error of its result.
struct BadWidget {
    std::string message;
};

// The fallback stands in only for a missing key. A key that is there with the wrong type, null
// included, is an error, so a slip in the file is reported and not papered over.
Vec2 pairOr(const json& w, const char* key, Vec2 fallback, const std::string& where) {
    if (!w.contains(key)) return fallback;
    const json& v = w[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw BadWidget{where + ": \"" + key + "\" must be an array of two numbers"};
    return {v[0].get<double>(), v[1].get<double>()};
}

std::string stringOr(const json& w, const char* key, const std::string& fallback, const std::string& where) {
    if (!w.contains(key)) return fallback;
    if (!w[key].is_string()) throw BadWidget{where + ": \"" + key + "\" must be a string"};
    return w[key].get<std::string>();
}

// Builds one widget and, through itself, its children. The path grows by each widget's name for
// use in errors: in "menu.json", a button "play" under a root "main" is reported as
// "menu.json/main/play". A widget without a name adds nothing, so its errors carry its parent's
// path.
std::shared_ptr<Node> build(TextureCache& textures, const json& w, const std::string& path, int depth) {
    // The root has depth 1, so 16 levels pass and the 17th is refused. Checking before anything
    // else also bounds the recursion.
    if (depth > kMaxWidgetDepth)
        throw BadWidget{path + ": widgets nested deeper than " + std::to_string(kMaxWidgetDepth) + " levels"};
    if (!w.is_object()) throw BadWidget{path + ": a widget must be a JSON object"};
    std::string name = stringOr(w, "name", "", path);
    // Names from the file reach the log: shown escaped and cut.
    std::string where = path + (name.empty() ? "" : "/" + printableText(name, 64));
    std::string kind = stringOr(w, "kind", "", where);

    std::shared_ptr<Node> node;
    if (kind == "panel") {
        node = Node::create();
        Vec2 size = pairOr(w, "size", {0, 0}, where);
        node->setContentSize({size.x, size.y});
        node->setAnchor({0, 0});
    } else if (kind == "image") {
        node = Sprite::create(textures, stringOr(w, "image", "", where));
    } else if (kind == "button") {
        std::string normal = stringOr(w, "normal", "", where);
        // Without a "pressed" picture the button keeps its normal one while held.
        node = std::make_shared<LayoutButton>(textures, normal, stringOr(w, "pressed", normal, where));
    } else {
        throw BadWidget{where + ": unknown widget kind \"" + printableText(kind, 64) + "\" (panel, image or button)"};
    }
    // The node gets the name as the file has it, not the escaped form, so lookups by name match
    // the file.
    node->setName(name);
    if (w.contains("tag")) {
        if (!w["tag"].is_number_integer()) throw BadWidget{where + ": \"tag\" must be an integer"};
        node->setTag(w["tag"].get<int>());
    }
    node->setPosition(pairOr(w, "position", {0, 0}, where));
    // The fallback is the anchor the node already has: a panel keeps the {0, 0} set above, other
    // kinds what their class chose.
    node->setAnchor(pairOr(w, "anchor", node->anchor(), where));
    node->setScale(pairOr(w, "scale", {1, 1}, where));
    if (w.contains("visible")) {
        if (!w["visible"].is_boolean()) throw BadWidget{where + ": \"visible\" must be true or false"};
        node->setVisible(w["visible"].get<bool>());
    }
    if (w.contains("children")) {
        if (!w["children"].is_array()) throw BadWidget{where + ": \"children\" must be an array"};
        for (const json& c : w["children"]) {
            auto child = build(textures, c, where, depth + 1);
            // build() has accepted c by now, so it is known to be an object. Unlike "tag", a "z"
            // that is not an integer counts as 0 and raises no error.
            int z = c.contains("z") && c["z"].is_number_integer() ? c["z"].get<int>() : 0;
            // Children with equal z keep the order of the file, because addChild() numbers them as
            // they arrive.
            node->addChild(child, z);
        }
    }
    return node;
}

// The string under `key`, or "" when there is none.
std::string stringAt(const json& w, const char* key) {
    // Unlike stringOr(), this never throws for a wrong type: the caller only gathers names and
    // leaves complaints to build().
    auto found = w.find(key);
    return found != w.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Depth first, as build() visits the widgets; whatever build() would refuse is passed over.
void collectPictures(const json& w, int depth, std::vector<std::string>& out) {
    if (depth > kMaxWidgetDepth || !w.is_object()) return;
    const std::string kind = stringAt(w, "kind");
    // A button lists just the picture it shows at first; its "pressed" one is not gathered.
    std::string picture = kind == "image" ? stringAt(w, "image") : kind == "button" ? stringAt(w, "normal") : "";
    // Names are not made unique: a picture used by two widgets appears twice.
    if (!picture.empty()) out.push_back(std::move(picture));
    auto children = w.find("children");
    if (children == w.end() || !children->is_array()) return;
    for (const json& c : *children) collectPictures(c, depth + 1, out);
}
}  // namespace

// Finds the pictures without building any node. A missing, unreadable or malformed file gives an
// empty list, and the reason in `why` is dropped; loadLayout() is the one that reports it.
std::vector<std::string> layoutPictures(FileUtils& files, const std::string& fileName) {
    std::vector<std::string> pictures;
    if (!files.isFileExist(fileName)) return pictures;
    std::optional<std::string> text = files.readFile(fileName);
    std::string why;
    std::optional<json> parsed = text ? parseLimitedJson(*text, why) : std::nullopt;
    // Starts at depth 1 like parseLayout(), so both stop at the same level.
    if (parsed && parsed->is_object() && parsed->contains("root")) collectPictures((*parsed)["root"], 1, pictures);
    return pictures;
}

LayoutResult parseLayout(TextureCache& textures, const std::string& text, const std::string& fileName) {
    std::string why;
    std::optional<json> parsed = parseLimitedJson(text, why);
    if (!parsed) return {nullptr, fileName + ": " + why};
    const json& doc = *parsed;
    if (!doc.is_object()) return {nullptr, fileName + ": not a JSON object"};
    if (!doc.contains("root")) return {nullptr, fileName + ": no \"root\" widget"};
    // When a widget deep in the tree is refused, the nodes built so far are released as the
    // exception unwinds, and the caller gets a null node with the message, never half a layout.
    try {
        return {build(textures, doc["root"], fileName, 1), ""};
    } catch (const BadWidget& bad) {
        return {nullptr, bad.message};
    }
}

LayoutResult loadLayout(FileUtils& files, TextureCache& textures, const std::string& fileName) {
    // Asked first, so a device or a folder in the way is named for what it is, not as missing.
    std::string kind = files.nonFileFor(fileName);
    if (!kind.empty()) return {nullptr, fileName + ": the layout file is " + kind + ", not a regular file"};
    std::string path = files.fullPathForFilename(fileName);
    if (path.empty()) return {nullptr, fileName + ": layout file not found"};
    auto text = files.readFile(path);
    if (!text) return {nullptr, fileName + ": cannot read the layout file"};
    // Errors name the file as the caller gave it, not the full path it was found under.
    return parseLayout(textures, *text, fileName);
}

}  // namespace engine
