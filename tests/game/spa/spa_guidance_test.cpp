// The spa's idle guidance: what it points at as the steps go on, that only useful acts keep it
// away, that a hint on another page leads there, and that a finished spa points at nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/spa/SpaTest.h"

using namespace plumora;

using engine::Vec2;

namespace {

class SpaGuidanceTest : public SpaTest {
protected:
    nlohmann::json idleHint() const { return dump()["screen"]["idleHint"]; }
    // Long enough for a hint, counted from the last useful act.
    void idle() { seconds(ActivityScreen::kIdleHintSeconds + 0.2); }
};

// The hint follows page 1's steps: the brush, the shower, then the drops. It waits while a tool
// is in the hand, a stray tap leaves it, and every act that paints, washes or wipes keeps it
// away for the whole delay.
TEST_F(SpaGuidanceTest, TheHintFollowsTheStepsAndOnlyUsefulActsKeepItAway) {
    Spa* spa = spaReady();
    seconds(ActivityScreen::kIdleHintSeconds - 1.5);  // 1.1 s went by in spaReady
    EXPECT_TRUE(idleHint().is_null());
    seconds(1);
    EXPECT_EQ(idleHint(), "blue mask brush");
    const float brushScale = spa->blueMaskBrush->getScaleX();
    tap(340, 40);  // between the tools
    frames(1);
    EXPECT_EQ(idleHint(), "blue mask brush");

    down(boxCentre(spa->blueMaskBrush));
    EXPECT_TRUE(idleHint().is_null()) << "taking the tool that comes next";
    work(kBrushOnFace, 10);
    idle();
    EXPECT_TRUE(idleHint().is_null()) << "nothing points while a tool is in the hand";
    up(kBrushOnFace);
    EXPECT_EQ(idleHint(), "blue mask brush") << "asked again once the hand is free";
    EXPECT_EQ(spa->blueMaskBrush->getScaleX(), brushScale);

    paintMask(spa, true);
    seconds(ActivityScreen::kIdleHintSeconds - 1);
    EXPECT_TRUE(idleHint().is_null());
    seconds(1.2);
    EXPECT_EQ(idleHint(), "shower");
    shower(spa, 1, 255 / 60.0 + 0.2);
    ASSERT_TRUE(spa->progress.stepDone(SpaTool::Shower1));
    seconds(ActivityScreen::kIdleHintSeconds - 1);
    EXPECT_TRUE(idleHint().is_null());
    seconds(1.2);
    EXPECT_EQ(idleHint(), "drop");
}

TEST_F(SpaGuidanceTest, AHintOnAnotherPageLeadsThereByItsArrow) {
    Spa* spa = spaReady();
    paintMask(spa, true);
    shower(spa, 1, 255 / 60.0 + 0.2);
    wipe(spa, 1);
    ASSERT_TRUE(spa->progress.stepDone(SpaTool::Towel1));
    idle();
    EXPECT_EQ(idleHint(), "next page");
    nextPage(spa);
    EXPECT_TRUE(idleHint().is_null());
    idle();
    EXPECT_EQ(idleHint(), "pink mask brush");
    // Away from the work left: the hint goes, and after the delay it points back.
    nextPage(spa);
    EXPECT_TRUE(idleHint().is_null());
    nextPage(spa);
    idle();
    EXPECT_EQ(idleHint(), "previous page");
    tapNode(spa->prevButton);
    EXPECT_TRUE(idleHint().is_null()) << "a turn towards the work left";
}

// Page 4 with the pages before it done: both slices go on the eyes before the shower, which
// washes both off.
TEST_F(SpaGuidanceTest, TheSlicesComeBeforeTheirShower) {
    Spa* spa = spaReady();
    for (SpaTool step :
         {SpaTool::BlueMaskBrush, SpaTool::Towel1, SpaTool::Shower1, SpaTool::PinkMaskBrush,
          SpaTool::Towel2, SpaTool::Shower2, SpaTool::Steamer, SpaTool::Towel3})
        spa->progress.stepDone(step) = true;
    for (int i = 0; i < 3; ++i) nextPage(spa);
    idle();
    EXPECT_EQ(idleHint(), "cucumber slice");
    down(boxCentre(spa->cucumberPanels[1]));
    move({270, 518});
    up({270, 518});
    ASSERT_EQ(spa->progress.slicesOnEyes, 1);
    idle();
    EXPECT_EQ(idleHint(), "cucumber slice") << "the second slice";
    down(boxCentre(spa->cucumberPanels[2]));
    move({497, 515});
    up({497, 515});
    idle();
    EXPECT_EQ(idleHint(), "shower");
    // The shower lifted between the two slices: the one left on an eye still wants it.
    const Vec2 face{400, 600};
    down(boxCentre(spa->showerPanels[3]) + Vec2(0, 330));
    work(face, 130);
    up(face);
    ASSERT_EQ(spa->progress.slicesOnEyes, 1);
    idle();
    EXPECT_EQ(idleHint(), "shower");
}

TEST_F(SpaGuidanceTest, AFinishedSpaPointsAtNothing) {
    Spa* spa = spaReady();
    seconds(ActivityScreen::kIdleHintSeconds);
    ASSERT_FALSE(idleHint().is_null());
    for (size_t tool = 1; tool <= kSpaToolCount; ++tool)
        spa->progress.stepDone(static_cast<SpaTool>(tool)) = true;
    frames(1);
    EXPECT_TRUE(spa->finished());
    EXPECT_TRUE(idleHint().is_null());
    seconds(2 * ActivityScreen::kIdleHintSeconds);
    EXPECT_TRUE(idleHint().is_null());
}

}  // namespace
