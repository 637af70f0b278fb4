/*
 * Plays the settings panel through a headless game: scripted taps and time run against a live
 * title screen or an activity-like probe, then the results are read from the game's global
 * switches, the audio log, the recorded host calls and the saved picture. The fixture brings up a
 * screen and hands out its panel, and a side button can be tapped only after the panel has been
 * opened and its slide has ended. Presses start wobbles that may swallow the next tap, so the
 * tests let time pass between presses. Logs pile up until forgetCalls(), which is why it stands
 * just before the step whose calls are counted.
 */
#include <SDL_image.h>

#include <filesystem>
#include <functional>

#include "engine/core/BackgroundWork.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "gameui/PictureTaken.h"
#include "tests/game/screens/Picture.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/support/TestSupport.h"

using namespace engine;

using namespace plumora;

namespace {

// Both panel getters give null when the expected screen did not come up, so a test checks the
// pointer with ASSERT_NE before using it.
class SettingsPanelTest : public ScreensTest {
protected:
    // The title screen with touches on, and its panel.
    SettingsPanel* titlePanel() {
        TitleScreen* title = titleReady();
        return title ? title->settingPanel : nullptr;
    }
    // An activity-like screen whose panel shows previous and next, in activity `level`.
    SettingsPanel* activityPanel(int level) {
        // The builder runs later, during the boot, so it holds its own copy of level. Setting
        // Cur_Level inside it puts the value in force right before the probe is built, whatever
        // the globals held until then.
        SplashActivity::handOverScene = [level] {
            Cur_Level = level;
            return ActivityProbe::scene();
        };
        boot();
        frames(2);
        auto* probe = screenAs<ActivityProbe>();
        return probe ? probe->panel : nullptr;
    }
    void tapButton(const MenuItem* button) { tapNode(button); }
    // Taps the settings button and waits until the side buttons have arrived.
    void openPanel(SettingsPanel* panel) {
        // The buttons need 1.0 s to arrive, and the extra 0.1 s is margin. Sooner than that they
        // are still disabled and a tap on them does nothing.
        tapButton(panel->settingButton);
        seconds(1.1);
    }
};

}  // namespace

TEST_F(SettingsPanelTest, SevenButtonsWithTheirTagsPicturesAndPlaces) {
    ASSERT_NE(bootToTitle(), nullptr);
    // Previous and next stand where every activity has them unless it gives its own places.
    struct Case {
        int level;
        bool tallPhone;
        Vec2 prev, next;
    };
    // Levels 1, 3 and 4, the last on a tall phone, expect the same places: neither the activity
    // nor the phone's shape moves the two chain buttons.
    const Case cases[] = {{1, false, {199, 580}, {820, 711}},
                          {3, false, {199, 580}, {820, 711}},
                          {4, true, {199, 580}, {820, 711}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Cur_Level " << c.level << (c.tallPhone ? " i5" : ""));
        Cur_Level = c.level;
        isIphone5 = c.tallPhone;
        // With music at 0 the music button must come up with its off picture while the sound
        // effects button keeps its on picture, so the panel has to read each switch as it is
        // built.
        music = 0;  // built while music is off
        SettingsPanel* panel = SettingsPanel::create();
        ASSERT_NE(panel, nullptr);
        struct Button {
            MenuItemImage* item;
            int tag;
            const char* file;
            Vec2 at;
        };
        const Button buttons[] = {
            {panel->settingButton, 1000, "Setting_setting.png", {199, 725}},
            {panel->menuButton, 1001, "Setting_menu.png", {199, 725}},
            {panel->musicButton, 1002, "Setting_sound-off.png", {199, 725}},
            {panel->sfxButton, 1003, "Setting_sound-on_SFX.png", {199, 725}},
            {panel->shareButton, 1004, "Setting_share.png", {199, 725}},
            {panel->prevButton, 1005, "Setting_prev.png", c.prev},
            {panel->nextButton, 1006, "Setting_next.png", c.next},
        };
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.file);
            ASSERT_NE(b.item, nullptr);
            EXPECT_EQ(b.item->getTag(), b.tag);
            EXPECT_EQ(b.item->getFileName(), b.file);
            EXPECT_EQ(b.item->getPosition(), b.at);
            EXPECT_EQ(b.item->getParent(), panel->menu);
            // Side buttons start disabled, stacked under the settings button.
            bool side = b.tag >= 1001 && b.tag <= 1004;
            // Tags 1001 to 1004 must be disabled; 1000, 1005 and 1006 must be enabled from the
            // start.
            EXPECT_EQ(b.item->isEnabled(), !side);
        }
        // Children are drawn in order, so the last one covers the four side buttons that share its
        // place at (199, 725).
        EXPECT_EQ(panel->menu->getChildren().back(), panel->settingButton) << "drawn on top";
        EXPECT_EQ(panel->menu->getPosition(), Vec2(780, 10));
        EXPECT_EQ(panel->placementFlag, 1);
        EXPECT_EQ(panel->isPanelOpen, 0);
        EXPECT_TRUE(panel->isTouchEnabled());
        frames(1);  // the panel, never added, goes with the frame
    }
}

TEST_F(SettingsPanelTest, ShowingAndHidingTheButtons) {
    SettingsPanel* panel = activityPanel(1);
    ASSERT_NE(panel, nullptr);
    // An activity shows previous and next only, with the menu at the top left.
    EXPECT_EQ(panel->menu->getPosition(), Vec2(-140, 240));
    // These five are moved away, not made invisible, so their place is what tells that an activity
    // does without them.
    for (MenuItemImage* b : {panel->settingButton, panel->menuButton, panel->musicButton,
                             panel->sfxButton, panel->shareButton})
        EXPECT_EQ(b->getPosition(), Vec2(SettingsPanel::kOffScreenX, SettingsPanel::kOffScreenY));
    panel->hidePanel();
    for (Node* b : panel->menu->getChildren()) EXPECT_FALSE(b->isVisible());
    // Showing is not the plain reverse of hiding: after every child was hidden, the previous
    // button must stay hidden in activity 1 while the others checked here come back.
    panel->showPanel();
    EXPECT_FALSE(panel->prevButton->isVisible()) << "the first activity has no previous one";
    EXPECT_TRUE(panel->nextButton->isVisible());
    EXPECT_TRUE(panel->settingButton->isVisible());
    // Called directly, without a slide, so the switch takes effect at once and no time has to
    // pass.
    panel->enableSideButtons();
    EXPECT_TRUE(panel->shareButton->isEnabled());
    panel->disableSideButtons();
    EXPECT_FALSE(panel->menuButton->isEnabled());
    // Values other than 0, so that the reset below can be seen.
    Wh_Hair = 2;
    isDyeApply = 1;
    panel->clearMakeover();
    EXPECT_EQ(Wh_Hair, 0);
    EXPECT_EQ(isDyeApply, 0);
}

TEST_F(SettingsPanelTest, TheSettingsButtonSlidesTheSideButtonsOutAndBack) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    // Places that differ from the default (820, 711) for next, so the check after closing can tell
    // a kept place from one put back to the default.
    panel->placeChainButtons({.previous = {300, 612}, .next = {820, 723}});
    forgetCalls();
    tapButton(panel->settingButton);
    EXPECT_EQ(panel->isPanelOpen, 1);
    // A second tap while the wobble runs is ignored.
    seconds(0.3);
    // Had this tap counted, it would have closed the panel again and added a second click to the
    // log.
    tapButton(panel->settingButton);
    EXPECT_EQ(panel->isPanelOpen, 1);
    EXPECT_EQ(audioCalls("playEffect", kOtherButtonSound).size(), 1u);
    // The side buttons take no touches until they have arrived, 1.0 s after the tap.
    seconds(0.5);
    EXPECT_FALSE(panel->musicButton->isEnabled());
    seconds(0.2);
    EXPECT_TRUE(panel->musicButton->isEnabled());
    // The buttons stand 105 apart, starting from the settings button at x 199: 199 + 105 = 304,
    // then 409, 514 and 619.
    const float xs[] = {304, 409, 514, 619};
    int i = 0;
    for (MenuItemImage* b :
         {panel->menuButton, panel->musicButton, panel->sfxButton, panel->shareButton})
        EXPECT_NEAR(b->getPositionX(), xs[i++], 1e-3);
    EXPECT_EQ(panel->musicButton->getPositionY(), 725);

    tapButton(panel->settingButton);
    EXPECT_EQ(panel->isPanelOpen, 0);
    // Closing disables the side buttons with the tap itself, whereas opening enables them only on
    // arrival; so they take no touches while moving in either direction.
    EXPECT_FALSE(panel->musicButton->isEnabled());
    seconds(1.1);
    for (MenuItemImage* b :
         {panel->menuButton, panel->musicButton, panel->sfxButton, panel->shareButton})
        EXPECT_EQ(b->getPosition(), Vec2(199, 725));
    EXPECT_EQ(panel->nextButton->getPosition(), Vec2(820, 723)) << "the place it was given";
    // Each click stops the one before.
    auto clicks = audioCalls("playEffect", kOtherButtonSound);
    // Three taps but two clicks: the one ignored during the wobble made no sound.
    ASSERT_EQ(clicks.size(), 2u);
    bool stopped = false;
    // Stops are matched by the id of the first click, since other stops may be in the log as well.
    for (const auto& stop : audioCalls("stopEffect")) stopped |= stop.id == clicks[0].id;
    EXPECT_TRUE(stopped);
}

TEST_F(SettingsPanelTest, MusicAndSoundEffectSwitches) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    openPanel(panel);
    forgetCalls();
    tapButton(panel->musicButton);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(Audio::shared().musicVolume(), 0);
    EXPECT_EQ(panel->musicButton->getNormalImage()->getFileName(), "Setting_sound-off.png");
    EXPECT_EQ(panel->musicButton->getSelectedImage()->getFileName(), "Setting_sound-on.png")
        << "the pressed picture stays as built";
    // The log was emptied just before the tap, so its first entry belongs to the music button:
    // running effects are silenced before anything else is heard.
    ASSERT_EQ(audioLog().front().op, "stopAllEffects");

    seconds(1.1);  // the wobble
    forgetCalls();
    tapButton(panel->sfxButton);
    EXPECT_EQ(sfx, 0);
    EXPECT_EQ(Audio::shared().effectsVolume(), 0);
    EXPECT_EQ(panel->sfxButton->getFileName(), "Setting_sound-off_SFX.png");
    // The click starts, then the volume goes to 0 and cuts it.
    std::vector<std::string> ops;
    for (const auto& e : audioLog()) ops.push_back(e.op);
    // The whole list is compared, so an additional audio call or another order fails too. The
    // volume has to come last, or the click would not start at an audible level.
    EXPECT_EQ(ops, (std::vector<std::string>{"stopEffect", "playEffect", "effectsVolume"}));

    seconds(1.1);
    tapButton(panel->sfxButton);
    EXPECT_EQ(sfx, 1);
    EXPECT_EQ(Audio::shared().effectsVolume(), 1);
}

TEST_F(SettingsPanelTest, TheTitleAndItsPanelShowTheSameSwitches) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    auto* title = screenAs<TitleScreen>();
    openPanel(panel);
    // Reads the four pictures afresh at each call, in the order title music, panel music, title
    // effects, panel effects. The expected lists below follow the same order.
    auto shown = [&] {
        return std::vector<std::string>{
            title->musicButton->getFileName(), panel->musicButton->getNormalImage()->getFileName(),
            title->sfxButton->getFileName(), panel->sfxButton->getNormalImage()->getFileName()};
    };
    struct Step {
        const char* what;
        std::function<void()> press;
        int music, sfx;
        std::vector<std::string> shown;
    };
    // The steps build on one another and can't be reordered: music goes 0, 1, 0 and stays 0 in the
    // last step, where sfx drops from 1 to 0. Presses alternate between panel and title, so a
    // change made in one must show in the other.
    const Step steps[] = {
        {"music off in the panel",
         [&] { tapButton(panel->musicButton); },
         0,
         1,
         {"MS_soundoff.png", "Setting_sound-off.png", "MS_micon.png", "Setting_sound-on_SFX.png"}},
        {"music on by the title's button",
         [&] { tapAt(title, title->musicButton); },
         1,
         1,
         {"MS_soundon.png", "Setting_sound-on.png", "MS_micon.png", "Setting_sound-on_SFX.png"}},
        {"music off by the title's button",
         [&] { tapAt(title, title->musicButton); },
         0,
         1,
         {"MS_soundoff.png", "Setting_sound-off.png", "MS_micon.png", "Setting_sound-on_SFX.png"}},
        {"sound effects off in the panel",
         [&] { tapButton(panel->sfxButton); },
         0,
         0,
         {"MS_soundoff.png", "Setting_sound-off.png", "MS_micoff.png",
          "Setting_sound-off_SFX.png"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.press();
        seconds(1.1);  // the wobble
        EXPECT_EQ(music, step.music);
        // The switch doubles as the expected volume: 0 is silent, 1 is full.
        EXPECT_EQ(Audio::shared().musicVolume(), step.music);
        EXPECT_EQ(sfx, step.sfx);
        EXPECT_EQ(shown(), step.shown);
    }
}

TEST_F(SettingsPanelTest, SharingSavesTheWholeScreenUnshrunkAndKeepsTheHostsScale) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    Node* title = panel->getParent();
    // The host's number is one below the percentage that results: 89 gives a scale of 0.9, and 79
    // further down gives 0.8.
    ASSERT_TRUE(hostCallback("ScaleMyView", "89"));
    seconds(0.6);
    ASSERT_FLOAT_EQ(title->getScaleY(), 0.9f);
    openPanel(panel);
    forgetCalls();
    tapButton(panel->shareButton);
    EXPECT_TRUE(hostCalls("SaveImageAndroidJNI").empty()) << "not before the picture is in place";
    // The boundary the next frame begins with: the picture is written by then, and shared.
    BackgroundWork::shared().finishAll();

    Picture saved = Picture::load(FileUtils::shared().writableFilePath("Image_Save.png"));
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024) << "the window, not the shrunk layer";
    // What the screen looks like unshrunk and without the panel, in this same frame: the bottom
    // left corner (the button bar's end over the floor, nothing animated there) is the same.
    // The child sees the picture taken: a flash and the picture over the screen, which go.
    std::vector<Node*> answer = overScreen(title);
    ASSERT_EQ(answer.size(), 2u);
    // Puts the scene into the state the saved picture should show, draws it, then restores it. No
    // frame may run in between, or animated parts would move on and the two pictures would no
    // longer match.
    panel->setVisible(false);
    title->setScaleY(1);
    for (Node* node : answer) node->setVisible(false);
    RenderTexture* reference = RenderTexture::create(768, 1024);
    ASSERT_NE(reference, nullptr);
    reference->renderScene();
    Picture expected(reference->getSurface());
    for (Node* node : answer) node->setVisible(true);
    title->setScaleY(0.9f);
    panel->setVisible(true);
    // Counts unequal pixels in a block 60 wide and 144 high. Picture rows run from the top, so 880
    // to 1023 is the bottom edge, where a picture of the shrunk layer would differ from the
    // full-height one.
    int differing = 0;
    for (int y = 880; y < 1024; ++y)
        for (int x = 0; x < 60; ++x) differing += saved.at(x, y) != expected.at(x, y);
    EXPECT_EQ(differing, 0) << "the picture shows the screen at its full height";
    // The settings button's corner (top left) shows what lies under the panel.
    differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) differing += saved.at(x, y) != expected.at(x, y);
    EXPECT_EQ(differing, 0) << "the panel is not in the picture";
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f);
    EXPECT_EQ(title->getNumberOfRunningActions(), 0u) << "no animation back to 90 %";
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_TRUE(panel->isVisible());
    // The flight is over after half the flash plus the flying time; 0.1 s is margin.
    seconds(kFlashSeconds / 2 + kFlySeconds + 0.1);
    EXPECT_TRUE(overScreen(title).empty()) << "the picture has flown into the share button";
    auto shares = hostCalls("SaveImageAndroidJNI");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].cls, "com/plumora/app/NativeBridge");
    EXPECT_EQ(shares[0].args, std::vector<std::string>{"Image_Save.png"});

    // A host request that arrives just before a share is taken in by it, without animation.
    seconds(1.1);
    // The tap is split into its down and up halves so that the host's request can land between
    // them, after the press began and before the release triggers the share.
    Rect box = panel->shareButton->getWorldBoundingBox();
    touchDown(box.midX(), box.midY());
    frames(1);
    ASSERT_TRUE(hostCallback("ScaleMyView", "79"));
    touchUp(box.midX(), box.midY());
    frames(1);  // the share comes first in the frame, before the screen's followHostViewScale
    BackgroundWork::shared().finishAll();
    // The log was not emptied after the first share, so the second brings the count to two.
    ASSERT_EQ(hostCalls("SaveImageAndroidJNI").size(), 2u);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.8f);
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_EQ(title->getNumberOfRunningActions(), 0u);
}

TEST_F(SettingsPanelTest, EveryButtonWaitsForTheShareWobble) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    openPanel(panel);
    tapButton(panel->shareButton);
    // Halfway through the wobble, taps on music, settings and share must all be lost: music stays
    // 1, the panel stays open and the count of shares stays at one.
    seconds(0.5);
    tapButton(panel->musicButton);
    tapButton(panel->settingButton);
    tapButton(panel->shareButton);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(panel->isPanelOpen, 1);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI").size(), 1u);
    // Now 1.0 s after the share, the same music tap works, which shows that the earlier one was
    // lost to the wobble and not to a wrong spot.
    seconds(0.5);
    tapButton(panel->musicButton);
    EXPECT_EQ(music, 0);
}

TEST_F(SettingsPanelTest, APictureThatCannotBeWrittenIsNotShared) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    // The writable folder lies under a plain file: nothing can be written there.
    engine::testing::TempDir scratch;
    // A path below a plain file cannot be created whatever rights the user has, so the write fails
    // even where a write-protected folder would still let an administrator in.
    const std::string blocker = scratch / "blocker";
    std::ofstream(blocker) << "x";
    FileUtils::shared().setWritablePath(blocker + "/data");
    openPanel(panel);
    tapButton(panel->shareButton);
    frames(1);  // the write failed off the frame; its outcome lands at the boundary
    EXPECT_TRUE(hostCalls("SaveImageAndroidJNI").empty());
    EXPECT_TRUE(logContains("nothing is shared"));
    // The panel is kept out of the picture, so it must be back on screen after a failed write as
    // well as after a good one.
    EXPECT_TRUE(panel->isVisible());
    std::filesystem::remove(blocker);
}

TEST_F(SettingsPanelTest, WithTheLanguagePopupOpenNoButtonActs) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    SettingsPanel* panel = title->settingPanel;
    tapAt(title, title->languageButton);
    ASSERT_TRUE(isMultiLanguagePopupOpen);
    tapButton(panel->settingButton);
    EXPECT_EQ(panel->isPanelOpen, 0);
    // No running action means the tap was dropped before the press wobble, not merely kept from
    // opening the panel.
    EXPECT_EQ(panel->settingButton->getNumberOfRunningActions(), 0u);
}

TEST_F(SettingsPanelTest, AFingerLiftedInTheBackgroundLetsGoOfTheSettingsButton) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    Rect box = panel->settingButton->getWorldBoundingBox();
    touchDown(box.midX(), box.midY());
    frames(1);
    ASSERT_TRUE(panel->settingButton->isSelected());
    background();
    touchUp(box.midX(), box.midY());
    frames(1);
    foreground();
    frames(1);
    EXPECT_FALSE(panel->settingButton->isSelected()) << "the pressed picture goes";
    EXPECT_EQ(panel->isPanelOpen, 0) << "a lost finger presses nothing";
    // A single tap toggles the panel. Had the lost finger counted as a press, the panel would
    // already be open and this tap would close it.
    tapButton(panel->settingButton);
    EXPECT_EQ(panel->isPanelOpen, 1) << "the panel takes touches again";
}

TEST_F(SettingsPanelTest, TheMenuButtonLeadsToTheActivitySelection) {
    SettingsPanel* panel = titlePanel();
    ASSERT_NE(panel, nullptr);
    openPanel(panel);
    forgetCalls();
    tapButton(panel->menuButton);
    // With the menu deaf to touches, a second press during the fade can't start another scene
    // change.
    EXPECT_FALSE(panel->menu->isTouchEnabled());
    EXPECT_FALSE(panel->shareButton->isEnabled());
    EXPECT_EQ(audioLog().front().op, "stopAllEffects");
    EXPECT_EQ(audioCalls("playEffect", kOtherButtonSound).size(), 1u);
    EXPECT_FALSE(isMainScreen) << "the title screen is no longer showing";
    // The button's wobble plays on while the title fades.
    const float wobble = panel->menuButton->getScaleX();
    frames(3);
    EXPECT_NE(panel->menuButton->getScaleX(), wobble);
    seconds(1.45);
    ASSERT_NE(screenAs<ActivitySelection>(), nullptr);
    EXPECT_EQ(TitleScreen::shownPanel(), nullptr) << "no pointer to a panel that is gone";

    // Closing the popup over the activity selection does not bring the home-screen popup.
    auto* level = screenAs<ActivitySelection>();
    seconds(0.5);
    tapAt(level, level->languageButton);
    // The class is registered under another name than its C++ type. The cast passes a null
    // through, so the one check below covers both a popup not found and one of the wrong type.
    auto* popup = dynamic_cast<LanguagePopup*>(findByClass("LanguageSelection"));
    ASSERT_NE(popup, nullptr);
    forgetCalls();
    tapAt(popup, popup->closeButton);
    EXPECT_TRUE(hostCalls("mainScreenTrue").empty());
}

TEST_F(SettingsPanelTest, PreviousAndNextMoveAlongTheChainWhenThereIsSomewhereToGo) {
    struct Case {
        int level;
        bool next;
        int target;  // 0: none
    };
    // The chain runs from 1 to 4. Next from 4 and previous from 1 lead nowhere and carry target 0;
    // the other four cases have a neighbour to go to.
    const Case cases[] = {{1, true, 2},  {2, false, 1}, {3, true, 4},
                          {4, false, 3}, {4, true, 0},  {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Cur_Level " << c.level << (c.next ? " next" : " prev"));
        SettingsPanel* panel = activityPanel(c.level);
        ASSERT_NE(panel, nullptr);
        // Empties the neighbour's builder, so the first tap meets an activity that has a number
        // but no scene to show.
        if (c.target != 0) ChainBuilder(c.target) = {};
        MenuItemImage* button = c.next ? panel->nextButton : panel->prevButton;
        Node* screen = panel->getParent();

        // Not built yet: the button answers and the screen carries on.
        tapButton(button);
        EXPECT_EQ(screenAs<ActivityProbe>(), screen);
        EXPECT_TRUE(panel->menu->isTouchEnabled());
        EXPECT_TRUE(screen->isScheduled("ScaleMyView"));
        EXPECT_FALSE(Director::shared().isInTransition());
        EXPECT_GT(button->getNumberOfRunningActions(), 0u) << "the press wobble";
        // At the ends of the chain there is no builder to fill in, so the second half is left out.
        if (c.target == 0) continue;
        EXPECT_TRUE(logContains("activity " + std::to_string(c.target)));

        // A scene whose child is a bare Layer, so that the class name read at the end tells the
        // arrival apart from the probe that was left.
        ChainBuilder(c.target) = [] {
            Scene* scene = Scene::create();
            scene->addChild(Layer::create());
            return scene;
        };
        // Lets the first tap's wobble end, so that the second press is taken.
        seconds(1.1);
        tapButton(button);
        EXPECT_FALSE(panel->menu->isTouchEnabled());
        EXPECT_FALSE(screen->isScheduled("ScaleMyView"));
        EXPECT_TRUE(Director::shared().isInTransition());
        // Reached by next from activity 3: 3 + 1 = 4.
        if (c.target == 4) {
            EXPECT_TRUE(logContains("isDyeApply=0"));
        }
        seconds(1.5);
        EXPECT_EQ(screenClass(), "Layer");
    }
}
