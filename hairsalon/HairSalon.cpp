#include "hairsalon/HairSalon.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/GirlLayers.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/Blink.h"
#include "toolkit/EntryActions.h"
#include "toolkit/GuardedSound.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

using namespace engine;

using namespace plumora;

// ---- the girl ----------------------------------------------------------------------------
namespace {

// Her layers in the order they are built; the pictures one sprite swaps between share size and
// point.
using GirlLayerRow = HairSalon::GirlLayerRow;
constexpr GirlLayerRow kGirlLayers[] = {
    {&HairSalon::bodySprite, "HS_Character.png", 384, 512, false, 3, true},
    {&HairSalon::clothSprite, "HS_Salon_Cloth.png", 384, 512, true, 3, true},
    {&HairSalon::lipsBackSprite, "HS_Lips_Back.png", 387, 431, true, 3, true},
    {&HairSalon::lipsSprite, "HS_Default_Lips.png", 387, 431, true, 3, true},
    {&HairSalon::eyebrowSprite, "HS_Eye_Brow.png", 385, 637, true, 3, true},
    {&HairSalon::hairSprite, "HS_hairanimation1.png", 412, 409, false, 7, true},
    {&HairSalon::cutHairPiece1, "HS_Cut_Hair1.png", 412, 410, false, 8, false},
    {&HairSalon::cutHairPiece2, "HS_Cut_Hair2.png", 420, 388, false, 8, false},
    {&HairSalon::eyeWhiteSprite, "HS_Eye_White.png", 387, 592, false, 1, true},
    {&HairSalon::eyeUpperSprite, "HS_Eye_Up_Part.png", 384, 594, false, 4, true},
    {&HairSalon::eyeLensSprite, "HS_Eye_lance.png", 383, 595, false, 1, true},
    {&HairSalon::eyeClosedSprite, "HS_Eye_close.png", 386, 593, false, 6, false},
    {&HairSalon::eyeLinerSprite, "HS_Eye_Liner.png", 383, 596, false, 5, true},
    {&HairSalon::eyeLashSprite, "HS_Eye_Lash.png", 383, 595, false, 5, true},
};
// The hair that takes the place of the cut hair while the dryer blows it.
constexpr GirlLayerRow kBlownCutHair[] = {
    {&HairSalon::frontUpHair, "HS_Front_Up_Hair.png", 412, 409, false, 7, false},
    {&HairSalon::backHair, "HS_Back_Hair_1.png", 412, 409, false, 7, false},
};
struct EffectRow {
    float x, y, rotation;
};
constexpr EffectRow kStars[] = {{386, 830, 0}, {173, 299, 0}, {601, 317, 0}};
constexpr EffectRow kCreams[] = {{466, 866, 0}, {289, 808, 0}, {462, 820, 0}, {192, 779, 0},
                                 {199, 662, 0}, {128, 445, 0}, {211, 463, 0}, {155, 558, 0},
                                 {186, 403, 0}, {588, 518, 0}};
constexpr EffectRow kWaterDrops[] = {
    {356, 820, 0},   {549, 800, 317}, {406, 824, 0},  {573, 824, 30}, {355, 914, 309},
    {203, 827, 276}, {169, 694, 67},  {207, 365, 56}, {530, 354, 84}, {617, 535, 84}};
constexpr size_t kGroupAEnd = 2;  // drops [0, 2) are group A, the rest group B
constexpr EffectRow kShampooDrops[] = {{400, 864, 0}, {344, 866, 0}, {270, 857, 0}};
constexpr EffectRow kBubbles[] = {{288, 807, 0},   {512, 820, 54}, {164, 608, 90}, {190, 375, 90},
                                  {553, 372, 120}, {603, 610, 90}, {330, 887, 0}};

constexpr float kHandHomeX = 506, kHandHomeY = 783;
constexpr float kHandHintX = 548, kHandHintY = 766;
constexpr float kShowerParticleX = 650, kShowerParticleY = 285;

// Opacity steps of the washing and drying.
constexpr int kWetAbove = 210;     // painted or wet once above this
constexpr int kPaintStep = 15;     // per move, shower, shampoo rub and cream
constexpr int kRinseStep = 5;      // per move under the shower
constexpr int kRinsedAtMost = 10;  // rinsed off once at or below this
constexpr int kDryStep = 5;        // per drying tick

// ---- the tools -----------------------------------------------------------------------------
enum Guard { NoGuard = -1 };

struct ToolRow {
    float iconX, iconY;  // in the panel layer's space, before the inset
    int page;
    float anchorX, anchorY;  // of the in-use sprite
    bool hidesIcon;          // the icon disappears while the tool is held
    int guard;               // the sound the return stops (a HairSalon::SoundGuard or NoGuard)
    bool returnShowsPanel;
    bool returnHidesRing;
};
constexpr ToolRow kTools[HairSalon::kToolCount] = {
    {169.441956f, 92.596451f, 1, 0.5f, 0, false, HairSalon::CreamSound, false, false},
    {384.968353f, 122.596451f, 1, 0.5f, 0, true, NoGuard, true, true},
    {581.625183f, 122.596451f, 1, 0.1f, 0.84f, true, HairSalon::ShowerSound, false, false},
    {150.441956f, 122.596451f, 2, 0.5f, 0, true, HairSalon::SpraySound, true, true},
    {324.968353f, 122.596451f, 2, 1, 0, true, NoGuard, true, true},
    {566.625183f, 102.596451f, 2, 0.57f, 0.85f, true, HairSalon::BlowerSound, true, false},
};
const ToolRow& Tool(int number) { return kTools[static_cast<size_t>(number - 1)]; }

// The touch-move step of each held tool; the rubbing hand has a page of its own.
struct MoveRow {
    int page, tool;
    void (HairSalon::*step)();
};
constexpr MoveRow kMoves[] = {
    {1, HairSalon::kCreamTool, &HairSalon::creamMove},
    {1, HairSalon::kShampooTool, &HairSalon::shampooMove},
    {1, HairSalon::kShowerTool, &HairSalon::showerMove},
    {2, HairSalon::kSprayTool, &HairSalon::sprayMove},
    {2, HairSalon::kScissorsTool, &HairSalon::scissorsMove},
    {2, HairSalon::kDryerTool, &HairSalon::dryerMove},
};

// The sounds that touch moves start: each plays at most once per guard period.
// The guard clears itself after the reset time (the sound plays on).
struct SoundGuardRow {
    int HairSalon::*on;
    unsigned HairSalon::*id;
    GuardedSound sound;
};
constexpr SoundGuardRow kSoundGuards[] = {
    {&HairSalon::showerSoundOn,
     &HairSalon::showerSoundId,
     {"HS_Shower.mp3", true, 2.55f, "Reset_shower_sound"}},
    {&HairSalon::creamSoundOn,
     &HairSalon::creamSoundId,
     {"HS_pink cream.mp3", false, 1.02f, "Reset_cream_sound"}},
    {&HairSalon::soapSoundOn,
     &HairSalon::soapSoundId,
     {"HS_soap rub.mp3", false, 1.28f, "Reset_Soap_Sound"}},
    {&HairSalon::blowerSoundOn,
     &HairSalon::blowerSoundId,
     {"HS_blower.mp3", false, 7.01f, "Reset_blower_sound"}},
    {&HairSalon::spraySoundOn,
     &HairSalon::spraySoundId,
     {"HS_spray.mp3", true, 2.22f, "Reset_Spray_Sound"}},
};

// Compliments by voiceIndex; null: silence.
constexpr const char* kCompliments[] = {
    nullptr,
    "HS_COOL SHOWER.mp3",
    "HS_NICE SHAMPOO .mp3",
    "HS_NICE .mp3",
    nullptr,
    nullptr,
    nullptr,
    "HS_BEAUTIFUL .mp3",
    "HS_NICE HAIR CUT .mp3",
    "HS_SO DIFFERENT .mp3",
    "HS_STYLISH .mp3",
    "HS_SUPERB .mp3",
    "HS_AMAZING .mp3",
    "HS_GREAT .mp3",
    "HS_TOO GOOD.mp3",
    "HS_WOW .mp3",
    "HS_FANTASTIC .mp3",
    "HS_GOOD 1.mp3",
    "HS_GOOD JOB .mp3",
    "HS_THAT'S AWESOME .mp3",
    "HS_VERY NICE .mp3",
};
constexpr int kCompliment = 1;  // voiceIndex bases of the steps
constexpr int kShampooCompliment = 2;
constexpr int kDryerCompliment = 3, kDryerChoices = 4;
constexpr int kCutCompliment = 7, kCutChoices = 5;
constexpr int kCreamCompliment = 12, kCreamChoices = 4;
constexpr int kSprayCompliment = 16, kSprayChoices = 5;

constexpr const char* kMoveHomeKey = "move_to_original_place";
constexpr const char* kLevelCompleteKey = "Level_Complete";
constexpr const char* kDryingKey = "decrease_opacity";
constexpr const char* kAllowClickKey = "setAllowedClick";
constexpr const char* kDropSound = "HS_shampoo  drop.mp3";
constexpr const char* kCutSound = "HS_scissor cut.mp3";
constexpr float kReturnSeconds = 0.2f;
constexpr float kAfterReturnPause = 0.3f;

Rect DesignRect(float x, float y, float w, float h) {
    return {x * POSX(), y * POSY(), w * POSX(), h * POSY()};
}
// A working rectangle of the given design size with its lower-left corner at `corner`.
Rect RectAt(Vec2 corner, float w, float h) { return {corner.x, corner.y, w * POSX(), h * POSY()}; }

uint8_t Raised(uint8_t opacity, int by) {
    return static_cast<uint8_t>(std::min(255, opacity + by));
}

template <size_t N>
bool AllAbove(const std::array<Sprite*, N>& sprites, int level) {
    return std::all_of(sprites.begin(), sprites.end(),
                       [level](const Sprite* s) { return s->getOpacity() > level; });
}

template <size_t N>
void SetAllOpacity(const std::array<Sprite*, N>& sprites, uint8_t opacity) {
    for (Sprite* s : sprites) s->setOpacity(opacity);
}

// The shower washes `sprites` off where `wet` overlaps them; true when the last of them went.
template <size_t N>
bool RinseOff(const std::array<Sprite*, N>& sprites, const Rect& wet) {
    for (Sprite* s : sprites) {
        if (!wet.intersectsRect(s->getBoundingBox()) || s->getOpacity() <= 9) continue;
        s->setOpacity(static_cast<uint8_t>(s->getOpacity() - kRinseStep));
        if (std::all_of(sprites.begin(), sprites.end(),
                        [](const Sprite* t) { return t->getOpacity() <= kRinsedAtMost; })) {
            SetAllOpacity(sprites, 0);
            return true;
        }
    }
    return false;
}

RepeatForever* Frames(const std::vector<std::string>& files, float seconds) {
    return RepeatForever::create(Animate::create(Animation::createWithFiles(files, seconds)));
}

int RandomChoice(int base, int choices) {
    return base + static_cast<int>(Random::shared().next32() % static_cast<uint32_t>(choices));
}

}  // namespace

// ---- scene ---------------------------------------------------------------------------------

bool HairSalon::init() {
    if (!Layer::init()) return false;
    BeginScreen(false);
    tapSoundFile = "tap button.mp3";
    const float m = MeanScale();
    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 101);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 101);
    joinChain(kName);

    addSettingPanel(100);
    settingPanel->KeepTopRowInWindow();
    settingPanel->resetplayAreaThings();

    demoClass::ORVPromotion_ShowHomeScreenPopup(false);
    Touch_Enabled(kTouchGateSeconds);
    scheduleOnce(
        "view_start", [this](float dt) { view_start(dt); }, 1.0f);

    background = AddRoomBackground(this, "Hair_Saloon_Background_i-pad.png",
                                   "Hair_Saloon_Background_i-phone.png");

    // The top row stays at the top edge on tall phones: the layer is lifted by the inset, so the
    // button is placed that much lower in it (raised by the inset once more it would sit above
    // the window, out of reach).
    homeButton = Sprite::create("Setting_menu.png");
    homeButton->setPosition(60 * POSX(), 955 * POSY() - static_cast<float>(I5_Height));
    homeButton->setScale(POSX(), POSY());
    addChild(homeButton, 150);

    createCharacter();
    CreateBottomPanel();
    addCutHair();

    showerArea = Sprite::create("Shower.png");
    showerArea->setScale(POSX() + POSY());
    showerArea->setPosition(kParkedAt, kParkedAt);
    addChild(showerArea, -2);

    showerParticle = ParticleSystem::create(m <= 0.5f ? "shower_view1_particle(Small).plist"
                                                      : "shower_view1_particle.plist");
    showerParticle->setPosition(DesignPoint(kShowerParticleX, kShowerParticleY));
    addChild(showerParticle, 50);
    showerParticle->stopSystem();

    rubHand = Sprite::create("HS_Hand.png");
    rubHand->setScale(m);
    rubHand->setPosition(DesignPoint(kHandHomeX, kHandHomeY));
    addChild(rubHand, 90);
    rubHand->setVisible(false);

    FinishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_HairSalon", .applyViewScaleNow = true});
    return true;
}

Sprite* HairSalon::addEffect(const char* file, Vec2 at, float rotation, int z) {
    Sprite* effect = Sprite::create(file);
    effect->setScale(MeanScale());
    effect->setPosition(at);
    effect->setRotation(rotation);
    effect->setOpacity(0);
    characterLayer->addChild(effect, z);
    return effect;
}

void HairSalon::createCharacter() {
    addCharacterLayer(0);

    AddGirlLayers<HairSalon>(*this, characterLayer, kGirlLayers);
    eyeFollow = EyeFollow(eyeLensSprite, eyeLensSprite->getPosition(), 0.004f);

    for (size_t i = 0; i < stars.size(); ++i)
        stars[i] = addEffect("HS_Shine_Star.png", DesignPoint(kStars[i].x, kStars[i].y), 0, 10);
    EyeBlink();
    for (size_t i = 0; i < creams.size(); ++i) {
        std::string file = "cream_ (" + std::to_string(i + 1) + ").png";
        creams[i] = addEffect(file.c_str(), DesignPoint(kCreams[i].x, kCreams[i].y), 0, 8);
    }
    for (size_t i = 0; i < waterDrops.size(); ++i)
        waterDrops[i] =
            addEffect(i < kGroupAEnd ? "water_1.png" : "water_2.png",
                      DesignPoint(kWaterDrops[i].x, kWaterDrops[i].y), kWaterDrops[i].rotation, 8);
    for (size_t i = 0; i < shampooDrops.size(); ++i)
        shampooDrops[i] = addEffect("HS_Use_Tool_2_2.png",
                                    DesignPoint(kShampooDrops[i].x, kShampooDrops[i].y), 0, 10);
    for (size_t i = 0; i < bubbles.size(); ++i)
        bubbles[i] = addEffect("HS_Use_Tool_2_1.png", DesignPoint(kBubbles[i].x, kBubbles[i].y),
                               kBubbles[i].rotation, 10);
}

void HairSalon::addCutHair() { AddGirlLayers<HairSalon>(*this, characterLayer, kBlownCutHair); }

void HairSalon::EyeBlink() {
    // New delays each time; the loop of an earlier call must not blink on top of this one.
    const float wait = RandomOpen(3, 10);
    const float rest = RandomOpen(1, 10);
    for (Sprite* eye : {eyeClosedSprite, eyeLinerSprite, eyeLashSprite}) eye->stopAllActions();
    eyeClosedSprite->setVisible(false);
    eyeLinerSprite->setVisible(true);
    eyeLashSprite->setVisible(true);
    Blink(eyeClosedSprite, {eyeLinerSprite, eyeLashSprite}, wait, rest);
}

void HairSalon::Stop_Eyeblink() {
    for (Sprite* eye : {eyeClosedSprite, eyeLinerSprite, eyeLashSprite}) eye->stopAllActions();
    eyeClosedSprite->setVisible(true);
    eyeLinerSprite->setVisible(false);
    eyeLashSprite->setVisible(false);
}

void HairSalon::view_start(float) { PlayEffect(kWelcomeVoice); }

void HairSalon::OtherSound() { PlayEffect(kOtherButtonSound); }

// ---- tool panel ----------------------------------------------------------------------------

void HairSalon::CreateBottomPanel() {
    const float m = MeanScale();
    const float inset = static_cast<float>(I5_Height);
    heldTool = 0;
    toolPage = 1;

    panelLayer = Layer::create();
    addChild(panelLayer, 3);
    panelLayer->setScaleY(0.8f);
    panelLayer->setPositionY(panelLayer->getPositionY() - 88 * POSY());

    panelSprite = Sprite::create("HS_Panel.png");
    panelSprite->setScale(POSX(), POSY());
    panelSprite->setAnchorPoint({0.5f, 0});
    panelSprite->setPosition(384 * POSX(), -inset);
    addChild(panelSprite, 2);

    auto pageButton = [this, m](const char* file, int tag, uint8_t opacity) {
        MenuItemImage* button = MenuItemImage::create(
            file, file, [this](MenuItem* sender) { onClickNextPrevious(sender); });
        button->setScale(m);
        button->setTag(tag);
        button->setOpacity(opacity);
        return button;
    };
    nextButton = pageButton("HS_Next_Button.png", kNextTag, 255);
    prevButton = pageButton("HS_Prv_Button.png", kPrevTag, 150);
    pageMenu = Menu::create({prevButton, nextButton});
    addChild(pageMenu, 2);
    pageMenu->setPosition(384 * POSX(), 75 * POSY() - inset);
    pageMenu->alignItemsHorizontallyWithPadding(580 * POSX());

    for (int n = 1; n <= kToolCount; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        Sprite* icon = Sprite::create("HS_Tool" + std::to_string(n) + ".png");
        icon->setScale(m);
        icon->setTag(1000 + n);
        panelLayer->addChild(icon, 0);
        icon->setVisible(Tool(n).page == 1);
        toolSprites[i] = icon;
        Sprite* inUse = Sprite::create("HS_Use_Tool_" + std::to_string(n) + ".png");
        inUse->setScale(m, 0.85f * m);
        inUse->setPosition(kParkedAt, kParkedAt);
        inUse->setAnchorPoint({Tool(n).anchorX, Tool(n).anchorY});
        addChild(inUse, 100);
        inUseSprites[i] = inUse;
    }

    shampooDrip = Sprite::create("HS_Use_Tool_2_2.png");
    shampooDrip->setAnchorPoint({0.9f, 0.6f});
    shampooDrip->setPosition(25, 161);
    shampooDrip->setOpacity(0);
    inUseSprites[kShampooTool - 1]->addChild(shampooDrip, 0);

    sprayMist = Sprite::create("HS_Use_Tool_4_1.png");
    sprayMist->setAnchorPoint({1, 0.55f});
    sprayMist->setPosition(51, 190);
    inUseSprites[kSprayTool - 1]->addChild(sprayMist, -1);
    sprayMist->runAction(
        Frames({"HS_Use_Tool_4_1.png", "HS_Use_Tool_4_2.png", "HS_Use_Tool_4_3.png"}, 0.3f));

    Sprite* dryer = inUseSprites[kDryerTool - 1];
    blowerAir = Sprite::create("HS_Use_Tool_6_1.png");
    blowerAir->setAnchorPoint({0.1f, 0.6f});
    blowerAir->setPosition(251, dryer->getContentSize().height - 45);
    dryer->addChild(blowerAir, -1);
    blowerAir->runAction(Frames({"HS_Use_Tool_6_1.png", "HS_Use_Tool_6_2.png"}, 0.3f));

    brushSprite = Sprite::create("HS_Brush.png");
    brushSprite->setPosition(100, 100);
    toolSprites[kCreamTool - 1]->addChild(brushSprite);

    for (int n = 1; n <= kToolCount; ++n)
        toolSprites[static_cast<size_t>(n - 1)]->setPosition(Tool(n).iconX * POSX(),
                                                             Tool(n).iconY * POSY() - inset);
    PanelEntryEffect();
}

void HairSalon::PanelEntryEffect() {
    EntryActions::EntryAction(panelSprite, 0.5f, 2.0f, EnterFromBottom);
    EntryActions::EntryAction(nextButton, 0.5f, 2.0f, EnterFromBottom);
    EntryActions::EntryAction(prevButton, 0.5f, 2.0f, EnterFromBottom);
    for (size_t i = 0; i < 3; ++i)
        EntryActions::EntryAction(toolSprites[i], 0.5f, 2.0f + 0.1f * static_cast<float>(i),
                                  EnterFromBottom);
    runAction(Sequence::create(
        {DelayTime::create(2.0f), SoundCueAction::create("tool entry.mp3", 1.0f)}));
}

void HairSalon::onClickNextPrevious(MenuItem* button) {
    // A page change under a held tool would show the wrong icons when it comes home.
    if (!button || heldTool != 0) return;
    if (button->getNumberOfRunningActions() > 0 || button->getOpacity() <= 160 || pageClickBlocked)
        return;
    const float m = MeanScale();
    button->runAction(
        Sequence::create({ScaleTo::create(0.2f, 1.2f * m), ScaleTo::create(0.2f, 0.8f * m),
                          ScaleTo::create(0.2f, m)}));
    const bool next = button->getTag() == kNextTag;
    toolPage = next ? 2 : 1;
    OtherSound();
    pageClickBlocked = true;
    unschedule(kAllowClickKey);
    scheduleOnce(
        kAllowClickKey, [this](float dt) { setAllowedClick(dt); }, 1.0f);
    prevButton->setOpacity(next ? 255 : 150);
    nextButton->setOpacity(next ? 150 : 255);
    for (size_t i = 0; i < 3; ++i) {
        Sprite* leaving = toolSprites[next ? i : i + 3];
        Sprite* coming = toolSprites[next ? i + 3 : i];
        leaving->setVisible(false);
        coming->setVisible(true);
        EntryActions::EntryAction(coming, 0.2f, 0.1f * static_cast<float>(i + 1), EnterFromBottom);
    }
}

void HairSalon::setAllowedClick(float) { pageClickBlocked = false; }

// ---- touch cycle ---------------------------------------------------------------------------

void HairSalon::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    if (homeButton->getBoundingBox().containsPoint(touchPoint)) {
        // Nothing of a tool may start on a screen that is leaving (a looped sound would outlive
        // it).
        leaveToSelection(true);
        return;
    }
    if (heldTool == 0 && (toolPage == 1 || toolPage == 2)) {
        // The icons stand in the squashed panel layer: the finger is tested where they are seen.
        const Vec2 inPanel = panelLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
        for (int n = 1; n <= kToolCount; ++n) {
            Sprite* icon = toolSprites[static_cast<size_t>(n - 1)];
            if (Tool(n).page != toolPage || !icon->isVisible() ||
                !icon->getBoundingBox().containsPoint(inPanel))
                continue;
            // The dimmed scissors are spent; where two icons overlap only the first is taken.
            if (n == kScissorsTool && icon->getOpacity() != 255) break;
            pickUp(n);
            break;
        }
    }
    if (rubHand->isVisible() && handState == 0 &&
        rubHand->getBoundingBox().containsPoint(touchPoint))
        handState = 1;
}

void HairSalon::hold(int tool) {
    TapSound();
    heldTool = tool;
    draggedTool = inUseSprites[static_cast<size_t>(tool - 1)];
    draggedTool->setPosition(touchPoint);
    draggedTool->setVisible(true);
    if (Tool(tool).hidesIcon) toolSprites[static_cast<size_t>(tool - 1)]->setVisible(false);
}

void HairSalon::pickUp(int tool) {
    switch (tool) {
        case kCreamTool:
            if (creamOnHair == 0)
                hintLayer->TwoWayHintAnimation(0, 242 * POSX(), 743 * POSY(), 508 * POSX(),
                                               801 * POSY(), -1, 1);
            brushSprite->setVisible(false);
            break;
        case kShowerTool:
            showerParticle->resetSystem();
            StartGuardedSound(ShowerSound);
            break;
        case kShampooTool:
            if (handState == 0) hintLayer->RoundHint(DesignPoint(511, 805), 0);
            break;
        case kSprayTool:
            hintLayer->RoundHint(DesignPoint(571, 325), 0);
            break;
        case kScissorsTool:
            if (hairIsCut == 0) {
                hairSprite->stopAllActions();
                hairSprite->setTexture("HS_Cut_Hair.png");
                cutHairPiece1->setVisible(true);
                cutHairPiece2->setVisible(true);
                hintLayer->RoundHint(DesignPoint(195, 334), 0);
            }
            break;
        default:
            break;
    }
    hold(tool);
}

void HairSalon::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    eyeFollow.look(touchPoint);
    if (toolPage == kHandPage) {
        if (handState == 1 && rubHand->isVisible()) rubbingMove();
        return;
    }
    for (const MoveRow& row : kMoves) {
        if (row.page != toolPage || row.tool != heldTool) continue;
        if (row.tool == kScissorsTool && toolSprites[kScissorsTool - 1]->getOpacity() != 255)
            return;
        (this->*row.step)();
        return;
    }
}

void HairSalon::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    eyeFollow.rest();
    if (heldTool != 0 && draggedTool) {
        settingPanel->ShowSettingPanel();
        returnToolNow();
        showerArea->setPosition(kParkedAt, kParkedAt);
        Touch_Enabled(kAfterReturnPause);
    } else if (handState == 1) {
        handState = 0;
        settingPanel->ShowSettingPanel();
        StopGuardedSound(SoapSound);
        rubHand->setPosition(DesignPoint(kHandHomeX, kHandHomeY));
        hintLayer->BlinkHint(DesignPoint(kHandHintX, kHandHintY), 0);
    }
}

void HairSalon::returnToolNow() {
    unschedule(kMoveHomeKey);
    move_to_original_place(0);
}

void HairSalon::showIconLater(int tool) {
    toolSprites[static_cast<size_t>(tool - 1)]->runAction(
        Sequence::create({DelayTime::create(kReturnSeconds), Show::create()}));
}

void HairSalon::hairToDefault() {
    hairSprite->stopAllActions();
    hairSprite->setTexture("HS_hairanimation1.png");
}

void HairSalon::move_to_original_place(float) {
    if (heldTool == 0 || !draggedTool) return;
    const int tool = heldTool;
    const ToolRow& row = Tool(tool);
    // The flight aims at the icon's position as the panel layer holds it, so it ends near the
    // icon rather than on it; the icon reappears as the tool arrives.
    draggedTool->runAction(Sequence::create(
        {MoveTo::create(kReturnSeconds, toolSprites[static_cast<size_t>(tool - 1)]->getPosition()),
         Hide::create(), Place::create({kParkedAt, kParkedAt})}));
    runAction(Sequence::create(
        {DelayTime::create(kReturnSeconds), SoundCueAction::create("tool back.mp3", 0.16f)}));
    if (row.guard != NoGuard) StopGuardedSound(static_cast<SoundGuard>(row.guard));
    if (row.returnShowsPanel) settingPanel->ShowSettingPanel();
    if (row.returnHidesRing) hintLayer->HideRoundHint();
    switch (tool) {
        case kCreamTool:
            hintLayer->HideHint();
            brushSprite->runAction(
                Sequence::create({DelayTime::create(kReturnSeconds), Show::create()}));
            break;
        case kShowerTool:
            EyeBlink();
            showerParticle->stopSystem();
            showerParticle->setPosition(DesignPoint(kShowerParticleX, kShowerParticleY));
            break;
        case kScissorsTool:
            if (hairIsCut == 0) {
                hairToDefault();
                cutHairPiece1->setVisible(false);
                cutHairPiece2->setVisible(false);
            }
            draggedTool->setFlipX(false);
            break;
        case kDryerTool:
            if (hairIsCut == 1) {
                backHair->stopAllActions();
                frontUpHair->setVisible(false);
                backHair->setVisible(false);
                hairSprite->setVisible(true);
                hairSprite->setTexture("HS_Cut_Hair.png");
            } else {
                hairToDefault();
            }
            draggedTool->setFlipX(false);
            blowerAir->setPosition(251, draggedTool->getContentSize().height - 45);
            blowerAir->setFlipX(false);
            voiceIndex = RandomChoice(kDryerCompliment, kDryerChoices);
            appreciation_sound();
            unschedule(kDryingKey);
            break;
        default:
            break;
    }
    if (tool != kCreamTool) showIconLater(tool);
    heldTool = 0;
}

// ---- progress ------------------------------------------------------------------------------

void HairSalon::StartGuardedSound(SoundGuard guard) {
    const SoundGuardRow& row = kSoundGuards[guard];
    ::StartGuardedSound(*this, this->*row.on, this->*row.id, row.sound);
}

void HairSalon::StopGuardedSound(SoundGuard guard) {
    const SoundGuardRow& row = kSoundGuards[guard];
    ::StopGuardedSound(*this, this->*row.on, this->*row.id, row.sound.resetKey);
}

void HairSalon::appreciation_sound() {
    if (Random::shared().next48() % 2 == 1) return;
    if (voiceIndex < 0 || voiceIndex >= static_cast<int>(std::size(kCompliments))) return;
    if (const char* voice = kCompliments[voiceIndex]) PlayEffect(voice);
}

void HairSalon::scheduleCompletionCheck(float delay) {
    // The latest step's check replaces a pending one, so the check of a long step (the spray's
    // 7 s) is never lost to an earlier short one.
    unschedule(kLevelCompleteKey);
    scheduleOnce(
        kLevelCompleteKey, [this](float dt) { Level_Complete(dt); }, delay);
}

void HairSalon::Level_Complete(float) {
    // The page buttons come back after the spray and the cut, but not while the rubbing hand is
    // out: leaving its page would strand the shampoo half rubbed in.
    if (toolPage != kHandPage) pageMenu->setTouchEnabled(true);
    if (salonComplete != 0 || creamApplied != 1 || wetStateA != 2 || wetStateB != 2 ||
        sprayDone != 1 || hairIsCut != 1 || (blowLeftDone != 1 && blowRightDone != 1) ||
        !rinsedAfterShampoo || handState != 2 || !rinsedAfterCream)
        return;
    salonComplete = 1;
    Audio::shared().stopAllEffects();
    PlayEffect(kCompleteVoice);
    CelebrateActivityDone(*particleLayer, *settingPanel, DesignPoint(384, 850), 0.1f);
}

nlohmann::json HairSalon::describeProgress() const {
    return {
        {"heldTool", heldTool},
        {"toolPage", toolPage},
        {"wetStateA", wetStateA},
        {"wetStateB", wetStateB},
        {"dryStateA", dryStateA},
        {"dryStateB", dryStateB},
        {"handState", handState},
        {"creamApplied", creamApplied},
        {"creamOnHair", creamOnHair},
        {"hairIsCut", hairIsCut},
        {"sprayDone", sprayDone},
        {"blowLeftDone", blowLeftDone},
        {"blowRightDone", blowRightDone},
        {"dryBurstShown", dryBurstShown},
        {"rinsedAfterShampoo", rinsedAfterShampoo},
        {"rinsedAfterCream", rinsedAfterCream},
        {"salonComplete", salonComplete},
        {"showerSoundOn", showerSoundOn},
        {"creamSoundOn", creamSoundOn},
        {"soapSoundOn", soapSoundOn},
        {"blowerSoundOn", blowerSoundOn},
        {"spraySoundOn", spraySoundOn},
    };
}

// ---- washing -------------------------------------------------------------------------------

void HairSalon::wetGroup(size_t first, size_t last, int& wetState) {
    const Rect wet = showerArea->getBoundingBox();
    for (size_t i = first; i < last; ++i) {
        Sprite* drop = waterDrops[i];
        if (!wet.intersectsRect(drop->getBoundingBox()) || drop->getOpacity() > kWetAbove) continue;
        drop->setOpacity(Raised(drop->getOpacity(), kPaintStep));
        // Only the move that wets the group's last drop counts: hair that is already wet stays
        // as it is.
        bool allWet = true;
        for (size_t j = first; j < last; ++j)
            allWet = allWet && waterDrops[j]->getOpacity() > kWetAbove;
        if (allWet) {
            wetState = 1;
            for (size_t j = first; j < last; ++j) waterDrops[j]->setOpacity(255);
            return;
        }
    }
}

void HairSalon::showerMove() {
    settingPanel->HideSettingPanel();
    draggedTool->setPosition(touchPoint);
    Stop_Eyeblink();
    showerParticle->setPosition(draggedTool->getPosition() + Vec2(100 * POSX(), 220 * POSY()));
    showerArea->setPosition(showerParticle->getPosition() - Vec2(0, 50 * POSY()));
    const Rect wet = showerArea->getBoundingBox();

    wetGroup(0, kGroupAEnd, wetStateA);
    wetGroup(kGroupAEnd, waterDrops.size(), wetStateB);
    if (wetStateA == 1 && wetStateB == 1) {
        EyeBlink();
        voiceIndex = kCompliment;
        appreciation_sound();
        wetStateA = wetStateB = 2;
        dryStateA = dryStateB = 0;
        SetAllOpacity(bubbles, 0);
        SetAllOpacity(creams, 0);
        rinsedAfterShampoo = rinsedAfterCream = true;
        scheduleCompletionCheck(0.5f);
        particleLayer->ResetParticle(false, DesignPoint(396, 805), 0);
        returnToolNow();
        Touch_Enabled(kAfterReturnPause);
        settingPanel->ShowSettingPanel();
        if (hairIsCut != 1) hairSprite->setTexture("HS_Wet_Hair.png");
    }
    if (handState == 2 && RinseOff(bubbles, wet)) {
        scheduleCompletionCheck(0.5f);
        settingPanel->ShowSettingPanel();
        EyeBlink();
    }
    if (RinseOff(creams, wet)) {
        EyeBlink();
        settingPanel->ShowSettingPanel();
        creamOnHair = 0;
        scheduleCompletionCheck(0.5f);
    }
}

void HairSalon::shampooMove() {
    settingPanel->HideSettingPanel();
    draggedTool->setPosition(touchPoint);
    if (!draggedTool->getBoundingBox().intersectsRect(DesignRect(511, 805, 50, 50)) ||
        handState != 0)
        return;
    hintLayer->HideRoundHint();
    draggedTool->setPosition(DesignPoint(541, 805));
    draggedTool->setRotation(-40);
    pourDrop(0);
    Touch_Enabled(3.0f);
    const Vec2 at = draggedTool->getPosition();
    draggedTool->runAction(
        Sequence::create({DelayTime::create(0.5f), MoveTo::create(1.0f, at - Vec2(50 * POSX(), 0)),
                          DelayTime::create(0.5f), MoveTo::create(1.0f, at - Vec2(150 * POSX(), 0)),
                          DelayTime::create(0.5f), RotateTo::create(0, 0)}));
    // A drop as the bottle ends each move.
    queueSound(1.5f, [this] { Show_Shampoo_Drop(); });
    queueSound(3.0f, [this] { Show_Shampoo_Drop1(); });
    if (!rubHand->isVisible()) {
        rubHand->runAction(Sequence::create({DelayTime::create(3.2f), Show::create()}));
        EntryActions::EntryAction(rubHand, 0.5f, 3.2f, EnterFromRight);
        hintLayer->BlinkHint(DesignPoint(kHandHintX, kHandHintY), 3.8f);
        toolPage = kHandPage;
        pageMenu->setTouchEnabled(false);
    }
    unschedule(kMoveHomeKey);
    scheduleOnce(
        kMoveHomeKey, [this](float dt) { move_to_original_place(dt); }, 3.0f);
}

void HairSalon::pourDrop(size_t drop) {
    Audio::shared().stopEffect(shampooDropSoundId);
    shampooDropSoundId = PlayEffect(kDropSound);
    shampooDrops[drop]->runAction(
        Sequence::create({DelayTime::create(0.1f), FadeIn::create(0.2f)}));
    shampooDrip->runAction(Sequence::create({FadeIn::create(0), FadeOut::create(0.2f)}));
}

void HairSalon::Show_Shampoo_Drop() { pourDrop(1); }

void HairSalon::Show_Shampoo_Drop1() { pourDrop(2); }

void HairSalon::rubbingMove() {
    settingPanel->HideSettingPanel();
    hintLayer->HideHint();
    rubHand->setPosition(touchPoint);
    const Rect palm = RectAt(touchPoint, 50, 50);
    for (Sprite* bubble : bubbles) {
        if (!palm.intersectsRect(bubble->getBoundingBox())) continue;
        if (bubble->getOpacity() <= kWetAbove) {
            bubble->setOpacity(Raised(bubble->getOpacity(), kPaintStep));
            for (Sprite* drop : shampooDrops) drop->setVisible(false);
            if (AllAbove(bubbles, kWetAbove)) {
                settingPanel->ShowSettingPanel();
                voiceIndex = kShampooCompliment;
                appreciation_sound();
                handState = 2;
                pageMenu->setTouchEnabled(true);
                toolPage = 1;
                rinsedAfterShampoo = false;
                Log::debug("isbubble=%d", 0);
                scheduleCompletionCheck(0.5f);
                particleLayer->ResetParticle(false, DesignPoint(396, 845), 0);
                bubble->setOpacity(255);
                rubHand->setVisible(false);
                rubHand->setPosition(DesignPoint(kHandHomeX, kHandHomeY));
            }
        }
        StartGuardedSound(SoapSound);
    }
}

void HairSalon::creamMove() {
    settingPanel->HideSettingPanel();
    draggedTool->setPosition(touchPoint);
    const Rect brush = RectAt(touchPoint, 100, 100);
    for (Sprite* patch : creams) {
        if (!brush.intersectsRect(patch->getBoundingBox())) continue;
        if (patch->getOpacity() <= kWetAbove) {
            patch->setOpacity(Raised(patch->getOpacity(), kPaintStep));
            hintLayer->HideHint();
            if (AllAbove(creams, kWetAbove)) {
                creamApplied = 1;
                rinsedAfterCream = false;
                creamOnHair = 1;
                scheduleCompletionCheck(0.5f);
                settingPanel->ShowSettingPanel();
                patch->setOpacity(255);
                particleLayer->ResetParticle(false, DesignPoint(396, 805), 0);
                returnToolNow();
                Touch_Enabled(kAfterReturnPause);
                voiceIndex = RandomChoice(kCreamCompliment, kCreamChoices);
                appreciation_sound();
                return;
            }
        }
        StartGuardedSound(CreamSound);
    }
}

// ---- styling -------------------------------------------------------------------------------

void HairSalon::blowHair(bool rightSide) {
    const int first = rightSide ? 2 : 5;
    auto frames = [first](const char* prefix) {
        std::vector<std::string> files;
        for (int f = first; f < first + 3; ++f)
            files.push_back(prefix + std::to_string(f) + ".png");
        return files;
    };
    if (hairIsCut == 1) {
        frontUpHair->setVisible(true);
        backHair->setVisible(true);
        hairSprite->setVisible(false);
        backHair->stopAllActions();
        backHair->runAction(Frames(frames("HS_Back_Hair_"), 0.5f));
    } else {
        hairSprite->stopAllActions();
        hairSprite->runAction(Frames(frames("HS_hairanimation"), 0.5f));
    }
}

void HairSalon::dryerMove() {
    settingPanel->HideSettingPanel();
    const double highest = 900.0 * POSY() - 1.5 * I5_Height;
    if (touchPoint.x >= 50 * POSX() && touchPoint.x <= 700 * POSX() && touchPoint.y <= highest)
        draggedTool->setPosition(touchPoint);
    const Rect dryer = draggedTool->getBoundingBox();
    const float airY = draggedTool->getContentSize().height - 45;
    auto touches = [&dryer](Rect a, Rect b) {
        return dryer.intersectsRect(a) || dryer.intersectsRect(b);
    };
    // A side blow may be the last thing missing: the completion check must not wait for the
    // drying to end.
    auto record = [this](int& done) {
        if (done == 1) return;
        done = 1;
        scheduleCompletionCheck(0.5f);
    };
    if (touches(DesignRect(65, 668, 100, 300), DesignRect(55, 422, 100, 300))) {
        draggedTool->setFlipX(false);
        blowerAir->setPosition(251, airY);
        blowerAir->setFlipX(false);
        record(blowLeftDone);
        blowHair(false);
    } else if (touches(DesignRect(670, 661, 100, 300), DesignRect(711, 409, 100, 300))) {
        draggedTool->setFlipX(true);
        blowerAir->setPosition(-195, airY);
        blowerAir->setFlipX(true);
        record(blowRightDone);
        blowHair(true);
    }
    StartGuardedSound(BlowerSound);
    if (!isScheduled(kDryingKey))
        schedule(
            kDryingKey, [this](float dt) { decrease_opacity(dt); }, 0.1f);
}

void HairSalon::dryGroup(size_t first, size_t last, int wetState, int& dryState) {
    // Only hair that was wetted can dry, once per wetting: drops that are already dry (never
    // wet, or dried before) do not end the drying.
    const bool canDry = wetState != 0 && dryState != 3;
    for (size_t i = first; i < last; ++i) {
        Sprite* drop = waterDrops[i];
        if (drop->getOpacity() <= 4) continue;
        drop->setOpacity(static_cast<uint8_t>(drop->getOpacity() - kDryStep));
        if (canDry && drop->getOpacity() < 6) {
            dryState = 1;
            drop->setOpacity(0);
            return;
        }
    }
}

void HairSalon::decrease_opacity(float) {
    dryGroup(0, kGroupAEnd, wetStateA, dryStateA);
    dryGroup(kGroupAEnd, waterDrops.size(), wetStateB, dryStateB);
    if (dryStateA != 1 || dryStateB != 1) return;
    dryStateA = dryStateB = 3;
    scheduleCompletionCheck(0.5f);
    scheduleOnce(
        kMoveHomeKey, [this](float dt) { move_to_original_place(dt); }, 0.1f);
    if (dryBurstShown == 0) {
        dryBurstShown = 1;
        particleLayer->ResetParticle(false, DesignPoint(396, 805), 0.1f);
    }
}

void HairSalon::scissorsMove() {
    settingPanel->HideSettingPanel();
    draggedTool->setPosition(touchPoint);
    if (!draggedTool->getBoundingBox().intersectsRect(hintLayer->roundSprite->getBoundingBox()) ||
        hairIsCut != 0)
        return;
    hairIsCut = 1;
    pageMenu->setTouchEnabled(false);
    scheduleCompletionCheck(2.8f);
    hintLayer->HideRoundHint();
    PlayEffect(kCutSound);
    const Vec2 at = DesignPoint(332, 196);
    draggedTool->setPosition(at);
    draggedTool->runAction(Sequence::create(
        {DelayTime::create(1.0f),
         Spawn::create({Flip::createX(true), MoveTo::create(1.0f, at + Vec2(350 * POSX(), 0))})}));
    queueSound(2.0f, [this] { cut_hair2(); });  // the second lock as the scissors end their move
    Touch_Enabled(2.8f);
    particleLayer->ResetParticle(false, DesignPoint(195, 334), 0.5f);
    draggedTool->runAction(Frames({"HS_Use_Tool_5.png", "HS_Use_Tool_5_1.png"}, 0.5f));
    cutHairPiece1->runAction(
        Sequence::create({MoveBy::create(0.5f, {0, -190 * POSY()}), Hide::create()}));
    unschedule(kMoveHomeKey);
    scheduleOnce(
        kMoveHomeKey, [this](float dt) { move_to_original_place(dt); }, 2.5f);
}

void HairSalon::cut_hair2() {
    cutHairPiece2->runAction(
        Sequence::create({MoveBy::create(0.5f, {0, -190 * POSY()}), Hide::create()}));
    particleLayer->ResetParticle(false, DesignPoint(500, 358), 0.5f);
    PlayEffect(kCutSound);
    toolSprites[kScissorsTool - 1]->setOpacity(150);
    voiceIndex = RandomChoice(kCutCompliment, kCutChoices);
    appreciation_sound();
}

void HairSalon::sprayMove() {
    settingPanel->HideSettingPanel();
    draggedTool->setPosition(touchPoint);
    if (!RectAt(touchPoint, 50, 100).intersectsRect(hintLayer->roundSprite->getBoundingBox()))
        return;
    sprayDone = 1;
    scheduleCompletionCheck(7.0f);
    StartGuardedSound(SpraySound);
    hintLayer->HideRoundHint();
    const Vec2 at = DesignPoint(600, 215);
    draggedTool->setPosition(at);
    Touch_Enabled(7.0f);
    // As the path ends: the compliment, then the burst.
    queueSound(6.7f, [this] { play_sound_spray(); });
    particleLayer->ResetParticle(false, DesignPoint(396, 805), 6.7f);
    pageMenu->setTouchEnabled(false);
    auto along = [at](float dx, float dy) { return at + Vec2(dx * POSX(), dy * POSY()); };
    draggedTool->runAction(Sequence::create(
        {MoveTo::create(1.0f, along(20, 50)), MoveTo::create(1.9f, along(50, 450)),
         MoveTo::create(1.9f, along(-350, 450)), MoveTo::create(1.9f, along(-350, -150))}));
    for (Sprite* star : stars) {
        star->setOpacity(0);
        star->runAction(FadeIn::create(6.7f));
    }
    unschedule(kMoveHomeKey);
    scheduleOnce(
        kMoveHomeKey, [this](float dt) { move_to_original_place(dt); }, 6.7f);
}

void HairSalon::play_sound_spray() {
    voiceIndex = RandomChoice(kSprayCompliment, kSprayChoices);
    appreciation_sound();
}
