/*
 * Plays the dress-up screen as a user would, by taps, drags and the back key on the virtual clock,
 * and checks what follows. A test gets its view either just built, with touches still off, or
 * ready 3.3 s later, then acts through the fixture's tap helpers. One choice is kept in three
 * places that must agree: the shared Wh_ selections, the progress of the visit and the sprites on
 * the girl. Recorded sounds and host calls add up until forgetCalls, so it stands just before the
 * step whose calls are counted.
 */
#include <filesystem>
#include <fstream>

#include "app/Layout.h"
#include "engine/core/BackgroundWork.h"
#include "engine/media/Texture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "gameui/SettingsPanel.h"
#include "tests/game/dressup/DressupTest.h"
#include "tests/game/screens/Picture.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

using namespace plumora;

namespace {

using DressUpTest = DressupTest;

// A layer can be out of sight in two ways, by its visible flag or by a scale of zero, so both are
// asked. Checking the flag alone would count a layer scaled to nothing as worn.
bool Seen(const Sprite* s) { return s->isVisible() && s->getScaleX() != 0; }

// The names must match the files to the letter, including the space before the extension that all
// but one of them have. A misspelt name would count zero plays and let the checks for silence pass
// for nothing, which is why another test looks each one up on disk.
constexpr const char* kCompliments[] = {
    "Drsp_BEAUTIFUL .mp3", "Drsp_COOL .mp3",       "Drsp_FUNKY .mp3",     "Drsp_GOOD CHOICE .mp3",
    "Drsp_GORGEOUS .mp3",  "Drsp_LOVE THIS 1.mp3", "Drsp_WONDERFUL .mp3", "Drsp_LOVELY .mp3",
    "Drsp_PERFECT .mp3",   "Drsp_SO STYLISH .mp3", "Drsp_STYLISH .mp3",   "Drsp_SUPERB .mp3",
    "Drsp_TOO GOOD .mp3",  "Drsp_VERY CUTE .mp3",  "Drsp_VERY NICE .mp3"};

}  // namespace

// Each case writes the shared selections after the boot and before the scene is built, so the girl
// can only have them from there. Cases that leave a selection alone expect its default picture, so
// they rely on nothing being carried over from the case before.
TEST_F(DressUpTest, TheGirlIsRebuiltFromTheSharedSelections) {
    struct Case {
        const char* what;
        void (*choose)();
        const char* frontHair;
        const char* lens;
        const char* lips;
        bool dyeSeen, dressSeen, topSeen, earringSeen;
        int topAfter;  // Wh_Top once she is built
    };
    const Case cases[] = {
        {"nothing chosen", [] {}, "Drsp_Default_Hair.png", "Drsp_Default_Eye_Lance.png",
         "Drsp_Default_Lips.png", false, false, false, false, 0},
        {"the make-up's face and hair, no dye",
         [] {
             Wh_Hair = 3, Wh_EyeColor = 2, Wh_Lips = 6, Wh_Earring = 9, Wh_Eyebrow = 4;
             Wh_Lash = 5, Wh_Blush = 7, Wh_Shadow = 8;
         },
         "Drsp_Front_Hair_3.png", "Drsp_Eye_Lance_2.png", "Drsp_Lips_6.png", false, false, false,
         true, 0},
        {"dyed hair", [] { Wh_Hair = 5, isDyeApply = 2; }, "Drsp_Front_Hair_5.png",
         "Drsp_Default_Eye_Lance.png", "Drsp_Default_Lips.png", true, false, false, false, 0},
        {"a top remembered", [] { Wh_Top = 4; }, "Drsp_Default_Hair.png",
         "Drsp_Default_Eye_Lance.png", "Drsp_Default_Lips.png", false, false, true, false, 4},
        {"a dress over a remembered top", [] { Wh_Top = 4, Wh_Dress = 2; }, "Drsp_Default_Hair.png",
         "Drsp_Default_Eye_Lance.png", "Drsp_Default_Lips.png", false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DressUp* view = dressupBuilt(c.choose);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Cur_Level, 4);
        EXPECT_EQ(view->frontHairSprite->getFileName(), c.frontHair);
        EXPECT_EQ(view->eyeLensSprite->getFileName(), c.lens);
        EXPECT_EQ(view->lipsSprite->getFileName(), c.lips);
        // The dye is judged by scale alone, and the front and back layers must agree. Hair 3
        // without dye expects a scale of 0 on both, hair 5 with isDyeApply 2 a scale other than 0
        // on both.
        for (const Sprite* dye : {view->backDyeSprite, view->frontDyeSprite})
            EXPECT_EQ(dye->getScaleX() != 0, c.dyeSeen);
        EXPECT_EQ(Seen(view->dressSprite), c.dressSeen);
        EXPECT_EQ(Seen(view->topSprite), c.topSeen);
        EXPECT_EQ(Seen(view->earringSprite), c.earringSeen);
        // Building the scene may change the selection itself: Wh_Top 4 alone stays 4, but with
        // Wh_Dress 2 it becomes 0. Hiding only the sprite would leave a top stored that she does
        // not wear.
        EXPECT_EQ(Wh_Top, c.topAfter) << "what is stored is what she wears";
        EXPECT_FALSE(Seen(view->bagSprite));
        EXPECT_EQ(view->progress.wornItem[3], 0) << "a new visit starts with nothing tried";
        EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    }
    // The dye's colour tints both grey layers.
    DressUp* view = dressupBuilt([] { Wh_Hair = 1, isDyeApply = 1, ColorCode_R = 20; });
    // Red is compared with the 20 set above, green with whatever the shared value holds, one
    // channel on each layer.
    EXPECT_EQ(view->frontDyeSprite->getColor().r, 20);
    EXPECT_EQ(view->backDyeSprite->getColor().g, ColorCode_G);
}

TEST_F(DressUpTest, EveryItemNumberOfEverySelectionHasItsPictures) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(::testing::Message() << "item " << n);
        DressUp* view = dressupBuilt([n] {
            // All the listed selections get the same number, so ten builds go through items 1 to
            // 10 of each without trying their combinations. A picture that is not there shows up
            // in missingFiles, whichever layer asked for it.
            for (int* selection : {&Wh_Hair, &Wh_EyeColor, &Wh_Eyebrow, &Wh_Lash, &Wh_Shadow,
                                   &Wh_Lips, &Wh_Blush, &Wh_Earring, &Wh_Neckless, &Wh_Bracelet,
                                   &Wh_Bag, &Wh_Dress, &Wh_Shoes, &Wh_Shocks})
                *selection = n;
            isDyeApply = 1;
        });
        ASSERT_NE(view, nullptr);
        const std::string suffix = "_" + std::to_string(n) + ".png";
        for (const Sprite* layer :
             {view->frontDyeSprite, view->eyeShadowSprite, view->dressSprite, view->socksSprite})
            EXPECT_TRUE(layer->getFileName().ends_with(suffix)) << layer->getFileName();
        EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    }
    for (const char* voice : kCompliments) EXPECT_TRUE(FileUtils::shared().exists(voice)) << voice;
}

TEST_F(DressUpTest, TheSceneComesUpInItsOrder) {
    DressUp* view = dressupBuilt();
    ASSERT_NE(view, nullptr);
    // The next button is there from the start but scaled to nothing; the done button is what a tap
    // at that place reaches.
    EXPECT_EQ(view->settingPanel->nextButton->getScale(), 0);
    EXPECT_EQ(hostCalls("sendScreen").size(), 1u);
    nlohmann::json state = dump()["screen"];
    EXPECT_EQ(state["class"], "DressupView");
    for (const char* name :
         {"whichThumb", "PrevItem", "triedCategory", "voiceBusy", "dressVoiceDone", "bagVoiceDone",
          "necklaceVoiceDone", "earringVoiceDone", "lookFinished"})
        EXPECT_TRUE(state.contains(name)) << name;
    struct Moment {
        double at;
        bool voice, backKey, touches;
    };
    // Each gate has a moment on either side of it: the welcome voice falls between 0.9 and 1.1 s,
    // the back key between 1.1 and 1.6 s, the touches between 2.6 and 2.8 s. The voice must still
    // count 1 at the last moment, so a second play would fail as well.
    const Moment timeline[] = {{0.9, false, false, false},
                               {1.1, true, false, false},
                               {1.6, true, true, false},
                               {2.6, true, true, false},
                               {2.8, true, true, true}};
    // The two frames run by dressupBuilt have already passed, about 0.033 s. The first wait is
    // therefore 0.9 - 0.033 = 0.867 s, and each later one is the gap to the moment before, such as
    // 0.2 s from 0.9 to 1.1.
    double now = 2.0 / 60;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(::testing::Message() << "at " << m.at << " s");
        seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(plays(DressUp::kWelcomeVoice), m.voice ? 1u : 0u);
        EXPECT_EQ(view->isKeypadEnabled(), m.backKey);
        EXPECT_EQ(view->isTouchEnabled(), m.touches);
    }
}

TEST_F(DressUpTest, TheActivitySelectionsFourthTileOpensTheDressup) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    // Tiles count from 0 and levels from 1, so tile 3 opens level 4.
    tapAt(level, level->tiles[3].background);
    seconds(1.6);
    EXPECT_NE(screenAs<DressUp>(), nullptr);
}

TEST_F(DressUpTest, ItemsAreWornTakenOffAndExcludeEachOther) {
    struct Tap {
        int category, item;
    };
    struct Case {
        const char* what;
        std::vector<Tap> taps;
        int dress, top, bottom, hair;  // the selections afterwards
        bool dressSeen, topSeen, bottomSeen;
        const char* frontHair;
    };
    // The taps of a case run in order and the expectations describe the end. In top 2, dress 1,
    // dress 1 the second tap sets Wh_Dress to 1 and Wh_Top to 0, and the third sets Wh_Dress to 0;
    // the top does not come back, so all four numbers end at 0.
    const Case cases[] = {
        {"a dress", {{1, 3}}, 3, 0, 0, 0, true, false, false, "Drsp_Default_Hair.png"},
        {"the dress tapped again comes off",
         {{1, 3}, {1, 3}},
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         "Drsp_Default_Hair.png"},
        {"a third tap wears it again",
         {{1, 3}, {1, 3}, {1, 3}},
         3,
         0,
         0,
         0,
         true,
         false,
         false,
         "Drsp_Default_Hair.png"},
        {"top and bottom, then a dress: she wears the dress alone",
         {{3, 2}, {4, 7}, {1, 1}},
         1,
         0,
         0,
         0,
         true,
         false,
         false,
         "Drsp_Default_Hair.png"},
        {"top, dress, dress off: she wears nothing and nothing is kept",
         {{3, 2}, {1, 1}, {1, 1}},
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         "Drsp_Default_Hair.png"},
        {"the top worn again after a dress",
         {{3, 2}, {1, 1}, {3, 2}},
         0,
         2,
         0,
         0,
         false,
         true,
         false,
         "Drsp_Default_Hair.png"},
        {"a bottom takes the dress off",
         {{1, 4}, {4, 9}},
         0,
         0,
         9,
         0,
         false,
         false,
         true,
         "Drsp_Default_Hair.png"},
        {"hair", {{2, 6}}, 0, 0, 0, 6, false, false, false, "Drsp_Front_Hair_6.png"},
        {"the tenth hair style",
         {{2, 10}},
         0,
         0,
         0,
         10,
         false,
         false,
         false,
         "Drsp_Front_Hair_10.png"},
        {"hair taken off goes back to her own",
         {{2, 6}, {2, 6}},
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         "Drsp_Default_Hair.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DressUp* view = dressupReady();
        ASSERT_NE(view, nullptr);
        // tapItem waits until the flight is over, and the checks below depend on it: the item
        // shows on the girl only when its copy arrives.
        for (const Tap& t : c.taps) tapItem(view, t.category, t.item);
        EXPECT_EQ(Wh_Dress, c.dress);
        EXPECT_EQ(Wh_Top, c.top);
        EXPECT_EQ(Wh_Bottom, c.bottom);
        EXPECT_EQ(Wh_Hair, c.hair);
        EXPECT_EQ(Seen(view->dressSprite), c.dressSeen);
        EXPECT_EQ(Seen(view->topSprite), c.topSeen);
        EXPECT_EQ(Seen(view->bottomSprite), c.bottomSeen);
        EXPECT_EQ(view->frontHairSprite->getFileName(), c.frontHair);
        // wornItem is indexed by category from 1, so 1 is the dress and 3 the top. It has to
        // follow the exclusions too: after top 2 and then dress 1, index 3 must hold 0, or the
        // next tap on top 2 would count as taking it off.
        EXPECT_EQ(view->progress.wornItem[1], c.dress);
        EXPECT_EQ(view->progress.wornItem[3], c.top);
        // Every copy has flown and gone.
        for (size_t k = 1; k <= 10; ++k) EXPECT_FALSE(Seen(view->flyingItems[k])) << k;
    }
}

TEST_F(DressUpTest, WearingShowsTheItemAsTheCopyArrivesWithASparkle) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    forgetCalls();
    // Categories count from 1 and thumbnails within one from 0, so [1][1] is dress 2. The tap is
    // made directly because tapItem would wait 0.6 s, and the copy would have landed before it
    // could be looked at.
    tapAt(view, view->thumbnails[1][1]);
    Sprite* copy = view->flyingItems[1];
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->getFileName(), "Drsp_Full_Dress_2.png");
    // It leaves from the thumbnail as it is seen, not from below it.
    Rect thumb = view->thumbnails[1][1]->getWorldBoundingBox();
    // The copy's position is relative to its parent while the thumbnail's box is in world space,
    // so the position is converted before the two are compared.
    Vec2 start = copy->getParent()->convertToWorldSpace(copy->getPosition());
    EXPECT_TRUE(thumb.containsPoint(start));
    EXPECT_FALSE(view->dressSprite->isVisible());
    // By 0.35 s the copy has arrived: the dress appears, the copy is hidden and the sparkle has
    // sounded once.
    seconds(0.35);
    EXPECT_TRUE(view->dressSprite->isVisible());
    EXPECT_EQ(view->dressSprite->getFileName(), "Drsp_Full_Dress_2.png");
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(plays(DressUp::kSparkleSound), 1u);
    EXPECT_EQ(plays("Drsp_Tap Button.mp3"), 1u);
    // Taking it off: no sparkle, no voice.
    seconds(0.3);
    // With the 0.3 s before this the first tap is 0.65 s old, past the 0.6 s that tapItem allows
    // for the flight and the touch pause, so the second tap is taken. Forgetting the calls here
    // leaves out the sounds of putting the dress on.
    forgetCalls();
    tapAt(view, view->thumbnails[1][1]);
    // The wait is much longer than a flight, so a sparkle or a voice that came late would still be
    // counted.
    seconds(2);
    EXPECT_FALSE(view->dressSprite->isVisible());
    EXPECT_EQ(plays(DressUp::kSparkleSound), 0u);
    EXPECT_EQ(audioCalls("playEffect").size(), 1u) << "the tap alone";
}

TEST_F(DressUpTest, CategoryVoicesPlayOnceAndNeverOverAnotherVoice) {
    struct Case {
        const char* what;
        int category;
        const char* voice;
        bool busyBefore;  // a compliment is playing when the item is tapped
        size_t voicePlays;
        bool flagAfter;
    };
    const Case cases[] = {
        {"the first necklace", 7, "PERFECT NECKLESS.mp3", false, 1, true},
        {"the first dress", 1, "LOVELY DRESS .mp3", false, 1, true},
        {"the first bag", 5, "MY FAVORITE HAND BAG .mp3", false, 1, true},
        {"the first earrings", 8, "GREAT EAR RINGS.mp3", false, 1, true},
        {"a necklace while a compliment plays", 7, "PERFECT NECKLESS.mp3", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DressUp* view = dressupReady();
        ASSERT_NE(view, nullptr);
        // The category is opened before the voice is held, so the taps and waits needed to get
        // there do not eat into the hold.
        chooseCategory(view, c.category);
        forgetCalls();
        // The hold makes the voice busy while the necklace is put on. tapItem takes 0.6 s and the
        // wait after it 2 s, together 2.6 s, so the 2.5 s have run out when the second item is
        // tapped.
        if (c.busyBefore) view->voice.holdFor(2.5f);  // out before the next tap
        tapItem(view, c.category, 1);
        seconds(2);
        EXPECT_EQ(plays(c.voice), c.voicePlays);
        size_t compliments = 0;
        for (const char* voice : kCompliments) compliments += plays(voice);
        EXPECT_EQ(compliments, 0u) << "no random voice with or over it";
        // Category 8, the earrings, is the one left for the last branch; a new case with another
        // category needs a branch of its own here.
        const bool flag = c.category == 7   ? view->progress.necklaceVoiceDone
                          : c.category == 1 ? view->progress.dressVoiceDone
                          : c.category == 5 ? view->progress.bagVoiceDone
                                            : view->progress.earringVoiceDone;
        // The flag records that the voice was played, not that an item was worn: with the voice
        // held it stays false, which leaves the category's voice for the next item.
        EXPECT_EQ(flag, c.flagAfter);
        // Its own voice is played once a visit; the next item of the category may get a random
        // compliment instead.
        ASSERT_FALSE(view->voice.busy());
        tapItem(view, c.category, 2);
        seconds(2);
        // The count runs from forgetCalls over both items, and all five cases end at 1. In the
        // first four the first item played the voice and the second adds nothing; in the held case
        // the first gave 0 and the second plays it.
        EXPECT_EQ(plays(c.voice), 1u);
        EXPECT_EQ(view->voice.id(), 0u) << "cleared after the voice's time";
    }
}

TEST_F(DressUpTest, RandomComplimentsComeOneAtATime) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    // Tops have no voice of their own: each tap may draw a compliment, half of them do.
    forgetCalls();
    int voiced = 0;
    for (int round = 0; round < 12; ++round) {
        // Items run 1 to 5 and start again, all within the first half, so no item arrow is needed.
        // Two rounds in a row never tap the same top, which matters because a second tap would
        // take it off and draw no voice.
        tapItem(view, 3, 1 + round % 5);
        if (view->voice.id() != 0) ++voiced;
        seconds(1.7);  // longer than any compliment
        EXPECT_EQ(view->voice.id(), 0u);
    }
    size_t compliments = 0;
    for (const char* voice : kCompliments) compliments += plays(voice);
    EXPECT_EQ(compliments, size_t(voiced));
    // Only the two extremes are refused, no compliment at all and one at each of the twelve taps;
    // any mix between them passes.
    EXPECT_GT(voiced, 0);
    EXPECT_LT(voiced, 12);
    // While one plays, a tap draws none.
    view->voice.holdFor(5);
    forgetCalls();
    // The last round was 11 and left top 1 + 11 % 5 = 2 on, so tapping item 1 wears a new top, the
    // kind of tap that could draw a compliment.
    tapItem(view, 3, 1);
    seconds(1);
    for (const char* voice : kCompliments) EXPECT_EQ(plays(voice), 0u) << voice;
}

TEST_F(DressUpTest, TryingEveryCategoryStartsTheDonePulseOnce) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    for (int k = 1; k <= 9; ++k) tapItem(view, k, 2);
    // Nine of the ten categories are tried, which is not enough: no pulse runs and the mark of
    // category 1 is still the plain 1.
    EXPECT_EQ(view->doneButton->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(view->progress.triedCategory[1], 1);
    tapItem(view, 10, 2);
    // The tenth category starts the pulse and raises the marks of categories 1 and 2 from 1 to 2,
    // while 3 to 10 stay at 1. These marks therefore carry more than tried or not tried, and
    // should be compared with 0 to ask whether a category was tried.
    EXPECT_EQ(view->progress.triedCategory[1], 2);
    EXPECT_EQ(view->progress.triedCategory[2], 2);
    for (size_t k = 3; k <= 10; ++k) EXPECT_EQ(view->progress.triedCategory[k], 1) << k;
    EXPECT_EQ(view->doneButton->getNumberOfRunningActions(), 1u);
    // Taking off and trying again neither stops nor restarts it.
    tapItem(view, 10, 2);
    tapItem(view, 10, 3);
    EXPECT_EQ(view->doneButton->getNumberOfRunningActions(), 1u);
}

// Left alone with one category untried, the dress-up pulses what gets the child there: the
// category arrow while it is in the other half, its button, one of its items; wearing keeps the
// hint away and takes it off with the node as it was. Once all are tried the hint is the done
// button's own pulse, which it leaves alone, and once finished nothing points.
TEST_F(DressUpTest, IdleGuidanceLeadsToTheCategoryLeftThenToDone) {
    // Each stage lets the idle time pass, checks which hint shows, then does what it points at and
    // checks that it is gone at once.
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    auto hint = [this] { return dump()["screen"]["idleHint"]; };
    auto waitForHint = [this] { seconds(ActivityScreen::kIdleHintSeconds + 0.1); };
    // Category 5, the bag, is the one left out. The loop ends on 10, so the second half of the
    // buttons is showing and the first hint has to be the arrow back up.
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 10}) tapItem(view, k, 2);
    EXPECT_TRUE(hint().is_null()) << "wearing every second keeps the hint away";

    waitForHint();
    EXPECT_EQ(hint(), "categories up");
    tapAt(view, view->categoryUpArrow);
    EXPECT_TRUE(hint().is_null());
    seconds(0.3);
    waitForHint();
    ASSERT_EQ(hint(), "bag");
    Sprite* bag = view->categoryButtons[5];
    EXPECT_GT(bag->getNumberOfRunningActions(), 0u);
    tapAt(view, view->thumbnails[10][0]);  // shoes are still shown: wearing another pair
    EXPECT_TRUE(hint().is_null());
    EXPECT_EQ(bag->getNumberOfRunningActions(), 0u);
    // A pulse stopped midway would leave the button at the size of that moment, so both axes must
    // be back at the normal scale.
    EXPECT_FLOAT_EQ(bag->getScaleX(), MeanScale());
    EXPECT_FLOAT_EQ(bag->getScaleY(), MeanScale());
    seconds(0.6);

    waitForHint();
    EXPECT_EQ(hint(), "bag");
    tapAt(view, bag);
    EXPECT_TRUE(hint().is_null());
    seconds(0.8);
    waitForHint();
    EXPECT_EQ(hint(), "item");
    tapAt(view, view->thumbnails[5][0]);
    EXPECT_TRUE(hint().is_null());
    seconds(0.6);

    waitForHint();
    EXPECT_EQ(hint(), "done");
    EXPECT_EQ(view->doneButton->getNumberOfRunningActions(), 1u) << "its own pulse, no second";
    // Bag 1 is on, so item 3 replaces it. This is a useful act that ends the hint, yet the pulse
    // belongs to the done button and must go on.
    tapItem(view, 5, 3);
    EXPECT_TRUE(hint().is_null());
    EXPECT_EQ(view->doneButton->getNumberOfRunningActions(), 1u) << "the pulse stays";
    tapAt(view, view->doneButton);
    EXPECT_TRUE(view->finished());
    // Twice the idle time passes, so a hint timer still running after the finish would have shown
    // something.
    seconds(2 * ActivityScreen::kIdleHintSeconds);
    EXPECT_TRUE(hint().is_null());
}

TEST_F(DressUpTest, ACategoryTapRightAfterAnItemArrowLeavesNoOldItemsGrowing) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    tapAt(view, view->itemDownArrow);
    // Two frames put the next tap in the middle of the scroll, while the incoming thumbnails are
    // still growing. If their actions outlived the change of category, they would grow back over
    // the new items.
    frames(2);
    tapAt(view, view->categoryButtons[2]);
    seconds(0.5);
    for (const Sprite* thumb : view->thumbnails[1]) EXPECT_EQ(thumb->getScaleX(), 0);
    // The finished look hides the strips for good, also in the middle of a scroll.
    seconds(0.5);
    tapAt(view, view->itemDownArrow);
    frames(2);
    tapAt(view, view->doneButton);
    seconds(0.5);
    for (const Sprite* thumb : view->thumbnails[2]) EXPECT_EQ(thumb->getScaleX(), 0);
    // Category buttons are indexed from 1, like the categories.
    for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(view->categoryButtons[k]->getScaleX(), 0);
}

TEST_F(DressUpTest, AHalfShrinkingAwayTakesNoTaps) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    // Both places are noted before the arrows are pressed, because the old and the new half share
    // them during the change. Items and categories each come five to a half, so number 6 takes the
    // place of number 1.
    const Vec2 firstItem = view->thumbnails[1][0]->getPosition();
    const Vec2 firstButton = view->categoryButtons[1]->getPosition();
    tapAt(view, view->itemDownArrow);
    tap(firstItem.x, firstItem.y);  // item 1 is still shrinking, item 6 growing over it
    seconds(0.6);
    tapAt(view, view->categoryDownArrow);
    tap(firstButton.x, firstButton.y);  // the dress button shrinking, the hand ring's growing
    seconds(0.6);
    EXPECT_EQ(view->progress.shownCategory == 6, true) << "the button the arrows show";
    for (const Sprite* old : {view->thumbnails[1][0], view->categoryButtons[1]})
        EXPECT_EQ(old->getScaleX(), 0);
    // Had the shrinking thumbnail taken the tap, this would be 1.
    EXPECT_EQ(Wh_Dress, 6) << "the item the arrows show";
}

TEST_F(DressUpTest, TheDoneButtonFinishesTheLookAndThenLeaves) {
    struct Case {
        const char* what;
        bool triedAll;
    };
    for (const Case& c :
         {Case{"before a single item", false}, Case{"after every category", true}}) {
        SCOPED_TRACE(c.what);
        DressUp* view = dressupReady();
        ASSERT_NE(view, nullptr);
        if (c.triedAll)
            for (int k = 1; k <= 10; ++k) tapItem(view, k, 1);
        forgetCalls();
        // The done button lies under the hidden next button of the settings panel: a tap
        // there is the done button's.
        SettingsPanel* panel = view->settingPanel;
        const Vec2 next = panel->menu->convertToWorldSpace(panel->nextButton->getPosition());
        ASSERT_TRUE(view->doneButton->getWorldBoundingBox().containsPoint(next));
        tap(next.x, next.y);
        EXPECT_TRUE(view->finished());
        // The finish sets this mark to 3 whatever it was before: 0 when nothing was tried, 2 after
        // all ten categories.
        EXPECT_EQ(view->progress.triedCategory[1], 3);
        // The same button now carries the menu picture, and its next press leaves the screen
        // instead of finishing the look.
        EXPECT_EQ(view->doneButton->getFileName(), DressUp::kMenuImage);
        EXPECT_FLOAT_EQ(view->shareButton->getScale(), MeanScale());
        EXPECT_FALSE(view->settingPanel->isVisible());
        EXPECT_FALSE(view->itemPanel->isVisible());
        EXPECT_EQ(plays(DressUp::kReadyVoice), 1u);
        seconds(0.6);
        EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);
        EXPECT_EQ(view->doneButton->getNumberOfRunningActions(), 1u) << "pulsing for good";
        // A tap where the wardrobe was does nothing now.
        const int shown = view->progress.shownCategory;
        const int worn = view->progress.wornItem[size_t(shown)];
        // The button must belong to a category that is not shown, since tapping the shown one
        // would change nothing even with the wardrobe still live. After all ten categories, 10 is
        // shown and button 2 is tapped.
        tapAt(view, view->categoryButtons[shown == 2 ? 3 : 2]);
        // Index 1 is item 2, while the worn item is 0 in the first case and 1 in the second, so a
        // tap that got through would change wornItem.
        tapAt(view, view->thumbnails[size_t(shown)][1]);
        EXPECT_EQ(view->progress.shownCategory, shown);
        EXPECT_EQ(view->progress.wornItem[size_t(shown)], worn);
        // The menu press leaves the activities' way: no timer of the visit outlives it.
        tapAt(view, view->doneButton);
        EXPECT_TRUE(Director::shared().isInTransition());
        EXPECT_FALSE(view->isKeypadEnabled());
        // A timer still scheduled here could play a voice over the next screen.
        EXPECT_FALSE(view->isScheduled("playRandomCompliment") || view->isScheduled("freeVoice"));
        EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
        seconds(1.6);
        EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    }
}

TEST_F(DressUpTest, TheBackKeyWaitsForItsGateAndLeavesInEitherState) {
    struct Case {
        double wait;  // after building
        bool finished;
        bool leaves;
    };
    // The first two presses lie on either side of the moment the back key is armed. The third
    // waits 3.3 s because the done button needs touches, which come on later than the back key.
    for (const Case& c : {Case{1.4, false, false}, Case{1.6, false, true}, Case{3.3, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "at " << c.wait << (c.finished ? " finished" : ""));
        DressUp* view = dressupBuilt();
        ASSERT_NE(view, nullptr);
        seconds(c.wait);
        if (c.finished) {
            tapAt(view, view->doneButton);
            seconds(0.5);
        }
        forgetCalls();
        back();
        EXPECT_EQ(Director::shared().isInTransition(), c.leaves);
        if (!c.leaves) continue;
        EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
        // The back key leaves without the button sound.
        EXPECT_EQ(plays(kOtherButtonSound), 0u);
        seconds(1.6);
        EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    }
}

TEST_F(DressUpTest, AVoiceOrChimeStillDueDoesNotFollowTheLookOut) {
    // The finished look's burst and its chime are due 0.5 s after the done button; a way out
    // taken before then leaves them behind, whether the done button again or the back key.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "the back key" : "the done button again");
        DressUp* view = dressupReady();
        ASSERT_NE(view, nullptr);
        tapItem(view, 7, 1);  // its voice keeps voiceBusy for 1.36 s
        tapAt(view, view->doneButton);
        // Two frames are about 0.03 s, far short of the 0.5 s after which the burst and its chime
        // are due, so both are still pending when the screen is left.
        frames(2);
        if (byBackKey)
            back();
        else
            tapAt(view, view->doneButton);
        ASSERT_TRUE(Director::shared().isInTransition());
        // The ready voice has already played at the done press; without forgetting it here, the
        // check for silence below would count it.
        forgetCalls();
        // Three seconds outlast both the 0.5 s of the burst and the 1.36 s of the necklace voice.
        seconds(3);
        for (const char* voice : kCompliments) EXPECT_EQ(plays(voice), 0u) << voice;
        for (const char* sound :
             {"PERFECT NECKLESS.mp3", DressUp::kReadyVoice, ParticleSetup::kPhaseCompleteSound})
            EXPECT_EQ(plays(sound), 0u) << sound;
    }
}

TEST_F(DressUpTest, SharingSavesTheGirlAndPutsTheButtonsBack) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    tapItem(view, 1, 4);
    // The host's callback shrinks the view to 90 % of its height, so the picture is asked for
    // while the screen is not at full size. The wait lets the change finish before the scale is
    // read.
    ASSERT_TRUE(hostCallback("ScaleMyView", "89"));
    seconds(0.6);
    ASSERT_FLOAT_EQ(view->getScaleY(), 0.9f);
    tapAt(view, view->doneButton);
    seconds(2.5);  // the burst is over
    forgetCalls();
    // The picture is taken as the finger comes down: compared with the screen of that frame.
    Rect share = view->shareButton->getWorldBoundingBox();
    touchDown(share.midX(), share.midY());
    frames(1);
    // The boundary the next frame begins with: the picture is written by then, and shared.
    BackgroundWork::shared().finishAll();

    Picture saved = Picture::load(FileUtils::shared().writableFilePath("Image_Save.png"));
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    // The picture is the screen at full height without its buttons, in this same frame.
    view->setScaleY(1);
    std::vector<Node*> hidden = overScreen(view);  // the picture taken, flying off
    // Two nodes of the picture flying off lie over the screen by now. They came after the picture
    // was taken, so they are hidden for the reference along with the two buttons.
    EXPECT_EQ(hidden.size(), 2u);
    hidden.insert(hidden.end(), {view->doneButton, view->shareButton});
    for (Node* n : hidden) n->setVisible(false);
    // The reference is drawn from the live scene at the saved picture's size, so pixels can be
    // compared one to one.
    RenderTexture* reference = RenderTexture::create(768, 1024);
    ASSERT_NE(reference, nullptr);
    reference->renderScene();
    Picture expected(reference->getSurface());
    // The session goes on after the comparison, and the taps below need the buttons back on screen
    // and the view at its 90 %.
    for (Node* n : hidden) n->setVisible(true);
    view->setScaleY(0.9f);
    // Compared where nothing moves in the frame that passed: the two buttons' corners (the room
    // under them) and her feet.
    struct Area {
        int x0, y0, x1, y1;
    };
    // The upper bounds are exclusive: the first area is 120 by 100, so 12000 pixels, and not a
    // single one may differ.
    for (Area a : {Area{640, 10, 760, 110}, Area{10, 10, 130, 110}, Area{280, 760, 470, 820}}) {
        int differing = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) differing += saved.at(x, y) != expected.at(x, y);
        EXPECT_EQ(differing, 0) << a.x0 << "," << a.y0;
    }
    EXPECT_TRUE(view->doneButton->isVisible() && view->shareButton->isVisible());
    EXPECT_FALSE(view->settingPanel->isVisible());
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.9f);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u) << "back to 90 % without animation";
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI").size(), 1u);
    touchUp(share.midX(), share.midY());
    frames(1);

    // While the share button is busy, a done press stops the pulse and stays; so does the
    // back key; after the press animation the done press leaves.
    frames(2);
    tapAt(view, view->doneButton);
    back();
    frames(1);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_EQ(screenAs<DressUp>(), view);
    // The press animation keeps the share button busy for 0.4 s, so after 0.5 s it answers again
    // and the second share counts.
    seconds(0.5);
    tapAt(view, view->shareButton);
    frames(2);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI").size(), 2u);
    seconds(0.5);
    tapAt(view, view->doneButton);
    EXPECT_TRUE(Director::shared().isInTransition());
}

TEST_F(DressUpTest, TheShareButtonSharesOverItsWholeBoxAtEverySize) {
    // The tall phones lift the top row into the hidden category strip's box; the button is on
    // top of it and takes every tap on it.
    struct Window {
        int width, height;
    };
    for (Window size :
         {Window{640, 1136}, Window{750, 1334}, Window{1242, 2208}, Window{768, 1024}}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        // This test boots by itself for the sake of the window size, so it clears the shared state
        // left by the window before.
        ResetGameState();
        SplashActivity::handOverScene = [] { return DressUp::scene(); };
        boot(size.width, size.height);
        seconds(3.3);
        DressUp* view = screenAs<DressUp>();
        ASSERT_NE(view, nullptr);
        tapAt(view, view->doneButton);
        seconds(2.5);
        const Rect box = view->shareButton->getWorldBoundingBox();
        // The taps are given as fractions of the box: its middle and four points 5 % in from the
        // corners. On a box 100 wide the outer taps fall at 5 and 95.
        for (Vec2 at : {Vec2(0.5f, 0.5f), Vec2(0.05f, 0.05f), Vec2(0.95f, 0.05f),
                        Vec2(0.05f, 0.95f), Vec2(0.95f, 0.95f)}) {
            // Calls add up over the taps, so each tap is compared with the count just before it:
            // one more, neither none nor two.
            const size_t shares = hostCalls("SaveImageAndroidJNI").size();
            tap(box.minX() + at.x * box.size.width, box.minY() + at.y * box.size.height);
            seconds(0.5);  // the press animation keeps the button busy for 0.4 s
            EXPECT_EQ(hostCalls("SaveImageAndroidJNI").size(), shares + 1)
                << "tap at " << at.x << ", " << at.y << " of the box";
        }
    }
}

TEST_F(DressUpTest, APictureThatCannotBeWrittenIsNotShared) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    engine::testing::TempDir scratch;
    const std::string blocker = scratch / "blocker";
    std::ofstream(blocker) << "x";
    // The writable path leads through a plain file as if it were a folder, so no directory can be
    // made there and the save must fail. Unlike a folder without write permission, this also works
    // for a user who may write anywhere.
    FileUtils::shared().setWritablePath(blocker + "/data");
    tapAt(view, view->doneButton);
    seconds(1);
    tapAt(view, view->shareButton);
    // The host is told to share only after a successful write; otherwise it would be handed a
    // picture that does not exist.
    EXPECT_TRUE(hostCalls("SaveImageAndroidJNI").empty());
    EXPECT_TRUE(logContains("nothing is shared"));
    EXPECT_TRUE(view->doneButton->isVisible() && view->shareButton->isVisible());
    std::filesystem::remove(blocker);
}

TEST_F(DressUpTest, MovesOverTheStripsLeaveTheEyesAlone) {
    DressUp* view = dressupReady();
    ASSERT_NE(view, nullptr);
    const Vec2 home = view->eyeFollow.home();
    // All four drags begin over a strip. Each moves by one pixel after the touch, because a finger
    // that is only put down would not test the following of a move.
    for (Vec2 over : {Vec2(650, 150), Vec2(5, 900), Vec2(70, 836), Vec2(713, 87)}) {
        touchDown(over.x, over.y);
        frames(1);
        touchMove(over.x + 1, over.y);
        frames(1);
        EXPECT_EQ(view->eyeLensSprite->getPosition(), home) << over.x << "," << over.y;
        touchUp(over.x, over.y);
        frames(1);
    }
    // The counterpart: a finger that starts away from the strips does move the eyes, so the loop
    // above does not pass merely because following is off. Lifting it must bring the lens back to
    // exactly where it was.
    touchDown(400, 300);
    frames(1);
    touchMove(600, 900);
    frames(1);
    EXPECT_NE(view->eyeLensSprite->getPosition(), home);
    touchUp(600, 900);
    frames(1);
    EXPECT_EQ(view->eyeLensSprite->getPosition(), home);
}

TEST_F(DressUpTest, VisitAfterVisitHoldsOneScreensPictures) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    std::vector<size_t> cached;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        seconds(1.1);  // the activity selection's touches
        level = screenAs<ActivitySelection>();
        ASSERT_NE(level, nullptr);
        tapAt(level, level->tiles[3].background);
        seconds(1.6);
        DressUp* view = screenAs<DressUp>();
        ASSERT_NE(view, nullptr);
        seconds(3.3);
        // Each round wears another hair style, 1 to 5, so pictures kept from an earlier visit
        // would add to the cache instead of being found in it again.
        tapItem(view, 2, 1 + round);
        tapAt(view, view->doneButton);
        seconds(0.5);
        // The first press finished the look; this one leaves for the activity selection.
        tapAt(view, view->doneButton);
        seconds(1.6);
        // The cache is counted back on the selection, once the change of scene is over and the
        // screen that was left can have given up its pictures.
        cached.push_back(TextureCache::shared().size());
    }
    EXPECT_GT(cached[0], 0u);
    // Every round is compared with the first, so even a single texture kept per visit fails at
    // round 1.
    for (size_t i = 1; i < cached.size(); ++i) EXPECT_EQ(cached[i], cached[0]) << i;
}
