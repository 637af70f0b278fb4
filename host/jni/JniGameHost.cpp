/*
 * Keeps one application and one software renderer for the Java host's calls and passes those calls
 * to the engine's shared Director. OnLoad installs the bridge to Java; the first RendererInit asks
 * Java for the language through it, then creates the renderer and launches the application. Each
 * RenderFrame advances the game by one step, while touches and the back key are queued on the
 * Director. Until the application exists, RenderFrame, Pause and Resume do nothing.
 */
#include "host/jni/JniGameHost.h"

#include <memory>

#include "app/HostClasses.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "game/AppDelegate.h"
#include "game/GameStateDump.h"
#include "host/jni/JniHostBridge.h"

namespace jni_host {
namespace {

// Lives from the first renderer initialisation until the process ends.
std::unique_ptr<plumora::AppDelegate> application;
std::unique_ptr<engine::SdlRenderer> renderer;
JniHostBridge* bridge = nullptr;  // owned by HostCalls

// The largest surface drawn; a host reporting more is drawn at this size.
constexpr int kMaxSurfaceSide = 8192;

// Brings a side into 1..kMaxSurfaceSide: 0 becomes 1, 9000 becomes 8192.
int clampSide(int side) { return side < 1 ? 1 : (side > kMaxSurfaceSide ? kMaxSurfaceSide : side); }

}  // namespace

void OnLoad(JavaVM* vm) {
    auto jniBridge = std::make_unique<JniHostBridge>(vm);
    // The raw pointer is taken before the move, which leaves jniBridge empty.
    bridge = jniBridge.get();
    engine::HostCalls::setBridge(std::move(jniBridge));
}

void SetPaths(const std::string& assetsDir, const std::string& writableDir) {
    // An empty path leaves the current setting as it is.
    if (!assetsDir.empty()) engine::FileUtils::shared().setSearchPaths({assetsDir});
    if (!writableDir.empty()) engine::FileUtils::shared().setWritablePath(writableDir);
}

void RendererInit(int width, int height) {
    engine::Director& director = engine::Director::shared();
    width = clampSide(width);
    height = clampSide(height);
    if (!director.hasView()) {
        director.setFrameSize({float(width), float(height)});
        if (bridge) {
            std::string code = bridge->callStaticString(plumora::host_classes::kEngineActivity,
                                                        "getCurrentLanguage");
            // With no bridge or an empty answer, the language code stays as it was.
            if (!code.empty()) engine::Device::setCurrentLanguageCode(code);
        }
        renderer = engine::SdlRenderer::createSoftware(width, height);
        director.setRenderer(renderer.get());
        // Frame size, language and renderer are set before run(), so the launch can already use
        // them.
        application = std::make_unique<plumora::AppDelegate>();
        application->run();
        return;
    }
    // The host lost and rebuilt its rendering context: everything uploaded must be made again.
    if (renderer) renderer->invalidateUploads();
    engine::NotificationCenter::shared().post("event_come_to_foreground");
}

void RenderFrame() {
    engine::Director& director = engine::Director::shared();
    if (!application) return;
    if (renderer) renderer->beginFrame(director.getWinSize());
    // The step is the Director's interval, not the time measured since the last call.
    director.step(director.getAnimationInterval());
    if (renderer) renderer->endFrame();
}

void Touches(engine::TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
             const std::vector<float>& ys) {
    // The shortest list decides: 3 ids with 2 xs and 2 ys queue 2 touches.
    size_t count = std::min(ids.size(), std::min(xs.size(), ys.size()));
    for (size_t i = 0; i < count; ++i)
        engine::Director::shared().queueTouch(phase, ids[i], {xs[i], ys[i]});
}

void KeyBack() { engine::Director::shared().queueBackKey(); }

void Pause() {
    if (application) application->applicationDidEnterBackground();
}

void Resume() {
    if (application) application->applicationWillEnterForeground();
}

std::string StateJson() { return plumora::DescribeGameState().dump(); }

}  // namespace jni_host
