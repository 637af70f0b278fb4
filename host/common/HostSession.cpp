/*
 * Runs one application on top of the engine's process-wide singletons. start() resets them,
 * configures them from the options, then creates the application and runs its launch step; from
 * then on input goes into the director's queue and stepFrames() moves time forward and draws.
 * Touches, keys, life-cycle calls and frames are ignored until the launch has succeeded. The
 * destructor goes through finish(), which resets the singletons again, so two sessions must not
 * overlap.
 */
#include "host/common/HostSession.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSdlMixerBackend.h"
#include "engine/media/Texture.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NativeCallbacks.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace host {
namespace {

using engine::Log;

// mkdtemp creates the directory and replaces the six X in place, so pattern then holds the real
// path. An empty result means failure.
std::string makeTemporaryDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "plumora-session-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

std::string defaultAssetsDir() { return PLUMORA_ASSETS_DIR; }

HostSession::HostSession(SessionOptions options, ApplicationFactory factory)
    : options_(std::move(options)), factory_(std::move(factory)) {}

// Runs finish() even if start() was not called or failed, so destroying an idle session resets the
// engine too.
HostSession::~HostSession() { finish(); }

void HostSession::resetEngine() {
    // The director first: ending the scene runs the nodes' exit code while the services they may
    // call are still configured.
    engine::Director::shared().reset();
    engine::AutoreleasePool::shared().drain();
    engine::TextureCache::shared().removeAllTextures();
    engine::Audio::reset();
    engine::HostCalls::reset();
    engine::NativeCallbacks::reset();
    engine::MessageBox::reset();
    engine::NotificationCenter::reset();
    engine::UserDefault::reset();
    engine::FileUtils::reset();
    engine::Device::reset();
    engine::FrameClock::reset();
    engine::Random::shared().seed(1);
    // Cleared last, so that lines logged during the resets above do not carry over into the next
    // session.
    engine::Log::clear();
}

// application_ is tested as well as started_: a failed launch step leaves the application in place
// with started_ false, and such a session cannot be started again.
bool HostSession::start() {
    if (started_ || application_) return false;
    resetEngine();
    Log::setEcho(options_.echoLog);
    Log::setEchoLevel(options_.echoLevel);

    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTemporaryDir();
        // Ownership is noted for the temporary directory alone; finish() deletes what is owned, so
        // a folder given in the options survives.
        ownsDataDir_ = !dataDir_.empty();
        if (dataDir_.empty()) Log::warning("cannot create a temporary data directory");
    }
    auto& files = engine::FileUtils::shared();
    files.setSearchPaths({options_.assetsDir.empty() ? defaultAssetsDir() : options_.assetsDir});
    if (!dataDir_.empty()) files.setWritablePath(dataDir_);
    engine::UserDefault::shared().setWriteListener(options_.onSettingsWritten);
    if (options_.hostBridge) engine::HostCalls::setBridge(options_.hostBridge());
    // The store has to be on disk before run(), whose launch step is to find it. An existing file
    // is replaced entirely.
    if (options_.settings && !dataDir_.empty()) {
        std::ofstream store(files.writableFilePath(engine::UserDefault::kFileName),
                            std::ios::binary | std::ios::trunc);
        store << engine::toPlistXml(*options_.settings);
        // Closing first flushes the buffer, so the test below catches a failed open, write or
        // flush.
        store.close();
        if (!store) Log::warning("cannot write the settings store to launch with");
    }

    if (!options_.language.empty()) engine::Device::setCurrentLanguageCode(options_.language);
    // Seeded before the application exists, so random draws made during its launch repeat with the
    // seed.
    engine::Random::shared().seed(options_.seed);
    if (options_.audio == AudioOutput::SdlMixer)
        engine::Audio::shared().setBackend(std::make_unique<engine::SdlMixerAudioBackend>());

    auto& director = engine::Director::shared();
    director.setFrameSize(
        {float(std::max(1, options_.width)), float(std::max(1, options_.height))});
    // A renderer set through setFrameRenderer() before the start takes precedence. If none can be
    // created, the pointer stays null and frames pass undrawn.
    if (options_.render && !frameRenderer_) {
        offscreen_ = engine::SdlRenderer::createSoftware(std::max(1, options_.width),
                                                         std::max(1, options_.height));
        frameRenderer_ = offscreen_.get();
    }

    application_ = factory_ ? factory_() : nullptr;
    if (!application_) {
        Log::warning("no application to run");
        return false;
    }
    if (!application_->run()) {
        Log::warning("the application's launch step failed");
        return false;
    }
    // Set after run() has returned, so session calls made from within the launch step are still
    // ignored.
    started_ = true;
    return true;
}

void HostSession::finish() {
    resetEngine();
    // The application object outlives its scenes, as in a process that shuts down.
    application_.reset();
    offscreen_.reset();
    frameRenderer_ = nullptr;
    // resetEngine() has drained the pool already; this pass takes what releasing the application
    // and the renderer may have added.
    engine::AutoreleasePool::shared().drain();
    if (ownsDataDir_) {
        std::error_code ec;
        // With the error code overload a failed removal is ignored instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(dataDir_, ec);
        ownsDataDir_ = false;
    }
    started_ = false;
    inBackground_ = false;
    fingersDown_.clear();
    // The log's settings are process-wide and outlive the session, so echo goes back on whatever
    // the options said.
    Log::setEcho(true);
    Log::setEchoLevel(engine::LogLevel::Debug);
}

// Sixty frames make one second of virtual time, however long they really take. Zero or a negative
// n does nothing.
void HostSession::stepFrames(long n) {
    if (!started_) return;
    auto& director = engine::Director::shared();
    for (long i = 0; i < n; ++i) {
        // The step draws between beginFrame() and endFrame(). The renderer is handed over for each
        // frame because start() resets the director, which may have been given one earlier.
        if (frameRenderer_) {
            frameRenderer_->beginFrame(director.getWinSize());
            director.setRenderer(frameRenderer_);
        }
        director.step(kFrameSeconds);
        if (frameRenderer_) frameRenderer_->endFrame();
        if (frameObserver_) frameObserver_();
    }
}

void HostSession::touch(engine::TouchPhase phase, int id, engine::Vec2 design) {
    if (!started_) return;
    if (!std::isfinite(design.x) || !std::isfinite(design.y)) {
        Log::warning("touch %d dropped: coordinates are not finite", id);
        return;
    }
    touchPixels(phase, id, engine::Director::shared().convertToView(design));
}

void HostSession::touchPixels(engine::TouchPhase phase, int id, engine::Vec2 pixels) {
    if (!started_) return;
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        Log::warning("touch %d dropped: coordinates are not finite", id);
        return;
    }
    engine::Director::shared().queueTouch(phase, id, pixels);
    // A move counts only for a finger that is down; otherwise background() would cancel a touch
    // that had not begun. Down at (10, 20), then moved to (30, 40), leaves (30, 40) here until the
    // finger ends.
    if (phase == engine::TouchPhase::Began ||
        (phase == engine::TouchPhase::Moved && fingersDown_.count(id)))
        fingersDown_[id] = pixels;
    else if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
        fingersDown_.erase(id);
}

void HostSession::back() {
    if (started_) engine::Director::shared().queueBackKey();
}

void HostSession::background() {
    if (!started_ || inBackground_) return;
    inBackground_ = true;
    // Queued directly, not through touchPixels(), which would erase from the map while this loop
    // walks it.
    for (const auto& [id, pixels] : fingersDown_)
        engine::Director::shared().queueTouch(engine::TouchPhase::Cancelled, id, pixels);
    fingersDown_.clear();
    application_->applicationDidEnterBackground();
}

void HostSession::foreground() {
    if (!started_ || !inBackground_) return;
    inBackground_ = false;
    application_->applicationWillEnterForeground();
}

bool HostSession::hostCallback(const std::string& name, const std::vector<std::string>& args) {
    if (!started_) return false;
    return engine::NativeCallbacks::invoke(name, args);
}

// The size is kept in the options because screenshot() reads it there. Sides below 1 become 1.
void HostSession::resizeFrame(int width, int height) {
    options_.width = std::max(1, width);
    options_.height = std::max(1, height);
    engine::Director::shared().setFrameSize({float(options_.width), float(options_.height)});
    if (offscreen_) {
        offscreen_ = engine::SdlRenderer::createSoftware(options_.width, options_.height);
        // The old renderer is gone after the assignment, so both raw pointers to it have to be
        // renewed.
        frameRenderer_ = offscreen_.get();
        engine::Director::shared().setRenderer(frameRenderer_);
    }
}

// The caller keeps the renderer alive while it is set. After a null, frames pass undrawn, and
// resizeFrame() does not bring the offscreen one back.
void HostSession::setFrameRenderer(engine::SdlRenderer* renderer) {
    offscreen_.reset();
    frameRenderer_ = renderer;
    engine::Director::shared().setRenderer(renderer);
}

// Draws with a renderer of its own, so it works with frame drawing off, and without a step, so no
// time passes.
bool HostSession::screenshot(const std::string& path) {
    if (!started_) return false;
    auto& director = engine::Director::shared();
    auto renderer = engine::SdlRenderer::createSoftware(std::max(1, options_.width),
                                                        std::max(1, options_.height));
    if (!renderer) {
        Log::warning("screenshot \"%s\": no offscreen renderer", path.c_str());
        return false;
    }
    renderer->beginFrame(director.getWinSize());
    director.drawScene(*renderer);
    renderer->endFrame();
    return renderer->savePNG(path);
}

std::string runningScreenClass() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene) return {};
    // Compared by exact name: a scene class with another name is reported itself, even if it holds
    // layers. A plain Scene without a layer gives "Scene".
    if (std::string(scene->className()) == "Scene") {
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<engine::Layer*>(child)) return child->className();
    }
    return scene->className();
}

std::string toJsonText(const nlohmann::json& value, int indent) {
    // The library's default handler throws on invalid UTF-8. The false leaves non-ASCII characters
    // unescaped, and a negative indent keeps the text on one line.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace host
