/*
 * Puts the launch picture over the window and schedules two callbacks: one swaps in the scene that
 * MainScreenScene builds, the other plays a vertical scaling once when the IsScaleWithAnimation
 * flag is set. The swap is left to the scheduler, so init itself never replaces a scene.
 */
#include "app/SplashActivity.h"

#include <cmath>

#include "app/GameState.h"
#include "app/PlatformBridge.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "screens/Main_screen.h"

using namespace engine;

std::function<Scene*()> SplashActivity::DefaultMainScreenScene() { return &Main_screen::scene; }

std::function<Scene*()> SplashActivity::MainScreenScene = SplashActivity::DefaultMainScreenScene();

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    // Unlike the other screens, the splash takes keys and touches at once.
    setKeypadEnabled(true);
    setTouchEnabled(true);
    windowSize = Director::shared().getWinSize();
    demoClass::ORVPromotion_HideMoreButton();
    float w = windowSize.width, h = windowSize.height;
    if (w != h) {
        // Each axis is stretched on its own from a 768 by 1024 design, turned for landscape: a 640
        // by 960 window gives 0.833 and 0.9375.
        scaleX = h > w ? w / 768 : w / 1024;
        scaleY = h > w ? h / 1024 : h / 768;
        picture = Sprite::create("Default.png");
        picture->setPosition(w / 2, h / 2);
        picture->setScale(scaleX, scaleY);
        addChild(picture);
    }
    schedule("redirect", [this](float dt) { redirect(dt); });
    schedule("ScaleMyViewTopAds", [this](float dt) { ScaleMyViewTopAds(dt); });
    return true;
}

void SplashActivity::redirect(float) {
    if (!MainScreenScene) {
        Log::warning("splash: no main screen to hand over to");
        // Otherwise the warning would be logged again on each later call.
        unschedule("redirect");
        return;
    }
    Director::shared().replaceScene(MainScreenScene());
}

void SplashActivity::ScaleMyViewTopAds(float) {
    if (!IsScaleWithAnimation) return;
    setAnchorPoint({0.5f, 0});
    // Sign and fraction are dropped: a ScalePixels of -87.6 becomes 87 and then 0.87.
    float s = std::floor(std::fabs(ScalePixels)) / 100.0f;
    runAction(ScaleTo::create(0.5f, 1, s));
    IsScaleWithAnimation = false;
}
