/*
 * Follows the hand and ring hints through showing, travelling, blinking, pulsing and hiding. The
 * fixture puts one HintAnimation on the test layer; tests call its show and hide methods and read
 * the two public sprites after counted frames. A show call replaces whatever the sprite was doing,
 * and a hide call stops its actions and parks it, transparent, far outside the screen.
 */
#include <algorithm>

#include "tests/game/toolkit/ToolkitTest.h"
#include "toolkit/HintAnimation.h"

using namespace engine;
using namespace plumora;

namespace {

class HintAnimationTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        hint = HintAnimation::create();
        ASSERT_NE(hint, nullptr);
        layer->addChild(hint, 101);
    }
    // Parked is a state of three parts: the far position, opacity 0 and no running action. The
    // visible flag is not among them and stays on.
    static void expectParked(Sprite* s, Vec2 at) {
        EXPECT_EQ(s->getPosition(), at);
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
    HintAnimation* hint = nullptr;
};

}  // namespace

// The parking places differ: (1000000, 1000000) from creation, (10000, 100000) after a hide.
// Hiding a hint that was never shown still moves it to the second one.
TEST_F(HintAnimationTest, StartsParkedAndHidingANeverShownHintKeepsItParked) {
    for (Sprite* s : {hint->handSprite, hint->roundSprite}) {
        expectParked(s, {1000000, 1000000});
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getScale(), 1);
        EXPECT_EQ(s->getParent(), hint);
    }
    EXPECT_EQ(hint->handSprite->getFileName(), "Indication_Hand.png");
    EXPECT_EQ(hint->roundSprite->getFileName(), "round-indication.png");
    EXPECT_TRUE(hint->isTouchEnabled());

    hint->hideHand();
    hint->hideRing();
    frames(5);
    expectParked(hint->handSprite, {10000, 100000});
    expectParked(hint->roundSprite, {10000, 100000});
}

// After the 0.1 s delay (6 frames) each leg takes 3 s, or 180 frames. Frame 96 is therefore half
// way, at ((194 + 537) / 2, (751 + 841) / 2) = (365.5, 796), frame 186 is the far point, 366 the
// first point again and 546 the far point.
TEST_F(HintAnimationTest, TwoWayHintAppearsAfterItsDelayAndTravelsBackAndForth) {
    Sprite* hand = hint->handSprite;
    hint->showTravellingHand(0.1f, 194, 751, 537, 841, 500, 3);
    // The hand takes its place in the call and is kept unseen by its opacity until the delay ends.
    EXPECT_EQ(hand->getPosition(), Vec2(194, 751));
    frames(5);
    EXPECT_EQ(hand->getOpacity(), 0);
    frames(1);  // 0.1 s
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), Vec2(194, 751));
    struct Check {
        int frame;
        Vec2 at;
    };
    const Check checks[] = {
        {96, {365.5f, 796}}, {186, {537, 841}}, {366, {194, 751}}, {546, {537, 841}}};
    // Six frames have already been played above, and the check frames count from the call.
    int at = 6;
    for (const Check& c : checks) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(hand->getPositionX(), c.at.x, 1e-2) << "frame " << c.frame;
        EXPECT_NEAR(hand->getPositionY(), c.at.y, 1e-2) << "frame " << c.frame;
    }
}

// Hides the hand in mid-travel, when it is opaque, then shows it again: the new hint must be
// transparent for its own 0.2 s (12 frames) and start from the new point, with nothing left of the
// first journey.
TEST_F(HintAnimationTest, HidingAndRestartingATwoWayHint) {
    Sprite* hand = hint->handSprite;
    hint->showTravellingHand(0, 100, 100, 300, 300, -1, 1);
    frames(30);
    hint->hideHand();
    expectParked(hand, {10000, 100000});

    hint->showTravellingHand(0.2f, 150, 160, 300, 300, -1, 1);
    frames(11);
    EXPECT_EQ(hand->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), Vec2(150, 160));
}

TEST_F(HintAnimationTest, RepeatCountIsUnsigned) {
    Sprite* hand = hint->handSprite;
    // -1: practically endless; after 100 s the hand still travels.
    hint->showTravellingHand(0, 100, 100, 300, 100, -1, 1);
    // A round trip of two 1 s legs is 120 frames. 6000 is 50 whole trips, and the extra 30 frames
    // are half of an outward leg, so x is 200.
    frames(6000 + 30);
    EXPECT_NEAR(hand->getPositionX(), 200, 1e-2);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);

    // A count of one ends resting, fully opaque, at the first point.
    hint->showTravellingHand(0, 100, 100, 300, 100, 1, 1);
    // One round trip takes 120 frames; the extra frame makes sure that it has ended.
    frames(121);
    EXPECT_EQ(hand->getPosition(), Vec2(100, 100));
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);

    // Legs of no time with an endless count finish at once instead of hanging.
    hint->showTravellingHand(0, 400, 400, 500, 500, -1, 0);
    frames(1);
    EXPECT_EQ(hand->getPosition(), Vec2(400, 400));
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST_F(HintAnimationTest, BlinkHintIsUnseenUntilItsDelayAndBlinksFromTheCall) {
    Sprite* hand = hint->handSprite;
    hint->blinkHand({300, 400}, 3.8f);
    EXPECT_EQ(hand->getScale(), 0);
    EXPECT_EQ(hand->getPosition(), Vec2(300, 400));
    struct Check {
        int frame;
        float scale;
        int opacity;  // -1: not checked
    };
    // The 1.5 s blink cycle runs from the call: in at 0.5 s, out from 1.0 s to 1.3 s.
    const Check checks[] = {{30, 0, 255}, {60, 0, 255}, {78, 0, 0},    {120, 0, 255},
                            {227, 0, -1}, {228, 1, -1}, {300, 1, 255}, {348, 1, 0}};
    int at = 0;
    for (const Check& c : checks) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(hand->getScaleX(), c.scale) << "frame " << c.frame;
        EXPECT_EQ(hand->getScaleY(), c.scale) << "frame " << c.frame;
        if (c.opacity >= 0) {
            EXPECT_EQ(hand->getOpacity(), c.opacity) << "frame " << c.frame;
        }
    }
    EXPECT_EQ(hand->getPosition(), Vec2(300, 400));
}

TEST_F(HintAnimationTest, RoundHintTwiceShowsOnlyTheSecondPoint) {
    Sprite* ring = hint->roundSprite;
    hint->pulseRing({100, 100}, 0.5f);
    frames(3);
    // The first hint is still within its 0.5 s delay here; its pending start must be dropped, or
    // the ring would be disturbed later.
    hint->pulseRing({500, 600}, 0.2f);
    EXPECT_EQ(ring->getPosition(), Vec2(500, 600));
    EXPECT_EQ(ring->getLocalZOrder(), HintAnimation::kRingZOrder);
    EXPECT_EQ(ring->getScale(), 0);
    frames(11);
    EXPECT_EQ(ring->getOpacity(), 0) << "transparent during the delay";
    // The delay ends at frame 12 and the fade 0.6 of a frame later, so frame 13 is the first that
    // must show full opacity.
    frames(2);  // the 0.01 s fade has ended
    EXPECT_EQ(ring->getOpacity(), 255);
    frames(17);  // 0.5 s after the call: the pulse's first stretch, 0 to 0.3 m
    EXPECT_NEAR(ring->getScale(), 0.3f, 1e-4);
    // Both starting values lie outside the pulse's range of 0.3 to 0.8, so they cannot hide a
    // pulse that fails to reach its limits.
    float smallest = 1, largest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        smallest = std::min(smallest, ring->getScale());
        largest = std::max(largest, ring->getScale());
    }
    EXPECT_NEAR(smallest, 0.3f, 0.01f);
    EXPECT_NEAR(largest, 0.8f, 0.01f);
    EXPECT_EQ(ring->getPosition(), Vec2(500, 600));

    hint->hideRing();
    expectParked(ring, {10000, 100000});
}
