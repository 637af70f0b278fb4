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

TEST_F(BubblesTest, TheSelectionOfTheGamesOwnChainHasItsFourTiles) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tiles.size(), 4u);
    EXPECT_EQ(Navigation::shared().levelOf(Bubbles::kName), 0);
    EXPECT_EQ(Navigation::shared().levelOf("dress-up"), 4);
}
