/*
 * Runs the spa treatment: five pages of tools that the player picks up and uses on a girl's face.
 * Most tools have a picture in the panel and another for the hand, which waits out of the way
 * until it is needed. A touch is matched against the rows of tools(), whose function pointers do
 * the work special to a tool, while currentTool and heldFinger record what is held and by which
 * finger. The idle hint reads the same rows to find the next tool. A frame update clears the pages
 * not shown and celebrates once all steps are done.
 */
#include "spa/Spa.h"

#include <algorithm>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/GirlLayers.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/GuardedSound.h"

using namespace engine;

namespace plumora {

namespace {

// ---- the girl ------------------------------------------------------------------------------
// The face layers in the order they are built (for equal z-orders a later one is on top).
using SpaGirlLayer = GirlLayerRow<Spa>;
// The eye parts share z-order 5, so their order here stacks them: with the first two rows swapped,
// the white would cover the ball.
constexpr SpaGirlLayer kFaceLayers[] = {
    {&Spa::eyeWhite, "Spa_Eye_White_Part.png", 385, 663, true, 5, true},
    {&Spa::eyeBall, "Spa_Eye_Ball.png", 382, 668, true, 5, true},
    {&Spa::bodySprite, "Spa_Character.png", 380, 584, true, 1, true},
    {&Spa::headTowel, "Spa_Towel.png", 373, 740, true, 1, true},
    {&Spa::eyeBrow, "Spa_Eye_Brow.png", 385, 704, true, 5, true},
    {&Spa::eyeUpper, "Spa_Eye_Up_Part.png", 385, 667, true, 5, true},
    {&Spa::lips, "Spa_Character_Default_Lips.png", 383, 502, true, 5, true},
    {&Spa::eyeLash, "Spa_Eye_Lash.png", 385, 669, true, 5, true},
    {&Spa::dirtLayer, "Spa_Dirty_Mask.png", 374, 632, true, 1, true},
    {&Spa::dotsLayer, "Spa_Face_Dots_Mask.png", 400, 632, true, 1, true},
};
// Built after the pimples; they start transparent.
constexpr SpaGirlLayer kMasks[] = {
    {&Spa::blueMask, "Spa_face_mask_cream.png", 380, 634, true, 2, true},
    {&Spa::pinkMask, "Spa_Cream-Mask.png", 383, 634, true, 2, true},
};

// A place in design units; it goes through DesignPoint before a sprite gets it.
struct Point {
    float x, y;
};
// createCharacter reads one entry for each element of `pimples`, without a check, so the table
// must be at least as long as that array.
constexpr Point kPimples[] = {{315, 770}, {414, 733}, {322, 579}, {325, 482}, {528, 595},
                              {497, 519}, {424, 804}, {437, 585}, {247, 555}};
// Where drop k of every set stands.
constexpr Point kDrops[] = {{383, 804}, {384, 641}, {436, 547}, {284, 603}, {265, 549},
                            {263, 754}, {499, 534}, {382, 459}, {471, 767}};

// One hair of each brow. The right side has no z-order here because createCharacter puts its hairs
// at 6.
struct HairRow {
    const char* leftFile;
    Point left;
    int leftZ;
    const char* rightFile;
    Point right;
};
// Row i serves leftHairs[i] and rightHairs[i], so a longer array needs more rows. The last three
// rows share their pictures and differ in place.
constexpr HairRow kHairs[] = {
    {"Spa_Left_Eyebrow_Hairs_1.png", {234, 719}, 6, "Spa_Right_Eyebrow_Hairs_1.png", {539, 719}},
    {"Spa_Left_Eyebrow_Hairs_2.png", {258, 722}, 8, "Spa_Right_Eyebrow_Hairs_2.png", {507, 723}},
    {"Spa_Left_Eyebrow_Hairs_3.png", {289, 721}, 6, "Spa_Right_Eyebrow_Hairs_3.png", {478, 718}},
    {"Spa_Left_Eyebrow_Hairs_3.png", {321, 713}, 6, "Spa_Right_Eyebrow_Hairs_3.png", {449, 711}},
    {"Spa_Left_Eyebrow_Hairs_3.png", {342, 707}, 6, "Spa_Right_Eyebrow_Hairs_3.png", {428, 702}},
};
constexpr size_t kMarkedHair = 2;  // the brow markers stand at hair 2 of their side

constexpr const char* kOpenEye = "Spa_Eye_Lash.png";
constexpr const char* kClosedEye = "Spa_Close_Eye.png";
constexpr float kSoundGuardSeconds = 0.8f;

// Every 4 to 6 s, drawn at each start of the blink.
float BlinkInterval() { return 4 + 2 * static_cast<float>(Random::shared().uniformOpen()); }

// `at` is used as it stands, in the parent's space, so callers convert design points first. The
// scale is left to them too.
Sprite* MakeSprite(Node* parent, const char* file, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// The system starts far to the left of the window, at design x -1502, and stays out of sight until
// something moves it.
ParticleSystem* MakeParticles(Node* parent, const char* file, int z) {
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition(DesignPoint(-1502, 556));
    parent->addChild(system, z);
    return system;
}

// Scale in 0.5 s to 0.3 m, rest, scale in 0.5 s to 0.5 m, rest, for ever.
void Pulse(Node* marker) {
    // The scales are absolute, so the first step replaces whatever scale the marker was built
    // with. A round takes 0.5 + 0.01 + 0.5 + 0.01 = 1.02 s.
    const float m = MeanScale();
    marker->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.3f * m), DelayTime::create(0.01f),
                          ScaleTo::create(0.5f, 0.5f * m), DelayTime::create(0.01f)})));
}

}  // namespace

// ---- scene ---------------------------------------------------------------------------------

bool Spa::init() {
    if (!Layer::init()) return false;
    beginScreen(true);
    tapSoundFile = "tap button.mp3";
    // Set before showPage below, which picks the tools to show by this number.
    toolPage = 1;
    joinChain(kName);
    PlatformBridge::showHomeScreenPopup(false);

    const float inset = static_cast<float>(I5_Height);
    addSettingPanel(100);
    // On tall phones the design space is still 768 x 1024, stretched over the window: the inset
    // the panel is lifted by would put its top row, and the next button that leads on, above the
    // window. It keeps its tablet place, and so does the home button.
    settingPanel->setPositionY(settingPanel->getPositionY() + inset);
    settingPanel->keepTopRowInWindow();
    settingPanel->clearMakeover();

    background = AddRoomBackground(this, "Spa_I_Pad_Bg.png", "Spa_Bg-i-phone.png");
    background->setPositionY(background->getPositionY() + inset);  // 0 but on tall phones
    menuButton = MakeSprite(this, "Setting_menu.png", DesignPoint(60, 960), 150);
    menuButton->setScale(POSX(), POSY());
    bottomPanel = MakeSprite(this, "Bottom_Panel.png", DesignPoint(0, 80), 10);
    // Anchored at the middle of its left edge, the panel starts at the window's left side whatever
    // its width.
    bottomPanel->setAnchorPoint({0, 0.5f});
    bottomPanel->setScale(POSX(), POSY() * 2.2f);
    nextButton = MakeSprite(this, "Next_Button.png", DesignPoint(732, 84), 10);
    nextButton->setScale(POSX(), POSY());
    prevButton = MakeSprite(this, "Prev_Button.png", DesignPoint(50, 84), 10);
    prevButton->setScale(POSX(), POSY());
    // The opacity is also the lock: turnPage refuses a button that is not at 255.
    prevButton->setOpacity(150);  // page 1 has no page before it

    // The order matters: showPage pops in sprites that addTools makes, and hideTools first clears
    // the panel so that page 1 alone is seen.
    createCharacter();
    addTools();
    hideTools();
    showPage();

    stepSparkles = ParticleSetup::create();
    addChild(stepSparkles, 110);
    finalSparkles = ParticleSetup::create();
    addChild(finalSparkles, 110);

    // Scheduled after the building above, because update reaches for the masks, drops, towels,
    // slices and final sparkles from its first run.
    schedule("update", [this](float) { update(); });
    // The blink swaps pictures on eyeLash, so it is set up after createCharacter has made that
    // sprite.
    blink_ = PictureBlink(this, kBlinkKey, eyeLash, kOpenEye, kClosedEye);
    blink_.start(BlinkInterval());
    scheduleOnce(
        "welcome", [this](float) { playWelcome(); }, 0.5f);
    finishScreen({.analyticsName = "Plumora_Spa_View", .applyViewScaleNow = true});
    return true;
}

// Stacks the face by z-order and, where that is equal, by order of building: pimples come after
// the dirt at 1, the masks cover both at 2, the drops lie over the masks at 6, and the round
// markers stand above them all at 10.
void Spa::createCharacter() {
    const float m = MeanScale();
    addCharacterLayer(0, POSY());

    AddGirlLayers<Spa>(*this, characterLayer, kFaceLayers);
    for (size_t i = 0; i < pimples.size(); ++i) {
        const Vec2 at = DesignPoint(kPimples[i].x, kPimples[i].y);
        pimples[i] = MakeSprite(characterLayer, "Spa_Pimple.png", at, 1);
        pimples[i]->setScale(POSX(), POSY());
        pimpleMarkers[i] = Sprite::create("round-indication.png");
        pimpleMarkers[i]->setScale(POSX(), POSY());
        pimpleMarkers[i]->setVisible(false);
        characterLayer->addChild(pimpleMarkers[i], 10);
        Pulse(pimpleMarkers[i]);
        pimpleMarkers[i]->setPosition(at);
    }
    AddGirlLayers<Spa>(*this, characterLayer, kMasks);
    blueMask->setOpacity(0);
    pinkMask->setOpacity(0);

    // The drops stay hidden until wetFace shows a set of them.
    for (size_t i = 0; i < waterDrops.size(); ++i) {
        Sprite* drop = Sprite::create("Spa_water-drops.png");
        drop->setScale(POSX(), POSY());
        drop->setVisible(false);
        characterLayer->addChild(drop, 6);
        waterDrops[i] = drop;
    }
    for (size_t i = 0; i < waterDrops.size(); ++i) {
        // Drop i stands at place i % kDropsPerSet, so each set repeats the same spots on the face.
        const Vec2 home = DesignPoint(kDrops[i % kDropsPerSet].x, kDrops[i % kDropsPerSet].y);
        waterDrops[i]->setPosition(home);
        // Every drop trickles down and comes back with a rhythm of its own, drawn once.
        const float rest = 0.5f + 0.7f * static_cast<float>(Random::shared().uniformClosed());
        // The drop shrinks to nothing before it jumps home, so the jump is not seen, and rests
        // there for 0.5 to 1.2 s. It is hidden by its scale and not by its visible flag, because
        // dropSetVisible and showIdleHint read that flag to tell which drops are left.
        waterDrops[i]->runAction(RepeatForever::create(Sequence::create(
            {MoveTo::create(1.5f, home - Vec2(0, 40 * POSY())), ScaleTo::create(0, 0),
             DelayTime::create(rest), MoveTo::create(0.00001f, home), ScaleTo::create(0, m)})));
    }

    for (size_t i = 0; i < leftHairs.size(); ++i) {
        const HairRow& row = kHairs[i];
        leftHairs[i] = MakeSprite(characterLayer, row.leftFile, DesignPoint(row.left.x, row.left.y),
                                  row.leftZ);
        leftHairs[i]->setScale(POSX(), POSY());
        rightHairs[i] =
            MakeSprite(characterLayer, row.rightFile, DesignPoint(row.right.x, row.right.y), 6);
        rightHairs[i]->setScale(POSX(), POSY());
    }
    for (Sprite** marker : {&leftBrowMarker, &rightBrowMarker}) {
        *marker = Sprite::create("round-indication.png");
        (*marker)->setScale(POSX(), POSY());
        (*marker)->setVisible(false);
        characterLayer->addChild(*marker, 10);
        Pulse(*marker);
    }
    // The place is copied from the hair once, so the hairs have to be built before the markers are
    // placed.
    leftBrowMarker->setPosition(leftHairs[kMarkedHair]->getPosition());
    rightBrowMarker->setPosition(rightHairs[kMarkedHair]->getPosition());
}

void Spa::closeEyes() { blink_.close(); }

// Used when a mask or the cucumber slices leave the face. It draws a fresh interval of 4 to 6 s
// instead of going on with the old one.
void Spa::restartBlink() {
    blink_.blink();
    blink_.start(BlinkInterval());
}

void Spa::playWelcome() { PlayEffect("TIME TO TAKE THE SPA TREATMENT.mp3"); }

// ---- tool panel ----------------------------------------------------------------------------

void Spa::addTools() {
    // Panel sprites start hidden, at z-order 15 over the bottom panel's 10; showPage brings them
    // out. An opacity of 150 marks a tool as not ready: onTouchesBegan skips it when its row has
    // whenLit.
    auto panel = [this](const char* file, Point at, float scaleY, uint8_t opacity = 255) {
        Sprite* sprite = MakeSprite(this, file, DesignPoint(at.x, at.y), 15);
        sprite->setScale(POSX(), POSY() * scaleY);
        sprite->setOpacity(opacity);
        sprite->setVisible(false);
        return sprite;
    };
    // Slot 0 of the panel arrays is left unused so that the index is the page number, while this
    // table starts at 0: towelPanels[4] takes the last entry, {464, 62}.
    constexpr Point kTowelHomes[] = {{431, 60}, {431, 60}, {533, 72}, {464, 62}};
    for (size_t n = 1; n < towelPanels.size(); ++n)
        towelPanels[n] = panel("Spa_Towel_Panel.png", kTowelHomes[n - 1], 1, 150);
    for (size_t n = 1; n < showerPanels.size(); ++n)
        showerPanels[n] = panel("Spa_Shower_Penal.png", {671, -250}, 0.85f);
    blueMaskPanel = panel("Spa_face-dirty-mask-panel_cream.png", {200, 94}, 0.85f);
    blueMaskBrush = panel("Spa_face-dirty-mask-cream_Brush.png", {258, 104}, 0.85f);
    pinkMaskPanel = panel("Spa_Cream_panel_.png", {200, 94}, 0.85f);
    pinkMaskBrush = panel("Spa_Cream_brush_use.png", {258, 104}, 0.85f);
    steamPanel = panel("Spa_Stram_Panel.png", {293, 133}, 0.85f);
    cucumberPlate = panel("Spa_Cucumber_plate.png", {206, 49}, 1);
    cucumberPanels[1] = panel("Spa_Cucumber_panel_1.png", {170, 64}, 1);
    cucumberPanels[2] = panel("Spa_Cucumber_panel_2.png", {233, 62}, 1);
    tweezersPanel = panel(kTweezersClosed, {276, 68}, 1);
    pimpleRemoverPanel = panel("Spa_Pimple_Remover_Panel.png", {554, 66}, 1);

    // Sprites for the hand are not hidden by their visible flag: they are shown by moving them to
    // the finger and put away by moving them back.
    auto inHand = [this](const char* file, Point at, int z, float scaleY = 1) {
        Sprite* sprite = MakeSprite(this, file, DesignPoint(at.x, at.y), z);
        sprite->setScale(POSX(), POSY() * scaleY);
        return sprite;
    };
    probe = inHand("Spa_Pimple.png", {520, 116}, -15);
    showerInHand = inHand("Spa_Shower_Use.png", {kParked, 116}, 16);
    towelInHand = inHand("Spa_Towel_Use.png", {kParked, 116}, 15);
    steamInHand = inHand("Spa_Stram_Use.png", {kParked, 116}, 15);
    blueBrushInHand = inHand("Spa_face-dirty-mask-cream_Brush.png", {kParked, 116}, 15);
    pinkBrushInHand = inHand("Spa_Cream_brush_use.png", {kParked, 116}, 15);
    for (size_t n = 1; n < cucumberSlices.size(); ++n)
        cucumberSlices[n] = inHand("Spa_Use_Cucumber.png", {-1502, 556}, 14, 0.85f);
    tweezersInHand = inHand(kTweezersOpen, {kParked, 116}, 15);
    pimpleRemoverInHand = inHand("Spa_Pimple_Remover_Use.png", {kParked, 116}, 15);

    browFall = MakeParticles(this, "Eye_Bro_Fall.plist", 100);
    browFall->setScale(POSX(), POSY());
    pimplePop = MakeParticles(this, "Pimple.plist", 100);
    pimplePop->setScale(MeanScale());
    steamSmoke = MakeParticles(this, "Smoke_New.plist", 100);
    // A mean scale of exactly 0.5 still takes the small spray. At z-order 16 the spray ties with
    // showerInHand and is drawn over it, being added later.
    showerSpray = MakeParticles(
        this,
        MeanScale() <= 0.5f ? "shower_view1_particle(Small).plist" : "shower_view1_particle.plist",
        16);
}

// Lists the panel sprites of all pages by hand. A sprite added to a page in showPage has to be
// added here too, or it would stay on screen after the page is turned.
void Spa::hideTools() {
    for (Sprite* s : {towelPanels[1], towelPanels[2], towelPanels[3], towelPanels[4],
                      showerPanels[1], showerPanels[2], showerPanels[3], blueMaskPanel,
                      blueMaskBrush, pinkMaskPanel, pinkMaskBrush, steamPanel, cucumberPlate,
                      cucumberPanels[1], cucumberPanels[2], tweezersPanel, pimpleRemoverPanel})
        s->setVisible(false);
}

// The scale goes to 0 before the sprite is made visible, so it does not flash at full size. It
// waits 0.2 s, then grows for 0.8 s a little past its size and back. During that second, a tool
// whose row has whenStill cannot be picked up by this sprite.
void Spa::popIn(Sprite* sprite) {
    sprite->setScale(0);
    sprite->setVisible(true);
    sprite->runAction(
        Sequence::create({ScaleTo::create(0, 0), DelayTime::create(0.2f),
                          Ease::create(EaseCurve::BackOut, ScaleTo::create(0.8f, MeanScale()))}));
}

// Brings out the tools of toolPage but hides nothing, so hideTools has to run first. The empty
// entry 0 lets the page number serve as the index.
void Spa::showPage() {
    const std::array<std::vector<Sprite*>, 6> pages = {{
        {},
        {blueMaskPanel, blueMaskBrush, showerPanels[1], towelPanels[1]},
        {pinkMaskPanel, pinkMaskBrush, showerPanels[2], towelPanels[2]},
        {steamPanel, towelPanels[3]},
        {cucumberPanels[1], cucumberPanels[2], showerPanels[3], towelPanels[4]},
        {pimpleRemoverPanel, tweezersPanel},
    }};
    if (toolPage < 1 || toolPage > 5) return;
    for (Sprite* sprite : pages[static_cast<size_t>(toolPage)]) popIn(sprite);
    // The plate appears at once, without the pop, and so keeps the stretched scale given in
    // addTools.
    if (toolPage == 4) cucumberPlate->setVisible(true);
}

// Returns true when the touch was spent on this button. The button must be lit and at rest, so the
// 1 s bounce started below also keeps a quick second tap from skipping a page.
bool Spa::turnPage(Sprite* button, int step) {
    if (!button->getBoundingBox().containsPoint(touchPoint) ||
        button->getNumberOfRunningActions() > 0 || button->getOpacity() != 255)
        return false;
    // The tool in the hand goes back before its page goes away.
    if (currentTool != SpaTool::None) putToolBack();
    PlayEffect(kOtherButtonSound);
    const float m = MeanScale(), x = POSX(), y = POSY();
    button->runAction(DelayTime::create(0.5f));
    // A turn towards the page with work left leads on; one away from it does not, but it still
    // takes a hint away, whose tool or arrow no longer leads there.
    const int workLeftOn = pageWithWorkLeft();
    toolPage += step;
    // With work left on page 3, going from 2 to 3 gives (3 - 3) * 1 = 0 and counts as useful;
    // going on from 3 to 4 gives (3 - 4) * 1 = -1 and does not. Going back from 4 to 3 gives 0 and
    // counts again.
    if ((workLeftOn != 0 && (workLeftOn - toolPage) * step >= 0) || showingIdleHint())
        noteUsefulAct();
    // Comes after putToolBack, which makes the tool's panel sprite visible again; in the other
    // order that sprite would stay on the new page.
    hideTools();
    showPage();
    button->runAction(
        Sequence::create({ScaleTo::create(0.2f, 1.2f * m), ScaleTo::create(0.2f, x, 1.2f * y),
                          ScaleTo::create(0.2f, 1.2f * x, y), ScaleTo::create(0.2f, x, 1.2f * y),
                          ScaleTo::create(0.2f, m)}));
    // Any turn leaves a page behind it, so the opposite button lights up. The pressed one dims on
    // reaching page 5 or page 1, and being dim it takes no tap that would lead past the end.
    Sprite* other = step > 0 ? prevButton : nextButton;
    other->setOpacity(255);
    if (toolPage == (step > 0 ? 5 : 1)) button->setOpacity(150);
    return true;
}

// ---- touches -------------------------------------------------------------------------------

void Spa::onTouchesBegan(const std::vector<Touch*>& touches) {
    // A touch is offered to the menu button, then to the page buttons, then to the tools, and the
    // first that takes it ends the search.
    if (touches.empty()) return;
    readTouch(touches);
    if (menuButton->getBoundingBox().containsPoint(touchPoint)) {
        // Nothing of a tool may start on a screen that is leaving (a looped sound would outlive
        // it).
        leaveToSelection(true);
        return;
    }
    // With an empty hand, the probe is sent away so that no place from an earlier tool is left
    // when the next one is picked up.
    if (currentTool == SpaTool::None) probe->setPosition(kParked, kParked);
    if (turnPage(nextButton, 1) || turnPage(prevButton, -1)) return;
    // One tool at a time: a second finger picks nothing up.
    if (currentTool != SpaTool::None) return;
    // A row that fails a condition is passed over and the search goes on, so tools may share a
    // spot: towelPanels[1] and towelPanels[2] both stand at (431, 60), and whenVisible rules out a
    // hidden one.
    for (const SpaToolRow& tool : tools()) {
        Sprite* touched = tool.touched(*this);
        const bool on = touched->getBoundingBox().containsPoint(touchPoint) ||
                        (tool.alsoTouched &&
                         tool.alsoTouched(*this)->getBoundingBox().containsPoint(touchPoint));
        if (!on) continue;
        if (tool.whenStill && touched->getNumberOfRunningActions() > 0) continue;
        if (tool.whenVisible && !touched->isVisible()) continue;
        if (tool.whenLit && touched->getOpacity() == 150) continue;
        // From here on, this finger alone moves the tool and lifting it puts the tool back.
        heldFinger = touches.front()->id;
        pickUp(tool);
        return;
    }
}

void Spa::pickUp(const SpaToolRow& tool) {
    // Taking the tool that comes next is what the hint asks for.
    const SpaToolRow* next = toolComingNext();
    // The names are compared as text, not as pointers, so any row with the same hint name counts
    // as the tool hinted at.
    if (next && std::string_view(next->hintName) == tool.hintName) noteUsefulAct();
    settingPanel->hidePanel();
    currentTool = tool.id;
    playTapSound();
    // The offset is in design units and is scaled before it is added to the finger's place. Tools
    // without placedAtPickUp are not moved here.
    if (tool.placedAtPickUp)
        tool.inHand(*this)->setPosition(touchPoint + DesignPoint(tool.inHandAt.x, tool.inHandAt.y));
    tool.handle(*this)->setVisible(false);
    if (tool.closesEyes) closeEyes();
    // Runs last, so the tool's own function finds currentTool set, the panel sprite hidden and the
    // eyes already closed where the row asks for it.
    if (tool.pickedUp) (this->*tool.pickedUp)(tool);
}

void Spa::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // The touches may include other fingers, so the held one is looked for by its id; without it
    // touchPoint stays as it was and the tool does not jump to another finger.
    auto held = std::find_if(touches.begin(), touches.end(),
                             [this](const Touch* t) { return t->id == heldFinger; });
    if (held == touches.end()) return;
    touchPoint = convertToNodeSpace((*held)->getLocation());
    if (const SpaToolRow* tool = findTool(currentTool)) (this->*tool->move)();
}

// With nothing held, heldFinger is -1 and the first touch is used; putToolBack still runs then and
// does its general clean-up.
void Spa::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    auto held = std::find_if(touches.begin(), touches.end(),
                             [this](const Touch* t) { return t->id == heldFinger; });
    // Another finger lifting leaves the tool in the hand.
    if (heldFinger >= 0 && held == touches.end()) return;
    touchPoint =
        convertToNodeSpace((held != touches.end() ? *held : touches.front())->getLocation());
    putToolBack();
}

// Works with an empty hand too: sounds, spray, guard and finger are reset first, and the steps for
// a tool follow only if there was one. Both the end of a touch and a page turn come through here.
void Spa::putToolBack() {
    probe->setScale(MeanScale());
    soundGuard = false;
    settingPanel->showPanel();
    Audio::shared().stopEffect(rubSoundId);
    Audio::shared().stopEffect(showerSoundId);
    // Sends the spray far outside the window instead of stopping it.
    showerSpray->setPosition(touchPoint.x + 99990, -16660);
    heldFinger = -1;
    // The row is fetched before currentTool is cleared, since it could not be found afterwards.
    const SpaToolRow* tool = findTool(currentTool);
    currentTool = SpaTool::None;
    if (!tool) return;
    tool->inHand(*this)->setPosition(tool->parkAt);
    tool->handle(*this)->setVisible(true);
    if (tool->reopensEyes) blink_.blink();
    // Comes last, with the hand empty and the sprite parked, so a tool's own function can still
    // change where things end up.
    if (tool->putBack) (this->*tool->putBack)(*tool);
}

// ---- idle guidance -------------------------------------------------------------------------

int Spa::pageWithWorkLeft() const {
    // The order of the rows in tools() decides, not the page numbers: the page of the first row
    // whose step is not done is returned, and 0 when none is left.
    for (const SpaToolRow& tool : tools())
        if (!progress.stepDone(SpaProgress::stepOf(tool.id))) return tool.page;
    return 0;
}

// A row without comesNext qualifies by its page alone. Whether a step is done is not asked for
// each row here, so passing over a tool whose turn is over is left to its comesNext.
const SpaToolRow* Spa::toolComingNext() const {
    const int page = pageWithWorkLeft();
    for (const SpaToolRow& tool : tools())
        if (tool.page == page && (!tool.comesNext || (this->*tool.comesNext)(tool))) return &tool;
    return nullptr;
}

// Goes through world space because the girl's layer has a place of its own, so the same numbers
// mean different points in the two layers.
Vec2 Spa::fromCharacterLayer(Vec2 point) const {
    return convertToNodeSpace(characterLayer->convertToWorldSpace(point));
}

Vec2 Spa::hintPointOf(const SpaToolRow& tool) const {
    // The shower stands below the window with only its head above the panel: the hand goes on
    // the part of the sprite that shows.
    const Rect box = tool.handle(*this)->getBoundingBox();
    const float lowest = 60 * POSY();
    // With POSY 1, a box from -500 to 90 has its middle at -205, which is raised to 60. If the box
    // ends at 40, the lower limit drops to 40 as well, because std::clamp needs its low bound not
    // to exceed the high one.
    return {box.midX(), std::clamp(box.midY(), std::min(lowest, box.maxY()), box.maxY())};
}

// Returns the name of the hint shown, or null when none is: while a tool is held, while a page
// button is still bouncing, or when no tool comes next.
const char* Spa::showIdleHint() {
    if (currentTool != SpaTool::None || nextButton->getNumberOfRunningActions() > 0 ||
        prevButton->getNumberOfRunningActions() > 0)
        return nullptr;
    const SpaToolRow* tool = toolComingNext();
    if (!tool) return nullptr;
    // Made at the first hint and kept for later ones, which is why hideIdleHint has to check for
    // null.
    if (!hintLayer_) {
        hintLayer_ = HintAnimation::create();
        addChild(hintLayer_, kHintZOrder);
    }
    // The hand points at one arrow even if the tool is several pages away; after the turn, the
    // next hint is worked out from the new page.
    if (tool->page != toolPage) {
        const bool forward = tool->page > toolPage;
        hintLayer_->blinkHand((forward ? nextButton : prevButton)->getPosition(), 0);
        return forward ? "next page" : "previous page";
    }
    // Most hints lead the hand to the middle of the dirt layer, that is, the face; a wiping tool
    // replaces this with a drop.
    Vec2 target = fromCharacterLayer(dirtLayer->getPosition());
    if (tool->wipes) {
        const size_t first = static_cast<size_t>(tool->dropSet - 1) * kDropsPerSet;
        const auto drops = std::span(waterDrops).subspan(first, kDropsPerSet);
        // Picks the first drop of the set that is still visible. If all are gone there is nothing
        // to point at, and no hint is shown.
        const auto left = std::find_if(drops.begin(), drops.end(),
                                       [](const Sprite* drop) { return drop->isVisible(); });
        if (left == drops.end()) return nullptr;
        // The drop's home, where it starts each trickle.
        const size_t k = static_cast<size_t>(left - drops.begin());
        target = fromCharacterLayer(DesignPoint(kDrops[k].x, kDrops[k].y));
        hintLayer_->pulseRing(target, 0);
    }
    const Vec2 from = hintPointOf(*tool);
    hintLayer_->showTravellingHand(0, from.x, from.y, target.x, target.y, -1, 1);
    return tool->hintName;
}

void Spa::hideIdleHint() {
    if (!hintLayer_) return;
    hintLayer_->hideHand();
    hintLayer_->hideRing();
}

// ---- shared mechanics ----------------------------------------------------------------------

void Spa::playGuardedSound(const char* file) {
    // Each rubbing sound starts at most once per 0.8 s; the guard comes down by kSoundGuardKey.
    StartGuardedSound(*this, soundGuard, rubSoundId,
                      {file, false, kSoundGuardSeconds, kSoundGuardKey});
}

void Spa::playLoopingSound(const char* file, unsigned& id) {
    // The guard stays up while the loop plays, and a reset still pending from a rubbing sound is
    // dropped: a second loop would take the first one's id and play for ever.
    StartGuardedSound(*this, soundGuard, id, {file, true, 0, kSoundGuardKey});
}

void Spa::sparkleForStep() { stepSparkles->queueBurst(false, DesignPoint(374, 632), 0.2f); }

// Sets count from 1: set 1 starts at index 0 and set 2 at kDropsPerSet. A set of 0 would wrap
// round to a huge index, as size_t has no negative values.
void Spa::showDropSet(int set, bool shown) {
    const size_t first = static_cast<size_t>(set - 1) * kDropsPerSet;
    for (size_t i = first; i < first + kDropsPerSet; ++i) waterDrops[i]->setVisible(shown);
}

bool Spa::dropSetVisible(int set) const {
    const size_t first = static_cast<size_t>(set - 1) * kDropsPerSet;
    return std::any_of(waterDrops.begin() + static_cast<long>(first),
                       waterDrops.begin() + static_cast<long>(first + kDropsPerSet),
                       [](const Sprite* d) { return d->isVisible(); });
}

// The set number is also the index of the towel that dries it. Raising that towel to 255 unlocks
// it for picking up, and wipeCount starts again because the sets share one count.
void Spa::wetFace(int set) {
    showDropSet(set, true);
    towelPanels[static_cast<size_t>(set)]->setOpacity(255);
    progress.wipeCount = 0;
}

// ---- every frame ---------------------------------------------------------------------------

void Spa::update() {
    resetAwayPages();
    // The order of the test matters: finishOnce is asked only when all steps are done, so it is
    // not used up on an earlier frame.
    if (progress.allStepsDone() && finishOnce())
        CelebrateActivityDone(*finalSparkles, *settingPanel, DesignPoint(512, 384), 1.0f);
}

// Runs on every frame and puts the pages not shown back to their start, so a mask, drops or slices
// left behind are gone when the player returns. Repeating it changes nothing more.
void Spa::resetAwayPages() {
    struct MaskPage {
        int page;
        Sprite* Spa::*mask;
        bool SpaProgress::*complete;
        bool SpaProgress::*onFace;
    };
    // Each row ties a page to its mask sprite and flags through member pointers, so one loop
    // serves both masks.
    static constexpr MaskPage kMaskPages[] = {
        {1, &Spa::blueMask, &SpaProgress::blueMaskComplete, &SpaProgress::blueMaskOnFace},
        {2, &Spa::pinkMask, &SpaProgress::pinkMaskComplete, &SpaProgress::pinkMaskOnFace},
    };
    for (const MaskPage& row : kMaskPages) {
        if (toolPage == row.page) continue;
        (this->*row.mask)->setOpacity(0);
        progress.*row.complete = false;
        // The flag is tested before it is cleared, so the blink restarts once, on the first frame
        // away. Restarting it on every frame would keep putting the next blink off.
        if (progress.*row.onFace) restartBlink();
        progress.*row.onFace = false;
    }
    // Pages 1 to 4 each have a drop set and a towel under their own number; page 5 has neither.
    // The opacity of 150 locks the towel again until wetFace lights it.
    for (int page = 1; page <= 4; ++page) {
        if (toolPage == page) continue;
        showDropSet(page, false);
        towelPanels[static_cast<size_t>(page)]->setOpacity(150);
    }
    if (toolPage != 4) {
        for (size_t n = 1; n < cucumberSlices.size(); ++n)
            cucumberSlices[n]->setPosition(1500000, 150000);
        // Here too the count is read before it is set to 0 below, so leaving the slices behind
        // restarts the blink a single time.
        if (progress.slicesOnEyes > 0) restartBlink();
        progress.leftEyeCovered = progress.rightEyeCovered = false;
        progress.sliceEye = {};
        progress.slicesOnEyes = 0;
    }
}

// ---- state ---------------------------------------------------------------------------------

nlohmann::json Spa::describeProgress() const {
    // Adds what the screen itself holds to the fields that the progress reports. The tool is
    // written as its enum number, so reordering SpaTool changes this output.
    nlohmann::json state = progress.describe();
    state["currentTool"] = static_cast<int>(currentTool);
    state["toolPage"] = toolPage;
    state["spaFinished"] = finished();
    state["soundGuard"] = soundGuard;
    state["blueMask"] = blueMask->getOpacity();
    state["pinkMask"] = pinkMask->getOpacity();
    return state;
}

}  // namespace plumora
