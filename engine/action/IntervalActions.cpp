/*
 * Animates node properties over time. For the animated actions init stores the goal,
 * startWithTarget reads the node's current value, and update sets a value computed from that start
 * and t. Nothing is accumulated from frame to frame, so skipped or uneven frames cause no drift,
 * but startWithTarget must run before the first update. The relative actions derive their end from
 * the start value, while the absolute ones keep a fixed end.
 */
#include "engine/action/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Exact at both ends: t = 0 gives a and t = 1 gives b, whatever the rounding in between.
float lerp(float a, float b, float t) { return a * (1 - t) + b * t; }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Clamps before the cast because an eased t can overshoot: from 0 to 255 at t = 1.088 gives about
// 277, which does not fit a byte. Rounds to the nearest value, so 127.5 becomes 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = lerp(a, b, t);
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}

}  // namespace

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

// ---- moves -------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

// The start is read here and not in init, so an action created early, for instance to run after
// another one, begins where the node is by then. The target must not be null.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // The position is set outright, so a change made to it by other code during the move is
    // overwritten at the next update.
    if (Node* target = getTarget()) target->setPosition(lerp(start_, start_ + delta_, t));
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Has to come after the base call, which fills start_.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // start + (end - start) can miss end by a rounding error; the end is where it must land.
    if (Node* target = getTarget()) target->setPosition(lerp(start_, end_, t));
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, Vec2 delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one jump, so zero or a negative count still gives a single arc.
    jumps_ = jumps < 1 ? 1 : jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // The fraction within the current jump: with 2 jumps, t = 0.25 gives 0.5, the top of the first
    // arc, and t = 0.5 gives 0, the landing between the two.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Keeps the node down at the end. An eased t of 1.05 with 2 jumps would otherwise give 0.1 and
    // lift it again.
    if (t >= 1) frac = 0;
    // A parabola that is 0 at both ends of a jump and reaches height_ in the middle, as 4 * 0.5 *
    // 0.5 = 1.
    float lift = height_ * 4 * frac * (1 - frac);
    Vec2 along = lerp(start_, start_ + delta_, t);
    target->setPosition(along.x, along.y + lift);
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, Vec2 position, float height, int jumps) {
    end_ = position;
    // The distance is unknown until there is a target, so it starts as zero and startWithTarget
    // fills it in.
    return JumpBy::init(duration, {}, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The inherited update works from delta_ alone, so this line is what makes the jump land on
    // end_.
    delta_ = end_ - start_;
}

// ---- scale and rotation ------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (Node* target = getTarget())
        target->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    // Built by hand because the inherited init knows only end scales, while the factors must also
    // be kept for clone, reverse and each start.
    auto* action = new ScaleBy();
    action->init(duration, scaleX, scaleY);
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the factors that init left in the end fields with real end scales: a node at scale
    // 2 with a factor of 1.5 ends at 3. Starting the action again multiplies the scale the node
    // has by then.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal, so there is no reverse and callers get null. Otherwise a
    // factor of 2 is undone by 0.5.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(getDuration(), 1 / byX_, 1 / byY_);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round, as a person would expect a "rotate to" to do.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 degrees the difference is -340, which becomes +20, so the node turns forward
    // and finishes at 370, the same heading as 10. One correction is enough for an end within
    // -180..180, as start_ lies between -360 and 360.
    delta_ = end_ - start_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (Node* target = getTarget()) target->setRotation(lerp(start_, start_ + delta_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike RotateTo, the angle is not wrapped, so a delta of 720 makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (Node* target = getTarget()) target->setRotation(lerp(start_, start_ + delta_, t));
}

// ---- opacity and colour ------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (Node* target = getTarget()) target->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    // Only the end is fixed; the fade starts from the node's current opacity, so an already opaque
    // node shows no change.
    action->init(duration, 255);
    action->autorelease();
    return action;
}

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->init(duration, 0);
    action->autorelease();
    return action;
}

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeAutoreleased<TintTo>(duration, Color3B{r, g, b});
}

bool TintTo::init(float duration, Color3B color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    // The three channels are blended separately, each rounded and clamped on its own.
    if (Node* target = getTarget())
        target->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                          lerpByte(start_.b, end_.b, t)});
}

}  // namespace engine
