#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Plist.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Touch.h"

namespace engine {
class Scene;
class SdlRenderer;
}  // namespace engine

namespace host {

using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;
// The shared game state as the dump shows it under "state".
using StateProvider = std::function<nlohmann::json()>;
// The screen that a running scene holds as the dump shows it under "screen"; null when it holds
// none.
using ScreenDescriber = std::function<nlohmann::json(const engine::Scene& scene)>;

enum class AudioOutput {
    Silent,    // the recording facade over the null backend (headless, tests)
    SdlMixer,  // real sound (desktop)
};

struct SessionOptions {
    int width = 768;  // window, in pixels
    int height = 1024;
    std::string language;   // two-letter code; empty: the device's ($LANG)
    uint64_t seed = 1;      // of the engine's random source
    std::string assetsDir;  // empty: the generated content pack of the build
    std::string dataDir;    // writable directory; empty: a fresh temporary one, removed at the end
    AudioOutput audio = AudioOutput::Silent;
    bool render = false;   // draw every frame offscreen (a window host sets its own renderer)
    bool echoLog = false;  // log lines to stderr as well
    engine::LogLevel echoLevel = engine::LogLevel::Debug;  // the lowest level echoLog writes
    // Called after every write of the settings file (see engine::UserDefault); null: none.
    std::function<void()> onSettingsWritten;
    // The host methods the game reaches (see engine::HostCalls); null: a RecordingHost.
    std::function<std::unique_ptr<engine::HostBridge>()> hostBridge;
    // The settings store as the launch step is to find it (a dictionary; a replayed recording
    // brings the one it was made with); none: the store of the writable directory as it is.
    std::optional<engine::PlistValue> settings;
};

// Design space of every screen: 768 × 1024, origin bottom-left, y up.
inline constexpr float kDesignWidth = 768;
inline constexpr float kDesignHeight = 1024;
// The one frame length of the headless host and the tests.
inline constexpr double kFrameSeconds = 1.0 / 60;

// The content pack that the build generates.
std::string defaultAssetsDir();

// Boots an application as a host does and drives it: frames, touches, keys, life cycle, native
// callbacks; takes screenshots and dumps. One session at a time: a session resets every engine
// singleton when it starts and again when it ends, so consecutive sessions see a fresh process.
class HostSession {
public:
    explicit HostSession(SessionOptions options, ApplicationFactory factory);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Configures the engine (search path, writable directory, language, seed, audio, frame size),
    // creates the application and runs its launch step. False when the factory gave nothing or
    // the launch step failed; the session then drives nothing.
    bool start();
    bool isStarted() const { return started_; }
    engine::Application* application() const { return application_.get(); }
    const SessionOptions& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }

    // Steps the director n times by exactly kFrameSeconds.
    void stepFrames(long n = 1);
    // Called after every frame stepped, once the frame is drawn (empty: nothing is called); a
    // benchmark times frames with it.
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    // Touches in design coordinates (768 × 1024, y up); they reach the director's queue as host
    // pixels (y down), so the engine's own conversion is what places them. Non-finite coordinates
    // are dropped with a warning.
    void touchDown(int id, float x, float y) { touch(engine::TouchPhase::Began, id, {x, y}); }
    void touchMove(int id, float x, float y) { touch(engine::TouchPhase::Moved, id, {x, y}); }
    void touchUp(int id, float x, float y) { touch(engine::TouchPhase::Ended, id, {x, y}); }
    void touch(engine::TouchPhase phase, int id, engine::Vec2 design);
    // A touch in host pixels (y down), as a window delivers it.
    void touchPixels(engine::TouchPhase phase, int id, engine::Vec2 pixels);
    void back();

    // The application's life-cycle calls. While in the background, frames still pass on the
    // virtual clock; what stops advancing is up to the application (it pauses the director).
    // A finger that is down when the application goes to the background is cancelled: its
    // Cancelled event is queued before the application is told.
    void background();
    void foreground();
    bool isInBackground() const { return inBackground_; }

    // Calls the native callback `name` (see engine::NativeCallbacks); false when none has that
    // name, which is reported as a warning line.
    bool hostCallback(const std::string& name, const std::vector<std::string>& args = {});

    // The window has a new pixel size (a window host after a resize).
    void resizeFrame(int width, int height);
    // Draws every following frame with `renderer` (not owned; null: none). Replaces the offscreen
    // renderer of `render`.
    void setFrameRenderer(engine::SdlRenderer* renderer);

    // Renders the running scene offscreen at the window's pixel size and writes a PNG. False
    // (with a warning) when it cannot be written.
    bool screenshot(const std::string& path);

    void setStateProvider(StateProvider provider) { stateProvider_ = std::move(provider); }
    void setScreenDescriber(ScreenDescriber describer) { screenDescriber_ = std::move(describer); }
    // Everything a QA script reads; see docs/headless.md for the keys.
    nlohmann::json dump() const;
    // The dump as toJsonText(dump(), indent) gives it, written a record entry at a time: a long
    // session's records (thousands of sounds, host calls and log lines) made into one JSON tree
    // would take several times the text's size, the process's highest memory.
    void writeDump(std::ostream& out, int indent = -1) const;

    // Every engine singleton back to its start state.
    static void resetEngine();

private:
    struct DumpField;
    // The dump's keys in the order a JSON object keeps them.
    std::map<std::string, DumpField> dumpFields() const;
    void finish();

    SessionOptions options_;
    ApplicationFactory factory_;
    StateProvider stateProvider_;
    ScreenDescriber screenDescriber_;
    std::function<void()> frameObserver_;
    std::unique_ptr<engine::Application> application_;
    std::unique_ptr<engine::SdlRenderer> offscreen_;
    engine::SdlRenderer* frameRenderer_ = nullptr;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool started_ = false;
    bool inBackground_ = false;
    std::map<int, engine::Vec2> fingersDown_;  // host pixels, as last queued
};

// The class name of the screen on show: the first layer inside a plain Scene (screens are layers
// inside a scene), else the running scene's own class; empty when no scene runs.
std::string runningScreenClass();

// A JSON text that never fails on bytes that are not UTF-8 (they become U+FFFD).
std::string toJsonText(const nlohmann::json& value, int indent = -1);

}  // namespace host
