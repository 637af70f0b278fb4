#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RecentEntries.h"
#include "engine/platform/HostBridge.h"

namespace engine {

// One host call as the game made it.
struct HostCall {
    double time;  // FrameClock::now() when called
    std::string cls;
    std::string method;
    std::string signature;
    std::vector<std::string> args;

    bool operator==(const HostCall&) const = default;
};

// The in-process host of the desktop and headless hosts and of tests: every method exists unless
// it is marked missing; calls are recorded (calls to missing methods in a list of their own).
class RecordingHost : public HostBridge {
public:
    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override;

    void setMissingClass(const std::string& cls);
    // An empty signature marks the method missing whatever its signature.
    void setMissingMethod(const std::string& cls, const std::string& method,
                          const std::string& signature = {});
    void clearMissing();

    // Each in order; a long session keeps at least the last 20 000 of each (RecentEntries).
    const std::vector<HostCall>& calls() const { return calls_.entries(); }
    const std::vector<HostCall>& missedCalls() const { return missed_.entries(); }
    size_t droppedCalls() const { return calls_.dropped(); }
    void clearCalls();

private:
    std::set<std::string> missingClasses_;
    std::set<std::pair<std::string, std::string>> missingMethods_;     // (class, method)
    std::set<std::pair<std::string, std::string>> missingSignatures_;  // (class, method+sig)
    RecentEntries<HostCall> calls_;
    RecentEntries<HostCall> missed_;
};

}  // namespace engine
