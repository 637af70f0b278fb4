/*
 * Runs the dress-up screen: two strips of five slots, categories on the left and the shown
 * category's items on the right, around a girl drawn as a stack of sprite layers. A tap goes from
 * onTouchesBegan to an arrow, an item or a category; wearing an item updates both progress and the
 * stored selection, then flies a copy of the item onto her. The opacity of the arrows is the
 * record of which half of a strip is showing, so whatever moves a strip must also set its two
 * arrows. Done works in two stages: the first press finishes the look, a later one leaves.
 */
#include "dressup/DressUp.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/GirlLayers.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "dressup/DressUpCategory.h"
#include "dressup/DressUpGirlLayers.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/EntryActions.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

namespace plumora {

using namespace engine;

namespace {

const DressUpCategory& Category(int k) { return DressUpCategory::numbered(k); }
// The lookup is dereferenced unchecked, so a layer named in a category's worn list must also have
// a row in DressUpGirlLayers().
const GirlLayerRow<DressUp>& GirlLayer(Sprite* DressUp::*member) {
    // Every layer a category wears is a row of the girl's layers.
    return *FindGirlLayer(DressUpGirlLayers(), member);
}

constexpr int kThumbnailZ = 7;
// Counts among the children of characterLayer, while kThumbnailZ counts among those of the screen,
// so the two values are not compared with each other.
constexpr int kFlyingZ = 15;
// Item 3 of category 1 and the button of category 3 are both tagged 103, so a tag can be decoded
// only by code that knows which of the two lists its sprite came from.
constexpr int kButtonTagBase = 100;  // category k's button is tagged 100 + k, item i 100 k + i

// The strips' places in design units; the right strip sits d (68 units, whole pixels) lower.
constexpr float kLeftSlotsY[] = {720, 600, 480, 360, 240};
constexpr float kLeftX = 70;
constexpr float kRightSlotsY[] = {804, 674, 544, 414, 284};
constexpr float kRightX = 712;
constexpr float kRightDrop = 68;

float RightDrop() { return std::trunc(kRightDrop * POSY()); }
// Entries 1 to 5 and 6 to 10 share the same five places, as only one half is shown at a time:
// entry 7 gives (7 - 1) % 5 = 1, the second slot, at 674 units less the drop.
Vec2 RightSlot(int entry) {  // entry 1..10
    return {kRightX * POSX(), kRightSlotsY[(entry - 1) % 5] * POSY() - RightDrop()};
}
Vec2 LeftSlot(int entry) { return DesignPoint(kLeftX, kLeftSlotsY[(entry - 1) % 5]); }
// The shown scale of the item thumbnails, stretched separately on each axis; the category buttons
// use ScaleM, which keeps their proportions. showHalf needs the one that fits its list, or the
// sprites come back in another shape.
Vec2 ScaleP() { return {POSX(), POSY()}; }
Vec2 ScaleM() { return {MeanScale(), MeanScale()}; }

constexpr const char* kButtonImage = "Drsp_Back_Button.png";
constexpr const char* kSelectedButtonImage = "Drsp_Back_Button_Selected.png";
// The one duration behind a flight: the copy's move, the change of the worn layer's image, the
// burst and the sparkle sound all use it, so they stay together when it changes.
constexpr float kFlightSeconds = 0.3f;
constexpr int kHintPulseTag = 7001;  // the idle hint's pulse among a node's own actions

}  // namespace

// ---- scene ---------------------------------------------------------------------------------

bool DressUp::init() {
    if (!Layer::init()) return false;
    beginScreen(false);
    tapSoundFile = "Drsp_Tap Button.mp3";
    scheduleOnce(
        "playWelcome", [](float) { PlayEffect(kWelcomeVoice); }, 1.0f);
    PlatformBridge::showHomeScreenPopup(false);
    enableTouchesAfter(kTouchGateSeconds);

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);
    joinChain(kName);

    // The dress-up's previous button has a place of its own: lower, and on tablets further right.
    addSettingPanel(5000,
                    {.previous = isIphone5 ? engine::Vec2(199, 600) : engine::Vec2(300, 612)});

    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    if (isIphone5) {
        background = Sprite::create("Drsp_Background-i-phone5.png");
    } else {
        background = Sprite::create("Drsp_Background-i-pad.png");
        background->setScale(POSX(), POSY());
    }
    background->setPosition(centre);
    addChild(background, 0);

    buildScene();
    finishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_DressupView", .applyViewScaleNow = true});
    return true;
}

void DressUp::buildScene() {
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
    // Scale 0 keeps the button out of sight until donePressed gives it its real scale.
    shareButton->setScale(0);
    addChild(shareButton, 3);

    addCharacterLayer(5);
    Log::debug("DrespPlayisDyeApply=%d", isDyeApply);
    // Needs characterLayer, which the girl's layers are added to, and comes before eyeFollow,
    // which is handed the lens sprite itself.
    dressFromSelections();
    eyeFollow = EyeFollow(eyeLensSprite, DesignPoint(312, 770), isIphone5 ? 0.0075f : 0.008f);

    // One copy per category, reused for each flight. The image given here is only a placeholder,
    // since wear() sets the item's own before the copy is seen. Categories count from 1, so entry
    // 0 of flyingItems is not filled here.
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* copy = Sprite::create(GirlLayer(Category(k).worn[0]).file);
        copy->setPosition(kParkedAt, kParkedAt);
        copy->setScale(0);
        characterLayer->addChild(copy, kFlyingZ);
        flyingItems[static_cast<size_t>(k)] = copy;
    }

    buildCategoryStrip();
    buildItemStrip();
    slideItemsIn();
}

// Brings the girl into line with the stored selections when the screen is built; later changes go
// through wear() and takeOff(), which touch only the layers concerned.
void DressUp::dressFromSelections() {
    // A dress is worn instead of a top and a bottom: what is stored is what she wears.
    if (Wh_Dress != 0) Wh_Top = Wh_Bottom = 0;
    AddGirlLayers(*this, characterLayer, DressUpGirlLayers());
    for (const DressUpLayerShown& fact : DressUpLayersShown()) {
        Sprite* layer = this->*fact.sprite;
        switch (fact.mode) {
            case DressUpLayerShown::Mode::WhenChosen:
                layer->setVisible(*GirlLayer(fact.sprite).selection != 0);
                break;
            case DressUpLayerShown::Mode::Dye:
                layer->setColor({static_cast<uint8_t>(ColorCode_R),
                                 static_cast<uint8_t>(ColorCode_G),
                                 static_cast<uint8_t>(ColorCode_B)});
                // The dye layer is hidden by its scale and not by its visibility: with isDyeApply
                // at 0 it is tinted all the same but shrunk to nothing.
                if (isDyeApply != 0)
                    layer->setScale(POSX(), POSY());
                else
                    layer->setScale(0);
                break;
        }
    }
}

// An action running on the share button already counts as sharing. donePressed and onTouchesBegan
// make the same test, so neither leaving nor a second share starts in that time.
bool DressUp::sharing() const {
    return ActivityScreen::sharing() || shareButton->getNumberOfRunningActions() > 0;
}

// ---- wardrobe ------------------------------------------------------------------------------

void DressUp::buildCategoryStrip() {
    auto arrow = [this](const char* file, Vec2 at, uint8_t opacity) {
        Sprite* a = Sprite::create(file);
        a->setPosition(at);
        a->setScale(POSX(), POSY());
        a->setOpacity(opacity);
        addChild(a, kThumbnailZ);
        return a;
    };
    // Opacity 255 means the arrow can be tapped and 150 that its half is already showing. The
    // strip starts on its first half, so up is dimmed and down is not.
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
        // Buttons 6 to 10 lie in the same slots as 1 to 5 and wait there at scale 0 until the down
        // arrow brings them in.
        button->setScale(k <= 5 ? m : 0);
        button->setPosition(LeftSlot(k));
        button->setTag(kButtonTagBase + k);
        addChild(button, kThumbnailZ);
        Log::debug("button %d at %.0f,%.0f", k, button->getPositionX(), button->getPositionY());
        EntryActions::play(button, 1.3f, 0.2f * static_cast<float>(k - 1), EnterFromLeft);
        // The icon is a child of the button, so it is scaled, moved and hidden with it and stays
        // in place when the button's texture is swapped.
        Sprite* icon = Sprite::create(Numbered("Tool_%d.png", k));
        const Size size = button->getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
        button->addChild(icon, kThumbnailZ);
        categoryButtons[static_cast<size_t>(k)] = button;
    }
    categoryButtons[static_cast<size_t>(progress.shownCategory)]->setTexture(kSelectedButtonImage);
}

void DressUp::buildItemStrip() {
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

    // All thumbnails are made once, at scale 0, and changing category or half only changes scales.
    // The first index counts from 1 and the second from 0: item 7 of category 3 is tagged 307,
    // stored at thumbnails[3][6] and placed in the second slot.
    for (int i = 1; i <= kItems; ++i) {
        for (int k = 1; k <= kCategories; ++k) {
            Sprite* thumb = Sprite::create(Numbered(Category(k).thumbnail, i));
            thumb->setScale(0);
            thumb->setTag(kButtonTagBase * k + i);
            thumb->setPosition(RightSlot(i));
            // The last hair style is drawn over its neighbours.
            addChild(thumb, k == kHair && i == kItems ? kThumbnailZ + 1 : kThumbnailZ);
            thumbnails[static_cast<size_t>(k)][static_cast<size_t>(i - 1)] = thumb;
        }
    }
}

// The list follows progress.shownCategory at the moment of the call, so code that changes the
// category has to hide the old items before the change and show the new ones after it.
std::span<Sprite* const> DressUp::categoryThumbnails() const {
    return thumbnails[static_cast<size_t>(progress.shownCategory)];
}

// The list must hold ten entries: the halves are entries 0 to 4 and 5 to 9, and subspan does not
// check the length.
std::span<Sprite* const> DressUp::ShownHalf(std::span<Sprite* const> list, bool secondHalf) {
    return list.subspan(secondHalf ? 5 : 0, 5);
}

// Leaves out the unused entry 0, so that index 0 is category 1 and the list splits into halves as
// the thumbnails do.
std::span<Sprite* const> DressUp::buttons() const {
    return std::span<Sprite* const>(categoryButtons).subspan(1);
}

// Always starts on the first half and sets the arrows to match. It does not hide the second half,
// so the callers run hideItems() first where one may be showing.
void DressUp::slideItemsIn() {
    itemUpArrow->setOpacity(150);
    itemDownArrow->setOpacity(255);
    std::span<Sprite* const> list = categoryThumbnails();
    for (size_t j = 0; j < 5; ++j) {
        list[j]->stopAllActions();
        list[j]->setScale(POSX(), POSY());
        EntryActions::play(list[j], 0.7f, 0, EnterFromRight);
    }
}

void DressUp::hideItems() {
    // An arrow's scaling that is still running would grow the old items back over the new ones.
    for (Sprite* thumb : categoryThumbnails()) {
        thumb->stopAllActions();
        thumb->setScale(0);
    }
}

// Swaps the halves slot by slot: going to the second half, list[0] shrinks while list[5] grows in
// the same place. The arrows are left to the caller.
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

// Returns true when the tap was used up. `down` asks for the second half; a dimmed arrow refuses
// the tap, so the half already showing is never brought in again. The opacities are swapped at
// once, before the 0.2 second scaling ends, so taps in between already go to the new half.
bool DressUp::tapArrow(Sprite* arrow, Sprite* other, std::span<Sprite* const> list, bool down,
                       Vec2 shownScale) {
    if (arrow->getOpacity() != 255 || !arrow->boundingBoxContains(touchPoint)) return false;
    followHint(arrow);
    PlayEffect(kArrowSound);
    EntryActions::play(arrow, 0.2f, 0, PressShrink);
    showHalf(list, down, shownScale);
    arrow->setOpacity(150);
    other->setOpacity(255);
    return true;
}

void DressUp::selectCategory(Sprite* button) {
    // Tag 104 gives category 4. Tapping the category already shown ends here, without a sound or a
    // pause in touches.
    const int k = button->getTag() - kButtonTagBase;
    if (k == progress.shownCategory) return;
    followHint(button);
    playTapSound();
    enableTouchesAfter(0.4f);
    const float m = MeanScale();
    button->runAction(
        Sequence::create({ScaleTo::create(0.1f, 0.7f * m), ScaleTo::create(0.1f, m)}));
    // The old button's image and the old items are both found through shownCategory, so they are
    // dealt with before it changes; slideItemsIn() reads the new value and has to come after.
    categoryButtons[static_cast<size_t>(progress.shownCategory)]->setTexture(kButtonImage);
    button->setTexture(kSelectedButtonImage);
    hideItems();
    progress.shownCategory = k;
    Log::debug("whichThumb=%d", k);
    slideItemsIn();
}

// Hiding and showing both begin by putting everything away, so showing again starts from a known
// state whatever half or animation was there before.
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
    hideItems();
    if (!visible) return;
    // Back as the wardrobe starts: the first five categories and the selected one's first items.
    categoryUpArrow->setOpacity(150);
    categoryDownArrow->setOpacity(255);
    for (size_t k = 1; k <= 5; ++k) categoryButtons[k]->setScale(MeanScale());
    slideItemsIn();
}

// ---- wearing -------------------------------------------------------------------------------

void DressUp::wearTappedItem(std::span<Sprite* const> list) {
    // Every shown item can be worn, the last hair style too (it is only drawn higher).
    for (Sprite* thumb : list) {
        // The first item under the finger takes the tap and the loop ends with it; a tap on the
        // panel between items does nothing.
        if (!thumb->boundingBoxContains(touchPoint)) continue;
        playTapSound();
        // Longer than the 0.3 second flight, so the copy has landed before the next tap is taken.
        enableTouchesAfter(0.5f);
        const int k = progress.shownCategory;
        // In category 3 the tag 307 gives 307 - 300 = item 7. Items count from 1, which leaves 0
        // to mean that nothing is worn.
        const int n = thumb->getTag() - kButtonTagBase * k;
        int& worn = progress.wornItem[static_cast<size_t>(k)];
        // Wearing counts towards finishing; the hint goes before the press shrinks the item.
        if (worn != n) noteUsefulAct();
        EntryActions::play(thumb, 0.2f, 0, PressShrink);
        Log::debug("TAG=%d", n);
        // A second tap on the worn item takes it off. The category stays marked as tried, and no
        // voice or burst follows.
        if (worn == n) {
            worn = 0;
            takeOff(k);
            return;
        }
        worn = n;
        Log::debug("PrevItem[whichThumb]=%d", worn);
        // Written only while it is still 0, so a mark already there is kept.
        int& tried = progress.triedCategory[static_cast<size_t>(k)];
        if (tried == 0) tried = DressUpProgress::kTried;

        // One voice at a time: a category's own voice waits for a free moment as a random one
        // does, and a random one that is pending gives way to it.
        const DressUpCategory& row = Category(k);
        // Testing row.voice first matters: a category without a voice stops there and its
        // voiceDone member is not read. If another voice is busy the flag stays unset, so the
        // category's own voice gets its chance with a later item.
        const bool ownVoice = !voice.busy() && row.voice && !(progress.*row.voiceDone);
        if (!voice.busy()) {
            if (ownVoice)
                voice.cancelCompliment();
            else
                voice.queueCompliment(0.3f);
        }
        wear(k, n, thumb);
        if (ownVoice) {
            progress.*row.voiceDone = true;
            voice.holdFor(row.voiceSeconds);
            PlayEffect(row.voice);
        }

        // Checked after each item put on. Once every category has been tried, the pulsing done
        // button shows the way on, which is why showIdleHint() adds no pulse of its own then.
        if (progress.allTried()) {
            progress.mark(DressUpProgress::kAllTriedMark);
            IdlePulse(doneButton, MeanScale(), 1.0f);
        }
        return;
    }
}

// Clears the stored selection and the layers; the caller has already cleared progress.wornItem.
void DressUp::takeOff(int k) {
    const DressUpCategory& row = Category(k);
    *row.selection = 0;
    for (Sprite* DressUp::*member : row.worn) {
        if (!member) continue;
        Sprite* layer = this->*member;
        // An item tapped on a moment ago may still have its image change and Show pending, which
        // would bring it back after it was taken off.
        layer->stopAllActions();
        // The hair goes back to her own; clothes and jewellery come off.
        if (row.offShowsOwn)
            layer->setTexture(GirlLayer(member).file);
        else
            layer->setVisible(false);
    }
}

// The caller has already set wornItem for this category. The selection is stored at once, while
// the picture on the girl follows when the copy arrives.
void DressUp::wear(int k, int n, Sprite* thumbnail) {
    const DressUpCategory& row = Category(k);
    *row.selection = n;
    for (int other : row.excludes) {
        if (other == 0) continue;
        // Both records of the excluded category are cleared. Were wornItem left set, the next tap
        // on that item would count as taking it off instead of putting it on. A 0 in the list is
        // an empty place.
        progress.wornItem[static_cast<size_t>(other)] = 0;
        *Category(other).selection = 0;
        Sprite* layer = this->*Category(other).worn[0];
        layer->stopAllActions();
        layer->setVisible(false);
    }
    progress.itemImage = Numbered(GirlLayer(row.worn[0]).numbered, n);

    for (Sprite* DressUp::*member : row.worn) {
        if (!member) continue;
        Sprite* layer = this->*member;
        // Drops a change still pending from an item tapped earlier, so the last one tapped is the
        // one that stays. Show comes after the image change, so a hidden layer does not appear
        // with its old picture.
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
    // The Hide that ended the last flight left the copy invisible, so it has to be made visible
    // again before each new one.
    copy->setVisible(true);
    // The slot is worked out from the tag and not read from the thumbnail, so the start is right
    // even while the thumbnail is still sliding in.
    const Vec2 slot = RightSlot(thumbnail->getTag() - kButtonTagBase * k);
    copy->setPosition(characterLayer->convertToNodeSpace(convertToWorldSpace(slot)));
    copy->setTexture(progress.itemImage);
    // Move and growth start together, but the growth takes 0.2 of the 0.3 seconds, so the copy
    // arrives at full size. Hide runs at the end of the longer one, when the worn layer takes
    // over.
    copy->runAction(
        Sequence::create({Spawn::create({MoveTo::create(kFlightSeconds, firstWorn->getPosition()),
                                         ScaleTo::create(0.2f, POSX(), POSY())}),
                          Hide::create()}));

    // The burst lands on the item as it is seen.
    const Vec2 burstAt =
        row.fixedBurst
            ? DesignPoint(row.burstX, row.burstY)
            : convertToNodeSpace(characterLayer->convertToWorldSpace(firstWorn->getPosition()));
    // Silent because the sparkle sound is cued separately below, after the same delay. That
    // sequence runs on the screen itself, so stopping the actions of a layer or of the copy does
    // not cut the sound.
    particleLayer->queueSilentBurst(false, burstAt, kFlightSeconds);
    runAction(Sequence::create(
        {DelayTime::create(kFlightSeconds), SoundCueAction::create(kSparkleSound, 1.5f)}));
}

// ---- finishing -----------------------------------------------------------------------------

void DressUp::donePressed() {
    doneButton->stopAllActions();
    EntryActions::play(doneButton, 0.1f, 0.1f, PressShrink);
    settingPanel->setVisible(false);
    // finishOnce() tells the two stages apart: the first press goes on to the celebration below,
    // later ones turn off here and leave. During a share such a press only makes its sound, so the
    // screen is not left under it.
    if (!finishOnce()) {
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
    progress.mark(DressUpProgress::kFinishedMark);
    particleLayer->queueBurst(true, DesignPoint(384, 512), 0.5f);
    IdlePulse(doneButton, MeanScale(), 1.0f);
    // From here on the share button can be seen and tapped, and the done button wears the menu
    // image, as its next press leads out.
    shareButton->setScale(MeanScale());
    doneButton->setTexture(kMenuImage);
    setToolsVisible(false);
}

// Called only when no action runs on the share button; the press animation started here then keeps
// further taps out through that same test.
void DressUp::sharePressed() {
    PlayEffect(kOtherButtonSound);
    EntryActions::play(shareButton, 0.2f, 0, PressShrink);
    SaveAndShareScreen(this, {shareButton, doneButton, settingPanel}, *shareButton);
}

// ---- touches -------------------------------------------------------------------------------

void DressUp::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    // The share button, shown once the look is finished, lies over the hidden category strip's
    // box on tall phones: its whole box is its own.
    if (shareButton->boundingBoxContains(touchPoint) &&
        !doneButton->boundingBoxContains(touchPoint)) {
        // A tap during a running share is swallowed and does not fall through to what lies below.
        if (shareButton->getNumberOfRunningActions() == 0) sharePressed();
        return;
    }
    // The order of the tests settles overlaps: arrows come before the panels, and the first one
    // that accepts the tap ends the handling. The down arrows ask for the second half, the up
    // arrows for the first.
    if (tapArrow(itemDownArrow, itemUpArrow, categoryThumbnails(), true, ScaleP()) ||
        tapArrow(itemUpArrow, itemDownArrow, categoryThumbnails(), false, ScaleP()) ||
        tapArrow(categoryDownArrow, categoryUpArrow, buttons(), true, ScaleM()) ||
        tapArrow(categoryUpArrow, categoryDownArrow, buttons(), false, ScaleM()))
        return;
    if (itemPanel->boundingBoxContains(touchPoint)) {
        // Only the half the arrows show: one still shrinking away would grow back when pressed.
        wearTappedItem(ShownHalf(categoryThumbnails(), itemUpArrow->getOpacity() == 255));
        return;
    }
    if (categoryArea->boundingBoxContains(touchPoint)) {
        // The down arrow is dimmed exactly when categories 6 to 10 are showing. Limiting the
        // search to that half matters because both halves use the same slots.
        for (Sprite* button : ShownHalf(buttons(), categoryDownArrow->getOpacity() != 255)) {
            if (!button->boundingBoxContains(touchPoint)) continue;
            selectCategory(button);
            break;
        }
        return;
    }
    // Tried last, so a tap inside the box of either strip does not reach the done button.
    if (doneButton->boundingBoxContains(touchPoint)) donePressed();
}

void DressUp::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    // Her eyes follow a finger over the rest of the screen but hold still while it is over the
    // strips.
    for (const Sprite* strip :
         {itemPanel, itemUpArrow, itemDownArrow, categoryUpArrow, categoryDownArrow, categoryArea})
        if (strip->boundingBoxContains(touchPoint)) return;
    eyeFollow.look(touchPoint);
}

void DressUp::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    // Rests the eyes wherever the finger is lifted, also over a strip, where onTouchesMoved would
    // have ignored it.
    eyeFollow.rest();
    Log::debug("POSX*%3.0f,POSY*%3.0f", touchPoint.x, touchPoint.y);
}

// ---- idle guidance -------------------------------------------------------------------------

const char* DressUp::showIdleHint() {
    // Null means that no hint was given, here because touches are off and the player could not
    // follow it.
    if (!isTouchEnabled()) return nullptr;
    int left = 1;
    while (left <= kCategories && progress.triedCategory[static_cast<size_t>(left)] != 0) ++left;
    if (left > kCategories) return "done";
    const int shown = progress.shownCategory;
    // An untried category that is already open comes first: its hint is the top item of the half
    // showing. Only when that category has been tried does the hint point to another one.
    if (progress.triedCategory[static_cast<size_t>(shown)] == 0) {
        const bool secondHalf = itemUpArrow->getOpacity() == 255;
        return pulseHint(ShownHalf(categoryThumbnails(), secondHalf)[0], "item");
    }
    // The lowest untried category may be in the half not showing. With left = 7 and the first five
    // on screen, (7 > 5) differs from false, so the down arrow pulses; once it has been tapped, a
    // later hint can point to button 7 itself.
    const bool secondHalf = categoryDownArrow->getOpacity() != 255;
    if ((left > 5) != secondHalf)
        return left > 5 ? pulseHint(categoryDownArrow, "categories down")
                        : pulseHint(categoryUpArrow, "categories up");
    return pulseHint(categoryButtons[static_cast<size_t>(left)], Category(left).name);
}

const char* DressUp::pulseHint(Node* target, const char* name) {
    // A node in motion is refused, since its scale at this moment would be saved as the resting
    // scale and restored later. At rest at 0.8 it pulses to 0.88 and back in 0.4 seconds.
    if (target->getNumberOfRunningActions() > 0) return nullptr;
    hintTarget_ = target;
    hintScale_ = {target->getScaleX(), target->getScaleY()};
    Action* pulse = RepeatForever::create(
        Sequence::create({ScaleTo::create(0.2f, 1.1f * hintScale_.x, 1.1f * hintScale_.y),
                          ScaleTo::create(0.2f, hintScale_.x, hintScale_.y)}));
    pulse->setTag(kHintPulseTag);
    target->runAction(pulse);
    return name;
}

void DressUp::hideIdleHint() {
    // A pulse the wardrobe's own moves stopped left the scale to them.
    if (hintTarget_ && hintTarget_->getActionByTag(kHintPulseTag)) {
        // The pulse may be stopped halfway through its growth, so the saved scale is put back by
        // hand.
        hintTarget_->stopActionByTag(kHintPulseTag);
        hintTarget_->setScale(hintScale_.x, hintScale_.y);
    }
    hintTarget_ = nullptr;
}

// Only a tap on the node being hinted at counts. With no hint showing hintTarget_ is null, which
// matches no tapped node.
void DressUp::followHint(const Node* tapped) {
    if (tapped == hintTarget_) noteUsefulAct();
}

nlohmann::json DressUp::describeProgress() const {
    return progress.describe(voice.id(), finished());
}

}  // namespace plumora
