#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The game's functions that the host calls by name: the native methods of a Java host shell, the
// headless host's `host` command, the test harness. Everything runs on the engine's thread.
class NativeCallbacks {
public:
    using Callback = std::function<void(const std::vector<std::string>& args)>;

    // Replaces an earlier callback of the same name. An empty name or callback is refused with a
    // warning.
    static void registerCallback(const std::string& name, Callback callback);
    static void unregisterCallback(const std::string& name);
    static bool has(const std::string& name);
    // Calls the callback registered under `name`; false, with one warning line, when there is
    // none. The callback may register, unregister or reset callbacks, itself included.
    static bool invoke(const std::string& name, const std::vector<std::string>& args = {});
    // Registered names, sorted.
    static std::vector<std::string> names();
    // Forgets every callback.
    static void reset();
};

}  // namespace engine
