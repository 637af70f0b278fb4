#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/RecordingHost.h"

namespace host {

// The browser's host methods: every one exists and is recorded, as in the desktop host, and
// logged; the share also offers the shared picture to the player, as a download or through the
// page's share sheet (see offerSharedPicture in pre.js), and reports back through the game's
// "saveShareCallback" once the page has done so. The title's back key asks the host what to do
// (getInstance): `titleBack` decides.
class WebHostBridge : public engine::RecordingHost {
public:
    explicit WebHostBridge(std::function<void()> titleBack) : titleBack_(std::move(titleBack)) {}

    bool callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override;

private:
    std::function<void()> titleBack_;
};

}  // namespace host
