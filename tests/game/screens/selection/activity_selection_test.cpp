/*
 * Drives the activity selection screen in a headless session and checks its layout, its timing and
 * the ways out of it. Tests reach the screen through the title's play button, either with
 * levelScreen() or step by step when the window size or the exact time matters. They then send
 * taps, back keys and simulated seconds, and read the results from the scene nodes, from global
 * flags such as isLevelScreen and from the recorded host and audio calls. forgetCalls() goes
 * before an action whose calls are counted, so that those made while the screen was built don't
 * add to the sum.
 */
#include "engine/media/Texture.h"
#include "tests/game/screens/ScreensTest.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

using namespace plumora;

namespace {

using LevelScreenTest = ScreensTest;

// An activity scene standing in for one that is not built yet.
class ActivityStandIn : public Screen {
public:
    // Shared by init() and by the test that looks the picture up in the texture cache, so both use
    // the same key.
    static constexpr const char* kPicture = "Setting_home.png";
    bool init() override {
        if (!Layer::init()) return false;
        beginScreen(true);
        addChild(Sprite::create(kPicture));
        return true;
    }
    // The string screenClass() must give once the fade to this scene is over.
    const char* className() const override { return "ActivityStandIn"; }
};

}  // namespace

// Checks the finished layout first, then lets two seconds pass to see what moves.
TEST_F(LevelScreenTest, BuildingLaysOutTheSceneryAndTheTiles) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(isLevelScreen);
    EXPECT_TRUE(level->isTouchEnabled());
    ASSERT_FALSE(hostCalls("mainScreenFalse").empty());
    EXPECT_EQ(hostCalls("sendScreen").back().args,
              std::vector<std::string>{"Plumora_Level_Screen"});
    // 85 % of the height, anchored at the top; the background stretched again to the bottom.
    EXPECT_FLOAT_EQ(level->getScaleY(), 0.85f);
    // With the anchor at the top, y 1024 stays at 1024 in the window while y 0 rises to 1024 -
    // 0.85 * 1024 = 153.6. The background's extra stretch has to cover that gap.
    EXPECT_EQ(level->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_NEAR(level->convertToWorldSpace({0, 1024}).y, 1024, 1e-3);
    EXPECT_FLOAT_EQ(level->background->getScaleY(), 1.4f);
    EXPECT_LE(level->background->getWorldBoundingBox().minY(), 0);

    struct Expect {
        const Sprite* sprite;
        const char* file;
        Vec2 position;
        int z;
    };
    // Positions are relative to the parent, and the parents differ: a tile's background hangs on
    // the screen, its girl on the tile's own layer.
    const Expect scenery[] = {
        {level->background, "LS_bgipad.png", {384, 512}, 0},
        {level->building, "LS_building-ipad.png", {384, 512}, 5},
        {level->treeShadow1, "LS_tree_shadow.png", {55, 123}, 8},
        {level->tree1, "LS_tree.png", {54, 22}, 8},
        {level->treeShadow2, "LS_tree_shadow.png", {702, 123}, 8},
        {level->tree2, "LS_tree.png", {701, 26}, 8},
        {level->homeButton, "Setting_home.png", {60, 970}, 8},
        {level->languageButton, "MS_multi.png", {160, 970}, 8},
        {level->tiles[0].background, "LS_HS_Bg.png", {237, 621}, 2},
        {level->tiles[1].background, "LS_HS_spabg.png", {539, 619}, 2},
        {level->tiles[2].background, "LS_makeupbg.png", {233, 219}, 2},
        {level->tiles[3].background, "LS_dressbg.png", {528, 225}, 4},
        {level->tiles[0].girl, "LS_HS_ch1.png", {243, 597}, 2},
        {level->tiles[1].girl, "LS_HS_spach1.png", {531, 601}, 2},
        {level->tiles[2].girl, "LS_makeupch1.png", {241, 204}, 2},
        {level->tiles[3].girl, "LS_dressch1.png", {520, 241}, 4},
        {level->tiles[3].girlEyesClosed, "LS_dressch2.png", {520, 241}, 4},
    };
    // The trace names the picture in a failure message, and the null check stops the test before
    // the pointer is used.
    for (const Expect& e : scenery) {
        SCOPED_TRACE(e.file);
        ASSERT_NE(e.sprite, nullptr);
        EXPECT_EQ(e.sprite->getFileName(), e.file);
        EXPECT_EQ(e.sprite->getPosition(), e.position);
        EXPECT_EQ(e.sprite->getLocalZOrder(), e.z);
    }
    // Each layer lies above its own background: 3 over 2 for the first three tiles, 6 over 4 for
    // the fourth. The fourth tile's background is thus also above the other tiles' layers.
    const int layerZ[] = {3, 3, 3, 6};
    const size_t parts[] = {1, 4, 2, 2};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(level->tiles[i].tileLayer->getLocalZOrder(), layerZ[i]);
        EXPECT_EQ(level->tiles[i].background->getParent(), level);
        EXPECT_EQ(level->tiles[i].girl->getParent(), level->tiles[i].tileLayer);
        EXPECT_EQ(level->tiles[i].parts.size(), parts[i]);
        EXPECT_FALSE(level->tiles[i].girlEyesClosed->isVisible());
    }
    ASSERT_NE(level->skyParticle, nullptr);
    EXPECT_EQ(level->skyParticle->getFileName(), "SkyParticle.plist");
    EXPECT_EQ(level->tree1->getAnchorPoint(), Vec2(0.5f, 0));

    // The clouds drift right; the trees sway; tile 1's scissors snip.
    float cloudX = level->cloud1->getPositionX();
    seconds(2);
    // Only the first cloud may have moved. The second still has its exact starting x, so it can be
    // compared without a tolerance.
    EXPECT_GT(level->cloud1->getPositionX(), cloudX);
    EXPECT_EQ(level->cloud2->getPositionX(), -500) << "the second cloud waits 15 s";
    EXPECT_NE(level->tree1->getRotation(), 0);
    EXPECT_GT(level->tiles[0].parts[0]->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelScreenTest, TheDelayedStartPlaysTheLevelMusicAndAsksForAnAdvertisement) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    // The screen was built when play was tapped, 1.6 s ago: its delayed start has run.
    auto music = audioCalls("playMusic");
    // Stops the test when nothing was played, since back() on an empty vector is undefined.
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back().file, "LEVEL SCREEN.mp3");
    EXPECT_TRUE(music.back().loop);
    EXPECT_EQ(Audio::shared().musicVolume(), 1);
    ASSERT_EQ(hostCalls("showInterstitialAd").size(), 1u);
    EXPECT_EQ(hostCalls("showInterstitialAd")[0].cls, "com/plumora/engine/EngineActivity");
    // The title sends its own sendScreen earlier in the session, so the last one marks when this
    // screen was built. The advertisement follows one second after it.
    EXPECT_NEAR(hostCalls("showInterstitialAd")[0].time - hostCalls("sendScreen").back().time, 1.0,
                1e-6);
}

TEST_F(LevelScreenTest, TheLanguageButtonMovesRightOnPhones) {
    struct Case {
        int w, h;
        float x;
    };
    // The shape of the window doesn't decide the position: 1080 x 1920 and 640 x 1136 have nearly
    // the same ratio, 0.5625 and 0.5634, yet the button is at 160 in one and at 170 in the other.
    for (const Case& c :
         {Case{768, 1024, 160}, Case{1080, 1920, 160}, Case{480, 800, 170}, Case{640, 1136, 170}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        TitleScreen* title = titleReady({.width = c.w, .height = c.h});
        ASSERT_NE(title, nullptr);
        tapAt(title, title->playButton);
        seconds(1.6);
        auto* level = screenAs<ActivitySelection>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->languageButton->getPositionX(), c.x);
    }
}

// The inset rule would lift the top row above the window on tall phones; it stays in reach.
TEST_F(LevelScreenTest, OnTallPhonesTheTopRowsStayInTheWindow) {
    TitleScreen* title = titleReady({.width = 640, .height = 1136});
    ASSERT_NE(title, nullptr);
    // The rest of the test means something only if the inset is in force, so any other value ends
    // it here.
    ASSERT_EQ(I5_Height, 44);
    SettingsPanel* panel = title->settingPanel;
    EXPECT_LT(panel->settingButton->getWorldBoundingBox().midY(), 1000);
    tapNode(panel->settingButton);
    EXPECT_EQ(panel->isPanelOpen, 1);
    seconds(1.1);
    tapAt(title, title->playButton);
    seconds(1.6);
    auto* level = screenAs<ActivitySelection>();
    ASSERT_NE(level, nullptr);
    for (Sprite* button : {level->homeButton, level->languageButton})
        EXPECT_LT(level->convertToWorldSpace(button->getPosition()).y, 1000);
    // A position below 1000 isn't proof enough: the button must also take a real tap and lead back
    // to the title.
    tapAt(level, level->homeButton);
    seconds(1.6);
    EXPECT_NE(screenAs<TitleScreen>(), nullptr);
}

TEST_F(LevelScreenTest, ATileWhoseActivityIsMissingAnswersAndStays) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    // Activities are numbered from 1 and tiles from 0, so builder 2 belongs to tiles[1].
    ChainBuilder(2) = nullptr;  // as in a build without the spa
    seconds(1);
    forgetCalls();
    // Where a tile and the home button overlap, the tile wins.
    level->homeButton->setPosition(level->tiles[1].background->getPosition());
    // One tap lands on both nodes. The two sounds differ, so the checks below can tell which of
    // them took it.
    tapAt(level, level->tiles[1].background);
    seconds(0.2);
    EXPECT_EQ(screenAs<ActivitySelection>(), level) << "neither the activity nor the title screen";
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_EQ(audioCalls("playEffect", ParticleSetup::kToolCompleteSound).size(), 1u);
    EXPECT_TRUE(audioCalls("playEffect", kOtherButtonSound).empty()) << "not the home button";
    EXPECT_TRUE(logContains("activity 2 (spa) is not available"));
    // Still alive: touches, the back key and the screen's flag are as they were.
    EXPECT_TRUE(level->isTouchEnabled());
    // A tile that does open its activity switches off touches, the back key and isLevelScreen.
    // Doing so before finding the builder empty would leave a screen that no longer responds.
    EXPECT_TRUE(level->isKeypadEnabled());
    EXPECT_TRUE(isLevelScreen);
}

TEST_F(LevelScreenTest, ATilePressesItsLayerAndOpensItsActivity) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    ChainBuilder(2) = [] { return SceneWithScreen<ActivityStandIn>(); };
    forgetCalls();
    tapAt(level, level->tiles[1].background);
    // Leaving for an activity clears the flag at once, whereas leaving for the title keeps it set.
    EXPECT_FALSE(isLevelScreen);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_FALSE(level->isKeypadEnabled());
    EXPECT_EQ(hostCalls("hideMore").size(), 1u);
    EXPECT_EQ(audioCalls("playEffect", ParticleSetup::kToolCompleteSound).size(), 1u);
    EXPECT_TRUE(Director::shared().isInTransition());
    // The activity was built after the purge: its pictures are the ones in the cache.
    EXPECT_NE(TextureCache::shared().getTextureForKey(ActivityStandIn::kPicture), nullptr);
    // The tile's press plays out during the fade.
    EXPECT_LT(level->tiles[1].tileLayer->getScale(), 1);
    // The layer is smaller right after the tap and back at full size within 0.2 s. Together with
    // the 1.3 s below, that makes 1.5 s, enough for the fade to end.
    seconds(0.2);
    EXPECT_FLOAT_EQ(level->tiles[1].tileLayer->getScale(), 1);
    seconds(1.3);
    EXPECT_EQ(screenClass(), "ActivityStandIn");
}

TEST_F(LevelScreenTest, HomeAndTheBackKeyReturnToTheTitle) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "home button");
        ActivitySelection* level = levelScreen();
        ASSERT_NE(level, nullptr);
        forgetCalls();
        if (byBackKey)
            back();
        else
            tapAt(level, level->homeButton);
        // The flag stays set on this way out because the title screen reads it to choose its
        // music, and clears it afterwards.
        EXPECT_TRUE(isLevelScreen);
        EXPECT_EQ(hostCalls("hideMore").size(), 1u);
        // The two ways out differ in sound: the button plays its click, while the back key plays
        // none and stops the running effects.
        EXPECT_EQ(audioCalls("playEffect", kOtherButtonSound).size(), byBackKey ? 0u : 1u);
        EXPECT_EQ(audioCalls("stopAllEffects").size(), byBackKey ? 1u : 0u);
        seconds(1.5);
        EXPECT_NE(screenAs<TitleScreen>(), nullptr);
        EXPECT_TRUE(isMainScreen);
    }
}

TEST_F(LevelScreenTest, TheBackKeyWaitsThenClosesThePopupBeforeLeaving) {
    TitleScreen* title = titleReady();
    ASSERT_NE(title, nullptr);
    tapAt(title, title->playButton);
    // The level screen exists one frame after the tap, so the waits below count almost from its
    // building: the key is still dead after 1.4 s and works after a further 0.2 s.
    frames(1);
    auto* level = screenAs<ActivitySelection>();
    ASSERT_NE(level, nullptr);
    seconds(1.4);
    back();  // the fade has ended, but the key is not armed yet
    EXPECT_EQ(screenAs<ActivitySelection>(), level);
    seconds(0.2);

    tapAt(level, level->languageButton);
    ASSERT_TRUE(isMultiLanguagePopupOpen);
    ASSERT_NE(findByClass("LanguageSelection", level), nullptr);
    // Tile 4 lies below the list (tiles 1 and 2 are under it).
    tapAt(level, level->tiles[3].background);
    // A missing log line only shows that the tile didn't refuse. That it didn't open its activity
    // either follows from the later check that the screen is still the same.
    EXPECT_FALSE(logContains("is not available")) << "tiles do nothing under the popup";
    forgetCalls();
    back();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(findByClass("LanguageSelection"), nullptr);
    EXPECT_EQ(hostCalls("showMore").size(), 1u);
    EXPECT_EQ(hostCalls("mainScreenFalse").size(), 1u);
    // Longer than a fade, so a change of screen begun by the first back key would be complete and
    // show up in the next check.
    seconds(1.6);
    EXPECT_EQ(screenAs<ActivitySelection>(), level) << "the screen stays";
    back();
    seconds(1.6);
    EXPECT_NE(screenAs<TitleScreen>(), nullptr);
}

TEST_F(LevelScreenTest, TouchEndsAreLoggedInTheScreensSpace) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    // The screen is squashed to 85 % from the top: a finger at y 1024 - 0.85 * 24 is at y 1000.
    tap(500, 1024 - 0.85f * 24);
    // The finger is at y 1003.6, which is 20.4 below the top; 20.4 / 0.85 = 24, and 1024 - 24
    // gives the logged 1000. The x isn't scaled.
    EXPECT_TRUE(logContains("POSX*500,POSY*1000"));
}
