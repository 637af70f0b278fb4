/*
 * Holds the single installed host bridge, which is never null; replacing it destroys the old one,
 * so references from bridge() must not be kept across setBridge().
 */
#include "engine/platform/HostCalls.h"

namespace engine {
namespace {

std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge = std::make_unique<RecordingHost>();
    return bridge;
}

}  // namespace

void HostCalls::setBridge(std::unique_ptr<HostBridge> bridge) {
    installed() = bridge ? std::move(bridge) : std::make_unique<RecordingHost>();
}

HostBridge& HostCalls::bridge() { return *installed(); }

RecordingHost* HostCalls::recorder() { return dynamic_cast<RecordingHost*>(installed().get()); }

}  // namespace engine
