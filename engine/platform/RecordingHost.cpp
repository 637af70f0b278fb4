/*
 * Answers host calls in-process: callStatic asks hasStaticMethod, which consults three sets of
 * missing marks, and uses the answer both to pick the list that records the call and as its
 * result. Marks can change at any time and affect only later calls.
 */
#include "engine/platform/RecordingHost.h"

#include "engine/core/FrameClock.h"

namespace engine {

bool RecordingHost::hasStaticMethod(const std::string& cls, const std::string& method,
                                    const std::string& signature) {
    return !missingClasses_.count(cls) && !missingMethods_.count({cls, method}) &&
           !missingSignatures_.count({cls, method + signature});
}

bool RecordingHost::callStatic(const std::string& cls, const std::string& method,
                               const std::string& signature, const std::vector<std::string>& args) {
    bool found = hasStaticMethod(cls, method, signature);
    (found ? calls_ : missed_).push_back({FrameClock::now(), cls, method, signature, args});
    return found;
}

void RecordingHost::setMissingClass(const std::string& cls) { missingClasses_.insert(cls); }

void RecordingHost::setMissingMethod(const std::string& cls, const std::string& method,
                                     const std::string& signature) {
    // With a signature, only that overload is hidden: "run" and "()V" are stored as "run()V", the
    // same joined key that hasStaticMethod builds.
    if (signature.empty())
        missingMethods_.insert({cls, method});
    else
        missingSignatures_.insert({cls, method + signature});
}

void RecordingHost::clearMissing() {
    missingClasses_.clear();
    missingMethods_.clear();
    missingSignatures_.clear();
}

void RecordingHost::clearCalls() {
    calls_.clear();
    missed_.clear();
}

}  // namespace engine
