// The salon's tools: their table, one row a tool in the order of their numbers, and what their
// hooks do.

#include "hairsalon/HairSalon.h"

#include "app/GameState.h"
#include "app/Layout.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "gameui/SettingsPanel.h"
#include "hairsalon/LoopedFrames.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

namespace {

using Sound = SalonSounds::Guarded;

// Shared by blowDry(), which starts the timer, and putBackDryer(), which stops it; both must use
// the same key.
constexpr const char* kDryingKey = "drying";
constexpr const char* kCutSound = "HS_scissor cut.mp3";

// Scales design units to the screen, x and width by POSX(), y and height by POSY(). With both
// factors at 2, DesignRect(511, 805, 50, 50) gives {1022, 1610, 100, 100}.
Rect DesignRect(float x, float y, float w, float h) {
    return {x * POSX(), y * POSY(), w * POSX(), h * POSY()};
}
// A working rectangle of the given design size with its lower-left corner at `corner`.
Rect RectAt(Vec2 corner, float w, float h) { return {corner.x, corner.y, w * POSX(), h * POSY()}; }

constexpr const char* kShowerCompliments[] = {"HS_COOL SHOWER.mp3"};
constexpr const char* kShampooCompliments[] = {"HS_NICE SHAMPOO .mp3"};
constexpr const char* kCreamCompliments[] = {"HS_AMAZING .mp3", "HS_GREAT .mp3", "HS_TOO GOOD.mp3",
                                             "HS_WOW .mp3"};
constexpr const char* kSprayCompliments[] = {"HS_FANTASTIC .mp3", "HS_GOOD 1.mp3",
                                             "HS_GOOD JOB .mp3", "HS_THAT'S AWESOME .mp3",
                                             "HS_VERY NICE .mp3"};
constexpr const char* kScissorsCompliments[] = {"HS_BEAUTIFUL .mp3", "HS_NICE HAIR CUT .mp3",
                                                "HS_SO DIFFERENT .mp3", "HS_STYLISH .mp3",
                                                "HS_SUPERB .mp3"};
// One drying in four has its word.
constexpr const char* kDryerCompliments[] = {"HS_NICE .mp3", nullptr, nullptr, nullptr};

}  // namespace

std::span<const SalonTool> HairSalon::tools() {
    using S = HairSalon;
    // Static, so that the span and the references from tool() stay valid after the call. A hook
    // left out of a row stays null by its default: shampoo and spray have no putBack, the dryer no
    // pickedUp, so whoever runs the hooks must test them.
    static const SalonTool kTools[kToolCount] = {
        {.name = "cream",
         .iconX = 169.441956f,
         .iconY = 92.596451f,
         .page = 1,
         .anchorX = 0.5f,
         .anchorY = 0,
         .hidesIcon = false,
         .stopsSound = Sound::Cream,
         .putBackShowsPanel = false,
         .putBackHidesRing = false,
         .compliments = kCreamCompliments,
         .pickedUp = &S::pickUpCream,
         .move = &S::spreadCream,
         .putBack = &S::putBackCream},
        {.name = "shampoo",
         .iconX = 384.968353f,
         .iconY = 122.596451f,
         .page = 1,
         .anchorX = 0.5f,
         .anchorY = 0,
         .hidesIcon = true,
         .stopsSound = std::nullopt,
         .putBackShowsPanel = true,
         .putBackHidesRing = true,
         .compliments = kShampooCompliments,
         .pickedUp = &S::pickUpShampoo,
         .move = &S::pourShampoo},
        {.name = "shower",
         .iconX = 581.625183f,
         .iconY = 122.596451f,
         .page = 1,
         .anchorX = 0.1f,
         .anchorY = 0.84f,
         .hidesIcon = true,
         .stopsSound = Sound::Shower,
         .putBackShowsPanel = false,
         .putBackHidesRing = false,
         .compliments = kShowerCompliments,
         .pickedUp = &S::pickUpShower,
         .move = &S::wetAndRinse,
         .putBack = &S::putBackShower},
        {.name = "spray",
         .iconX = 150.441956f,
         .iconY = 122.596451f,
         .page = 2,
         .anchorX = 0.5f,
         .anchorY = 0,
         .hidesIcon = true,
         .stopsSound = Sound::Spray,
         .putBackShowsPanel = true,
         .putBackHidesRing = true,
         .compliments = kSprayCompliments,
         .pickedUp = &S::pickUpSpray,
         .move = &S::sprayHair},
        {.name = "scissors",
         .iconX = 324.968353f,
         .iconY = 122.596451f,
         .page = 2,
         .anchorX = 1,
         .anchorY = 0,
         .hidesIcon = true,
         .stopsSound = std::nullopt,
         .putBackShowsPanel = true,
         .putBackHidesRing = true,
         .compliments = kScissorsCompliments,
         .pickedUp = &S::pickUpScissors,
         .move = &S::cutHair,
         .putBack = &S::putBackScissors},
        {.name = "dryer",
         .iconX = 566.625183f,
         .iconY = 102.596451f,
         .page = 2,
         .anchorX = 0.57f,
         .anchorY = 0.85f,
         .hidesIcon = true,
         .stopsSound = Sound::Blower,
         .putBackShowsPanel = true,
         .putBackHidesRing = false,
         .compliments = kDryerCompliments,
         .move = &S::blowDry,
         .putBack = &S::putBackDryer},
    };
    return kTools;
}

// Numbers start at 1: tool(1) is row 0, the cream. The number must lie in 1 to kToolCount, as 0
// would wrap round to a huge index.
const SalonTool& HairSalon::tool(int number) { return tools()[static_cast<size_t>(number - 1)]; }

// ---- cream ---------------------------------------------------------------------------------

void HairSalon::pickUpCream() {
    // The hint is left out while an earlier coat still waits for its rinse.
    if (!progress.creamOnHair)
        hintLayer->showTravellingHand(0, 242 * POSX(), 743 * POSY(), 508 * POSX(), 801 * POSY(), -1,
                                      1);
    // The cream keeps its icon while held (hidesIcon is false), so the brush is hidden by itself
    // here; putBackCream() shows it again after kReturnSeconds.
    brushSprite->setVisible(false);
}

// Each move raises the patches under a 100 by 100 design square whose lower-left corner is the
// finger. A patch is painted until its opacity is above kWetAbove: from 0, fourteen moves give
// 210, which still counts as unpainted, and the fifteenth gives 225.
void HairSalon::spreadCream() {
    settingPanel->hidePanel();
    draggedTool->setPosition(touchPoint);
    const Rect brush = RectAt(touchPoint, 100, 100);
    for (Sprite* patch : girl.creams) {
        if (!brush.intersectsRect(patch->getBoundingBox())) continue;
        if (patch->getOpacity() <= SalonGirl::kWetAbove) {
            SalonGirl::paint(patch);
            noteUsefulAct();
            hintLayer->hideHand();
            // Asked only after a patch has gained, so moves over a finished coat do not run the
            // ending again.
            if (SalonGirl::arePainted(girl.creams)) {
                progress.creamApplied = true;
                // A new coat needs a new rinse: isComplete() stays false until a whole wetting in
                // wetAndRinse() raises this again.
                progress.rinsedAfterCream = false;
                progress.creamOnHair = true;
                scheduleCompletionCheck(0.5f);
                settingPanel->showPanel();
                patch->setOpacity(255);
                particleLayer->queueBurst(false, DesignPoint(396, 805), 0);
                putToolBack();
                enableTouchesAfter(kAfterReturnPause);
                sounds.sayCompliment(tool(kCreamTool).compliments);
                // Leaves before the start below, because the return stops the cream's sound and
                // going on could start it again.
                return;
            }
        }
        // Reached for every overlapped patch, painted or not; the guard keeps these repeated
        // starts from piling up.
        sounds.start(Sound::Cream);
    }
}

void HairSalon::putBackCream() {
    hintLayer->hideHand();
    brushSprite->runAction(Sequence::create({DelayTime::create(kReturnSeconds), Show::create()}));
}

// ---- shampoo and the rubbing hand ----------------------------------------------------------

void HairSalon::pickUpShampoo() {
    // The ring shows only when pourShampoo() would accept a pour, which needs the idle hand.
    if (progress.handState == SalonProgress::kHandIdle)
        hintLayer->pulseRing(DesignPoint(511, 805), 0);
}

// Until the bottle touches the target the finger just carries it. Then the pour runs by itself:
// drops fall at 0, 1.5 and 3 seconds, matching a wait of 0.5 and a move of 1 second before each of
// the later two.
void HairSalon::pourShampoo() {
    settingPanel->hidePanel();
    draggedTool->setPosition(touchPoint);
    if (!draggedTool->getBoundingBox().intersectsRect(DesignRect(511, 805, 50, 50)) ||
        progress.handState != SalonProgress::kHandIdle)
        return;
    noteUsefulAct();
    hintLayer->hideRing();
    // Snapped to a fixed place, so that the path does not depend on where the finger met the
    // target. Both moves are measured from there: design x goes from 541 to 491, then to 391.
    draggedTool->setPosition(DesignPoint(541, 805));
    draggedTool->setRotation(-40);
    pourDrop(0);
    enableTouchesAfter(3.0f);
    const Vec2 at = draggedTool->getPosition();
    draggedTool->runAction(
        Sequence::create({DelayTime::create(0.5f), MoveTo::create(1.0f, at - Vec2(50 * POSX(), 0)),
                          DelayTime::create(0.5f), MoveTo::create(1.0f, at - Vec2(150 * POSX(), 0)),
                          DelayTime::create(0.5f), RotateTo::create(0, 0)}));
    // A drop as the bottle ends each move.
    queueSound(1.5f, [this] { pourDrop(1); });
    queueSound(3.0f, [this] { pourDrop(2); });
    // A hand that is already out does not make its entry twice. Its Show waits the same 3.2
    // seconds that the entry is given, so it appears after the last drop.
    if (!rubHand->isVisible()) {
        rubHand->runAction(Sequence::create({DelayTime::create(3.2f), Show::create()}));
        EntryActions::play(rubHand, 0.5f, 3.2f, EnterFromRight);
        hintLayer->blinkHand(DesignPoint(kHandHint.x, kHandHint.y), 3.8f);
        // The strip stays on the hand's page with its paging off until rubShampoo() has finished
        // and undoes both.
        toolPage = kHandPage;
        pageMenu->setTouchEnabled(false);
    }
    putToolBackIn(3.0f);
}

// `drop` indexes shampooDrops, so it must be 0 to 2. The drip flashes: a fade-in of no length
// makes it opaque at once, then it fades over 0.2 seconds.
void HairSalon::pourDrop(size_t drop) {
    sounds.playDrop();
    girl.shampooDrops[drop]->runAction(
        Sequence::create({DelayTime::create(0.1f), FadeIn::create(0.2f)}));
    shampooDrip->runAction(Sequence::create({FadeIn::create(0), FadeOut::create(0.2f)}));
}

// Works on the bubbles as spreadCream() does on the patches, with a smaller square of 50 by 50 and
// the same limit of kWetAbove.
void HairSalon::rubShampoo() {
    settingPanel->hidePanel();
    hintLayer->hideHand();
    rubHand->setPosition(touchPoint);
    const Rect palm = RectAt(touchPoint, 50, 50);
    for (Sprite* bubble : girl.bubbles) {
        if (!palm.intersectsRect(bubble->getBoundingBox())) continue;
        if (bubble->getOpacity() <= SalonGirl::kWetAbove) {
            SalonGirl::paint(bubble);
            noteUsefulAct();
            for (Sprite* drop : girl.shampooDrops) drop->setVisible(false);
            if (SalonGirl::arePainted(girl.bubbles)) {
                settingPanel->showPanel();
                sounds.sayCompliment(tool(kShampooTool).compliments);
                // From here pourShampoo() refuses another pour, and wetAndRinse() may wash the
                // bubbles off.
                progress.handState = SalonProgress::kShampooRubbedIn;
                pageMenu->setTouchEnabled(true);
                toolPage = 1;
                progress.rinsedAfterShampoo = false;
                // The game's log marks the end of the rubbing with this line.
                Log::debug("isbubble=%d", 0);
                scheduleCompletionCheck(0.5f);
                particleLayer->queueBurst(false, DesignPoint(396, 845), 0);
                bubble->setOpacity(255);
                // Hidden and sent home, so that the visibility test in pourShampoo() lets it enter
                // again.
                rubHand->setVisible(false);
                rubHand->setPosition(DesignPoint(kHandHome.x, kHandHome.y));
            }
        }
        sounds.start(Sound::Soap);
    }
}

// ---- shower --------------------------------------------------------------------------------

void HairSalon::pickUpShower() {
    showerParticle->resetSystem();
    sounds.start(Sound::Shower);
}

// Each move does two things with one rectangle: it wets the drops, where a whole wetting ends the
// step, and it washes bubbles and cream off bit by bit, which leaves the shower in the hand.
void HairSalon::wetAndRinse() {
    settingPanel->hidePanel();
    draggedTool->setPosition(touchPoint);
    girl.closeEyes();
    // The water starts beside the finger and the area that wets lies below its start: a finger at
    // design (200, 300) puts the particles at (300, 520) and the area at (300, 470).
    showerParticle->setPosition(draggedTool->getPosition() + Vec2(100 * POSX(), 220 * POSY()));
    showerArea->setPosition(showerParticle->getPosition() - Vec2(0, 50 * POSY()));
    const Rect wet = showerArea->getBoundingBox();

    if (girl.wetDrops(wet, {progress.wetStateA, progress.wetStateB})) noteUsefulAct();
    // The group that is wet first waits at kJustWet for the other. Raising both to kWetted keeps
    // the next move from running this ending again.
    if (progress.wetStateA == SalonProgress::kJustWet &&
        progress.wetStateB == SalonProgress::kJustWet) {
        girl.blink();
        sounds.sayCompliment(tool(kShowerTool).compliments);
        progress.wetStateA = progress.wetStateB = SalonProgress::kWetted;
        // The last drying left these at kBothDried; only from 0 can the dryer bring them to
        // kJustDried again.
        progress.dryStateA = progress.dryStateB = 0;
        // A whole wetting removes what is left of bubbles and cream at any opacity, and counts as
        // both rinses whether or not either was on the hair.
        SalonGirl::clear(girl.bubbles);
        SalonGirl::clear(girl.creams);
        progress.rinsedAfterShampoo = progress.rinsedAfterCream = true;
        scheduleCompletionCheck(0.5f);
        particleLayer->queueBurst(false, DesignPoint(396, 805), 0);
        putToolBack();
        enableTouchesAfter(kAfterReturnPause);
        settingPanel->showPanel();
        // Cut hair keeps its look; the wet picture is for the long hair only.
        if (!progress.hairIsCut) girl.showWetHair();
    }
    // Lowering an effect already counts as a useful act, but the result is true only when the
    // effects are gone.
    const auto rinse = [this, &wet](std::span<Sprite* const> effects) {
        const SalonGirl::Rinse rinsed = SalonGirl::rinse(effects, wet);
        if (rinsed != SalonGirl::Rinse::Untouched) noteUsefulAct();
        return rinsed == SalonGirl::Rinse::Gone;
    };
    // The state is tested first, so bubbles of an unfinished rubbing are not touched here.
    if (progress.handState == SalonProgress::kShampooRubbedIn && rinse(girl.bubbles)) {
        scheduleCompletionCheck(0.5f);
        settingPanel->showPanel();
        girl.blink();
    }
    // Cream needs no such state and comes off even when partly spread. With creamOnHair down,
    // pickUpCream() shows its hint again.
    if (rinse(girl.creams)) {
        girl.blink();
        settingPanel->showPanel();
        progress.creamOnHair = false;
        scheduleCompletionCheck(0.5f);
    }
}

// The eyes were shut by every move under the water, so the return must open them, however far the
// wetting got.
void HairSalon::putBackShower() {
    girl.blink();
    showerParticle->stopSystem();
    showerParticle->setPosition(DesignPoint(kShowerParticleAt.x, kShowerParticleAt.y));
}

// ---- spray ---------------------------------------------------------------------------------

void HairSalon::pickUpSpray() { hintLayer->pulseRing(DesignPoint(571, 325), 0); }

void HairSalon::sprayHair() {
    settingPanel->hidePanel();
    draggedTool->setPosition(touchPoint);
    // The ring that pickUpSpray() pulses is itself the target: moving the hint also moves the
    // place where the spray works.
    if (!RectAt(touchPoint, 50, 100).intersectsRect(hintLayer->roundSprite->getBoundingBox()))
        return;
    progress.sprayDone = true;
    noteUsefulAct();
    // Waits until the spray's path is over: its moves take 1.0 and three times 1.9 seconds, 6.7 in
    // all. The compliment, the burst, the stars and the return use that same 6.7, so a change to
    // one move must reach them too.
    scheduleCompletionCheck(7.0f);
    sounds.start(Sound::Spray);
    hintLayer->hideRing();
    const Vec2 at = DesignPoint(600, 215);
    draggedTool->setPosition(at);
    enableTouchesAfter(7.0f);
    // As the path ends: the compliment, then the burst.
    queueSound(6.7f, [this] { sounds.sayCompliment(tool(kSprayTool).compliments); });
    particleLayer->queueBurst(false, DesignPoint(396, 805), 6.7f);
    pageMenu->setTouchEnabled(false);
    // Offsets count from the start, not from the point before: the path runs through design (620,
    // 265), (650, 665), (250, 665) and (250, 65).
    auto along = [at](float dx, float dy) { return at + Vec2(dx * POSX(), dy * POSY()); };
    draggedTool->runAction(Sequence::create(
        {MoveTo::create(1.0f, along(20, 50)), MoveTo::create(1.9f, along(50, 450)),
         MoveTo::create(1.9f, along(-350, 450)), MoveTo::create(1.9f, along(-350, -150))}));
    for (Sprite* star : girl.stars) {
        // Set to 0 first, so that spraying again fades the stars in anew.
        star->setOpacity(0);
        star->runAction(FadeIn::create(6.7f));
    }
    putToolBackIn(6.7f);
}

// ---- scissors ------------------------------------------------------------------------------

void HairSalon::pickUpScissors() {
    // After the cut there are no locks to preview and no place to point at.
    if (progress.hairIsCut) return;
    girl.showLocks();
    hintLayer->pulseRing(DesignPoint(195, 334), 0);
}

void HairSalon::cutHair() {
    settingPanel->hidePanel();
    draggedTool->setPosition(touchPoint);
    if (!draggedTool->getBoundingBox().intersectsRect(hintLayer->roundSprite->getBoundingBox()) ||
        progress.hairIsCut)
        return;
    // Raised before the animation, so that a later move cannot cut twice and putBackScissors()
    // does not bring the long hair back.
    progress.hairIsCut = true;
    noteUsefulAct();
    pageMenu->setTouchEnabled(false);
    scheduleCompletionCheck(2.8f);
    hintLayer->hideRing();
    PlayEffect(kCutSound);
    const Vec2 at = DesignPoint(332, 196);
    draggedTool->setPosition(at);
    // One second at the first lock, then a flipped move of one second to the second, which
    // cutSecondLock() drops at 2.0. That lock falls for 0.5 seconds, hence the return at 2.5 and
    // the completion check at 2.8.
    draggedTool->runAction(Sequence::create(
        {DelayTime::create(1.0f),
         Spawn::create({Flip::createX(true), MoveTo::create(1.0f, at + Vec2(350 * POSX(), 0))})}));
    queueSound(2.0f, [this] { cutSecondLock(); });  // as the scissors end their move
    enableTouchesAfter(2.8f);
    particleLayer->queueBurst(false, DesignPoint(195, 334), 0.5f);
    draggedTool->runAction(LoopedFrames({"HS_Use_Tool_5.png", "HS_Use_Tool_5_1.png"}, 0.5f));
    girl.cutHairPiece1->runAction(
        Sequence::create({MoveBy::create(0.5f, {0, -190 * POSY()}), Hide::create()}));
    putToolBackIn(2.5f);
}

// Runs from the queue, not from a finger's move, so its compliment comes with the second lock and
// not with the first touch.
void HairSalon::cutSecondLock() {
    girl.cutHairPiece2->runAction(
        Sequence::create({MoveBy::create(0.5f, {0, -190 * POSY()}), Hide::create()}));
    particleLayer->queueBurst(false, DesignPoint(500, 358), 0.5f);
    PlayEffect(kCutSound);
    toolSprites[kScissorsTool - 1]->setOpacity(150);  // spent
    sounds.sayCompliment(tool(kScissorsTool).compliments);
}

// Without a cut the preview is taken back. The flip is undone in either case, since cutHair() may
// have turned the scissors.
void HairSalon::putBackScissors() {
    if (!progress.hairIsCut) girl.hideLocks();
    draggedTool->setFlipX(false);
}

// ---- blow dryer ----------------------------------------------------------------------------

void HairSalon::blowDry() {
    settingPanel->hidePanel();
    const double highest = 900.0 * POSY() - 1.5 * I5_Height;
    // Outside these limits the dryer stays at its last place, but the rest still runs with that
    // place, so it goes on blowing there.
    if (touchPoint.x >= 50 * POSX() && touchPoint.x <= 700 * POSX() && touchPoint.y <= highest)
        draggedTool->setPosition(touchPoint);
    const Rect dryer = draggedTool->getBoundingBox();
    const float airY = draggedTool->getContentSize().height - 45;
    auto touches = [&dryer](Rect a, Rect b) {
        return dryer.intersectsRect(a) || dryer.intersectsRect(b);
    };
    // A side blow may be the last thing missing: the completion check must not wait for the
    // drying to end.
    auto record = [this](bool& done) {
        // Moves keep coming while the dryer stays on a side; leaving here makes only the first one
        // count and set the check.
        if (done) return;
        done = true;
        noteUsefulAct();
        scheduleCompletionCheck(0.5f);
    };
    // The left side is tested first and wins when the dryer touches both. When it touches neither,
    // the flip and the blown hair stay as the last side left them.
    if (touches(DesignRect(65, 668, 100, 300), DesignRect(55, 422, 100, 300))) {
        draggedTool->setFlipX(false);
        blowerAir->setPosition(251, airY);
        blowerAir->setFlipX(false);
        record(progress.blowLeftDone);
        girl.blowHair(false, progress.hairIsCut);
    } else if (touches(DesignRect(670, 661, 100, 300), DesignRect(711, 409, 100, 300))) {
        draggedTool->setFlipX(true);
        blowerAir->setPosition(-195, airY);
        blowerAir->setFlipX(true);
        record(progress.blowRightDone);
        girl.blowHair(true, progress.hairIsCut);
    }
    sounds.start(Sound::Blower);
    // One timer is enough for all the moves. It ticks every 0.1 seconds, so the hair dries on
    // while the finger rests, wherever the dryer is.
    if (!isScheduled(kDryingKey))
        schedule(
            kDryingKey, [this](float) { dryTick(); }, 0.1f);
}

// Lets all the drops dry a little, then waits until both groups stand at kJustDried before it ends
// the step.
void HairSalon::dryTick() {
    if (girl.dryDrops(progress.wetStateA, progress.wetStateB,
                      {progress.dryStateA, progress.dryStateB}))
        noteUsefulAct();
    if (progress.dryStateA != SalonProgress::kJustDried ||
        progress.dryStateB != SalonProgress::kJustDried)
        return;
    // Raised past kJustDried, so that ticks before the return leave at the test above. The wet
    // states are passed by value and stay, so drying does not undo the wetting that isComplete()
    // asks for.
    progress.dryStateA = progress.dryStateB = SalonProgress::kBothDried;
    scheduleCompletionCheck(0.5f);
    putToolBackIn(0.1f);
    // Further dryings end the same way but without the burst.
    if (!progress.dryBurstShown) {
        progress.dryBurstShown = true;
        particleLayer->queueBurst(false, DesignPoint(396, 805), 0.1f);
    }
}

// Undoes what blowDry() changed: the air goes back to its unflipped place, with the same 45 below
// the top. The compliment is tied to the return, so it may also come when the drops are not dry
// yet.
void HairSalon::putBackDryer() {
    girl.stopBlowing(progress.hairIsCut);
    draggedTool->setFlipX(false);
    blowerAir->setPosition(251, draggedTool->getContentSize().height - 45);
    blowerAir->setFlipX(false);
    sounds.sayCompliment(tool(kDryerTool).compliments);
    // Without this the drops would go on drying with no dryer in the hand. The next blowDry() then
    // finds no timer and starts a new one.
    unschedule(kDryingKey);
}

}  // namespace plumora
