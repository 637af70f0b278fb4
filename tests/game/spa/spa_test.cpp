// The spa's pick-up order and its conditions, the page turns and the resets of pages left, the
// guarded and looping sounds, the steam count, the water on the head towel, the cucumber slices'
// timing, one tool per hand, and the praise that only a recorded step earns.

#include <gtest/gtest.h>

#include <functional>

#include "engine/action/Actions.h"
#include "game/SplashActivity.h"
#include "gameui/SettingsPanel.h"
#include "tests/game/spa/SpaTest.h"

using namespace plumora;

using engine::Vec2;

namespace {

class SpaActivityTest : public SpaTest {};

TEST_F(SpaActivityTest, TheVoiceWelcomesAndTheBackKeyLeavesOnlyOnceArmed) {
    SplashActivity::handOverScene = [] { return Spa::scene(); };
    boot();
    frames(2);
    seconds(0.6);
    const auto voice = audioCalls("playEffect", "TIME TO TAKE THE SPA TREATMENT.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0].time, 0.5 + 1.0 / 60, 2.0 / 60) << "0.5 s after the spa's first frame";
    EXPECT_EQ(screenAs<Spa>()->prevButton->getOpacity(), 150);
    EXPECT_EQ(screenAs<Spa>()->nextButton->getOpacity(), 255);
    back();  // within the first 1.5 s: ignored
    seconds(0.5);
    EXPECT_EQ(screenClass(), "Spa_View");
    seconds(0.5);
    back();
    seconds(1.6);
    EXPECT_EQ(screenClass(), "Level_Screen");
}

// The top buttons (home, the settings panel's previous and next) stay in the window at
// both sizes, and the tall phone's background covers it.
TEST_F(SpaActivityTest, TheTopRowStaysInTheWindowOnATallPhone) {
    for (auto [w, h] : {std::pair{768, 1024}, std::pair{640, 1136}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Spa* spa = spaReady(w, h);
        for (const engine::Node* node :
             {static_cast<const engine::Node*>(spa->menuButton),
              static_cast<const engine::Node*>(spa->settingPanel->nextButton),
              static_cast<const engine::Node*>(spa->settingPanel->prevButton)}) {
            const engine::Rect box = node->getWorldBoundingBox();
            EXPECT_LE(box.maxY(), 1024);
            EXPECT_GE(box.minY(), 700);
        }
        const engine::Rect bg = spa->background->getWorldBoundingBox();
        EXPECT_TRUE(bg.minY() <= 0 && bg.maxY() >= 1024);
    }
}

TEST_F(SpaActivityTest, ATouchOnThePanelPicksUpTheFirstToolWhoseConditionsHold) {
    struct Case {
        const char* what;
        std::function<void(Spa*)> before;
        std::function<Vec2(Spa*)> at;
        SpaTool tool;
    };
    const Case cases[] = {
        {"the brush", nullptr, [](Spa* s) { return boxCentre(s->blueMaskBrush); },
         SpaTool::BlueMaskBrush},
        {"the shower's head above the panel", nullptr,
         [](Spa* s) { return boxCentre(s->showerPanels[1]) + Vec2(0, 330); }, SpaTool::Shower1},
        {"a dimmed towel falls through to nothing", nullptr,
         [](Spa* s) { return boxCentre(s->towelPanels[1]); }, SpaTool::None},
        {"a towel the water has enabled", [](Spa* s) { s->towelPanels[1]->setOpacity(255); },
         [](Spa* s) { return boxCentre(s->towelPanels[1]); }, SpaTool::Towel1},
        {"the brush while its bowl still pops in",
         [](Spa* s) { s->blueMaskPanel->runAction(engine::DelayTime::create(1)); },
         [](Spa* s) { return boxCentre(s->blueMaskBrush); }, SpaTool::None},
        {"between the tools", nullptr, [](Spa*) { return Vec2(340, 40); }, SpaTool::None},
        {"a tool of another page", nullptr, [](Spa* s) { return boxCentre(s->pimpleRemoverPanel); },
         SpaTool::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spa* spa = spaReady();
        ASSERT_NE(spa, nullptr);
        if (c.before) c.before(spa);
        down(c.at(spa));
        EXPECT_EQ(spa->currentTool, c.tool);
        // A move without a tool changes nothing.
        move({400, 400});
        if (c.tool == SpaTool::None) {
            EXPECT_EQ(spa->blueMask->getOpacity(), 0);
        }
        up({400, 400});
        EXPECT_EQ(spa->currentTool, SpaTool::None);
    }
}

TEST_F(SpaActivityTest, PagesTurnWithinOneToFiveAndAQuickSecondTapIsIgnored) {
    Spa* spa = spaReady();
    EXPECT_EQ(spa->prevButton->getOpacity(), 150);
    tapNode(spa->nextButton);
    frames(10);
    tapNode(spa->nextButton);  // still popping: ignored
    EXPECT_EQ(spa->toolPage, 2);
    seconds(1.1);
    nextPage(spa);
    tapNode(spa->nextButton);
    EXPECT_EQ(spa->toolPage, 4);
    EXPECT_TRUE(spa->cucumberPlate->isVisible());
    EXPECT_EQ(spa->cucumberPlate->getScaleX(), 1) << "the plate shows at once";
    EXPECT_EQ(spa->cucumberPanels[1]->getScaleX(), 0) << "the slices pop in later";
    seconds(1.1);
    nextPage(spa);
    EXPECT_EQ(spa->toolPage, 5);
    EXPECT_EQ(spa->nextButton->getOpacity(), 150);
    nextPage(spa);
    EXPECT_EQ(spa->toolPage, 5);
    tapNode(spa->prevButton);
    EXPECT_EQ(spa->toolPage, 4);
    EXPECT_EQ(spa->nextButton->getOpacity(), 255);
}

TEST_F(SpaActivityTest, APageLeftHalfDoneLosesItsWorkAndTheStepsStay) {
    Spa* spa = spaReady();
    down(boxCentre(spa->blueMaskBrush));
    work(kBrushOnFace, 100);
    EXPECT_EQ(spa->blueMask->getOpacity(), 100);
    EXPECT_TRUE(spa->progress.blueMaskOnFace);
    EXPECT_FALSE(spa->isScheduled(Spa::kBlinkKey)) << "eyes shut while painting";
    // A second finger turns the page: the brush goes back first.
    const Vec2 next = boxCentre(spa->nextButton);
    tap(next.x, next.y, 1);
    EXPECT_EQ(spa->currentTool, SpaTool::None);
    EXPECT_EQ(spa->blueMask->getOpacity(), 0);
    EXPECT_FALSE(spa->progress.blueMaskOnFace);
    EXPECT_TRUE(spa->isScheduled(Spa::kBlinkKey)) << "the blink restarted";
    up(kBrushOnFace);
    seconds(1.1);
    tapNode(spa->prevButton);
    seconds(1.1);
    down(boxCentre(spa->blueMaskBrush));
    work(kBrushOnFace, 10);
    EXPECT_EQ(spa->blueMask->getOpacity(), 10) << "painting starts again from 0";
    up(kBrushOnFace);

    // A finished mask stays recorded when its page is left; the wet face does not.
    paintMask(spa, true);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::BlueMaskBrush));
    spa->towelPanels[1]->setOpacity(255);
    nextPage(spa);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::BlueMaskBrush));
    EXPECT_FALSE(spa->progress.blueMaskComplete);
    EXPECT_EQ(spa->towelPanels[1]->getOpacity(), 150);
}

TEST_F(SpaActivityTest, ARubbingSoundStartsAtMostOncePerGuardAndStopsOffTheFace) {
    Spa* spa = spaReady();
    spa->towelPanels[1]->setOpacity(255);
    down(boxCentre(spa->towelPanels[1]));
    work({380, 700}, 120);                  // two seconds over the face
    EXPECT_EQ(plays("towel RUB.mp3"), 3u);  // at 0, 0.8 and 1.6 s
    const unsigned rub = spa->rubSoundId;
    move({380, 20});
    EXPECT_FALSE(audioCalls("stopEffect").empty());
    EXPECT_EQ(audioCalls("stopEffect").back().id, rub);
    up({380, 20});
}

// A towel rub, then the steamer before the rub's guard reset has come: one steam loop, and the
// release stops it.
TEST_F(SpaActivityTest, TheSteamLoopStartsOnceAndStopsWhenTheSteamerIsPutDown) {
    Spa* spa = spaReady();
    spa->towelPanels[1]->setOpacity(255);
    down(boxCentre(spa->towelPanels[1]));
    work({380, 700}, 3);
    up({380, 700});
    nextPage(spa);  // 1.1 s: the rub's reset would have come; rub again just before the steamer
    nextPage(spa);
    spa->towelPanels[3]->setOpacity(255);
    down(boxCentre(spa->towelPanels[3]));
    work({380, 700}, 3);
    up({380, 700});
    down(boxCentre(spa->steamPanel));
    work(kSteamOnFace, 90);
    EXPECT_EQ(plays("steam machine.mp3"), 1u);
    const unsigned steam = spa->rubSoundId;
    up(kSteamOnFace);
    bool stopped = false;
    for (const auto& call : audioCalls("stopEffect")) stopped = stopped || call.id == steam;
    EXPECT_TRUE(stopped);
}

TEST_F(SpaActivityTest, SteamingCountsAcrossReleasesUpToItsThreshold) {
    Spa* spa = spaReady();
    nextPage(spa);
    nextPage(spa);
    down(boxCentre(spa->steamPanel));
    work(kSteamOnFace, 300);
    up(kSteamOnFace);
    EXPECT_EQ(spa->progress.steamCount, 300);
    EXPECT_FALSE(spa->progress.stepDone(SpaTool::Steamer));
    down(boxCentre(spa->steamPanel));
    work(kSteamOnFace, 199);
    EXPECT_FALSE(spa->progress.stepDone(SpaTool::Steamer));
    move(kSteamOnFace);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::Steamer));
    EXPECT_EQ(spa->progress.steamCount, 0);
    EXPECT_EQ(spa->currentTool, SpaTool::None);
    EXPECT_EQ(spa->towelPanels[3]->getOpacity(), 255) << "the face is wet";
    EXPECT_EQ(plays("I LOVE THE STEAM .mp3"), 1u);
    up(kSteamOnFace);
}

TEST_F(SpaActivityTest, WaterOnTheHeadTowelWetsTheFaceButRecordsNoStep) {
    Spa* spa = spaReady();
    down(boxCentre(spa->showerPanels[1]) + Vec2(0, 330));
    move(kShowerOnFace);
    frames(1);
    EXPECT_EQ(spa->towelPanels[1]->getOpacity(), 255);
    EXPECT_TRUE(spa->waterDrops[0]->isVisible());
    // Every frame of water under the shower starts the wiping over.
    spa->progress.wipeCount = 5;
    frames(1);
    EXPECT_EQ(spa->progress.wipeCount, 0);
    up(kShowerOnFace);
    EXPECT_FALSE(spa->progress.stepDone(SpaTool::Shower1));
    // The towel wipes the drops, but after no mask there is nothing to praise or record.
    wipe(spa, 1);
    EXPECT_EQ(spa->progress.wipeCount, 9);
    EXPECT_FALSE(spa->progress.stepDone(SpaTool::Towel1));
    EXPECT_EQ(plays("VERY NICE .mp3"), 0u);
}

TEST_F(SpaActivityTest, TheFirstPageDoneInOrderRecordsItsThreeSteps) {
    Spa* spa = spaReady();
    paintMask(spa, true);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::BlueMaskBrush));
    shower(spa, 1, 255 / 60.0 + 0.2);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::Shower1));
    EXPECT_EQ(spa->dirtLayer->getOpacity(), 0);
    wipe(spa, 1);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::Towel1));
    EXPECT_EQ(plays("VERY NICE .mp3"), 1u);
}

TEST_F(SpaActivityTest, SlicesGoOnTheEyesAndTheShowerWashesThemOffTwoSecondsApart) {
    Spa* spa = spaReady();
    for (int i = 0; i < 3; ++i) nextPage(spa);
    ASSERT_EQ(spa->toolPage, 4);
    down(boxCentre(spa->cucumberPanels[1]));
    move({270, 518});  // the slice's box over the left eye's point
    EXPECT_EQ(spa->progress.sliceEye[1], 1);
    up({270, 518});
    down(boxCentre(spa->cucumberPanels[2]));
    move({497, 515});
    EXPECT_EQ(spa->progress.sliceEye[2], 2);
    up({497, 515});
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::CucumberSlice1));
    EXPECT_EQ(plays("VERY NATURAL .mp3"), 1u);

    const Vec2 face{400, 600};  // the probe in the face area
    down(boxCentre(spa->showerPanels[3]) + Vec2(0, 330));
    work(face, 110);  // the slices wait 2 s from the pick-up
    EXPECT_EQ(spa->progress.slicesOnEyes, 2);
    work(face, 20);
    EXPECT_EQ(spa->progress.sliceEye[1], 0) << "slice 1 first";
    EXPECT_EQ(spa->progress.sliceEye[2], 2);
    work(face, 100);
    EXPECT_EQ(spa->progress.sliceEye[2], 2) << "not within two seconds";
    work(face, 30);
    EXPECT_EQ(spa->progress.slicesOnEyes, 0);
    EXPECT_TRUE(spa->progress.stepDone(SpaTool::Shower3));
    EXPECT_EQ(plays("Spa_GOOD 1 .mp3"), 1u);
    EXPECT_EQ(spa->towelPanels[4]->getOpacity(), 255);
    EXPECT_TRUE(spa->isScheduled(Spa::kBlinkKey));
    up(face);
}

// A second finger on another tool while the shower is held: the shower stays in the hand and
// its release still comes.
TEST_F(SpaActivityTest, OneToolAtATime) {
    Spa* spa = spaReady();
    down(boxCentre(spa->showerPanels[1]) + Vec2(0, 330), 0);
    move(kShowerOnFace, 0);
    down(boxCentre(spa->blueMaskBrush), 1);
    EXPECT_EQ(spa->currentTool, SpaTool::Shower1);
    move({100, 100}, 1);
    EXPECT_EQ(spa->showerInHand->getPositionX(), kShowerOnFace.x - 10) << "finger 1 moves nothing";
    up({100, 100}, 1);
    EXPECT_EQ(spa->currentTool, SpaTool::Shower1) << "finger 1 lifting puts nothing back";
    up(kShowerOnFace, 0);
    EXPECT_EQ(spa->currentTool, SpaTool::None);
    EXPECT_FALSE(spa->isScheduled(Spa::kShowerKey));
    EXPECT_TRUE(spa->showerPanels[1]->isVisible());
}

TEST_F(SpaActivityTest, LeavingWithAToolInTheHandStopsItsLoop) {
    Spa* spa = spaReady();
    down(boxCentre(spa->showerPanels[1]) + Vec2(0, 330), 0);
    move(kShowerOnFace, 0);
    EXPECT_EQ(plays("Shower.mp3"), 1u);
    down(boxCentre(spa->menuButton), 1);
    EXPECT_FALSE(audioCalls("stopAllEffects").empty());
    seconds(1.6);
    EXPECT_EQ(screenClass(), "Level_Screen");
    EXPECT_EQ(plays("Shower.mp3"), 1u);
}

}  // namespace
