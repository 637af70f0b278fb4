/*
 * Sets up the game and takes it through launch, background and foreground. The constructor
 * registers the native callbacks and installs the navigation, so both are in place before launch
 * runs the first scene. Launch classifies the device, fixes the design size, starts the music at
 * volume 0, picks the language and then runs the splash scene.
 */
#include "game/AppDelegate.h"

#include <cmath>
#include <cstdlib>

#include "app/Analytics.h"
#include "app/DeviceClass.h"
#include "app/GameState.h"
#include "app/Localisation.h"
#include "app/PlatformBridge.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "game/GameNavigation.h"
#include "game/SplashActivity.h"

namespace plumora {

#ifndef PLUMORA_ANALYTICS_TRACKING_ID
#define PLUMORA_ANALYTICS_TRACKING_ID "UA-00000000-0"
#endif

using engine::Audio;
using engine::Director;

namespace {
constexpr const char* kMenuMusic = "MAIN  SCREEN.mp3";
constexpr float kDesignWidth = 768, kDesignHeight = 1024;
}  // namespace

AppDelegate::AppDelegate() {
    RegisterNativeCallbacks();
    Navigation::shared() = GameNavigation();
}

AppDelegate::~AppDelegate() = default;

std::string AppDelegate::analyticsTrackingId() {
    const char* configured = std::getenv("PLUMORA_TRACKING_ID");
    // A variable that is set but empty counts as unset. The result is copied into a string, so it
    // doesn't depend on the environment's storage.
    return configured && *configured ? configured : PLUMORA_ANALYTICS_TRACKING_ID;
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::shared();
    Analytics::setTrackerWithTrackingId(analyticsTrackingId());

    // The host attached its view already: no design resolution yet, so this is the frame size.
    engine::Size window = director.getWinSize();
    // Must run before the design resolution is set below, after which the window size would no
    // longer describe the device. Rounding keeps a side such as 767.6 from being cut to 767.
    DeviceClass device = ClassifyDevice(static_cast<int>(std::lround(window.width)),
                                        static_cast<int>(std::lround(window.height)));
    isIphone = device.isIphone;
    isIphone5 = device.isIphone5;
    isIphone6 = device.isIphone6;
    // An inset of 0 leaves the global at the value it already had.
    if (device.insetHeight) I5_Height = device.insetHeight;
    if (device.insetWidth) I5_Width = device.insetWidth;

    My_ScreenSize = {kDesignWidth, kDesignHeight};
    director.setDesignResolutionSize(My_ScreenSize, engine::ResolutionPolicy::ExactFit);

    // Silent until the main screen turns it up.
    Audio::shared().playMusic(kMenuMusic, true);
    Audio::shared().setMusicVolume(0);

    LanguageID = CurrentLanguageChoice();
    PlatformBridge::tellHostLanguage(LanguageID);

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    RegisterToolkitDemo();  // only with PLUMORA_START_SCENE=toolkit-demo
    director.runWithScene(SplashActivity::scene());

    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::shared().pause();
    Audio::shared().setEffectsVolume(0);
    Audio::shared().setMusicVolume(0);
}

void AppDelegate::applicationWillEnterForeground() {
    Director::shared().resume();
    // Volumes come back only for settings equal to 1; with any other value the channel stays at
    // the 0 set on entering the background.
    if (sfx == 1) Audio::shared().setEffectsVolume(1.0f);
    if (music == 1) Audio::shared().setMusicVolume(1.0f);
}

}  // namespace plumora
