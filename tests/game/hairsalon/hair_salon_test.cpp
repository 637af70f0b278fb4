/*
 * Drives the hair salon screen with simulated touches and a virtual clock of 60 frames a second,
 * then reads back its progress flags, sprites, schedules and the logged sounds. The tests go from
 * the opening sequence and the gates on leaving, through each tool on its own, to a whole visit
 * and to leaving in mid-step. Waits are mostly chosen just before and just after a moment when the
 * salon should change, so a changed duration in the salon shows up here as a failed check. The
 * progress flags carry over from one step to the next: wetting, drying and wetting again must
 * happen in that order for the rinses to count. Tests that need only the end of a visit set the
 * flags directly instead of working through the steps.
 */
#include <span>

#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/game/hairsalon/SalonTest.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

using namespace plumora;

namespace {

using HairSalonTest = SalonTest;

// Every progress flag that completion asks for, set as the steps would leave them.
void AllButLastStep(HairSalon* salon) {
    salon->progress.creamApplied = true;
    salon->progress.wetStateA = salon->progress.wetStateB = 2;
    salon->progress.sprayDone = true;
    salon->progress.hairIsCut = true;
    // One side of the hair is enough for completion. The side-blow test clears this flag again and
    // finishes with the right side alone.
    salon->progress.blowLeftDone = true;
    salon->progress.rinsedAfterShampoo = true;
    salon->progress.handState = 2;
    salon->progress.rinsedAfterCream = true;
}

}  // namespace

TEST_F(HairSalonTest, TheSceneComesUpInItsOrder) {
    SplashActivity::handOverScene = [] { return HairSalon::scene(); };
    boot();
    // These are set after the boot but before the two frames that bring the salon up, so the zeros
    // checked below can only come from the salon's own start.
    Wh_Lips = 3;  // a make-up choice from an earlier run
    Wh_Dress = 2;
    frames(2);
    auto* salon = screenAs<HairSalon>();
    ASSERT_NE(salon, nullptr);
    EXPECT_EQ(Cur_Level, 1);
    EXPECT_EQ(Wh_Lips, 0);
    EXPECT_EQ(Wh_Dress, 0);
    // Scale 0 keeps the panel's previous button in the scene but out of sight; a later test checks
    // that it takes no taps either.
    EXPECT_EQ(salon->settingPanel->prevButton->getScale(), 0);
    EXPECT_FALSE(salon->showerParticle->isActive());
    EXPECT_FALSE(salon->rubHand->isVisible());
    EXPECT_EQ(salon->toolPage, 1);
    EXPECT_EQ(hostCalls("sendScreen").size(), 1u);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    // The dump's screen state lists the progress under the game's names.
    nlohmann::json state = dump()["screen"];
    EXPECT_EQ(state["class"], "HairSalon");
    for (const char* name : {"heldTool", "toolPage", "wetStateA", "dryStateB", "handState",
                             "rinsedAfterCream", "salonComplete", "spraySoundOn"})
        EXPECT_TRUE(state.contains(name)) << name;
    EXPECT_EQ(state["settingPanel"]["placementFlag"], 0);

    struct Moment {
        double at;  // seconds after building
        bool voice, backKey, touches, panelUp;
    };
    // Each row sits close to a change: the voice starts between 0.9 and 1.1 s, the back key
    // answers by 1.6 s, the panel has come to rest by 3.1 s and touches come on between 3.1 and
    // 3.3 s.
    const Moment timeline[] = {{0.9, false, false, false, false},
                               {1.1, true, false, false, false},
                               {1.6, true, true, false, false},
                               {3.1, true, true, false, true},
                               {3.3, true, true, true, true}};
    // The two frames already run count towards the first row, so its wait is 0.9 - 0.033 = 0.867
    // s. Later rows wait only for the difference from the row before.
    double now = 2.0 / 60;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(plays(HairSalon::kWelcomeVoice), m.voice ? 1u : 0u);
        EXPECT_EQ(salon->isKeypadEnabled(), m.backKey);
        EXPECT_EQ(salon->isTouchEnabled(), m.touches);
        // The panel counts as up once none of its actions is running, so this checks that its
        // entry has ended, not where it stands.
        EXPECT_EQ(salon->panelSprite->getNumberOfRunningActions() == 0, m.panelUp);
    }
    EXPECT_EQ(plays("tool entry.mp3"), 1u);
}

TEST_F(HairSalonTest, TheHomeButtonAndTheBackKeyWaitForTheirGates) {
    struct Case {
        bool backKey;
        double wait;  // after building
        bool leaves;
    };
    // The waits start after the two frames of salonBuilt. The home button opens between 3.1 and
    // 3.25 s, together with the touches, while the back key opens much earlier, between 1.4 and
    // 1.6 s.
    const Case cases[] = {
        {false, 3.1, false}, {false, 3.25, true}, {true, 1.4, false}, {true, 1.6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.backKey ? "back key" : "home") << " at " << c.wait);
        HairSalon* salon = salonBuilt();
        ASSERT_NE(salon, nullptr);
        seconds(c.wait);
        // Drops the sounds of the salon's entry, so the counts below belong to the leaving alone.
        forgetCalls();
        if (c.backKey)
            back();
        else
            tapAt(salon, salon->homeButton);
        EXPECT_EQ(Director::shared().isInTransition(), c.leaves);
        // A refused press has nothing more to check; the next case boots a new salon.
        if (!c.leaves) continue;
        EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
        // Only the button makes the tap sound. The back key leaves without it but still stops all
        // effects.
        EXPECT_EQ(plays(kOtherButtonSound), c.backKey ? 0u : 1u);
        seconds(1.6);
        EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    }
}

TEST_F(HairSalonTest, TheActivitySelectionsFirstTileOpensTheSalon) {
    ActivitySelection* level = levelScreen();
    ASSERT_NE(level, nullptr);
    tapAt(level, level->tiles[0].background);
    seconds(1.6);
    EXPECT_NE(screenAs<HairSalon>(), nullptr);
}

TEST_F(HairSalonTest, ThePreviousButtonAtScaleZeroTakesNoTaps) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    SettingsPanel* panel = salon->settingPanel;
    // At scale 0 the button's box has no area to aim at, so the point is taken from its position,
    // converted through the menu that holds it.
    Vec2 prev = panel->menu->convertToWorldSpace(panel->prevButton->getPosition());
    tap(prev.x, prev.y);
    seconds(0.2);
    // The same pointer, not just the same class: a tap that rebuilt the salon would fail here too.
    EXPECT_EQ(screenAs<HairSalon>(), salon);
    EXPECT_FALSE(Director::shared().isInTransition());
    // The home button's lower edge is the home button's.
    Rect home = salon->homeButton->getWorldBoundingBox();
    tap(home.midX(), home.minY() + 2);
    EXPECT_TRUE(Director::shared().isInTransition());
}

TEST_F(HairSalonTest, OnATallPhoneEveryButtonAndIconIsInTheWindowAndTakesItsTap) {
    HairSalon* salon = salonReady(640, 1136);
    ASSERT_NE(salon, nullptr);
    ASSERT_EQ(I5_Height, 44);
    std::vector<const Node*> reachable = {salon->homeButton, salon->settingPanel->nextButton,
                                          salon->nextButton, salon->prevButton};
    for (Sprite* icon : salon->toolSprites) reachable.push_back(icon);
    for (const Node* node : reachable) {
        Rect box = node->getWorldBoundingBox();
        // Only the vertical extent is checked, and against 1024 units, not the 1136 passed as the
        // window's height.
        EXPECT_GE(box.minY(), 0) << node->getTag();
        EXPECT_LE(box.maxY(), 1024) << node->getTag();
    }
    pickUp(salon, HairSalon::kShowerTool);
    EXPECT_EQ(salon->heldTool, HairSalon::kShowerTool);
    up({384, 600});
    seconds(0.5);
    tapAt(salon, salon->homeButton);
    EXPECT_TRUE(Director::shared().isInTransition());
}

TEST_F(HairSalonTest, TheShowerParticleIsSmallUpToHalfTheMeanFactor) {
    HairSalon* booted = salonBuilt();
    ASSERT_NE(booted, nullptr);
    const Size saved = My_ScreenSize;
    // The rule switches strictly above one half. 384 x 512 gives (0.5 + 0.5) / 2 = 0.5 and still
    // takes the small file; 386 x 512 gives (0.5026 + 0.5) / 2 = 0.5013 and takes the large one.
    struct Case {
        Size screen;
        const char* file;
    };
    // m = (W / 768 + H / 1024) / 2
    const Case cases[] = {{{384, 512}, "shower_view1_particle(Small).plist"},
                          {{386, 512}, "shower_view1_particle.plist"},
                          {{768, 1024}, "shower_view1_particle.plist"}};
    for (const Case& c : cases) {
        // The file is chosen while the salon is created, so the global size has to be changed
        // before create().
        My_ScreenSize = c.screen;
        HairSalon* salon = HairSalon::create();
        ASSERT_NE(salon, nullptr);
        EXPECT_EQ(salon->showerParticle->getFileName(), c.file) << c.screen.width;
    }
    // The size is global and would otherwise carry over into whatever runs next.
    My_ScreenSize = saved;
}

TEST_F(HairSalonTest, TheEyesLeanTowardsTheFingerByFourPerMille) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    const Vec2 home = salon->girl.eyeFollow.home();
    down(home);
    move(home + Vec2(500, 0));
    // 500 units to the right times 0.004 moves the lens by 2; with no vertical distance it stays
    // level.
    EXPECT_NEAR(salon->girl.eyeLensSprite->getPositionX(), home.x + 2, 1e-3);
    EXPECT_NEAR(salon->girl.eyeLensSprite->getPositionY(), home.y, 1e-3);
    up(home + Vec2(500, 0));
    // Compared exactly, because releasing puts the lens back on its home position rather than
    // easing it towards it.
    EXPECT_EQ(salon->girl.eyeLensSprite->getPosition(), home);
}

TEST_F(HairSalonTest, TheBlinkClosesTheEyesForHalfASecondWithItsTwoDelays) {
    HairSalon* salon = salonBuilt();
    ASSERT_NE(salon, nullptr);
    int closedFrames = 0, blinks = 0;
    bool wasClosed = false;
    // 40 s in single frames, so that no opening or closing between two looks is missed.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        frames(1);
        bool closed = salon->girl.eyeClosedSprite->isVisible();
        // In every frame exactly one of the two is shown; both visible or both hidden fails.
        EXPECT_NE(closed, salon->girl.eyeLashSprite->isVisible()) << "frame " << frame;
        closedFrames += closed;
        // Counts a blink on its first closed frame only, when the frame before was still open.
        blinks += closed && !wasClosed;
        wasClosed = closed;
    }
    // Every blink lasts 0.5 s; between blinks 1 to 10 s plus 3 to 10 s.
    ASSERT_GE(blinks, 2);
    // Half a second is 30 frames, and only the last blink may be cut off by the end of the loop.
    // With 3 blinks the closed frames must therefore number from 61 to 90.
    EXPECT_LE(closedFrames, blinks * 30);
    EXPECT_GT(closedFrames, (blinks - 1) * 30) << "a blink was cut short";
    salon->girl.closeEyes();
    EXPECT_TRUE(salon->girl.eyeClosedSprite->isVisible());
    EXPECT_FALSE(salon->girl.eyeLinerSprite->isVisible());
}

TEST_F(HairSalonTest, AComplimentIsSilentAboutHalfTheTime) {
    HairSalon* salon = salonBuilt();
    ASSERT_NE(salon, nullptr);
    constexpr const char* kOne[] = {"HS_COOL SHOWER.mp3"};
    constexpr const char* kTwo[] = {"HS_WOW .mp3", "HS_GREAT .mp3"};
    constexpr const char* kSilent[] = {nullptr};
    struct Case {
        std::span<const char* const> choices;
        double share;  // of the calls that speak each choice
    };
    // The silent half is taken before the choice: one voice gets 0.5 of the calls, two get 0.25
    // each. A null choice and an empty list must both pass without a sound.
    const Case cases[] = {{kOne, 0.5}, {kTwo, 0.25}, {kSilent, 0}, {{}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choices.size());
        forgetCalls();
        for (int i = 0; i < 800; ++i) salon->sounds.sayCompliment(c.choices);
        size_t voices = audioCalls("playEffect").size();
        size_t spoken = 0;
        for (const char* voice : c.choices) {
            // A null choice has no file to count, and plays() would have to build a string from a
            // null pointer.
            if (!voice) continue;
            // Of 800 calls, 400 are expected for a single voice and 200 for each of two. The
            // margin of 80 is more than five standard deviations, so chance alone hardly ever
            // fails the test.
            EXPECT_NEAR(double(plays(voice)), 800 * c.share, 80) << voice;
            spoken += plays(voice);
        }
        EXPECT_EQ(voices, spoken) << "nothing but the choices";
    }
}

TEST_F(HairSalonTest, PagesChangeOnceASecondAndOnlyFromTheOtherPage) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    struct Press {
        bool next;
        double waitAfter;
        int page;
    };
    // Next twice at once: the second is blocked; previous while dimmed does nothing.
    const Press presses[] = {{true, 0.1, 2}, {false, 1.1, 2}, {false, 0.1, 1}, {false, 1.1, 1}};
    for (const Press& p : presses) {
        tapNode(p.next ? salon->nextButton : salon->prevButton);
        seconds(p.waitAfter);
        EXPECT_EQ(salon->toolPage, p.page);
    }
    // The dimmed button is the one that leads nowhere from page 1.
    EXPECT_EQ(salon->prevButton->getOpacity(), 150);
    EXPECT_EQ(salon->nextButton->getOpacity(), 255);
    // Tools 1 to 3 belong to page 1 and the rest to page 2, so the number alone decides which
    // icons show.
    for (int n = 1; n <= HairSalon::kToolCount; ++n)
        EXPECT_EQ(salon->toolSprites[size_t(n - 1)]->isVisible(), n <= 3) << n;
    // Tools of the other page cannot be reached: a touch where the dryer's icon stands on page 2.
    down(seenAt(salon->toolSprites[HairSalon::kDryerTool - 1]));
    EXPECT_NE(salon->heldTool, HairSalon::kDryerTool);
}

TEST_F(HairSalonTest, WhereTwoIconsOverlapOnlyTheFirstToolIsTaken) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    Sprite* brush = salon->toolSprites[0];
    Sprite* bottle = salon->toolSprites[1];
    // Puts both icons under one touch point; the tool with the lower number has to win.
    bottle->setPosition(brush->getPosition());
    down(seenAt(brush));
    EXPECT_EQ(salon->heldTool, HairSalon::kCreamTool);
    up(seenAt(brush));
    seconds(0.5);
    // The bottle's icon is hidden while the bottle is held, so finding it visible shows that the
    // same touch did not take the bottle as well.
    EXPECT_TRUE(bottle->isVisible());
    EXPECT_TRUE(brush->isVisible());
}

TEST_F(HairSalonTest, PickingUpAndPuttingBackEachTool) {
    struct Case {
        int tool;
        bool page2;
        bool hidesIcon;
        const char* loop;  // a looped sound that the return stops, or null
    };
    // The cream is the only tool whose icon stays visible while it is in use. Only the shower and
    // the dryer have a loop that must end when they are put back.
    const Case cases[] = {{HairSalon::kCreamTool, false, false, nullptr},
                          {HairSalon::kShampooTool, false, true, nullptr},
                          {HairSalon::kShowerTool, false, true, "HS_Shower.mp3"},
                          {HairSalon::kSprayTool, true, true, nullptr},
                          {HairSalon::kScissorsTool, true, true, nullptr},
                          {HairSalon::kDryerTool, true, true, "HS_blower.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        HairSalon* salon = salonReady();
        ASSERT_NE(salon, nullptr);
        if (c.page2) nextPage(salon);
        Sprite* icon = salon->toolSprites[size_t(c.tool - 1)];
        Sprite* inUse = salon->inUseSprites[size_t(c.tool - 1)];
        // Forgets the sounds of the start and of the page change, so the tap sound counted below
        // is that of the pickup.
        forgetCalls();
        pickUp(salon, c.tool);
        EXPECT_EQ(salon->heldTool, c.tool);
        EXPECT_EQ(salon->draggedTool, inUse);
        EXPECT_TRUE(inUse->isVisible());
        EXPECT_EQ(icon->isVisible(), !c.hidesIcon);
        EXPECT_EQ(plays("tap button.mp3"), 1u);
        move({384, 600});  // nowhere that finishes a step
        EXPECT_EQ(inUse->getPosition(), Vec2(384, 600));
        if (c.loop) {
            EXPECT_EQ(plays(c.loop), 1u);
        }
        up({384, 600});
        EXPECT_EQ(salon->heldTool, 0);
        EXPECT_FALSE(salon->isTouchEnabled()) << "a 0.3 s pause after a return";
        // up() has already run one frame, so this looks 0.17 s after the release, with the tool
        // still on its way. The next wait reaches 0.26 s, when it has arrived, and the last one
        // 0.36 s, past the 0.3 s pause.
        seconds(0.15);
        EXPECT_EQ(plays("tool back.mp3"), 0u);
        EXPECT_EQ(icon->isVisible(), !c.hidesIcon);
        seconds(0.09);
        EXPECT_EQ(plays("tool back.mp3"), 1u);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_FALSE(inUse->isVisible());
        EXPECT_EQ(inUse->getPosition(), Vec2(HairSalon::kParkedAt, HairSalon::kParkedAt));
        if (c.loop) {
            ASSERT_FALSE(audioCalls("stopEffect").empty());
            // Comparing ids proves that the stop was meant for this very loop and not for another
            // sound that happened to be playing.
            EXPECT_EQ(audioCalls("stopEffect").back().id, audioCalls("playEffect", c.loop)[0].id);
        }
        seconds(0.1);
        EXPECT_TRUE(salon->isTouchEnabled());
        EXPECT_FALSE(salon->sounds.showerSoundOn || salon->sounds.blowerSoundOn ||
                     salon->sounds.creamSoundOn);
    }
}

TEST_F(HairSalonTest, TheScissorsPutBackUncutGiveTheHairBack) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    nextPage(salon);
    pickUp(salon, HairSalon::kScissorsTool);
    // Picking up the scissors already swaps in the cut hair and lays the loose pieces over it, so
    // putting them back unused has to undo both.
    EXPECT_EQ(salon->girl.hairSprite->getFileName(), "HS_Cut_Hair.png");
    EXPECT_TRUE(salon->girl.cutHairPiece1->isVisible());
    up({384, 600});
    EXPECT_EQ(salon->girl.hairSprite->getFileName(), "HS_hairanimation1.png");
    EXPECT_FALSE(salon->girl.cutHairPiece1->isVisible());
    EXPECT_FALSE(salon->girl.cutHairPiece2->isVisible());
    seconds(0.5);
    // The cut, then the spent scissors hold nothing.
    cut(salon);
    EXPECT_TRUE(salon->progress.hairIsCut);
    // After the cut the icon comes back dimmed, and the pickup at the end of the test shows that
    // it no longer gives a tool.
    EXPECT_EQ(salon->toolSprites[HairSalon::kScissorsTool - 1]->getOpacity(), 150);
    EXPECT_EQ(salon->girl.hairSprite->getFileName(), "HS_Cut_Hair.png");
    EXPECT_FALSE(salon->girl.cutHairPiece1->isVisible());
    EXPECT_FALSE(salon->girl.cutHairPiece2->isVisible());
    EXPECT_TRUE(salon->pageMenu->isTouchEnabled()) << "the completion check gave them back";
    // A touch on the spent icon must leave the hand empty, otherwise the hair could be cut a
    // second time.
    pickUp(salon, HairSalon::kScissorsTool);
    EXPECT_EQ(salon->heldTool, 0);
}

TEST_F(HairSalonTest, AShowerOverWetHairChangesNothing) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    showerAll(salon);
    ASSERT_EQ(salon->progress.wetStateA, 2);
    ASSERT_EQ(salon->progress.wetStateB, 2);
    EXPECT_TRUE(salon->progress.rinsedAfterShampoo && salon->progress.rinsedAfterCream);
    EXPECT_EQ(salon->girl.hairSprite->getFileName(), "HS_Wet_Hair.png");
    // The first wetting has sounds of its own; only those of the second pass may count.
    forgetCalls();
    pickUp(salon, HairSalon::kShowerTool);
    // The condition never turns true, so all three moves are made over each drop even though the
    // hair is already wet.
    for (Sprite* drop : salon->girl.waterDrops)
        work(boxCentre(drop) - Vec2(100, 170), 3, [] { return false; });
    EXPECT_EQ(salon->heldTool, HairSalon::kShowerTool) << "no second wetting sends it home";
    EXPECT_EQ(salon->progress.wetStateA, 2);
    EXPECT_EQ(salon->progress.wetStateB, 2);
    EXPECT_FALSE(salon->isScheduled("completionCheck"));
    EXPECT_EQ(plays(ParticleSetup::kToolCompleteSound), 0u);
}

TEST_F(HairSalonTest, TheDryerFinishesOnItsFiftiethTickAndFliesHome) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    showerAll(salon);
    // The dryer lies on page 2, and the hair must be wet first: over dry hair it never finishes.
    nextPage(salon);
    holdDryerLeft(salon);
    EXPECT_TRUE(salon->progress.blowLeftDone);
    EXPECT_EQ(salon->draggedTool->isFlipX(), false);
    EXPECT_TRUE(salon->isScheduled("completionCheck")) << "a side blow is checked at once";
    seconds(4.85);
    EXPECT_EQ(salon->progress.dryStateA, 0);
    // One tick every 0.1 s takes 5 off the opacity. After about 4.87 s that is 48 ticks, which
    // leaves 255 - 240 = 15, two ticks short of the end.
    EXPECT_EQ(salon->girl.waterDrops[0]->getOpacity(), 255 - 5 * 48);
    seconds(0.2);
    EXPECT_EQ(salon->progress.dryStateA, 3);
    EXPECT_EQ(salon->progress.dryStateB, 3);
    EXPECT_EQ(salon->girl.waterDrops[0]->getOpacity(), 0);
    // 10 is 255 less 49 steps of 5, so the fiftieth tick, which clears the first drop and ends the
    // drying, no longer lowers this one.
    EXPECT_EQ(salon->girl.waterDrops[1]->getOpacity(), 10);
    EXPECT_TRUE(salon->progress.dryBurstShown);
    seconds(0.1);
    EXPECT_EQ(salon->heldTool, 0) << "home by itself";
    EXPECT_FALSE(salon->isScheduled("drying"));
    EXPECT_FALSE(salon->sounds.blowerSoundOn);
    EXPECT_EQ(salon->girl.hairSprite->getFileName(), "HS_hairanimation1.png");
    // The dryer went home under a finger that was still down; it has to be lifted before the dryer
    // can be picked up again.
    up({120, 800});
    // Drying again without a new wetting ends nothing.
    seconds(0.5);
    holdDryerLeft(salon);
    // Longer than the 5 s of a full drying, so a second finish would have shown. State 3 stays
    // until the hair is wetted again.
    seconds(6);
    EXPECT_EQ(salon->heldTool, HairSalon::kDryerTool);
    EXPECT_EQ(salon->progress.dryStateA, 3);
}

TEST_F(HairSalonTest, TheDryerOverDryHairNeverFinishes) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    nextPage(salon);
    holdDryerLeft(salon);
    // A second more than the fifty ticks that finish wet hair.
    seconds(6);
    EXPECT_EQ(salon->heldTool, HairSalon::kDryerTool);
    EXPECT_EQ(salon->progress.dryStateA + salon->progress.dryStateB, 0);
    EXPECT_FALSE(salon->progress.dryBurstShown);
    // Dragged over the panel or off the left side, it stays where it was but keeps drying.
    const Vec2 at = salon->draggedTool->getPosition();
    for (Vec2 outside : {Vec2(384, 950), Vec2(20, 600), Vec2(720, 600)}) {
        move(outside);
        EXPECT_EQ(salon->draggedTool->getPosition(), at);
    }
    // Refusing the new position must not cancel the drying; only the dryer's place is frozen.
    EXPECT_TRUE(salon->isScheduled("drying"));
}

TEST_F(HairSalonTest, ASideBlowAsTheLastStepCompletesTheVisit) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    AllButLastStep(salon);
    // Leaves neither side blown, so the right side below is the only step still open.
    salon->progress.blowLeftDone = false;
    nextPage(salon);
    pickUp(salon, HairSalon::kDryerTool);
    move({700, 700});  // the right side
    EXPECT_TRUE(salon->progress.blowRightDone);
    EXPECT_TRUE(salon->draggedTool->isFlipX());
    // The side blow only schedules the completion check; this wait lets it run while the dryer is
    // still held.
    seconds(0.6);
    EXPECT_TRUE(salon->finished());
}

TEST_F(HairSalonTest, TheSprayPathTakesSixPointSevenSecondsOfPausedTouches) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    nextPage(salon);
    pickUp(salon, HairSalon::kSprayTool);
    move({560, 300});
    EXPECT_TRUE(salon->progress.sprayDone);
    EXPECT_FALSE(salon->isTouchEnabled());
    EXPECT_FALSE(salon->pageMenu->isTouchEnabled());
    // Within one frame the can has left the touch at (560, 300) for the start of its own path near
    // (600, 215). From here on the finger no longer steers it.
    EXPECT_NEAR(salon->draggedTool->getPositionX(), 600, 1);
    EXPECT_NEAR(salon->draggedTool->getPositionY(), 215, 2);
    // With the frame of the move this is 6.62 s, just short of the 6.7 s path. The next wait ends
    // at 6.77 s, and 0.3 s more covers the usual pause after a return.
    seconds(6.6);
    EXPECT_EQ(salon->heldTool, HairSalon::kSprayTool);
    // The stars are still fading in; they are full only once the path has ended.
    EXPECT_LT(salon->girl.stars[0]->getOpacity(), 255);
    seconds(0.15);
    EXPECT_EQ(salon->heldTool, 0);
    EXPECT_EQ(salon->girl.stars[0]->getOpacity(), 255);
    EXPECT_FALSE(salon->isTouchEnabled());
    seconds(0.3);
    EXPECT_TRUE(salon->isTouchEnabled());
    EXPECT_TRUE(salon->pageMenu->isTouchEnabled());
    EXPECT_FALSE(salon->sounds.spraySoundOn);
    // A second spray starts the stars from transparent again.
    up({560, 300});
    frames(1);
    // Unlike the scissors, the spray is not used up and can be taken again.
    pickUp(salon, HairSalon::kSprayTool);
    move({560, 300});
    frames(2);
    EXPECT_LT(salon->girl.stars[0]->getOpacity(), 10);
}

TEST_F(HairSalonTest, ThePageButtonsStayOffWhileTheHandRubs) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    pickUp(salon, HairSalon::kShampooTool);
    move({536, 760});
    // While the hand is at work the page has a value of its own, and this is what keeps the page
    // buttons off.
    EXPECT_EQ(salon->toolPage, HairSalon::kHandPage);
    // A completion check that was still pending when the shampoo was poured.
    salon->checkCompletion();
    // The check normally turns the page buttons back on, as it does after a cut. Doing so here
    // would let the player change pages in the middle of the shampoo.
    EXPECT_FALSE(salon->pageMenu->isTouchEnabled());
    seconds(4.0);
    EXPECT_TRUE(salon->rubHand->isVisible());
    EXPECT_EQ(salon->heldTool, 0) << "the bottle went home with the third drop";
    // No tool while the hand is out; releasing the hand sends it home blinking.
    up({536, 760});
    down(salon->rubHand->getPosition());
    EXPECT_EQ(salon->progress.handState, 1);
    Rect bubble = salon->girl.bubbles[0]->getBoundingBox();
    move({bubble.minX() + 5, bubble.minY() + 5});
    // One move brings the bubble only to 15, which is why rubbing it in takes the repeated moves
    // of the loop below.
    EXPECT_EQ(salon->girl.bubbles[0]->getOpacity(), 15);
    EXPECT_FALSE(salon->girl.shampooDrops[0]->isVisible());
    EXPECT_TRUE(salon->sounds.soapSoundOn);
    up({bubble.minX() + 5, bubble.minY() + 5});
    // Letting go too early returns the state to 0 but keeps the hand at its starting place, so the
    // rubbing can be taken up again.
    EXPECT_EQ(salon->progress.handState, 0);
    EXPECT_FALSE(salon->sounds.soapSoundOn);
    EXPECT_EQ(salon->rubHand->getPosition(), Vec2(506, 783));
    // The rubbing done: the panel and its pages are back.
    down(salon->rubHand->getPosition());
    // Aims 5 units inside the lower left corner of each bubble and stops moving as soon as the
    // state reaches 2, which may come before the last bubble.
    for (Sprite* b : salon->girl.bubbles) {
        Rect box = b->getBoundingBox();
        work({box.minX() + 5, box.minY() + 5}, 16,
             [salon] { return salon->progress.handState == 2; });
    }
    EXPECT_EQ(salon->progress.handState, 2);
    EXPECT_EQ(salon->toolPage, 1);
    EXPECT_TRUE(salon->pageMenu->isTouchEnabled());
    EXPECT_FALSE(salon->rubHand->isVisible());
    EXPECT_FALSE(salon->progress.rinsedAfterShampoo);
}

TEST_F(HairSalonTest, CreamEndsItsStepOnTheLastPatchAndKeepsItsHintAwayUntilRinsed) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    creamAll(salon);
    EXPECT_TRUE(salon->progress.creamApplied);
    EXPECT_TRUE(salon->progress.creamOnHair);
    EXPECT_EQ(salon->heldTool, 0);
    // The step may end before the patches are fully opaque, so only a lower bound holds for all of
    // them.
    for (Sprite* patch : salon->girl.creams) EXPECT_GT(patch->getOpacity(), 210);
    // With cream on the hair no hint comes with the brush.
    pickUp(salon, HairSalon::kCreamTool);
    // An x beyond 5000 means that the hint's hand is parked far off the screen.
    EXPECT_GT(salon->hintLayer->handSprite->getPositionX(), 5000);
    up({500, 500});
    seconds(0.5);
    // A full wetting wipes the patches but leaves creamOnHair set.
    showerAll(salon);
    EXPECT_EQ(salon->girl.creams[0]->getOpacity(), 0);
    // This hair was dry, so the shower counted as a wetting. Only the rinse over wet hair in the
    // next test clears the flag.
    EXPECT_TRUE(salon->progress.creamOnHair);
}

TEST_F(HairSalonTest, TheShowerRinsesCreamOffWetHairPatchByPatchAndTheHintComesBack) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    // Wetting comes first on purpose: once both wet states are 2 the shower cannot wet again, and
    // its moves rinse the cream instead.
    showerAll(salon);
    creamAll(salon);
    ASSERT_TRUE(salon->progress.creamOnHair);
    pickUp(salon, HairSalon::kShowerTool);
    // The patches are nearly opaque and fade a little with each move, so far more moves are
    // allowed than for putting the cream on. The loop ends early when creamOnHair falls.
    for (Sprite* patch : salon->girl.creams)
        work(boxCentre(patch) - Vec2(100, 170), 52,
             [salon] { return !salon->progress.creamOnHair; });
    EXPECT_FALSE(salon->progress.creamOnHair);
    for (Sprite* patch : salon->girl.creams) EXPECT_EQ(patch->getOpacity(), 0);
    EXPECT_EQ(salon->heldTool, HairSalon::kShowerTool) << "rinsing is not a wetting";
    EXPECT_TRUE(salon->isScheduled("completionCheck"));
    up({500, 500});
    seconds(0.5);
    pickUp(salon, HairSalon::kCreamTool);
    EXPECT_LT(salon->hintLayer->handSprite->getPositionX(), 5000) << "the brush's hint is back";
}

TEST_F(HairSalonTest, CompletionWaitsForARinseAfterTheCream) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    showerAll(salon);
    AllButLastStep(salon);
    // The only flag left open, so nothing but the rinse can decide the completion.
    salon->progress.rinsedAfterCream = false;
    salon->checkCompletion();
    EXPECT_FALSE(salon->finished());
    // The hair is already wet, and another shower would not count as a wetting. It is dried first,
    // and the check in between shows that drying alone does not complete the visit.
    dryAndWetAgain(salon, [&] { EXPECT_FALSE(salon->finished()) << "dried, not rinsed"; });
    seconds(0.2);
    EXPECT_TRUE(salon->finished());
    EXPECT_EQ(plays(HairSalon::kCompleteVoice), 1u);
}

TEST_F(HairSalonTest, AWholeVisitByTouchesCompletesOnceAndInvitesToTheSpa) {
    HairSalon* salon = salonReady();
    ASSERT_NE(salon, nullptr);
    showerAll(salon);
    shampooAndRub(salon);
    creamAll(salon);
    // The first wetting had set both rinse flags; shampoo and cream have each taken theirs back,
    // so one more full wetting is needed.
    EXPECT_FALSE(salon->progress.rinsedAfterShampoo);
    EXPECT_FALSE(salon->progress.rinsedAfterCream);
    // Does two jobs: the dryer on the left side supplies the side blow, and the second wetting
    // supplies both rinses.
    dryAndWetAgain(salon, [] {});
    EXPECT_TRUE(salon->progress.rinsedAfterShampoo && salon->progress.rinsedAfterCream);
    nextPage(salon);
    cut(salon);
    // The spray is now the only step missing.
    EXPECT_FALSE(salon->finished());
    // From here on each completion sound has to be counted exactly once, first after the spray and
    // again after the repeated check.
    forgetCalls();
    spray(salon);
    seconds(0.2);
    EXPECT_TRUE(salon->finished());
    EXPECT_EQ(plays(HairSalon::kCompleteVoice), 1u);
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);
    EXPECT_GT(salon->settingPanel->nextButton->getNumberOfRunningActions(), 0u) << "the pulse";
    // Checked again, the visit stays complete and nothing is replayed.
    salon->checkCompletion();
    seconds(0.5);
    EXPECT_EQ(plays(HairSalon::kCompleteVoice), 1u);
    EXPECT_EQ(plays(ParticleSetup::kPhaseCompleteSound), 1u);
    EXPECT_TRUE(missingFiles().empty()) << missingFiles().front();
    // Next leads on to the spa.
    tapNode(salon->settingPanel->nextButton);
    seconds(0.1);
    EXPECT_EQ(screenClass(), "Spa_View");
}

TEST_F(HairSalonTest, LeavingInTheMiddleOfAStepLeavesNoSoundBehind) {
    struct Case {
        const char* moment;
        int tool;
        Vec2 workAt;
        bool byHome;
    };
    // The points keep each tool busy without ending its step within the half second before
    // leaving.
    const Case cases[] = {{"shower running", HairSalon::kShowerTool, {300, 600}, false},
                          {"spray path", HairSalon::kSprayTool, {560, 300}, false},
                          {"dryer blowing", HairSalon::kDryerTool, {120, 800}, false},
                          {"shower running, home", HairSalon::kShowerTool, {300, 600}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        HairSalon* salon = salonReady();
        ASSERT_NE(salon, nullptr);
        // Tools numbered above 3 are on page 2 and cannot be reached from the first page.
        if (c.tool > 3) nextPage(salon);
        pickUp(salon, c.tool);
        move(c.workAt);
        seconds(0.5);
        if (c.byHome) {
            // A second finger on the home button.
            Vec2 home = seenAt(salon->homeButton);
            // Touch id 1, because the finger that holds the shower is still down and must not be
            // released first.
            touchDown(home.x, home.y, 1);
            frames(1);
        } else {
            back();
        }
        EXPECT_TRUE(Director::shared().isInTransition());
        const auto& log = audioLog();
        // Searches from the newest entry backwards, so it finds the last time everything was
        // stopped.
        auto stopAll = std::find_if(log.rbegin(), log.rend(), [](const AudioLogEntry& e) {
            return e.op == "stopAllEffects";
        });
        ASSERT_NE(stopAll, log.rend());
        // Walks over the entries logged after that stop. A loop started there would play on with
        // nobody left to end it; sounds that play once are let through.
        for (auto it = log.rbegin(); it != stopAll; ++it)
            EXPECT_FALSE(it->op == "playEffect" && it->loop) << it->file;
        seconds(1.6);
        EXPECT_NE(screenAs<ActivitySelection>(), nullptr);
    }
}

TEST_F(HairSalonTest, NoSoundOfAToolsPathStartsAfterTheSalonWasLeft) {
    // The back key answers while a tool's path keeps the touches off; what the path would still
    // sound (the shampoo's next drops, the second cut and its compliment, the spray's compliment)
    // stays quiet once the salon is left.
    struct Case {
        int tool;
        bool page2;
        Vec2 over;
        double leaveAfter;
    };
    // Each wait ends inside the tool's path: the cut takes 2.8 s and is left at 1.5, the spray
    // takes 6.7 s and is left at 6.0, and the shampoo is left with drops still to fall.
    const Case cases[] = {{HairSalon::kShampooTool, false, {536, 760}, 1.0},
                          {HairSalon::kScissorsTool, true, {250, 300}, 1.5},
                          {HairSalon::kSprayTool, true, {560, 300}, 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        HairSalon* salon = salonReady();
        ASSERT_NE(salon, nullptr);
        // An empty scene takes the place of the activity selection, so a sound logged after
        // leaving cannot come from the next screen.
        Navigation::shared().selection = [] { return Scene::create(); };
        if (c.page2) nextPage(salon);
        pickUp(salon, c.tool);
        move(c.over);
        seconds(c.leaveAfter);
        back();
        ASSERT_TRUE(Director::shared().isInTransition());
        // Marks the end of the log at the moment of leaving; the leaving's own entries come before
        // it and are not judged.
        const size_t leftAt = audioLog().size();
        // Long enough for the rest of the cut and the spray to have sounded: 1.5 + 2 is past 2.8
        // s, and 6 + 2 is past 6.7 s.
        seconds(2.0);
        for (size_t i = leftAt; i < audioLog().size(); ++i)
            EXPECT_NE(audioLog()[i].op, "playEffect") << audioLog()[i].file;
    }
}
