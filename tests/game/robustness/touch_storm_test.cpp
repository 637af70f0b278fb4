// Plays the menu screens the way a small child does: fingers everywhere, several at once, the
// back key, the app sent to the background and back, and a host sending odd strings. Whatever
// happens, the game must stay on one of its screens, and the sanitizers must see nothing.
#include <set>
#include <string>

#include "app/SplashActivity.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "hairsalon/HairSalon.h"
#include "tests/harness/HostFixture.h"

namespace {

class TouchStormTest : public harness::HostFixture {
protected:
    void TearDown() override {
        SplashActivity::MainScreenScene = SplashActivity::DefaultMainScreenScene();
        HostFixture::TearDown();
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
                                           "HairSalon"};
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
                background();
                frames(3);
                foreground();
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
    }
    // The storm reached every menu screen and the popup, so it tested them all.
    EXPECT_TRUE(visited.count("Main_screen") && visited.count("Level_Screen"));
    EXPECT_TRUE(popupSeen);
}

// The salon under the same fingers, started right in it: tools grabbed from the panel and
// dragged anywhere, several fingers, page buttons, the hand, the back key now and then.
TEST_F(TouchStormTest, TheSalonSurvivesAChildsFingers) {
    const std::set<std::string> screens = {"HairSalon", "Level_Screen", "Main_screen"};
    // Where the icons, the page buttons and the rubbing hand are seen.
    const float grips[][2] = {{169, 88}, {385, 112}, {582, 112}, {150, 112}, {325, 112}, {567, 96},
                              {44, 75},  {724, 75},  {506, 783}, {680, 951}, {384, 600}};
    int salonSteps = 0;
    for (uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE(testing::Message() << "storm " << seed);
        SplashActivity::MainScreenScene = [] { return HairSalon::scene(); };
        harness::BootOptions options;
        options.seed = seed;
        boot(768, 1024, options);
        frames(200);
        StormDice dice{seed};
        for (int step = 0; step < 500; ++step) {
            // Led out of the salon, the child goes straight back in.
            if (screenClass() == "Level_Screen") tap(237, 681);
            if (screenClass() == "Main_screen") tap(385, 110);
            uint32_t what = dice.next() % 100;
            const float* grip = grips[dice.next() % std::size(grips)];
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
                tap(60, 955);  // home
            } else {
                frames(int(dice.next() % 90));
            }
            ASSERT_TRUE(screens.count(screenClass()))
                << "on " << screenClass() << " at step " << step;
            salonSteps += screenClass() == "HairSalon";
        }
        EXPECT_TRUE(missingFiles().empty());
    }
    EXPECT_GT(salonSteps, 500) << "the storm spent its time in the salon";
}
