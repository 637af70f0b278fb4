/*
 * Runs the make-up screen: it builds the girl, a paged bar of category icons and one item panel,
 * then hands taps and finger moves to hooks named in the category table. An icon tap sets
 * progress.currentCategory and opens the panel; from then on item taps reach that row's pick hook,
 * while moves and lifts reach its move and lift hooks. What is put on the girl is written to the
 * selections shared with other screens, while progress holds the state of this visit. Handlers
 * refuse input while progress.clickLocked is set or a button still animates, so a new handler
 * needs the same checks. The first use of a category starts a delayed check that ends the visit
 * once all are used.
 */
#include "makeup/MakeUp.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/GirlLayers.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/media/Audio.h"
#include "gameui/SettingsPanel.h"
#include "makeup/MakeUpCategory.h"
#include "makeup/MakeUpGirlLayers.h"
#include "toolkit/EntryActions.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

namespace plumora {

using namespace engine;

namespace {

// Categories count from 1, which leaves 0 in progress.currentCategory free to mean that no panel
// has been opened yet.
const MakeUpCategory& Category(int c) { return MakeUpCategory::numbered(c); }

// How long the completion voice keeps the compliments quiet.
constexpr float kCompleteVoiceSeconds = 2.4f;

// Timer names within the scheduler; lockClicks cancels its pending timer by this one.
constexpr const char* kAllowClicksKey = "allowClicks";
constexpr const char* kCompleteKey = "completeIfAllUsed";
constexpr float kBounceSeconds = 0.2f;
constexpr float kPickLockSeconds = 0.8f;  // after an item is put on
constexpr float kSprayStrokeGap = 1.02f;  // the hiss restarts at most this often
// Added to the opacity for each finger move that hits the hair. From 0, 126 hits give 252, which
// is not yet above kDyeFull; the 127th gives 254 and finishes the dye.
constexpr uint8_t kDyeStep = 2;
constexpr uint8_t kDyeFull = 252;  // finished once above
constexpr float kHintX1 = 194, kHintY1 = 751, kHintX2 = 537, kHintY2 = 841;

// Visibility and enabling change together, so a hidden button cannot be tapped. Null is accepted
// because the item table has empty slots: index 0, and numbers beyond a category's item count.
void SetShown(MenuItemImage* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

}  // namespace

// ---- scene -------------------------------------------------------------------------------------

bool MakeUp::init() {
    if (!Layer::init()) return false;
    beginScreen(false);
    tapSoundFile = "Drsp_Tap Button.mp3";
    joinChain(kName);
    PlatformBridge::showHomeScreenPopup(false);

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);
    // The make-up's next button stands a little lower than the other activities'.
    addSettingPanel(100, {.next = {820, 723}});
    settingPanel->keepTopRowInWindow();

    // The top row stays at the top edge on tall phones: the view is lifted by the inset, so the
    // button stands that much lower in it (raised once more it would leave the window).
    homeButton = Sprite::create("Setting_menu.png");
    homeButton->setPosition(60 * POSX(), 970 * POSY() - static_cast<float>(I5_Height));
    homeButton->setScale(POSX(), POSY());
    addChild(homeButton, 150);

    hintLayer = HintAnimation::create();
    addChild(hintLayer, 30);
    enableTouchesAfter(2.75f);
    scheduleOnce(
        "playWelcome", [](float) { PlayEffect(kWelcomeVoice); }, 1.0f);

    background = AddRoomBackground(this, "Hair_Saloon_Background_i-pad.png",
                                   "Hair_Saloon_Background_i-phone.png");

    // The girl has to exist before the bar is built, since buildCategoryBar hangs the spray tool
    // on characterLayer.
    createCharacter();
    buildCategoryBar();
    buildItemPanel();
    finishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_MakeUp_View", .applyViewScaleNow = true});
    return true;
}

void MakeUp::createCharacter() {
    addCharacterLayer(0);
    // Sets the sprite members from the layer table. The eye follow and the stored dye below use
    // those sprites, so they come after it.
    AddGirlLayers(*this, characterLayer, MakeUpGirlLayers());
    eyeFollow = EyeFollow(eyeLensSprite, DesignPoint(312, 770), isIphone5 ? 0.0075f : 0.0085f);
    showStoredDye();
}

// Serves both at building and when an unfinished spray is dropped. An isDyeApply of 0 means no
// dye; otherwise it is the number of the bottle last sprayed to the end. Hidden layers are scaled
// to 0 and not made invisible, so whoever shows them again must restore the scale, as startDye
// does.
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

// Closing the panel does not reset currentCategory, so the last row's move and lift hooks can
// still be called over the bare bar. The hooks must check their own state, as sprayStep and
// liftSpray do with sprayState.
const MakeUpCategory* MakeUp::currentRow() const {
    return progress.currentCategory == 0 ? nullptr : &Category(progress.currentCategory);
}

void MakeUp::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    if (homeButton->boundingBoxContains(touchPoint)) leaveToSelection(true);
}

// readTouch comes first because both the eyes and the row's hook work from touchPoint. A row
// without a move hook leaves just the eyes following.
void MakeUp::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    eyeFollow.look(touchPoint);
    if (const MakeUpCategory* row = currentRow(); row && row->move) (this->*row->move)();
}

void MakeUp::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    eyeFollow.rest();
    if (const MakeUpCategory* row = currentRow(); row && row->lift) (this->*row->lift)();
}

// ---- bar and item panel -------------------------------------------------------------------------

MenuItemImage* MakeUp::makeArrow(const char* file, int tag, uint8_t opacity,
                                 MenuItem::Callback callback) {
    // An arrow's opacity doubles as its on/off state: 255 is live and 150 is dimmed, and the tap
    // handlers turn away anything at 160 or below. The button itself stays enabled.
    MenuItemImage* arrow = MenuItemImage::create(file, file, std::move(callback));
    arrow->setScale(MeanScale());
    arrow->setTag(tag);
    arrow->setOpacity(opacity);
    return arrow;
}

void MakeUp::buildCategoryBar() {
    const float m = MeanScale();
    const float inset = static_cast<float>(I5_Height);
    bottomPanel = Sprite::create("Bottom_Panel.png");
    bottomPanel->setScale(POSX(), POSY());
    bottomPanel->setAnchorPoint({0.5f, 0});
    // With the anchor at the bottom centre this places the panel's lower edge; the negative inset
    // cancels the lift of the view, so the panel still meets the screen's edge.
    bottomPanel->setPosition(384 * POSX(), -inset);
    addChild(bottomPanel, 2);

    auto turnPage = [this](MenuItem* arrow) { turnBarPage(arrow); };
    categoryPrevButton = makeArrow("Prev_Button.png", kCategoryPrevTag, 150, turnPage);
    categoryNextButton = makeArrow("Next_Button.png", kCategoryNextTag, 255, turnPage);
    categoryArrowMenu = Menu::create({categoryPrevButton, categoryNextButton});
    addChild(categoryArrowMenu, 2);
    categoryArrowMenu->setPosition(384 * POSX(), 87 * POSY() - inset);
    categoryArrowMenu->alignItemsHorizontallyWithPadding(580 * POSX());

    categoryMenu = Menu::create();
    for (int c = 1; c <= kCategoryCount; ++c) {
        const MakeUpCategory& row = Category(c);
        MenuItemImage* icon = MenuItemImage::create(
            row.icon, "", [this](MenuItem* sender) { tapCategoryIcon(sender); });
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
    // Parked far outside the view instead of hidden. showIdleHint compares the x position with
    // kParkedAt to tell whether the can is in use.
    sprayTool->setPosition(kParkedAt, kParkedAt);
    sprayTool->setScale(POSX(), POSY());
    characterLayer->addChild(sprayTool, 55);
}

void MakeUp::buildItemPanel() {
    const float m = MeanScale();
    const float inset = static_cast<float>(I5_Height);
    itemPanel = Sprite::create("Bottom_Panel.png");
    itemPanel->setScale(POSX(), POSY());
    itemPanel->setPosition(384 * POSX(), -inset);
    itemPanel->setAnchorPoint({0.5f, 0});
    addChild(itemPanel, 2);
    itemPanel->setVisible(false);
    // Children of the panel are placed in its own unscaled space, so their positions start from
    // this content size and not from the screen.
    const Size panel = itemPanel->getContentSize();

    closeButton = MenuItemImage::create("Setting_Close.png", "Setting_Close.png",
                                        [this](MenuItem*) { closeItemPanel(); });
    closeButton->setScale(m);
    Menu* closeMenu = Menu::create({closeButton});
    closeMenu->setPosition(panel.width - 60 - static_cast<float>(I5_Width) * POSX(),
                           panel.height + 30 * POSY() + inset);
    itemPanel->addChild(closeMenu);

    auto turnPage = [this](MenuItem* arrow) { turnItemPage(arrow); };
    itemPrevButton = makeArrow("Prev_Button.png", kItemPrevTag, 150, turnPage);
    itemNextButton = makeArrow("Next_Button.png", kItemNextTag, 255, turnPage);
    Menu* arrows = Menu::create({itemPrevButton, itemNextButton});
    itemPanel->addChild(arrows, 2);
    arrows->setPosition(panel.width / 2, panel.height / 2);
    arrows->alignItemsHorizontallyWithPadding(580 * POSX());

    // The items of all categories are made once and share this panel. Opening a category or
    // turning a page later just changes which of them are shown.
    for (int c = 1; c <= kCategoryCount; ++c) {
        const MakeUpCategory& row = Category(c);
        Menu* menu = Menu::create();
        for (int n = 1; n <= row.items; ++n) {
            const std::string file = Numbered(row.item, n);
            // The category number is captured by value, and its row is looked up at the tap, so
            // one callback serves both the ordinary items and the dye bottles.
            MenuItemImage* item = MenuItemImage::create(
                file, "", [this, c](MenuItem* sender) { (this->*Category(c).pick)(c, sender); });
            item->setScale(row.itemScale);
            item->setTag(n);
            // Items 6 to 10 take the same places as 1 to 5: item 1 and item 6 both stand at 0,
            // item 5 and item 10 at four spacings. Two pages must therefore never be visible
            // together.
            item->setPosition(static_cast<float>((n - 1) % 5) * row.spacing, 0);
            item->setVisible(n <= 5);
            // The tint list is indexed by item number, so its entry 0 is not used here.
            if (row.tints) item->setColor((*row.tints)[static_cast<size_t>(n)]);
            if (row.decoration) {
                Sprite* decoration = Sprite::create(row.decoration);
                const Size size = item->getContentSize();
                // A negative coordinate in the row means centred on the item along that axis.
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
    progress.clickLocked = true;
    // Drops the timer of an earlier lock, which would otherwise release this one too soon.
    unschedule(kAllowClicksKey);
    scheduleOnce(
        kAllowClicksKey, [this](float) { progress.clickLocked = false; }, seconds);
}

void MakeUp::bounce(Node* node, float scale) {
    // The scales are absolute, so `scale` must be the node's resting size. While the 0.6 seconds
    // run, handlers that check for running actions ignore the node.
    node->runAction(Sequence::create({ScaleTo::create(kBounceSeconds, 1.2f * scale),
                                      ScaleTo::create(kBounceSeconds, 0.8f * scale),
                                      ScaleTo::create(kBounceSeconds, scale)}));
}

// The icons of categoryPage come in (one after the other when `slideIn`), the others go.
void MakeUp::showBarPage(bool slideIn) {
    // Everything is hidden first, so that icons of the page just left cannot linger.
    for (int c = 1; c <= kCategoryCount; ++c)
        SetShown(categoryIcons[static_cast<size_t>(c)], false);
    int k = 0;
    for (int c = 1; c <= kCategoryCount; ++c) {
        if (Category(c).page != progress.categoryPage) continue;
        MenuItemImage* icon = categoryIcons[static_cast<size_t>(c)];
        SetShown(icon, true);
        // Counts the icons shown, not the categories, so the delays start at 0.1 on each page
        // whatever the category numbers are.
        ++k;
        if (slideIn) EntryActions::play(icon, 0.2f, 0.1f * static_cast<float>(k), EnterFromBottom);
    }
}

void MakeUp::tapCategoryIcon(MenuItem* icon) {
    // The lock also covers the moment after a panel closes, when the icons are just coming back.
    if (icon->getOpacity() <= 160 || icon->getNumberOfRunningActions() > 0 || progress.clickLocked)
        return;
    for (int c = 1; c <= kCategoryCount; ++c) {
        MenuItemImage* each = categoryIcons[static_cast<size_t>(c)];
        EntryActions::play(each, 0.2f, 0.1f, EnterFromBottom);
        SetShown(each, false);
    }
    followHint(icon);
    bounce(icon, MeanScale());
    // The tag is the category number given in buildCategoryBar. From here on touch moves and lifts
    // go to this category's hooks.
    progress.currentCategory = icon->getTag();
    playTapSound();
    showItemPanel(progress.currentCategory);
}

void MakeUp::showItemPanel(int category) {
    // Closing slides the panel out at the bottom, so it is put back in place before it is shown
    // again.
    itemPanel->setPosition(384 * POSX(), -static_cast<float>(I5_Height));
    // The row's own preparation, where it has one; for the dye this sets the colour and starts a
    // bottle pulsing.
    if (const MakeUpCategory& row = Category(category); row.open) (this->*row.open)();
    itemPanel->setVisible(true);
    panelOpen_ = true;
    runAction(Sequence::create({DelayTime::create(0), SoundCueAction::create(kEntrySound, 1)}));
    itemNextButton->setOpacity(255);
    itemPrevButton->setOpacity(150);
    hideItems();
    const auto& items = itemButtons[static_cast<size_t>(category)];
    // The panel opens on its first page. The delays run from 0.6 for item 1 to 1.0 for item 5, and
    // the n + 5 slot may be null, which SetShown accepts.
    for (int n = 1; n <= 5; ++n) {
        MenuItemImage* item = items[static_cast<size_t>(n)];
        SetShown(item, true);
        SetShown(items[static_cast<size_t>(n + 5)], false);
        EntryActions::play(item, 0.2f, 0.5f + 0.1f * static_cast<float>(n), EnterFromBottom);
    }
    runAction(Sequence::create({DelayTime::create(0.5f), SoundCueAction::create(kEntrySound, 1)}));
    // Outlasts the entry of the last item, so nothing can be picked while items are still sliding
    // in.
    lockClicks(1.5f);
}

void MakeUp::hideItems() {
    // Hiding the items also switches touches off for a while, so this is more than a visibility
    // helper.
    enableTouchesAfter(1.1f);
    for (const auto& items : itemButtons)
        for (MenuItemImage* item : items) SetShown(item, false);
}

// The dimmed arrow is what keeps the page between 1 and kPageCount. Going from page 3 to 4 sets
// the next arrow to 150, and the opacity test then refuses a further tap. There is no other range
// check, so the opacities must stay in step with the page.
void MakeUp::turnBarPage(MenuItem* arrow) {
    if (arrow->getNumberOfRunningActions() > 0 || arrow->getOpacity() <= 160 ||
        progress.clickLocked)
        return;
    followHint(arrow);
    bounce(arrow, MeanScale());
    PlayEffect(kOtherButtonSound);
    lockClicks(1.0f);
    int& page = progress.categoryPage;
    if (arrow->getTag() == kCategoryNextTag) {
        ++page;
        if (page == kPageCount) categoryNextButton->setOpacity(150);
        categoryPrevButton->setOpacity(255);
    } else {
        --page;
        if (page == 1) categoryPrevButton->setOpacity(150);
        categoryNextButton->setOpacity(255);
    }
    showBarPage(true);
}

void MakeUp::showItemPage(int page) {
    const auto& items = itemButtons[static_cast<size_t>(progress.currentCategory)];
    // An item is shown when both tests agree: item 7 on page 2 gives true and true, on page 1 true
    // and false. A missing item is skipped inside SetShown.
    for (int n = 1; n <= kMaxItems; ++n)
        SetShown(items[static_cast<size_t>(n)], (n > 5) == (page == 2));
}

void MakeUp::turnItemPage(MenuItem* arrow) {
    // Both arrows are tested, not just the tapped one, so a quick tap on the opposite arrow waits
    // until the bounce is over.
    if (itemPrevButton->getNumberOfRunningActions() > 0 ||
        itemNextButton->getNumberOfRunningActions() > 0 || arrow->getOpacity() <= 160 ||
        progress.currentCategory == 0 || progress.clickLocked)
        return;
    bounce(arrow, 1);
    PlayEffect(kOtherButtonSound);
    // A pulse repeats for ever and would go on while its bottle is hidden on the other page.
    stopBottlePulses();
    const bool next = arrow->getTag() == kItemNextTag;
    itemNextButton->setOpacity(next ? 150 : 255);
    itemPrevButton->setOpacity(next ? 255 : 150);
    showItemPage(next ? 2 : 1);
}

void MakeUp::closeItemPanel() {
    if (progress.clickLocked) return;
    followHint(closeButton);
    PlayEffect(kOtherButtonSound);
    // A dye not sprayed to the end is not kept: the hair goes back to what is stored.
    if (progress.sprayState == kSpraying) showStoredDye();
    // Must follow the test above, which needs the old state. Afterwards finger moves no longer
    // spray, although currentCategory still names the dye, and offerDye starts from the stored dye
    // next time.
    progress.sprayState = kNoDyeJob;
    stopBottlePulses();
    // A panel already in motion is left alone, but the spray state above has been reset either
    // way.
    if (itemPanel->getNumberOfRunningActions() == 0) {
        panelOpen_ = false;
        itemPanel->setLocalZOrder(2);
        EntryActions::play(itemPanel, 0, 0, ExitToBottom);
        // The bar's arrows are set again from the page, which has not changed while the panel was
        // open.
        categoryPrevButton->setOpacity(progress.categoryPage == 1 ? 150 : 255);
        categoryNextButton->setOpacity(progress.categoryPage == kPageCount ? 150 : 255);
        showBarPage(true);
        hintLayer->hideHand();
    }
    lockClicks(0.3f);
}

// ---- items --------------------------------------------------------------------------------------

void MakeUp::toggleItem(int category, MenuItem* item) {
    if (item->getNumberOfRunningActions() > 0 || progress.clickLocked) return;
    const MakeUpCategory& row = Category(category);
    const size_t c = static_cast<size_t>(category);
    playTapSound();
    // Taken as the resting scale. The running-action check above keeps it from being read halfway
    // through a pulse, which would make the item settle at a wrong size.
    const float k = item->getScaleX();
    if (row.sameScaleForAll)
        for (MenuItemImage* each : itemButtons[c])
            if (each) each->setScale(k);
    const int n = item->getTag();
    progress.selectedItem[c] = n;
    // Says what the next tap on the same item does: 1 puts it on, 0 takes it off. With nothing on,
    // tapping item 3 sets the selection to 3, applies it and leaves 0; a second tap finds 3
    // selected and 0 pending, so it restores the plain layer, sets 1 and clears the selection.
    int& pending = progress.applyPending[c];
    if (n != *row.selection) {
        pending = 1;
        *row.selection = n;
        noteUsed(category);
        if (!voice.busy()) voice.queueCompliment(0.1f);
    }
    item->runAction(Sequence::create({ScaleTo::create(0.1f, 0.5f * k), ScaleTo::create(0.1f, k)}));
    const bool apply = pending == 1;
    // Just putting an item on removes the dye; taking one off leaves the dye as it is.
    if (apply && row.clearsDye) {
        dyeFrontHair->setScale(0);
        dyeBackHair->setScale(0);
        isDyeApply = 0;
    }
    // The list of layers ends at its first null member. Each layer gets the picture numbered after
    // the item, or its plain file when the item comes off.
    for (Sprite* MakeUp::*member : row.layers) {
        if (!member) break;
        const GirlLayerRow<MakeUp>* layer = FindGirlLayer(MakeUpGirlLayers(), member);
        (this->*member)->setTexture(apply ? Numbered(layer->numbered, n) : layer->file);
    }
    if (apply) {
        noteUsefulAct();
        particleLayer->queueBurst(false, burstPointOf(this->*row.burstAt), 0);
        pending = 0;
        lockClicks(kPickLockSeconds);
    } else {
        pending = 1;
        *row.selection = 0;
    }
}

Vec2 MakeUp::burstPointOf(const Sprite* layer) const {
    return particleLayer->convertToNodeSpace(
        characterLayer->convertToWorldSpace(layer->getPosition()));
}

void MakeUp::noteUsed(int category) {
    // Once per visit: the category's mark stays where completion left it.
    int& done = progress.categoryDone[static_cast<size_t>(category)];
    // Taking the item off again does not undo the mark, so trying a category once is enough for
    // completion.
    if (done != 0) return;
    done = MakeUpProgress::kUsed;
    scheduleOnce(
        kCompleteKey, [this](float) { completeIfAllUsed(); }, 0.2f);
}

void MakeUp::completeIfAllUsed() {
    // The order matters: finishOnce is asked only when all categories are used, so an early check
    // cannot spend the single completion.
    if (!progress.allUsed() || !finishOnce()) return;
    progress.markComplete();
    particleLayer->queueBurst(true, DesignPoint(384, 512), 0.1f);
    IdlePulse(settingPanel->nextButton, MeanScale(), 1.0f);
    // Praise never overlaps: a compliment still playing is heard out first.
    voice.cancelCompliment();
    voice.playWhenFree(kCompleteVoice, kCompleteVoiceSeconds);
}

// ---- hair dye -----------------------------------------------------------------------------------

void MakeUp::stopBottlePulses() {
    for (MenuItemImage* bottle : itemButtons[kDyeCategory]) {
        if (!bottle) continue;
        bottle->stopAllActions();
        // Stopping a pulse can leave the bottle between 0.5 and 0.6, hence the explicit return to
        // its own scale.
        bottle->setScale(Category(kDyeCategory).itemScale);
    }
}

void MakeUp::pulseBottle(int bottle) {
    MenuItemImage* item = itemButtons[kDyeCategory][static_cast<size_t>(bottle)];
    // The endless action also counts as running, so chooseBottle ignores taps on the pulsing
    // bottle until stopBottlePulses has ended it.
    item->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0), ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0.2f, 0.5f)})));
}

// The grey layers start over, transparent, in bottle `bottle`'s colour.
void MakeUp::startDye(int bottle) {
    // Changes the look and this visit's state, not the stored dye. That is why closing the panel
    // midway can bring the old colour back.
    progress.sprayState = kSpraying;
    progress.dyeBottle = bottle;
    for (Sprite* dye : {dyeFrontHair, dyeBackHair}) {
        dye->setOpacity(0);
        dye->setScale(POSX(), POSY());
        dye->setColor(kDyeColours[static_cast<size_t>(bottle)]);
    }
}

void MakeUp::offerDye() {
    hintLayer->showTravellingHand(0.1f, kHintX1, kHintY1, kHintX2, kHintY2, 500, 3);
    // A dye on her hair already is the one shown and offered; a new bottle starts over.
    const int shown = isDyeApply != 0 ? isDyeApply : 1;
    pulseBottle(shown);
    if (progress.sprayState != kNoDyeJob) return;
    // With bottle 4 already on her hair, bottle 4 pulses and the state is finished, so moving the
    // finger sprays nothing until another bottle is chosen.
    if (isDyeApply != 0) {
        progress.dyeBottle = isDyeApply;
        progress.sprayState = kDyeFinished;
    } else {
        startDye(shown);
    }
}

void MakeUp::chooseBottle(int category, MenuItem* bottle) {
    if (bottle->getNumberOfRunningActions() > 0 || progress.clickLocked) return;
    const int n = bottle->getTag();
    int& pending = progress.applyPending[static_cast<size_t>(category)];
    progress.selectedItem[static_cast<size_t>(category)] = n;
    stopBottlePulses();
    // Another bottle always starts a new dye: with bottle 1 current, tapping 3 sets pending to 1,
    // clears the layers to bottle 3's colour and returns pending to 0. Whatever was sprayed from
    // bottle 1 is lost.
    if (progress.dyeBottle != n) {
        playTapSound();
        pending = 1;
        progress.dyeBottle = n;
    }
    if (pending != 1) return;
    noteUsefulAct();
    startDye(n);
    pulseBottle(n);
    pending = 0;
    lockClicks(0.8f);
}

void MakeUp::parkSprayTool() {
    sprayTool->setPosition(kParkedAt, kParkedAt);
    settingPanel->showPanel();
}

void MakeUp::sprayStep() {
    if (progress.sprayState != kSpraying) return;
    hintLayer->hideHand();
    settingPanel->hidePanel();
    // The can and its nozzle stand where the finger is seen over the squashed girl.
    const Vec2 at = characterLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    sprayTool->setPosition(at.x, at.y + 20 * POSY());
    // This runs on every finger move. Holding the voice for the length of the gap makes it busy,
    // so the hiss is not started anew by each move and does not cover a compliment.
    if (!voice.busy()) {
        voice.holdFor(kSprayStrokeGap);
        spraySoundId_ = PlayEffect(kSpraySound);
    }
    // Given in the girl's own space, the same as the hair's bounding box. The test is against that
    // box, not the hair's outline, so a transparent corner counts as a hit.
    const Rect nozzle(at.x, at.y, 12 * POSX(), 12 * POSY());
    if (!nozzle.intersectsRect(dyeFrontHair->getBoundingBox()) ||
        dyeFrontHair->getOpacity() >= kDyeFull + 1)
        return;
    noteUsefulAct();
    // Both layers start at 0 and grow together, which lets the front one alone decide when the dye
    // is done. The sum is an int capped at 255 before the cast, so it cannot wrap.
    for (Sprite* dye : {dyeFrontHair, dyeBackHair})
        dye->setOpacity(static_cast<uint8_t>(std::min(255, dye->getOpacity() + kDyeStep)));
    if (dyeFrontHair->getOpacity() <= kDyeFull) return;

    particleLayer->queueBurst(false, burstPointOf(hairFrontSprite), 0);
    progress.sprayState = kDyeFinished;
    parkSprayTool();
    // Only a finished dye reaches the shared state. The bottle number and the colour are stored
    // together because showStoredDye tests the first and paints with the second.
    const Color3B colour = kDyeColours[static_cast<size_t>(progress.dyeBottle)];
    isDyeApply = progress.dyeBottle;
    ColorCode_R = colour.r;
    ColorCode_G = colour.g;
    ColorCode_B = colour.b;
    if (!voice.busy()) voice.queueCompliment(0.1f);
    noteUsed(kDyeCategory);
}

void MakeUp::liftSpray() {
    // When the dye was finished during this stroke, sprayStep has already parked the can and
    // changed the state, so the lift adds no new hint.
    if (progress.sprayState != kSpraying) return;
    parkSprayTool();
    hintLayer->showTravellingHand(0.2f, kHintX1, kHintY1, kHintX2, kHintY2, 500, 3);
    Audio::shared().stopEffect(spraySoundId_);
}

// ---- idle guidance ------------------------------------------------------------------------------

const char* MakeUp::showIdleHint() {
    // Nothing while touches are off, a lock, the panel's slide or the can in the finger is under
    // way.
    if (!isTouchEnabled() || progress.clickLocked || itemPanel->getNumberOfRunningActions() > 0 ||
        sprayTool->getPositionX() != kParkedAt)
        return nullptr;
    // Finds the lowest-numbered category not yet used; the hint leads there one tap at a time.
    int left = 1;
    while (left <= kCategoryCount && progress.categoryDone[static_cast<size_t>(left)] != 0) ++left;
    if (left > kCategoryCount) return nullptr;
    const MakeUpCategory& row = Category(left);
    if (!panelOpen_) {
        // For a category on page 3 with the bar on page 1, the ring stays on the next arrow
        // through two turns before it moves to the icon.
        if (row.page > progress.categoryPage) return pointAt(categoryNextButton, "next page");
        if (row.page < progress.categoryPage) return pointAt(categoryPrevButton, "previous page");
        return pointAt(categoryIcons[static_cast<size_t>(left)], row.name);
    }
    if (progress.currentCategory != left) return pointAt(closeButton, "close");
    const bool dye = left == kDyeCategory;
    // Once a bottle is loaded the remaining step is spraying. A dye kept from an earlier visit is
    // in the finished state instead, so the hint goes on to a different bottle.
    if (dye && progress.sprayState == kSpraying) return pointAt(hairFrontSprite, "hair");
    // An item of the page shown other than the one on: tapping that one takes it off.
    const int on = row.selection ? *row.selection : progress.dyeBottle;
    for (MenuItemImage* item : itemButtons[static_cast<size_t>(left)])
        if (item && item->isVisible() && item->getTag() != on)
            return pointAt(item, dye ? "bottle" : "item");
    return nullptr;
}

const char* MakeUp::pointAt(Node* target, const char* name) {
    if (target->getNumberOfRunningActions() > 0) return nullptr;
    // A node's position is relative to its parent, so it goes through world space to reach the
    // hint layer, whatever menu or panel holds the target.
    const Vec2 seen = target->getParent()->convertToWorldSpace(target->getPosition());
    hintLayer->pulseRing(hintLayer->convertToNodeSpace(seen), 0);
    hintTarget_ = target;
    return name;
}

void MakeUp::hideIdleHint() {
    hintLayer->hideRing();
    // Without this, a later tap on the same button would still count as following the hint.
    hintTarget_ = nullptr;
}

// Used for icons, bar arrows and the close button. Picks and spraying report their useful act
// themselves.
void MakeUp::followHint(const Node* tapped) {
    if (tapped == hintTarget_) noteUsefulAct();
}

nlohmann::json MakeUp::describeProgress() const {
    // The null test allows a call before the girl's layers have been created.
    return progress.describe(voice.id(), dyeFrontHair ? dyeFrontHair->getOpacity() : 0);
}

}  // namespace plumora
