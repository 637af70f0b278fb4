#pragma once

#include <string>
#include <vector>

namespace engine {

// What a host offers the game: static methods of host classes, found by class, name and
// signature (JNI style, e.g. "(Ljava/lang/String;)V") and called with string arguments.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool hasStaticMethod(const std::string& cls, const std::string& method,
                                 const std::string& signature) = 0;
    // False when the method is not found (then nothing happens). What it returns is ignored.
    virtual bool callStatic(const std::string& cls, const std::string& method,
                            const std::string& signature, const std::vector<std::string>& args) = 0;
};

}  // namespace engine
