/*
 * Passes tracker calls on to static Java methods that take one string; both public methods go
 * through callAnalytics, which looks the method up before calling it.
 */
#include "app/Analytics.h"

#include "app/HostClasses.h"
#include "engine/core/Log.h"
#include "engine/platform/HostCalls.h"

namespace plumora {

namespace {

constexpr const char* kAnalyticsLogTag = "GoogleAnalyticsJni";

void callAnalytics(const char* method, const std::string& argument) {
    using engine::HostCalls;
    namespace hc = host_classes;
    // Asking first makes a host without the method cost one log line and an early return, so the
    // call below runs only for a method that was found.
    if (!HostCalls::hasStaticMethod(hc::kAnalytics, method, hc::kTakesString)) {
        engine::Log::tagged(kAnalyticsLogTag, "Failed to find static method of %s", method);
        return;
    }
    HostCalls::callStatic(hc::kAnalytics, method, hc::kTakesString, {argument});
}

}  // namespace

void Analytics::setTrackerWithTrackingId(const std::string& trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void Analytics::sendScreen(const std::string& screenName) {
    engine::Log::tagged(kAnalyticsLogTag, "called");
    callAnalytics("sendScreen", screenName);
}

}  // namespace plumora
