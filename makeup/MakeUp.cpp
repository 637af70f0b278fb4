#include "makeup/MakeUp.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Compliments.h"
#include "app/GameState.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/media/Audio.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/EntryActions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

using namespace engine;

using namespace plumora;

namespace {

// ---- the girl ----------------------------------------------------------------------------------
// Her layers in the order they are built, on the close-up figure shared with the hair salon: each
// picture is drawn for the point its sprite stands on, so the layers line up whatever their sizes,
// and the pictures one sprite swaps between (its default and the items of its category) share
// size and point. A layer that a category changes shows item n of the stored selection as
// `applied` with n, and its own file when nothing is chosen.
struct GirlLayerRow {
    Sprite* MakeUp::*sprite;
    const char* file;
    float x, y;
    bool meanScale;  // the uniform scale m rather than (POSX, POSY)
    float scale;     // times that; 0: hidden until dyed
    int z;
    int category;  // 0: no category changes it
    int* selection;
    const char* applied;
};
constexpr GirlLayerRow kGirlLayers[] = {
    {&MakeUp::hairBackSprite, "makeup_HairClr_Back_1.png", 381, 517, true, 1, 0, 8, &Wh_Hair,
     "makeup_HairClr_Back_%d.png"},
    {&MakeUp::dyeBackHair, "makeup_Hair_Back_1.png", 381, 516, false, 0, 0, 8, &Wh_Hair,
     "makeup_Hair_Back_%d.png"},
    {&MakeUp::bodySprite, "HS_Character.png", 384, 512, false, 1, 3, 0, nullptr, nullptr},
    {&MakeUp::lipsBackSprite, "HS_Lips_Back.png", 387, 431, true, 1, 3, 0, nullptr, nullptr},
    {&MakeUp::lipsSprite, "HS_Default_Lips.png", 387, 431, true, 1, 3, 3, &Wh_Lips,
     "makeup_lip_%d.png"},
    {&MakeUp::eyebrowSprite, "HS_Eye_Brow.png", 385, 637, true, 1, 3, 7, &Wh_Eyebrow,
     "makeup_Eye_brow_%d.png"},
    {&MakeUp::hairFrontSprite, "Makup_HS_Simple.png", 383, 452, false, 1, 6, 8, &Wh_Hair,
     "makeup_HairClr_Front_%d.png"},
    {&MakeUp::dyeFrontHair, "Makup_HS_grayscale.png", 383, 452, false, 0, 6, 8, &Wh_Hair,
     "makeup_Hair_Front_%d.png"},
    {&MakeUp::eyeWhiteSprite, "HS_Eye_White.png", 387, 592, false, 1, 1, 0, nullptr, nullptr},
    {&MakeUp::eyeUpperSprite, "HS_Eye_Up_Part.png", 384, 594, false, 1, 4, 0, nullptr, nullptr},
    {&MakeUp::eyeLensSprite, "Makeup_HS_Eye_lance.png", 386, 590, false, 1, 1, 4, &Wh_EyeColor,
     "makeup_Eye_lance_%d.png"},
    {&MakeUp::eyeClosedSprite, "HS_Eye_close.png", 386, 593, true, 1, 6, 0, nullptr, nullptr},
    {&MakeUp::eyeShadowSprite, "makeup_Eye_shadow_Default.png", 384.5547f, 599.668f, false, 1, 4, 5,
     &Wh_Shadow, "makeup_Eye_shadow_%d.png"},
    {&MakeUp::eyeLinerSprite, "Makeup_HS_Eye_Liner.png", 385, 595, false, 1, 5, 0, nullptr,
     nullptr},
    {&MakeUp::eyeLashSprite, "Makeup_HS_Eye_Lash.png", 385, 595, false, 0.97f, 5, 6, &Wh_Lash,
     "makeup_Eye_lash_%d.png"},
    {&MakeUp::blushSprite, "makeup_blush_Default.png", 386.4688f, 531, false, 1, 5, 1, &Wh_Blush,
     "makeup_blush_%d.png"},
    {&MakeUp::earringSprite, "makeup_Earring_Default.png", 386.1953f, 427.6367f, false, 1, 7, 2,
     &Wh_Earring, "makeup_Earring_%d.png"},
};
// ---- the categories -----------------------------------------------------------------------------
struct CategoryRow {
    const char* icon;
    float iconX, iconY;
    int page;          // of the bar
    const char* item;  // %d: the item number; the dye's bottles are one picture, tinted
    int items;
    float itemScale;  // absolute
    float spacing;
    const char* decoration;          // a child of each item, or null
    float decorationX, decorationY;  // negative: the centre of the item picture
    float decorationScaleY;
    int decorationZ;
    float menuLift;  // the item row's height over the panel's middle
    int* selection;  // null: the dye, stored when sprayed
    Sprite* MakeUp::*burstAt;
};
constexpr CategoryRow kCategories[MakeUp::kCategoryCount] = {
    {"makeup_icon_Blush.png", 175, 78, 1, "makeup_tool_blush_%d.png", 10, 0.7f, 120, nullptr, 0, 0,
     1, 0, -10, &Wh_Blush, &MakeUp::blushSprite},
    {"makeup_icon_Ear-ring.png", 388, 112, 1, "makeup_tool_Earring_%d.png", 10, 1, 120, "stand.png",
     62, 50, 0.5f, 0, -10, &Wh_Earring, &MakeUp::earringSprite},
    {"makeup_icon_lips.png", 591, 108, 1, "makeup_tool_lips_stick_%d.png", 10, 1, 120, nullptr, 0,
     0, 1, 0, -10, &Wh_Lips, &MakeUp::lipsSprite},
    {"makeup_icon_Eye-colour.png", 223, 70, 2, "makeup_tool_eye_lance_%d.png", 10, 0.6f, 121,
     nullptr, 0, 0, 1, 0, -10, &Wh_EyeColor, &MakeUp::eyeLensSprite},
    {"makeup_icon_Eye-shadow.png", 522, 71, 2, "makeup_tool_Eye-Shadow_%d.png", 10, 0.7f, 125,
     "makeup_tool_Button.png", 78, 43, 1, -1, -10, &Wh_Shadow, &MakeUp::eyeShadowSprite},
    {"makeup_icon_Eye-lash.png", 191, 117, 3, "makeup_tool_Eye_Lash_%d.png", 10, 0.8f, 120, nullptr,
     0, 0, 1, 0, -10, &Wh_Lash, &MakeUp::eyeLashSprite},
    {"makeup_icon_eye_brow.png", 376, 68, 3, "makeup_tool_Eye_Brow_%d.png", 10, 0.7f, 125,
     "makeup_tool_Button.png", 78, 33, 1, -1, -10, &Wh_Eyebrow, &MakeUp::eyebrowSprite},
    {"makeup_icon_Comb.png", 572, 82, 3, "makeup_tool_Hair_%d.png", 9, 0.5f, 120,
     "makeup_tool_stachu.png", 92, 100, 1, -1, 5, &Wh_Hair, &MakeUp::hairFrontSprite},
    {"makeup_icon_Hair_Spray_Tool.png", 384, 115, 4, "colour_bottle.png", 10, 0.5f, 120,
     "colour_bottle_cap.png", -1, -1, 1, -1, 5, nullptr, &MakeUp::hairFrontSprite},
};
const CategoryRow& Category(int c) { return kCategories[static_cast<size_t>(c - 1)]; }

// How long the completion voice keeps the compliments quiet.
constexpr float kCompleteVoiceSeconds = 2.4f;

constexpr const char* kAllowClickKey = "setAllowedClick";
constexpr const char* kLevelCompleteKey = "level_complete";
constexpr const char* kRandomVoiceKey = "playRandomCompliment";
constexpr const char* kVoiceDoneKey = "freeVoice";
constexpr float kBounceSeconds = 0.2f;
constexpr float kSprayStrokeGap = 1.02f;  // the hiss restarts at most this often
constexpr uint8_t kDyeStep = 2;
constexpr uint8_t kDyeFull = 252;  // finished once above
constexpr float kHintX1 = 194, kHintY1 = 751, kHintX2 = 537, kHintY2 = 841;

void SetShown(MenuItemImage* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

}  // namespace

// ---- scene -------------------------------------------------------------------------------------

bool MakeUp::init() {
    if (!Layer::init()) return false;
    BeginScreen(false);
    tapSoundFile = "Drsp_Tap Button.mp3";
    joinChain(kName);
    demoClass::ORVPromotion_ShowHomeScreenPopup(false);
    clickLockBase = 0.5f;

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);
    // The make-up's next button stands a little lower than the other activities'.
    addSettingPanel(100, {.next = {820, 723}});
    settingPanel->KeepTopRowInWindow();

    // The top row stays at the top edge on tall phones: the view is lifted by the inset, so the
    // button stands that much lower in it (raised once more it would leave the window).
    homeButton = Sprite::create("Setting_menu.png");
    homeButton->setPosition(60 * POSX(), 970 * POSY() - static_cast<float>(I5_Height));
    homeButton->setScale(POSX(), POSY());
    addChild(homeButton, 150);

    hintLayer = HintAnimation::create();
    addChild(hintLayer, 30);
    TouchActiveDelay(2.75f);
    scheduleOnce(
        "viewStart", [this](float dt) { viewStart(dt); }, 1.0f);

    background = AddRoomBackground(this, "Hair_Saloon_Background_i-pad.png",
                                   "Hair_Saloon_Background_i-phone.png");

    createCharacter();
    Back_ground_setup();
    CreateRightPanel();
    FinishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_MakeUp_View", .applyViewScaleNow = true});
    return true;
}

void MakeUp::createCharacter() {
    categoryPage = 1;
    currentCategory = 0;
    addCharacterLayer(0);
    for (const GirlLayerRow& row : kGirlLayers) {
        // A stored choice is built in at once (its picture has the size of the layer's own), so
        // the default picture is not read for nothing.
        const bool chosen = row.selection && *row.selection != 0;
        Sprite* layer =
            Sprite::create(chosen ? Numbered(row.applied, *row.selection) : std::string(row.file));
        if (row.meanScale)
            layer->setScale(MeanScale() * row.scale);
        else
            layer->setScale(POSX() * row.scale, POSY() * row.scale);
        layer->setPosition(DesignPoint(row.x, row.y));
        characterLayer->addChild(layer, row.z);
        this->*row.sprite = layer;
    }
    eyeClosedSprite->setVisible(false);
    eyeFollow = EyeFollow(eyeLensSprite, DesignPoint(312, 770), isIphone5 ? 0.0075f : 0.0085f);
    showStoredDye();
}

void MakeUp::showStoredDye() {
    for (Sprite* dye : {dyeFrontHair, dyeBackHair}) {
        if (isDyeApply == 0) {
            dye->setScale(0);
            continue;
        }
        dye->setScale(POSX(), POSY());
        dye->setOpacity(255);
        dye->setColor({static_cast<uint8_t>(ColorCode_R), static_cast<uint8_t>(ColorCode_G),
                       static_cast<uint8_t>(ColorCode_B)});
    }
}

void MakeUp::viewStart(float) { PlayEffect(kWelcomeVoice); }

void MakeUp::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    if (homeButton->boundingBoxContains(touchPoint)) leaveToSelection(true);
}

void MakeUp::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    eyeFollow.look(touchPoint);
    if (sprayState == kSpraying) SprayStep();
}

void MakeUp::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ReadTouch(touches);
    eyeFollow.rest();
    if (sprayState == kSpraying) SprayEnd();
}

// ---- bar and item panel -------------------------------------------------------------------------

MenuItemImage* MakeUp::makeArrow(const char* file, int tag, uint8_t opacity,
                                 MenuItem::Callback callback) {
    MenuItemImage* arrow = MenuItemImage::create(file, file, std::move(callback));
    arrow->setScale(MeanScale());
    arrow->setTag(tag);
    arrow->setOpacity(opacity);
    return arrow;
}

void MakeUp::Back_ground_setup() {
    const float m = MeanScale();
    const float inset = static_cast<float>(I5_Height);
    bottomPanel = Sprite::create("Bottom_Panel.png");
    bottomPanel->setScale(POSX(), POSY());
    bottomPanel->setAnchorPoint({0.5f, 0});
    bottomPanel->setPosition(384 * POSX(), -inset);
    addChild(bottomPanel, 2);

    auto turnPage = [this](MenuItem* arrow) { onClickNextPrevious(arrow); };
    categoryPrevButton = makeArrow("Prev_Button.png", kCategoryPrevTag, 150, turnPage);
    categoryNextButton = makeArrow("Next_Button.png", kCategoryNextTag, 255, turnPage);
    categoryArrowMenu = Menu::create({categoryPrevButton, categoryNextButton});
    addChild(categoryArrowMenu, 2);
    categoryArrowMenu->setPosition(384 * POSX(), 87 * POSY() - inset);
    categoryArrowMenu->alignItemsHorizontallyWithPadding(580 * POSX());

    categoryMenu = Menu::create();
    for (int c = 1; c <= kCategoryCount; ++c) {
        const CategoryRow& row = Category(c);
        MenuItemImage* icon = MenuItemImage::create(
            row.icon, "", [this](MenuItem* sender) { onClickBottomPanel(sender); });
        icon->setScale(m);
        icon->setPosition(row.iconX * POSX(), row.iconY * POSY() - inset);
        icon->setTag(c);
        SetShown(icon, row.page == 1);
        categoryMenu->addChild(icon);
        categoryIcons[static_cast<size_t>(c)] = icon;
    }
    categoryMenu->setPosition(0, 0);
    addChild(categoryMenu, 3);

    sprayTool = Sprite::create("Hair_Spray_Tool_Use.png");
    sprayTool->setPosition(kParkedAt, kParkedAt);
    sprayTool->setScale(POSX(), POSY());
    characterLayer->addChild(sprayTool, 55);
}

void MakeUp::CreateRightPanel() {
    const float m = MeanScale();
    const float inset = static_cast<float>(I5_Height);
    itemPanel = Sprite::create("Bottom_Panel.png");
    itemPanel->setScale(POSX(), POSY());
    itemPanel->setPosition(384 * POSX(), -inset);
    itemPanel->setAnchorPoint({0.5f, 0});
    addChild(itemPanel, 2);
    itemPanel->setVisible(false);
    const Size panel = itemPanel->getContentSize();

    closeButton = MenuItemImage::create("Setting_Close.png", "Setting_Close.png",
                                        [this](MenuItem* sender) { onClickBottomClose(sender); });
    closeButton->setScale(m);
    Menu* closeMenu = Menu::create({closeButton});
    closeMenu->setPosition(panel.width - 60 - static_cast<float>(I5_Width) * POSX(),
                           panel.height + 30 * POSY() + inset);
    itemPanel->addChild(closeMenu);

    auto turnPage = [this](MenuItem* arrow) { onClickUpDown(arrow); };
    itemPrevButton = makeArrow("Prev_Button.png", kItemPrevTag, 150, turnPage);
    itemNextButton = makeArrow("Next_Button.png", kItemNextTag, 255, turnPage);
    Menu* arrows = Menu::create({itemPrevButton, itemNextButton});
    itemPanel->addChild(arrows, 2);
    arrows->setPosition(panel.width / 2, panel.height / 2);
    arrows->alignItemsHorizontallyWithPadding(580 * POSX());

    for (int c = 1; c <= kCategoryCount; ++c) {
        const CategoryRow& row = Category(c);
        Menu* menu = Menu::create();
        for (int n = 1; n <= row.items; ++n) {
            const std::string file = Numbered(row.item, n);
            MenuItemImage* item = MenuItemImage::create(file, "", [this, c](MenuItem* sender) {
                if (c == kDyeCategory)
                    HairDyeAction(sender);
                else
                    ItemAction(c, sender);
            });
            item->setScale(row.itemScale);
            item->setTag(n);
            item->setPosition(static_cast<float>((n - 1) % 5) * row.spacing, 0);
            item->setVisible(n <= 5);
            if (c == kDyeCategory) item->setColor(dyeColours[static_cast<size_t>(n)]);
            if (row.decoration) {
                Sprite* decoration = Sprite::create(row.decoration);
                const Size size = item->getContentSize();
                decoration->setPosition(row.decorationX < 0 ? size.width / 2 : row.decorationX,
                                        row.decorationY < 0 ? size.height / 2 : row.decorationY);
                decoration->setScaleY(row.decorationScaleY);
                item->addChild(decoration, row.decorationZ);
            }
            menu->addChild(item);
            itemButtons[static_cast<size_t>(c)][static_cast<size_t>(n)] = item;
        }
        itemPanel->addChild(menu, 3);
        menu->setPosition(135, panel.height / 2 + row.menuLift);
        itemMenus[static_cast<size_t>(c)] = menu;
    }
}

void MakeUp::lockClicks(float seconds) {
    clickLocked = true;
    unschedule(kAllowClickKey);
    scheduleOnce(
        kAllowClickKey, [this](float dt) { setAllowedClick(dt); }, seconds);
}

void MakeUp::setAllowedClick(float) { clickLocked = false; }

void MakeUp::bounce(Node* node, float scale) {
    node->runAction(Sequence::create({ScaleTo::create(kBounceSeconds, 1.2f * scale),
                                      ScaleTo::create(kBounceSeconds, 0.8f * scale),
                                      ScaleTo::create(kBounceSeconds, scale)}));
}

// The icons of categoryPage come in (one after the other when `slideIn`), the others go.
void MakeUp::showBarPage(bool slideIn) {
    for (int c = 1; c <= kCategoryCount; ++c)
        SetShown(categoryIcons[static_cast<size_t>(c)], false);
    int k = 0;
    for (int c = 1; c <= kCategoryCount; ++c) {
        if (Category(c).page != categoryPage) continue;
        MenuItemImage* icon = categoryIcons[static_cast<size_t>(c)];
        SetShown(icon, true);
        ++k;
        if (slideIn)
            EntryActions::EntryAction(icon, 0.2f, 0.1f * static_cast<float>(k), EnterFromBottom);
    }
}

void MakeUp::onClickBottomPanel(MenuItem* icon) {
    if (icon->getOpacity() <= 160 || icon->getNumberOfRunningActions() > 0 || clickLocked) return;
    for (int c = 1; c <= kCategoryCount; ++c) {
        MenuItemImage* each = categoryIcons[static_cast<size_t>(c)];
        EntryActions::EntryAction(each, 0.2f, 0.1f, EnterFromBottom);
        SetShown(each, false);
    }
    bounce(icon, MeanScale());
    currentCategory = icon->getTag();
    TapSound();
    RightPanelEntryEffect(currentCategory);
}

void MakeUp::RightPanelEntryEffect(int category) {
    itemPanel->setPosition(384 * POSX(), -static_cast<float>(I5_Height));
    if (category == kDyeCategory) DyeSetUp();
    itemPanel->setVisible(true);
    runAction(Sequence::create({DelayTime::create(0), SoundCueAction::create(kEntrySound, 1)}));
    itemNextButton->setOpacity(255);
    itemPrevButton->setOpacity(150);
    HideItems();
    const auto& items = itemButtons[static_cast<size_t>(category)];
    for (int n = 1; n <= 5; ++n) {
        MenuItemImage* item = items[static_cast<size_t>(n)];
        SetShown(item, true);
        SetShown(items[static_cast<size_t>(n + 5)], false);
        EntryActions::EntryAction(item, 0.2f, 0.5f + 0.1f * static_cast<float>(n), EnterFromBottom);
    }
    runAction(Sequence::create({DelayTime::create(0.5f), SoundCueAction::create(kEntrySound, 1)}));
    lockClicks(1.5f);
}

void MakeUp::HideItems() {
    TouchActiveDelay(1.1f);
    for (const auto& items : itemButtons)
        for (MenuItemImage* item : items) SetShown(item, false);
}

void MakeUp::onClickNextPrevious(MenuItem* arrow) {
    if (arrow->getNumberOfRunningActions() > 0 || arrow->getOpacity() <= 160 || clickLocked) return;
    bounce(arrow, MeanScale());
    PlayEffect(kOtherButtonSound);
    lockClicks(1.0f);
    if (arrow->getTag() == kCategoryNextTag) {
        ++categoryPage;
        if (categoryPage == kPageCount) categoryNextButton->setOpacity(150);
        categoryPrevButton->setOpacity(255);
    } else {
        --categoryPage;
        if (categoryPage == 1) categoryPrevButton->setOpacity(150);
        categoryNextButton->setOpacity(255);
    }
    showBarPage(true);
}

void MakeUp::showItemPage(int page) {
    const auto& items = itemButtons[static_cast<size_t>(currentCategory)];
    for (int n = 1; n <= kMaxItems; ++n)
        SetShown(items[static_cast<size_t>(n)], (n > 5) == (page == 2));
}

void MakeUp::stopBottlePulses() {
    for (MenuItemImage* bottle : itemButtons[kDyeCategory]) {
        if (!bottle) continue;
        bottle->stopAllActions();
        bottle->setScale(Category(kDyeCategory).itemScale);
    }
}

void MakeUp::onClickUpDown(MenuItem* arrow) {
    if (itemPrevButton->getNumberOfRunningActions() > 0 ||
        itemNextButton->getNumberOfRunningActions() > 0 || arrow->getOpacity() <= 160 ||
        currentCategory == 0 || clickLocked)
        return;
    bounce(arrow, 1);
    PlayEffect(kOtherButtonSound);
    stopBottlePulses();
    const bool next = arrow->getTag() == kItemNextTag;
    itemNextButton->setOpacity(next ? 150 : 255);
    itemPrevButton->setOpacity(next ? 255 : 150);
    showItemPage(next ? 2 : 1);
}

void MakeUp::onClickBottomClose(MenuItem*) {
    if (clickLocked) return;
    PlayEffect(kOtherButtonSound);
    // A dye not sprayed to the end is not kept: the hair goes back to what is stored.
    if (sprayState == kSpraying) showStoredDye();
    sprayState = kNoDyeJob;
    stopBottlePulses();
    if (itemPanel->getNumberOfRunningActions() == 0) {
        itemPanel->setLocalZOrder(2);
        EntryActions::EntryAction(itemPanel, 0, 0, ExitToBottom);
        categoryPrevButton->setOpacity(categoryPage == 1 ? 150 : 255);
        categoryNextButton->setOpacity(categoryPage == kPageCount ? 150 : 255);
        showBarPage(true);
        hintLayer->HideHint();
    }
    lockClicks(0.3f);
}

// ---- items --------------------------------------------------------------------------------------

void MakeUp::ItemAction(int category, MenuItem* item) {
    if (item->getNumberOfRunningActions() > 0 || clickLocked) return;
    const CategoryRow& row = Category(category);
    const size_t c = static_cast<size_t>(category);
    TapSound();
    const float k = item->getScaleX();
    if (category == 1)
        for (MenuItemImage* blush : itemButtons[c])
            if (blush) blush->setScale(k);
    const int n = item->getTag();
    selectedItem[c] = n;
    if (n != *row.selection) {
        applyPending[c] = 1;
        *row.selection = n;
        // Once per visit: the category's mark stays where completion left it.
        if (categoryDone[c] == 0) categoryDone[c] = 1;
        scheduleOnce(
            kLevelCompleteKey, [this](float dt) { level_complete(dt); }, 0.2f);
        if (voiceId == 0) {
            unschedule(kRandomVoiceKey);
            scheduleOnce(
                kRandomVoiceKey, [this](float dt) { playRandomCompliment(dt); }, 0.1f);
        }
    }
    item->runAction(Sequence::create({ScaleTo::create(0.1f, 0.5f * k), ScaleTo::create(0.1f, k)}));
    const bool apply = applyPending[c] == 1;
    if (apply && category == kHairCategory) {
        dyeFrontHair->setScale(0);
        dyeBackHair->setScale(0);
        isDyeApply = 0;
    }
    for (const GirlLayerRow& layer : kGirlLayers)
        if (layer.category == category)
            (this->*layer.sprite)->setTexture(apply ? Numbered(layer.applied, n) : layer.file);
    if (apply) {
        particleLayer->ResetParticle(false, burstPointOf(this->*row.burstAt), 0);
        applyPending[c] = 0;
        lockClicks(clickLockBase + 0.3f);
    } else {
        applyPending[c] = 1;
        *row.selection = 0;
    }
}

Vec2 MakeUp::burstPointOf(const Sprite* layer) const {
    return particleLayer->convertToNodeSpace(
        characterLayer->convertToWorldSpace(layer->getPosition()));
}

void MakeUp::level_complete(float) {
    for (int c = 1; c <= kCategoryCount; ++c)
        if (categoryDone[static_cast<size_t>(c)] != 1) return;
    for (int c = 1; c <= 3; ++c) categoryDone[static_cast<size_t>(c)] = 111;
    particleLayer->ResetParticle(true, DesignPoint(384, 512), 0.1f);
    IdlePulse(settingPanel->nextButton, MeanScale(), 1.0f);
    // Praise never overlaps: a compliment still playing is heard out first.
    unschedule(kRandomVoiceKey);
    if (voiceId != 0)
        completeVoicePending = true;
    else
        playCompleteVoice();
}

void MakeUp::playCompleteVoice() {
    completeVoicePending = false;
    voiceId = PlayEffect(kCompleteVoice);
    scheduleOnce(
        kVoiceDoneKey, [this](float dt) { freeVoice(dt); }, kCompleteVoiceSeconds);
}

void MakeUp::playRandomCompliment(float) {
    const Compliment* voice = RandomCompliment();
    if (!voice) return;
    voiceId = PlayEffect(voice->file);
    scheduleOnce(
        kVoiceDoneKey, [this](float dt) { freeVoice(dt); }, voice->seconds);
}

void MakeUp::freeVoice(float) {
    voiceId = 0;
    if (completeVoicePending) playCompleteVoice();
}

// ---- hair dye -----------------------------------------------------------------------------------

void MakeUp::pulseBottle(int bottle) {
    MenuItemImage* item = itemButtons[kDyeCategory][static_cast<size_t>(bottle)];
    item->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0), ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0.2f, 0.5f)})));
}

// The grey layers start over, transparent, in bottle `bottle`'s colour.
void MakeUp::startDye(int bottle) {
    sprayState = kSpraying;
    dyeBottle = bottle;
    for (Sprite* dye : {dyeFrontHair, dyeBackHair}) {
        dye->setOpacity(0);
        dye->setScale(POSX(), POSY());
        dye->setColor(dyeColours[static_cast<size_t>(bottle)]);
    }
}

void MakeUp::DyeSetUp() {
    hintLayer->TwoWayHintAnimation(0.1f, kHintX1, kHintY1, kHintX2, kHintY2, 500, 3);
    // A dye on her hair already is the one shown and offered; a new bottle starts over.
    const int shown = isDyeApply != 0 ? isDyeApply : 1;
    pulseBottle(shown);
    if (sprayState != kNoDyeJob) return;
    if (isDyeApply != 0) {
        dyeBottle = isDyeApply;
        sprayState = kDyeFinished;
    } else {
        startDye(shown);
    }
}

void MakeUp::HairDyeAction(MenuItem* bottle) {
    if (bottle->getNumberOfRunningActions() > 0 || clickLocked) return;
    const int n = bottle->getTag();
    selectedItem[kDyeCategory] = n;
    stopBottlePulses();
    if (dyeBottle != n) {
        TapSound();
        applyPending[kDyeCategory] = 1;
        dyeBottle = n;
    }
    if (applyPending[kDyeCategory] != 1) return;
    startDye(n);
    pulseBottle(n);
    applyPending[kDyeCategory] = 0;
    lockClicks(0.8f);
}

void MakeUp::SprayStep() {
    hintLayer->HideHint();
    settingPanel->HideSettingPanel();
    // The can and its nozzle stand where the finger is seen over the squashed girl.
    const Vec2 at = characterLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    sprayTool->setPosition(at.x, at.y + 20 * POSY());
    if (voiceId == 0) {
        voiceId = 1;
        spraySoundId = PlayEffect(kSpraySound);
        unschedule(kVoiceDoneKey);
        scheduleOnce(
            kVoiceDoneKey, [this](float dt) { freeVoice(dt); }, kSprayStrokeGap);
    }
    const Rect nozzle(at.x, at.y, 12 * POSX(), 12 * POSY());
    if (!nozzle.intersectsRect(dyeFrontHair->getBoundingBox()) ||
        dyeFrontHair->getOpacity() >= kDyeFull + 1)
        return;
    hintLayer->HideHint();
    for (Sprite* dye : {dyeFrontHair, dyeBackHair})
        dye->setOpacity(static_cast<uint8_t>(std::min(255, dye->getOpacity() + kDyeStep)));
    if (dyeFrontHair->getOpacity() <= kDyeFull) return;

    particleLayer->ResetParticle(false, burstPointOf(hairFrontSprite), 0);
    sprayState = kDyeFinished;
    sprayTool->setPosition(kParkedAt, kParkedAt);
    settingPanel->ShowSettingPanel();
    const Color3B colour = dyeColours[static_cast<size_t>(dyeBottle)];
    isDyeApply = dyeBottle;
    ColorCode_R = colour.r;
    ColorCode_G = colour.g;
    ColorCode_B = colour.b;
    if (voiceId == 0) {
        unschedule(kRandomVoiceKey);
        scheduleOnce(
            kRandomVoiceKey, [this](float dt) { playRandomCompliment(dt); }, 0.1f);
    }
    if (categoryDone[kDyeCategory] == 0) {
        categoryDone[kDyeCategory] = 1;
        scheduleOnce(
            kLevelCompleteKey, [this](float dt) { level_complete(dt); }, 0.2f);
    }
}

void MakeUp::SprayEnd() {
    sprayTool->setPosition(kParkedAt, kParkedAt);
    settingPanel->ShowSettingPanel();
    hintLayer->TwoWayHintAnimation(0.2f, kHintX1, kHintY1, kHintX2, kHintY2, 500, 3);
    Audio::shared().stopEffect(spraySoundId);
}

nlohmann::json MakeUp::describeProgress() const {
    auto byCategory = [](const std::array<int, kCategoryCount + 1>& values) {
        return nlohmann::json(std::vector<int>(values.begin() + 1, values.end()));
    };
    return {
        {"categoryPage", categoryPage},
        {"currentCategory", currentCategory},
        {"selectedItem", byCategory(selectedItem)},
        {"applyPending", byCategory(applyPending)},
        {"categoryDone", byCategory(categoryDone)},
        {"clickLocked", clickLocked},
        {"voiceId", voiceId},
        {"sprayState", sprayState},
        {"dyeBottle", dyeBottle},
        {"dyeOpacity", dyeFrontHair ? dyeFrontHair->getOpacity() : 0},
    };
}
