// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The scene graph: nodes with tag, name, z-order, transform, opacity, tint, visibility, actions and touch.
#pragma once

#include "engine/scene/Geometry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Action;
struct ActionClock;
class Canvas;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

const char* touchPhaseName(TouchPhase phase);

constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;
    // Returns true on "began" to claim the touch; `location` is in design units.
    using TouchHandler = std::function<bool(TouchPhase phase, Vec2 location)>;

    static Ptr create() { return std::make_shared<Node>(); }
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The engine class, as the node dump names it.
    virtual const char* typeName() const { return "Node"; }

    // Tree. Children are kept in drawing order: by z, then by order of adding.
    void addChild(const Ptr& child, int z = 0, int tag = kNoTag);
    void removeChild(Node* child);
    void removeFromParent();
    Node* parent() const { return parent_; }
    const std::vector<Ptr>& children() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree, this node included.
    Node* findByName(const std::string& name);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int zOrder() const { return z_; }
    void setZOrder(int z);

    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(double x, double y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return size_; }
    void setContentSize(Size s) { size_ = s; }
    Vec2 scale() const { return scale_; }
    void setScale(double s) { scale_ = {s, s}; }
    void setScale(Vec2 s) { scale_ = s; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t o) { opacity_ = o; }
    // Fractional opacity, rounded to the nearest level and clamped to 0..255.
    void setOpacity(double o);
    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Whether children are drawn at this node's opacity times their own (the default), or at their
    // own alone, as on a dimming layer that holds opaque pictures.
    void setCascadeOpacityEnabled(bool cascade) { cascadeOpacity_ = cascade; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // A paused node runs no actions and gets no touches; its children are left alone.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Transforms: local is parent-from-node; world is design-from-node.
    Transform localTransform() const;
    Transform worldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const { return worldTransform().apply(local); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldTransform().inverse(world); }
    // The content rectangle in the parent's coordinates.
    Rect boundingBox() const;

    // Actions. Removing a node from its parent stops its actions and those of its subtree.
    void runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    size_t numberOfRunningActions() const { return actions_.size(); }
    // Called once a frame by the director for nodes of the running scene that are not paused.
    void stepActions(double dt);
    // The frame count actions go by, from the director; a node added to a tree takes its tree's.
    void useClock(const ActionClock& clock);

    // Touch. A node gets touches only while enabled, visible (with its ancestors) and not paused.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchHandler(TouchHandler handler) { touchHandler_ = std::move(handler); }
    const TouchHandler& touchHandler() const { return touchHandler_; }
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool swallowsTouches() const { return swallowTouches_; }
    // Several touches held on this node at once reach it as one: "began" when the first lands,
    // "ended" only when the last one lifts.
    void setFingersAsOne(bool asOne) { fingersAsOne_ = asOne; }
    bool fingersAsOne() const { return fingersAsOne_; }
    bool canReceiveTouches() const;
    // Whether a touch at `world` (design units) lands on this node; by default its content rectangle.
    virtual bool hitTest(Vec2 world) const;

    // Drawing: negative z children first, then the node itself, then the others.
    void visit(Canvas& canvas, const Transform& parentWorld, double parentOpacity) const;

    // Scene lifecycle hooks, called on the scene when it starts and stops running.
    virtual void onEnter() {}
    virtual void onExit() {}

    // The node dump: one JSON object per node with its children nested.
    nlohmann::json dump() const;

protected:
    // Draws this node's own content; `world` maps its local coordinates to design units.
    virtual void draw(Canvas&, const Transform& /*world*/, uint8_t /*opacity*/) const {}
    virtual std::optional<std::string> dumpImage() const { return std::nullopt; }
    virtual std::optional<std::string> dumpText() const { return std::nullopt; }
    // Colour layers are placed by their lower-left corner whatever their anchor.
    bool ignoreAnchorForPosition_ = false;

private:
    void sortChildren() const;
    void cleanup();

    Node* parent_ = nullptr;
    mutable std::vector<Ptr> children_;
    mutable bool childrenDirty_ = false;
    unsigned long long arrival_ = 0;
    unsigned long long nextArrival_ = 0;

    int tag_ = kNoTag;
    std::string name_;
    int z_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    Vec2 scale_{1, 1};
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool cascadeOpacity_ = true;
    bool paused_ = false;

    std::vector<std::shared_ptr<Action>> actions_;
    const ActionClock* clock_ = nullptr;

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool fingersAsOne_ = false;
    TouchHandler touchHandler_;
};

// The root of a running tree; entered by the director. Touches anywhere on the screen land on it.
class Scene : public Node {
public:
    // A scene covers the design area of `size`.
    Scene(std::string className, Size size);
    const char* typeName() const override { return "Scene"; }
    const std::string& className() const { return className_; }
    bool hitTest(Vec2) const override { return true; }

private:
    std::string className_;
};

}  // namespace engine
