#include "host/common/WindowInput.h"

#include <cstdint>

#include "engine/render/SdlRenderer.h"
#include "host/common/HostSession.h"

namespace host {
namespace {

// The mouse's key among SDL's finger ids (touch screens number theirs from 0).
constexpr SDL_FingerID kMouseFinger = INT64_MIN;

}  // namespace

bool WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        // SDL also reports each touch as a mouse; that copy is left out.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                finger(event.type == SDL_MOUSEBUTTONDOWN ? engine::TouchPhase::Began
                                                         : engine::TouchPhase::Ended,
                       kMouseFinger, toPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                finger(engine::TouchPhase::Moved, kMouseFinger,
                       toPixels(float(event.motion.x), float(event.motion.y)));
            break;
        // Touch places are fractions of the window.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            engine::TouchPhase phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                       : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                    : engine::TouchPhase::Moved;
            engine::Vec2 frame = sink_.framePixels();
            finger(phase, event.tfinger.fingerId,
                   {event.tfinger.x * frame.x, event.tfinger.y * frame.y});
            break;
        }
        case SDL_KEYDOWN:
            key(event.key);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            toBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            toForeground();
            break;
        default:
            break;
    }
    return true;
}

void WindowInput::windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            toBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            toForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sink_.resized();
            break;
        default:
            break;
    }
}

void WindowInput::key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            sink_.back();
            break;
        default:
            sink_.key(key.keysym.sym);
            break;
    }
}

engine::Vec2 WindowInput::toPixels(float x, float y) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    engine::Vec2 frame = sink_.framePixels();
    float sx = w > 0 ? frame.x / float(w) : 1;
    float sy = h > 0 ? frame.y / float(h) : 1;
    return {x * sx, y * sy};
}

int WindowInput::freeFingerNumber() const {
    for (int number = 0;; ++number) {
        bool used = false;
        for (const auto& [key, taken] : fingers_) used = used || taken == number;
        if (!used) return number;
    }
}

void WindowInput::finger(engine::TouchPhase phase, SDL_FingerID key, engine::Vec2 pixels) {
    auto found = fingers_.find(key);
    if (phase == engine::TouchPhase::Began) {
        // A second press of a finger already down, or a press in the background (the game would
        // never see it lifted).
        if (found != fingers_.end() || background_) return;
        // The lowest number free: the mouse alone is finger 0.
        int number = freeFingerNumber();
        fingers_[key] = number;
        sink_.touch(phase, number, pixels);
        return;
    }
    if (found == fingers_.end()) return;  // a hover, or a finger cancelled by the background
    int number = found->second;
    if (phase == engine::TouchPhase::Ended) fingers_.erase(found);
    sink_.touch(phase, number, pixels);
}

// The session cancels the fingers down as it goes to the background; here they are forgotten, so
// their later moves and releases are no fingers until pressed again.
void WindowInput::toBackground() {
    fingers_.clear();
    if (background_) return;
    background_ = true;
    sink_.background();
}

void WindowInput::toForeground() {
    if (!background_) return;
    background_ = false;
    sink_.foreground();
}

void SessionInput::touch(engine::TouchPhase phase, int finger, engine::Vec2 pixels) {
    session_.touchPixels(phase, finger, pixels);
}

void SessionInput::back() { session_.back(); }

void SessionInput::background() { session_.background(); }

void SessionInput::foreground() { session_.foreground(); }

void SessionInput::resized() {
    if (renderer_) session_.resizeFrame(renderer_->pixelWidth(), renderer_->pixelHeight());
}

engine::Vec2 SessionInput::framePixels() const {
    return {float(session_.options().width), float(session_.options().height)};
}

}  // namespace host
