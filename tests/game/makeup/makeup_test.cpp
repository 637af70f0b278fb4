/*
 * Drives the make-up screen with taps, touch moves and waits on the virtual clock, then compares
 * the view's sprites and progress, the shared selections such as Wh_Lips and isDyeApply, and the
 * recorded sounds. Each test boots a screen of its own, and a look from an earlier visit is stored
 * during the hand-over, before the view is built. Controls lock one another for a while after a
 * tap, so the waits between steps are part of the sequence. A category has to be opened before its
 * items are picked or its dye is sprayed.
 */
#include <cmath>

#include "tests/game/makeup/MakeupTest.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;
using namespace plumora;

using namespace plumora;

namespace {

using MakeUpTest = MakeupTest;

// Category numbers count from 1 and index categoryIcons, itemButtons and categoryDone directly,
// with slot 0 left out of the loops.
constexpr int kLips = 3, kHair = MakeUp::kHairCategory, kDye = MakeUp::kDyeCategory;

}  // namespace

// ---- the girl as the shared state has her
// ----------------------------------------------------------

TEST_F(MakeUpTest, TheGirlWearsTheStoredLookWhenTheViewIsBuilt) {
    struct Case {
        const char* name;
        std::function<void()> store;
        const char* lips;
        const char* hairFront;
        const char* hairBack;
        const char* dyeFront;
        const char* dyeBack;
        Color3B dye;  // (255, 255, 255) with the grey layers hidden
    };
    // A stored 0 means nothing chosen and shows the default pictures. For hair the default front
    // has a name of its own, while the default back is the picture numbered 1.
    const Case cases[] = {
        {"nothing chosen",
         [] {},
         "HS_Default_Lips.png",
         "Makup_HS_Simple.png",
         "makeup_HairClr_Back_1.png",
         "Makup_HS_grayscale.png",
         "makeup_Hair_Back_1.png",
         {255, 255, 255}},
        {"lipstick 4, hairstyle 2",
         [] {
             Wh_Lips = 4;
             Wh_Hair = 2;
         },
         "makeup_lip_4.png",
         "makeup_HairClr_Front_2.png",
         "makeup_HairClr_Back_2.png",
         "makeup_Hair_Front_2.png",
         "makeup_Hair_Back_2.png",
         {255, 255, 255}},
        {"dye 3",
         [] {
             // The number of the dye and its colour are stored apart, so both must be set:
             // isDyeApply says that the hair is dyed, the three codes say how the grey layers are
             // tinted.
             isDyeApply = 3;
             ColorCode_R = 212;
             ColorCode_G = 25;
             ColorCode_B = 86;
         },
         "HS_Default_Lips.png",
         "Makup_HS_Simple.png",
         "makeup_HairClr_Back_1.png",
         "Makup_HS_grayscale.png",
         "makeup_Hair_Back_1.png",
         {212, 25, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUp* view = makeupBuilt(c.store);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->lipsSprite->getFileName(), c.lips);
        EXPECT_EQ(view->hairFrontSprite->getFileName(), c.hairFront);
        EXPECT_EQ(view->hairBackSprite->getFileName(), c.hairBack);
        EXPECT_EQ(view->dyeFrontHair->getFileName(), c.dyeFront);
        EXPECT_EQ(view->dyeBackHair->getFileName(), c.dyeBack);
        EXPECT_EQ(view->blushSprite->getFileName(), "makeup_blush_Default.png");
        EXPECT_EQ(view->earringSprite->getFileName(), "makeup_Earring_Default.png");
        // White stands for "not dyed" in the table. The layers are then hidden by a horizontal
        // scale of 0, and their colour is not compared.
        const bool dyed = c.dye != Color3B{255, 255, 255};
        for (Sprite* dye : {view->dyeFrontHair, view->dyeBackHair}) {
            EXPECT_EQ(dye->getScaleX() > 0, dyed);
            if (dyed) {
                EXPECT_EQ(dye->getColor(), c.dye);
            }
        }
        EXPECT_FALSE(view->eyeClosedSprite->isVisible());
        // The streamed text is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
        // Ends this boot, so that the next case starts with fresh shared state and its own store
        // function.
        shutdown();
    }
}

TEST_F(MakeUpTest, TheEyesFollowAMovingFingerAndComeBackWhenItLifts) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    const Vec2 home = view->eyeFollow.home();
    touchDown(312, 770);
    frames(1);
    // A move to the very point where the finger went down leaves the lens at home. The next move,
    // 400 to the right at the same height, shifts it by 3.4 sideways and not at all vertically.
    touchMove(312, 770);
    frames(1);
    EXPECT_EQ(view->eyeLensSprite->getPosition(), home);
    touchMove(712, 770);
    frames(1);
    EXPECT_NEAR(view->eyeLensSprite->getPositionX() - home.x, 3.4f, 1e-3f);
    EXPECT_FLOAT_EQ(view->eyeLensSprite->getPositionY(), home.y);
    touchUp(712, 770);
    frames(1);
    EXPECT_EQ(view->eyeLensSprite->getPosition(), home);
}

TEST_F(MakeUpTest, HomeAndBackWaitForTheirTimeThenLeaveForTheActivitySelection) {
    // Uses makeupBuilt, which waits two frames and not three seconds, because the test needs the
    // time when input is still refused.
    MakeUp* view = makeupBuilt();
    ASSERT_NE(view, nullptr);
    tapSeen(view->homeButton);
    back();
    EXPECT_EQ(screenAs<MakeUp>(), view) << "touches off for 2.75 s, the back key for 1.5 s";
    seconds(1.5);
    // By now the back key works although touches are still off, so it is this key and not the
    // earlier tap that leaves.
    back();
    seconds(1.6);
    EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    EXPECT_EQ(plays(kOtherButtonSound), 0u) << "the back key leaves without the click";

    // A second boot, this time past the wait for touches, shows the other way out: the home button
    // leaves with one click sound.
    view = makeupReady();
    ASSERT_NE(view, nullptr);
    tapSeen(view->homeButton);
    seconds(1.6);
    EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    EXPECT_EQ(plays(kOtherButtonSound), 1u);
    EXPECT_EQ(Cur_Level, 3);
}

// ---- the bar and the panel
// -------------------------------------------------------------------------

TEST_F(MakeUpTest, TheBarArrowsTurnItsFourPagesAndADimmedArrowIsInert) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    // Collects the visible icons in category order, so that a page can be compared as one list,
    // missing and surplus icons included.
    auto shownIcons = [view] {
        std::vector<int> shown;
        for (int c = 1; c <= MakeUp::kCategoryCount; ++c)
            if (view->categoryIcons[static_cast<size_t>(c)]->isVisible()) shown.push_back(c);
        return shown;
    };
    EXPECT_EQ(shownIcons(), (std::vector<int>{1, 2, 3}));
    tapSeen(view->categoryPrevButton);
    seconds(1.1);
    EXPECT_EQ(view->progress.categoryPage, 1) << "dimmed on page 1";
    // The empty first entry lets the page number, which starts at 1, serve as the index.
    const std::vector<int> pages[] = {{}, {1, 2, 3}, {4, 5}, {6, 7, 8}, {9}};
    for (int page = 2; page <= 4; ++page) {
        tapSeen(view->categoryNextButton);
        seconds(1.1);
        EXPECT_EQ(view->progress.categoryPage, page);
        EXPECT_EQ(shownIcons(), pages[page]);
    }
    // Opacity 150 is the sign of a dimmed arrow. The fixture's pick() reads the same value on the
    // item arrows to tell which item page is shown.
    EXPECT_EQ(view->categoryNextButton->getOpacity(), 150);
    tapSeen(view->categoryNextButton);
    seconds(1.1);
    EXPECT_EQ(view->progress.categoryPage, 4) << "dimmed on page 4";
    tapSeen(view->categoryPrevButton);
    seconds(1.1);
    EXPECT_EQ(view->progress.categoryPage, 3);
    EXPECT_EQ(shownIcons(), pages[3]);
}

TEST_F(MakeUpTest, ThePanelsArrowsTurnItsItemPagesAndNeverReachTheBarsArrowsBeneath) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    openCategory(view, kHair, 3);
    EXPECT_EQ(view->progress.currentCategory, kHair);
    EXPECT_TRUE(view->itemPanel->isVisible());
    // The panel's arrows lie exactly over the bar's.
    EXPECT_EQ(seenAt(view->itemNextButton), seenAt(view->categoryNextButton));
    // Both arrows are under this point. If the tap fell through the panel, the bar would go on
    // from page 3 to page 4.
    tapSeen(view->itemNextButton);
    seconds(0.7);
    EXPECT_EQ(view->progress.categoryPage, 3) << "the bar did not turn";
    // The first item page holds items 1 to 5 and the second the rest, so after the turn 5 is
    // hidden and 6 is shown.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(item(view, kHair, n)->isVisible(), n > 5) << n;
    // The slot exists but holds null, so code that walks the items of a category has to allow for
    // a missing button.
    EXPECT_EQ(item(view, kHair, 10), nullptr) << "the hairstyles have no tenth item";
    tapSeen(view->itemPrevButton);
    seconds(0.7);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(item(view, kHair, n)->isVisible(), n <= 5) << n;
    EXPECT_EQ(view->progress.categoryPage, 3);
}

TEST_F(MakeUpTest, EachControlLocksTheOthersForItsOwnTime) {
    struct Case {
        const char* name;
        std::function<void(MakeUp*)> act;
        double lockedFor;
    };
    // Where a panel must be open first, openCategory waits out the lock of its own tap, so what is
    // measured is the lock of the last tap.
    const Case cases[] = {
        {"a category opens", [this](MakeUp* v) { tapSeen(v->categoryIcons[1]); }, 1.5},
        {"the bar turns", [this](MakeUp* v) { tapSeen(v->categoryNextButton); }, 1.0},
        {"an item goes on",
         [this](MakeUp* v) {
             openCategory(v, kLips, 1);
             tapSeen(item(v, kLips, 2));
         },
         0.8},
        {"the panel closes",
         [this](MakeUp* v) {
             openCategory(v, kLips, 1);
             tapSeen(v->closeButton);
         },
         0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUp* view = makeupReady();
        ASSERT_NE(view, nullptr);
        c.act(view);  // a tap is two frames: the lock began one frame ago
        // For a lock of 1.5 s, or 90 frames, one frame has passed and 88 more are waited: at frame
        // 89 the lock must hold, and two frames later, at 91, it must be gone.
        seconds(c.lockedFor - 2.0 / 60);
        EXPECT_TRUE(view->progress.clickLocked);
        frames(2);
        EXPECT_FALSE(view->progress.clickLocked);
        shutdown();
    }
}

// ---- items on and off
// --------------------------------------------------------------------------------

TEST_F(MakeUpTest, AnItemGoesOnWithABurstComesOffAtTheSecondTapAndAnotherReplacesIt) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    openCategory(view, kLips, 1);
    // Starts the sound counts from zero here, so that the checks below count what this tap causes.
    forgetCalls();
    tapSeen(item(view, kLips, 2));
    EXPECT_EQ(view->lipsSprite->getFileName(), "makeup_lip_2.png");
    EXPECT_EQ(Wh_Lips, 2);
    EXPECT_EQ(view->particleLayer->burstPosition, seenAt(view->lipsSprite)) << "on the lips";
    EXPECT_EQ(plays("Drsp_Tap Button.mp3"), 1u);
    seconds(0.3);
    EXPECT_EQ(plays(ParticleSetup::kToolCompleteSound), 1u);
    // Comes about a third of a second after the first pick, inside its lock, so the lipstick must
    // stay at 2. The wait that follows carries the test past the lock.
    tapSeen(item(view, kLips, 5));
    EXPECT_EQ(Wh_Lips, 2) << "locked for 0.8 s";
    seconds(0.6);

    struct Step {
        int n;
        const char* picture;
        int stored;
    };
    // Starts with lipstick 2 on. The taps take it off, put it on again, replace it by 5 in a
    // single tap, and take 5 off, which stores 0.
    const Step steps[] = {{2, "HS_Default_Lips.png", 0},
                          {2, "makeup_lip_2.png", 2},
                          {5, "makeup_lip_5.png", 5},
                          {5, "HS_Default_Lips.png", 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.picture);
        // Counts the chimes before the tap, so that the difference belongs to this step: one when
        // an item goes on, none when it comes off.
        const size_t chimes = plays(ParticleSetup::kToolCompleteSound);
        tapSeen(item(view, kLips, s.n));
        seconds(0.9);
        EXPECT_EQ(view->lipsSprite->getFileName(), s.picture);
        EXPECT_EQ(Wh_Lips, s.stored);
        EXPECT_EQ(plays(ParticleSetup::kToolCompleteSound) - chimes, s.stored ? 1u : 0u);
    }
    EXPECT_EQ(view->progress.categoryDone[kLips], 1) << "used, whatever came off again";
}

TEST_F(MakeUpTest, TheItemAnEarlierVisitLeftOnComesOffAtTheFirstTap) {
    // The selection is stored before the view is built, so the view has to take item 4 as already
    // worn. If it knew just the taps of this visit, the first tap would put the item on again.
    MakeUp* view = makeupReady([] { Wh_Lips = 4; });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lipsSprite->getFileName(), "makeup_lip_4.png");
    openCategory(view, kLips, 1);
    pick(view, kLips, 4);
    EXPECT_EQ(Wh_Lips, 0);
    EXPECT_EQ(view->lipsSprite->getFileName(), "HS_Default_Lips.png");
    pick(view, kLips, 4);
    EXPECT_EQ(Wh_Lips, 4);
    EXPECT_EQ(view->lipsSprite->getFileName(), "makeup_lip_4.png");
}

TEST_F(MakeUpTest, EachCategoryChangesItsOwnLayerAndStoresItsOwnSelection) {
    struct Case {
        int category, n;
        // A pointer to member, because the table is built before there is a view to take the
        // sprite from. The stored selection is likewise held by address and read after the pick.
        Sprite* MakeUp::*sprite;
        const char* picture;
        const int* stored;
    };
    // Items 7, 10 and 6 lie on the second item page, so these cases also go through the panel's
    // arrow. Lips, hair and dye are covered by tests of their own.
    const Case cases[] = {
        {1, 3, &MakeUp::blushSprite, "makeup_blush_3.png", &Wh_Blush},
        {2, 4, &MakeUp::earringSprite, "makeup_Earring_4.png", &Wh_Earring},
        {4, 7, &MakeUp::eyeLensSprite, "makeup_Eye_lance_7.png", &Wh_EyeColor},
        {5, 2, &MakeUp::eyeShadowSprite, "makeup_Eye_shadow_2.png", &Wh_Shadow},
        {6, 10, &MakeUp::eyeLashSprite, "makeup_Eye_lash_10.png", &Wh_Lash},
        {7, 6, &MakeUp::eyebrowSprite, "makeup_Eye_brow_6.png", &Wh_Eyebrow},
    };
    // One view serves all the cases, so a category that changed another's layer back would not go
    // unnoticed just because of a fresh boot, and the bar is turned from page to page on the way.
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        use(view, c.category, c.n);
        EXPECT_EQ((view->*c.sprite)->getFileName(), c.picture);
        EXPECT_EQ(*c.stored, c.n);
        EXPECT_EQ(view->progress.categoryDone[static_cast<size_t>(c.category)], 1);
    }
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
}

TEST_F(MakeUpTest, AHairstyleChangesAllFourHairLayersAndWashesOutTheDye) {
    MakeUp* view = makeupReady([] {
        isDyeApply = 5;
        Wh_Hair = 2;
    });
    ASSERT_NE(view, nullptr);
    openCategory(view, kHair, 3);
    pick(view, kHair, 8);
    EXPECT_EQ(Wh_Hair, 8);
    // A new hairstyle clears the stored dye, and the grey layers, although they take the pictures
    // of style 8, are hidden again by the scale of 0 checked below.
    EXPECT_EQ(isDyeApply, 0);
    EXPECT_EQ(view->hairFrontSprite->getFileName(), "makeup_HairClr_Front_8.png");
    EXPECT_EQ(view->hairBackSprite->getFileName(), "makeup_HairClr_Back_8.png");
    EXPECT_EQ(view->dyeFrontHair->getFileName(), "makeup_Hair_Front_8.png");
    EXPECT_EQ(view->dyeBackHair->getFileName(), "makeup_Hair_Back_8.png");
    EXPECT_EQ(view->dyeFrontHair->getScaleX(), 0);
    EXPECT_EQ(view->particleLayer->burstPosition, seenAt(view->hairFrontSprite));
    // The second tap takes the style off, and the pictures return to the defaults and not to style
    // 2, which was stored before the visit.
    pick(view, kHair, 8);
    EXPECT_EQ(Wh_Hair, 0);
    EXPECT_EQ(view->hairFrontSprite->getFileName(), "Makup_HS_Simple.png");
    EXPECT_EQ(view->dyeBackHair->getFileName(), "makeup_Hair_Back_1.png");
}

// ---- the dye
// -----------------------------------------------------------------------------------------

TEST_F(MakeUpTest, TheDyeTakesItsBottlesColourAndIsStoredOnlyWhenSprayedToTheFull) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    openCategory(view, kDye, 4);
    // Opening the panel is enough to start a dye job: without a pick, bottle 1 lends its colour to
    // the hair layers, which stay fully transparent until the spray touches them.
    EXPECT_EQ(view->progress.sprayState, MakeUp::kSpraying);
    EXPECT_EQ(view->dyeFrontHair->getColor(), (Color3B{139, 57, 182}));
    EXPECT_EQ(view->dyeFrontHair->getOpacity(), 0);
    EXPECT_GT(item(view, kDye, 1)->getNumberOfRunningActions(), 0u) << "bottle 1 pulses";
    EXPECT_EQ(isDyeApply, 0) << "nothing sprayed yet";
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(item(view, kDye, n)->getNormalImage()->getColor(),
                  MakeUp::kDyeColours[static_cast<size_t>(n)]);

    // Changing the bottle recolours the hair layers and moves the pulse, so that one bottle at a
    // time is marked as the one in use.
    pick(view, kDye, 7);
    EXPECT_EQ(view->dyeBackHair->getColor(), (Color3B{212, 25, 86}));
    EXPECT_GT(item(view, kDye, 7)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(item(view, kDye, 1)->getNumberOfRunningActions(), 0u);

    // Each move over the hair adds 2 to the opacity, so 126 moves give 252. That is one move short
    // of the end, and nothing may be stored yet.
    spray(view, 126);
    EXPECT_EQ(view->dyeFrontHair->getOpacity(), 252);
    EXPECT_EQ(view->dyeBackHair->getOpacity(), 252);
    EXPECT_EQ(isDyeApply, 0);
    // Lifting the finger parks the can but keeps what was sprayed, which is why a single further
    // move finishes the job.
    lift();
    EXPECT_EQ(view->sprayTool->getPositionX(), MakeUp::kParkedAt);
    spray(view, 1);
    EXPECT_EQ(view->progress.sprayState, MakeUp::kDyeFinished) << "the 127th move";
    EXPECT_EQ(isDyeApply, 7);
    EXPECT_EQ((Color3B{static_cast<uint8_t>(ColorCode_R), static_cast<uint8_t>(ColorCode_G),
                       static_cast<uint8_t>(ColorCode_B)}),
              (Color3B{212, 25, 86}));
    EXPECT_EQ(view->progress.categoryDone[kDye], 1);
    lift();

    // Closed and opened again, the stored colour stays on her hair and its bottle is offered.
    closePanel(view);
    openCategory(view, kDye, 4);
    EXPECT_EQ(view->dyeFrontHair->getColor(), (Color3B{212, 25, 86}));
    // A finished dye stands at 127 × 2 = 254. Opening the panel again must not reset it to 0, as
    // it is when no dye is stored.
    EXPECT_EQ(view->dyeFrontHair->getOpacity(), 254);
    EXPECT_GT(item(view, kDye, 7)->getNumberOfRunningActions(), 0u);
}

TEST_F(MakeUpTest, ADyeLeftHalfSprayedIsNotKept) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    openCategory(view, kDye, 4);
    // 40 moves at 2 each give the opacity of 80 expected below, well short of the 254 at which a
    // dye is stored.
    spray(view, 40);
    lift();
    // Away from the hair, the can hisses but adds no colour.
    const uint8_t reached = view->dyeFrontHair->getOpacity();
    EXPECT_EQ(reached, 80);
    touchDown(745, 500);
    frames(1);
    touchMove(746, 500);
    frames(1);
    EXPECT_EQ(view->dyeFrontHair->getOpacity(), reached);
    // The can stands at the finger as it is seen, a little above it.
    EXPECT_NEAR(seenAt(view->sprayTool).x, 746, 0.01f);
    // The can is expected 20 × 0.75 = 15 above the finger, so its centre is seen at y = 515.
    EXPECT_NEAR(seenAt(view->sprayTool).y, 500 + 20 * 0.75f, 0.01f);
    lift();
    // Closing ends the unfinished job and shows the stored state again. As isDyeApply is still 0,
    // the partly tinted layers are hidden.
    closePanel(view);
    EXPECT_EQ(isDyeApply, 0);
    EXPECT_EQ(view->dyeFrontHair->getScaleX(), 0) << "the hair as stored: not dyed";
    EXPECT_EQ(view->progress.sprayState, MakeUp::kNoDyeJob);
}

// ---- completion
// ----------------------------------------------------------------------------------------

TEST_F(MakeUpTest, TheVisitCompletesOnceWhenAllNineCategoriesWereUsed) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    for (int c = 1; c <= 8; ++c) use(view, c, 2);
    // Leaves time for a late completion to show itself. Checked right after the last pick, the
    // zero counts would prove little.
    seconds(3);
    EXPECT_EQ(plays(MakeUp::kCompleteVoice), 0u) << "eight categories are not enough";
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 0u);
    EXPECT_EQ(view->settingPanel->nextButton->getNumberOfRunningActions(), 0u);

    openCategory(view, kDye, 4);
    // 200 is an upper limit: spray() stops as soon as the state is no longer kSpraying, which from
    // an untouched start is after 127 moves.
    spray(view, 200);
    lift();
    seconds(3);
    EXPECT_EQ(plays(MakeUp::kCompleteVoice), 1u);
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);
    EXPECT_GT(view->settingPanel->nextButton->getNumberOfRunningActions(), 0u);
    closePanel(view);

    // New picks in the first categories and another dye: no second completion.
    use(view, 1, 5);
    use(view, 3, 6);
    openCategory(view, kDye, 4);
    pick(view, kDye, 4);
    spray(view, 200);
    lift();
    seconds(3);
    // The recorded calls were not cleared since the first completion, so the count has to stay at
    // 1.
    EXPECT_EQ(plays(MakeUp::kCompleteVoice), 1u);
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);
}

// Left alone with one category unused, the make-up points at what gets the child there: the bar's
// page arrow while the category is on another page, the close button while another category's
// panel is open, the icon, then an item of its panel. Picks keep the hint away, a stray tap does
// not take it off, following it does, and once the make-up is complete nothing points.
TEST_F(MakeUpTest, IdleGuidanceLeadsToTheCategoryLeft) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    // Reads the hint from the screen's dump, where it is null while nothing is pointed at.
    auto hint = [this] { return dump()["screen"]["idleHint"]; };
    auto waitForHint = [this] { seconds(ActivityScreen::kIdleHintSeconds + 0.1); };
    // Leaves out category 7, whose icon is on page 3. The dye that follows leaves the bar on page
    // 4, so the way to it begins with the previous arrow.
    for (int c : {1, 2, 3, 4, 5, 6, 8}) use(view, c, 2);
    openCategory(view, kDye, 4);
    spray(view, 200);
    lift();
    EXPECT_TRUE(hint().is_null()) << "a pick every few seconds keeps the hint away";
    closePanel(view);

    waitForHint();
    // Must hold before going on, since the ring's place means something just while the hint is
    // shown.
    ASSERT_EQ(hint(), "previous page");
    const Vec2 ring =
        view->hintLayer->convertToWorldSpace(view->hintLayer->roundSprite->getPosition());
    EXPECT_NEAR(ring.x, seenAt(view->categoryPrevButton).x, 1);
    EXPECT_NEAR(ring.y, seenAt(view->categoryPrevButton).y, 1);
    tap(384, 600);  // her face: nothing to do there
    frames(2);
    EXPECT_EQ(hint(), "previous page");
    // The hint has to go with the tap itself, so it is checked before the wait for the page to
    // turn.
    tapSeen(view->categoryPrevButton);
    EXPECT_TRUE(hint().is_null());
    EXPECT_EQ(view->hintLayer->roundSprite->getOpacity(), 0) << "the ring is put away";
    seconds(1.1);

    // The bar is now on the right page, but the open hair panel is not the one needed, so the hint
    // is to close it.
    openCategory(view, kHair, 3);
    waitForHint();
    EXPECT_EQ(hint(), "close");
    closePanel(view);
    EXPECT_TRUE(hint().is_null());
    // With the panel closed and the bar still on page 3, the icon itself is in reach and becomes
    // the next hint.
    waitForHint();
    EXPECT_EQ(hint(), "eyebrows");
    openCategory(view, 7, 3);
    EXPECT_TRUE(hint().is_null());
    waitForHint();
    EXPECT_EQ(hint(), "item");
    pick(view, 7, 2);
    EXPECT_TRUE(hint().is_null());
    EXPECT_TRUE(view->finished());
    seconds(2 * ActivityScreen::kIdleHintSeconds);
    EXPECT_TRUE(hint().is_null());
}

TEST_F(MakeUpTest, TheCompletionVoiceWaitsForACompliment) {
    // Compliments play on half of the picks: find a seed where the ninth pick starts one.
    bool overlapSeen = false;
    // A seed fixes the chance, so each run tries the same sequence. With one pick in two starting
    // a compliment, twelve seeds without one would be about 1 in 4096.
    for (uint64_t seed = 1; seed <= 12 && !overlapSeen; ++seed) {
        MakeUp* view = makeupReady([] {}, seed);
        ASSERT_NE(view, nullptr);
        // Marks the other eight categories as used directly, so that one pick in category 1
        // completes the visit.
        for (int c = 2; c <= 9; ++c) view->progress.categoryDone[static_cast<size_t>(c)] = 1;
        openCategory(view, 1, 1);
        seconds(3);  // no compliment from before
        tapSeen(item(view, 1, 4));
        seconds(0.15);
        // No voice is playing, so this seed gave no compliment and cannot show the overlap. The
        // boot is ended and the next seed tried.
        if (view->voice.id() == 0) {
            shutdown();
            continue;
        }
        overlapSeen = true;
        seconds(0.1);
        EXPECT_EQ(plays(MakeUp::kCompleteVoice), 0u) << "not over the compliment";
        seconds(1.6);
        EXPECT_EQ(plays(MakeUp::kCompleteVoice), 1u) << "right after it";
    }
    // Without this check the test would pass without having tested anything if no seed gave a
    // compliment.
    EXPECT_TRUE(overlapSeen);
}

// ---- a child's fingers
// ----------------------------------------------------------------------------------

TEST_F(MakeUpTest, AStormOfFingersLeavesTheViewWholeAndItsStateInRange) {
    MakeUp* view = makeupReady();
    ASSERT_NE(view, nullptr);
    view->homeButton->setPosition(-1000, -1000);  // the storm stays on the view,
    ChainBuilder(2) = nullptr;                    // and the previous button with it
    // A fixed start makes the storm the same on each run, so a failure can be repeated.
    uint64_t dice = 7;
    // Steps a linear congruential generator that wraps at 64 bits, and takes the upper 31 bits
    // because the low ones repeat after short periods. The result is a whole number from 0 to
    // range - 1.
    auto roll = [&dice](uint32_t range) {
        dice = dice * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<uint32_t>(dice >> 33) % range);
    };
    for (int frame = 0; frame < 3600; ++frame) {
        // Mostly the bar and the panel, where the controls are; now and then the hair.
        const float x = roll(768), y = roll(4) == 0 ? 300 + roll(600) : roll(260);
        // Four of the six rolls press or lift one of two fingers, the other two move the first
        // finger. Nothing pairs them, so a finger may go down twice or lift without having been
        // down.
        switch (static_cast<int>(roll(6))) {
            case 0:
                touchDown(x, y);
                break;
            case 1:
                touchUp(x, y);
                break;
            case 2:
                touchDown(x, y, 1);
                break;
            case 3:
                touchUp(x, y, 1);
                break;
            default:
                touchMove(x, y);
                break;
        }
        frames(1);
    }
    // Lifts both fingers, whatever state the storm left them in. The two seconds after that
    // outlast the longest lock, 1.5 s, so clickLocked must be off.
    touchUp(0, 0);
    touchUp(0, 0, 1);
    seconds(2);
    ASSERT_EQ(screenAs<MakeUp>(), view);
    EXPECT_FALSE(view->progress.clickLocked);
    EXPECT_GE(view->progress.categoryPage, 1);
    EXPECT_LE(view->progress.categoryPage, MakeUp::kPageCount);
    EXPECT_GT(view->progress.currentCategory, 0) << "the storm reached the controls";
    EXPECT_LE(view->progress.currentCategory, MakeUp::kCategoryCount);
    for (int stored : {Wh_Blush, Wh_Earring, Wh_Lips, Wh_EyeColor, Wh_Shadow, Wh_Lash, Wh_Eyebrow,
                       Wh_Hair, isDyeApply}) {
        EXPECT_GE(stored, 0);
        EXPECT_LE(stored, MakeUp::kMaxItems);
    }
    // Tighter than the common limit above, because the hairstyles stop at nine and their tenth
    // slot is empty.
    EXPECT_LE(Wh_Hair, 9);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
}

TEST_F(MakeUpTest, OnATallPhoneTheTopRowAndTheBarStayInTheWindow) {
    // Sets the hand-over itself, because the fixture's makeupBuilt boots at a fixed 768 by 1024.
    SplashActivity::handOverScene = [] { return MakeUp::scene(); };
    boot(640, 1136);
    frames(2);
    auto* view = screenAs<MakeUp>();
    ASSERT_NE(view, nullptr);
    // Makes sure that the tall layout is in force, as the checks below would otherwise say nothing
    // about it.
    ASSERT_GT(I5_Height, 0);
    const Rect window{0, 0, 768, 1024};
    const Node* shown[] = {view->homeButton, view->settingPanel->prevButton,
                           view->settingPanel->nextButton, view->categoryIcons[1],
                           view->categoryNextButton};
    for (const Node* node : shown) {
        // The box is upright, so it lies wholly inside the window when its lower left and upper
        // right corners do.
        const Rect box = node->getWorldBoundingBox();
        EXPECT_TRUE(window.containsPoint(Vec2(box.minX(), box.minY())) &&
                    window.containsPoint(Vec2(box.maxX(), box.maxY())))
            << box.minX() << "," << box.minY() << " " << box.maxX() << "," << box.maxY();
    }
    const Rect home = view->homeButton->getWorldBoundingBox();
    EXPECT_FALSE(home.intersectsRect(view->settingPanel->prevButton->getWorldBoundingBox()));
}

TEST_F(MakeUpTest, TheSpasNextAndTheDressUpsPreviousButtonsOpenTheMakeUp) {
    // The make-up is level 3, between the two: it is reached by the next button from 2 and by the
    // previous button from 4.
    for (int level : {2, 4}) {
        SCOPED_TRACE(level);
        SplashActivity::handOverScene = [level] {
            // Set before the probe's scene is built, so that the probe starts out as the activity
            // of this level.
            Cur_Level = level;
            return ActivityProbe::scene();
        };
        boot();
        frames(2);
        auto* probe = screenAs<ActivityProbe>();
        ASSERT_NE(probe, nullptr);
        tapNode(level == 2 ? probe->panel->nextButton : probe->panel->prevButton);
        seconds(1.6);
        auto* view = screenAs<MakeUp>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Cur_Level, 3);
        shutdown();
    }
}
