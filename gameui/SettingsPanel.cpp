/*
 * Builds the seven-button panel, places it for its screen and turns taps into actions. The buttons
 * share one handler, pressButton, which chooses by tag between sliding the side buttons, switching
 * sound, sharing and leaving through leaveScreen. The wobble running on the share button doubles
 * as a lock: pressButton ignores taps until it ends. SaveAndShareScreen needs no panel of its own;
 * it hides the nodes it is given, renders, restores them and leaves the saving to the background.
 */
#include "gameui/SettingsPanel.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Layout.h"
#include "app/Navigation.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/RenderTexture.h"
#include "gameui/PictureTaken.h"
#include "toolkit/EntryActions.h"
#include "toolkit/JellyEffects.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

namespace plumora {

namespace {
constexpr const char* kEnabledPanelKey = "EnabledPanel";
constexpr float kWobbleStep = 0.2f;            // the jelly wobble's five steps: 1.0 s in all
constexpr float kStackX = 199, kStackY = 725;  // where the side buttons rest, under settings

const char* musicPicture() { return music == 1 ? "Setting_sound-on.png" : "Setting_sound-off.png"; }
const char* sfxPicture() {
    return sfx == 1 ? "Setting_sound-on_SFX.png" : "Setting_sound-off_SFX.png";
}
void WarnNothingShared() {
    Log::warning("share: \"%s\" could not be written; nothing is shared", kSharedPictureFile);
}

}  // namespace

bool SettingsPanel::init() {
    if (!Layer::init()) return false;
    enableTouches();
    buildButtons();
    return true;
}

MenuItemImage* SettingsPanel::makeButton(int tag, const char* file, float x, float y) {
    MenuItemImage* button =
        MenuItemImage::create(file, file, [this](MenuItem* sender) { pressButton(sender); });
    button->setScale(MeanScale());
    button->setTag(tag);
    button->setPosition(DesignPoint(x, y));
    return button;
}

void SettingsPanel::buildButtons() {
    // Matches the bottom right place the menu is given below; a screen that wants the top left
    // sets 0 and calls placeMenu.
    placementFlag = 1;
    settingButton = makeButton(kSettingTag, "Setting_setting.png", kStackX, kStackY);
    menuButton = makeButton(kMenuTag, "Setting_menu.png", kStackX, kStackY);
    musicButton = makeButton(kMusicTag, musicPicture(), kStackX, kStackY);
    sfxButton = makeButton(kSfxTag, sfxPicture(), kStackX, kStackY);
    shareButton = makeButton(kShareTag, "Setting_share.png", kStackX, kStackY);
    prevButton = makeButton(kPrevTag, "Setting_prev.png", chainButtonPlaces_.previous.x,
                            chainButtonPlaces_.previous.y);
    // The position is provisional: placeNextButton, called next, sets the real one.
    nextButton = makeButton(kNextTag, "Setting_next.png", 0, 0);
    placeNextButton();

    // The settings button comes last, so it is drawn over the side buttons stacked under it.
    menu = Menu::create(
        {menuButton, musicButton, sfxButton, shareButton, prevButton, nextButton, settingButton});
    menu->setPosition(0, 0);
    addChild(menu);
    menu->setPosition(DesignPoint(780, 10));

    // While the panel is closed the four lie stacked under the settings button, where they must
    // not take touches.
    disableSideButtons();
    isPanelOpen = 0;
}

void SettingsPanel::placeChainButtons(const ChainButtonPlaces& places) {
    // Kept because toggleSlide puts the next button back at this place whenever the panel closes.
    chainButtonPlaces_ = places;
    prevButton->setPosition(DesignPoint(places.previous.x, places.previous.y));
    placeNextButton();
}

void SettingsPanel::placeNextButton() {
    nextButton->setPosition(DesignPoint(chainButtonPlaces_.next.x, chainButtonPlaces_.next.y));
}

std::array<MenuItemImage*, 4> SettingsPanel::sideButtons() const {
    // The order matters: toggleSlide gives the first button the place nearest the settings button
    // and the last the farthest.
    return {menuButton, musicButton, sfxButton, shareButton};
}

void SettingsPanel::placeMenu() {
    if (placementFlag == 0)
        menu->setPosition(-140 * POSX(), 240 * POSY() + static_cast<float>(I5_Height));
    else
        menu->setPosition(DesignPoint(780, 10));
}

void SettingsPanel::keepTopRowInWindow() {
    // Taken off twice, once for the inset placeMenu added and once for the lift of the whole
    // layer: an inset of 44 lowers the menu by 88. The change is relative, so call this once after
    // each placeMenu.
    menu->setPositionY(menu->getPositionY() - 2 * static_cast<float>(I5_Height));
}

void SettingsPanel::hideSettingsGroup() {
    // Moved away rather than made invisible, so a later showPanel does not bring them back into
    // the window.
    settingButton->setPosition(kOffScreenX, kOffScreenY);
    for (MenuItemImage* button : sideButtons()) button->setPosition(kOffScreenX, kOffScreenY);
}

void SettingsPanel::hidePreviousAndNext() {
    prevButton->setPosition(kOffScreenX, kOffScreenY);
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void SettingsPanel::showPanel() {
    settingButton->setVisible(true);
    for (MenuItemImage* button : sideButtons()) button->setVisible(true);
    prevButton->setVisible(true);
    nextButton->setVisible(true);
    if (Cur_Level == 1) {
        prevButton->setVisible(false);
        nextButton->setVisible(true);
    }
}

void SettingsPanel::hidePanel() {
    settingButton->setVisible(false);
    for (MenuItemImage* button : sideButtons()) button->setVisible(false);
    prevButton->setVisible(false);
    nextButton->setVisible(false);
}

void SettingsPanel::enableSideButtons() {
    for (MenuItemImage* button : sideButtons()) button->setEnabled(true);
}

void SettingsPanel::disableSideButtons() {
    for (MenuItemImage* button : sideButtons()) button->setEnabled(false);
}

void SettingsPanel::clearMakeover() { ClearMakeoverSelections(); }

unsigned SettingsPanel::restartClick() {
    // The previous click is cut by its id, so quick taps do not pile up; the new id is kept for
    // the next call.
    Audio::shared().stopEffect(clickSoundId);
    clickSoundId = PlayEffect(kOtherButtonSound);
    return clickSoundId;
}

void SettingsPanel::showSoundSwitches() {
    musicButton->setNormalImage(musicPicture());
    sfxButton->setNormalImage(sfxPicture());
}

void SettingsPanel::pressButton(MenuItem* button) {
    if (!button || isMultiLanguagePopupOpen) return;
    if (shareButton->getNumberOfRunningActions() > 0) return;
    switch (button->getTag()) {
        case kSettingTag:
            // Opening wobbles the settings button, so for about a second another tap cannot close
            // the panel. Closing starts no action on it, so the panel can be opened again at once.
            if (settingButton->getNumberOfRunningActions() == 0) toggleSlide();
            break;
        case kMenuTag:
            if (menuButton->getNumberOfRunningActions() == 0) openMenuScreen();
            break;
        case kMusicTag:
            EntryActions::play(musicButton, kWobbleStep, 0, JellyWobble);
            // Silencing comes first; the other way round it would cut off the click played here.
            Audio::shared().stopAllEffects();
            PlayEffect(kOtherButtonSound);
            SwitchMusic();
            break;
        case kSfxTag:
            EntryActions::play(sfxButton, kWobbleStep, 0, JellyWobble);
            // The click starts before the volume changes, so switching off cuts its own click.
            restartClick();
            SwitchSoundEffects();
            break;
        case kShareTag:
            if (shareButton->getNumberOfRunningActions() == 0) shareScreen();
            break;
        case kPrevTag:
            moveAlongChain(prevButton, Cur_Level - 1);
            break;
        case kNextTag:
            nextButton->stopAllActions();  // an inviting pulse may run on it
            moveAlongChain(nextButton, Cur_Level + 1);
            break;
        default:
            break;
    }
}

void SettingsPanel::toggleSlide() {
    const float m = MeanScale();
    if (isPanelOpen == 1) {
        // An enabling still pending from the opening would otherwise give touches back to buttons
        // that are stacked again.
        unschedule(kEnabledPanelKey);
        restartClick();
        isPanelOpen = 0;
        for (MenuItemImage* button : sideButtons()) {
            button->stopAllActions();
            // A stopped action leaves the scale wherever it had got to, so the resting scale is
            // set again.
            settingButton->setScale(m);
            for (MenuItemImage* side : sideButtons()) side->setScale(m);
            button->setEnabled(false);
            button->runAction(MoveTo::create(kSlideSeconds, DesignPoint(kStackX, kStackY)));
        }
        placeNextButton();
        return;
    }
    EntryActions::play(settingButton, kWobbleStep, 0, JellyWobble);
    restartClick();
    isPanelOpen = 1;
    // The side buttons stay disabled while they travel; the timer below enables them after
    // kSlideSeconds, when the slide ends.
    disableSideButtons();
    unschedule(kEnabledPanelKey);
    scheduleOnce(
        kEnabledPanelKey, [this](float) { enableSideButtons(); }, kSlideSeconds);
    int i = 1;
    for (MenuItemImage* button : sideButtons()) {
        button->stopAllActions();
        // The scale has to be reset before the width is measured below, since the bounding box
        // grows and shrinks with it.
        for (MenuItemImage* side : sideButtons()) side->setScale(m);
        Vec2 s = settingButton->getPosition();
        float w = button->getBoundingBox().size.width;
        // Button i stands i steps from the settings button. With a width of 80 and POSX() at 1,
        // flag 1 puts them 80, 160, 240 and 320 to the left; otherwise the gap of 5 makes it 85,
        // 170, 255 and 340 to the right.
        Vec2 target = placementFlag == 1
                          ? Vec2(s.x - w * POSX() * static_cast<float>(i), s.y)
                          : Vec2(s.x + (w + 5 * POSX()) * static_cast<float>(i), s.y);
        button->runAction(EaseBackOut(MoveTo::create(kSlideSeconds, target)));
        ++i;
    }
}

void SettingsPanel::openMenuScreen() {
    menuButton->stopAllActions();
    EntryActions::play(menuButton, kWobbleStep, 0, JellyWobble);
    // Whichever screen carried the panel, the title screen is no longer showing.
    if (!leaveScreen(Navigation::shared().selection, {.flagToClear = &isMainScreen,
                                                      .stopActions = true,
                                                      .purgeTextures = true,
                                                      .stopEffects = true,
                                                      .click = true}))
        return;
    // Reached only when the leave was accepted; after a refusal the menu has to stay usable.
    // Turning touches off keeps a second tap from asking for another leave.
    menu->setTouchEnabled(false);
    disableSideButtons();
}

void SettingsPanel::shareScreen() {
    EntryActions::play(shareButton, kWobbleStep, 0, JellyWobble);
    restartClick();
    // The parent is the screen that carries the panel. The panel itself is what gets hidden, so
    // none of its buttons show in the picture.
    SaveAndShareScreen(getParent(), {this}, *shareButton);
}

// True means that saving has begun, not that the file exists: the outcome reaches the callback
// later. The hidden nodes and the screen's scale are put back before either return, so a failed
// share leaves the screen usable.
bool SaveAndShareScreen(Node* screen, std::initializer_list<Node*> hidden, const Node& button) {
    Size win = Director::shared().getWinSize();
    // The texture takes whole pixels, so a fraction is dropped: a width of 375.5 gives 375.
    RenderTexture* picture = RenderTexture::create(static_cast<int>(std::floor(win.width)),
                                                   static_cast<int>(std::floor(win.height)));
    // Centred on the window, because ShowPictureTaken adds this same node to the scene and starts
    // its flight from here.
    if (picture) picture->setPosition(win.width / 2, win.height / 2);
    // The picture shows the screen without its buttons and at its full height.
    std::vector<bool> wasVisible;
    for (Node* node : hidden) {
        // A node that was already invisible must stay so afterwards; the entries follow the order
        // of hidden, which the restoring loop relies on.
        wasVisible.push_back(node->isVisible());
        node->setVisible(false);
    }
    if (screen) screen->setScaleY(1);
    bool saving = false;
    if (picture) {
        picture->renderScene();
        // The share sheet is asked for once the picture is whole and in place: never a picture
        // that is not this screen (an older one, or none).
        saving = picture->savePngInBackground(kSharedPictureFile, [](bool saved) {
            // This runs after the function has returned, so it captures nothing and does not
            // depend on the screen still being there.
            if (saved)
                PlatformBridge::openShareSheet();
            else
                WarnNothingShared();
        });
    }
    size_t i = 0;
    for (Node* node : hidden) node->setVisible(wasVisible[i++]);
    // A host request that was waiting is applied here, without its animation.
    if (screen) screen->setScaleY(std::fabs(ScalePixels) / 100);
    // The scale has just been set in one step, so the request is cleared to keep a timer from
    // animating it again. Unlike the splash, no fraction is dropped here: 87.5 gives 0.875.
    IsScaleWithAnimation = false;
    if (!saving) {
        WarnNothingShared();
        return false;
    }
    // Comes after rendering, so the flash and frame stay out of the picture, and only once saving
    // has begun, so a share known to have failed shows no flying picture.
    ShowPictureTaken(picture, button);
    return true;
}

void SettingsPanel::moveAlongChain(MenuItemImage* button, int level) {
    EntryActions::play(button, kWobbleStep, 0, JellyWobble);
    // Without an activity to go to, the press is all there is: the screen stays as it was.
    if (!Navigation::shared().activityAvailable(level)) {
        PlayEffect(kOtherButtonSound);
        return;
    }
    if (level == 4) Log::debug("isDyeApply=%d", isDyeApply);
    // The level is captured by value, so the scene built is the one chosen at the tap even if
    // Cur_Level changes before then. As in openMenuScreen, touches go off only when the leave is
    // accepted.
    if (leaveScreen(
            [level] { return Navigation::shared().activityScene(level); },
            {.stopActions = true, .purgeTextures = true, .stopEffects = true, .click = true}))
        menu->setTouchEnabled(false);
}

nlohmann::json SettingsPanel::describeState() const {
    return {{"placementFlag", placementFlag},
            {"isPanelOpen", isPanelOpen},
            {"clickSoundId", clickSoundId}};
}

void CelebrateActivityDone(ParticleSetup& burst, SettingsPanel& panel, Vec2 at, float delay) {
    burst.queueBurst(true, at, delay);
    // The pulse is an action on the next button, which is why pressButton stops its actions before
    // starting the wobble.
    JellyEffects::breathe(panel.nextButton, 0.2f, 0);
}

}  // namespace plumora
