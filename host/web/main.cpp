// plumora.js: the browser host. The page (index.html, pre.js) loads the content, mounts the
// writable folder and then runs main(), which starts the session and hands the loop to the
// browser: one frame per animation frame, each exactly 1/60 s on the game's clock whatever the
// wall clock did, so a session plays as in the headless host.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/Font.h"
#include "engine/render/SdlRenderer.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"
#include "host/common/WindowInput.h"
#include "host/web/HeldTap.h"
#include "host/web/WebHostBridge.h"

namespace {

// Mounted and filled from the browser's storage by pre.js before main() runs.
constexpr const char* kDataDir = "/save";
// Where the screens' package puts Liberation Sans bold and the faces of the scripts Liberation
// Sans lacks.
constexpr const char* kLateFontsDir = "/fonts-more";

// The window the page chose for the game (gameWindow in index.html): one of the screen sizes
// of the game's device classes, so that its layout and stretch are ones it has art for.
void pageWindowSize(int& width, int& height) {
    width = std::max(1, EM_ASM_INT({ return Module.plumoraWindow[0]; }));
    height = std::max(1, EM_ASM_INT({ return Module.plumoraWindow[1]; }));
}

struct WebHost {
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<host::HostSession> session;
    std::unique_ptr<host::SessionInput> sessionInput;
    std::unique_ptr<host::WindowInput> input;
    bool firstFrameDrawn = false;
    bool titleShown = false;
    bool menusIn = false;      // the title's package is in
    bool screensIn = false;    // the activity selection's and the language popup's package is in
    bool lateContent = false;  // the activities' package is in
    bool historyBack = false;  // this frame's back key is the browser's back button
    host::HeldTap heldTap;     // a tap waiting for the files its screen leads to
    std::string heldOn;        // the screen it was made on
    std::string dumpText;      // the last dump handed to the page
};

// The page's whole life: never destroyed.
WebHost* web = nullptr;

// The screens whose way on needs a package the page loads after the first frame: the title
// (to the activity selection and the language popup) and the activity selection (to the
// activities).
constexpr const char* kTitle = "Main_screen";
constexpr const char* kActivitySelection = "Level_Screen";

// While the files a screen leads to are still on their way, its touches wait (the page shows
// its loading bar): a screen opened now would find its files missing. The tap is handed on when
// they are in, if the screen it was made on still shows; otherwise it is forgotten.
bool holdsTouches() {
    const std::string screen = host::runningScreenClass();
    return (screen == kTitle && !web->screensIn) ||
           (screen == kActivitySelection && !web->lateContent);
}

// The first frame shows the launch picture; the splash hands over to the title on its next,
// which needs the title's package. Until that is in, the game's clock stands still with the
// launch picture on the canvas (as while a title is built), and what a finger does there is
// dropped: the launch picture takes nothing.
bool waitsForTitle() { return web->firstFrameDrawn && !web->menusIn; }

void frame() {
    if (waitsForTitle()) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!host::isPointerEvent(event)) web->input->handle(event);
        return;
    }
    bool hold = holdsTouches();
    if (!hold && web->heldTap.holding()) {
        if (host::runningScreenClass() == web->heldOn) {
            for (const SDL_Event& held : web->heldTap.release()) web->input->handle(held);
        } else {
            web->heldTap.clear();
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (hold && web->heldTap.hold(event)) {
            web->heldOn = host::runningScreenClass();
            continue;
        }
        web->input->handle(event);
    }
    web->session->stepFrames(1);
    web->historyBack = false;
    if (!web->firstFrameDrawn) {
        web->firstFrameDrawn = true;
        EM_ASM({ Module.plumoraFirstFrame(); });
    } else if (!web->titleShown && host::runningScreenClass() == kTitle) {
        web->titleShown = true;
        EM_ASM({ Module.plumoraTitleFrame(); });
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        web->heldTap.clear();
        web->input->toBackground();
        EM_ASM({ Module.plumoraPersist(); });
    } else {
        web->input->toForeground();
    }
    return EM_FALSE;
}

// The title's back key: the browser's back button leaves the page there, as on any other page;
// Escape stays in the game.
void titleBack() {
    if (web->historyBack) EM_ASM({ Module.plumoraLeave(); });
}

}  // namespace

// What the page calls (see pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* plumora_dump() {
    if (!web || !web->session) return "null";
    web->dumpText = host::toJsonText(web->session->dump());
    return web->dumpText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* plumora_host_state() {
    if (!web || !web->session) return "null";
    nlohmann::json state = {
        {"fingers", web->input->fingersDown()}, {"background", web->session->isInBackground()},
        {"title_content", web->menusIn},        {"screens_content", web->screensIn},
        {"late_content", web->lateContent},
        {"holds_touches", holdsTouches()},      {"held_tap", web->heldTap.holding()}};
    web->dumpText = host::toJsonText(state);
    return web->dumpText.c_str();
}

// The browser's back button (fromHistory) or another back the page makes. On the launch
// picture, which has no way back, the back button leaves the page, as it does at the title.
EMSCRIPTEN_KEEPALIVE void plumora_back(int fromHistory) {
    if (!web || !web->session) return;
    if (waitsForTitle()) {
        if (fromHistory) EM_ASM({ Module.plumoraLeave(); });
        return;
    }
    web->historyBack = fromHistory != 0;
    web->session->back();
}

EMSCRIPTEN_KEEPALIVE void plumora_menus_ready() {
    if (web) web->menusIn = true;
}

EMSCRIPTEN_KEEPALIVE void plumora_screens_ready() {
    if (!web) return;
    web->screensIn = true;
    engine::Font::addFontDirectory(kLateFontsDir);
}

EMSCRIPTEN_KEEPALIVE void plumora_late_content_ready() {
    if (web) web->lateContent = true;
}

EMSCRIPTEN_KEEPALIVE void plumora_share_done() {
    if (web && web->session) web->session->hostCallback("saveShareCallback");
}

}  // extern "C"

namespace {

// The audio device (a WebAudio context: a good part of the start) opens in a task of its own
// before the session's, with the parameters the engine opens it with
// (engine/media/AudioSdlMixerBackend.cpp): the session's first sound then finds it open (SDL_mixer
// counts the opens). Other parameters would only have it reopened; a failure here is the
// engine's to report when it opens the device itself.
void openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The game at the renderer's size, and the browser's loop.
void startSession() {
    host::SessionOptions options;
    options.width = web->renderer->pixelWidth();
    options.height = web->renderer->pixelHeight();
    options.audio = host::AudioOutput::SdlMixer;
    options.echoLog = true;
    options.dataDir = kDataDir;
    options.onSettingsWritten = [] { EM_ASM({ Module.plumoraPersist(); }); };
    options.hostBridge = [] { return std::make_unique<host::WebHostBridge>(titleBack); };
    web->session = std::make_unique<host::HostSession>(options, host::createDefaultApplication);
    web->session->setStateProvider(host::defaultApplicationState);
    web->session->setScreenDescriber(host::defaultApplicationScreen);
    if (!web->session->start()) {
        std::fprintf(stderr, "plumora: the application did not start\n");
        return;
    }
    web->session->setFrameRenderer(web->renderer.get());
    web->sessionInput = std::make_unique<host::SessionInput>(*web->session, web->renderer.get());
    web->input = std::make_unique<host::WindowInput>(*web->sessionInput, web->window);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    EM_ASM({ Module.plumoraStarted(); });
    emscripten_set_main_loop(frame, 0, false);
}

}  // namespace

int main() {
    web = new WebHost;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plumora: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    int width = 0, height = 0;
    pageWindowSize(width, height);
    web->window = SDL_CreateWindow("Plumora", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_SHOWN);
    if (web->window) web->renderer = engine::SdlRenderer::createForWindow(web->window);
    // Without WebGL SDL draws into a 2D canvas in software, far too slowly to play: the page
    // says what is missing instead.
    if (!web->renderer || web->renderer->isSoftware()) {
        std::fprintf(stderr, "plumora: no WebGL renderer: %s\n",
                     web->renderer ? "software only" : SDL_GetError());
        EM_ASM({ Module.plumoraNeedsWebGL(); });
        return 1;
    }
    // The WebGL context, the audio device and the game's start are each a good part of the
    // start: each has a task of its own, and the page answers between them.
    emscripten_async_call(
        [](void*) {
            openAudio();
            emscripten_async_call([](void*) { startSession(); }, nullptr, 0);
        },
        nullptr, 0);
    return 0;
}
