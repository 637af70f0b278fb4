/*
 * Checks the game's application frame against a recorded host: launch, language choice, view
 * scaling, the splash hand-over, backgrounding, host calls and an activity's way out. A typical
 * test boots the game, steps it by frames or seconds, then reads the host log, the audio log, the
 * warnings, the current screen and the global game state. Those globals outlive a boot, so loops
 * that compare them reset the state before booting again. To put a probe screen on stage, a test
 * replaces the splash's static hand-over builder before the splash runs, and the fixture's
 * teardown puts the default back.
 */
#include <climits>
#include <filesystem>
#include <fstream>

#include "app/Analytics.h"
#include "app/DeviceClass.h"
#include "app/GameState.h"
#include "app/Localisation.h"
#include "app/PlatformBridge.h"
#include "app/Screen.h"
#include "engine/action/Actions.h"
#include "engine/media/Audio.h"
#include "engine/media/Texture.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "game/AppDelegate.h"
#include "game/SplashActivity.h"
#include "tests/game/GameTestSupport.h"
#include "tests/harness/HostFixture.h"

using namespace engine;
using namespace plumora;

namespace {

// Boots the game with a fresh game state, as a process starting.
class AppFrameTest : public harness::HostFixture {
protected:
    // The builder is static and outlives the test, and some tests store a lambda that captures
    // their locals by reference. Putting the default back keeps a later test from calling into a
    // stack frame that is gone.
    void TearDown() override {
        SplashActivity::handOverScene = SplashActivity::defaultHandOverScene();
        HostFixture::TearDown();
    }
    // The default window has the size of the design space, so one window pixel is one design unit.
    // Tests about other windows pass their own size, and dataDir is given when a settings file
    // must exist before launch.
    void bootGame(int width = 768, int height = 1024, const std::string& language = "en",
                  const std::string& dataDir = {}) {
        harness::BootOptions options;
        options.language = language;
        options.dataDir = dataDir;
        boot(width, height, options);
    }
    // Keeps the order of the calls, so comparing the whole vector also catches an extra, missing
    // or swapped call.
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> methods;
        for (const HostCall& call : hostLog()) methods.push_back(call.method);
        return methods;
    }
    // Returns the first match, or null when the method was not called, so assert on the result
    // before reading it. Use the pointer before the log is cleared or grows.
    const HostCall* hostCall(const std::string& method) const {
        for (const HostCall& call : hostLog())
            if (call.method == method) return &call;
        return nullptr;
    }
};

}  // namespace

TEST(DeviceClassification, ExactPixelSizesDecide) {
    struct Case {
        int w, h;
        DeviceClass expected;
    };
    // Orientation counts. 480 x 800 sets the first flag while 800 x 480 gets the default class,
    // and turning 640 x 1136 into 1136 x 640 moves the 44 from the fourth field, the height inset,
    // to the fifth, the width inset. A square window such as 1000 x 1000 is classed with the small
    // sizes.
    const Case cases[] = {
        {640, 1136, {false, true, false, 44, 0}},
        {320, 568, {false, true, false, 44, 0}},
        {750, 1334, {false, true, true, 44, 0}},
        {1242, 2208, {false, true, true, 44, 0}},
        {1080, 1920, {}},
        {720, 1280, {}},
        {768, 1024, {}},
        {1536, 2048, {}},
        {480, 800, {true, false, false, 0, 0}},
        {540, 960, {true, false, false, 0, 0}},
        {320, 480, {true, false, false, 0, 0}},
        {1000, 1000, {true, false, false, 0, 0}},
        {2048, 1536, {}},
        {1024, 768, {}},
        {568, 320, {false, true, false, 0, 44}},
        {1136, 640, {false, true, false, 0, 44}},
        {2208, 1242, {false, true, true, 0, 44}},
        {480, 320, {true, false, false, 0, 0}},
        {960, 640, {true, false, false, 0, 0}},
        {800, 480, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDevice(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST_F(AppFrameTest, LaunchClassifiesTheWindowAndFixesTheDesignSpace) {
    struct Case {
        int w, h;
        bool isIphone, isIphone5;
        int i5Height, i5Width;
    };
    const Case cases[] = {{640, 1136, false, true, 44, 0}, {1080, 1920, false, false, 0, 0},
                          {480, 800, true, false, 0, 0},   {2048, 1536, false, false, 0, 0},
                          {568, 320, false, true, 0, 44},  {480, 320, true, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // Clears what the previous size left in the globals, so the values read below come from
        // this launch.
        ResetGameState();
        bootGame(c.w, c.h);
        frames(1);
        nlohmann::json state = dump()["state"];
        EXPECT_EQ(state["isIphone"], c.isIphone);
        EXPECT_EQ(state["isIphone5"], c.isIphone5);
        EXPECT_EQ(state["I5_Height"], c.i5Height);
        EXPECT_EQ(state["I5_Width"], c.i5Width);
        // The design space does not follow the window: 2048 x 1536, a landscape window, still gets
        // 768 x 1024.
        EXPECT_EQ(state["My_ScreenSize"], nlohmann::json::array({768.0, 1024.0}));
        EXPECT_EQ(Director::shared().getWinSize(), Size(768, 1024));
        EXPECT_EQ(screenClass(), "SplashActivity");
    }
}

TEST_F(AppFrameTest, LaunchCallsTheHostInOrderAndStartsTheMusicSilent) {
    bootGame();
    // No frame has run yet, so these calls are made by the launch itself.
    EXPECT_EQ(hostMethods(),
              (std::vector<std::string>{"setTrackerWithTrackingId", "call_multilang", "hideMore"}));
    EXPECT_EQ(hostLog()[0].args, std::vector<std::string>{AppDelegate::analyticsTrackingId()});
    ASSERT_GE(audioLog().size(), 2u);
    EXPECT_EQ(audioLog()[0].op, "playMusic");
    EXPECT_EQ(audioLog()[0].file, "MAIN  SCREEN.mp3");
    EXPECT_TRUE(audioLog()[0].loop);
    // The track is started first and its volume set after, so the music is already looping,
    // unheard, when something later raises the volume.
    EXPECT_EQ(audioLog()[1].op, "musicVolume");
    EXPECT_EQ(Audio::shared().musicVolume(), 0);
    // Frame counts elsewhere in these tests rest on this rate: 30 frames are half a second and 90
    // are 1.5 s.
    EXPECT_EQ(Director::shared().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(Director::shared().isDisplayStats());
}

TEST_F(AppFrameTest, LanguageComesFromTheStoredChoiceElseTheDevice) {
    struct Case {
        std::string device;
        const char* stored;  // the value of MyMultiLanguageID beside IsLocalAppLanguage true;
                             // null: no settings file, "": the id missing
        int expected;
        bool damaged;  // warned once: no choice at all, the device's language
    };
    // Ids 0 and 54 are accepted, so zero is a real choice and not a sign of a missing one. The
    // rejected values cover numbers outside the table, 2147483648, which is one more than a 32-bit
    // int holds, and entries of the wrong type. A device language that is not known, such as "xx",
    // gives 13 without a warning.
    const Case cases[] = {{"fr", nullptr, 19, false},
                          {"hr", nullptr, 22, false},
                          {"lv", nullptr, 31, false},
                          {"th", nullptr, 49, false},
                          {"xx", nullptr, 13, false},
                          {"fr", "<integer>5</integer>", 5, false},
                          {"de", "<integer>0</integer>", 0, false},
                          {"de", "<integer>54</integer>", 54, false},
                          // Not an id of the table, whatever the settings file holds.
                          {"fr", "<integer>99</integer>", 19, true},
                          {"fr", "<integer>-3</integer>", 19, true},
                          {"fr", "<integer>1000</integer>", 19, true},
                          {"fr", "<integer>2147483648</integer>", 19, true},
                          {"fr", "<integer>9223372036854775807</integer>", 19, true},
                          {"fr", "<string>5</string>", 19, true},
                          {"fr", "<array><integer>5</integer></array>", 19, true},
                          {"fr", "<dict><key>id</key><integer>5</integer></dict>", 19, true},
                          {"fr", "<real>nan</real>", 19, true},
                          {"fr", "<real>1e400</real>", 19, true},
                          {"fr", "<real>5.5</real>", 19, true},
                          {"fr", "<true/>", 19, true},
                          {"fr", "", 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " stored " << (c.stored ? c.stored : "-"));
        ResetGameState();
        std::string data;
        // Null and empty differ. Null leaves the data directory unset, an ordinary first launch
        // without a warning; an empty string writes the flag without the id, which counts as
        // damaged.
        if (c.stored) {
            std::string id =
                *c.stored ? std::string("<key>MyMultiLanguageID</key>") + c.stored : "";
            // Several cases share the name "fr"; the helper removes the old directory first, so no
            // case sees the file of the one before.
            data = DataDirWithSettings(c.device, "<key>IsLocalAppLanguage</key><true/>" + id);
        }
        bootGame(768, 1024, c.device, data);
        EXPECT_EQ(LanguageID, c.expected);
        const HostCall* call = hostCall("call_multilang");
        ASSERT_NE(call, nullptr);
        // The host is told the resolved id, not the stored one: "fr" with a stored 99 sends "19".
        EXPECT_EQ(call->args, std::vector<std::string>{std::to_string(c.expected)});
        EXPECT_EQ(call->signature, "(Ljava/lang/String;)V");
        // The title's lookup later follows the same rule, without a second warning.
        seconds(2);
        EXPECT_EQ(LocalisedString("Plumora").empty(), false);
        EXPECT_EQ(LanguageID, c.expected);
        EXPECT_EQ(logCount("the stored language choice"), c.damaged ? 1u : 0u);
        // The total is checked beside the named warning, so a damaged choice may not set off some
        // other warning as well.
        EXPECT_EQ(warnings().size(), c.damaged ? 1u : 0u);
    }
}

TEST_F(AppFrameTest, LocalisedStringFollowsTheLanguageRule) {
    bootGame(768, 1024, "fr");
    std::string french = LocalisedString("Plumora");
    EXPECT_FALSE(french.empty());
    EXPECT_EQ(LanguageID, 19);
    // No new boot is needed: the lookup applies the language rule again when called, so storing
    // the flag and the id moves LanguageID from 19 to 7.
    UserDefault::shared().setBool("IsLocalAppLanguage", true);
    UserDefault::shared().setInt("MyMultiLanguageID", 7);
    std::string catalan = LocalisedString("Plumora");
    EXPECT_EQ(LanguageID, 7);
    EXPECT_FALSE(catalan.empty());
    // A missing key gives an empty string, which is why the checks for non-empty text above prove
    // that a translation was found.
    EXPECT_EQ(LocalisedString("no such key"), "");
}

TEST(ViewScaleNumber, ParsesLikeTheHostSendsIt) {
    struct Case {
        const char* text;
        int expected;
    };
    // Leading white space is skipped, one sign may follow, and reading stops at the first
    // character that is not a digit. So "  7x" gives 7, while "- 5" gives 0 because the space ends
    // the number before it starts. Values too large for an int stop at its limits instead of
    // wrapping.
    const Case cases[] = {{"89", 89},
                          {"-41", -41},
                          {"abc", 0},
                          {"  7x", 7},
                          {"", 0},
                          {"+12", 12},
                          {"- 5", 0},
                          {"\t\n 3", 3},
                          {"99999999999999999999", INT_MAX},
                          {"-99999999999999999999", INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(ParseViewScaleNumber(c.text), c.expected) << c.text;
}

TEST_F(AppFrameTest, ViewScaleCallbackSetsThePercentPlusOne) {
    bootGame();
    struct Case {
        const char* text;
        float expected;
    };
    // Beyond ±1000 % the scale is held at the bound.
    for (const Case& c :
         {Case{"89", 90.0f}, Case{"-41", -40.0f}, Case{"abc", 1.0f}, Case{"999", 1000.0f},
          Case{"1000", 1000.0f}, Case{"-1001", -1000.0f}, Case{"-1002", -1000.0f},
          Case{"99999999999", 1000.0f}, Case{"-2147483649", -1000.0f}}) {
        // One is added to the parsed number and the sum is then held within the bounds. "999"
        // reaches 1000 exactly, "1000" would make 1001 and is held, "-1001" reaches -1000 exactly
        // and "-1002" is held. "99999999999" parses to INT_MAX, so adding one must not overflow on
        // the way to 1000.
        ASSERT_TRUE(hostCallback("ScaleMyView", c.text));
        EXPECT_EQ(ScalePixels, c.expected) << c.text;
        // No frame runs between the callback and this check, so no screen has had the chance to
        // act on the flag and clear it.
        EXPECT_TRUE(IsScaleWithAnimation);
    }
    EXPECT_TRUE(logContains("89 View Scale"));
}

TEST_F(AppFrameTest, HugeViewScalesAreDrawnAtTheBound) {
    harness::BootOptions options;
    options.render = true;  // every frame drawn, on a small window
    boot(96, 128, options);
    frames(2);  // the title screen
    for (auto [text, scale] : {std::pair{"99999999999", 10.0f}, std::pair{"-2147483649", -10.0f}}) {
        ASSERT_TRUE(hostCallback("ScaleMyView", text));
        // Gives the scaling animation time to end before the final scale is compared. The bound of
        // 1000 percent is a factor of 10, and the sign is kept.
        seconds(1);
        ASSERT_TRUE(screen());
        EXPECT_EQ(screen()->getScaleY(), scale) << text;
    }
}

TEST_F(AppFrameTest, SplashShrinksTowardsTheBottomAndClearsTheFlag) {
    SplashActivity::handOverScene = nullptr;  // nothing to hand over to: the splash stays
    bootGame();
    // Set after the boot and before the first frame, so the splash finds the request waiting when
    // it enters.
    ScalePixels = -40.0f;  // arrived before the first frame
    IsScaleWithAnimation = true;
    frames(1);  // the splash enters
    // 31 frames are just over half a second, enough for the scale to settle.
    frames(31);
    Node* splash = screen();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getAnchorPoint(), Vec2(0.5f, 0));
    // The splash uses the size of the percentage without its sign: -40 ends at 0.4, not -0.4. Its
    // anchor is at the bottom, where an ordinary screen is scaled from its top.
    EXPECT_FLOAT_EQ(splash->getScaleY(), 0.4f);
    EXPECT_FALSE(IsScaleWithAnimation);
}

// The splash reads the window size after launch fixed the design space, so every window, a
// square one too, shows the picture over the whole design space.
TEST_F(AppFrameTest, SplashCoversTheWindowAndHandsOverOnItsFirstFrame) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{768, 1024}, Case{1024, 768}, Case{900, 900}, Case{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        ResetGameState();
        int handOvers = 0;
        // Must be in place before the splash runs. The lambda refers to this round's counter, and
        // the next round replaces it before booting.
        SplashActivity::handOverScene = [&] {
            ++handOvers;
            return Scene::create();
        };
        bootGame(c.w, c.h);
        // This frame brings the splash on stage without running its hand-over; the next frame does
        // that, which is why the count goes from 0 to 1 between them.
        frames(1);
        auto* splash = screenAs<SplashActivity>();
        ASSERT_NE(splash, nullptr);
        ASSERT_NE(splash->picture, nullptr);
        EXPECT_EQ(splash->picture->getFileName(), "Default.png");
        EXPECT_EQ(splash->picture->getPosition(), Vec2(384, 512)) << "the design centre";
        EXPECT_EQ(splash->picture->getScaleX(), 1.0f);
        EXPECT_EQ(handOvers, 0);
        frames(1);
        EXPECT_EQ(handOvers, 1) << "on the first frame it runs";
        EXPECT_EQ(screenAs<SplashActivity>(), nullptr);
    }
}

TEST_F(AppFrameTest, BackgroundMutesAndForegroundRestoresOnlyWhatIsOn) {
    bootGame();
    frames(2);
    // Launch leaves the music at volume 0, so it is raised first; otherwise the silence checked
    // after background() would prove nothing.
    Audio::shared().setMusicVolume(1);
    music = 0;  // switched off in a settings panel
    background();
    EXPECT_TRUE(Director::shared().isPaused());
    EXPECT_EQ(Audio::shared().musicVolume(), 0);
    EXPECT_EQ(Audio::shared().effectsVolume(), 0);
    foreground();
    EXPECT_FALSE(Director::shared().isPaused());
    EXPECT_EQ(Audio::shared().musicVolume(), 0) << "music stays off";
    // The effects were not switched off, so their volume comes back, while the music switch set to
    // 0 above keeps the music silent.
    EXPECT_EQ(Audio::shared().effectsVolume(), 1);
}

TEST_F(AppFrameTest, VideoAdCallbacksStoreTheirFlagAndShowABox) {
    bootGame();
    ASSERT_TRUE(hostCallback("isAdColonyAdAvailable"));
    EXPECT_TRUE(UserDefault::shared().getBool("isAdColonyAdAvailable"));
    ASSERT_TRUE(hostCallback("AdColonyVideoShown"));
    EXPECT_FALSE(UserDefault::shared().getBool("isAdColonyAdAvailable"));
    ASSERT_EQ(MessageBox::shown().size(), 2u);
    EXPECT_EQ(MessageBox::shown()[0].message, "AdColony ad Available");
    EXPECT_EQ(MessageBox::shown()[1].title, "AdColony Video Compelte");
    // Flushed: a fresh read of the file sees the last value.
    UserDefault::reset();
    // Looks for the key itself, since the last value stored under it is false.
    EXPECT_TRUE(UserDefault::shared().entries().contains("isAdColonyAdAvailable"));
    ASSERT_TRUE(hostCallback("saveShareCallback"));
    EXPECT_TRUE(logContains("Sharing Done"));
}

TEST_F(AppFrameTest, WithoutAnAnalyticsClassOnlyDebugLinesAreWritten) {
    // Makes the recorder act as if the host lacked this class. The send must then end in log
    // lines, with no call recorded and no crash.
    HostCalls::recorder()->setMissingClass("com/plumora/app/Analytics");
    Analytics::sendScreen("Plumora_Main_screen");
    EXPECT_TRUE(logContains("Failed to find static method of sendScreen"));
    EXPECT_TRUE(logContains("called"));
    EXPECT_TRUE(HostCalls::recorder()->calls().empty());
}

TEST_F(AppFrameTest, HostCallsUseTheirClassesAndSignatures) {
    bootGame();
    // Drops the calls made during launch, so index 0 below is the first call of this test.
    HostCalls::recorder()->clearCalls();
    PlatformBridge::showHomeScreenPopup(false);
    PlatformBridge::showMoreButton();
    PlatformBridge::tellHostLanguage(5);
    PlatformBridge::openShareSheet();
    PlatformBridge::showFullScreenAd();
    PlatformBridge::handBackKeyToHost();
    // The indexes follow the order of the six bridge calls above, one host call for each. Adding
    // or moving a bridge call means renumbering the checks.
    const auto& calls = hostLog();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].method, "mainScreenFalse");
    // A JNI signature lists the arguments in brackets and then the return type: this one takes
    // nothing and returns an activity object, while "()V" below returns nothing.
    EXPECT_EQ(calls[0].signature, "()Lcom/plumora/app/PlumoraActivity;");
    EXPECT_EQ(calls[1].method, "showMore");
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"5"});
    EXPECT_EQ(calls[3].cls, "com/plumora/app/NativeBridge");
    EXPECT_EQ(calls[3].method, "SaveImageAndroidJNI");
    EXPECT_EQ(calls[3].args, std::vector<std::string>{"Image_Save.png"});
    EXPECT_EQ(calls[4].cls, "com/plumora/engine/EngineActivity");
    EXPECT_EQ(calls[4].signature, "()V");
    EXPECT_EQ(calls[5].method, "getInstance");
}

namespace {

// A screen built by the shared steps, counting what reaches it.
class ProbeScreen : public Screen {
public:
    static ProbeScreen* create() { return CreateScreen<ProbeScreen>(); }
    // Takes the same steps in the same order as a real screen: the layer first, then beginScreen,
    // then finishScreen. The tests below rely on these steps for the back key's delay, the view
    // scaling and the analytics report.
    bool init() override {
        if (!Layer::init()) return false;
        beginScreen(true);
        finishScreen({true, "Plumora_Probe", false});
        return true;
    }
    const char* className() const override { return "ProbeScreen"; }
    // Counts the press instead of leaving, so a test can press again on the same screen.
    void onKeyBackClicked() override { ++backPresses; }
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        // Stores the finger's position in touchPoint in the layer's own coordinates, which lets a
        // test compare it with a point of the scaled layer.
        readTouch(touches);
        ++touchesBegan;
    }
    int backPresses = 0;
    int touchesBegan = 0;
};

}  // namespace

TEST_F(AppFrameTest, ScreensArmTheBackKeyAfterOneAndAHalfSeconds) {
    SplashActivity::handOverScene = [] {
        Scene* scene = Scene::create();
        scene->addChild(ProbeScreen::create());
        return scene;
    };
    bootGame();
    frames(2);  // splash, then the probe enters
    auto* probe = screenAs<ProbeScreen>();
    ASSERT_NE(probe, nullptr);
    // The 90 presses fill 1.5 s at 60 frames a second and must be swallowed; the press after them
    // is the first to reach the probe.
    for (int i = 0; i < 90; ++i) back();  // the first 1.5 s of frames
    EXPECT_EQ(probe->backPresses, 0);
    back();
    EXPECT_EQ(probe->backPresses, 1);
    EXPECT_TRUE(logContains("called")) << "the screen reported itself to analytics";
}

TEST_F(AppFrameTest, ViewScaleShrinksAScreenFromItsTopAndTouchesStillHit) {
    SplashActivity::handOverScene = [] {
        Scene* scene = Scene::create();
        scene->addChild(ProbeScreen::create());
        return scene;
    };
    bootGame();
    // Set after the boot, because launch writes this global from the window size, and before the
    // frames in which the probe is built and takes its position from it.
    I5_Height = 44;  // a menu screen's layer is shifted by the inset
    frames(2);
    auto* probe = screenAs<ProbeScreen>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->getPositionY(), 44);
    ASSERT_TRUE(hostCallback("ScaleMyView", "89"));
    frames(31);
    EXPECT_FLOAT_EQ(probe->getScaleY(), 0.9f);
    EXPECT_EQ(probe->getAnchorPoint(), Vec2(0.5f, 1));
    // The layer is 1024 high and shifted up by 44, so its top edge lies at 1068 before and after
    // scaling.
    EXPECT_NEAR(probe->convertToWorldSpace({0, 1024}).y, 1024 + 44, 1e-3) << "top edge fixed";
    // A point drawn at layer (100, 200) is where a finger must go to touch it.
    Vec2 world = probe->convertToWorldSpace({100, 200});
    // The tap goes to the point as drawn. Layer height 200 is 824 below the top, so at scale 0.9
    // it appears at 1068 - 741.6 = 326.4, and reading the touch must undo both the shift and the
    // scale.
    tap(world.x, world.y);
    EXPECT_NEAR(probe->touchPoint.x, 100, 0.01);
    EXPECT_NEAR(probe->touchPoint.y, 200, 0.01);
    EXPECT_EQ(probe->touchesBegan, 1);
}

TEST_F(AppFrameTest, DelayedTouchSwitchRestartsItsWait) {
    SplashActivity::handOverScene = [] {
        Scene* scene = Scene::create();
        scene->addChild(ProbeScreen::create());
        return scene;
    };
    bootGame();
    frames(2);
    auto* probe = screenAs<ProbeScreen>();
    ASSERT_NE(probe, nullptr);
    probe->enableTouchesAfter(0.5f);
    frames(20);
    // By the end of the next 29 frames, 49 have passed since the first call, well beyond its 30.
    // Touches are still off then, so the second call replaced the first wait instead of running
    // beside it; frame 30 of the new wait turns them on.
    probe->enableTouchesAfter(0.5f);  // the later call wins: 0.5 s from now
    frames(29);
    EXPECT_FALSE(probe->isTouchEnabled());
    frames(1);
    EXPECT_TRUE(probe->isTouchEnabled());
}

namespace {

// An activity's way out, taken by a probe that shows one picture and has a timer and an action.
class LeavingProbe : public ProbeScreen {
public:
    static LeavingProbe* create() { return CreateScreen<LeavingProbe>(); }
    // Gives leaving something to clear away: the picture puts a texture in the cache, and the
    // named timer and the endless rotation would go on running unless they were stopped.
    bool init() override {
        if (!ProbeScreen::init()) return false;
        addChild(Sprite::create("MS_play.png"));
        schedule("tick", [](float) {});
        runAction(RepeatForever::create(RotateBy::create(1, 90)));
        return true;
    }
    // Opens leaveActivity to the test, which plays the part of the button or the back key.
    void leave(const SceneBuilder& next, bool withClick) { leaveActivity(next, withClick); }
};

}  // namespace

TEST_F(AppFrameTest, AnActivityLeavesInTheFixedOrderAndBuildsTheNextSceneAfterThePurge) {
    for (bool withClick : {false, true}) {
        SCOPED_TRACE(withClick ? "home button" : "back key");
        SplashActivity::handOverScene = [] {
            Scene* scene = Scene::create();
            scene->addChild(LeavingProbe::create());
            return scene;
        };
        bootGame();
        seconds(1.6);  // the back key is armed
        auto* probe = screenAs<LeavingProbe>();
        ASSERT_NE(probe, nullptr);
        // The cache must hold something here, or finding it empty at build time would not show
        // that a purge took place.
        ASSERT_GT(TextureCache::shared().size(), 0u);
        Audio::shared().clearLog();
        // A value the purge cannot produce, so a builder that was not run is told apart from one
        // that saw an empty cache.
        size_t cachedWhenBuilt = 99;
        Scene* next = nullptr;
        // Notes the cache size at the moment of building, then loads a picture of its own. That
        // picture must still be cached afterwards, which shows that the purge does not come after
        // the build.
        auto build = [&] {
            cachedWhenBuilt = TextureCache::shared().size();
            next = Scene::create();
            next->addChild(Sprite::create("LS_cloud.png"));
            return next;
        };
        // The checks that follow run without a frame in between, so stopping, purging and building
        // must all be done by the time this returns.
        probe->leave(build, withClick);
        EXPECT_FALSE(probe->isTouchEnabled());
        EXPECT_FALSE(probe->isKeypadEnabled());
        EXPECT_FALSE(probe->isScheduled("tick"));
        EXPECT_FALSE(probe->isScheduled("ScaleMyView"));
        EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
        std::vector<std::string> sounds;
        for (const AudioLogEntry& entry : audioLog()) sounds.push_back(entry.op + " " + entry.file);
        // Stopping the effects names no file, hence the trailing space. The click comes after the
        // stop; in the other order it would be cut off at once.
        std::vector<std::string> expected = {"stopAllEffects "};
        if (withClick) expected.push_back(std::string("playEffect ") + kOtherButtonSound);
        EXPECT_EQ(sounds, expected);
        EXPECT_EQ(cachedWhenBuilt, 0u) << "built after the purge";
        EXPECT_NE(TextureCache::shared().getTextureForKey("LS_cloud.png"), nullptr);
        frames(1);
        EXPECT_TRUE(Director::shared().isInTransition());

        // Leaving again during the fade is refused, and nothing is built.
        Scene* built = next;
        // Cleared so that a second build would show up as a new scene; the first one is kept in
        // `built` for the last check.
        next = nullptr;
        probe->leave(build, withClick);
        EXPECT_EQ(next, nullptr);
        // Expected to be 1 in both rounds of the loop, so the count has to start afresh with the
        // boot.
        EXPECT_EQ(logCount("cannot leave while a scene transition runs"), 1u);
        // Lets the fade run out. The scene left on stage must be the one built by the first call,
        // untouched by the refused one.
        seconds(1.5);
        EXPECT_FALSE(Director::shared().isInTransition());
        EXPECT_EQ(scene(), built);
    }
}

TEST(GameState, MakeoverClearsSelectionsAndDyeIndexButKeepsTheDyeColour) {
    ResetGameState();
    Wh_Lips = 3;
    Wh_Shocks = 2;
    isDyeApply = 4;
    ColorCode_R = 10;
    // Clears the selections and the dye index but not the colour, so ColorCode_R stays at 10 here.
    // A full ResetGameState puts it back to 139.
    ClearMakeoverSelections();
    EXPECT_EQ(Wh_Lips, 0);
    EXPECT_EQ(Wh_Shocks, 0);
    EXPECT_EQ(isDyeApply, 0);
    EXPECT_EQ(ColorCode_R, 10);
    ResetGameState();
    // This is the state before a launch; booting replaces it with the id that the language rule
    // gives.
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(ColorCode_R, 139);
    EXPECT_EQ(ScalePixels, 100.0f);
}
