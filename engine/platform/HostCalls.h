#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/platform/RecordingHost.h"

namespace engine {

// The one way the game reaches its host: every bridge operation goes through the installed
// HostBridge (a RecordingHost until a host installs another).
class HostCalls {
public:
    // Installs `bridge`; null installs a fresh RecordingHost.
    static void setBridge(std::unique_ptr<HostBridge> bridge);
    static HostBridge& bridge();
    // The installed bridge when it is a RecordingHost, else null.
    static RecordingHost* recorder();
    // Back to a fresh RecordingHost.
    static void reset() { setBridge(nullptr); }

    static bool hasStaticMethod(const std::string& cls, const std::string& method,
                                const std::string& signature) {
        return bridge().hasStaticMethod(cls, method, signature);
    }
    static bool callStatic(const std::string& cls, const std::string& method,
                           const std::string& signature,
                           const std::vector<std::string>& args = {}) {
        return bridge().callStatic(cls, method, signature, args);
    }
};

}  // namespace engine
