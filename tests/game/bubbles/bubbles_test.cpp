#include <nlohmann/json.hpp>

#include "dressup/DressUp.h"
#include "engine/runtime/Director.h"
#include "tests/game/bubbles/Bubbles.h"
#include "tests/game/bubbles/BubblesNavigation.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;

using namespace plumora;

// An activity the game does not have, added by a composition root of the tests alone: the
// selection shows its tile, the tile opens it, a tap completes it and its next button leads on
// along the chain.
class BubblesTest : public ScreensTest {};

TEST_F(BubblesTest, ReachedFromTheSelectionCompletedByATapAndLeftToTheNextInTheChain) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    Navigation::shared() = NavigationWithBubbles();
    tapAt(title, title->playButton);
    seconds(1.6);
    ActivitySelection* level = screenAs<ActivitySelection>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->tiles.size(), 5u);

    tapAt(level, level->tiles[3].background);
    seconds(1.6);
    Bubbles* bubbles = screenAs<Bubbles>();
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(Cur_Level, 4);
    EXPECT_EQ(dump()["screen"]["popped"], false);
    EXPECT_EQ(dump()["screen"]["class"], "Bubbles");
    EXPECT_TRUE(dump()["screen"]["settingPanel"].is_object());

    SettingsPanel* panel = bubbles->settingPanel;
    EXPECT_EQ(panel->nextButton->getNumberOfRunningActions(), 0u);
    tapAt(bubbles, bubbles->bubble);
    EXPECT_EQ(dump()["screen"]["popped"], true);
    EXPECT_FALSE(bubbles->bubble->isVisible());
    EXPECT_GT(panel->nextButton->getNumberOfRunningActions(), 0u);

    seconds(1.6);  // the back key and the panel's buttons are armed
    Vec2 next = panel->menu->convertToWorldSpace(panel->nextButton->getPosition());
    tap(next.x, next.y);
    EXPECT_TRUE(Director::shared().isInTransition());
    seconds(1.6);
    EXPECT_NE(screenAs<DressUp>(), nullptr);
}

// Left alone, an unfinished activity points at what is left; a stray tap does not take the hint
// away, the useful act does, and a finished activity points at nothing.
TEST_F(BubblesTest, IdleGuidancePointsAtWhatIsLeftUntilTheChildActs) {
    SplashActivity::handOverScene = [] {
        Navigation::shared() = NavigationWithBubbles();
        return Navigation::shared().activityScene(4);
    };
    boot();
    frames(2);
    Bubbles* bubbles = screenAs<Bubbles>();
    ASSERT_NE(bubbles, nullptr);
    seconds(ActivityScreen::kIdleHintSeconds - 0.5);
    EXPECT_TRUE(dump()["screen"]["idleHint"].is_null());
    EXPECT_EQ(bubbles->bubble->getNumberOfRunningActions(), 0u);
    seconds(1);
    EXPECT_EQ(dump()["screen"]["idleHint"], "bubble");
    EXPECT_GT(bubbles->bubble->getNumberOfRunningActions(), 0u);

    tap(5, 5);  // nowhere useful
    frames(2);
    EXPECT_EQ(dump()["screen"]["idleHint"], "bubble");

    tapAt(bubbles, bubbles->bubble);
    EXPECT_TRUE(bubbles->finished());
    EXPECT_TRUE(dump()["screen"]["idleHint"].is_null());
    EXPECT_EQ(bubbles->bubble->getNumberOfRunningActions(), 0u);
    seconds(2 * ActivityScreen::kIdleHintSeconds);
    EXPECT_TRUE(dump()["screen"]["idleHint"].is_null());
}

TEST_F(BubblesTest, TheSelectionOfTheGamesOwnChainHasItsFourTiles) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tiles.size(), 4u);
    EXPECT_EQ(Navigation::shared().levelOf(Bubbles::kName), 0);
    EXPECT_EQ(Navigation::shared().levelOf("dress-up"), 4);
}
