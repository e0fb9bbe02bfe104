// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/scene/Node.h"

#include "engine/scene/Action.h"
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the scene tree and draws it. A node owns its children through shared pointers and knows
// its parent by a plain pointer, which is cleared when the child is removed or the parent dies.
// visit() walks down, combining transforms and opacity, while worldTransform() and the visibility
// check for touches walk up. Child order is settled late: changes set a dirty flag, and children()
// sorts before it hands out the list. A frame clock passed down the tree lets stepActions() tell
// actions begun in the current frame from older ones.
const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

Node::~Node() {
    // A child held elsewhere can outlive this node, and its parent pointer would then dangle.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::addChild(const Ptr& child, int z, int tag) {
    if (!child || child.get() == this) return;
    // Moving a node goes through removeChild(), which stops the actions of the node and everything
    // below it.
    if (child->parent_) child->removeFromParent();
    child->parent_ = this;
    if (clock_ && !child->clock_) child->useClock(*clock_);
    child->z_ = z;
    if (tag != kNoTag) child->tag_ = tag;
    // Ever-rising numbers make children with equal z draw in the order they were added, even after
    // z has changed and changed back.
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const Ptr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Ptr keep = *it;  // keeps the child alive while it is taken apart
    children_.erase(it);
    keep->parent_ = nullptr;
    // Stops the actions of the whole subtree; adding the node again does not bring them back.
    keep->cleanup();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::cleanup() {
    stopAllActions();
    for (auto& c : children_) c->cleanup();
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr& a, const Ptr& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live list, so a caller must not add or remove children while looping
// over it.
const std::vector<Node::Ptr>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    // Goes depth first in draw order, so of several nodes with the same name the first one on that
    // walk is returned.
    for (const auto& c : children()) {
        if (Node* found = c->findByName(name)) return found;
    }
    return nullptr;
}

void Node::setZOrder(int z) {
    z_ = z;
    // Only marks the order as stale; the sort waits for the next children(), so many changes cost
    // one sort.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::setOpacity(double o) {
    double r = std::round(o);
    // Clamped before the cast, since converting a double outside the range of uint8_t is
    // undefined: 254.6 gives 255, 300 gives 255 and -3 gives 0.
    setOpacity(static_cast<uint8_t>(std::clamp(r, 0.0, 255.0)));
}

Transform Node::localTransform() const {
    Vec2 anchorPoint{anchor_.x * size_.width, anchor_.y * size_.height};
    // A node placed by its corner still scales about its anchor.
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchorPoint : position_;
    // Shifts the box so that the anchor stays put under scaling. With width 100, anchor 0.5, scale
    // 2 and x 200, the offset is 200 - 50 * 2 = 100, so the box spans 100 to 300 around 200.
    return {scale_.x, scale_.y, origin.x - anchorPoint.x * scale_.x, origin.y - anchorPoint.y * scale_.y};
}

Transform Node::worldTransform() const {
    Transform t = localTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->localTransform());
    return t;
}

Rect Node::boundingBox() const {
    Transform t = localTransform();
    Vec2 a = t.apply({0, 0});
    Vec2 b = t.apply({size_.width, size_.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return;
    // The stamp makes stepActions() pass over the action in the frame it was begun in. Without a
    // clock yet, useClock() stamps it later.
    if (clock_) action->stampStart(clock_->frame);
    actions_.push_back(std::move(action));
}

void Node::useClock(const ActionClock& clock) {
    clock_ = &clock;
    // Actions run before the node joined the tree count from the frame it joined in.
    for (auto& a : actions_)
        if (!a->isStamped()) a->stampStart(clock.frame);
    // A child that already has a clock keeps it, and the walk does not go below it.
    for (auto& c : children_)
        if (!c->clock_) c->useClock(clock);
}

void Node::stopAllActions() { actions_.clear(); }

void Node::stepActions(double dt) {
    if (actions_.empty()) return;
    // A call-back may add actions, stop them or remove this node: keep both alive while stepping, and
    // walk by index, since the list may grow (new actions wait for the next frame) or be emptied.
    Ptr self = shared_from_this();
    for (size_t i = 0; i < actions_.size(); ++i) {
        std::shared_ptr<Action> a = actions_[i];
        // Without a clock there is no frame to compare with, so the action advances at once.
        if (!clock_ || !a->startedIn(clock_->frame)) a->advance(this, dt);
    }
    // Finished actions leave only after the loop, so the indexes above stay valid while call-backs
    // run.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const auto& a) { return a->isDone(); }),
                   actions_.end());
}

bool Node::canReceiveTouches() const {
    // Pausing counts for this node alone, whereas one hidden ancestor is enough to shut touches
    // out.
    if (!touchEnabled_ || paused_ || !touchHandler_) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

bool Node::hitTest(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    // The edges belong to the node: with a width of 100, both x = 0 and x = 100 hit.
    return local.x >= 0 && local.y >= 0 && local.x <= size_.width && local.y <= size_.height;
}

void Node::visit(Canvas& canvas, const Transform& parentWorld, double parentOpacity) const {
    if (!visible_) return;
    Transform world = localTransform().then(parentWorld);
    // Opacity stays a double on the way down and is rounded only for draw(), so rounding does not
    // add up over the levels. Two nested nodes at 128 under a full 255 give 128 and then about 64.
    double displayed = parentOpacity * opacity_ / 255.0;
    // Without cascading, the children see the parent's opacity as if this node had none of its
    // own.
    double forChildren = cascadeOpacity_ ? displayed : parentOpacity;
    const auto& kids = children();
    size_t i = 0;
    // The list is sorted by z, so the children below zero come first and are drawn behind the
    // node; the same index then carries on with those in front.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(canvas, world, forChildren);
    draw(canvas, world, static_cast<uint8_t>(std::lround(displayed)));
    for (; i < kids.size(); ++i) kids[i]->visit(canvas, world, forChildren);
}

nlohmann::json Node::dump() const {
    nlohmann::json j;
    j["type"] = typeName();
    j["name"] = name_;
    j["tag"] = tag_;
    j["x"] = position_.x;
    j["y"] = position_.y;
    j["anchor"] = {anchor_.x, anchor_.y};
    j["size"] = {size_.width, size_.height};
    j["scale"] = {scale_.x, scale_.y};
    j["z"] = z_;
    j["opacity"] = opacity_;
    j["visible"] = visible_;
    auto image = dumpImage();
    // Null when there is no image, so the key is present for every node.
    j["image"] = image ? nlohmann::json(*image) : nlohmann::json(nullptr);
    auto text = dumpText();
    j["text"] = text ? nlohmann::json(*text) : nlohmann::json(nullptr);
    j["children"] = nlohmann::json::array();
    for (const auto& c : children()) j["children"].push_back(c->dump());
    return j;
}

Scene::Scene(std::string className, Size size) : className_(std::move(className)) { setContentSize(size); }

}  // namespace engine
