#pragma once

#include <SDL.h>

#include <deque>
#include <string>

#include "engine/platform/Plist.h"
#include "host/common/HostSession.h"
#include "host/common/ScriptRecorder.h"
#include "host/common/WindowInput.h"

namespace engine {
class SdlRenderer;
}

namespace host {

// The window's input (see WindowInput) turned into what a headless script says, and carried out
// as the script runner carries out its lines: finger 0 is "down", "move", "up" in design units
// (the script language has no other finger; a second finger at once is left out), the back key
// is "back", the trips to the background and back are "background" and "foreground", F12 is
// "screenshot plumora-NNN.png" (in the current folder). As in a script, each input has a frame of its own:
// one is carried out a frame, in the order they came, moves of the finger in a row merged into
// the last (the engine merges them within a frame anyway). So the session is exactly the one its
// recording replays.
class DesktopHost : private InputSink {
public:
    // `recorder` (not owned; null: none) gets every line carried out.
    DesktopHost(SDL_Window* window, engine::SdlRenderer& renderer, HostSession& session,
                ScriptRecorder* recorder = nullptr);

    // Handles the pending events; false once the window was closed.
    bool pollEvents();
    // Handles one event; false for the end of the session (SDL_QUIT).
    bool handleEvent(const SDL_Event& event);
    // One frame: the screenshots asked for, then the next input and its frame (or a frame
    // without input).
    void stepFrame();
    // Inputs that wait for their frame.
    size_t pendingInputs() const { return pending_.size(); }

private:
    struct Pending {
        std::string line;
        bool move = false;
    };

    void touch(engine::TouchPhase phase, int finger, engine::Vec2 pixels) override;
    void back() override;
    void background() override;
    void foreground() override;
    void resized() override;
    void key(SDL_Keycode key) override;
    engine::Vec2 framePixels() const override;

    void queue(std::string line, bool move = false);
    std::string nextScreenshotName();

    engine::SdlRenderer& renderer_;
    HostSession& session_;
    ScriptRecorder* recorder_;
    WindowInput input_;
    std::deque<Pending> pending_;
    int nextShot_ = 1;
};

// A coordinate as a script line writes it: to 0.01 design units, without trailing zeros, within
// the script's range.
std::string scriptCoordinate(float value);

// The settings store that a session with the writable folder `dataDir` launches with: its file
// as the store reads it, or an empty dictionary when there is none or it is damaged.
engine::PlistValue storedSettings(const std::string& dataDir);

}  // namespace host
