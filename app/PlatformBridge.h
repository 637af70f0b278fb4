#pragma once

#include <string>

namespace plumora {

// Advertising, promotion, sharing and language calls to the host shell. Every call goes through
// the engine's host-call facade; a method the host does not have means the service does not
// happen, nothing more.
class PlatformBridge {
public:
    static void showMoreButton();
    static void hideMoreButton();
    static void showHomeScreenPopup(bool show);
    static void tellHostLanguage(int id);
    static void openShareSheet();
    static void showFullScreenAd();
    // The title screen's back key: hands the host its activity (the host decides to leave).
    static void handBackKeyToHost();
};

// The host's view-scale number: leading white space, an optional sign and digits; anything else
// ends it, no digits give 0. Values beyond the range of an int are clamped to it.
int ParseViewScaleNumber(const std::string& text);

// The host's view scale n gives ScalePixels n + 1 (percent), held within ±kMaxViewScalePercent:
// the banner room it is for lies between 0 and 100; beyond ten times the screen's height either
// way a screen would only show a stretch of a few design points, and its transforms and touch
// conversions would lose their precision.
constexpr long long kMaxViewScalePercent = 1000;

// The native callbacks the host calls by name ("ScaleMyView", "saveShareCallback",
// "isAdColonyAdAvailable", "AdColonyVideoShown").
void OnScaleMyView(const std::string& text);
void OnSaveShareCallback();
void OnAdColonyAdAvailable();
void OnAdColonyVideoShown();
void RegisterNativeCallbacks();

// The file the share sheet sends.
inline constexpr const char* kSharedPictureFile = "Image_Save.png";

}  // namespace plumora
