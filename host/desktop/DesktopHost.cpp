/*
 * Turns window input into script lines and runs them on the session. pollEvents() hands SDL's
 * events to input_, which calls back into the sink methods here; these queue lines in pending_,
 * except a resize, which goes straight to the session. stepFrame() takes lines from the front,
 * parses them, records them and runs them. Queued input therefore has no effect until stepFrame()
 * is called, and a burst of it is spread over several frames.
 */
#include "host/desktop/DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/FrameClock.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "host/common/Script.h"

namespace host {

std::string scriptCoordinate(float value) {
    double clamped = std::clamp(double(value), -kMaxCoordinate, kMaxCoordinate);
    char text[32];
    // The fixed two decimals guarantee a point, where the stripping of zeros stops: 12.5 goes
    // "12.50" to "12.5", and 100 goes "100.00" to "100." to "100". -0.001 ends as "-0", which is
    // written "0".
    std::snprintf(text, sizeof text, "%.2f", clamped);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

engine::PlistValue storedSettings(const std::string& dataDir) {
    std::filesystem::path file = std::filesystem::path(dataDir) / engine::UserDefault::kFileName;
    std::error_code ec;
    if (dataDir.empty() || !std::filesystem::exists(file, ec))
        return engine::PlistValue::dictionary();
    std::optional<engine::PlistValue> stored =
        engine::parsePlistFile(file.string(), engine::PlistRoot::Dictionary);
    return stored ? *stored : engine::PlistValue::dictionary();
}

DesktopHost::DesktopHost(SDL_Window* window, engine::SdlRenderer& renderer, HostSession& session,
                         ScriptRecorder* recorder)
    : renderer_(renderer), session_(session), recorder_(recorder), input_(*this, window) {}

bool DesktopHost::pollEvents() {
    SDL_Event event;
    // Stops at the event that ends the session; later ones stay in SDL's queue.
    while (SDL_PollEvent(&event))
        if (!handleEvent(event)) return false;
    return true;
}

bool DesktopHost::handleEvent(const SDL_Event& event) { return input_.handle(event); }

void DesktopHost::stepFrame() {
    // Goes on past screenshots and dropped lines, which use up no frame, until an input has run or
    // the queue is empty.
    while (!pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        std::optional<ScriptCommand> command;
        ScriptError error;
        if (!parseScriptLine(next.line, 0, command, error) || !command) {
            std::cerr << "plumora: input \"" << next.line << "\" dropped: " << error.message
                      << '\n';
            continue;
        }
        bool shot = command->kind == ScriptCommand::Kind::Screenshot;
        // The frame is read before the command runs, since running it can advance the clock.
        if (recorder_) recorder_->command(engine::FrameClock::frame(), next.line, shot ? 0 : 1);
        std::string failure;
        if (runScriptCommand(session_, *command, failure) != kScriptOk)
            std::cerr << "plumora: " << failure << '\n';
        else if (shot)
            std::cerr << "plumora: screenshot saved: " << command->text << '\n';
        if (!shot) return;  // the input's own frame has passed
    }
    session_.stepFrames(1);
    if (recorder_) recorder_->framesPassed(engine::FrameClock::frame());
}

void DesktopHost::queue(std::string line, bool move) {
    // Only the newest entry can be replaced, so a move never jumps over a press or release: move,
    // move, up leaves one move, then up.
    if (move && !pending_.empty() && pending_.back().move)
        pending_.back().line = std::move(line);
    else
        pending_.push_back({std::move(line), move});
}

void DesktopHost::touch(engine::TouchPhase phase, int finger, engine::Vec2 pixels) {
    if (finger != 0) return;
    const char* name = phase == engine::TouchPhase::Began ? "down"
                       : phase == engine::TouchPhase::Moved ? "move"
                                                            : "up";
    // Converted on arrival, so the queued line already holds design units.
    engine::Vec2 design = engine::Director::shared().convertToGL(pixels);
    queue(std::string(name) + " " + scriptCoordinate(design.x) + " " + scriptCoordinate(design.y),
          phase == engine::TouchPhase::Moved);
}

void DesktopHost::back() { queue("back"); }

void DesktopHost::background() { queue("background"); }

void DesktopHost::foreground() { queue("foreground"); }

void DesktopHost::resized() {
    // Takes effect at once, ahead of the inputs still waiting.
    session_.resizeFrame(renderer_.pixelWidth(), renderer_.pixelHeight());
}

void DesktopHost::key(SDL_Keycode key) {
    if (key == SDLK_F12) queue("screenshot " + nextScreenshotName());
}

engine::Vec2 DesktopHost::framePixels() const {
    return {float(renderer_.pixelWidth()), float(renderer_.pixelHeight())};
}

// The first free plumora-NNN.png in the current folder, past the ones already asked for.
std::string DesktopHost::nextScreenshotName() {
    for (; nextShot_ < 10000; ++nextShot_) {
        char name[32];
        std::snprintf(name, sizeof name, "plumora-%03d.png", nextShot_);
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) {
            // The file appears only when the queued line runs, so the counter moves on now; a
            // second F12 before that gets another name.
            ++nextShot_;
            return name;
        }
    }
    // Once the numbers up to 9999 are used up, each further screenshot shares this name.
    return "plumora-last.png";
}

}  // namespace host
