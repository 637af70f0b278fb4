#pragma once

#include <string>

#include "engine/runtime/Application.h"

namespace plumora {

// The game's application object: the launch steps, and muting while in the background.
class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The analytics tracking id: $PLUMORA_TRACKING_ID when set, else the build's configured id.
    static std::string analyticsTrackingId();
};

}  // namespace plumora
