/*
 * Shows the launch picture and, on the first tick, swaps the running scene for the one
 * handOverScene builds. init lays out the picture and starts two timers, redirect and
 * scaleViewFromBottom. The scene is asked for only when redirect runs, so RegisterToolkitDemo has
 * to put its own builder in before that tick.
 */
#include "game/SplashActivity.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "app/PlatformBridge.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "toolkit/ToolkitDemo.h"

namespace plumora {

using namespace engine;

std::function<Scene*()> SplashActivity::defaultHandOverScene() {
    return [] { return Navigation::shared().titleScene(); };
}

std::function<Scene*()> SplashActivity::handOverScene = SplashActivity::defaultHandOverScene();

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    // Unlike the other screens, the splash takes keys and touches at once.
    setKeypadEnabled(true);
    setTouchEnabled(true);
    windowSize = Director::shared().getWinSize();
    PlatformBridge::hideMoreButton();
    float w = windowSize.width, h = windowSize.height;
    if (w != h) {
        // Each axis is scaled by itself from a 768 by 1024 upright or 1024 by 768 lying design, so
        // proportions can change: a 640 by 1136 window gives about 0.83 and 1.11.
        scaleX = h > w ? w / 768 : w / 1024;
        scaleY = h > w ? h / 1024 : h / 768;
        picture = Sprite::create("Default.png");
        picture->setPosition(w / 2, h / 2);
        picture->setScale(scaleX, scaleY);
        addChild(picture);
    }
    schedule("redirect", [this](float dt) { redirect(dt); });
    schedule("ScaleMyViewTopAds", [this](float dt) { scaleViewFromBottom(dt); });
    return true;
}

void SplashActivity::redirect(float) {
    // Calling an empty std::function throws, so an empty one is treated like a builder that
    // returned null.
    Scene* next = handOverScene ? handOverScene() : nullptr;
    if (!next) {
        Log::warning("splash: no main screen to hand over to");
        // Without this the warning would be logged again on every tick.
        unschedule("redirect");
        return;
    }
    Director::shared().replaceScene(next);
}

bool RegisterToolkitDemo() {
    const char* start = std::getenv(kStartSceneVariable);
    // getenv gives null for an unset variable, which strcmp must not be handed.
    if (!start || std::strcmp(start, kToolkitDemoName) != 0) return false;
    SplashActivity::handOverScene = [] { return ToolkitDemo::scene(); };
    Log::debug("start scene: %s", kToolkitDemoName);
    return true;
}

void SplashActivity::scaleViewFromBottom(float) {
    if (!IsScaleWithAnimation) return;
    setAnchorPoint({0.5f, 0});
    // ScalePixels is read as a percentage without its sign or fraction: -87.5 becomes 87, a
    // vertical scale of 0.87.
    float s = std::floor(std::fabs(ScalePixels)) / 100.0f;
    runAction(ScaleTo::create(0.5f, 1, s));
    // The timer goes on ticking, so the request is cleared to animate it once.
    IsScaleWithAnimation = false;
}

}  // namespace plumora
