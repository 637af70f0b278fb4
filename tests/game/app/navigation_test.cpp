// The navigation registry: every way that is not filled in is harmless where it is asked for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Navigation.h"
#include "engine/core/Log.h"
#include "engine/scene/Layer.h"

using namespace engine;
using namespace plumora;

// Level -1 and 0 lie below the first level, while 1 and 5 lie past the end of a chain with no
// entries; the answers must be the same for all four.
TEST(NavigationTest, WaysNotFilledInBuildNothingAndOpenNothing) {
    Log::clear();
    const Navigation empty;
    EXPECT_EQ(empty.titleScene(), nullptr);
    EXPECT_EQ(empty.selectionScene(), nullptr);
    for (int level : {-1, 0, 1, 5}) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(empty.activityAvailable(level));
        EXPECT_EQ(empty.activityScene(level), nullptr);
        EXPECT_EQ(empty.activityName(level), "activity");
    }
    // A refusal is logged as well as returned, with the level asked for and the fallback name in
    // brackets.
    EXPECT_TRUE(Log::contains("activity 1 (activity) is not available"));

    Layer* screen = Layer::create();
    Screen* slot = nullptr;
    empty.openLanguagePopup(screen, nullptr, &slot);
    empty.closeLanguagePopup(screen);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(screen->getChildren().empty());
    EXPECT_TRUE(empty.describeLanguagePopup(*screen).is_null());
    EXPECT_TRUE(empty.languagePopupPictures().empty());
}

TEST(NavigationTest, AnActivityOfTheChainIsFoundByItsLevelFromOne) {
    Log::clear();
    Navigation navigation;
    int built = 0;
    // The second builder returns null by itself, so the null scene cannot tell whether it ran; the
    // counter can. Asking for the name and the availability leaves it at 0, activityScene(2) makes
    // it 1, and level 3, past the end, adds nothing.
    navigation.chain = {{"first", nullptr}, {"second", [&built] {
                                                 ++built;
                                                 return static_cast<Scene*>(nullptr);
                                             }}};
    EXPECT_EQ(navigation.activityName(2), "second");
    EXPECT_FALSE(navigation.activityAvailable(1)) << "no builder";
    EXPECT_TRUE(Log::contains("activity 1 (first) is not available"));
    EXPECT_TRUE(navigation.activityAvailable(2));
    EXPECT_EQ(navigation.activityScene(2), nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(navigation.activityScene(3), nullptr);
    EXPECT_EQ(built, 1);
}
