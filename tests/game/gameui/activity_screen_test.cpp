// What the four activities share through their base: the back key held while a share wobbles,
// the way back to the activity selection, and the settings panel in the dump's progress.
#include "dressup/DressUp.h"
#include "engine/action/Actions.h"
#include "hairsalon/HairSalon.h"
#include "makeup/MakeUp.h"
#include "spa/Spa.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;

using namespace plumora;

namespace {

using ActivityScreenTest = ScreensTest;

TEST_F(ActivityScreenTest, TheBackKeyWaitsForAShareAndThenLeadsToTheActivitySelection) {
    const std::pair<const char*, SceneBuilder> activities[] = {{"HairSalon", &HairSalon::scene},
                                                               {"Spa_View", &Spa::scene},
                                                               {"MakeUp_View", &MakeUp::scene},
                                                               {"DressupView", &DressUp::scene}};
    for (const auto& [name, build] : activities) {
        SCOPED_TRACE(name);
        SplashActivity::handOverScene = build;
        boot();
        frames(2);
        seconds(1.6);  // the back key is armed
        auto* activity = dynamic_cast<ActivityScreen*>(screen());
        ASSERT_NE(activity, nullptr);
        ASSERT_NE(activity->settingPanel, nullptr);
        EXPECT_EQ(activity->describe()["settingPanel"]["class"], "SettingPanel");

        // A share still wobbling: the back key does nothing.
        activity->settingPanel->shareButton->runAction(DelayTime::create(0.5f));
        back();
        frames(1);
        EXPECT_FALSE(Director::shared().isInTransition());
        EXPECT_EQ(screen(), activity);

        seconds(0.5);
        back();
        EXPECT_TRUE(Director::shared().isInTransition());
        seconds(1.6);
        EXPECT_EQ(screenClass(), "Level_Screen");
    }
}

TEST_F(ActivityScreenTest, OnlyTheChainsFirstAndLastActivitiesLackAPreviousOrNextButton) {
    struct Case {
        SceneBuilder build;
        int extraActivities;  // put at the chain's end after the game's four
        bool previous, next;
    };
    const Case cases[] = {{&HairSalon::scene, 0, false, true},
                          {&Spa::scene, 0, true, true},
                          {&DressUp::scene, 0, true, false},
                          {&DressUp::scene, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        SplashActivity::handOverScene = c.build;
        boot();
        for (int i = 0; i < c.extraActivities; ++i)
            Navigation::shared().chain.push_back({"stand-in", [] { return Scene::create(); }});
        frames(2);
        auto* activity = dynamic_cast<ActivityScreen*>(screen());
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->settingPanel->prevButton->getScaleX() > 0, c.previous);
        EXPECT_EQ(activity->settingPanel->nextButton->getScaleX() > 0, c.next);
    }
}

}  // namespace
