#include "host/common/WindowInput.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"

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
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                finger(engine::TouchPhase::Began, kMouseFinger,
                       toPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                finger(engine::TouchPhase::Moved, kMouseFinger,
                       toPixels(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                finger(engine::TouchPhase::Ended, kMouseFinger,
                       toPixels(float(event.button.x), float(event.button.y)));
            break;
        // Touch places are fractions of the window.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            engine::TouchPhase phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                       : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                    : engine::TouchPhase::Moved;
            const SessionOptions& frame = session_.options();
            finger(phase, event.tfinger.fingerId,
                   {event.tfinger.x * float(frame.width), event.tfinger.y * float(frame.height)});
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
            if (renderer_) session_.resizeFrame(renderer_->pixelWidth(), renderer_->pixelHeight());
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
            session_.back();
            break;
        default:
            if (keyHandler_) keyHandler_(key.keysym.sym);
            break;
    }
}

engine::Vec2 WindowInput::toPixels(float x, float y) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    const SessionOptions& frame = session_.options();
    float sx = w > 0 ? float(frame.width) / float(w) : 1;
    float sy = h > 0 ? float(frame.height) / float(h) : 1;
    return {x * sx, y * sy};
}

int WindowInput::freeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [key, finger] : fingers_) used = used || finger.id == id;
        if (!used) return id;
    }
}

void WindowInput::finger(engine::TouchPhase phase, SDL_FingerID key, engine::Vec2 pixels) {
    auto found = fingers_.find(key);
    if (phase == engine::TouchPhase::Began) {
        if (found != fingers_.end()) return;  // a second press of a finger already down
        // The lowest number free: the mouse alone is finger 0.
        int id = freeFingerId();
        fingers_[key] = {id, pixels.x, pixels.y};
        session_.touchPixels(phase, id, pixels);
        return;
    }
    if (found == fingers_.end()) return;  // a hover, or a finger lifted by the background
    int id = found->second.id;
    found->second.x = pixels.x;
    found->second.y = pixels.y;
    if (phase != engine::TouchPhase::Moved) fingers_.erase(found);
    session_.touchPixels(phase, id, pixels);
}

void WindowInput::toBackground() {
    std::vector<Finger> down;
    for (const auto& [key, finger] : fingers_) down.push_back(finger);
    fingers_.clear();
    for (const Finger& finger : down)
        session_.touchPixels(engine::TouchPhase::Cancelled, finger.id, {finger.x, finger.y});
    if (session_.isInBackground()) return;
    engine::Log::debug("window: to the background");
    session_.background();
}

void WindowInput::toForeground() {
    if (!session_.isInBackground()) return;
    engine::Log::debug("window: to the foreground");
    session_.foreground();
}

}  // namespace host
