#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/Geometry.h"
#include "engine/runtime/Touch.h"

namespace engine {
class SdlRenderer;
}

namespace host {

class HostSession;

// Where a window's input goes: straight into the session (SessionInput, the browser host), or to
// a host that gives each input a frame of its own and records it (the desktop host).
class InputSink {
public:
    virtual ~InputSink() = default;
    // A finger by its number (the lowest free when it went down) in the frame's pixels; only
    // Began, Moved and Ended: the session cancels the fingers down when it goes to the background.
    virtual void touch(engine::TouchPhase phase, int finger, engine::Vec2 pixels) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // The window's size changed.
    virtual void resized() = 0;
    // A key other than the back keys, unrepeated.
    virtual void key(SDL_Keycode) {}
    // The frame's size in pixels (what touches are fractions of).
    virtual engine::Vec2 framePixels() const = 0;
};

// What a window host (desktop, browser) makes of SDL's events: the left mouse button is a finger,
// each touch on a touch screen a finger of its own (several at once; SDL's mouse copies of them
// are left out), Escape, Backspace and the Android back key are the back key, minimising and
// restoring the window and the application's trips to the background and back are the life
// cycle. No finger goes down in the background, and none that was down before outlives it.
class WindowInput {
public:
    // `window` may be null (tests): window coordinates are then the frame's pixels.
    WindowInput(InputSink& sink, SDL_Window* window) : sink_(sink), window_(window) {}

    // Handles one event; false for SDL_QUIT.
    bool handle(const SDL_Event& event);
    // The browser host's page visibility, as minimising and restoring.
    void toBackground();
    void toForeground();
    // Fingers down now (the mouse's included).
    int fingersDown() const { return int(fingers_.size()); }

private:
    // A minimised window is out of sight, like an app in the background of a phone. (Not
    // HIDDEN/SHOWN: X11 sends a HIDDEN while it first maps the window.)
    void windowEvent(const SDL_WindowEvent& window);
    void key(const SDL_KeyboardEvent& key);
    // Window coordinates to the frame's pixels (they differ on high-density displays).
    engine::Vec2 toPixels(float x, float y) const;
    void finger(engine::TouchPhase phase, SDL_FingerID key, engine::Vec2 pixels);
    int freeFingerNumber() const;

    InputSink& sink_;
    SDL_Window* window_;
    // SDL's finger id (the mouse: a key of its own) to the finger's number.
    std::map<SDL_FingerID, int> fingers_;
    bool background_ = false;
};

// The input straight into a session, as it comes (the browser host). `renderer` (may be null)
// gives the frame's new size when the window's changes.
class SessionInput : public InputSink {
public:
    SessionInput(HostSession& session, const engine::SdlRenderer* renderer)
        : session_(session), renderer_(renderer) {}

    void touch(engine::TouchPhase phase, int finger, engine::Vec2 pixels) override;
    void back() override;
    void background() override;
    void foreground() override;
    void resized() override;
    engine::Vec2 framePixels() const override;

private:
    HostSession& session_;
    const engine::SdlRenderer* renderer_;
};

}  // namespace host
