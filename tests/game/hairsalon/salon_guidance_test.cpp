#include <functional>

#include "app/Layout.h"
#include "tests/game/hairsalon/SalonTest.h"

using namespace engine;

using namespace plumora;

namespace {

class SalonGuidanceTest : public SalonTest {
protected:
    nlohmann::json idleHint() { return dump()["screen"]["idleHint"]; }
    // Long enough without a useful act for the hint, counted from the salon's entry.
    void idle() { seconds(ActivityScreen::kIdleHintSeconds + 0.2); }
};

void Wetted(SalonProgress& p) { p.wetStateA = p.wetStateB = SalonProgress::kWetted; }
void Shampooed(SalonProgress& p) {
    Wetted(p);
    p.handState = SalonProgress::kShampooRubbedIn;
}
void Creamed(SalonProgress& p) {
    Shampooed(p);
    p.creamApplied = p.creamOnHair = true;
}
void Rinsed(SalonProgress& p) {
    Creamed(p);
    p.rinsedAfterShampoo = p.rinsedAfterCream = true;
}
void Dried(SalonProgress& p) {
    Rinsed(p);
    p.blowLeftDone = true;
}
void Cut(SalonProgress& p) {
    Dried(p);
    p.hairIsCut = true;
}

}  // namespace

// Left alone, the salon points at the tool its visit needs next, in the order of the steps, or
// at the page button that leads to it; while the rubbing hand is out, at the hand.
TEST_F(SalonGuidanceTest, TheHintNamesWhatIsLeftOrTheWayToIt) {
    struct Case {
        const char* left;
        std::function<void(SalonProgress&)> done;
        bool dropsWet;  // the hair still wet from the last wetting
        bool page2;
        const char* hint;
    };
    const Case cases[] = {
        {"everything", [](SalonProgress&) {}, false, false, "shower"},
        {"everything, from page 2", [](SalonProgress&) {}, false, true, "previous page"},
        {"the shampoo", Wetted, true, false, "shampoo"},
        {"the cream", Shampooed, true, false, "cream"},
        {"the rinse, hair wet", Creamed, true, false, "next page"},
        {"the rinse, hair wet, on page 2", Creamed, true, true, "dryer"},
        {"the rinse, hair dried", Creamed, false, false, "shower"},
        {"a side blow", Rinsed, true, true, "dryer"},
        {"the cut", Dried, true, true, "scissors"},
        {"the spray", Cut, true, false, "next page"},
        {"the spray, on page 2", Cut, true, true, "spray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        HairSalon* salon = salonReady();
        ASSERT_NE(salon, nullptr);
        c.done(salon->progress);
        for (Sprite* drop : salon->girl.waterDrops) drop->setOpacity(c.dropsWet ? 255 : 0);
        if (c.page2) nextPage(salon);
        idle();
        EXPECT_EQ(idleHint(), c.hint);
        EXPECT_GT(salon->hintLayer->handSprite->getNumberOfRunningActions(), 0u);
    }
}

// The rubbing hand out: the salon's own hint hand blinks beside it already, and the guidance
// adds no second hand over it; the hand held is a tool in hand.
TEST_F(SalonGuidanceTest, WhileTheRubbingHandIsOutTheHintNamesItAndDrawsNothingOverIt) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    Wetted(salon->progress);
    pickUp(salon, HairSalon::kShampooTool);
    move({536, 760});
    seconds(4.0);  // three drops, the bottle home, the hand in
    up({536, 760});
    idle();
    EXPECT_EQ(idleHint(), "hand");
    Sprite* hint = salon->hintLayer->handSprite;
    EXPECT_EQ(hint->getPosition(), DesignPoint(548, 766)) << "where the salon's own blink has it";
    EXPECT_EQ(hint->getRotation(), 0);
    down(salon->rubHand->getPosition());
    EXPECT_TRUE(idleHint().is_null());
    up(salon->rubHand->getPosition());
    EXPECT_EQ(idleHint(), "hand") << "still nothing useful for a while";
}

// The hint stays away while the child acts usefully, goes at a useful act and while a tool is in
// hand, leaves the hint hand as it found it, and points at nothing once the visit is complete.
TEST_F(SalonGuidanceTest, TheHintWaitsForIdlenessAndGoesWithoutATrace) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    Sprite* hand = salon->hintLayer->handSprite;
    const Vec2 parked = hand->getPosition();
    const float rotation = hand->getRotation();
    const Vec2 overFirstDrop = boxCentre(salon->girl.waterDrops[0]) - Vec2(100, 170);

    seconds(ActivityScreen::kIdleHintSeconds - 3.5);
    pickUp(salon, HairSalon::kShowerTool);
    move(overFirstDrop);  // wets a drop
    up(overFirstDrop);
    // The idle time counts from the wetting, without the moment the touches are off as the
    // shower goes back.
    seconds(ActivityScreen::kIdleHintSeconds + HairSalon::kAfterReturnPause - 0.2);
    EXPECT_TRUE(idleHint().is_null()) << "the idle time counts from the wetting";
    seconds(0.4);
    EXPECT_EQ(idleHint(), "shower");
    EXPECT_EQ(hand->getRotation(), 180);

    tap(384, 500);  // on the girl, with no tool: nothing useful
    frames(2);
    EXPECT_EQ(idleHint(), "shower");

    pickUp(salon, HairSalon::kShowerTool);
    EXPECT_TRUE(idleHint().is_null());
    EXPECT_EQ(hand->getPosition(), parked);
    EXPECT_EQ(hand->getRotation(), rotation);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    move({700, 950});  // the water falls outside the window
    up({700, 950});
    seconds(0.4);
    EXPECT_EQ(idleHint(), "shower") << "back as soon as the tool is";

    showerAll(salon);
    EXPECT_TRUE(idleHint().is_null());
    idle();
    EXPECT_EQ(idleHint(), "shampoo");

    // Finished: nothing points.
    Rinsed(salon->progress);
    salon->progress.blowLeftDone = salon->progress.hairIsCut = salon->progress.sprayDone = true;
    salon->checkCompletion();
    EXPECT_TRUE(salon->finished());
    EXPECT_TRUE(idleHint().is_null());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    idle();
    EXPECT_TRUE(idleHint().is_null());
}
