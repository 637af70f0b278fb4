#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "host/common/HostSession.h"

namespace engine {
class SdlRenderer;
}

namespace host {

// What a window host (desktop, browser) turns SDL's events into for its session: the left mouse
// button is finger 0, each touch on a touch screen a finger of its own (several at once), Escape,
// Backspace and the Android back key are the back key, a resize re-sizes the frame, and the
// application's trips to the background and back are the life cycle. No finger stays down across
// a trip to the background: each is ended as cancelled.
class WindowInput {
public:
    // `window` and `renderer` may be null (tests): window coordinates are then pixels.
    WindowInput(HostSession& session, SDL_Window* window, engine::SdlRenderer* renderer)
        : session_(session), window_(window), renderer_(renderer) {}

    // Handles one event; false for SDL_QUIT.
    bool handle(const SDL_Event& event);
    // Keys other than the back keys, unrepeated.
    void setKeyHandler(std::function<void(SDL_Keycode)> handler) {
        keyHandler_ = std::move(handler);
    }

    void toBackground();
    void toForeground();
    // Fingers down now (the mouse's included).
    int fingersDown() const { return int(fingers_.size()); }

private:
    struct Finger {
        int id;
        float x, y;  // last place, in the renderer's pixels
    };
    // A minimised window is out of sight, like an app in the background of a phone. (Not
    // HIDDEN/SHOWN: X11 sends a HIDDEN while it first maps the window; the browser host has a
    // visibility callback of its own.)
    void windowEvent(const SDL_WindowEvent& window);
    void key(const SDL_KeyboardEvent& key);
    // Window coordinates to the renderer's pixels (they differ on high-density displays).
    engine::Vec2 toPixels(float x, float y) const;
    void finger(engine::TouchPhase phase, SDL_FingerID key, engine::Vec2 pixels);
    int freeFingerId() const;

    HostSession& session_;
    SDL_Window* window_;
    engine::SdlRenderer* renderer_;
    std::function<void(SDL_Keycode)> keyHandler_;
    // By SDL's finger id; the mouse is kMouseFinger.
    std::map<SDL_FingerID, Finger> fingers_;
};

}  // namespace host
