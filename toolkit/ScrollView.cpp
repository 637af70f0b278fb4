/*
 * Turns one finger's drag into movement of `container`, whose position is the scroll offset.
 * Vertical content runs from y = 0 at its start to content minus view at its end; horizontal
 * content runs from x = 0 down to the negative of that. The touch handlers move the container
 * directly and leave a speed behind, endDrag turns that into a glide, and update plays the glide,
 * or eases back, once per frame while no finger is down. arrangeCells supplies the content length
 * that the limits, the bar and the easing depend on, so it has to run after cells or view size
 * change.
 */
#include "toolkit/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/action/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace plumora {

using namespace engine;

// True puts the pivot at the top of a vertical bar or the left of a horizontal one.
// updateScrollBar flips it when the content passes its halfway point.
bool ScrollView::barAnchorAtTop = true;

namespace {

constexpr const char* kUpdateKey = "VEScrollView.update";
constexpr const char* kVerticalBar = "scrollbar_vertical.png";
constexpr const char* kHorizontalBar = "scrollbar_horizontal.png";
// The nine-slice picture stretches only in this one-point middle, so its borders keep their size
// at whatever length makeScrollBar asks for.
const Rect kBarCentre{5, 5, 1, 1};

// How much of a drag step reaches the content `overscroll` points beyond an end of a view
// `length` long: all of it inside, nothing from half a view beyond on.
float dragFactor(float overscroll, float length) {
    // With a view of 400, an overscroll of 50 gives 1 - 100/400 = 0.75, so a 10-point step moves
    // the content 7.5; at 200 the factor is 0. The length test keeps an empty view out of the
    // division.
    if (!(overscroll > 0)) return 1;
    if (!(length > 0)) return 0;
    return std::clamp(1 - 2 * overscroll / length, 0.0f, 1.0f);
}

// One frame of easing `c` towards `target`; true on arrival.
bool easeStep(float& c, float target) {
    // A gap of 10 shrinks to 8, then 6.4, and would never quite close by fractions alone; below
    // kEaseArrival the value is set to the target exactly, which ends the easing.
    float gap = target - c;
    if (std::fabs(gap) < ScrollView::kEaseArrival) {
        c = target;
        return true;
    }
    c += gap * ScrollView::kEaseFraction;
    return false;
}

}  // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

// The container must exist before setTouchEnabled, which lays out its cells through arrangeCells.
bool ScrollView::init() {
    if (!Layer::init()) return false;
    scrollType = 0;
    container = Node::create();
    addChild(container);
    schedule(kUpdateKey, [this](float dt) { update(dt); });
    setTouchEnabled(true);
    return true;
}

// setContentSize gives the node its own size, while the contentSize member keeps the length of the
// cells and changes only in arrangeCells. Existing cells are not moved here, so set the view size
// before adding them or lay out again afterwards.
void ScrollView::setViewSize(Size size) {
    viewSize = size;
    setContentSize(size);
    container->setPositionY(0);
}

void ScrollView::addCell(Node* cell) {
    if (!cell) return;
    container->addChild(cell);
    arrangeCells();
}

// A node that is not a direct child of the container is ignored. Removing cells near the end can
// leave the offset beyond the new limit; update then eases it back.
void ScrollView::removeCell(Node* cell) {
    if (!cell || cell->getParent() != container) return;
    container->removeChild(cell, true);
    arrangeCells();
}

void ScrollView::removeAllCells() { container->removeAllChildren(true); }

// This is the container's live list, so adding or removing cells while walking it invalidates the
// walk.
const std::vector<Node*>& ScrollView::getAllCells() const { return container->getChildren(); }

Vec2 ScrollView::getContentOffset() const { return container->getPosition(); }

// The offset is not clamped: one beyond an end is accepted, and update eases it back over the next
// frames while scrolling is enabled. Laying out moves the cells inside the container and leaves
// the offset alone.
void ScrollView::setContentOffset(Vec2 offset) {
    container->setPosition(offset);
    arrangeCells();
}

void ScrollView::setTouchEnabled(bool enabled) {
    isScrollEnabled = enabled;
    // A layer that stops listening gets no end of the drag in progress: end it here.
    if (!enabled && isTouching) endDrag();
    // The qualifier reaches the base switch; without it this method would call itself.
    Layer::setTouchEnabled(enabled);
    arrangeCells();
}

void ScrollView::arrangeCells() {
    // Cell sizes in window points: the design factors of the director's window.
    Size win = Director::shared().getWinSize();
    // The design size is 768 x 1024, turned with the window: 1536 x 2048 gives 2 for both factors,
    // and so does 2048 x 1536. A square window divides both sides by 1024.
    float fx = win.width < win.height ? win.width / 768 : win.width / 1024;
    float fy = win.width > win.height ? win.height / 768 : win.height / 1024;
    const float w = viewSize.width, h = viewSize.height;
    // Cells start at the left or top edge of a view centred on the origin. With a view 400 high
    // and two cells 200 high, y starts at 200, the centres land at 100 and -100, and y ends at
    // -200, so the content height is |-200 - 200| = 400. Only the coordinate along the scroll
    // direction is set; the other stays as the cell has it.
    float x = -w / 2, y = h / 2;
    for (Node* cell : container->getChildren()) {
        Size size = cell->getContentSize();
        float cw = size.width * fx, ch = size.height * fy;
        cell->setAnchorPoint({0.5f, 0.5f});
        if (horizontal()) {
            cell->setPositionX(x + cw / 2);
            x += cw;
        } else {
            cell->setPositionY(y - ch / 2);
            y -= ch;
        }
    }
    if (horizontal())
        contentSize = {std::fabs(std::floor(x + w / 2)), h};
    else
        contentSize = {w, std::fabs(std::floor(y - h / 2))};
}

Rect ScrollView::getBoundingBox() const {
    const float w = viewSize.width, h = viewSize.height;
    return nodeToParentTransform().applyToRect({-w / 2, -h / 2, w, h});
}

// ---- touches
// -------------------------------------------------------------------------------------

namespace {
// The touch of the drag in progress when the set holds it, else the set's first.
Touch* pick(const std::vector<Touch*>& touches, bool dragging, int id) {
    // During a drag a set without the dragging finger gives null, so a second finger neither moves
    // the content nor ends the drag.
    if (touches.empty()) return nullptr;
    if (dragging)
        for (Touch* t : touches)
            if (t->id == id) return t;
    return dragging ? nullptr : touches.front();
}
}  // namespace

void ScrollView::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!touches.empty() && !isTouching) onTouchBegan(touches.front());
}

void ScrollView::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (Touch* t = pick(touches, isTouching, dragTouchId_)) onTouchMoved(t);
}

void ScrollView::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (Touch* t = pick(touches, isTouching, dragTouchId_)) onTouchEnded(t);
}

void ScrollView::onTouchesCancelled(const std::vector<Touch*>& touches) {
    if (Touch* t = pick(touches, isTouching, dragTouchId_)) onTouchCancelled(t);
}

void ScrollView::onTouchBegan(Touch* touch) {
    if (!touch) return;
    // The parent's own space, whatever insets or view scaling its ancestors carry.
    Vec2 location = touch->getLocation();
    if (Node* parent = getParent()) location = parent->convertToNodeSpace(location);
    if (!boundingBoxContains(location)) return;
    // Clearing the speed makes a touch catch a list that is still gliding.
    velocity = 0;
    overscroll = 0;
    isTouching = true;
    dragTouchId_ = touch->id;
    makeScrollBar();
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touch || !isTouching) return;
    // The step is kept undamped as the velocity, with its sign, while the container moves by the
    // damped step. Content 1000 wide in a view of 400 has a limit of 600, so x stays within -800
    // to 200. The inner min and max keep the lower bound from exceeding the upper one, which
    // std::clamp requires.
    Vec2 delta = touch->location - touch->previousLocation;
    Vec2 offset = container->getPosition();
    if (horizontal()) {
        const float w = viewSize.width;
        float limit = contentSize.width - w;
        if (offset.x > 0) overscroll = offset.x;
        if (offset.x < -limit) overscroll = std::fabs(std::floor(offset.x + limit));
        velocity = delta.x;
        float x = offset.x + dragFactor(overscroll, w) * delta.x;
        // Never more than half a view beyond either end, however long one step is.
        container->setPositionX(std::clamp(x, std::min(-limit - w / 2, w / 2), w / 2));
    } else {
        const float h = viewSize.height;
        float limit = contentSize.height - h;
        if (offset.y < 0) overscroll = std::fabs(std::floor(offset.y));
        if (offset.y > limit) overscroll = offset.y - limit;
        velocity = delta.y;
        float y = offset.y + dragFactor(overscroll, h) * delta.y;
        container->setPositionY(std::clamp(y, -h / 2, std::max(limit + h / 2, -h / 2)));
    }
}

// During the drag velocity carries a sign; from here on it is a magnitude with the sign in
// direction, the form update counts down to zero. A last step of zero leaves no glide.
void ScrollView::endDrag() {
    if (scrollBar) scrollBar->runAction(FadeOut::create(kBarFadeSeconds));
    if (velocity != 0) {
        direction = velocity > 0 ? 1 : -1;
        velocity = std::fabs(velocity);
    }
    isTouching = false;
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touch || !isTouching) return;
    // The drag ends before the tap is reported, so a handler that switches touch off does not end
    // it a second time.
    endDrag();
    if (touch->location.distance(touch->startLocation) < kTapSlop) cellAt(touch->location);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!touch || !isTouching) return;
    endDrag();
}

// The first match in container order wins. Returning right after the handler matters, because
// `cells` refers to the live list and the handler may have changed it.
Node* ScrollView::cellAt(Vec2 location) {
    Vec2 point = container->convertToNodeSpace(location);
    const std::vector<Node*>& cells = container->getChildren();
    for (size_t i = 0; i < cells.size(); ++i) {
        Node* cell = cells[i];
        if (!cell->boundingBoxContains(point)) continue;
        Log::debug("click node %d %p\n", static_cast<int>(i), static_cast<void*>(cell));
        // The handler may remove the cell or this view: both stay valid to the end of the frame.
        cell->retain();
        cell->autorelease();
        retain();
        autorelease();
        if (tapTarget && tapHandler) tapHandler(tapTarget, cell);
        return cell;
    }
    return nullptr;
}

// ---- per frame
// -----------------------------------------------------------------------------------

void ScrollView::update(float) {
    // Switching scrolling off freezes the content where it stands, even beyond an end, and the bar
    // with it.
    if (!isScrollEnabled) return;
    if (!isTouching) {
        if (horizontal()) {
            float x = container->getPositionX();
            // Content shorter than the view gets a limit of 0, so it returns to its start.
            float limit = std::max(contentSize.width - viewSize.width, 0.0f);
            if (x > 0) {
                easeStep(x, 0);
                velocity = 0;
            } else if (x < -limit) {
                easeStep(x, -limit);
                velocity = 0;
            }
            if (velocity != 0) {
                // The speed drops before the move: 5 moves the content 4, 3, 2 and 1 points, 10 in
                // all. A glide may step past an end once; the next frame finds it outside, drops
                // the speed and starts easing.
                velocity = std::max(velocity - 1, 0.0f);
                x += static_cast<float>(direction) * velocity;
            }
            container->setPositionX(x);
        } else {
            float y = container->getPositionY();
            float limit = std::max(contentSize.height - viewSize.height, 0.0f);
            if (y < 0) {
                easeStep(y, 0);
                velocity = 0;
            } else if (y > limit) {
                easeStep(y, limit);
                velocity = 0;
            }
            if (velocity != 0) {
                velocity = std::max(velocity - 1, 0.0f);
                y += static_cast<float>(direction) * velocity;
            }
            container->setPositionY(y);
        }
    }
    updateScrollBar();
    if (scrollType != kHorizontal && scrollType != kVertical) {
        Log::debug("wrong scroll type");
        // Only init schedules this step, so a scroll type set after this point gets no glide,
        // ease-back or bar movement.
        unschedule(kUpdateKey);
    }
}

void ScrollView::updateScrollBar() {
    // A bar that has faded out completely needs no placing until makeScrollBar restores its
    // opacity.
    if (!scrollBar || scrollBar->getOpacity() == 0) return;
    Size bar = scrollBar->getContentSize();
    if (horizontal()) {
        const float w = viewSize.width;
        float limit = std::max(contentSize.width - w, 0.0f);
        float raw = container->getPositionX();
        float x = std::clamp(raw, -limit, 0.0f);
        // The pivot sits at the end of the bar nearest the content's end, so that squashing
        // shrinks the bar against that edge. Exactly halfway, neither branch runs and the pivot
        // stays, which avoids flipping back and forth.
        if (-x > limit / 2 && barAnchorAtTop) {
            barAnchorAtTop = false;
            scrollBar->setAnchorPoint({1, 0.5f});
        } else if (-x < limit / 2 && !barAnchorAtTop) {
            barAnchorAtTop = true;
            scrollBar->setAnchorPoint({0, 0.5f});
        }
        // Adding the bar's length when the pivot is at the far end keeps the bar in place as the
        // pivot changes.
        scrollBar->setPositionX(-w / 2 - x * barRatio + (barAnchorAtTop ? 0 : bar.width));
        float squash = 1;
        float farEnd = contentSize.width - w;
        if (raw > 0)
            squash = 1 - raw / w;
        else if (-raw > farEnd)
            squash = 1 - (-raw - farEnd) / w;
        scrollBar->setScaleX(std::max(squash, 0.0f));
    } else {
        const float h = viewSize.height;
        float limit = std::max(contentSize.height - h, 0.0f);
        float raw = container->getPositionY();
        float y = std::clamp(raw, 0.0f, limit);
        if (y > limit / 2 && barAnchorAtTop) {
            barAnchorAtTop = false;
            scrollBar->setAnchorPoint({0.5f, 0});
        } else if (y < limit / 2 && !barAnchorAtTop) {
            barAnchorAtTop = true;
            scrollBar->setAnchorPoint({0.5f, 1});
        }
        // With a view of 400, content of 1000 and a 160-point bar, barRatio is 0.4; at y = 600 the
        // pivot lands at 200 - 240 - 160 = -200, the view's bottom edge.
        scrollBar->setPositionY(h / 2 - y * barRatio - (barAnchorAtTop ? 0 : bar.height));
        float squash = 1;
        float farEnd = contentSize.height - h;
        // The position uses the clamped offset and the squash the raw one, so beyond an end the
        // bar stays put and shortens: 100 points past in a view of 400 scales it to 0.75.
        if (raw < 0)
            squash = 1 - std::fabs(raw) / h;
        else if (raw > farEnd)
            squash = 1 - (raw - farEnd) / h;
        scrollBar->setScaleY(std::max(squash, 0.0f));
    }
}

void ScrollView::makeScrollBar() {
    const bool across = horizontal();
    const float view = across ? viewSize.width : viewSize.height;
    const float content = across ? contentSize.width : contentSize.height;
    // An empty list fits, like a short one.
    float ratio = content > 0 ? view / content : 1;
    float length = view * ratio;
    float used = length < kMinBarLength ? kMinBarLength : std::floor(length);
    // Lengthening a short bar to the minimum leaves it less room to travel, so the ratio is
    // reduced. View 200 and content 4000 give length 10, used 30 and 0.05 - 20/4000 = 0.045; the
    // 3800-point scroll then moves the bar 171 points, about the 170 that are free.
    barRatio = content > 0 ? ratio - (used - std::floor(length)) / content : 0;
    if (!(ratio < 1)) {
        if (scrollBar) scrollBar->setVisible(false);
        return;
    }
    if (!scrollBar) {
        // The pivot follows the shared flag, which may have been left at the far end by an
        // earlier scroll view.
        if (across) {
            scrollBar = Scale9Sprite::create(kHorizontalBar, kBarCentre);
            scrollBar->setAnchorPoint({barAnchorAtTop ? 0.0f : 1.0f, 0.5f});
            scrollBar->setPosition(-viewSize.width / 2, -viewSize.height / 2 + kBarInset);
        } else {
            scrollBar = Scale9Sprite::create(kVerticalBar, kBarCentre);
            scrollBar->setAnchorPoint({0.5f, barAnchorAtTop ? 1.0f : 0.0f});
            scrollBar->setPosition(viewSize.width / 2 - kBarInset, viewSize.height);
        }
        addChild(scrollBar, kBarZOrder);
    }
    // Only the length changes; the thickness remains that of the picture.
    Size size = scrollBar->getContentSize();
    barSize = across ? Size{used, size.height} : Size{size.width, used};
    scrollBar->setContentSize(barSize);
    scrollBar->setVisible(true);
    if (scrollBar->isRunning()) {
        // A fade left from the previous release would go on under the new drag, so it is stopped
        // and full opacity restored.
        scrollBar->stopAllActions();
        scrollBar->setOpacity(255);
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       float parentOpacity) {
    // Returning before pushClip keeps the clip stack balanced with the popClip at the end.
    if (!isVisible()) return;
    // Clip to the view rectangle as it lands in the window (scaled ancestors included).
    const float w = viewSize.width, h = viewSize.height;
    AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
    renderer.pushClip(toWorld.applyToRect({-w / 2, -h / 2, w, h}));
    // Cells wholly out of view are not visited at all (their labels are then neither measured
    // nor rendered). The container is only moved, never scaled; a point of margin keeps a cell
    // whose edge meets the view's edge where rounding may still show a row of it.
    Vec2 offset = container->getPosition();
    // Subtracting the offset turns the view rectangle into container space: with a height of 400
    // and an offset of 300, cells between y = -501 and -99 are visited.
    container->setChildCullingRect(
        Rect(-w / 2 - offset.x - 1, -h / 2 - offset.y - 1, w + 2, h + 2));
    Layer::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

}  // namespace plumora
