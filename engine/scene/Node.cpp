/*
 * Keeps the scene tree: cached transforms, ordered children, and the passing of enter, exit,
 * cleanup and drawing from parent to child. Setters just mark the transform dirty, and it is
 * rebuilt when next read; child order is likewise sorted when next needed. A parent retains its
 * children, while a child points back without owning. Children join through addChild and leave
 * through detachChild, which enter and exit them if the tree is running. Actions and timers are
 * handed to the shared ActionManager and Scheduler under this node's address, so the destructor
 * has to withdraw them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

Node* Node::create() { return makeAutoreleased<Node>(); }

namespace {

size_t liveNodes = 0;

}  // namespace

Node::Node() { ++liveNodes; }

size_t Node::liveCount() { return liveNodes; }

Node::~Node() {
    --liveNodes;
    // The subclass parts are gone already: drop actions and timers without running their stop.
    ActionManager::shared().forgetTarget(this);
    Scheduler::shared().unscheduleAll(this);
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- transform ---------------------------------------------------------------------------------

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    Size size = getContentSize();
    return {anchor_.x * size.width, anchor_.y * size.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(Size size) {
    // Ends the deferral, or a later read would measure and overwrite the size given here.
    contentSizeDeferred_ = false;
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::deferContentSize() {
    contentSizeDeferred_ = true;
    transformDirty_ = true;
}

void Node::learnDeferredContentSize() const {
    // Cleared before measuring, so that a measureContentSize that reads getContentSize does not
    // come back here without end.
    contentSizeDeferred_ = false;
    contentSize_ = measureContentSize();
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchorPts = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchorForPosition_) {
        x += anchorPts.x;
        y += anchorPts.y;
    }
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // Negated because rotation_ is clockwise and sin and cos count counterclockwise: at 90
        // degrees c is 0 and s is -1, so the point (1, 0) turns to (0, -1).
        float radians = -rotation_ * static_cast<float>(M_PI) / 180.0f;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // With position (100, 50), anchor point (20, 10), scale 2 and no rotation, a and d are 2 and
    // the offset becomes (60, 30). The anchor then maps to (60 + 40, 30 + 20), which is the
    // position again.
    float a = c * scaleX_, b = s * scaleX_, cc = -s * scaleY_, d = c * scaleY_;
    // Move the anchor to the origin before scaling and rotating.
    x -= a * anchorPts.x + cc * anchorPts.y;
    y -= b * anchorPts.x + d * anchorPts.y;
    transform_ = {a, b, cc, d, x, y};
    // Cleared last, because reading the anchor above may learn a deferred size, which sets the
    // flag again.
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform is applied after those below it. The result is not cached, so the
    // cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Rect Node::getBoundingBox() const { return nodeToParentTransform().applyToRect(localBounds()); }

Rect Node::getWorldBoundingBox() const { return nodeToWorldTransform().applyToRect(localBounds()); }

bool Node::boundingBoxContains(Vec2 point) const {
    // A node scaled to 0 still has a flat box that could contain a point on its edge, hence the
    // separate test.
    return nodeToParentTransform().isInvertible() && getBoundingBox().containsPoint(point);
}

bool Node::containsWorldPoint(Vec2 world) const {
    // The point is brought into the node's space instead of boxing the node in the world, so a
    // rotated node is hit on its true shape and not in the empty corners around it.
    AffineTransform toWorld = nodeToWorldTransform();
    if (!toWorld.isInvertible()) return false;
    Vec2 local = toWorld.inverse().apply(world);
    return localBounds().containsPoint(local);
}

// ---- tree --------------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // The parent has to know, since its list needs sorting again.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

// A child added without a z-order or tag keeps the ones it already has.
void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    // Moving a child to another parent takes a removal first.
    if (child->parent_) {
        Log::warning("addChild: node already has a parent; ignored");
        return;
    }
    for (const Node* p = this; p; p = p->parent_)
        if (p == child) return;  // would make a cycle
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes last, when the child is fully linked, so its onEnter can use its parent or even remove
    // itself.
    if (running_) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    // The list may not be sorted yet, so which of several children with the same tag is found can
    // vary.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// The result is the live list: copy it before adding or removing children in a loop over it.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Children added with z-orders 0, 1, 0 are drawn first, third, second.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A new arrival number puts the child after its siblings of equal z-order, even when its own
    // z-order is unchanged.
    child->arrival_ = nextArrival_++;
    childrenDirty_ = true;
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Out of the list before any callback runs, so an onExit that removes this child again finds
    // nothing and cannot release it twice. The parent pointer lasts through exit and cleanup; the
    // release comes last because it may destroy the child.
    children_.erase(children_.begin() + static_cast<long>(index));
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // Null or a node that is not a child here is ignored, so removeChildByTag may pass on a failed
    // lookup.
    if (it != children_.end()) detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// ---- actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    ActionManager::shared().addAction(action, this);
    return action;
}

void Node::stopAction(Action* action) { ActionManager::shared().removeAction(action, this); }

void Node::stopAllActions() { ActionManager::shared().removeAllActions(this); }

void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    // Slots can be empty, and an action that is done but still listed is passed over.
    for (const RefPtr<Action>& action : actions_)
        if (action && action->getTag() == tag && !action->isDone()) return action.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    size_t count = 0;
    // Unlike getActionByTag, this counts finished actions that are still listed.
    for (const RefPtr<Action>& action : actions_)
        if (action) ++count;
    return count;
}

// ---- timers ------------------------------------------------------------------------------------

void Node::schedule(const std::string& key, TimerCallback callback, float interval, unsigned repeat,
                    float delay) {
    Scheduler::shared().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay) {
    // A repeat of 0 means a single call.
    schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { Scheduler::shared().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::shared().isScheduled(this, key);
}

// ---- life cycle --------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added meanwhile is entered by addChild at once.
    // The running_ test in the loop then keeps it from entering twice.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    running_ = false;
    std::vector<Node*> children = children_;
    // Retained because an onExit may remove siblings, which could otherwise be destroyed while
    // still in this copy.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // A sibling removed meanwhile has already exited in detachChild.
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        child->cleanup();
        child->release();
    }
}

// ---- drawing -----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
    float displayed = parentOpacity * (opacity_ / 255.0f);
    // With parent opacity 0.5 and own opacity 51, the node draws at 0.1. Its children get 0.1 when
    // cascading, otherwise 0.5.
    float childOpacity = cascadeOpacity_ ? displayed : parentOpacity;
    if (clipRect_) renderer.pushClip(*clipRect_);
    // The split below needs the negative z-orders at the front.
    sortChildrenIfNeeded();
    auto visitChild = [&](Node* child) {
        // A culled child takes its whole subtree with it, including parts that reach outside its
        // box.
        if (!childCullingRect_ || childCullingRect_->intersectsRect(child->getBoundingBox()))
            child->visit(renderer, toWorld, childOpacity);
    };
    size_t i = 0;
    // Children with negative z-order are drawn behind the node's own picture, those from 0 up in
    // front of it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) visitChild(children_[i]);
    draw(renderer, toWorld, displayed);
    for (; i < children_.size(); ++i) visitChild(children_[i]);
    if (clipRect_) renderer.popClip();
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

}  // namespace engine
