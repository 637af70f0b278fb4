#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Texture;

// A node of the scene graph: a transform (position, anchor, scale, rotation), a colour and opacity,
// an ordered list of retained children, and the node's timers and actions.
//
// Transform: a point p of the node's own space lands in the parent's space at
//   position + R(rotation) * S(scaleX, scaleY) * (p - anchorInPoints)
// and, for nodes that ignore the anchor for positioning (scenes and layers), at that plus
// anchorInPoints, so the node's corner stays at `position` while scale and rotation happen about
// the anchor. Rotation is in degrees, clockwise.
//
// Lifetime: a node is "running" while it is part of the running scene. Only running nodes step
// their actions and fire their timers; a node that leaves the scene is paused, and removing it
// with cleanup (the default) stops its actions and unschedules its callbacks.
class Node : public Ref {
public:
    Node();
    static Node* create();
    // The nodes alive now, in a scene or not: a figure that grows visit after visit is a leak.
    static size_t liveCount();
    virtual bool init() { return true; }

    // Class name as the dump shows it; subclasses of the game override it.
    virtual const char* className() const { return "Node"; }

    // ---- transform -------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) {
        position_ = p;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }

    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPointInPoints() const;
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    Size getContentSize() const {
        if (contentSizeDeferred_) learnDeferredContentSize();
        return contentSize_;
    }
    // Also ends a deferral (see deferContentSize).
    virtual void setContentSize(Size size);

    float getScale() const { return scaleX_; }  // meaningful when both axes agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // Parent space <- node space.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The node's rectangle (0, 0, content size) in the parent's space: scale, anchor and
    // rotation included. A node whose area is another rectangle says so here.
    virtual Rect getBoundingBox() const;
    // The same in world (design) coordinates.
    Rect getWorldBoundingBox() const;
    // Hit tests. A node whose transform cannot be inverted (scaled to 0 on an axis) has no area:
    // it contains no point, whatever its content size.
    // `point` in the parent's space inside getBoundingBox().
    bool boundingBoxContains(Vec2 point) const;
    // A world point on the node's own rectangle (0, 0, content size); none while the node or an
    // ancestor is scaled to 0.
    bool containsWorldPoint(Vec2 world) const;

    // ---- appearance ------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }
    // When set, the node's opacity multiplies into its children's (menus do this).
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }

    // Clip this node's and its children's drawing to a rectangle in world coordinates.
    void setClippingRect(std::optional<Rect> worldRect) { clipRect_ = worldRect; }
    const std::optional<Rect>& getClippingRect() const { return clipRect_; }
    // Leave out of drawing the children whose bounding box (in this node's space) does not reach
    // a rectangle of this node's space: for lists whose entries draw within their boxes, so that
    // entries out of view cost nothing, however many there are.
    void setChildCullingRect(std::optional<Rect> localRect) { childCullingRect_ = localRect; }

    // ---- tree ------------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return zOrder_; }
    void setLocalZOrder(int z);
    void setZOrder(int z) { setLocalZOrder(z); }

    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z-order, ties in the order they were added).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    void reorderChild(Node* child, int zOrder);

    bool isRunning() const { return running_; }

    // ---- actions ---------------------------------------------------------------------------
    // Starts the action on this node at once (its first step comes with the next frame's
    // update) and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----------------------------------------------------------------------------
    using TimerCallback = std::function<void(float elapsed)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
    // Calls `callback` every `interval` seconds (0: every frame), `repeat` + 1 times in all,
    // the first time after `delay` seconds when a delay is given. Scheduling a key that is
    // already pending on this node leaves the pending timer unchanged.
    void schedule(const std::string& key, TimerCallback callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Once, `delay` seconds from now; a delay of 0 fires on the next frame's update.
    void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- life cycle ------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // ---- drawing ---------------------------------------------------------------------------
    // Draws the node and its visible children; `parentOpacity` is the cascaded opacity (0..1).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       float parentOpacity);
    // Draws the node itself; `displayedOpacity` in 0..1.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      float displayedOpacity);
    // The picture the node draws itself from, if any: a scene about to be shown has these read
    // ahead.
    virtual Texture* drawnPicture() const { return nullptr; }

protected:
    ~Node() override;

    // For subclasses that must react to a texture or size change of their own.
    void markTransformDirty() { transformDirty_ = true; }

    // For a node whose size takes work to learn (a label measures its text): the size is then
    // taken from measureContentSize() when it is first needed (read, or used by the transform
    // or a bounding box), so a node that is never drawn or asked about never pays for it.
    void deferContentSize();
    virtual Size measureContentSize() const { return contentSize_; }

private:
    friend class ActionManager;
    void sortChildrenIfNeeded() const;
    void detachChild(size_t index, bool cleanup);
    Rect localBounds() const { return {0, 0, getContentSize().width, getContentSize().height}; }
    void learnDeferredContentSize() const;

    // The fields every frame's action step touches come first, to share a cache line.
    bool running_ = false;
    mutable bool transformDirty_ = true;
    // Actions of this node, owned; the action manager steps them.
    std::vector<RefPtr<Action>> actions_;
    Vec2 position_;
    Vec2 anchor_;
    mutable Size contentSize_;
    mutable bool contentSizeDeferred_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    mutable AffineTransform transform_;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    std::optional<Rect> clipRect_;
    std::optional<Rect> childCullingRect_;

    int tag_ = -1;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned nextArrival_ = 0;
    Node* parent_ = nullptr;
    // Where the action manager lists this node, -1 when it does not.
    long actionListIndex_ = -1;
};

}  // namespace engine
