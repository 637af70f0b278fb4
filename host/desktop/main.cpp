// plumora: the desktop host. An SDL2 window at 60 frames per second; every frame passes exactly
// 1/60 s to the director whatever the wall clock did, and each input gets a frame of its own, so
// a session plays as in the headless host (and --record writes the script that replays it).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "host/common/CommandLine.h"
#include "host/common/DefaultApplication.h"
#include "host/common/EngineDemo.h"
#include "host/common/HostSession.h"
#include "host/common/ScriptRecorder.h"
#include "host/desktop/DesktopHost.h"

namespace {

// The display libraries (D-Bus, the GL driver) keep allocations that they never free; the leak
// checker of a sanitised build is not to blame us for them. Our own objects are made later.
struct IgnoreLibraryLeaks {
#if defined(__SANITIZE_ADDRESS__)
    IgnoreLibraryLeaks() { __lsan_disable(); }
    ~IgnoreLibraryLeaks() { __lsan_enable(); }
#endif
};

// The design size scaled down, keeping its aspect, to fit the display's usable area.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double scale = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
    width = std::max(1, int(std::lround(width * scale)));
    height = std::max(1, int(std::lround(height * scale)));
}

// Opens the recording (none when `file` is empty); its header has the language the launch
// step found.
bool startRecording(const std::string& file, host::RecordingHeader header,
                    host::ScriptRecorder& recorder, std::string& error) {
    if (file.empty()) return true;
    header.language = engine::Device::currentLanguageCode();
    return recorder.open(file, header, error);
}

}  // namespace

int main(int argc, char** argv) {
    host::CommandLine options;
    std::string error;
    if (!host::parseCommandLine(argc, argv, host::HostKind::Desktop, options, error)) {
        std::cerr << "plumora: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << host::usageText(host::HostKind::Desktop);
        return 0;
    }

    std::optional<IgnoreLibraryLeaks> ignoreLeaks(std::in_place);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "plumora: cannot start SDL video: " << SDL_GetError() << '\n';
        return 1;
    }
    int width = options.session.width, height = options.session.height;
    if (!options.sizeGiven) fitToDisplay(width, height);
    SDL_Window* window = SDL_CreateWindow("Plumora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_SHOWN);
    if (!window) {
        std::cerr << "plumora: cannot open a window: " << SDL_GetError() << '\n';
        SDL_Quit();
        return 1;
    }
    int code = 0;
    {
        std::unique_ptr<engine::SdlRenderer> renderer =
            engine::SdlRenderer::createForWindow(window);
        ignoreLeaks.reset();
        if (!renderer) {
            std::cerr << "plumora: cannot create a renderer: " << SDL_GetError() << '\n';
            code = 1;
        } else {
            options.session.width = renderer->pixelWidth();
            options.session.height = renderer->pixelHeight();
            options.session.audio = host::AudioOutput::SdlMixer;
            options.session.echoLog = true;
            options.session.echoLevel =
                options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning;
            if (options.session.dataDir.empty())
                options.session.dataDir = engine::FileUtils::shared().writablePath();
            // Read before the launch step, which may change it.
            host::RecordingHeader header{options.session.width,
                                         options.session.height,
                                         options.session.language,
                                         options.session.seed,
                                         host::storedSettings(options.session.dataDir),
                                         options.demo};

            host::ScriptRecorder recorder;
            host::HostSession session(options.session, options.demo
                                                           ? host::createEngineDemo
                                                           : host::createDefaultApplication);
            if (!options.demo) {
                session.setStateProvider(host::defaultApplicationState);
                session.setScreenDescriber(host::defaultApplicationScreen);
            }
            if (!session.start()) {
                std::cerr << "plumora: the application did not start\n";
                code = 3;
            } else if (!startRecording(options.recordFile, header, recorder, error)) {
                std::cerr << "plumora: " << error << '\n';
                code = 2;
            } else {
                session.setFrameRenderer(renderer.get());
                host::DesktopHost desktop(window, *renderer, session,
                                          recorder.isOpen() ? &recorder : nullptr);
                // The wall clock only paces the frames: one frame a loop, whatever it says.
                const Uint64 frequency = SDL_GetPerformanceFrequency();
                const Uint64 frameTicks = std::max<Uint64>(1, frequency / 60);
                Uint64 next = SDL_GetPerformanceCounter();
                while (desktop.pollEvents()) {
                    desktop.stepFrame();
                    next += frameTicks;
                    Uint64 now = SDL_GetPerformanceCounter();
                    if (now < next) {
                        SDL_Delay(Uint32((next - now) * 1000 / frequency));
                    } else if (now - next > frequency / 4) {
                        next = now;  // far behind (a debugger stop): do not race to catch up
                    }
                }
                recorder.finish(engine::FrameClock::frame());
            }
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
