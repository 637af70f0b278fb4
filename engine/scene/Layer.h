#pragma once

#include <vector>

#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window node that can receive touches and the back key while it is running.
//
// Touches come all together: each handler gets every touch of one phase that arrived in the same
// frame. Layers get them in the order their touch handling was switched on; none swallows
// touches, except menus (see Menu), which claim the touches that begin on their items.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* className() const override { return "Layer"; }

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setKeypadEnabled(bool enabled);

    virtual void onTouchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onKeyBackClicked() {}

    // Menus claim touches one at a time; a claimed touch goes to no other layer.
    virtual bool claimsTouches() const { return false; }
    virtual bool onTouchClaimBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void onClaimedTouchMoved(Touch* touch) { (void)touch; }
    virtual void onClaimedTouchEnded(Touch* touch) { (void)touch; }
    virtual void onClaimedTouchCancelled(Touch* touch) { (void)touch; }

    void onEnter() override;
    void onExit() override;

protected:
    ~Layer() override;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    using Layer::init;  // the base's init() stays visible beside the overload below
    bool init(Color4B color, float width, float height);
    const char* className() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              float displayedOpacity) override;
};

}  // namespace engine
