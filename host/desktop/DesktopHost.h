#pragma once

#include <SDL.h>

#include <deque>
#include <string>

#include "engine/platform/Plist.h"
#include "host/common/HostSession.h"
#include "host/common/ScriptRecorder.h"

namespace engine {
class SdlRenderer;
}

namespace host {

// The window's events turned into what a headless script says, and carried out as the script
// runner carries out its lines: the mouse is finger 0 ("down", "move", "up" in design units),
// Escape, Backspace and the Android back key are "back", minimising the window (or the system
// sending the app away) is "background" and restoring it "foreground", F12 is "screenshot
// plumora-NNN.png" (in the current folder). As in a script, each input has a frame of its own:
// one is carried out a frame, in the order they came, moves of the finger in a row merged into
// the last (the engine merges them within a frame anyway). So the session is exactly the one its
// recording replays.
class DesktopHost {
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

    void queue(std::string line, bool move = false);
    void finger(const char* phase, int x, int y);
    void key(const SDL_KeyboardEvent& key);
    void windowEvent(const SDL_WindowEvent& window);
    void toBackground();
    void toForeground();
    std::string nextScreenshotName();

    SDL_Window* window_;
    engine::SdlRenderer& renderer_;
    HostSession& session_;
    ScriptRecorder* recorder_;
    std::deque<Pending> pending_;
    bool pressed_ = false;
    bool background_ = false;  // as queued
    int nextShot_ = 1;
};

// A coordinate as a script line writes it: to 0.01 design units, without trailing zeros, within
// the script's range.
std::string scriptCoordinate(float value);

// The settings store that a session with the writable folder `dataDir` launches with: its file
// as the store reads it, or an empty dictionary when there is none or it is damaged.
engine::PlistValue storedSettings(const std::string& dataDir);

}  // namespace host
