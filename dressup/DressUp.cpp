#include "dressup/DressUp.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Compliments.h"
#include "app/GameState.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/EntryActions.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

using namespace engine;

using namespace plumora;

// ---- the girl ------------------------------------------------------------------------------
// How a layer's selection shows it.
enum class Shown {
    Always,      // the picture of the selection, or the first picture while it is 0
    WhenChosen,  // hidden while the selection is 0
    Dye,         // like Always, but seen only while a dye is applied, in its colour
};

// Her layers in the order they are built (equal z-orders draw in this order). Every family is
// drawn for the point it stands on, so any combination of pictures makes one girl.
struct DressUp::GirlLayerRow {
    Sprite* DressUp::*sprite;
    const char* file;
    float x, y;
    int z;
    int* selection;        // null: fixed
    const char* numbered;  // the picture of item n
    Shown shown;
};

namespace {

using GirlLayerRow = DressUp::GirlLayerRow;
constexpr GirlLayerRow kGirlLayers[] = {
    {&DressUp::backHairSprite, "Drsp_Back_Hair_1.png", 375, 833, 0, &Wh_Hair,
     "Drsp_Back_Hair_%d.png", Shown::Always},
    {&DressUp::backDyeSprite, "Drsp_Back_Gray_Hair_1.png", 375, 833, 0, &Wh_Hair,
     "Drsp_Back_Gray_Hair_%d.png", Shown::Dye},
    {&DressUp::eyeWhiteSprite, "Drsp_Default_Eye_White_Part.png", 376.2227f, 868.3047f, 0, nullptr,
     nullptr, Shown::Always},
    {&DressUp::eyeLensSprite, "Drsp_Default_Eye_Lance.png", 375.918f, 871, 0, &Wh_EyeColor,
     "Drsp_Eye_Lance_%d.png", Shown::Always},
    {&DressUp::bodySprite, "Drsp_Character_Body.png", 345.2188f, 491.5f, 0, nullptr, nullptr,
     Shown::Always},
    {&DressUp::eyeUpperSprite, "Drsp_Default_Eye_Up_Part.png", 376.5703f, 871.875f, 0, nullptr,
     nullptr, Shown::Always},
    {&DressUp::eyebrowSprite, "Drsp_Default_Eye_Brow.png", 376.8203f, 883.7891f, 0, &Wh_Eyebrow,
     "Drsp_Eye_Brow_%d.png", Shown::Always},
    {&DressUp::eyeLinerSprite, "Drsp_Default_Eye_Liner.png", 376.6094f, 869.4688f, 2, nullptr,
     nullptr, Shown::Always},
    {&DressUp::eyeLashSprite, "Drsp_Default_Eye_lash.png", 377, 870, 3, &Wh_Lash,
     "Drsp_Eye_lash_%d.png", Shown::Always},
    {&DressUp::frontHairSprite, "Drsp_Default_Hair.png", 375, 833, 9, &Wh_Hair,
     "Drsp_Front_Hair_%d.png", Shown::Always},
    {&DressUp::frontDyeSprite, "Drsp_Default_grascale.png", 374.4414f, 830, 11, &Wh_Hair,
     "Drsp_Front_Gray_Hair_%d.png", Shown::Dye},
    {&DressUp::lipsBackSprite, "Drsp_Lips_Back.png", 371.1406f, 822, 0, nullptr, nullptr,
     Shown::Always},
    {&DressUp::lipsSprite, "Drsp_Default_Lips.png", 376, 824, 0, &Wh_Lips, "Drsp_Lips_%d.png",
     Shown::Always},
    {&DressUp::bagSprite, "Drsp_Bag_4.png", 516.2773f, 397.6094f, 3, &Wh_Bag, "Drsp_Bag_%d.png",
     Shown::WhenChosen},
    {&DressUp::blushSprite, "Drsp_Blush_4.png", 373.3164f, 850.7734f, 0, &Wh_Blush,
     "Drsp_Blush_%d.png", Shown::WhenChosen},
    {&DressUp::earringSprite, "Drsp_Earring_1.png", 372, 823, 12, &Wh_Earring,
     "Drsp_Earring_%d.png", Shown::WhenChosen},
    {&DressUp::eyeShadowSprite, "Drsp_Eye_Shadow_1.png", 376.2656f, 875.707f, 0, &Wh_Shadow,
     "Drsp_Eye_Shadow_%d.png", Shown::WhenChosen},
    {&DressUp::handRingSprite, "Drsp_Hand_Ring_1.png", 350.918f, 626, 0, &Wh_Bracelet,
     "Drsp_Hand_Ring_%d.png", Shown::WhenChosen},
    {&DressUp::necklaceSprite, "Drsp_Neckleas_1.png", 372, 758, 3, &Wh_Neckless,
     "Drsp_Neckleas_%d.png", Shown::WhenChosen},
    {&DressUp::socksSprite, "Drsp_Socks_4.png", 381.6367f, 212.1094f, 0, &Wh_Shocks,
     "Drsp_Socks_%d.png", Shown::WhenChosen},
    {&DressUp::shoesSprite, "Drsp_Shoes_4.png", 393.1953f, 72.95703f, 0, &Wh_Shoes,
     "Drsp_Shoes_%d.png", Shown::WhenChosen},
    {&DressUp::bottomSprite, "Drsp_Bottom_8.png", 369, 355, 0, &Wh_Bottom, "Drsp_Bottom_%d.png",
     Shown::WhenChosen},
    {&DressUp::topSprite, "Drsp_Top_1.png", 388.1953f, 539.8203f, 0, &Wh_Top, "Drsp_Top_%d.png",
     Shown::WhenChosen},
    {&DressUp::dressSprite, "Drsp_Full_Dress_10.png", 387, 397, 0, &Wh_Dress,
     "Drsp_Full_Dress_%d.png", Shown::WhenChosen},
};
constexpr int kThumbnailZ = 7;
constexpr int kFlyingZ = 15;

const GirlLayerRow& GirlLayer(Sprite* DressUp::*sprite) {
    for (const GirlLayerRow& row : kGirlLayers)
        if (row.sprite == sprite) return row;
    return kGirlLayers[0];  // every worn sprite below is a row above
}

// ---- the wardrobe --------------------------------------------------------------------------
// One row per category k (index k - 1): its selection, its thumbnails, the layers an item is
// worn on (the first is where the copy flies and names itemImage), the categories it takes off,
// where its burst goes (the first worn layer when not fixed) and its own first-time voice.
struct CategoryRow {
    int* selection;
    const char* thumbnail;
    std::array<Sprite * DressUp::*, 4> worn;
    bool offShowsOwn;             // taken off, the layers go back to her own pictures (else hide)
    std::array<int, 2> excludes;  // categories taken off by wearing this one; 0: none
    bool fixedBurst;
    float burstX, burstY;
    const char* voice;  // null: none
    float voiceSeconds;
    bool DressUp::*voiceDone;
};
using DV = DressUp;
// clang-format off
constexpr CategoryRow kCategories[DV::kCategories] = {
    {&Wh_Dress, "Drsp_Thumb_Full_Dress_%d.png", {&DV::dressSprite}, false,
     {DV::kTop, DV::kBottom}, true, 361, 618, "LOVELY DRESS .mp3", 1.33f, &DV::dressVoiceDone},
    {&Wh_Hair, "Drsp_Thumb_Hair_%d.png",
     {&DV::frontHairSprite, &DV::frontDyeSprite, &DV::backHairSprite, &DV::backDyeSprite}, true,
     {}, false, 0, 0, nullptr, 0, nullptr},
    {&Wh_Top, "Drsp_Thumb_Top_%d.png", {&DV::topSprite}, false,
     {DV::kDress}, true, 362, 673, nullptr, 0, nullptr},
    {&Wh_Bottom, "Drsp_Thumb_Bottom_%d.png", {&DV::bottomSprite}, false,
     {DV::kDress}, false, 0, 0, nullptr, 0, nullptr},
    {&Wh_Bag, "Drsp_Thumb_Bag_%d.png", {&DV::bagSprite}, false,
     {}, false, 0, 0, "MY FAVORITE HAND BAG .mp3", 1.9f, &DV::bagVoiceDone},
    {&Wh_Bracelet, "Drsp_Thumb_Hand_Ring_%d.png", {&DV::handRingSprite}, false,
     {}, false, 0, 0, nullptr, 0, nullptr},
    {&Wh_Neckless, "Drsp_Thumb_Neckleas_%d.png", {&DV::necklaceSprite}, false,
     {}, false, 0, 0, "PERFECT NECKLESS.mp3", 1.36f, &DV::necklaceVoiceDone},
    {&Wh_Earring, "Drsp_Thumb_Earring_%d.png", {&DV::earringSprite}, false,
     {}, false, 0, 0, "GREAT EAR RINGS.mp3", 1.41f, &DV::earringVoiceDone},
    {&Wh_Shocks, "Drsp_Thumb_Socks_%d.png", {&DV::socksSprite}, false,
     {}, false, 0, 0, nullptr, 0, nullptr},
    {&Wh_Shoes, "Drsp_Thumb_Shoes_%d.png", {&DV::shoesSprite}, false,
     {}, false, 0, 0, nullptr, 0, nullptr},
};
// clang-format on
const CategoryRow& Category(int k) { return kCategories[static_cast<size_t>(k - 1)]; }

// The strips' places in design units; the right strip sits d (68 units, whole pixels) lower.
constexpr float kLeftSlotsY[] = {720, 600, 480, 360, 240};
constexpr float kLeftX = 70;
constexpr float kRightSlotsY[] = {804, 674, 544, 414, 284};
constexpr float kRightX = 712;
constexpr float kRightDrop = 68;

float RightDrop() { return std::trunc(kRightDrop * POSY()); }
Vec2 RightSlot(int entry) {  // entry 1..10
    return {kRightX * POSX(), kRightSlotsY[(entry - 1) % 5] * POSY() - RightDrop()};
}
Vec2 LeftSlot(int entry) { return DesignPoint(kLeftX, kLeftSlotsY[(entry - 1) % 5]); }
Vec2 ScaleP() { return {POSX(), POSY()}; }
Vec2 ScaleM() { return {MeanScale(), MeanScale()}; }

constexpr const char* kRandomVoiceKey = "playRandomCompliment";
constexpr const char* kVoiceFreeKey = "freeVoice";
constexpr const char* kButtonImage = "Drsp_Back_Button.png";
constexpr const char* kSelectedButtonImage = "Drsp_Back_Button_Selected.png";
constexpr float kFlightSeconds = 0.3f;

}  // namespace

// ---- scene ---------------------------------------------------------------------------------

bool DressUp::init() {
    if (!Layer::init()) return false;
    BeginScreen(false);
    tapSoundFile = "Drsp_Tap Button.mp3";
    scheduleOnce(
        "viewStart", [this](float dt) { viewStart(dt); }, 1.0f);
    demoClass::ORVPromotion_ShowHomeScreenPopup(false);
    TouchActiveDelay(kTouchGateSeconds);
    whichThumb = 1;

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);
    joinChain(kName);

    // The dress-up's previous button has a place of its own: lower, and on tablets further right.
    addSettingPanel(5000, {.previous = isIphone5 ? engine::Vec2(199, 600) : engine::Vec2(300, 612)});

    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    if (isIphone5) {
        background = Sprite::create("Drsp_Background-i-phone5.png");
    } else {
        background = Sprite::create("Drsp_Background-i-pad.png");
        background->setScale(POSX(), POSY());
    }
    background->setPosition(centre);
    addChild(background, 0);

    setSprite();
    FinishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_DressupView", .applyViewScaleNow = true});
    return true;
}

void DressUp::setSprite() {
    const float m = MeanScale();
    // The top row keeps its place at the top edge on tall phones: the whole layer is lifted by
    // the inset once, so the buttons are placed that much lower in it.
    const float topRowY = 957 * POSY() - static_cast<float>(I5_Height);
    doneButton = Sprite::create(kDoneImage);
    doneButton->setPosition(700 * POSX(), topRowY);
    doneButton->setScale(m);
    addChild(doneButton, 3);
    shareButton = Sprite::create("Setting_share.png");
    shareButton->setPosition(70 * POSX(), topRowY);
    shareButton->setScale(0);
    addChild(shareButton, 3);

    addCharacterLayer(5);
    Log::debug("DrespPlayisDyeApply=%d", isDyeApply);
    dressFromSelections();
    eyeFollow = EyeFollow(eyeLensSprite, DesignPoint(312, 770), isIphone5 ? 0.0075f : 0.008f);

    for (int k = 1; k <= kCategories; ++k) {
        Sprite* copy = Sprite::create(GirlLayer(Category(k).worn[0]).file);
        copy->setPosition(kParkedAt, kParkedAt);
        copy->setScale(0);
        characterLayer->addChild(copy, kFlyingZ);
        flyingItems[static_cast<size_t>(k)] = copy;
    }

    createLeftPanel();
    createSubPanels();
    whichThumb = 1;
    subpanelEntry();
}

void DressUp::dressFromSelections() {
    // A dress is worn instead of a top and a bottom: what is stored is what she wears.
    if (Wh_Dress != 0) Wh_Top = Wh_Bottom = 0;
    for (const GirlLayerRow& row : kGirlLayers) {
        const int n = row.selection ? *row.selection : 0;
        // Item n's picture has the size and point of the layer's own, so a stored choice is built
        // in at once and the layer's own picture is not read for nothing.
        Sprite* layer = Sprite::create(n != 0 ? Numbered(row.numbered, n) : std::string(row.file));
        layer->setScale(POSX(), POSY());
        layer->setPosition(DesignPoint(row.x, row.y));
        characterLayer->addChild(layer, row.z);
        this->*row.sprite = layer;
        switch (row.shown) {
            case Shown::Always:
                break;
            case Shown::WhenChosen:
                layer->setVisible(n != 0);
                break;
            case Shown::Dye:
                layer->setColor({static_cast<uint8_t>(ColorCode_R),
                                 static_cast<uint8_t>(ColorCode_G),
                                 static_cast<uint8_t>(ColorCode_B)});
                if (isDyeApply != 0)
                    layer->setScale(POSX(), POSY());
                else
                    layer->setScale(0);
                break;
        }
    }
}

void DressUp::viewStart(float) { PlayEffect(kWelcomeVoice); }

bool DressUp::sharing() const {
    return ActivityScreen::sharing() || shareButton->getNumberOfRunningActions() > 0;
}

// ---- wardrobe ------------------------------------------------------------------------------

void DressUp::createLeftPanel() {
    auto arrow = [this](const char* file, Vec2 at, uint8_t opacity) {
        Sprite* a = Sprite::create(file);
        a->setPosition(at);
        a->setScale(POSX(), POSY());
        a->setOpacity(opacity);
        addChild(a, kThumbnailZ);
        return a;
    };
    categoryUpArrow = arrow("Up_Button_main.png", DesignPoint(70, 836), 150);
    categoryDownArrow = arrow("Down_Button_main.png", DesignPoint(70, 125), 255);
    categoryArea = Sprite::create("SubPanelBg.png");
    categoryArea->setPosition(DesignPoint(47, 508));
    categoryArea->setScale(POSX(), POSY());
    categoryArea->setVisible(false);  // only its box: the left strip's tap area
    addChild(categoryArea, 3);

    const float m = MeanScale();
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = Sprite::create(kButtonImage);
        button->setScale(k <= 5 ? m : 0);
        button->setPosition(LeftSlot(k));
        button->setTag(100 + k);
        addChild(button, kThumbnailZ);
        Log::debug("button %d at %.0f,%.0f", k, button->getPositionX(), button->getPositionY());
        EntryActions::EntryAction(button, 1.3f, 0.2f * static_cast<float>(k - 1), EnterFromLeft);
        Sprite* icon = Sprite::create(Numbered("Tool_%d.png", k));
        const Size size = button->getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
        button->addChild(icon, kThumbnailZ);
        categoryButtons[static_cast<size_t>(k)] = button;
    }
    categoryButtons[static_cast<size_t>(whichThumb)]->setTexture(kSelectedButtonImage);
}

void DressUp::createSubPanels() {
    const float d = RightDrop();
    auto arrow = [this, d](const char* file, float x, float y, uint8_t opacity) {
        Sprite* a = Sprite::create(file);
        a->setPosition(x * POSX(), y * POSY() - d);
        a->setScale(POSX(), POSY());
        a->setOpacity(opacity);
        addChild(a, kThumbnailZ);
        return a;
    };
    itemUpArrow = arrow("Up_Button.png", 713, 905, 150);
    itemDownArrow = arrow("Down_Button.png", 713, 155, 255);
    itemPanel = Sprite::create("SubPanelBg.png");
    itemPanel->setPosition(700 * POSX(), 530 * POSY() - d);
    itemPanel->setScale(POSX(), 0.8f * POSY());
    addChild(itemPanel, 3);

    for (int i = 1; i <= kItems; ++i) {
        for (int k = 1; k <= kCategories; ++k) {
            Sprite* thumb = Sprite::create(Numbered(Category(k).thumbnail, i));
            thumb->setScale(0);
            thumb->setTag(100 * k + i);
            thumb->setPosition(RightSlot(i));
            // The last hair style is drawn over its neighbours.
            addChild(thumb, k == kHair && i == kItems ? kThumbnailZ + 1 : kThumbnailZ);
            thumbnails[static_cast<size_t>(k)][static_cast<size_t>(i - 1)] = thumb;
        }
    }
}

std::span<Sprite* const> DressUp::categoryThumbnails() const {
    return thumbnails[static_cast<size_t>(whichThumb)];
}

std::span<Sprite* const> DressUp::ShownHalf(std::span<Sprite* const> list, bool secondHalf) {
    return list.subspan(secondHalf ? 5 : 0, 5);
}

std::span<Sprite* const> DressUp::buttons() const {
    return std::span<Sprite* const>(categoryButtons).subspan(1);
}

void DressUp::subpanelEntry() {
    itemUpArrow->setOpacity(150);
    itemDownArrow->setOpacity(255);
    std::span<Sprite* const> list = categoryThumbnails();
    for (size_t j = 0; j < 5; ++j) {
        list[j]->stopAllActions();
        list[j]->setScale(POSX(), POSY());
        EntryActions::EntryAction(list[j], 0.7f, 0, EnterFromRight);
    }
}

void DressUp::subpanelExit() {
    // An arrow's scaling that is still running would grow the old items back over the new ones.
    for (Sprite* thumb : categoryThumbnails()) {
        thumb->stopAllActions();
        thumb->setScale(0);
    }
}

void DressUp::showHalf(std::span<Sprite* const> list, bool secondHalf, Vec2 shownScale) {
    for (size_t j = 0; j < 5; ++j) {
        Sprite* leaving = list[secondHalf ? j : j + 5];
        Sprite* coming = list[secondHalf ? j + 5 : j];
        // A half still scaling from a quick tap before gives way to this one.
        leaving->stopAllActions();
        coming->stopAllActions();
        leaving->runAction(ScaleTo::create(0.2f, 0));
        coming->runAction(ScaleTo::create(0.2f, shownScale.x, shownScale.y));
    }
}

void DressUp::downClk(std::span<Sprite* const> list, Vec2 shownScale) {
    showHalf(list, true, shownScale);
}

void DressUp::upClk(std::span<Sprite* const> list, Vec2 shownScale) {
    showHalf(list, false, shownScale);
}

bool DressUp::arrowTap(Sprite* arrow, Sprite* other, std::span<Sprite* const> list, bool down,
                       Vec2 shownScale) {
    if (arrow->getOpacity() != 255 || !arrow->boundingBoxContains(touchPoint)) return false;
    PlayEffect(kArrowSound);
    EntryActions::EntryAction(arrow, 0.2f, 0, PressShrink);
    if (down)
        downClk(list, shownScale);
    else
        upClk(list, shownScale);
    arrow->setOpacity(150);
    other->setOpacity(255);
    return true;
}

void DressUp::LeftmenuClk(Sprite* button) {
    const int k = button->getTag() - 100;
    if (k == whichThumb) return;
    TapSound();
    TouchActiveDelay(0.4f);
    const float m = MeanScale();
    button->runAction(
        Sequence::create({ScaleTo::create(0.1f, 0.7f * m), ScaleTo::create(0.1f, m)}));
    categoryButtons[static_cast<size_t>(whichThumb)]->setTexture(kButtonImage);
    button->setTexture(kSelectedButtonImage);
    subpanelExit();
    whichThumb = k;
    Log::debug("whichThumb=%d", whichThumb);
    subpanelEntry();
}

void DressUp::setToolsVisible(bool visible) {
    itemPanel->setVisible(visible);
    // Whatever is still scaling must not bring a strip back or keep it away.
    for (Sprite* node : {categoryUpArrow, categoryDownArrow, itemUpArrow, itemDownArrow}) {
        node->stopAllActions();
        node->setScale(visible ? POSX() : 0, visible ? POSY() : 0);
    }
    for (Sprite* button : buttons()) {
        button->stopAllActions();
        button->setScale(0);
    }
    subpanelExit();
    if (!visible) return;
    // Back as the wardrobe starts: the first five categories and the selected one's first items.
    categoryUpArrow->setOpacity(150);
    categoryDownArrow->setOpacity(255);
    for (size_t k = 1; k <= 5; ++k) categoryButtons[k]->setScale(MeanScale());
    subpanelEntry();
}

// ---- wearing -------------------------------------------------------------------------------

void DressUp::wearTappedItem(std::span<Sprite* const> list) {
    // Every shown item can be worn, the last hair style too (it is only drawn higher).
    for (Sprite* thumb : list) {
        if (!thumb->boundingBoxContains(touchPoint)) continue;
        TapSound();
        TouchActiveDelay(0.5f);
        EntryActions::EntryAction(thumb, 0.2f, 0, PressShrink);
        const int k = whichThumb;
        const int n = thumb->getTag() - 100 * k;
        Log::debug("TAG=%d", n);
        int& worn = PrevItem[static_cast<size_t>(k)];
        if (worn == n) {
            worn = 0;
            takeOff(k);
            return;
        }
        worn = n;
        Log::debug("PrevItem[whichThumb]=%d", worn);
        if (triedCategory[static_cast<size_t>(k)] == 0) triedCategory[static_cast<size_t>(k)] = 1;

        // One voice at a time: a category's own voice waits for a free moment as a random one
        // does, and a random one that is pending gives way to it.
        const CategoryRow& row = Category(k);
        bool ownVoice = false;
        if (voiceBusy == 0) {
            unschedule(kRandomVoiceKey);
            if (row.voice && !(this->*row.voiceDone)) {
                voiceBusy = 1;
                ownVoice = true;
            } else {
                scheduleOnce(
                    kRandomVoiceKey, [this](float dt) { playRandomCompliment(dt); }, 0.3f);
            }
        }
        wear(k, n, thumb);
        if (ownVoice) {
            this->*row.voiceDone = true;
            PlayEffect(row.voice);
            scheduleOnce(
                kVoiceFreeKey, [this](float dt) { freeVoice(dt); }, row.voiceSeconds);
        }

        bool allTried = true;
        for (int c = 1; c <= kCategories; ++c)
            allTried = allTried && triedCategory[static_cast<size_t>(c)] == 1;
        if (allTried) {
            triedCategory[kDress] = triedCategory[kHair] = 2;
            IdlePulse(doneButton, MeanScale(), 1.0f);
        }
        return;
    }
}

void DressUp::takeOff(int k) {
    const CategoryRow& row = Category(k);
    *row.selection = 0;
    for (Sprite* DressUp::*member : row.worn) {
        if (!member) continue;
        Sprite* layer = this->*member;
        layer->stopAllActions();
        // The hair goes back to her own; clothes and jewellery come off.
        if (row.offShowsOwn)
            layer->setTexture(GirlLayer(member).file);
        else
            layer->setVisible(false);
    }
}

void DressUp::wear(int k, int n, Sprite* thumbnail) {
    const CategoryRow& row = Category(k);
    *row.selection = n;
    for (int other : row.excludes) {
        if (other == 0) continue;
        PrevItem[static_cast<size_t>(other)] = 0;
        *Category(other).selection = 0;
        Sprite* layer = this->*Category(other).worn[0];
        layer->stopAllActions();
        layer->setVisible(false);
    }
    itemImage = Numbered(GirlLayer(row.worn[0]).numbered, n);

    for (Sprite* DressUp::*member : row.worn) {
        if (!member) continue;
        Sprite* layer = this->*member;
        layer->stopAllActions();
        layer->runAction(Sequence::create(
            {ImageChangeAction::create(Numbered(GirlLayer(member).numbered, n), kFlightSeconds),
             Show::create()}));
    }

    // The copy starts on the thumbnail where it is seen: the slot converted into the squashed
    // character layer.
    Sprite* firstWorn = this->*row.worn[0];
    Sprite* copy = flyingItems[static_cast<size_t>(k)];
    copy->stopAllActions();
    copy->setScale(0);
    copy->setVisible(true);
    const Vec2 slot = RightSlot(thumbnail->getTag() - 100 * k);
    copy->setPosition(characterLayer->convertToNodeSpace(convertToWorldSpace(slot)));
    copy->setTexture(itemImage);
    copy->runAction(
        Sequence::create({Spawn::create({MoveTo::create(kFlightSeconds, firstWorn->getPosition()),
                                         ScaleTo::create(0.2f, POSX(), POSY())}),
                          Hide::create()}));

    // The burst lands on the item as it is seen.
    const Vec2 burstAt =
        row.fixedBurst
            ? DesignPoint(row.burstX, row.burstY)
            : convertToNodeSpace(characterLayer->convertToWorldSpace(firstWorn->getPosition()));
    particleLayer->ResetParticle1(false, burstAt, kFlightSeconds);
    runAction(Sequence::create(
        {DelayTime::create(kFlightSeconds), SoundCueAction::create(kSparkleSound, 1.5f)}));
}

void DressUp::playRandomCompliment(float) {
    const Compliment* voice = RandomCompliment();
    if (!voice || voiceBusy != 0) return;
    voiceBusy = PlayEffect(voice->file);
    scheduleOnce(
        kVoiceFreeKey, [this](float dt) { freeVoice(dt); }, voice->seconds);
}

void DressUp::freeVoice(float) {
    if (voiceBusy != 0) voiceBusy = 0;
}

// ---- finishing -----------------------------------------------------------------------------

void DressUp::donePressed() {
    doneButton->stopAllActions();
    EntryActions::EntryAction(doneButton, 0.1f, 0.1f, PressShrink);
    settingPanel->setVisible(false);
    if (lookFinished) {
        if (shareButton->getNumberOfRunningActions() > 0) {
            PlayEffect(kOtherButtonSound);
            return;
        }
        // The activities' way out: nothing of this visit (a pending voice, a timer) outlives it.
        leaveToSelection(true);
        return;
    }
    PlayEffect(kOtherButtonSound);
    PlayEffect(kReadyVoice);
    triedCategory[kDress] = triedCategory[kHair] = 3;
    particleLayer->ResetParticle(true, DesignPoint(384, 512), 0.5f);
    IdlePulse(doneButton, MeanScale(), 1.0f);
    lookFinished = true;
    shareButton->setScale(MeanScale());
    doneButton->setTexture(kMenuImage);
    setToolsVisible(false);
}

void DressUp::sharePressed() {
    PlayEffect(kOtherButtonSound);
    EntryActions::EntryAction(shareButton, 0.2f, 0, PressShrink);
    SaveAndShareScreen(this, {shareButton, doneButton, settingPanel}, *shareButton);
}

// ---- touches -------------------------------------------------------------------------------

void DressUp::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    // The share button, shown once the look is finished, lies over the hidden category strip's
    // box on tall phones: its whole box is its own.
    if (shareButton->boundingBoxContains(touchPoint) &&
        !doneButton->boundingBoxContains(touchPoint)) {
        if (shareButton->getNumberOfRunningActions() == 0) sharePressed();
        return;
    }
    if (arrowTap(itemDownArrow, itemUpArrow, categoryThumbnails(), true, ScaleP()) ||
        arrowTap(itemUpArrow, itemDownArrow, categoryThumbnails(), false, ScaleP()) ||
        arrowTap(categoryDownArrow, categoryUpArrow, buttons(), true, ScaleM()) ||
        arrowTap(categoryUpArrow, categoryDownArrow, buttons(), false, ScaleM()))
        return;
    if (itemPanel->boundingBoxContains(touchPoint)) {
        // Only the half the arrows show: one still shrinking away would grow back when pressed.
        wearTappedItem(ShownHalf(categoryThumbnails(), itemUpArrow->getOpacity() == 255));
        return;
    }
    if (categoryArea->boundingBoxContains(touchPoint)) {
        for (Sprite* button : ShownHalf(buttons(), categoryDownArrow->getOpacity() != 255)) {
            if (!button->boundingBoxContains(touchPoint)) continue;
            LeftmenuClk(button);
            break;
        }
        return;
    }
    if (doneButton->boundingBoxContains(touchPoint)) donePressed();
}

void DressUp::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    for (const Sprite* strip :
         {itemPanel, itemUpArrow, itemDownArrow, categoryUpArrow, categoryDownArrow, categoryArea})
        if (strip->boundingBoxContains(touchPoint)) return;
    eyeFollow.look(touchPoint);
}

void DressUp::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    eyeFollow.rest();
    Log::debug("POSX*%3.0f,POSY*%3.0f", touchPoint.x, touchPoint.y);
}

nlohmann::json DressUp::describeProgress() const {
    auto byCategory = [](const std::array<int, 11>& values) {
        return std::vector<int>(values.begin() + 1, values.end());
    };
    return {
        {"whichThumb", whichThumb},
        {"PrevItem", byCategory(PrevItem)},
        {"triedCategory", byCategory(triedCategory)},
        {"voiceBusy", voiceBusy},
        {"dressVoiceDone", dressVoiceDone},
        {"bagVoiceDone", bagVoiceDone},
        {"necklaceVoiceDone", necklaceVoiceDone},
        {"earringVoiceDone", earringVoiceDone},
        {"itemImage", itemImage},
        {"lookFinished", lookFinished},
    };
}
