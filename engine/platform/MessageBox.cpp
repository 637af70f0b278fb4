/*
 * Records each message box and then hands it to the installed handler, or to a debug line when
 * there is none. The handler and the record share one static state, which reset() replaces as a
 * whole.
 */
#include "engine/platform/MessageBox.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct MessageBoxState {
    MessageBox::Handler handler;
    std::vector<MessageBox::Shown> shown;
};

MessageBoxState& state() {
    static MessageBoxState s;
    return s;
}

}  // namespace

void MessageBox::show(const std::string& message, const std::string& title) {
    MessageBoxState& s = state();
    // Recorded before the handler runs, so the handler already finds its own box in shown().
    s.shown.push_back({FrameClock::now(), title, message});
    // A copy, so a handler that replaces itself is not destroyed while it runs.
    if (Handler handler = s.handler)
        handler(message, title);
    else
        Log::debug("message box \"%s\": %s", title.c_str(), message.c_str());
}

void MessageBox::setHandler(Handler handler) { state().handler = std::move(handler); }

const std::vector<MessageBox::Shown>& MessageBox::shown() { return state().shown; }

void MessageBox::reset() { state() = MessageBoxState(); }

}  // namespace engine
