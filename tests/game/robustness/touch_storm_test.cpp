// Plays the menu screens the way a small child does: fingers everywhere, several at once, the
// back key, the app sent to the background and back, and a host sending odd strings. Whatever
// happens, the game must stay on one of its screens, and the sanitizers must see nothing.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "game/SplashActivity.h"
#include "gameui/SettingsPanel.h"
#include "hairsalon/HairSalon.h"
#include "screens/selection/ActivitySelection.h"
#include "screens/title/TitleScreen.h"
#include "spa/Spa.h"
#include "tests/game/ChainBuilder.h"
#include "tests/harness/HostFixture.h"

using namespace plumora;

using engine::Vec2;

namespace {

struct StormedActivity {
    int level;  // Cur_Level; the other activities are left out, so the storm stays in this one
    engine::Scene* (*scene)();
    const char* className;
    float tileX, tileY;                       // its tile on the activity selection screen
    float homeX, homeY;                       // its home button
    std::vector<std::array<float, 2>> grips;  // where its tools and buttons are seen
};

class TouchStormTest : public harness::HostFixture {
protected:
    void storm(const StormedActivity& activity);
    void TearDown() override {
        SplashActivity::handOverScene = SplashActivity::defaultHandOverScene();
        HostFixture::TearDown();
    }
    // Once the storm is over and everything has settled, the screen it left answers a tap: the
    // title's settings button slides its panel, the activity selection's language button opens
    // the popup.
    void expectTheScreenStillAnswers() {
        hostCallback("ScaleMyView", "99");  // the host puts the view back to its full height
        seconds(3.5);
        if (findByClass("LanguageSelection")) back();  // the popup's own way out
        seconds(0.5);
        if (auto* title = screenAs<TitleScreen>()) {
            SettingsPanel* panel = title->settingPanel;
            const int open = panel->isPanelOpen;
            tapNode(panel->settingButton);
            EXPECT_NE(panel->isPanelOpen, open) << "the settings button answers";
        } else if (auto* level = screenAs<ActivitySelection>()) {
            Vec2 at = level->convertToWorldSpace(level->languageButton->getPosition());
            tap(at.x, at.y);
            EXPECT_NE(findByClass("LanguageSelection"), nullptr) << "the language button answers";
        }
    }
};

// A small generator of our own, so the storm does not disturb the game's random source.
struct StormDice {
    uint64_t state;
    uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
    float coordinate(float range) {
        return float(next() % 1400) / 1400.0f * range * 1.3f - range * 0.15f;
    }
};

}  // namespace

TEST_F(TouchStormTest, TheMenusSurviveAChildsFingersAndAConfusedHost) {
    const std::set<std::string> screens = {"SplashActivity", "Main_screen", "Level_Screen",
                                           "HairSalon", "DressupView"};
    const char* oddStrings[] = {"", "-", "999999999999999999999", "  +7 px", "\xff\xfe", "NaN"};
    std::set<std::string> visited;
    bool popupSeen = false;
    struct Storm {
        uint64_t seed;
        int steps;
        bool render;  // drawn every frame too, at a window size that is not the design's
    };
    for (const Storm& storm : {Storm{1, 1500, false}, Storm{2, 1500, false}, Storm{3, 1500, false},
                               Storm{4, 120, true}}) {
        const uint64_t seed = storm.seed;
        SCOPED_TRACE(testing::Message() << "storm " << seed);
        harness::BootOptions options;
        options.seed = seed;
        options.render = storm.render;
        if (storm.render)
            boot(540, 960, options);
        else
            boot(768, 1024, options);
        StormDice dice{seed};
        StormDice fingers{seed + 1000};
        for (int step = 0; step < storm.steps; ++step) {
            uint32_t what = dice.next() % 100;
            float x = dice.coordinate(768), y = dice.coordinate(1024);
            if (what < 45) {
                tap(x, y, int(dice.next() % 3));
            } else if (what < 70) {
                drag(x, y, dice.coordinate(768), dice.coordinate(1024), 1 + int(dice.next() % 8));
            } else if (what < 78) {
                touchDown(x, y, 0);
                touchDown(dice.coordinate(768), dice.coordinate(1024), 1);
                frames(1);
                touchUp(x, y, 0);
                touchUp(x, y, 1);
                frames(1);
            } else if (what < 84) {
                back();
            } else if (what < 86) {
                // Sometimes with fingers down, lifted or moved while in the background (the
                // other lifted once back). Drawn from dice of their own: the storm's own course
                // stays as it was.
                const bool withFingers = fingers.next() % 2;
                const int lifted = int(fingers.next() % 2);
                const float fx = fingers.coordinate(768), fy = fingers.coordinate(1024);
                if (withFingers) {
                    touchDown(x, y, 0);
                    touchDown(fx, fy, 1);
                    frames(1);
                }
                background();
                if (withFingers) {
                    touchUp(x, y, lifted);
                    touchMove(fy * 0.75f, fx * 1.33f, 1 - lifted);
                }
                frames(3);
                foreground();
                if (withFingers) {
                    frames(1);
                    touchUp(fx, fy, 1 - lifted);
                    frames(1);
                }
            } else if (what < 90) {
                hostCallback("ScaleMyView", oddStrings[dice.next() % std::size(oddStrings)]);
                frames(1);
            } else {
                frames(int(dice.next() % 40));
            }
            ASSERT_TRUE(screens.count(screenClass()))
                << "on " << screenClass() << " at step " << step;
            visited.insert(screenClass());
            popupSeen = popupSeen || findByClass("LanguageSelection") != nullptr;
        }
        EXPECT_TRUE(missingFiles().empty());
        expectTheScreenStillAnswers();
    }
    // The storm reached every menu screen and the popup, so it tested them all.
    EXPECT_TRUE(visited.count("Main_screen") && visited.count("Level_Screen"));
    EXPECT_TRUE(popupSeen);
}

// An activity under the same fingers, started right in it: tools grabbed from the panel and
// dragged anywhere, several fingers, page buttons, the back key and the home button now and
// then.

void TouchStormTest::storm(const StormedActivity& activity) {
    const std::set<std::string> screens = {activity.className, "Level_Screen", "Main_screen"};
    int activitySteps = 0;
    for (uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE(testing::Message() << "storm " << seed);
        SplashActivity::handOverScene = activity.scene;
        harness::BootOptions options;
        options.seed = seed;
        boot(768, 1024, options);
        for (int level = 1; level <= static_cast<int>(Navigation::shared().chain.size()); ++level)
            if (level != activity.level) ChainBuilder(level) = nullptr;
        frames(200);
        StormDice dice{seed};
        for (int step = 0; step < 500; ++step) {
            // Led out of the activity, the child goes straight back in.
            if (screenClass() == "Level_Screen") tap(activity.tileX, activity.tileY);
            if (screenClass() == "Main_screen") tap(385, 110);
            uint32_t what = dice.next() % 100;
            const std::array<float, 2>& grip = activity.grips[dice.next() % activity.grips.size()];
            float x = dice.coordinate(768), y = dice.coordinate(1024);
            if (what < 55) {
                drag(grip[0], grip[1], x, y, 1 + int(dice.next() % 30));
            } else if (what < 70) {
                tap(grip[0], grip[1], int(dice.next() % 2));
            } else if (what < 80) {
                touchDown(grip[0], grip[1], 0);
                frames(1);
                touchMove(x, y, 0);
                touchDown(dice.coordinate(768), dice.coordinate(1024), 1);
                frames(int(dice.next() % 120));
                touchUp(x, y, 0);
                touchUp(x, y, 1);
                frames(1);
            } else if (what < 81) {
                back();
            } else if (what < 82) {
                tap(activity.homeX, activity.homeY);
            } else {
                frames(int(dice.next() % 90));
            }
            ASSERT_TRUE(screens.count(screenClass()))
                << "on " << screenClass() << " at step " << step;
            activitySteps += screenClass() == activity.className;
        }
        EXPECT_TRUE(missingFiles().empty());
        // Whatever the storm left running, the activity's touches come back and its home button
        // leads out.
        touchUp(0, 0, 0);
        touchUp(0, 0, 1);
        seconds(8);
        if (screenClass() == activity.className) {
            tap(activity.homeX, activity.homeY);
            EXPECT_TRUE(engine::Director::shared().isInTransition()) << "the home button answers";
        }
    }
    EXPECT_GT(activitySteps, 500) << "the storm spent its time in the activity";
}

TEST_F(TouchStormTest, TheSalonSurvivesAChildsFingers) {
    // The icons, the page buttons, the rubbing hand, the settings panel's next button.
    storm({1,
           [] { return HairSalon::scene(); },
           "HairSalon",
           237,
           681,
           60,
           955,
           {{169, 88},
            {385, 112},
            {582, 112},
            {150, 112},
            {325, 112},
            {567, 96},
            {44, 75},
            {724, 75},
            {506, 783},
            {680, 951},
            {384, 600}}});
}

TEST_F(TouchStormTest, TheSpaSurvivesAChildsFingers) {
    // The tools of every page, the page buttons, the settings panel's next button, the face.
    storm({2,
           [] { return Spa::scene(); },
           "Spa_View",
           537,
           681,
           60,
           960,
           {{258, 104},
            {671, 60},
            {431, 60},
            {293, 133},
            {533, 72},
            {170, 64},
            {233, 62},
            {464, 62},
            {276, 68},
            {554, 66},
            {732, 84},
            {50, 84},
            {680, 951},
            {384, 600}}});
}
