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
    : window_(window), renderer_(renderer), session_(session), recorder_(recorder) {}

bool DesktopHost::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handleEvent(event)) return false;
    return true;
}

bool DesktopHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A finger cannot go down in the background (the game would never see it lifted).
            if (event.button.button == SDL_BUTTON_LEFT && !pressed_ && !background_) {
                pressed_ = true;
                finger("down", event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressed_) finger("move", event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                finger("up", event.button.x, event.button.y);
            }
            break;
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

void DesktopHost::stepFrame() {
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
    if (move && !pending_.empty() && pending_.back().move)
        pending_.back().line = std::move(line);
    else
        pending_.push_back({std::move(line), move});
}

// Window coordinates to the renderer's pixels (they differ on high-density displays), then to
// design units.
void DesktopHost::finger(const char* phase, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float sx = w > 0 ? float(renderer_.pixelWidth()) / float(w) : 1;
    float sy = h > 0 ? float(renderer_.pixelHeight()) / float(h) : 1;
    engine::Vec2 design = engine::Director::shared().convertToGL({float(x) * sx, float(y) * sy});
    queue(std::string(phase) + " " + scriptCoordinate(design.x) + " " + scriptCoordinate(design.y),
          std::string_view(phase) == "move");
}

void DesktopHost::key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            queue("back");
            break;
        case SDLK_F12:
            queue("screenshot " + nextScreenshotName());
            break;
        default:
            break;
    }
}

void DesktopHost::windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        // A minimised window is out of sight, like an app in the background of a phone.
        // (Not HIDDEN/SHOWN: X11 sends a HIDDEN while it first maps the window.)
        case SDL_WINDOWEVENT_MINIMIZED:
            toBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            toForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            session_.resizeFrame(renderer_.pixelWidth(), renderer_.pixelHeight());
            break;
        default:
            break;
    }
}

// The session cancels a finger that is down when the game goes to the background; the mouse
// button still held is then no finger until it is pressed again.
void DesktopHost::toBackground() {
    pressed_ = false;
    if (background_) return;
    background_ = true;
    queue("background");
}

void DesktopHost::toForeground() {
    if (!background_) return;
    background_ = false;
    queue("foreground");
}

// The first free plumora-NNN.png in the current folder, past the ones already asked for.
std::string DesktopHost::nextScreenshotName() {
    for (; nextShot_ < 10000; ++nextShot_) {
        char name[32];
        std::snprintf(name, sizeof name, "plumora-%03d.png", nextShot_);
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) {
            ++nextShot_;
            return name;
        }
    }
    return "plumora-last.png";
}

}  // namespace host
