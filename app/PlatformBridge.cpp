/*
 * Carries calls both ways between the game and its Java host. Outgoing calls hand HostCalls a
 * class, a static method and its signature; incoming ones arrive in the functions that
 * RegisterNativeCallbacks enters by name. The view scale is left in two globals that Screen checks
 * on its timer, and the ad flag goes to the settings store.
 */
#include "app/PlatformBridge.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "app/GameState.h"
#include "app/HostClasses.h"
#include "engine/core/Log.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NativeCallbacks.h"
#include "engine/platform/UserDefault.h"

namespace plumora {

using engine::HostCalls;
namespace hc = host_classes;

namespace {

// The signature names a returned activity, which is ignored here; it must still match, as Java
// methods are looked up by name and signature together.
void callHostActivity(const char* method) {
    HostCalls::callStatic(hc::kHostActivity, method, hc::kReturnsHostActivity);
}

}  // namespace

void PlatformBridge::showMoreButton() { callHostActivity("showMore"); }

void PlatformBridge::hideMoreButton() { callHostActivity("hideMore"); }

void PlatformBridge::showHomeScreenPopup(bool show) {
    callHostActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void PlatformBridge::tellHostLanguage(int id) {
    HostCalls::callStatic(hc::kHostActivity, "call_multilang", hc::kTakesString,
                          {std::to_string(id)});
}

void PlatformBridge::openShareSheet() {
    HostCalls::callStatic(hc::kNativeBridge, "SaveImageAndroidJNI", hc::kTakesString,
                          {kSharedPictureFile});
}

void PlatformBridge::showFullScreenAd() {
    HostCalls::callStatic(hc::kEngineActivity, "showInterstitialAd", hc::kNoArguments);
}

void PlatformBridge::handBackKeyToHost() { callHostActivity("getInstance"); }

int ParseViewScaleNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // One sign at most is consumed, so "+-5" stops at the second sign and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping just past 2147483648 keeps a long row of digits from overflowing the long long,
        // while -2147483648 can still be reached exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // saturated; the rest can't matter
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void OnScaleMyView(const std::string& text) {
    int n = ParseViewScaleNumber(text);
    // The sum is made in long long because n may be INT_MAX, where adding 1 would overflow an int.
    // The text "79" gives 80 percent, "5000" is held at 1000 and an empty text gives 1.
    ScalePixels = static_cast<float>(
        std::clamp(static_cast<long long>(n) + 1, -kMaxViewScalePercent, kMaxViewScalePercent));
    // Raises the request that Screen::followHostViewScale looks for; applyViewScale lowers it once
    // a screen has taken the scale.
    IsScaleWithAnimation = true;
    engine::Log::debug("%d View Scale", n);
}

void OnSaveShareCallback() { engine::Log::debug("Sharing Done"); }

void OnAdColonyAdAvailable() {
    engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
    engine::UserDefault::shared().setBool(kKeyIsAdColonyAdAvailable, true);
    engine::UserDefault::shared().flush();
}

void OnAdColonyVideoShown() {
    engine::showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    engine::UserDefault::shared().setBool(kKeyIsAdColonyAdAvailable, false);
    engine::UserDefault::shared().flush();
}

void RegisterNativeCallbacks() {
    using Args = std::vector<std::string>;
    // A call without arguments counts as empty text, so args[0] is not read from an empty list.
    engine::NativeCallbacks::registerCallback(
        "ScaleMyView", [](const Args& args) { OnScaleMyView(args.empty() ? "" : args[0]); });
    engine::NativeCallbacks::registerCallback("saveShareCallback",
                                              [](const Args&) { OnSaveShareCallback(); });
    engine::NativeCallbacks::registerCallback("isAdColonyAdAvailable",
                                              [](const Args&) { OnAdColonyAdAvailable(); });
    engine::NativeCallbacks::registerCallback("AdColonyVideoShown",
                                              [](const Args&) { OnAdColonyVideoShown(); });
}

}  // namespace plumora
