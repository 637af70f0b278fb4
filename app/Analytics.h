#pragma once

#include <string>

namespace plumora {

// Analytics reports to the host's tracker, through the engine's host-call facade; a host without
// the tracker's class or method gets a tagged log line instead.
class Analytics {
public:
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
};

}  // namespace plumora
