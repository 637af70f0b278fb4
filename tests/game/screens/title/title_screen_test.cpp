/*
 * Follows the title screen from its building after the splash to the fade into the activity
 * selection, with simulated time, taps and back keys. Much of it is about time: touches, the back
 * key, the music volume and the spoken title each start at their own moment, so the tests wait
 * until just before or just after it. State that outlives a screen, such as `music`, isMainScreen
 * and isLevelScreen, is checked across screen changes, and sounds and host calls are read from
 * recorded lists. titleReady() gives a screen that already takes touches, while bootToTitle()
 * stops earlier, for tests that watch the start itself.
 */
#include "engine/scene/Label.h"
#include "tests/game/screens/ScreensTest.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

using namespace plumora;

namespace {
using MainScreenTest = ScreensTest;
}

TEST_F(MainScreenTest, BuildingStartsANewMakeoverAndLaysOutTheTitle) {
    boot();
    frames(1);  // the splash is on; the title screen is built in the next frame
    // These values must be set between the splash and the title. Set later, they would miss the
    // reset; without them, the zeros expected below would prove nothing.
    Wh_Lips = 3;
    Wh_Shocks = 2;
    isDyeApply = 4;
    ColorCode_R = 10;
    frames(1);
    auto* title = screenAs<TitleScreen>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Wh_Lips, 0);
    EXPECT_EQ(Wh_Shocks, 0);
    EXPECT_EQ(isDyeApply, 0);
    EXPECT_EQ(ColorCode_R, 10) << "the dye colour is never reset";
    EXPECT_TRUE(isMainScreen);
    // Both inputs start switched off and come on separately: the back key after 1.5 s, touches
    // after 3.1 s.
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_FALSE(title->isKeypadEnabled());
    ASSERT_EQ(hostCalls("sendScreen").size(), 1u);
    EXPECT_EQ(hostCalls("sendScreen")[0].args, std::vector<std::string>{"Plumora_Main_screen"});

    struct Expect {
        const Sprite* sprite;
        const char* file;
        Vec2 position;
        int z;
    };
    // The two girl pictures share one position, so a blink needs only a change of visibility. The
    // sfx button is placed far outside the window, where no finger reaches it.
    const Expect nodes[] = {
        {title->background, "MS_ipad.png", {384, 512}, 0},
        {title->buttonPanel, "MS_panel.png", {382, 72}, 2},
        {title->playShadow, "MS_play-shadow.png", {384, 113}, 2},
        {title->playButton, "MS_play.png", {385, 110}, 2},
        {title->musicShadow, "MS_Shop-sound-shdow.png", {615, 119}, 2},
        {title->musicButton, "MS_soundon.png", {613, 116}, 2},
        {title->languageButton, "MS_multi.png", {704, 246}, 2},
        {title->sfxButton, "MS_micon.png", {10000000, 10000000}, 2},
        {title->girl, "MS_charcter.png", {406, 388}, 1},
        {title->girlEyesClosed, "MS_charcter_eb.png", {406, 388}, 1},
        {title->comb, "MS_comb.png", {611, 628}, 2},
        {title->scissors, "MS_scissor.png", {156, 343}, 1},
        {title->title, "title.png", {376, 843}, 5},
    };
    for (const Expect& e : nodes) {
        SCOPED_TRACE(e.file);
        ASSERT_NE(e.sprite, nullptr);
        EXPECT_EQ(e.sprite->getFileName(), e.file);
        EXPECT_EQ(e.sprite->getPosition(), e.position);
        EXPECT_EQ(e.sprite->getLocalZOrder(), e.z);
        // With the title layer as parent of each listed sprite, the positions in the table are all
        // in that layer's space.
        EXPECT_EQ(e.sprite->getParent(), title);
    }
    EXPECT_FLOAT_EQ(title->background->getScaleY(), 1.3f);
    EXPECT_FLOAT_EQ(title->girl->getScaleY(), 0.85f);
    EXPECT_FALSE(title->girlEyesClosed->isVisible());
    // Above the listed sprites, whose highest z is 5, so a burst is drawn over the button it
    // belongs to. The settings panel at 50000 is still higher.
    EXPECT_EQ(title->particleLayer->getLocalZOrder(), 100);

    // The settings group only: previous off-screen, next hidden and inert.
    SettingsPanel* panel = title->settingPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TitleScreen::shownPanel(), panel);
    EXPECT_EQ(panel->getLocalZOrder(), 50000);
    EXPECT_EQ(panel->placementFlag, 0);
    EXPECT_EQ(panel->menu->getPosition(), Vec2(-140, 240));
    EXPECT_EQ(panel->prevButton->getPosition(),
              Vec2(SettingsPanel::kOffScreenX, SettingsPanel::kOffScreenY));
    EXPECT_FALSE(panel->nextButton->isVisible());
    // Hidden and disabled are separate states of a button, so each is checked by itself.
    EXPECT_FALSE(panel->nextButton->isEnabled());

    // The buttons pop in from nothing; the play button, after 0.5 s, grows and swings once.
    EXPECT_EQ(title->playButton->getScale(), 0);
    EXPECT_EQ(title->musicButton->getScale(), 0);
    seconds(0.5);
    EXPECT_EQ(title->musicButton->getScale(), 1);
    // At 0.5 s the play button's delay is just ending, so it may have grown by a frame's worth;
    // the small bound allows for that, where the other button must be exactly 1.
    EXPECT_LT(title->playButton->getScale(), 0.01f);
    seconds(0.7);
    // This is 1.2 s after building, in the middle of the swing. At 1.7 s the button must be
    // upright again.
    EXPECT_NE(title->playButton->getRotation(), 0);
    seconds(0.5);
    EXPECT_EQ(title->playButton->getRotation(), 0);
}

TEST_F(MainScreenTest, TallPhonesGetTheirBackgroundAndTheBottomRowMovesDown) {
    TitleScreen* title = bootToTitle({.width = 640, .height = 1136});
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->background->getFileName(), "MS_i5.png");
    EXPECT_EQ(title->getPositionY(), 44) << "the layer is shifted by the inset once";
    // The layer is raised by 44 and the button lowered by 44, so it ends at 66 + 44 = 110 in the
    // window, as without the inset. The language button isn't lowered and rises to 290.
    EXPECT_EQ(title->playButton->getPositionY(), 110 - 44);
    EXPECT_EQ(title->languageButton->getPositionY(), 246);
}

TEST_F(MainScreenTest, TheTitleIsAPictureForElevenLanguagesAndBlueTextForTheOthers) {
    struct Case {
        const char* device;
        int stored;
        const char* picture;  // null: text title
    };
    // A stored value of -1 leaves the choice to the device language, while a stored 0 overrides
    // it: the first and last rows both have an English device, but only the first gets the
    // picture.
    const Case cases[] = {{"en", -1, "title.png"},
                          {"fr", -1, "French.png"},
                          {"zh", -1, "Chinese(simplified).png"},
                          {"el", -1, nullptr},
                          {"en", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " stored " << c.stored);
        TitleScreen* title = bootToTitle({.language = c.device, .storedLanguage = c.stored});
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->title, nullptr);
        EXPECT_EQ(title->textTitle, c.picture == nullptr);
        if (c.picture) {
            EXPECT_EQ(title->title->getFileName(), c.picture);
            EXPECT_TRUE(title->title->isVisible());
            // With a picture there is no label, so the loop moves on before the label checks.
            EXPECT_EQ(title->titleLabel, nullptr);
            EXPECT_GT(title->title->getNumberOfRunningActions(), 0u) << "the title pulses";
            continue;
        }
        // The text title: blue, fitted to the width, wrapped at 600, over an invisible
        // "title.png" that takes the taps.
        Label* label = title->titleLabel;
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->getString().empty());
        EXPECT_EQ(label->getColor(), (Color3B{0, 0, 255}));
        EXPECT_LE(label->getFontSize(), 80);
        EXPECT_LE(label->getLineSize().width, 1024);
        EXPECT_EQ(label->getDimensions().width, 600);
        // From (395.0977, 896.3594), lowered until its top is under the settings row.
        EXPECT_EQ(label->getPositionX(), 395.0977f);
        // Strictly lower: in the text cases listed here, the starting height would put the label
        // into the settings row.
        EXPECT_LT(label->getPositionY(), 896.3594f);
        // World boxes are compared because the button sits in the panel's menu, which has a
        // position of its own. The label's top edge meets the button's bottom edge without
        // overlapping it.
        EXPECT_FLOAT_EQ(label->getWorldBoundingBox().maxY(),
                        title->settingPanel->settingButton->getWorldBoundingBox().minY());
        EXPECT_EQ(title->title->getFileName(), "title.png");
        EXPECT_FALSE(title->title->isVisible());
    }
}

TEST_F(MainScreenTest, TouchesWaitForTheTitleEffect) {
    TitleScreen* title = bootToTitle();
    ASSERT_NE(title, nullptr);
    // 3.0 s is just short of the 3.1 s at which touches come on; the further 0.2 s goes past it.
    seconds(3.0);
    tapAt(title, title->musicButton);
    EXPECT_EQ(music, 1) << "a touch in the first 3.1 s does nothing";
    EXPECT_TRUE(audioCalls("playEffect", kOtherButtonSound).empty());
    seconds(0.2);
    EXPECT_TRUE(title->isTouchEnabled());
    tapAt(title, title->musicButton);
    // One tap has turned the music off, so the early tap was dropped and not kept for later:
    // replayed, it would have made this the second switch and `music` would be 1 again.
    EXPECT_EQ(music, 0);
}

TEST_F(MainScreenTest, TheMusicSwitchActsAtOnceAndStaysOffAcrossScreens) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    // The volume must be up first, or the zero after the tap could be left over from the start.
    ASSERT_EQ(Audio::shared().musicVolume(), 1) << "turned up at 1.0 s";
    tapAt(title, title->musicButton);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(Audio::shared().musicVolume(), 0);
    EXPECT_EQ(title->musicButton->getFileName(), "MS_soundoff.png");
    EXPECT_EQ(audioCalls("playEffect", kOtherButtonSound).size(), 1u);

    tapAt(title, title->playButton);
    // Long enough for the fade and for the next screen's delayed start, which turns the volume up
    // to 1 when the music is on. With the switch off it must stay at 0.
    seconds(3);  // the activity selection screen's music starts silent
    auto* level = screenAs<ActivitySelection>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Audio::shared().musicVolume(), 0);
    tapAt(level, level->homeButton);
    seconds(3);
    // Coming back builds a new title screen, so the old pointer is replaced before use. The new
    // button has to take its picture from the stored switch.
    title = screenAs<TitleScreen>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->musicButton->getFileName(), "MS_soundoff.png");
    EXPECT_EQ(Audio::shared().musicVolume(), 0);
}

TEST_F(MainScreenTest, ATitleTapJumpsOnceUntilTouchesReturn) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    forgetCalls();
    tapAt(title, title->title);
    EXPECT_TRUE(title->titleTapped);
    EXPECT_FALSE(title->isTouchEnabled());
    ASSERT_EQ(audioCalls("playEffect", "PLUMORA.mp3").size(), 1u);
    // Running effects are stopped as part of the tap, so the spoken title doesn't play over an
    // earlier one.
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
    seconds(1);
    EXPECT_GT(title->title->getPositionY(), 843) << "in the air";
    tapAt(title, title->title);
    EXPECT_EQ(audioCalls("playEffect", "PLUMORA.mp3").size(), 1u) << "one jump within 3.1 s";
    // Now 2.6 s after the tap: the jump is over, but touches are still off for another half
    // second.
    seconds(1.6);
    EXPECT_FLOAT_EQ(title->title->getPositionY(), 843) << "landed in place";
    seconds(0.6);  // 3.1 s after the tap
    EXPECT_FALSE(title->titleTapped);
    EXPECT_TRUE(title->isTouchEnabled());
    EXPECT_GT(title->title->getNumberOfRunningActions(), 0u) << "the pulse again";
    tapAt(title, title->title);
    EXPECT_EQ(audioCalls("playEffect", "PLUMORA.mp3").size(), 2u);
}

TEST_F(MainScreenTest, ATextTitleWobblesWithItsJump) {
    TitleScreen* title = titleReady({.language = "el"});
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->textTitle);
    // The tap goes to the invisible picture, while the wobble is seen on the label.
    tapAt(title, title->title);
    EXPECT_TRUE(title->titleTapped);
    seconds(0.1);
    // Wider and flatter at the same moment, which tells a squash from plain growth. A second later
    // both scales must be exactly 1, so repeated taps can't deform the label bit by bit.
    EXPECT_GT(title->titleLabel->getScaleX(), 1);
    EXPECT_LT(title->titleLabel->getScaleY(), 1);
    seconds(1);
    EXPECT_EQ(title->titleLabel->getScaleX(), 1);
    EXPECT_EQ(title->titleLabel->getScaleY(), 1);
}

TEST_F(MainScreenTest, FromTheSplashTheDelayedStartTurnsUpTheMusicAndSaysTheTitle) {
    TitleScreen* title = bootToTitle();
    ASSERT_NE(title, nullptr);
    // Taken before more time passes, so the voice's recorded time can be measured from the
    // building of the screen.
    double built = FrameClock::now();
    forgetCalls();
    seconds(1.0);
    EXPECT_EQ(Audio::shared().musicVolume(), 1);
    auto voice = audioCalls("playEffect", "PLUMORA.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0].time - built, 1.0, 1e-6);
    EXPECT_TRUE(audioCalls("playMusic").empty()) << "the launch music goes on";
    EXPECT_EQ(hostCalls("mainScreenTrue").size(), 1u);
    EXPECT_EQ(hostCalls("showMore").size(), 1u);
}

TEST_F(MainScreenTest, BackFromTheActivitySelectionTheTitleMusicReturnsAndTheVoiceIsCut) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    seconds(1);
    ASSERT_EQ(audioCalls("playMusic").back().file, "LEVEL SCREEN.mp3");
    tapAt(level, level->homeButton);
    EXPECT_TRUE(isLevelScreen) << "left set for the title screen to see";
    // Cleared after the tap, so the single stop and single start counted below belong to the
    // return and not to the level screen's own music.
    forgetCalls();
    // The voice comes one second after the music and is cut two seconds later, so for the cut to
    // fall within these 4 s the music must start in the first second.
    seconds(4);
    ASSERT_NE(screenAs<TitleScreen>(), nullptr);
    EXPECT_FALSE(isLevelScreen);
    auto stops = audioCalls("stopMusic");
    auto starts = audioCalls("playMusic");
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, "MAIN  SCREEN.mp3");
    EXPECT_TRUE(starts[0].loop);
    auto voice = audioCalls("playEffect", "PLUMORA.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0].time - starts[0].time, 1.0, 1e-6) << "one second later";
    // Without this flag the test would pass if the voice were never stopped, since the loop would
    // then check nothing. The id is compared because other effects may be stopped too.
    bool cut = false;
    for (const auto& stop : audioCalls("stopEffect"))
        if (stop.id == voice[0].id) {
            EXPECT_NEAR(stop.time - voice[0].time, 2.0, 1e-6) << "cut after 2 s";
            cut = true;
        }
    EXPECT_TRUE(cut);
    EXPECT_EQ(hostCalls("mainScreenTrue").size(), 1u);
}

TEST_F(MainScreenTest, TheBackKeyClosesThePopupElseAsksTheHost) {
    TitleScreen* title = bootToTitle();
    ASSERT_NE(title, nullptr);
    // The whole loop must end before the key is armed at 1.5 s, so one back() may take at most 1.5
    // / 89, about 0.0168 s.
    for (int i = 0; i < 89; ++i) back();
    EXPECT_TRUE(hostCalls("getInstance").empty()) << "armed only after 1.5 s";
    seconds(0.1);
    back();
    // Exactly one call: the presses made before the key was armed were dropped, not saved up.
    ASSERT_EQ(hostCalls("getInstance").size(), 1u);
    EXPECT_EQ(hostCalls("getInstance")[0].signature, "()Lcom/plumora/app/PlumoraActivity;");
    EXPECT_EQ(screenAs<TitleScreen>(), title) << "the screen stays";

    // Brings the time since building past 3.1 s, without which the tap on the language button
    // would be ignored.
    seconds(2);
    tapAt(title, title->languageButton);
    ASSERT_TRUE(isMultiLanguagePopupOpen);
    ASSERT_NE(title->languagePopup, nullptr);
    // Above the particle layer at 100, but below the settings panel at 50000.
    EXPECT_EQ(title->languagePopup->getLocalZOrder(), 1000);
    // Drops the earlier getInstance call and the host calls of the delayed start, so the counts
    // below come from closing the popup.
    forgetCalls();
    back();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(findByClass("LanguageSelection"), nullptr);
    EXPECT_EQ(title->languagePopup, nullptr);
    EXPECT_TRUE(hostCalls("getInstance").empty());
    EXPECT_EQ(hostCalls("mainScreenTrue").size(), 1u);
    EXPECT_EQ(hostCalls("showMore").size(), 1u);
    EXPECT_EQ(screenAs<TitleScreen>(), title);
}

TEST_F(MainScreenTest, WithThePopupOpenTheScreenIgnoresItsTouches) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    tapAt(title, title->languageButton);
    ASSERT_TRUE(isMultiLanguagePopupOpen);
    tapAt(title, title->musicButton);
    tapAt(title, title->playButton);
    // Longer than the fade, so a play tap that had got through would have changed the screen by
    // now.
    seconds(2);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(screenAs<TitleScreen>(), title);
}

TEST_F(MainScreenTest, PlayBurstsAndFadesToTheActivitySelection) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    forgetCalls();
    tapAt(title, title->playButton);
    EXPECT_FALSE(isMainScreen);
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_FALSE(title->isKeypadEnabled());
    EXPECT_TRUE(Director::shared().isInTransition());
    auto effects = audioCalls("playEffect");
    ASSERT_EQ(effects.size(), 1u) << "the burst's chime is the only sound";
    EXPECT_EQ(effects[0].file, ParticleSetup::kToolCompleteSound);
    // The search is limited to the title's particle layer, so the sky particles of the incoming
    // screen can't be taken for the burst.
    auto* burst =
        dynamic_cast<ParticleSystem*>(findByClass("ParticleSystem", title->particleLayer));
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(hostCalls("hideMore").empty());
    // The squeeze and the burst play out while the title fades.
    const float before = title->playButton->getScale();
    frames(5);
    EXPECT_LT(title->playButton->getScale(), before);
    EXPECT_GT(burst->getParticleCount(), 0u);
    seconds(1);
    // Searched again because a finished burst may have been removed and its old pointer be dead.
    // Both no node and a node without particles count as finished.
    burst = dynamic_cast<ParticleSystem*>(findByClass("ParticleSystem", title->particleLayer));
    EXPECT_TRUE(!burst || burst->getParticleCount() == 0) << "its particles lived their life";
    // A little over one second in, the fade still runs, so the burst had time to finish in view.
    // The next half second must complete the change.
    EXPECT_TRUE(Director::shared().isInTransition());
    seconds(0.5);
    EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    EXPECT_FALSE(Director::shared().isInTransition());
}

TEST_F(MainScreenTest, AViewScaleAskedForDuringTheFadeGoesToTheScreenComingIn) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    tapAt(title, title->playButton);
    ASSERT_TRUE(Director::shared().isInTransition());
    // Sent while both screens exist. Applied to the title, the scale would go away with it.
    ASSERT_TRUE(hostCallback("ScaleMyView", "89"));
    seconds(1.5);
    auto* level = screenAs<ActivitySelection>();
    ASSERT_NE(level, nullptr);
    // The level screen is built with 0.85, so 0.9 can only come from the call made during the
    // fade.
    EXPECT_FLOAT_EQ(level->getScaleY(), 0.9f);
}
