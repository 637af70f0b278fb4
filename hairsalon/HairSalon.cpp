#include "hairsalon/HairSalon.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "gameui/SettingsPanel.h"
#include "hairsalon/LoopedFrames.h"
#include "toolkit/EntryActions.h"
#include "toolkit/SoundCueAction.h"

namespace plumora {

using namespace engine;

namespace {

using Sound = SalonSounds::Guarded;

constexpr const char* kPutBackKey = "toolPutBack";
constexpr const char* kCompletionKey = "completionCheck";
constexpr const char* kPageTurnKey = "pageTurnUnblock";
constexpr const char* kWelcomeKey = "welcomeVoice";

}  // namespace

// ---- building ------------------------------------------------------------------------------

bool HairSalon::init() {
    if (!Layer::init()) return false;
    beginScreen(false);
    tapSoundFile = "tap button.mp3";
    const float m = MeanScale();
    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 101);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 101);
    joinChain(kName);

    addSettingPanel(100);
    settingPanel->keepTopRowInWindow();
    settingPanel->clearMakeover();

    PlatformBridge::showHomeScreenPopup(false);
    enableTouchesAfter(kTouchGateSeconds);
    scheduleOnce(
        kWelcomeKey, [](float) { PlayEffect(kWelcomeVoice); }, 1.0f);

    background = AddRoomBackground(this, "Hair_Saloon_Background_i-pad.png",
                                   "Hair_Saloon_Background_i-phone.png");

    // The top row stays at the top edge on tall phones: the layer is lifted by the inset, so the
    // button is placed that much lower in it (raised by the inset once more it would sit above
    // the window, out of reach).
    homeButton = Sprite::create("Setting_menu.png");
    homeButton->setPosition(60 * POSX(), 955 * POSY() - static_cast<float>(I5_Height));
    homeButton->setScale(POSX(), POSY());
    addChild(homeButton, 150);

    addCharacterLayer(0);
    girl.build(characterLayer);
    buildToolPanel();

    showerArea = Sprite::create("Shower.png");
    showerArea->setScale(POSX() + POSY());
    showerArea->setPosition(kParkedAt, kParkedAt);
    addChild(showerArea, -2);

    showerParticle = ParticleSystem::create(m <= 0.5f ? "shower_view1_particle(Small).plist"
                                                      : "shower_view1_particle.plist");
    showerParticle->setPosition(DesignPoint(kShowerParticleAt.x, kShowerParticleAt.y));
    addChild(showerParticle, 50);
    showerParticle->stopSystem();

    rubHand = Sprite::create("HS_Hand.png");
    rubHand->setScale(m);
    rubHand->setPosition(DesignPoint(kHandHome.x, kHandHome.y));
    addChild(rubHand, 90);
    rubHand->setVisible(false);

    finishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_HairSalon", .applyViewScaleNow = true});
    return true;
}

// ---- tool strip ----------------------------------------------------------------------------

void HairSalon::buildToolPanel() {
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
        MenuItemImage* button =
            MenuItemImage::create(file, file, [this](MenuItem* sender) { turnPage(sender); });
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
        icon->setVisible(tool(n).page == 1);
        toolSprites[i] = icon;
        Sprite* inUse = Sprite::create("HS_Use_Tool_" + std::to_string(n) + ".png");
        inUse->setScale(m, 0.85f * m);
        inUse->setPosition(kParkedAt, kParkedAt);
        inUse->setAnchorPoint({tool(n).anchorX, tool(n).anchorY});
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
        LoopedFrames({"HS_Use_Tool_4_1.png", "HS_Use_Tool_4_2.png", "HS_Use_Tool_4_3.png"}, 0.3f));

    Sprite* dryer = inUseSprites[kDryerTool - 1];
    blowerAir = Sprite::create("HS_Use_Tool_6_1.png");
    blowerAir->setAnchorPoint({0.1f, 0.6f});
    blowerAir->setPosition(251, dryer->getContentSize().height - 45);
    dryer->addChild(blowerAir, -1);
    blowerAir->runAction(LoopedFrames({"HS_Use_Tool_6_1.png", "HS_Use_Tool_6_2.png"}, 0.3f));

    brushSprite = Sprite::create("HS_Brush.png");
    brushSprite->setPosition(100, 100);
    toolSprites[kCreamTool - 1]->addChild(brushSprite);

    for (int n = 1; n <= kToolCount; ++n)
        toolSprites[static_cast<size_t>(n - 1)]->setPosition(tool(n).iconX * POSX(),
                                                             tool(n).iconY * POSY() - inset);
    enterToolPanel();
}

void HairSalon::enterToolPanel() {
    EntryActions::play(panelSprite, 0.5f, 2.0f, EnterFromBottom);
    EntryActions::play(nextButton, 0.5f, 2.0f, EnterFromBottom);
    EntryActions::play(prevButton, 0.5f, 2.0f, EnterFromBottom);
    for (size_t i = 0; i < 3; ++i)
        EntryActions::play(toolSprites[i], 0.5f, 2.0f + 0.1f * static_cast<float>(i),
                           EnterFromBottom);
    runAction(Sequence::create(
        {DelayTime::create(2.0f), SoundCueAction::create("tool entry.mp3", 1.0f)}));
}

void HairSalon::turnPage(MenuItem* button) {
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
    withdrawIdleHint();
    PlayEffect(kOtherButtonSound);
    pageClickBlocked = true;
    unschedule(kPageTurnKey);
    scheduleOnce(
        kPageTurnKey, [this](float) { pageClickBlocked = false; }, 1.0f);
    prevButton->setOpacity(next ? 255 : 150);
    nextButton->setOpacity(next ? 150 : 255);
    for (size_t i = 0; i < 3; ++i) {
        Sprite* leaving = toolSprites[next ? i : i + 3];
        Sprite* coming = toolSprites[next ? i + 3 : i];
        leaving->setVisible(false);
        coming->setVisible(true);
        EntryActions::play(coming, 0.2f, 0.1f * static_cast<float>(i + 1), EnterFromBottom);
    }
}

// ---- touch cycle ---------------------------------------------------------------------------

void HairSalon::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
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
            if (tool(n).page != toolPage || !icon->isVisible() ||
                !icon->getBoundingBox().containsPoint(inPanel))
                continue;
            // Where two icons overlap only the first is taken.
            if (!isSpent(n)) pickUp(n);
            break;
        }
    }
    if (rubHand->isVisible() && progress.handState == SalonProgress::kHandIdle &&
        rubHand->getBoundingBox().containsPoint(touchPoint)) {
        progress.handState = SalonProgress::kHandHeld;
        withdrawIdleHint();
    }
}

void HairSalon::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    girl.eyeFollow.look(touchPoint);
    if (toolPage == kHandPage) {
        if (progress.handState == SalonProgress::kHandHeld && rubHand->isVisible()) rubShampoo();
        return;
    }
    if (heldTool == 0) return;
    const SalonTool& held = tool(heldTool);
    if (held.page == toolPage && held.move && !isSpent(heldTool)) (this->*held.move)();
}

void HairSalon::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(touches);
    girl.eyeFollow.rest();
    if (heldTool != 0 && draggedTool) {
        settingPanel->showPanel();
        putToolBack();
        showerArea->setPosition(kParkedAt, kParkedAt);
        enableTouchesAfter(kAfterReturnPause);
    } else if (progress.handState == SalonProgress::kHandHeld) {
        releaseHand();
    }
}

bool HairSalon::isSpent(int number) const {
    return toolSprites[static_cast<size_t>(number - 1)]->getOpacity() != 255;
}

void HairSalon::pickUp(int number) {
    withdrawIdleHint();
    const SalonTool& row = tool(number);
    if (row.pickedUp) (this->*row.pickedUp)();
    playTapSound();
    heldTool = number;
    draggedTool = inUseSprites[static_cast<size_t>(number - 1)];
    draggedTool->setPosition(touchPoint);
    draggedTool->setVisible(true);
    if (row.hidesIcon) toolSprites[static_cast<size_t>(number - 1)]->setVisible(false);
}

void HairSalon::putToolBack() {
    unschedule(kPutBackKey);
    if (heldTool == 0 || !draggedTool) return;
    const int number = heldTool;
    const SalonTool& row = tool(number);
    Sprite* icon = toolSprites[static_cast<size_t>(number - 1)];
    // The flight aims at the icon's position as the panel layer holds it, so it ends near the
    // icon rather than on it; the icon reappears as the tool arrives.
    draggedTool->runAction(
        Sequence::create({MoveTo::create(kReturnSeconds, icon->getPosition()), Hide::create(),
                          Place::create({kParkedAt, kParkedAt})}));
    runAction(Sequence::create(
        {DelayTime::create(kReturnSeconds), SoundCueAction::create("tool back.mp3", 0.16f)}));
    if (row.stopsSound) sounds.stop(*row.stopsSound);
    if (row.putBackShowsPanel) settingPanel->showPanel();
    if (row.putBackHidesRing) hintLayer->hideRing();
    if (row.putBack) (this->*row.putBack)();
    if (row.hidesIcon)
        icon->runAction(Sequence::create({DelayTime::create(kReturnSeconds), Show::create()}));
    heldTool = 0;
}

void HairSalon::putToolBackIn(float seconds) {
    unschedule(kPutBackKey);
    // The step's path ends with the return: the idle time counts from there.
    scheduleOnce(
        kPutBackKey,
        [this](float) {
            noteUsefulAct();
            putToolBack();
        },
        seconds);
}

void HairSalon::releaseHand() {
    progress.handState = SalonProgress::kHandIdle;
    settingPanel->showPanel();
    sounds.stop(Sound::Soap);
    rubHand->setPosition(DesignPoint(kHandHome.x, kHandHome.y));
    hintLayer->blinkHand(DesignPoint(kHandHint.x, kHandHint.y), 0);
}

// ---- progress ------------------------------------------------------------------------------

void HairSalon::scheduleCompletionCheck(float delay) {
    // The latest step's check replaces a pending one, so the check of a long step (the spray's
    // 7 s) is never lost to an earlier short one.
    unschedule(kCompletionKey);
    scheduleOnce(
        kCompletionKey, [this](float) { checkCompletion(); }, delay);
}

void HairSalon::checkCompletion() {
    // The page buttons come back after the spray and the cut, but not while the rubbing hand is
    // out: leaving its page would strand the shampoo half rubbed in.
    if (toolPage != kHandPage) pageMenu->setTouchEnabled(true);
    if (!progress.isComplete() || !finishOnce()) return;
    Audio::shared().stopAllEffects();
    PlayEffect(kCompleteVoice);
    CelebrateActivityDone(*particleLayer, *settingPanel, DesignPoint(384, 850), 0.1f);
}

int HairSalon::nextTool() const {
    const SalonProgress& p = progress;
    if (p.wetStateA != SalonProgress::kWetted || p.wetStateB != SalonProgress::kWetted)
        return kShowerTool;
    if (p.handState != SalonProgress::kShampooRubbedIn) return kShampooTool;
    if (!p.creamApplied) return kCreamTool;
    // Only a whole wetting rinses, and only dried hair can be wetted again.
    if (!p.rinsedAfterShampoo || !p.rinsedAfterCream)
        return girl.canWetAgain() ? kShowerTool : kDryerTool;
    if (!p.blowLeftDone && !p.blowRightDone) return kDryerTool;
    if (!p.hairIsCut) return kScissorsTool;
    if (!p.sprayDone) return kSprayTool;
    return 0;
}

const char* HairSalon::showIdleHint() {
    if (heldTool != 0 || pageClickBlocked || !isTouchEnabled()) return nullptr;
    if (toolPage == kHandPage) {
        // The salon's own hint hand blinks beside the rubbing hand whenever it waits to be
        // taken; a second one would be drawn over it.
        const bool waiting = rubHand->isVisible() && progress.handState != SalonProgress::kHandHeld;
        return waiting ? "hand" : nullptr;
    }
    // The page buttons are off while a cut or a spray plays out; the hint hand may still be
    // busy with a hint of the salon's own.
    const int number = nextTool();
    if (number == 0 || !pageMenu->isTouchEnabled() ||
        hintLayer->handSprite->getNumberOfRunningActions() > 0)
        return nullptr;
    const SalonTool& next = tool(number);
    if (next.page == toolPage) {
        pointAt(toolSprites[static_cast<size_t>(number - 1)]);
        return next.name;
    }
    const bool forward = next.page > toolPage;
    pointAt(forward ? nextButton : prevButton);
    return forward ? "next page" : "previous page";
}

void HairSalon::pointAt(const Node* target) {
    Sprite* hand = hintLayer->handSprite;
    hintHandBefore_ = HintHandBefore{hand->getPosition(), hand->getScaleX(),  hand->getScaleY(),
                                     hand->getRotation(), hand->getOpacity(), hand->isVisible()};
    const Rect box = target->getWorldBoundingBox();
    const Vec2 top = hintLayer->convertToNodeSpace({box.midX(), box.maxY()});
    // Turned upside down, the picture's fingertip is 57 below its centre and 7 to its right; a
    // target at the window's edge has the hand beside the tip, all of it in the window.
    Vec2 at = top + Vec2(-7 * POSX(), 57 * POSY());
    const float halfWidth = hand->getContentSize().width / 2 * POSX();
    const float left = hintLayer->convertToNodeSpace({0, 0}).x + halfWidth;
    const float right =
        hintLayer->convertToNodeSpace({Director::shared().getWinSize().width, 0}).x - halfWidth;
    at.x = std::max(left, std::min(at.x, right));
    hintLayer->blinkHand(at, 0);
    hand->setRotation(180);
}

void HairSalon::hideIdleHint() {
    if (!hintHandBefore_) return;
    const HintHandBefore& before = *hintHandBefore_;
    Sprite* hand = hintLayer->handSprite;
    hand->stopAllActions();
    hand->setPosition(before.position);
    hand->setScale(before.scaleX, before.scaleY);
    hand->setRotation(before.rotation);
    hand->setOpacity(before.opacity);
    hand->setVisible(before.visible);
    hintHandBefore_.reset();
}

nlohmann::json HairSalon::describeProgress() const {
    nlohmann::json state = progress.describe();
    state.update(sounds.describe());
    state["heldTool"] = heldTool;
    state["toolPage"] = toolPage;
    state["salonComplete"] = finished() ? 1 : 0;
    return state;
}

}  // namespace plumora
