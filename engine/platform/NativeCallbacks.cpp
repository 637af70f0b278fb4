/*
 * Keeps a name-to-function table through which the host calls into the game. Registration and
 * lookup share one static map, and invoke() copies the function out before running it. Names are
 * escaped before they reach a warning, but are stored and matched unchanged.
 */
#include "engine/platform/NativeCallbacks.h"

#include <cstdio>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, NativeCallbacks::Callback>& registry() {
    static std::map<std::string, NativeCallbacks::Callback> callbacks;
    return callbacks;
}

// Names come from outside (a script, a Java host): keep control bytes out of the log.
std::string printable(const std::string& name) {
    // The limit counts input bytes, not output characters: an escaped byte takes four, so a
    // newline becomes \x0a and 80 such bytes give 320 characters before the dots.
    constexpr size_t kMaxShown = 80;
    std::string out;
    for (size_t i = 0; i < name.size() && i < kMaxShown; ++i) {
        // The unsigned cast keeps bytes of 0x80 and above from turning negative, so they print as
        // two hex digits.
        auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (name.size() > kMaxShown) out += "...";
    return out;
}

}  // namespace

void NativeCallbacks::registerCallback(const std::string& name, Callback callback) {
    // A refused registration leaves an earlier callback of that name in place.
    if (name.empty() || !callback) {
        Log::warning("native callback \"%s\" not registered: %s", printable(name).c_str(),
                     name.empty() ? "empty name" : "empty function");
        return;
    }
    registry()[name] = std::move(callback);
}

void NativeCallbacks::unregisterCallback(const std::string& name) { registry().erase(name); }

bool NativeCallbacks::has(const std::string& name) { return registry().count(name) != 0; }

bool NativeCallbacks::invoke(const std::string& name, const std::vector<std::string>& args) {
    auto found = registry().find(name);
    if (found == registry().end()) {
        Log::warning("no native callback \"%s\"", printable(name).c_str());
        return false;
    }
    // A copy, so the callback may replace or remove its own registration while it runs.
    Callback callback = found->second;
    callback(args);
    // True means that the callback was found and has returned; it says nothing about what the
    // callback achieved.
    return true;
}

std::vector<std::string> NativeCallbacks::names() {
    std::vector<std::string> out;
    for (const auto& [name, callback] : registry()) out.push_back(name);
    return out;
}

void NativeCallbacks::reset() { registry().clear(); }

}  // namespace engine
