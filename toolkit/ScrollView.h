#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"

namespace plumora {

// A clipped, touch-driven list: cells (any nodes) stacked without gaps in one direction inside a
// view rectangle centred on the scroll view's position. The content follows the finger with a
// rubber-band resistance beyond either end, glides on after release, eases back when it was
// pulled too far, shows a scroll bar while dragged (fading out after), and reports a tap on a
// cell to tapHandler.
//
// Behaviour is defined per frame, not per second: speeds are in points per frame, the glide
// loses 1 point per frame, and the ease-back closes a fifth of the gap each frame. The per-frame
// update ignores dt on purpose.
//
// Set scrollType, tapTarget and tapHandler after create() and before the first frame.
class ScrollView : public engine::Layer {
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;  // any other value is treated as vertical (and logged)

    static ScrollView* create();
    bool init() override;
    const char* className() const override { return "VEScrollView"; }

    // Lays the cells out one after another in the container's order and sets contentSize.
    virtual void arrangeCells();
    // Sizes and shows the scroll bar for the current contentSize (hides it when all fits).
    virtual void makeScrollBar();

    void setViewSize(engine::Size size);
    void addCell(engine::Node* cell);
    void removeCell(engine::Node* cell);
    // Removes every cell without laying out again (contentSize keeps its value).
    void removeAllCells();
    const std::vector<engine::Node*>& getAllCells() const;
    engine::Vec2 getContentOffset() const;
    void setContentOffset(engine::Vec2 offset);

    // The scroll view's touch switch: also the switch of its per-frame scrolling. Hides
    // Layer::setTouchEnabled (which is not virtual): call it through a ScrollView. Switching
    // off during a drag ends the drag.
    void setTouchEnabled(bool enabled);

    // The cell whose bounding box holds the world point `location` (reported to tapHandler), or
    // null.
    engine::Node* cellAt(engine::Vec2 location);

    // The view rectangle (-w/2, -h/2, w, h) in the parent's space.
    engine::Rect getBoundingBox() const override;

    // One touch of each delivered set goes to the single-touch handler of the same phase.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;
    virtual void onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    // A cancelled drag ends like a released one, without a tap.
    virtual void onTouchCancelled(engine::Touch* touch);

    // The per-frame step (movement, ease-back, scroll bar); dt is not used.
    void update(float dt);

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld,
               float parentOpacity) override;

    // Receiver of cell taps: tapHandler(tapTarget, cell), called when both are set.
    using TapHandler = std::function<void(engine::Ref* target, engine::Node* cell)>;
    template <typename T>
    void setTapHandler(T* target, void (T::*method)(engine::Node*)) {
        tapTarget = target;
        tapHandler = [method](engine::Ref* t, engine::Node* cell) {
            (static_cast<T*>(t)->*method)(cell);
        };
    }

    int scrollType = 0;
    engine::Node* container = nullptr;  // holds the cells; its position is the scroll offset
    engine::Size viewSize;
    engine::Size contentSize;
    bool isTouching = false;
    bool isScrollEnabled = true;
    float velocity = 0;  // points per frame
    int direction = 0;   // sign of the last drag step
    float overscroll = 0;
    engine::Scale9Sprite* scrollBar = nullptr;
    float barRatio = 0;
    engine::Size barSize;
    engine::Ref* tapTarget = nullptr;
    TapHandler tapHandler;

    // Which end of the bar its pivot is at; one value for every scroll view of the process.
    static bool barAnchorAtTop;

    // Tuning, in points and points per frame.
    static constexpr float kTapSlop = 10;  // a release nearer than this to the start taps
    static constexpr float kMinBarLength = 30;
    static constexpr float kBarInset = 6;  // bar distance from the view's edge
    static constexpr float kEaseFraction = 0.2f;
    static constexpr float kEaseArrival = 0.1f;
    static constexpr float kBarFadeSeconds = 1.0f;
    static constexpr int kBarZOrder = 2;

private:
    bool horizontal() const { return scrollType == kHorizontal; }
    void updateScrollBar();
    // Release without a tap: the bar fades, the last step's speed becomes the glide.
    void endDrag();

    int dragTouchId_ = 0;  // the finger of the drag in progress
};

}  // namespace plumora
