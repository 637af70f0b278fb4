/*
 * Turns an effect number into a delayed action sequence on a node. The public overloads all end in
 * `run`, which makes the times finite, reads the node's position and the mean scale once, and
 * builds the chosen sequence from those values. Because the position is read at the call, an
 * effect begun while another still moves the node takes that passing position as its start.
 */
#include "toolkit/EntryActions.h"

#include <cmath>
#include <vector>

#include "app/GameState.h"
#include "app/Layout.h"
#include "engine/action/Actions.h"

namespace plumora {

using namespace engine;

// Negative values are finite and pass through unchanged.
float ToolkitSeconds(float seconds) { return std::isfinite(seconds) ? seconds : 0.0f; }

namespace {

constexpr float kElasticPeriod = 1.0f;

// The sixteen shake targets relative to the start; the fourth y offset is in points (see run).
struct ShakeOffset {
    float x, y;
};
constexpr ShakeOffset kShake[EntryActions::kShakeMoves] = {
    {3, 3},  {0, -4}, {-5, 0}, {3, 0}, {3, 3},  {0, -5}, {-5, 0}, {3, 3},
    {0, -4}, {-5, 0}, {3, 3},  {3, 3}, {0, -4}, {-5, 0}, {3, 3},  {0, 0},
};
// The table's y of 0 at this index is never used: on a screen 2048 high the offset is 2048 / 1024
// = 2 points.
constexpr int kShakeOffsetInPoints = 3;  // index of the move whose y offset is H/1024 points

// Wait, animate, and end exactly on `end` (a move's last step may land a rounding error away).
FiniteTimeAction* delayedMove(float delay, FiniteTimeAction* move, Vec2 end) {
    return Sequence::create({DelayTime::create(delay), move, Place::create(end)});
}

}  // namespace

void EntryActions::play(Sprite* node, float duration, float delay, ActionEffects kind) {
    run(node, duration, delay, kind);
}

void EntryActions::play(MenuItem* node, float duration, float delay, ActionEffects kind) {
    run(node, duration, delay, kind);
}

void EntryActions::play(Menu* node, float duration, float delay, ActionEffects kind) {
    run(node, duration, delay, kind);
}

void EntryActions::run(Node* node, float duration, float delay, ActionEffects kind) {
    // The enumeration can hold any int, so a kind such as 12 is turned away here, before the node
    // is touched.
    if (!node || kind < EnterFromTop || kind > JellyWobble) return;
    duration = ToolkitSeconds(duration);
    delay = ToolkitSeconds(delay);

    // One screen is exactly the design screen size.
    const float screenW = My_ScreenSize.width, screenH = My_ScreenSize.height;
    const float m = MeanScale();
    const Vec2 start = node->getPosition();

    // The node jumps away at once and waits out the delay there; only the way back is animated, to
    // the position read before the jump.
    auto enter = [&](Vec2 displaced) {
        node->setPosition(displaced);
        node->runAction(delayedMove(
            delay, EaseElasticOut(MoveTo::create(duration, start), kElasticPeriod), start));
    };
    // The node stays where it is during the delay and is left at `end`; nothing here hides or
    // removes it.
    auto leave = [&](Vec2 end) {
        node->runAction(delayedMove(delay, EaseBackIn(MoveTo::create(duration, end)), end));
    };
    // Each of the two legs takes the whole duration. With m = 0.5, a shrink goes to 0.4 and back
    // to 0.5, ending after the delay plus twice the duration.
    auto press = [&](float peak) {
        node->runAction(
            Sequence::create({DelayTime::create(delay), ScaleTo::create(duration, peak * m),
                              ScaleTo::create(duration, m)}));
    };

    switch (kind) {
        case EnterFromTop:
            enter({start.x, start.y + screenH});
            break;
        case EnterFromBottom:
            enter({start.x, start.y - screenH});
            break;
        case EnterFromLeft:
            enter({start.x - screenW, start.y});
            break;
        case EnterFromRight:
            enter({start.x + screenW, start.y});
            break;
        case ExitToTop:
            leave({start.x, start.y + screenH});
            break;
        case ExitToBottom:
            leave({start.x, start.y - screenH});
            break;
        case ExitToLeft:
            leave({start.x - screenW, start.y});
            break;
        case ExitToRight:
            leave({start.x + screenW, start.y});
            break;
        case PressShrink:
            press(0.8f);
            break;
        case PressGrow:
            press(1.1f);
            break;
        case Shake: {
            // A move still running would go on writing the position and pull against the shake.
            // Actions that have nothing to do with position end here too.
            node->stopAllActions();
            std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
            for (int i = 0; i < kShakeMoves; ++i) {
                // Offsets count from `start`, not from the previous target, so they do not add up.
                // The sixteen moves take 16 × 0.03 = 0.48 s after the delay, whatever duration was
                // passed.
                float dy = i == kShakeOffsetInPoints ? screenH / 1024 : kShake[i].y * POSY();
                steps.push_back(MoveTo::create(kShakeStepSeconds,
                                               {start.x + kShake[i].x * POSX(), start.y + dy}));
            }
            steps.push_back(Place::create(start));  // exactly where it stood
            node->runAction(Sequence::createWithArray(steps));
            break;
        }
        // Wide and tall stretches alternate, and a fifth step evens the scale out to m, so the
        // whole wobble lasts five times the duration.
        case JellyWobble:
            // The wobble starts at once: it takes no delay.
            node->runAction(Sequence::create(
                {ScaleTo::create(duration, 1.2f * m, m), ScaleTo::create(duration, m, 1.2f * m),
                 ScaleTo::create(duration, 1.2f * m, m), ScaleTo::create(duration, m, 1.2f * m),
                 ScaleTo::create(duration, m)}));
            break;
    }
}

}  // namespace plumora
