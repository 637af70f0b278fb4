#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// The "what to do next" layer of an activity: one pointing hand and one pulsing ring. A hidden
// sprite is parked far off-screen at opacity 0 (not made invisible). Every show operation first
// cancels what its sprite was doing, so a screen simply calls the hint it needs. The layer sees
// touches without consuming them.
class HintAnimation : public engine::Layer {
public:
    static HintAnimation* create();
    bool init() override;
    const char* className() const override { return "HintAnimation"; }

    // The hand appears at (x1, y1) after `delay` (it keeps its opacity until then), then travels
    // to (x2, y2) and back in `legTime` whole seconds per leg, `repeatCount` times (taken as
    // unsigned: -1 is 4294967295, practically endless), and rests at (x1, y1).
    void showTravellingHand(float delay, float x1, float y1, float x2, float y2,
                            int32_t repeatCount, int legTime);
    void hideHand();
    // The hand blinks at `point` (fade in 0.5 s, hold 0.5 s, fade out 0.3 s, rest 0.2 s) from now
    // on, but stays at scale 0 until `delay` has passed.
    void blinkHand(engine::Vec2 point, float delay);
    // The ring pulses at `point` between 0.3 m and 0.8 m once a second; it stays transparent
    // until `delay` has passed.
    void pulseRing(engine::Vec2 point, float delay);
    void hideRing();

    engine::Sprite* handSprite = nullptr;
    engine::Sprite* roundSprite = nullptr;
    int32_t indicatorRotation = 0;  // whole degrees, applied at each show

    // Where hidden sprites wait: at creation, and after a hide.
    static constexpr float kCreatedAt = 1000000;
    static constexpr float kParkedX = 10000, kParkedY = 100000;
    static constexpr int kRingZOrder = 100000;

private:
    void park(engine::Sprite* sprite);
};

}  // namespace plumora
