// The spa's tools: the table of their rows, and the hooks of the rows (what each tool does when
// it is picked up, moved over the girl and put back).

#include "spa/Spa.h"

#include <algorithm>

#include "app/GameState.h"
#include "app/Layout.h"
#include "engine/action/Actions.h"
#include "engine/media/Audio.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/SoundCueAction.h"

using namespace engine;

namespace plumora {

namespace {

// Drives the spa's tools from a table of rows: a row names a tool's sprites, its pick-up
// conditions and the hook methods that do the work. One and Nth turn Spa members into plain
// functions that a row can hold. The move hooks put the held sprite at touchPoint, test boxes
// against the targets and, once a treatment is finished, put the tool away themselves and record
// the step in progress. They share currentTool, progress, the probe sprite and the opacity or
// visibility of masks, towels and drops. The mask showers also need the schedule that startShower
// begins and that must be ended when they are put away.
template <Sprite* Spa::*member>
Sprite* One(const Spa& spa) {
    return spa.*member;
}
// The array member and the index are both template arguments, so each instance is an ordinary
// function that fits SpriteOf. The index is not checked. The rows count from 1:
// Nth<&S::showerPanels, 1> reads showerPanels[1], the panel of the first shower.
template <auto row, size_t index>
Sprite* Nth(const Spa& spa) {
    return (spa.*row)[index];
}

// Parking moves a sprite far away and leaves its visibility alone, so a move hook such as
// moveTowel brings it back by setting just its position and drawing order.
constexpr Vec2 kHome{Spa::kParked, Spa::kParked};
constexpr Vec2 kBrushHome{1555, 500000};
constexpr Vec2 kRemoverHome{1500000, 1500000};
// In design units from the finger. This offset holds at the pick-up; the first move goes over to
// placeShower's own offsets.
constexpr Vec2 kShowerGrip{-30, -410};
constexpr Vec2 kBrushGrip{-20, 50};

// Each towel's finish: the step it records once its set is wiped, when what it follows is done.
struct TowelFinish {
    SpaTool towel;
    // A lambda without captures converts to this plain pointer, which is what lets the table below
    // be constexpr.
    bool (*follows)(const SpaProgress&);
    const char* voice;  // played with the step's sparkle, or null
    bool clearsWipes;
};
// Needs a row for each tool whose `wipes` is set, because moveTowel uses the result of its search
// without comparing it with the end. A new towel therefore has to be entered here as well as in
// kTools.
constexpr TowelFinish kTowelFinishes[] = {
    {SpaTool::Towel1, [](const SpaProgress& p) { return p.blueMaskComplete; }, "VERY NICE .mp3",
     false},
    {SpaTool::Towel2, [](const SpaProgress& p) { return p.pinkMaskComplete; }, nullptr, false},
    {SpaTool::Towel3, [](const SpaProgress& p) { return p.stepDone(SpaTool::Steamer); },
     "Spa_AHA .mp3", true},
    {SpaTool::Towel4, [](const SpaProgress& p) { return p.stepDone(SpaTool::Shower3); },
     "Spa_YES FEELING GOOD .mp3", true},
};

// Compares the boxes as the nodes report them, with no conversion between coordinate spaces. Nodes
// under differently scaled parents are thus compared by their numbers and not by where they
// appear, and the pictures' sizes have to allow for it. Visibility and opacity are not looked at
// either, so callers test isVisible where a hidden target must not count.
bool Meets(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

}  // namespace

// Row order carries meaning, because the hint takes the first row of a page whose comesNext holds.
// Within a page the treatment stands before its shower and the towel comes last: a towel row has
// no comesNext, counts as ready as soon as it is reached, and would hide the rows after it.
std::span<const SpaToolRow> Spa::tools() {
    using S = Spa;
    // Built at the first call and kept until the program ends, so the span and the row pointers
    // handed out stay valid. The initialisers must follow the field order of SpaToolRow, and a
    // field left out takes its default there: the steamer row omits placedAtPickUp, so its sprite
    // is placed by the first move.
    static const SpaToolRow kTools[] = {
        {.id = SpaTool::BlueMaskBrush,
         .page = 1,
         .hintName = "blue mask brush",
         .touched = One<&S::blueMaskPanel>,
         .alsoTouched = One<&S::blueMaskBrush>,
         .whenStill = true,
         .whenVisible = true,
         .handle = One<&S::blueMaskBrush>,
         .inHand = One<&S::blueBrushInHand>,
         .placedAtPickUp = true,
         .inHandAt = kBrushGrip,
         .dropSet = 1,
         .pickedUp = &S::clearUnpaintedMask,
         .move = &S::moveBrush,
         .parkAt = kBrushHome,
         .reopensEyes = true,
         .comesNext = &S::maskUnfinished},
        {.id = SpaTool::Shower1,
         .page = 1,
         .hintName = "shower",
         .touched = Nth<&S::showerPanels, 1>,
         .whenVisible = true,
         .handle = Nth<&S::showerPanels, 1>,
         .inHand = One<&S::showerInHand>,
         .placedAtPickUp = true,
         .inHandAt = kShowerGrip,
         .dropSet = 1,
         .pickedUp = &S::startShower,
         .move = &S::moveShower,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::parkMaskShower,
         .comesNext = &S::maskOnOrFaceDry},
        {.id = SpaTool::Towel1,
         .page = 1,
         .hintName = "drop",
         .touched = Nth<&S::towelPanels, 1>,
         .whenLit = true,
         .handle = Nth<&S::towelPanels, 1>,
         .inHand = One<&S::towelInHand>,
         .placedAtPickUp = true,
         .dropSet = 1,
         .wipes = true,
         .move = &S::moveTowel,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::dimDryTowel},
        {.id = SpaTool::PinkMaskBrush,
         .page = 2,
         .hintName = "pink mask brush",
         .touched = One<&S::pinkMaskPanel>,
         .alsoTouched = One<&S::pinkMaskBrush>,
         .whenStill = true,
         .whenVisible = true,
         .handle = One<&S::pinkMaskBrush>,
         .inHand = One<&S::pinkBrushInHand>,
         .placedAtPickUp = true,
         .inHandAt = kBrushGrip,
         .closesEyes = true,
         .dropSet = 2,
         .pickedUp = &S::clearUnpaintedMask,
         .move = &S::moveBrush,
         .parkAt = kBrushHome,
         .reopensEyes = true,
         .comesNext = &S::maskUnfinished},
        {.id = SpaTool::Shower2,
         .page = 2,
         .hintName = "shower",
         .touched = Nth<&S::showerPanels, 2>,
         .whenVisible = true,
         .handle = Nth<&S::showerPanels, 2>,
         .inHand = One<&S::showerInHand>,
         .placedAtPickUp = true,
         .inHandAt = kShowerGrip,
         .dropSet = 2,
         .pickedUp = &S::startShower,
         .move = &S::moveShower,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::parkMaskShower,
         .comesNext = &S::maskOnOrFaceDry},
        {.id = SpaTool::Towel2,
         .page = 2,
         .hintName = "drop",
         .touched = Nth<&S::towelPanels, 2>,
         .whenLit = true,
         .handle = Nth<&S::towelPanels, 2>,
         .inHand = One<&S::towelInHand>,
         .placedAtPickUp = true,
         .dropSet = 2,
         .wipes = true,
         .move = &S::moveTowel,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::dimDryTowel},
        {.id = SpaTool::Steamer,
         .page = 3,
         .hintName = "steamer",
         .touched = One<&S::steamPanel>,
         .whenStill = true,
         .whenVisible = true,
         .handle = One<&S::steamPanel>,
         .inHand = One<&S::steamInHand>,
         .dropSet = 3,
         .move = &S::moveSteamer,
         .parkAt = kHome,
         .putBack = &S::parkSteam,
         .comesNext = &S::stepLeftOrFaceDry},
        {.id = SpaTool::Towel3,
         .page = 3,
         .hintName = "drop",
         .touched = Nth<&S::towelPanels, 3>,
         .whenStill = true,
         .whenVisible = true,
         .whenLit = true,
         .handle = Nth<&S::towelPanels, 3>,
         .inHand = One<&S::towelInHand>,
         .placedAtPickUp = true,
         .dropSet = 3,
         .wipes = true,
         .move = &S::moveTowel,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::dimDryTowel},
        {.id = SpaTool::CucumberSlice1,
         .page = 4,
         .hintName = "cucumber slice",
         .touched = Nth<&S::cucumberPanels, 1>,
         .whenStill = true,
         .whenVisible = true,
         .handle = Nth<&S::cucumberPanels, 1>,
         .inHand = Nth<&S::cucumberSlices, 1>,
         .closesEyes = true,
         .dropSet = 4,
         .pickedUp = &S::forgetWashedSlices,
         .move = &S::moveSlice,
         .parkAt = kHome,
         .putBack = &S::openEyesIfUncovered,
         .comesNext = &S::sliceToLay},
        {.id = SpaTool::CucumberSlice2,
         .page = 4,
         .hintName = "cucumber slice",
         .touched = Nth<&S::cucumberPanels, 2>,
         .whenStill = true,
         .whenVisible = true,
         .handle = Nth<&S::cucumberPanels, 2>,
         .inHand = Nth<&S::cucumberSlices, 2>,
         .closesEyes = true,
         .dropSet = 4,
         .pickedUp = &S::forgetWashedSlices,
         .move = &S::moveSlice,
         .parkAt = kHome,
         .putBack = &S::openEyesIfUncovered,
         .comesNext = &S::sliceToLay},
        {.id = SpaTool::Shower3,
         .page = 4,
         .hintName = "shower",
         .touched = Nth<&S::showerPanels, 3>,
         .whenStill = true,
         .whenVisible = true,
         .handle = Nth<&S::showerPanels, 3>,
         .inHand = One<&S::showerInHand>,
         .placedAtPickUp = true,
         .inHandAt = kShowerGrip,
         .dropSet = 4,
         .pickedUp = &S::startShower,
         .move = &S::moveShowerOverSlices,
         .parkAt = kHome,
         .putBack = &S::parkSliceShower,
         .comesNext = &S::slicesOnOrFaceDry},
        {.id = SpaTool::Towel4,
         .page = 4,
         .hintName = "drop",
         .touched = Nth<&S::towelPanels, 4>,
         .whenStill = true,
         .whenVisible = true,
         .whenLit = true,
         .handle = Nth<&S::towelPanels, 4>,
         .inHand = One<&S::towelInHand>,
         .placedAtPickUp = true,
         .dropSet = 4,
         .wipes = true,
         .move = &S::moveTowel,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::dimDryTowel},
        {.id = SpaTool::Tweezers,
         .page = 5,
         .hintName = "tweezers",
         .touched = One<&S::tweezersPanel>,
         .whenStill = true,
         .whenVisible = true,
         .handle = One<&S::tweezersPanel>,
         .inHand = One<&S::tweezersInHand>,
         .pickedUp = &S::showBrowMarkers,
         .move = &S::moveTweezers,
         .parkAt = kHome,
         .reopensEyes = true,
         .putBack = &S::hideBrowMarkers,
         .comesNext = &S::stepLeft},
        {.id = SpaTool::PimpleRemover,
         .page = 5,
         .hintName = "pimple remover",
         .touched = One<&S::pimpleRemoverPanel>,
         .whenVisible = true,
         .handle = One<&S::pimpleRemoverPanel>,
         .inHand = One<&S::pimpleRemoverInHand>,
         .pickedUp = &S::showPimpleMarkers,
         .move = &S::movePimpleRemover,
         .parkAt = kRemoverHome,
         .putBack = &S::hidePimpleMarkers},
    };
    return kTools;
}

// SpaTool::None has no row and gives null, so a caller that uses the result directly must know
// that a tool is in the hand.
const SpaToolRow* Spa::findTool(SpaTool tool) {
    for (const SpaToolRow& row : tools())
        if (row.id == tool) return &row;
    return nullptr;
}

// ---- the pick-up and put-back hooks --------------------------------------------------------

void Spa::clearUnpaintedMask(const SpaToolRow& tool) {
    // A mask that is not on the face has to start from opacity 0, because moveBrush paints by
    // counting the opacity up from where it stands. One already begun is kept: if the finger was
    // lifted at opacity 120, painting goes on from 120.
    const bool blue = tool.id == SpaTool::BlueMaskBrush;
    if (!(blue ? progress.blueMaskOnFace : progress.pinkMaskOnFace))
        (blue ? blueMask : pinkMask)->setOpacity(0);
}

// The mask showers wash from a scheduled callback, so their washing does not depend on the finger
// moving. The third shower washes from its move hook instead. For it both slices get a two-second
// delay action, and since moveShowerOverSlices passes over a slice with a running action, neither
// comes off during the first two seconds.
void Spa::startShower(const SpaToolRow& tool) {
    if (tool.id != SpaTool::Shower3)
        schedule(kShowerKey, [this](float) { washOffMask(); });
    else
        for (size_t n = 1; n < cucumberSlices.size(); ++n)
            cucumberSlices[n]->runAction(DelayTime::create(2.0f));
    // The row places just the shower itself, so without this line the spray would stay at its
    // parked spot until the first move.
    showerSpray->setPosition(touchPoint + DesignPoint(-80, 200));
    playLoopingSound("Shower.mp3", showerSoundId);
}

// Clears the marks of both slices, so that a slice washed off in the last round may be laid again
// and the next shower counts two fresh removals. With old marks left in place, sliceToLay would go
// on refusing the slice, and a single removal could complete the shower's step.
void Spa::forgetWashedSlices(const SpaToolRow&) { progress.sliceRemoved = {}; }

void Spa::showBrowMarkers(const SpaToolRow&) {
    // A side keeps its marker while one of its four front hairs is still there.
    auto frontPlucked = [](const std::array<bool, 5>& plucked) {
        // The array holds five hairs, and begin() + 4 stops before the last one: with hairs 0 to 3
        // plucked and hair 4 still there, the marker stays hidden.
        return std::all_of(plucked.begin(), plucked.begin() + 4, [](bool p) { return p; });
    };
    leftBrowMarker->setVisible(!frontPlucked(progress.leftHairPlucked));
    rightBrowMarker->setVisible(!frontPlucked(progress.rightHairPlucked));
}

// This shows the markers of removed pimples as well; they remain out of sight because
// movePimpleRemover has moved them far away.
void Spa::showPimpleMarkers(const SpaToolRow&) {
    for (Sprite* marker : pimpleMarkers) marker->setVisible(true);
}

// Opacity 150 is the dimmed state that a whenLit row refuses. A towel put back on a dry face
// therefore cannot be picked up again until something lights it, as moveShowerOverSlices does for
// the fourth towel.
void Spa::dimDryTowel(const SpaToolRow& tool) {
    tool.handle(*this)->setOpacity(dropSetVisible(tool.dropSet) ? 255 : 150);
}

// The washing callback was started at the pick-up, so the put-back has to end it; parkShower moves
// the sprites and leaves the schedule alone.
void Spa::parkMaskShower(const SpaToolRow&) {
    unschedule(kShowerKey);
    parkShower();
}

void Spa::parkSliceShower(const SpaToolRow&) {
    parkShower();
    // Takes the shared probe off the face as well, so its box meets nothing there until the next
    // tool places it.
    probe->setPosition(5555555, 200);
}

// parkAt moves just the steamer, so the smoke that travels with it is parked here.
void Spa::parkSteam(const SpaToolRow&) { steamSmoke->setPosition(kParked, kParked); }

// The eyes were closed at the pick-up and must stay shut while a slice lies on one of them. If the
// finger lifts before the first slice is laid, the count is 0 and they open again.
void Spa::openEyesIfUncovered(const SpaToolRow&) {
    if (progress.slicesOnEyes == 0) blink_.blink();
}

void Spa::hideBrowMarkers(const SpaToolRow&) {
    leftBrowMarker->setVisible(false);
    rightBrowMarker->setVisible(false);
}

void Spa::hidePimpleMarkers(const SpaToolRow&) {
    for (Sprite* marker : pimpleMarkers) marker->setVisible(false);
}

// ---- what comes next (the rows' comesNext) ------------------------------------------------

bool Spa::maskUnfinished(const SpaToolRow& tool) const {
    // The drop set tells which mask is meant: 1 is blue and any other number is taken as pink, so
    // this hook suits the mask rows alone.
    return !(tool.dropSet == 1 ? progress.blueMaskComplete : progress.pinkMaskComplete);
}

// Holds in two cases: a mask is on the face and waits to be washed off, or the drops are gone and
// the face must be wet before the towel has work. With no mask on and drops showing it is false,
// and the search goes on to the towel's row.
bool Spa::maskOnOrFaceDry(const SpaToolRow& tool) const {
    return (tool.dropSet == 1 ? progress.blueMaskOnFace : progress.pinkMaskOnFace) ||
           !dropSetVisible(tool.dropSet);
}

// Once its step is done, the steamer is offered again when the drops of its set are gone, since
// finishing it is what wets the face for the third towel.
bool Spa::stepLeftOrFaceDry(const SpaToolRow& tool) const {
    return !progress.stepDone(tool.id) || !dropSetVisible(tool.dropSet);
}

bool Spa::sliceToLay(const SpaToolRow& tool) const {
    // A slice goes on an eye while the slices' steps are left, unless it lies on one or the
    // shower has washed it off in this round.
    const size_t n = tool.id == SpaTool::CucumberSlice1 ? 1 : 2;
    // Laying the slices is recorded under CucumberSlice1 for both of them, so this id and Shower3
    // together cover the whole round.
    const bool stepsLeft =
        !progress.stepDone(SpaTool::CucumberSlice1) || !progress.stepDone(SpaTool::Shower3);
    // sliceEye is 0 for a slice that lies on no eye, 1 for the left eye and 2 for the right.
    return stepsLeft && progress.sliceEye[n] == 0 && !progress.sliceRemoved[n];
}

// Until its step is recorded, the shower needs at least one slice to wash off. After that it is
// offered for wetting a dry face, whether slices lie on the eyes or not.
bool Spa::slicesOnOrFaceDry(const SpaToolRow& tool) const {
    return progress.stepDone(tool.id) ? !dropSetVisible(tool.dropSet) : progress.slicesOnEyes > 0;
}

bool Spa::stepLeft(const SpaToolRow& tool) const { return !progress.stepDone(tool.id); }

// ---- brushes and showers -------------------------------------------------------------------

void Spa::moveBrush() {
    // Painting goes by move events: each one that touches the dirt layer adds 1 to the mask's
    // opacity, so a mask started at 0 is finished by the 254th. A move elsewhere just carries the
    // brush along.
    const bool blue = currentTool == SpaTool::BlueMaskBrush;
    const int set = blue ? 1 : 2;
    Sprite* mask = blue ? blueMask : pinkMask;
    Sprite* inHand = blue ? blueBrushInHand : pinkBrushInHand;
    // The probe and not the brush picture is what touches the face. It is shared between the
    // tools, and the showers and the pimple remover leave it at other scales, so the size has to
    // be set again here.
    probe->setScale(2.5f * MeanScale());
    probe->setPosition(touchPoint + DesignPoint(-70, 120));
    inHand->setLocalZOrder(20);
    inHand->setPosition(touchPoint + DesignPoint(-35, 55));
    if (!Meets(probe, dirtLayer)) return;
    noteUsefulAct();
    (blue ? progress.blueMaskOnFace : progress.pinkMaskOnFace) = true;
    // The first stroke dries the face and dims the page's towel, so the towel stays refused until
    // the shower has wet the face again.
    showDropSet(set, false);
    towelPanels[static_cast<size_t>(set)]->setOpacity(150);
    closeEyes();
    playGuardedSound(blue ? "blue mask.mp3" : "pink mask.mp3");
    // The guard keeps a finished mask at 255; adding 1 there would wrap the byte round to 0.
    if (mask->getOpacity() <= 253) mask->setOpacity(static_cast<uint8_t>(mask->getOpacity() + 1));
    // Reaching 254 marks the finishing move. The mask is then set to 255, where this test fails,
    // so brushing a finished mask does not run the finish a second time.
    if (mask->getOpacity() != 254) return;
    mask->setOpacity(255);
    settingPanel->showPanel();
    probe->setPosition(1500000, 1500000);
    PlayEffect(blue ? "Spa_SO NATURAL .mp3" : "PERFECT .mp3");
    inHand->setPosition(1500000, 1500000);
    Audio::shared().stopEffect(rubSoundId);
    (blue ? blueMaskBrush : pinkMaskBrush)->setVisible(true);
    currentTool = SpaTool::None;
    bool& complete = blue ? progress.blueMaskComplete : progress.pinkMaskComplete;
    // Has to come before `complete` is set below, because it asks for the old value: a mask
    // painted again after it was once completed gives no new sparkle.
    if (!complete && !progress.stepDone(blue ? SpaTool::Shower1 : SpaTool::Shower2))
        sparkleForStep();
    blink_.blink();
    complete = true;
    progress.stepDone(blue ? SpaTool::BlueMaskBrush : SpaTool::PinkMaskBrush) = true;
}

void Spa::placeShower() {
    // The spray is drawn one step under the shower, 49 under 50 or 19 under 20. The third shower
    // goes higher because it must pass over the slices, which moveSlice draws at 35.
    const int z = currentTool == SpaTool::Shower3 ? 50 : 20;
    showerInHand->setLocalZOrder(z);
    showerSpray->setLocalZOrder(z - 1);
    // The shower cannot be lifted above this line: it only slides sideways there.
    if (touchPoint.y <= 790 * POSY()) {
        // With the finger at y 600 in design units, the shower stands at 300, the probe at 870 and
        // the spray at 850. Past the limit these three keep their last y while x goes on following
        // the finger.
        showerInHand->setPositionY(touchPoint.y - 300 * POSY());
        probe->setPositionY(touchPoint.y + 270 * POSY());
        showerSpray->setPositionY(touchPoint.y + 250 * POSY());
    }
    showerInHand->setPositionX(touchPoint.x - 10 * POSX());
    probe->setPositionX(touchPoint.x - 30 * POSX());
    showerSpray->setPositionX(touchPoint.x - 80 * POSX());
    probe->setScale(MeanScale());
}

// The washing itself is left to washOffMask; the move brings the probe along for it to test.
void Spa::moveShower() { placeShower(); }

// The large x offsets carry both sprites out of view. The probe is not moved, so a caller that
// needs it off the face does that itself.
void Spa::parkShower() {
    showerInHand->setPosition(touchPoint.x - 44410, touchPoint.y - 410);
    showerSpray->setPosition(touchPoint.x + 99990, touchPoint.y + 160);
}

// Reads currentTool afresh on each call and does nothing for another tool. It also pairs each
// shower with the layer it clears: the blue mask's shower takes away dirtLayer, the pink one's
// dotsLayer.
void Spa::washOffMask() {
    if (currentTool == SpaTool::Shower1)
        finishShower(1, blueMask, progress.blueMaskOnFace, progress.blueMaskComplete,
                     SpaTool::BlueMaskBrush, SpaTool::Shower1, dirtLayer, "COOL SHOWER.mp3");
    else if (currentTool == SpaTool::Shower2)
        finishShower(2, pinkMask, progress.pinkMaskOnFace, progress.pinkMaskComplete,
                     SpaTool::PinkMaskBrush, SpaTool::Shower2, dotsLayer, "GOOD JOB .mp3");
}

// `onFace` is a reference because the finish clears it in progress, while `complete` is just read.
// With a mask on, each call that finds the probe on the mask or on the head towel takes 1 off the
// opacity: a full mask at 255 needs 255 calls, one left at 40 needs 40, and the last of them runs
// the finish.
void Spa::finishShower(int set, Sprite* mask, bool& onFace, bool complete, SpaTool brushStep,
                       SpaTool showerStep, Sprite* washedLayer, const char* voice) {
    const bool onTowel = Meets(probe, headTowel);
    // The mask's box counts at opacity 0 too, so water on the bare face still closes the eyes.
    if (!Meets(probe, mask) && !onTowel) return;
    closeEyes();
    if (!onFace) {
        // Water on the head towel wets the face and lets the towel be used.
        if (onTowel) {
            wetFace(set);
            noteUsefulAct();
        }
        return;
    }
    noteUsefulAct();
    // The check keeps an opacity of 0 from wrapping round to 255.
    if (mask->getOpacity() != 0) mask->setOpacity(static_cast<uint8_t>(mask->getOpacity() - 1));
    if (mask->getOpacity() != 0) return;
    PlayEffect(voice);
    // The finger is still down at this point, so the finish itself does what a put-back does: it
    // ends the schedule, shows the panel, parks the shower and clears currentTool.
    unschedule(kShowerKey);
    showerPanels[static_cast<size_t>(set)]->setVisible(true);
    parkShower();
    Audio::shared().stopEffect(showerSoundId);
    blink_.blink();
    currentTool = SpaTool::None;
    wetFace(set);
    mask->setOpacity(0);
    onFace = false;
    // A mask washed off before it was fully painted wets the face but records nothing. The test of
    // the shower's own step keeps the sparkle to the first time.
    if (progress.stepDone(brushStep) && !progress.stepDone(showerStep) && complete) {
        washedLayer->setOpacity(0);
        sparkleForStep();
        progress.stepDone(showerStep) = true;
    }
}

// ---- towels and steamer --------------------------------------------------------------------

void Spa::moveTowel() {
    // Runs as the move hook of a towel's row, so currentTool has a row and the pointer is used
    // without a null check.
    const SpaToolRow* tool = findTool(currentTool);
    const int set = tool->dropSet;
    towelInHand->setPosition(touchPoint);
    towelInHand->setLocalZOrder(50);
    if (Meets(towelInHand, dirtLayer)) {
        closeEyes();
        playGuardedSound("towel RUB.mp3");
    } else {
        Audio::shared().stopEffect(rubSoundId);
    }
    // Sets are numbered from 1 and lie one after another in waterDrops, so set 3 begins at 2 *
    // kDropsPerSet.
    const size_t first = static_cast<size_t>(set - 1) * kDropsPerSet;
    for (size_t i = first; i < first + kDropsPerSet; ++i) {
        Sprite* drop = waterDrops[i];
        // At most one drop per half second.
        if (!Meets(towelInHand, drop) || !drop->isVisible() ||
            towelInHand->getNumberOfRunningActions() > 0)
            continue;
        // This action does nothing but run: while it lasts, the test above turns away further
        // drops, including later ones in this same pass.
        towelInHand->runAction(DelayTime::create(0.5f));
        drop->setVisible(false);
        noteUsefulAct();
        // The count is kept in progress, not in the held towel, so a pause loses nothing: after
        // five drops and a lifted finger, four more reach the ninth and end the round.
        if (++progress.wipeCount != 9) continue;
        const TowelFinish& finish =
            *std::find_if(std::begin(kTowelFinishes), std::end(kTowelFinishes),
                          [this](const TowelFinish& f) { return f.towel == currentTool; });
        settingPanel->showPanel();
        towelInHand->setPosition(kParked, kParked);
        Sprite* panel = towelPanels[static_cast<size_t>(set)];
        panel->setVisible(true);
        panel->setOpacity(150);
        blink_.blink();
        Audio::shared().stopEffect(rubSoundId);
        currentTool = SpaTool::None;
        // Praise only a wipe that counts: a towel after an unfinished treatment records nothing.
        if (!progress.stepDone(finish.towel) && finish.follows(progress)) {
            sparkleForStep();
            if (finish.voice) PlayEffect(finish.voice);
            progress.stepDone(finish.towel) = true;
        }
        if (finish.clearsWipes) progress.wipeCount = 0;
        // The towel has been put away, so no further drop may be wiped in this pass.
        return;
    }
}

void Spa::moveSteamer() {
    steamPanel->setVisible(false);
    steamInHand->setLocalZOrder(35);
    steamInHand->setPosition(touchPoint + DesignPoint(0, 80));
    steamSmoke->setPosition(touchPoint + DesignPoint(0, 160));
    playLoopingSound("steam machine.mp3", rubSoundId);
    if (!Meets(steamInHand, dirtLayer)) return;
    noteUsefulAct();
    // Steaming is measured in moves over the face, not in time: 150 of them where MeanScale() is
    // at most 0.5 and isIphone5 is not set, otherwise 500. The count stays in progress when the
    // finger lifts, and the finish takes it back to 0.
    const bool small = MeanScale() <= 0.5f && !isIphone5;
    if (++progress.steamCount != (small ? 150 : 500)) return;
    if (!small) settingPanel->showPanel();
    progress.steamCount = 0;
    steamInHand->setPosition(kParked, kParked);
    steamSmoke->setPosition(kParked, kParked);
    steamPanel->setVisible(true);
    currentTool = SpaTool::None;
    PlayEffect("I LOVE THE STEAM .mp3");
    Audio::shared().stopEffect(rubSoundId);
    if (!progress.stepDone(SpaTool::Steamer)) sparkleForStep();
    progress.stepDone(SpaTool::Steamer) = true;
    // The face becomes wet at the end of the steaming, which gives the third towel its drops; that
    // towel's finish in turn asks for the step recorded just above.
    wetFace(3);
}

// ---- cucumber slices and the third shower --------------------------------------------------

void Spa::moveSlice() {
    // A slice is laid as soon as its box contains an eye's test point, without waiting for the
    // finger to lift. A covered eye is passed over, so the second slice goes to the other one. If
    // the box holds both points, the left eye is tried first.
    const int n = currentTool == SpaTool::CucumberSlice1 ? 1 : 2;
    Sprite* slice = cucumberSlices[static_cast<size_t>(n)];
    slice->setPosition(touchPoint + DesignPoint(0, 70));
    slice->setLocalZOrder(35);
    cucumberPanels[static_cast<size_t>(n)]->setVisible(false);
    const Rect box = slice->getBoundingBox();
    if (box.containsPoint(DesignPoint(270, 588)) && !progress.leftEyeCovered)
        layOnEye(n, 1, DesignPoint(288, 650));
    else if (box.containsPoint(n == 1 ? DesignPoint(497, 560) : DesignPoint(497, 585)) &&
             !progress.rightEyeCovered)
        layOnEye(n, 2, DesignPoint(480, 650));
}

// Wherever the slice touched the eye, it snaps to restAt. Laying it hides the drops of set 4 and
// dims the fourth towel; the third shower brings both back.
void Spa::layOnEye(int slice, int eye, Vec2 restAt) {
    showDropSet(4, false);
    currentTool = SpaTool::None;  // the slice stays where it lies when the finger lifts
    noteUsefulAct();
    (eye == 1 ? progress.leftEyeCovered : progress.rightEyeCovered) = true;
    progress.sliceEye[static_cast<size_t>(slice)] = eye;
    ++progress.slicesOnEyes;
    cucumberSlices[static_cast<size_t>(slice)]->setPosition(restAt);
    PlayEffect("lemon put.mp3");
    towelPanels[4]->setOpacity(150);
    // The step waits for the second slice and is kept under CucumberSlice1 whichever of the two
    // came last. In a later round the panel and the first voice come again, but no sparkle.
    if (progress.slicesOnEyes != 2) return;
    settingPanel->showPanel();
    PlayEffect("Spa_AW EYE MASK .mp3");
    if (progress.stepDone(SpaTool::CucumberSlice1)) return;
    sparkleForStep();
    PlayEffect("VERY NATURAL .mp3");
    progress.stepDone(SpaTool::CucumberSlice1) = true;
}

void Spa::moveShowerOverSlices() {
    placeShower();
    if (!progress.leftEyeCovered && !progress.rightEyeCovered) {
        // The fourth set fills the end of waterDrops. With both eyes free, the shower wets the
        // face drop by drop as its picture passes over them, and a drop brought back lights the
        // towel.
        for (size_t i = 3 * kDropsPerSet; i < waterDrops.size(); ++i) {
            if (!Meets(waterDrops[i], showerInHand)) continue;
            waterDrops[i]->setVisible(true);
            towelPanels[4]->setOpacity(255);
            noteUsefulAct();
        }
    }
    const Rect face(152 * POSX(), 682 * POSY(), 500 * POSX(), 300 * POSY());
    if (!probe->getBoundingBox().intersectsRect(face)) return;
    // At most one slice goes per move, with slice 1 tried first. A slice whose action is still
    // running is waiting out its two seconds and is passed over.
    if (cucumberSlices[1]->getNumberOfRunningActions() == 0 &&
        probe->getNumberOfRunningActions() == 0 && progress.sliceEye[1] != 0)
        washSliceOff(1);
    else if (cucumberSlices[2]->getNumberOfRunningActions() == 0 && progress.sliceEye[2] != 0)
        washSliceOff(2);
}

void Spa::washSliceOff(int n) {
    Sprite* slice = cucumberSlices[static_cast<size_t>(n)];
    // The other slice cannot be washed off for two seconds.
    cucumberSlices[static_cast<size_t>(3 - n)]->runAction(DelayTime::create(2.0f));
    slice->setLocalZOrder(6);
    // The slice falls to y 0 in half a second and is then placed far out of sight. Its panel
    // picture returns after the same half second, so the two are not shown together.
    slice->runAction(Sequence::create(
        {MoveTo::create(0.5f, {slice->getPositionX(), 0}), Place::create({15000, 15000})}));
    cucumberPanels[static_cast<size_t>(n)]->runAction(
        Sequence::create({DelayTime::create(0.5f), Show::create()}));
    nextButton->runAction(DelayTime::create(1.0f));
    prevButton->runAction(DelayTime::create(1.0f));
    PlayEffect("lemon pick out.mp3");
    noteUsefulAct();
    (progress.sliceEye[static_cast<size_t>(n)] == 1 ? progress.leftEyeCovered
                                                    : progress.rightEyeCovered) = false;
    progress.sliceEye[static_cast<size_t>(n)] = 0;
    --progress.slicesOnEyes;
    progress.sliceRemoved[static_cast<size_t>(n)] = true;
    // With two slices laid, the first removal leaves an eye covered and returns below, and the
    // shower stays in the hand. With just one laid, its removal frees both eyes: the shower is put
    // away and the face made wet, but bothOff is false and no step is recorded.
    const bool eyesFree = !progress.leftEyeCovered && !progress.rightEyeCovered;
    const bool bothOff = progress.sliceRemoved[1] && progress.sliceRemoved[2];
    if (!eyesFree && !bothOff) return;
    restartBlink();
    showerPanels[3]->setVisible(true);
    parkShower();
    probe->setPosition(5555555, 200);
    Audio::shared().stopEffect(showerSoundId);
    currentTool = SpaTool::None;
    wetFace(4);
    if (!bothOff) return;
    settingPanel->showPanel();
    if (!progress.stepDone(SpaTool::Shower3)) sparkleForStep();
    progress.stepDone(SpaTool::Shower3) = true;
    PlayEffect("Spa_GOOD 1 .mp3");
}

// ---- tweezers and pimple remover -----------------------------------------------------------

void Spa::moveTweezers() {
    tweezersPanel->setVisible(false);
    tweezersInHand->setPosition(touchPoint + DesignPoint(130, 90));
    probe->setPosition(touchPoint + DesignPoint(230, 90));
    tweezersInHand->setLocalZOrder(20);
    // One index serves both sides, so rightHairs must be at least as long as leftHairs. For each
    // index the left hair is tried first, and the right one is tested only if the left was not
    // plucked.
    for (size_t i = 0; i < leftHairs.size(); ++i) {
        if (Meets(probe, leftHairs[i]) && leftHairs[i]->isVisible())
            pluck(leftHairs[i], progress.leftHairPlucked[i], leftBrowMarker);
        else if (Meets(probe, rightHairs[i]) && rightHairs[i]->isVisible())
            pluck(rightHairs[i], progress.rightHairPlucked[i], rightBrowMarker);
        // Five hairs a side make ten. As the finish moves the count past that number, the sparkle
        // below needs no test of stepDone.
        if (progress.hairsPlucked != 10) continue;
        settingPanel->showPanel();
        currentTool = SpaTool::None;
        blink_.blink();
        progress.hairsPlucked = 11;  // the finish runs once
        tweezersPanel->setVisible(true);
        tweezersInHand->setPosition(kParked, 15000);
        progress.stepDone(SpaTool::Tweezers) = true;
        sparkleForStep();
        PlayEffect("THAT'S NICE .mp3");
        leftBrowMarker->setPosition(kParked, kParked);
        rightBrowMarker->setPosition(kParked, kParked);
        return;
    }
}

// `plucked` refers into progress, where showBrowMarkers reads it at the next pick-up. The side's
// marker therefore hides at its first plucked hair and returns at that pick-up if front hairs are
// left.
void Spa::pluck(Sprite* hair, bool& plucked, Sprite* marker) {
    closeEyes();
    plucked = true;
    marker->setVisible(false);
    hair->setVisible(false);
    browFall->setPosition(hair->getPosition());
    // Another hair may be plucked within half a second of the last. Without this the earlier
    // delayed Place would still run and take the new falling hair away too soon.
    browFall->stopAllActions();
    browFall->runAction(
        Sequence::create({DelayTime::create(0.5f), Place::create({150000, 500000})}));
    ++progress.hairsPlucked;
    noteUsefulAct();
    tweezersInHand->stopAllActions();
    tweezersInHand->runAction(
        Animate::create(Animation::createWithFiles({kTweezersClosed, kTweezersOpen}, 0.1f)));
    PlayEffect("eyebrow hair pick.mp3");
}

void Spa::movePimpleRemover() {
    pimpleRemoverPanel->setVisible(false);
    pimpleRemoverInHand->setPosition(touchPoint + DesignPoint(-10, 90));
    pimpleRemoverInHand->setLocalZOrder(35);
    probe->setPosition(touchPoint + DesignPoint(10, 160));
    probe->setScale(0.4f * MeanScale());
    for (size_t i = 0; i < pimples.size(); ++i) {
        // The pimples are the one target converted out of the squeezed character layer, into
        // this layer's space where the probe is.
        const Vec2 w =
            convertToNodeSpace(characterLayer->convertToWorldSpace(pimples[i]->getPosition()));
        // The rectangle lies under the pimple's point: at scale 1 a pimple at (300, 700) is hit
        // between x 285 and 315 and between y 670 and 690.
        const Rect hit(w.x - 15 * POSX(), w.y - 30 * POSY(), 30 * POSX(), 20 * POSY());
        if (!probe->getBoundingBox().intersectsRect(hit) || !pimples[i]->isVisible()) continue;
        pimplePop->setPosition(w);
        pimplePop->resetSystem();
        pimples[i]->setVisible(false);
        // The marker is moved instead of hidden, because showPimpleMarkers makes the whole row of
        // markers visible again at the next pick-up.
        pimpleMarkers[i]->setPosition(1500000, 150000);
        PlayEffect("pimple remove.mp3");
        noteUsefulAct();
        // Pimples already taken are invisible and were passed over above, so each one adds to the
        // count a single time and the ninth runs the finish.
        if (++progress.pimplesRemoved != 9) continue;
        settingPanel->showPanel();
        PlayEffect("NO PIMPLES .mp3");
        runAction(Sequence::create(
            {DelayTime::create(1.51f),
             SoundCueAction::create("HEY I AM LOOKING BEAUTIFUL NOW .mp3", 2.24f)}));
        progress.stepDone(SpaTool::PimpleRemover) = true;
        sparkleForStep();
        currentTool = SpaTool::None;
        pimpleRemoverInHand->setPosition(kParked, kParked);
        pimpleRemoverPanel->setVisible(true);
    }
}

}  // namespace plumora
