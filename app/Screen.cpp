/*
 * Gives the game's screens a common life from set-up to departure. beginScreen empties the texture
 * cache and switches the back key off, so it belongs before a screen's pictures are read;
 * finishScreen starts the recurring check of the host's view scale and the timer that turns the
 * key on. leaveScreen builds the next scene first and tears this one down only when that worked.
 * The sound switches live in globals, and a notification tells the screens when they change.
 */
#include "app/Screen.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/Analytics.h"
#include "app/GameState.h"
#include "app/Layout.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/media/Texture.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/runtime/Director.h"

namespace plumora {

using namespace engine;

namespace {
constexpr const char* kTouchOnKey = "TouchOn";
constexpr float kViewScaleSeconds = 0.5f;
constexpr float kBackKeyDelay = 1.5f;
constexpr float kSceneFadeSeconds = 1.5f;
constexpr const char* kSoundSwitched = "SoundSwitched";

bool InRunningScene(const Node* node) {
    while (node->getParent()) node = node->getParent();
    return node == Director::shared().getRunningScene();
}
}  // namespace

void Screen::enableTouches() { setTouchEnabled(true); }

void Screen::disableTouches() { setTouchEnabled(false); }

void Screen::enableTouchesAfter(float seconds) {
    disableTouches();
    // Drops a timer left from an earlier call, which could otherwise switch touches on before the
    // new delay is over.
    unschedule(kTouchOnKey);
    scheduleOnce(
        kTouchOnKey, [this](float) { enableTouches(); }, seconds);
}

void Screen::enableBackKey() { setKeypadEnabled(true); }

void Screen::applyViewScale(Vec2 anchor, float scaleY, bool animated) {
    setAnchorPoint(anchor);
    if (animated)
        runAction(ScaleTo::create(kViewScaleSeconds, 1, scaleY));
    else
        setScaleY(scaleY);
    // Either way the request counts as taken, so the next tick of followHostViewScale does not
    // start the animation again.
    IsScaleWithAnimation = false;
}

void Screen::applyHostViewScale() { applyViewScale({0.5f, 1}, ScalePixels / 100, false); }

void Screen::followHostViewScale(float) {
    // A screen fading out leaves the host's request to the screen coming in.
    if (IsScaleWithAnimation && InRunningScene(this))
        applyViewScale({0.5f, 1}, ScalePixels / 100, true);
}

void Screen::onEnter() {
    Layer::onEnter();
    // The callback captures this, so it is registered only from onEnter to onExit and cannot be
    // called on a screen that has gone.
    NotificationCenter::shared().addObserver(this, kSoundSwitched,
                                             [this](void*) { showSoundSwitches(); });
}

void Screen::onExit() {
    NotificationCenter::shared().removeObserver(this, kSoundSwitched);
    Layer::onExit();
}

void SwitchMusic() {
    // The flag doubles as the volume, so it has to stay 0 or 1; a value other than 1 becomes 1.
    music = music == 1 ? 0 : 1;
    Audio::shared().setMusicVolume(static_cast<float>(music));
    NotificationCenter::shared().post(kSoundSwitched);
}

void SwitchSoundEffects() {
    sfx = sfx == 1 ? 0 : 1;
    Audio::shared().setEffectsVolume(static_cast<float>(sfx));
    NotificationCenter::shared().post(kSoundSwitched);
}

void Screen::playTapSound() {
    if (!tapSoundFile.empty()) PlayEffect(tapSoundFile);
}

nlohmann::json Screen::describe() const {
    nlohmann::json out = {
        {"class", className()},
        {"touchPoint", {touchPoint.x, touchPoint.y}},
        {"touchEnabled", isTouchEnabled()},
        {"keypadEnabled", isKeypadEnabled()},
    };
    // Merged last, so where describeState uses one of the keys above, its value wins. It must
    // return an object, as update throws on other types.
    out.update(describeState());
    return out;
}

nlohmann::json Screen::describeState() const { return nlohmann::json::object(); }

nlohmann::json DescribeScreenIn(const Node& scene) {
    for (const Node* child : scene.getChildren())
        if (auto* screen = dynamic_cast<const Screen*>(child)) return screen->describe();
    return nullptr;
}

void Screen::beginScreen(bool touchesEnabled) {
    setKeypadEnabled(false);
    setTouchEnabled(touchesEnabled);
    TextureCache::shared().removeAllTextures();
}

void Screen::finishScreen(const Finish& finish) {
    // The shift adds to the current position, so a second call would move the screen again. With
    // I5_Height at 44, a portrait screen's y grows by 44.
    if (finish.shiftByInset) {
        if (My_ScreenSize.width > My_ScreenSize.height)
            setPositionX(getPositionX() + static_cast<float>(I5_Width));
        else
            setPositionY(getPositionY() + static_cast<float>(I5_Height));
    }
    if (!finish.analyticsName.empty()) Analytics::sendScreen(finish.analyticsName);
    schedule("ScaleMyView", [this](float dt) { followHostViewScale(dt); });
    // Sets the scale without animation and lowers the request flag, so the check scheduled above
    // does not animate towards a scale already reached.
    if (finish.applyViewScaleNow) applyHostViewScale();
    scheduleOnce(
        "EnabledKeyBack", [this](float) { enableBackKey(); }, kBackKeyDelay);
}

// Climbs to the root without stopping at the first match, so the outermost Screen wins; with none
// above, the result is this screen.
Screen* Screen::outgoingScreen() {
    Screen* outgoing = this;
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* screen = dynamic_cast<Screen*>(node)) outgoing = screen;
    return outgoing;
}

bool Screen::leaveScreen(const SceneBuilder& next, const Leave& leave) {
    Director& director = Director::shared();
    // Refused before anything has changed, so a second tap during a fade has no side effects.
    if (director.isInTransition()) {
        Log::warning("%s cannot leave while a scene transition runs", className());
        return false;
    }
    // What a leave says before the next screen is built, in the order the host and the sounds
    // hear it: the flag goes down (the incoming screen may raise it again), the host's more
    // button goes, the sounds stop and the click sounds. The outgoing screen keeps the pictures
    // it shows; the purge only empties the cache, so the incoming screen's pictures stay in it.
    const bool flagWasRaised = leave.flagToClear && *leave.flagToClear;
    if (leave.flagToClear) *leave.flagToClear = false;
    if (leave.hideMoreButton) PlatformBridge::hideMoreButton();
    if (leave.purgeTextures) TextureCache::shared().removeAllTextures();
    if (leave.stopEffects) Audio::shared().stopAllEffects();
    if (leave.click) PlayEffect(kOtherButtonSound);
    Scene* scene = next ? next() : nullptr;
    if (!scene) {
        // Restores the earlier value rather than plain true, since the flag may have been down
        // before.
        if (leave.flagToClear) *leave.flagToClear = flagWasRaised;
        if (leave.hideMoreButton) PlatformBridge::showMoreButton();
        Log::warning("%s: the next scene could not be built; the screen stays", className());
        return false;
    }
    disableTouches();
    setKeypadEnabled(false);
    Screen* outgoing = outgoingScreen();
    // Timers have to go as well as input: a pending EnabledKeyBack or TouchOn would switch input
    // back on during the fade. stopOnLeave runs once timers and actions are stopped.
    outgoing->unscheduleAllCallbacks();
    outgoing->stopAllActions();
    outgoing->stopOnLeave();
    if (Node* parent = getParent(); parent && leave.stopActions)
        for (Node* node : parent->getChildren()) node->stopAllActions();
    if (leave.fade)
        director.replaceSceneWithFade(scene, kSceneFadeSeconds);
    else
        director.replaceScene(scene);
    return true;
}

bool Screen::leaveActivity(const SceneBuilder& next, bool withClick) {
    return leaveScreen(
        next,
        {.stopActions = true, .purgeTextures = true, .stopEffects = true, .click = withClick});
}

Vec2 Screen::readTouch(const std::vector<Touch*>& touches) {
    // Only the first touch counts; an empty list leaves the last point in place and returns it
    // again.
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->getLocation());
    return touchPoint;
}

void PopIn(Node* button, float m) {
    button->setScale(0);
    button->runAction(EaseInOut(ScaleTo::create(0.5f, m), 0.5f));
}

void IdlePulse(Node* button, float m, float delay) {
    // The delay is part of the repeated sequence, so it precedes every pulse: with a delay of 2,
    // one round lasts 2.4 seconds. It runs until the button's actions are stopped.
    button->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(delay), ScaleTo::create(0.2f, 1.1f * m), ScaleTo::create(0.2f, m)})));
}

Sprite* AddRoomBackground(Node* screen, const char* tabletFile, const char* tallPhoneFile) {
    Sprite* background = Sprite::create(isIphone5 ? tallPhoneFile : tabletFile);
    if (!isIphone5) background->setScale(POSX(), POSY());
    background->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    screen->addChild(background, 0);
    return background;
}

float RandomOpen(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Random::shared().uniformOpen());
}

float RandomClosed(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Random::shared().uniformClosed());
}

unsigned PlayEffect(const std::string& file) { return Audio::shared().playEffect(file, false); }

std::string Numbered(const char* pattern, int n) {
    char name[128];
    // The pattern is used as the format, so it must take exactly one int. A name longer than 127
    // characters is cut to fit.
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace plumora
