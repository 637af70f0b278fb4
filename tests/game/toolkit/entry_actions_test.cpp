/*
 * Plays entrance, exit, press, wobble, shake and pulse motions on nodes of the running game and
 * reads their position and scale after counted frames. A test makes its node through sprite(),
 * starts a motion with EntryActions::play or JellyEffects::breathe, then steps frames of 1/60 s,
 * so a duration in seconds becomes a frame count (0.2 s is 12 frames). Expected distances assume a
 * layout of 768 × 1024, where the layout factors are 1. The last test doubles the shared
 * My_ScreenSize and has to put it back, or the tests after it would measure against the wrong
 * screen.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameState.h"
#include "engine/action/Actions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "tests/game/toolkit/ToolkitTest.h"
#include "toolkit/EntryActions.h"
#include "toolkit/JellyEffects.h"

using namespace engine;
using namespace plumora;

namespace {

class EntryActionsTest : public ToolkitTest {
protected:
    // The sprite joins the layer that the fixture has already seen running, so a motion may be
    // started on it straight after this call.
    Sprite* sprite(Vec2 at, float scale = 1) {
        Sprite* s = Sprite::create("MS_play.png");
        s->setPosition(at);
        s->setScale(scale);
        layer->addChild(s);
        return s;
    }
};

}  // namespace

TEST_F(EntryActionsTest, EnterFromBottomWaitsOffScreenThenSpringsBack) {
    Sprite* button = sprite({100, 200});
    EntryActions::play(button, 0.2f, 0.3f, EnterFromBottom);
    // The jump off screen happens inside play() itself, before any frame and before the delay, so
    // the node cannot flash at its resting place: 200 - 1024 = -824.
    EXPECT_EQ(button->getPosition(), Vec2(100, 200 - 1024));

    frames(18);  // the whole 0.3 s delay
    EXPECT_EQ(button->getPosition(), Vec2(100, 200 - 1024));

    // Starts far below any reachable height, so the first frame's position replaces it.
    float highest = -1e9f;
    // The 0.2 s move lasts 12 frames; the loop samples 11 of them and leaves the last for the
    // exact landing check.
    for (int i = 0; i < 11; ++i) {
        frames(1);
        highest = std::max(highest, button->getPositionY());
        EXPECT_EQ(button->getPositionX(), 100);
    }
    EXPECT_GT(highest, 200) << "the elastic arrival overshoots";
    frames(1);  // 0.5 s after the call
    // Exact equality is intended: the overshoot must leave no rounding error in the place where
    // the button comes to rest.
    EXPECT_EQ(button->getPosition(), Vec2(100, 200));
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

// Runs the eight slides one after the other, 45 frames each: the 0.25 s delay takes frames 1 to 15
// and the 0.5 s move frames 16 to 45.
TEST_F(EntryActionsTest, SlidesMoveOneScreenWithElasticArrivalAndBackInDeparture) {
    struct Case {
        ActionEffects kind;
        Vec2 atCall;  // offset from the start right after the call
        Vec2 atEnd;   // offset from the start when done
    };
    // Entries and exits are told apart below by comparing the kind with EnterFromRight, so the
    // four entry kinds must have values up to that one and the exit kinds must lie above it.
    const Case cases[] = {
        {EnterFromTop, {0, 1024}, {0, 0}},  {EnterFromBottom, {0, -1024}, {0, 0}},
        {EnterFromLeft, {-768, 0}, {0, 0}}, {EnterFromRight, {768, 0}, {0, 0}},
        {ExitToTop, {0, 0}, {0, 1024}},     {ExitToBottom, {0, 0}, {0, -1024}},
        {ExitToLeft, {0, 0}, {-768, 0}},    {ExitToRight, {0, 0}, {768, 0}},
    };
    const Vec2 start{300, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Sprite* node = sprite(start);
        EntryActions::play(node, 0.5f, 0.25f, c.kind);
        EXPECT_EQ(node->getPosition(), start + c.atCall);
        // An entry starts one screen away and travels to the start position; an exit starts there
        // and travels one screen away.
        Vec2 from = start + c.atCall, to = start + c.atEnd;
        Vec2 travel = to - from;
        // Progress along the travel follows the curve: elastic-out of period 1.0 for entries
        // (passing beyond 1), back-in for exits (dipping below 0 first).
        const bool entry = c.kind <= EnterFromRight;
        float lowest = 0, highest = 0;
        for (int i = 1; i <= 45; ++i) {
            frames(1);
            Vec2 p = node->getPosition() - from;
            // Projects the distance covered onto the whole travel, giving 0 at the beginning and 1
            // at the end whatever the direction. With a travel of (0, -1024) and a node 256 points
            // down, it is 262144 / 1048576 = 0.25.
            float progress =
                (p.x * travel.x + p.y * travel.y) / (travel.x * travel.x + travel.y * travel.y);
            lowest = std::min(lowest, progress);
            highest = std::max(highest, progress);
            if (i <= 15) {
                EXPECT_NEAR(progress, 0, 1e-5) << "delay, frame " << i;
            } else {
                // Time within the move alone, without the delay: frame 30 gives (30 - 15) / 30 =
                // 0.5 and frame 45 gives 1.
                float t = (i - 15) / 30.0f;
                float curve = entry ? Ease::apply(EaseCurve::ElasticOut, t, 1.0f)
                                    : Ease::apply(EaseCurve::BackIn, t, 0);
                EXPECT_NEAR(progress, curve, 1e-3) << "frame " << i;
            }
        }
        // Agreement with the curve is not enough if the sampled frames miss its excursion, so the
        // overshoot or the dip is also required outright.
        if (entry)
            EXPECT_GT(highest, 1.0f);
        else
            EXPECT_LT(lowest, 0.0f);
        EXPECT_EQ(node->getPosition(), to);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// Unlike an entry, an exit changes nothing in the call itself. Even with no duration and no delay
// the move is an action, so it takes effect on the next frame and then covers the whole screen
// height at once.
TEST_F(EntryActionsTest, ExitToBottomOfZeroSecondsJumpsOnTheNextFrame) {
    Sprite* panel = sprite({384, 100});
    EntryActions::play(panel, 0, 0, ExitToBottom);
    EXPECT_EQ(panel->getPosition(), Vec2(384, 100));
    frames(1);
    EXPECT_EQ(panel->getPosition(), Vec2(384, 100 - 1024));
}

// The node starts at scale 0.5 yet finishes at 1, because the motions aim at absolute scales
// rather than multiples of the scale they find.
TEST_F(EntryActionsTest, PressAndWobbleEndAtTheMeanScale) {
    struct Check {
        int frame;
        float sx, sy;
    };
    struct Case {
        const char* name;
        ActionEffects kind;
        float duration, delay;
        std::vector<Check> checks;
    };
    // The frames follow from the times. For the shrink, 0.1 s of delay ends at frame 6 with the
    // scale still 0.5, 12 frames later it is 0.8 at frame 18, and another 12 bring it to 1 at
    // frame 30. The wobble swaps its stretched axis every 12 frames; had it obeyed its 2 s delay,
    // nothing would move before frame 120.
    const Case cases[] = {
        {"shrink", PressShrink, 0.2f, 0.1f, {{6, 0.5f, 0.5f}, {18, 0.8f, 0.8f}, {30, 1, 1}}},
        {"grow", PressGrow, 0.2f, 0, {{12, 1.1f, 1.1f}, {24, 1, 1}}},
        // The wobble takes no delay: it starts at once.
        {"wobble",
         JellyWobble,
         0.2f,
         2.0f,
         {{12, 1.2f, 1}, {24, 1, 1.2f}, {36, 1.2f, 1}, {48, 1, 1.2f}, {60, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* node = sprite({200, 200}, 0.5f);
        EntryActions::play(node, c.duration, c.delay, c.kind);
        int at = 0;
        for (const Check& check : c.checks) {
            // Check frames are counted from the call, so this steps the difference alone, such as
            // 18 - 6 = 12.
            frames(check.frame - at);
            at = check.frame;
            EXPECT_NEAR(node->getScaleX(), check.sx, 1e-4) << "frame " << check.frame;
            EXPECT_NEAR(node->getScaleY(), check.sy, 1e-4) << "frame " << check.frame;
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// A shake must replace a slide in progress, not run beside it, and it takes the node's current
// position as its centre and its end.
TEST_F(EntryActionsTest, ShakeStopsTheSlideAndEndsWhereTheNodeStood) {
    Sprite* node = sprite({400, 500});
    EntryActions::play(node, 1.0f, 0, EnterFromLeft);
    frames(10);
    const Vec2 stood = node->getPosition();
    // If the node already stood at the slide's target, the final check could not tell a return to
    // the interrupted position from a finished slide.
    ASSERT_NE(stood, Vec2(400, 500));

    EntryActions::play(node, 5.0f, 0, Shake);  // the duration is not used
    // A count of one straight after the call shows that the slide was removed at once.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Every 9 frames (0.15 s) five 0.03 s moves have ended exactly.
    const Vec2 expected[] = {{3, 3}, {-5, 0}, {3, 3}};
    for (Vec2 offset : expected) {
        frames(9);
        EXPECT_NEAR(node->getPositionX(), stood.x + offset.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), stood.y + offset.y, 1e-3);
    }
    // The shake ends after 0.48 s, which is 28.8 frames; 27 have passed, so the 29th is the first
    // one beyond its end.
    frames(2);  // 0.48 s in all
    EXPECT_EQ(node->getPosition(), stood);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The 0.5 s delay is 30 frames, so frame 29 still shows the node at rest. Frame 39 is 0.15 s into
// the shake, where the offset is +3, and frame 59 lies past the end at 0.98 s (58.8 frames).
TEST_F(EntryActionsTest, ShakeWaitsForItsDelay) {
    Sprite* node = sprite({100, 100});
    EntryActions::play(node, 0, 0.5f, Shake);
    frames(29);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 103, 1e-3);
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(EntryActionsTest, KindsOutsideTheVocabularyDoNothing) {
    for (int kind : {12, -1, 1000}) {
        Sprite* node = sprite({50, 60}, 0.5f);
        EntryActions::play(node, 0.2f, 0.1f, static_cast<ActionEffects>(kind));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << kind;
        // Thirty frames outlast the 0.1 s delay and the 0.2 s duration together, so an effect that
        // merely started late would show too.
        frames(30);
        EXPECT_EQ(node->getPosition(), Vec2(50, 60)) << kind;
        EXPECT_EQ(node->getScaleX(), 0.5f) << kind;
    }
    EntryActions::play(static_cast<Sprite*>(nullptr), 0.2f, 0, Shake);  // no crash
}

// The three node types get the same motion from the same local position, and are compared on each
// of the 24 frames of the 0.4 s slide, so a different curve would show even if the end agreed.
TEST_F(EntryActionsTest, MenuItemsMenusAndShortFormsBehaveAlike) {
    Sprite* s = sprite({100, 300});
    MenuItemImage* item = MenuItemImage::create("MS_play.png", "MS_play.png", nullptr);
    item->setPosition(100, 300);
    // The item is a child of the menu and its position is relative to it, so the menu's own slide
    // does not disturb the comparison of local positions.
    Menu* menu = Menu::create({item});
    menu->setPosition(100, 300);
    layer->addChild(menu);

    // This form leaves out the delay, and the slide starts at once.
    EntryActions::play(s, 0.4f, EnterFromRight);
    EntryActions::play(item, 0.4f, EnterFromRight);
    EntryActions::play(menu, 0.4f, EnterFromRight);
    for (int i = 0; i < 24; ++i) {
        frames(1);
        EXPECT_EQ(item->getPosition(), s->getPosition());
        EXPECT_EQ(menu->getPosition(), s->getPosition());
    }
    EXPECT_EQ(s->getPosition(), Vec2(100, 300));

    // The shortest form has no duration and no delay.
    EntryActions::play(item, ExitToLeft);
    frames(1);
    EXPECT_EQ(item->getPosition(), Vec2(100 - 768, 300));
}

// A NaN duration and an infinite delay both have to count as zero; taken literally, the delay
// would keep the exit from ever starting.
TEST_F(EntryActionsTest, NonFiniteTimesGiveInstantSteps) {
    Sprite* node = sprite({10, 10});
    EntryActions::play(node, std::nanf(""), INFINITY, ExitToTop);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10 + 1024));
}

// ---- the indication pulse -----------------------------------------------------------------------

TEST_F(EntryActionsTest, IndicationCirclePulsesFromAnyScaleAndKeepsOtherActions) {
    Sprite* next = sprite({600, 900}, 0.7f);
    // Ten seconds is 600 frames, far more than the 60 stepped below, so this move is still running
    // when the actions are counted again.
    next->runAction(MoveBy::create(10, {100, 0}));
    JellyEffects::breathe(next, 0.2f, 0);
    EXPECT_EQ(next->getNumberOfRunningActions(), 2u);
    // Grow and shrink take 12 frames each. The first growth goes from 0.7 straight to 1.05, after
    // which the pulse swings between 1 and 1.05.
    const float expected[] = {1.05f, 1.0f, 1.05f, 1.0f, 1.05f};
    for (float scale : expected) {
        frames(12);
        EXPECT_NEAR(next->getScaleX(), scale, 1e-4);
        EXPECT_NEAR(next->getScaleY(), scale, 1e-4);
    }
    EXPECT_EQ(next->getNumberOfRunningActions(), 2u);
    EXPECT_GT(next->getPositionX(), 600);
}

TEST_F(EntryActionsTest, IndicationCircleRestsForItsDelayBetweenPulses) {
    Sprite* next = sprite({600, 900});
    JellyEffects::breathe(next, 0.2f, 1.0f);
    frames(84);  // rest, grow, shrink
    EXPECT_NEAR(next->getScaleX(), 1, 1e-4);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_NEAR(next->getScaleX(), 1, 1e-4) << "rest frame " << i;
    }
    frames(12);
    EXPECT_NEAR(next->getScaleX(), 1.05f, 1e-4);
}

// ---- layout factors -----------------------------------------------------------------------------

TEST_F(EntryActionsTest, MotionsFollowTheLayoutFactors) {
    // My_ScreenSize is shared by the whole process and restored on the last line. The checks in
    // between are EXPECTs, which carry on after a failure; a failing ASSERT would return early and
    // leave the doubled size for later tests.
    const Size design = My_ScreenSize;
    My_ScreenSize = {1536, 2048};  // POSX = POSY = m = 2
    Sprite* enter = sprite({100, 200});
    Sprite* press = sprite({100, 200});
    Sprite* shake = sprite({100, 200});
    Sprite* pulse = sprite({100, 200});
    EntryActions::play(enter, 0.2f, 0, EnterFromBottom);
    EXPECT_EQ(enter->getPosition(), Vec2(100, 200 - 2048)) << "one screen is My_ScreenSize";
    EntryActions::play(press, 0.1f, 0, PressShrink);
    EntryActions::play(shake, 0, 0, Shake);
    JellyEffects::breathe(pulse, 0.2f, 0);
    // Nine frames are 0.15 s, and the offset of 3 becomes 3 × 2 = 6 on both axes.
    frames(9);  // five shake moves: (+3, +3) in units of the factors
    EXPECT_NEAR(shake->getPositionX(), 106, 1e-3);
    EXPECT_NEAR(shake->getPositionY(), 206, 1e-3);
    // At 12 frames three motions are due together: the press has done its two 0.1 s halves and
    // rests at m = 2, the pulse is at its first peak of 1.05 × 2 = 2.1, and the 0.2 s entry has
    // landed.
    frames(3);
    EXPECT_NEAR(press->getScale(), 2, 1e-4);
    EXPECT_NEAR(pulse->getScaleX(), 2.1f, 1e-4);
    EXPECT_EQ(enter->getPosition(), Vec2(100, 200));
    My_ScreenSize = design;
}
