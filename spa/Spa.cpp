#include "spa/Spa.h"

#include <algorithm>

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
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

using namespace engine;

using namespace plumora;

namespace {

// ---- the girl ------------------------------------------------------------------------------
// The face layers in the order they are built (for equal z-orders a later one is on top).
using GirlLayerRow = GirlLayerRow<Spa>;
constexpr GirlLayerRow kFaceLayers[] = {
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
constexpr GirlLayerRow kMasks[] = {
    {&Spa::blueMask, "Spa_face_mask_cream.png", 380, 634, true, 2, true},
    {&Spa::pinkMask, "Spa_Cream-Mask.png", 383, 634, true, 2, true},
};

struct Point {
    float x, y;
};
constexpr Point kPimples[] = {{315, 770}, {414, 733}, {322, 579}, {325, 482}, {528, 595},
                              {497, 519}, {424, 804}, {437, 585}, {247, 555}};
// Where drop k of every set stands.
constexpr Point kDrops[] = {{383, 804}, {384, 641}, {436, 547}, {284, 603}, {265, 549},
                            {263, 754}, {499, 534}, {382, 459}, {471, 767}};
constexpr size_t kDropsPerSet = 9;

struct HairRow {
    const char* leftFile;
    Point left;
    int leftZ;
    const char* rightFile;
    Point right;
};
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
constexpr const char* kTweezersOpen = "Spa_Twizzers_open.png";
constexpr const char* kTweezersClosed = "Spa_Twizzers_closed.png";
constexpr float kSoundGuardSeconds = 0.8f;
constexpr float kPark = Spa::kParked;

Vec2 D(float x, float y) { return DesignPoint(x, y); }

bool Meets(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// ---- the tools -----------------------------------------------------------------------------
using SpriteOf = Sprite* (*)(const Spa&);

enum Condition : unsigned { Always = 0, NoAction = 1, Visible = 2, NotDimmed = 4 };

// Sounds of the touch moves: each starts at most once per 0.8 s (Sound_Manage lowers the guard).
GuardedSound Guarded(const char* file) {
    return {file, false, kSoundGuardSeconds, Spa::kSoundManageKey};
}

}  // namespace

// One tool: how it is picked up, moved and put back. The table lists the tools in the order a
// touch on the panel tests them; the first that the finger is on and whose conditions hold is
// taken.
struct Spa::Tool {
    SpaTool id;
    SpriteOf touched;      // the panel sprite the finger must be on, and the one the conditions
    SpriteOf alsoTouched;  // test; a second sprite that also picks the tool up, or null
    unsigned conditions;   // Condition bits
    SpriteOf handle;       // hidden while the tool is in the hand, shown when it is put back
    SpriteOf inHand;       // follows the finger; parked at parkAt when put back
    bool placedAtPickUp;   // at the finger + inHandAt (design units); otherwise by the first move
    Point inHandAt;
    bool closesEyes;  // when picked up
    int dropSet;      // the towel's or shower's set of drops, 0 for none
    void (Spa::*move)();
    Point parkAt;
    bool reopensEyes;  // when put back
};

namespace {

using Tool = Spa::Tool;
using S = Spa;

template <Sprite* Spa::*member>
Sprite* One(const Spa& spa) {
    return spa.*member;
}
template <auto row, size_t index>
Sprite* Nth(const Spa& spa) {
    return (spa.*row)[index];
}

constexpr Point kHome{kPark, kPark};
constexpr Point kBrushHome{1555, 500000};
constexpr Point kShowerGrip{-30, -410};
constexpr Point kBrushGrip{-20, 50};
constexpr Point kAtFinger{0, 0};
constexpr Point kRemoverHome{1500000, 1500000};
constexpr unsigned kShown = NoAction | Visible;

const Tool kTools[] = {
    {BlueMaskBrush, One<&S::blueMaskPanel>, One<&S::blueMaskBrush>, kShown, One<&S::blueMaskBrush>,
     One<&S::blueBrushInHand>, true, kBrushGrip, false, 1, &S::brushMove, kBrushHome, true},
    {Shower1, Nth<&S::showerPanels, 1>, nullptr, Visible, Nth<&S::showerPanels, 1>,
     One<&S::showerInHand>, true, kShowerGrip, false, 1, &S::showerMove, kHome, true},
    {Towel1, Nth<&S::towelPanels, 1>, nullptr, NotDimmed, Nth<&S::towelPanels, 1>,
     One<&S::towelInHand>, true, kAtFinger, false, 1, &S::towelMove, kHome, true},
    {PinkMaskBrush, One<&S::pinkMaskPanel>, One<&S::pinkMaskBrush>, kShown, One<&S::pinkMaskBrush>,
     One<&S::pinkBrushInHand>, true, kBrushGrip, true, 2, &S::brushMove, kBrushHome, true},
    {Shower2, Nth<&S::showerPanels, 2>, nullptr, Visible, Nth<&S::showerPanels, 2>,
     One<&S::showerInHand>, true, kShowerGrip, false, 2, &S::showerMove, kHome, true},
    {Towel2, Nth<&S::towelPanels, 2>, nullptr, NotDimmed, Nth<&S::towelPanels, 2>,
     One<&S::towelInHand>, true, kAtFinger, false, 2, &S::towelMove, kHome, true},
    {Steamer, One<&S::steamPanel>, nullptr, kShown, One<&S::steamPanel>, One<&S::steamInHand>,
     false, kAtFinger, false, 3, &S::steamerMove, kHome, false},
    {Towel3, Nth<&S::towelPanels, 3>, nullptr, kShown | NotDimmed, Nth<&S::towelPanels, 3>,
     One<&S::towelInHand>, true, kAtFinger, false, 3, &S::towelMove, kHome, true},
    {CucumberSlice1, Nth<&S::cucumberPanels, 1>, nullptr, kShown, Nth<&S::cucumberPanels, 1>,
     Nth<&S::cucumberSlices, 1>, false, kAtFinger, true, 4, &S::cucumberMove, kHome, false},
    {CucumberSlice2, Nth<&S::cucumberPanels, 2>, nullptr, kShown, Nth<&S::cucumberPanels, 2>,
     Nth<&S::cucumberSlices, 2>, false, kAtFinger, true, 4, &S::cucumberMove, kHome, false},
    {Shower3, Nth<&S::showerPanels, 3>, nullptr, kShown, Nth<&S::showerPanels, 3>,
     One<&S::showerInHand>, true, kShowerGrip, false, 4, &S::shower3Move, kHome, false},
    {Towel4, Nth<&S::towelPanels, 4>, nullptr, kShown | NotDimmed, Nth<&S::towelPanels, 4>,
     One<&S::towelInHand>, true, kAtFinger, false, 4, &S::towelMove, kHome, true},
    {Tweezers, One<&S::tweezersPanel>, nullptr, kShown, One<&S::tweezersPanel>,
     One<&S::tweezersInHand>, false, kAtFinger, false, 0, &S::tweezersMove, kHome, true},
    {PimpleRemover, One<&S::pimpleRemoverPanel>, nullptr, Visible, One<&S::pimpleRemoverPanel>,
     One<&S::pimpleRemoverInHand>, false, kAtFinger, false, 0, &S::pimpleRemoverMove, kRemoverHome,
     false},
};

// Each towel's finish: the step it records once its set is wiped, when what it follows is done.
struct TowelFinish {
    SpaTool towel;
    bool (*follows)(const Spa&);
    const char* voice;  // played with the step's sparkle, or null
    bool clearsWipes;
};
const TowelFinish kTowelFinishes[] = {
    {Towel1, [](const Spa& s) { return s.blueMaskComplete; }, "VERY NICE .mp3", false},
    {Towel2, [](const Spa& s) { return s.pinkMaskComplete; }, nullptr, false},
    {Towel3, [](const Spa& s) { return s.stepDone[Steamer]; }, "Spa_AHA .mp3", true},
    {Towel4, [](const Spa& s) { return s.stepDone[Shower3]; }, "Spa_YES FEELING GOOD .mp3", true},
};

// The thirteen steps and the entry that records each.
constexpr SpaTool kSteps[] = {BlueMaskBrush, Towel1,   Shower1,      PinkMaskBrush,  Towel2,
                              Shower2,       Steamer,  Towel3,       CucumberSlice1, Towel4,
                              Shower3,       Tweezers, PimpleRemover};

Sprite* MakeSprite(Node* parent, const char* file, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

ParticleSystem* MakeParticles(Node* parent, const char* file, int z) {
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition(D(-1502, 556));
    parent->addChild(system, z);
    return system;
}

// Scale in 0.5 s to 0.3 m, rest, scale in 0.5 s to 0.5 m, rest, for ever.
void Pulse(Node* marker) {
    const float m = MeanScale();
    marker->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.3f * m), DelayTime::create(0.01f),
                          ScaleTo::create(0.5f, 0.5f * m), DelayTime::create(0.01f)})));
}

Animate* Frames(std::vector<std::string> files, float seconds) {
    return Animate::create(Animation::createWithFiles(files, seconds));
}

}  // namespace

// ---- scene ---------------------------------------------------------------------------------

bool Spa::init() {
    if (!Layer::init()) return false;
    BeginScreen(true);
    tapSoundFile = "tap button.mp3";
    toolPage = 1;
    joinChain(kName);
    demoClass::ORVPromotion_ShowHomeScreenPopup(false);

    const float inset = static_cast<float>(I5_Height);
    addSettingPanel(100);
    // On tall phones the design space is still 768 x 1024, stretched over the window: the inset
    // the panel is lifted by would put its top row, and the next button that leads on, above the
    // window. It keeps its tablet place, and so does the home button.
    settingPanel->setPositionY(settingPanel->getPositionY() + inset);
    settingPanel->KeepTopRowInWindow();
    settingPanel->resetplayAreaThings();

    background = AddRoomBackground(this, "Spa_I_Pad_Bg.png", "Spa_Bg-i-phone.png");
    background->setPositionY(background->getPositionY() + inset);  // 0 but on tall phones
    menuButton = MakeSprite(this, "Setting_menu.png", D(60, 960), 150);
    menuButton->setScale(POSX(), POSY());
    bottomPanel = MakeSprite(this, "Bottom_Panel.png", D(0, 80), 10);
    bottomPanel->setAnchorPoint({0, 0.5f});
    bottomPanel->setScale(POSX(), POSY() * 2.2f);
    nextButton = MakeSprite(this, "Next_Button.png", D(732, 84), 10);
    nextButton->setScale(POSX(), POSY());
    prevButton = MakeSprite(this, "Prev_Button.png", D(50, 84), 10);
    prevButton->setScale(POSX(), POSY());
    prevButton->setOpacity(150);  // page 1 has no page before it

    createCharacter();
    create_all_tools();
    Hide_Tools();
    Show_Tools();

    stepSparkles = ParticleSetup::create();
    addChild(stepSparkles, 110);
    finalSparkles = ParticleSetup::create();
    addChild(finalSparkles, 110);

    schedule("update", [this](float dt) { update(dt); });
    schedule(
        kBlinkKey, [this](float) { EyeBlink(); },
        4 + 2 * static_cast<float>(Random::shared().uniformOpen()));
    scheduleOnce(
        "EntrySound", [this](float dt) { EntrySound(dt); }, 0.5f);
    FinishScreen({.analyticsName = "Plumora_Spa_View", .applyViewScaleNow = true});
    return true;
}

void Spa::createCharacter() {
    const float m = MeanScale();
    addCharacterLayer(0, POSY());

    AddGirlLayers<Spa>(*this, characterLayer, kFaceLayers);
    for (size_t i = 0; i < pimples.size(); ++i) {
        const Vec2 at = D(kPimples[i].x, kPimples[i].y);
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

    for (size_t i = 0; i < waterDrops.size(); ++i) {
        Sprite* drop = Sprite::create("Spa_water-drops.png");
        drop->setScale(POSX(), POSY());
        drop->setVisible(false);
        characterLayer->addChild(drop, 6);
        waterDrops[i] = drop;
    }
    for (size_t i = 0; i < waterDrops.size(); ++i) {
        const Vec2 home = D(kDrops[i % kDropsPerSet].x, kDrops[i % kDropsPerSet].y);
        waterDrops[i]->setPosition(home);
        // Every drop trickles down and comes back with a rhythm of its own, drawn once.
        const float rest = 0.5f + 0.7f * static_cast<float>(Random::shared().uniformClosed());
        waterDrops[i]->runAction(RepeatForever::create(Sequence::create(
            {MoveTo::create(1.5f, home - Vec2(0, 40 * POSY())), ScaleTo::create(0, 0),
             DelayTime::create(rest), MoveTo::create(0.00001f, home), ScaleTo::create(0, m)})));
    }

    for (size_t i = 0; i < leftHairs.size(); ++i) {
        const HairRow& row = kHairs[i];
        leftHairs[i] =
            MakeSprite(characterLayer, row.leftFile, D(row.left.x, row.left.y), row.leftZ);
        leftHairs[i]->setScale(POSX(), POSY());
        rightHairs[i] = MakeSprite(characterLayer, row.rightFile, D(row.right.x, row.right.y), 6);
        rightHairs[i]->setScale(POSX(), POSY());
    }
    for (Sprite** marker : {&leftBrowMarker, &rightBrowMarker}) {
        *marker = Sprite::create("round-indication.png");
        (*marker)->setScale(POSX(), POSY());
        (*marker)->setVisible(false);
        characterLayer->addChild(*marker, 10);
        Pulse(*marker);
    }
    leftBrowMarker->setPosition(leftHairs[kMarkedHair]->getPosition());
    rightBrowMarker->setPosition(rightHairs[kMarkedHair]->getPosition());
}

void Spa::EyeBlink() {
    eyeLash->stopAllActions();
    eyeLash->runAction(Frames({kClosedEye, kOpenEye}, 0.3f));
}

void Spa::closeEyes() {
    unschedule(kBlinkKey);
    eyeLash->stopAllActions();
    eyeLash->runAction(Frames({kClosedEye}, 0.1f));
}

void Spa::restartBlink() {
    // Scheduling a pending key keeps its old timer: the blink is unscheduled first.
    unschedule(kBlinkKey);
    schedule(
        kBlinkKey, [this](float) { EyeBlink(); },
        4 + 2 * static_cast<float>(Random::shared().uniformOpen()));
}

void Spa::EntrySound(float) { PlayEffect("TIME TO TAKE THE SPA TREATMENT.mp3"); }

// ---- tool panel ----------------------------------------------------------------------------

void Spa::create_all_tools() {
    auto panel = [this](const char* file, Point at, float scaleY, uint8_t opacity = 255) {
        Sprite* sprite = MakeSprite(this, file, D(at.x, at.y), 15);
        sprite->setScale(POSX(), POSY() * scaleY);
        sprite->setOpacity(opacity);
        sprite->setVisible(false);
        return sprite;
    };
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

    auto inHand = [this](const char* file, Point at, int z, float scaleY = 1) {
        Sprite* sprite = MakeSprite(this, file, D(at.x, at.y), z);
        sprite->setScale(POSX(), POSY() * scaleY);
        return sprite;
    };
    probe = inHand("Spa_Pimple.png", {520, 116}, -15);
    showerInHand = inHand("Spa_Shower_Use.png", {kPark, 116}, 16);
    towelInHand = inHand("Spa_Towel_Use.png", {kPark, 116}, 15);
    steamInHand = inHand("Spa_Stram_Use.png", {kPark, 116}, 15);
    blueBrushInHand = inHand("Spa_face-dirty-mask-cream_Brush.png", {kPark, 116}, 15);
    pinkBrushInHand = inHand("Spa_Cream_brush_use.png", {kPark, 116}, 15);
    for (size_t n = 1; n < cucumberSlices.size(); ++n)
        cucumberSlices[n] = inHand("Spa_Use_Cucumber.png", {-1502, 556}, 14, 0.85f);
    tweezersInHand = inHand(kTweezersOpen, {kPark, 116}, 15);
    pimpleRemoverInHand = inHand("Spa_Pimple_Remover_Use.png", {kPark, 116}, 15);

    browFall = MakeParticles(this, "Eye_Bro_Fall.plist", 100);
    browFall->setScale(POSX(), POSY());
    pimplePop = MakeParticles(this, "Pimple.plist", 100);
    pimplePop->setScale(MeanScale());
    steamSmoke = MakeParticles(this, "Smoke_New.plist", 100);
    showerSpray = MakeParticles(
        this,
        MeanScale() <= 0.5f ? "shower_view1_particle(Small).plist" : "shower_view1_particle.plist",
        16);
}

void Spa::Hide_Tools() {
    for (Sprite* s : {towelPanels[1], towelPanels[2], towelPanels[3], towelPanels[4],
                      showerPanels[1], showerPanels[2], showerPanels[3], blueMaskPanel,
                      blueMaskBrush, pinkMaskPanel, pinkMaskBrush, steamPanel, cucumberPlate,
                      cucumberPanels[1], cucumberPanels[2], tweezersPanel, pimpleRemoverPanel})
        s->setVisible(false);
}

void Spa::popIn(Sprite* sprite) {
    sprite->setScale(0);
    sprite->setVisible(true);
    sprite->runAction(
        Sequence::create({ScaleTo::create(0, 0), DelayTime::create(0.2f),
                          Ease::create(EaseCurve::BackOut, ScaleTo::create(0.8f, MeanScale()))}));
}

void Spa::Show_Tools() {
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
    if (toolPage == 4) cucumberPlate->setVisible(true);
}

bool Spa::turnPage(Sprite* button, int step) {
    if (!button->getBoundingBox().containsPoint(touchPoint) ||
        button->getNumberOfRunningActions() > 0 || button->getOpacity() != 255)
        return false;
    // The tool in the hand goes back before its page goes away.
    if (currentTool != NoTool) putToolBack();
    PlayEffect(kOtherButtonSound);
    const float m = MeanScale(), x = POSX(), y = POSY();
    button->runAction(DelayTime::create(0.5f));
    toolPage += step;
    Hide_Tools();
    Show_Tools();
    button->runAction(
        Sequence::create({ScaleTo::create(0.2f, 1.2f * m), ScaleTo::create(0.2f, x, 1.2f * y),
                          ScaleTo::create(0.2f, 1.2f * x, y), ScaleTo::create(0.2f, x, 1.2f * y),
                          ScaleTo::create(0.2f, m)}));
    Sprite* other = step > 0 ? prevButton : nextButton;
    other->setOpacity(255);
    if (toolPage == (step > 0 ? 5 : 1)) button->setOpacity(150);
    return true;
}

// ---- touches -------------------------------------------------------------------------------

const Spa::Tool* Spa::toolRow(int tool) const {
    for (const Tool& row : kTools)
        if (row.id == tool) return &row;
    return nullptr;
}

void Spa::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    if (menuButton->getBoundingBox().containsPoint(touchPoint)) {
        // Nothing of a tool may start on a screen that is leaving (a looped sound would outlive
        // it).
        leaveToSelection(true);
        return;
    }
    if (currentTool == NoTool) probe->setPosition(kPark, kPark);
    if (turnPage(nextButton, 1) || turnPage(prevButton, -1)) return;
    // One tool at a time: a second finger picks nothing up.
    if (currentTool != NoTool) return;
    for (const Tool& tool : kTools) {
        Sprite* touched = tool.touched(*this);
        const bool on = touched->getBoundingBox().containsPoint(touchPoint) ||
                        (tool.alsoTouched &&
                         tool.alsoTouched(*this)->getBoundingBox().containsPoint(touchPoint));
        if (!on) continue;
        if ((tool.conditions & NoAction) && touched->getNumberOfRunningActions() > 0) continue;
        if ((tool.conditions & Visible) && !touched->isVisible()) continue;
        if ((tool.conditions & NotDimmed) && touched->getOpacity() == 150) continue;
        heldFinger = touches.front()->id;
        pickUp(tool);
        return;
    }
}

void Spa::pickUp(const Tool& tool) {
    settingPanel->HideSettingPanel();
    currentTool = tool.id;
    TapSound();
    if (tool.placedAtPickUp)
        tool.inHand(*this)->setPosition(touchPoint + D(tool.inHandAt.x, tool.inHandAt.y));
    tool.handle(*this)->setVisible(false);
    if (tool.closesEyes) closeEyes();
    switch (tool.id) {
        case BlueMaskBrush:
            if (!blueMaskOnFace) blueMask->setOpacity(0);
            break;
        case PinkMaskBrush:
            if (!pinkMaskOnFace) pinkMask->setOpacity(0);
            break;
        case Shower1:
        case Shower2:
        case Shower3:
            if (tool.id != Shower3)
                schedule(kShowerKey, [this](float dt) { finishCurrentShower(dt); });
            else
                for (size_t n = 1; n < cucumberSlices.size(); ++n)
                    cucumberSlices[n]->runAction(DelayTime::create(2.0f));
            showerSpray->setPosition(touchPoint + D(-80, 200));
            loopingSound("Shower.mp3", showerSoundId);
            break;
        case CucumberSlice1:
        case CucumberSlice2:
            sliceRemoved = {};
            break;
        case Tweezers: {
            auto frontPlucked = [](const std::array<bool, 5>& plucked) {
                return std::all_of(plucked.begin(), plucked.begin() + 4, [](bool p) { return p; });
            };
            leftBrowMarker->setVisible(!frontPlucked(leftHairPlucked));
            rightBrowMarker->setVisible(!frontPlucked(rightHairPlucked));
            break;
        }
        case PimpleRemover:
            for (Sprite* marker : pimpleMarkers) marker->setVisible(true);
            break;
        default:
            break;
    }
}

void Spa::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    auto held = std::find_if(touches.begin(), touches.end(),
                             [this](const Touch* t) { return t->id == heldFinger; });
    if (held == touches.end()) return;
    touchPoint = convertToNodeSpace((*held)->getLocation());
    if (const Tool* tool = toolRow(currentTool)) (this->*tool->move)();
}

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

void Spa::putToolBack() {
    probe->setScale(MeanScale());
    soundGuard = false;
    settingPanel->ShowSettingPanel();
    Audio::shared().stopEffect(rubSoundId);
    Audio::shared().stopEffect(showerSoundId);
    showerSpray->setPosition(touchPoint.x + 99990, -16660);
    heldFinger = -1;
    const Tool* tool = toolRow(currentTool);
    currentTool = NoTool;
    if (!tool) return;
    tool->inHand(*this)->setPosition(tool->parkAt.x, tool->parkAt.y);
    Sprite* panel = tool->handle(*this);
    panel->setVisible(true);
    if (tool->reopensEyes) EyeBlink();
    switch (tool->id) {
        case Towel1:
        case Towel2:
        case Towel3:
        case Towel4:
            panel->setOpacity(dropSetVisible(tool->dropSet) ? 255 : 150);
            break;
        case Shower1:
        case Shower2:
            unschedule(kShowerKey);
            parkShower();
            break;
        case Shower3:
            parkShower();
            probe->setPosition(5555555, 200);
            break;
        case Steamer:
            steamSmoke->setPosition(kPark, kPark);
            break;
        case CucumberSlice1:
        case CucumberSlice2:
            if (slicesOnEyes == 0) EyeBlink();
            break;
        case Tweezers:
            leftBrowMarker->setVisible(false);
            rightBrowMarker->setVisible(false);
            break;
        case PimpleRemover:
            for (Sprite* marker : pimpleMarkers) marker->setVisible(false);
            break;
        default:
            break;
    }
}

// ---- shared mechanics ----------------------------------------------------------------------

void Spa::guardedSound(const char* file) {
    StartGuardedSound(*this, soundGuard, rubSoundId, Guarded(file));
}

void Spa::loopingSound(const char* file, unsigned& id) {
    // The guard stays up while the loop plays, and a reset still pending from a rubbing sound is
    // dropped: a second loop would take the first one's id and play for ever.
    StartGuardedSound(*this, soundGuard, id, {file, true, 0, kSoundManageKey});
}

void Spa::stepSparkle() { stepSparkles->ResetParticle(false, D(374, 632), 0.2f); }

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

void Spa::wetFace(int set) {
    showDropSet(set, true);
    towelPanels[static_cast<size_t>(set)]->setOpacity(255);
    wipeCount = 0;
}

bool Spa::allStepsDone() const {
    return std::all_of(std::begin(kSteps), std::end(kSteps),
                       [this](SpaTool step) { return stepDone[step]; });
}

// ---- every frame ---------------------------------------------------------------------------

void Spa::update(float) {
    resetAwayPages();
    if (allStepsDone() && !spaFinished) {
        CelebrateActivityDone(*finalSparkles, *settingPanel, D(512, 384), 1.0f);
        spaFinished = true;
    }
}

void Spa::resetAwayPages() {
    struct MaskPage {
        int page;
        Sprite* Spa::*mask;
        bool Spa::*complete;
        bool Spa::*onFace;
    };
    static constexpr MaskPage kMaskPages[] = {
        {1, &Spa::blueMask, &Spa::blueMaskComplete, &Spa::blueMaskOnFace},
        {2, &Spa::pinkMask, &Spa::pinkMaskComplete, &Spa::pinkMaskOnFace},
    };
    for (const MaskPage& row : kMaskPages) {
        if (toolPage == row.page) continue;
        (this->*row.mask)->setOpacity(0);
        this->*row.complete = false;
        if (this->*row.onFace) {
            EyeBlink();
            restartBlink();
        }
        this->*row.onFace = false;
    }
    for (int page = 1; page <= 4; ++page) {
        if (toolPage == page) continue;
        showDropSet(page, false);
        towelPanels[static_cast<size_t>(page)]->setOpacity(150);
    }
    if (toolPage != 4) {
        for (size_t n = 1; n < cucumberSlices.size(); ++n)
            cucumberSlices[n]->setPosition(1500000, 150000);
        if (slicesOnEyes > 0) {
            EyeBlink();
            restartBlink();
        }
        leftEyeCovered = rightEyeCovered = false;
        sliceEye = {};
        slicesOnEyes = 0;
    }
}

// ---- brushes and showers -------------------------------------------------------------------

void Spa::brushMove() {
    const bool blue = currentTool == BlueMaskBrush;
    const int set = blue ? 1 : 2;
    Sprite* mask = blue ? blueMask : pinkMask;
    Sprite* inHand = blue ? blueBrushInHand : pinkBrushInHand;
    probe->setScale(2.5f * MeanScale());
    probe->setPosition(touchPoint + D(-70, 120));
    inHand->setLocalZOrder(20);
    inHand->setPosition(touchPoint + D(-35, 55));
    if (!Meets(probe, dirtLayer)) return;
    (blue ? blueMaskOnFace : pinkMaskOnFace) = true;
    showDropSet(set, false);
    towelPanels[static_cast<size_t>(set)]->setOpacity(150);
    closeEyes();
    guardedSound(blue ? "blue mask.mp3" : "pink mask.mp3");
    if (mask->getOpacity() <= 253) mask->setOpacity(static_cast<uint8_t>(mask->getOpacity() + 1));
    if (mask->getOpacity() != 254) return;
    mask->setOpacity(255);
    settingPanel->ShowSettingPanel();
    probe->setPosition(1500000, 1500000);
    PlayEffect(blue ? "Spa_SO NATURAL .mp3" : "PERFECT .mp3");
    inHand->setPosition(1500000, 1500000);
    Audio::shared().stopEffect(rubSoundId);
    (blue ? blueMaskBrush : pinkMaskBrush)->setVisible(true);
    currentTool = NoTool;
    bool& complete = blue ? blueMaskComplete : pinkMaskComplete;
    if (!complete && !stepDone[blue ? Shower1 : Shower2]) stepSparkle();
    EyeBlink();
    complete = true;
    stepDone[blue ? BlueMaskBrush : PinkMaskBrush] = true;
}

void Spa::placeShower() {
    const int z = currentTool == Shower3 ? 50 : 20;
    showerInHand->setLocalZOrder(z);
    showerSpray->setLocalZOrder(z - 1);
    // The shower cannot be lifted above this line: it only slides sideways there.
    if (touchPoint.y <= 790 * POSY()) {
        showerInHand->setPositionY(touchPoint.y - 300 * POSY());
        probe->setPositionY(touchPoint.y + 270 * POSY());
        showerSpray->setPositionY(touchPoint.y + 250 * POSY());
    }
    showerInHand->setPositionX(touchPoint.x - 10 * POSX());
    probe->setPositionX(touchPoint.x - 30 * POSX());
    showerSpray->setPositionX(touchPoint.x - 80 * POSX());
    probe->setScale(MeanScale());
}

void Spa::showerMove() { placeShower(); }

void Spa::parkShower() {
    showerInHand->setPosition(touchPoint.x - 44410, touchPoint.y - 410);
    showerSpray->setPosition(touchPoint.x + 99990, touchPoint.y + 160);
}

void Spa::finishCurrentShower(float) {
    if (currentTool == Shower1)
        finishShower(1, blueMask, blueMaskOnFace, blueMaskComplete, BlueMaskBrush, Shower1,
                     dirtLayer, "COOL SHOWER.mp3");
    else if (currentTool == Shower2)
        finishShower(2, pinkMask, pinkMaskOnFace, pinkMaskComplete, PinkMaskBrush, Shower2,
                     dotsLayer, "GOOD JOB .mp3");
}

void Spa::finishShower(int set, Sprite* mask, bool& onFace, bool complete, int brushStep,
                       int showerStep, Sprite* washedLayer, const char* voice) {
    const bool onTowel = Meets(probe, headTowel);
    if (!Meets(probe, mask) && !onTowel) return;
    closeEyes();
    if (!onFace) {
        // Water on the head towel wets the face and lets the towel be used.
        if (onTowel) wetFace(set);
        return;
    }
    if (mask->getOpacity() != 0) mask->setOpacity(static_cast<uint8_t>(mask->getOpacity() - 1));
    if (mask->getOpacity() != 0) return;
    PlayEffect(voice);
    unschedule(kShowerKey);
    showerPanels[static_cast<size_t>(set)]->setVisible(true);
    parkShower();
    Audio::shared().stopEffect(showerSoundId);
    EyeBlink();
    currentTool = NoTool;
    wetFace(set);
    mask->setOpacity(0);
    onFace = false;
    if (stepDone[static_cast<size_t>(brushStep)] && !stepDone[static_cast<size_t>(showerStep)] &&
        complete) {
        washedLayer->setOpacity(0);
        stepSparkle();
        stepDone[static_cast<size_t>(showerStep)] = true;
    }
}

// ---- towels and steamer --------------------------------------------------------------------

void Spa::towelMove() {
    const Tool* tool = toolRow(currentTool);
    const int set = tool->dropSet;
    towelInHand->setPosition(touchPoint);
    towelInHand->setLocalZOrder(50);
    if (Meets(towelInHand, dirtLayer)) {
        closeEyes();
        guardedSound("towel RUB.mp3");
    } else {
        Audio::shared().stopEffect(rubSoundId);
    }
    const size_t first = static_cast<size_t>(set - 1) * kDropsPerSet;
    for (size_t i = first; i < first + kDropsPerSet; ++i) {
        Sprite* drop = waterDrops[i];
        // At most one drop per half second.
        if (!Meets(towelInHand, drop) || !drop->isVisible() ||
            towelInHand->getNumberOfRunningActions() > 0)
            continue;
        towelInHand->runAction(DelayTime::create(0.5f));
        drop->setVisible(false);
        if (++wipeCount != 9) continue;
        const TowelFinish& finish =
            *std::find_if(std::begin(kTowelFinishes), std::end(kTowelFinishes),
                          [this](const TowelFinish& f) { return f.towel == currentTool; });
        settingPanel->ShowSettingPanel();
        towelInHand->setPosition(kPark, kPark);
        Sprite* panel = towelPanels[static_cast<size_t>(set)];
        panel->setVisible(true);
        panel->setOpacity(150);
        EyeBlink();
        Audio::shared().stopEffect(rubSoundId);
        currentTool = NoTool;
        // Praise only a wipe that counts: a towel after an unfinished treatment records nothing.
        if (!stepDone[finish.towel] && finish.follows(*this)) {
            stepSparkle();
            if (finish.voice) PlayEffect(finish.voice);
            stepDone[finish.towel] = true;
        }
        if (finish.clearsWipes) wipeCount = 0;
        return;
    }
}

void Spa::steamerMove() {
    steamPanel->setVisible(false);
    steamInHand->setLocalZOrder(35);
    steamInHand->setPosition(touchPoint + D(0, 80));
    steamSmoke->setPosition(touchPoint + D(0, 160));
    loopingSound("steam machine.mp3", rubSoundId);
    if (!Meets(steamInHand, dirtLayer)) return;
    const bool small = MeanScale() <= 0.5f && !isIphone5;
    if (++steamCount != (small ? 150 : 500)) return;
    if (!small) settingPanel->ShowSettingPanel();
    steamCount = 0;
    steamInHand->setPosition(kPark, kPark);
    steamSmoke->setPosition(kPark, kPark);
    steamPanel->setVisible(true);
    currentTool = NoTool;
    PlayEffect("I LOVE THE STEAM .mp3");
    Audio::shared().stopEffect(rubSoundId);
    if (!stepDone[Steamer]) stepSparkle();
    stepDone[Steamer] = true;
    wetFace(3);
}

// ---- cucumber slices and the third shower --------------------------------------------------

void Spa::cucumberMove() {
    const int n = currentTool == CucumberSlice1 ? 1 : 2;
    Sprite* slice = cucumberSlices[static_cast<size_t>(n)];
    slice->setPosition(touchPoint + D(0, 70));
    slice->setLocalZOrder(35);
    cucumberPanels[static_cast<size_t>(n)]->setVisible(false);
    const Rect box = slice->getBoundingBox();
    if (box.containsPoint(D(270, 588)) && !leftEyeCovered)
        layOnEye(n, 1, D(288, 650));
    else if (box.containsPoint(n == 1 ? D(497, 560) : D(497, 585)) && !rightEyeCovered)
        layOnEye(n, 2, D(480, 650));
}

void Spa::layOnEye(int slice, int eye, Vec2 restAt) {
    showDropSet(4, false);
    currentTool = NoTool;  // the slice stays where it lies when the finger lifts
    (eye == 1 ? leftEyeCovered : rightEyeCovered) = true;
    sliceEye[static_cast<size_t>(slice)] = eye;
    ++slicesOnEyes;
    cucumberSlices[static_cast<size_t>(slice)]->setPosition(restAt);
    PlayEffect("lemon put.mp3");
    towelPanels[4]->setOpacity(150);
    if (slicesOnEyes != 2) return;
    settingPanel->ShowSettingPanel();
    PlayEffect("Spa_AW EYE MASK .mp3");
    if (stepDone[CucumberSlice1]) return;
    stepSparkle();
    PlayEffect("VERY NATURAL .mp3");
    stepDone[CucumberSlice1] = true;
}

void Spa::shower3Move() {
    placeShower();
    if (!leftEyeCovered && !rightEyeCovered) {
        for (size_t i = 3 * kDropsPerSet; i < waterDrops.size(); ++i) {
            if (!Meets(waterDrops[i], showerInHand)) continue;
            waterDrops[i]->setVisible(true);
            towelPanels[4]->setOpacity(255);
        }
    }
    const Rect face(152 * POSX(), 682 * POSY(), 500 * POSX(), 300 * POSY());
    if (!probe->getBoundingBox().intersectsRect(face)) return;
    if (cucumberSlices[1]->getNumberOfRunningActions() == 0 &&
        probe->getNumberOfRunningActions() == 0 && sliceEye[1] != 0)
        washSliceOff(1);
    else if (cucumberSlices[2]->getNumberOfRunningActions() == 0 && sliceEye[2] != 0)
        washSliceOff(2);
}

void Spa::washSliceOff(int n) {
    Sprite* slice = cucumberSlices[static_cast<size_t>(n)];
    // The other slice cannot be washed off for two seconds.
    cucumberSlices[static_cast<size_t>(3 - n)]->runAction(DelayTime::create(2.0f));
    slice->setLocalZOrder(6);
    slice->runAction(Sequence::create(
        {MoveTo::create(0.5f, {slice->getPositionX(), 0}), Place::create({15000, 15000})}));
    cucumberPanels[static_cast<size_t>(n)]->runAction(
        Sequence::create({DelayTime::create(0.5f), Show::create()}));
    nextButton->runAction(DelayTime::create(1.0f));
    prevButton->runAction(DelayTime::create(1.0f));
    PlayEffect("lemon pick out.mp3");
    (sliceEye[static_cast<size_t>(n)] == 1 ? leftEyeCovered : rightEyeCovered) = false;
    sliceEye[static_cast<size_t>(n)] = 0;
    --slicesOnEyes;
    sliceRemoved[static_cast<size_t>(n)] = true;
    const bool eyesFree = !leftEyeCovered && !rightEyeCovered;
    const bool bothOff = sliceRemoved[1] && sliceRemoved[2];
    if (!eyesFree && !bothOff) return;
    EyeBlink();
    restartBlink();
    showerPanels[3]->setVisible(true);
    parkShower();
    probe->setPosition(5555555, 200);
    Audio::shared().stopEffect(showerSoundId);
    currentTool = NoTool;
    wetFace(4);
    if (!bothOff) return;
    settingPanel->ShowSettingPanel();
    if (!stepDone[Shower3]) stepSparkle();
    stepDone[Shower3] = true;
    PlayEffect("Spa_GOOD 1 .mp3");
}

// ---- tweezers and pimple remover -----------------------------------------------------------

void Spa::tweezersMove() {
    tweezersPanel->setVisible(false);
    tweezersInHand->setPosition(touchPoint + D(130, 90));
    probe->setPosition(touchPoint + D(230, 90));
    tweezersInHand->setLocalZOrder(20);
    for (size_t i = 0; i < leftHairs.size(); ++i) {
        if (Meets(probe, leftHairs[i]) && leftHairs[i]->isVisible())
            pluck(leftHairs[i], leftHairPlucked[i], leftBrowMarker);
        else if (Meets(probe, rightHairs[i]) && rightHairs[i]->isVisible())
            pluck(rightHairs[i], rightHairPlucked[i], rightBrowMarker);
        if (hairsPlucked != 10) continue;
        settingPanel->ShowSettingPanel();
        currentTool = NoTool;
        EyeBlink();
        hairsPlucked = 11;  // the finish runs once
        tweezersPanel->setVisible(true);
        tweezersInHand->setPosition(kPark, 15000);
        stepDone[Tweezers] = true;
        stepSparkle();
        PlayEffect("THAT'S NICE .mp3");
        leftBrowMarker->setPosition(kPark, kPark);
        rightBrowMarker->setPosition(kPark, kPark);
        return;
    }
}

void Spa::pluck(Sprite* hair, bool& plucked, Sprite* marker) {
    closeEyes();
    plucked = true;
    marker->setVisible(false);
    hair->setVisible(false);
    browFall->setPosition(hair->getPosition());
    browFall->stopAllActions();
    browFall->runAction(
        Sequence::create({DelayTime::create(0.5f), Place::create({150000, 500000})}));
    ++hairsPlucked;
    tweezersInHand->stopAllActions();
    tweezersInHand->runAction(Frames({kTweezersClosed, kTweezersOpen}, 0.1f));
    PlayEffect("eyebrow hair pick.mp3");
}

void Spa::pimpleRemoverMove() {
    pimpleRemoverPanel->setVisible(false);
    pimpleRemoverInHand->setPosition(touchPoint + D(-10, 90));
    pimpleRemoverInHand->setLocalZOrder(35);
    probe->setPosition(touchPoint + D(10, 160));
    probe->setScale(0.4f * MeanScale());
    for (size_t i = 0; i < pimples.size(); ++i) {
        // The pimples are the one target converted out of the squeezed character layer, into
        // this layer's space where the probe is.
        const Vec2 w =
            convertToNodeSpace(characterLayer->convertToWorldSpace(pimples[i]->getPosition()));
        const Rect hit(w.x - 15 * POSX(), w.y - 30 * POSY(), 30 * POSX(), 20 * POSY());
        if (!probe->getBoundingBox().intersectsRect(hit) || !pimples[i]->isVisible()) continue;
        pimplePop->setPosition(w);
        pimplePop->resetSystem();
        pimples[i]->setVisible(false);
        pimpleMarkers[i]->setPosition(1500000, 150000);
        PlayEffect("pimple remove.mp3");
        if (++pimplesRemoved != 9) continue;
        settingPanel->ShowSettingPanel();
        PlayEffect("NO PIMPLES .mp3");
        runAction(Sequence::create(
            {DelayTime::create(1.51f),
             SoundCueAction::create("HEY I AM LOOKING BEAUTIFUL NOW .mp3", 2.24f)}));
        stepDone[PimpleRemover] = true;
        stepSparkle();
        currentTool = NoTool;
        pimpleRemoverInHand->setPosition(kPark, kPark);
        pimpleRemoverPanel->setVisible(true);
    }
}

// ---- state ---------------------------------------------------------------------------------

nlohmann::json Spa::describeProgress() const {
    constexpr const char* kToolNames[] = {
        "",        "BlueMaskBrush", "Towel1",       "Shower1",        "PinkMaskBrush",  "Towel2",
        "Shower2", "Steamer",       "Towel3",       "CucumberSlice1", "CucumberSlice2", "Towel4",
        "Shower3", "Tweezers",      "PimpleRemover"};
    nlohmann::json steps = nlohmann::json::object();
    for (int tool = 1; tool <= kSpaToolCount; ++tool)
        steps[kToolNames[tool]] = stepDone[static_cast<size_t>(tool)];
    return {
        {"currentTool", currentTool},
        {"toolPage", toolPage},
        {"stepDone", steps},
        {"spaFinished", spaFinished},
        {"soundGuard", soundGuard},
        {"blueMaskOnFace", blueMaskOnFace},
        {"pinkMaskOnFace", pinkMaskOnFace},
        {"blueMaskComplete", blueMaskComplete},
        {"pinkMaskComplete", pinkMaskComplete},
        {"blueMask", blueMask->getOpacity()},
        {"pinkMask", pinkMask->getOpacity()},
        {"wipeCount", wipeCount},
        {"steamCount", steamCount},
        {"leftEyeCovered", leftEyeCovered},
        {"rightEyeCovered", rightEyeCovered},
        {"sliceEye", {sliceEye[1], sliceEye[2]}},
        {"slicesOnEyes", slicesOnEyes},
        {"sliceRemoved", {sliceRemoved[1], sliceRemoved[2]}},
        {"hairsPlucked", hairsPlucked},
        {"pimplesRemoved", pimplesRemoved},
    };
}
