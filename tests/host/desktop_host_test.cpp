// The window host driven through its event path (SDL's dummy video driver, events pushed as SDL
// delivers them) and recorded; plumora-headless replays the recording to the same session: the
// same final dump, the same pixels in the screenshots of the same moments.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/FrameClock.h"
#include "engine/platform/Device.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"
#include "host/common/ScriptRecorder.h"
#include "host/desktop/DesktopHost.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The picture's pixels as ARGB8888, row by row; empty when it cannot be read.
std::vector<uint32_t> pixels(const fs::path& path, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return {};
    width = argb->w;
    height = argb->h;
    std::vector<uint32_t> out;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        out.insert(out.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return out;
}

// plumora-headless with `arguments`; its exit status (its standard error in `err`).
int runHeadless(const std::string& arguments, const fs::path& err) {
    std::string command = std::string("'") + PLUMORA_HEADLESS + "' " + arguments + " 2>'" +
                          err.string() + "' >/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowRecording : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("plumora-window-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "replay");
        previousDir_ = fs::current_path();
        fs::current_path(dir_);  // where F12 saves its screenshots
    }
    void TearDown() override {
        fs::current_path(previousDir_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    static void key(SDL_Keycode sym) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        push(event);
    }
    static void window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    }

    fs::path dir_, previousDir_;
};

TEST(DesktopHostText, CoordinatesAreWrittenToTheHundredth) {
    const std::pair<float, const char*> cases[] = {
        {385, "385"},     {0, "0"},          {-0.001f, "0"},    {512.5f, "512.5"},
        {0.126f, "0.13"}, {-3.25f, "-3.25"}, {1e7f, "1000000"}, {-1e7f, "-1000000"},
        {99.999f, "100"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(host::scriptCoordinate(value), text) << value;
}

// A play of the game in the window — its settings store in another language, a click whose
// press and release come in one batch of events, a drag, the window minimised with the button
// held, the back key, three F12 screenshots — then its recording replayed headless, at the
// window's size and at half of it.
TEST_F(WindowRecording, TheReplayOfARecordedPlayIsThePlayFrameForFrame) {
    // Bosanski, chosen in an earlier session: the replay must launch with that store too.
    engine::PlistValue stored = engine::PlistValue::dictionary();
    stored.set("IsLocalAppLanguage", true);
    stored.set("MyMultiLanguageID", 6);  // "bs"
    std::ofstream(dir_ / "data" / engine::UserDefault::kFileName) << engine::toPlistXml(stored);

    SDL_Window* sdlWindow = SDL_CreateWindow("plumora test", 0, 0, 768, 1024, SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
    json live;
    long liveFrames = 0;
    {
        auto renderer = engine::SdlRenderer::createForWindow(sdlWindow);
        ASSERT_NE(renderer, nullptr);
        host::SessionOptions options;
        options.width = renderer->pixelWidth();
        options.height = renderer->pixelHeight();
        options.language = "en";
        options.seed = 5;
        options.dataDir = (dir_ / "data").string();
        host::RecordingHeader header{options.width,
                                     options.height,
                                     options.language,
                                     options.seed,
                                     host::storedSettings(options.dataDir),
                                     false};
        host::HostSession session(options, host::createDefaultApplication);
        session.setStateProvider(host::defaultApplicationState);
        session.setScreenDescriber(host::defaultApplicationScreen);
        ASSERT_TRUE(session.start());
        header.language = engine::Device::currentLanguageCode();
        host::ScriptRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open((dir_ / "play.txt").string(), header, error)) << error;
        session.setFrameRenderer(renderer.get());
        host::DesktopHost desktop(sdlWindow, *renderer, session, &recorder);
        auto play = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                ASSERT_TRUE(desktop.pollEvents());
                desktop.stepFrame();
            }
        };

        play(200);  // the splash, then the title
        key(SDLK_F12);
        mouse(SDL_MOUSEBUTTONDOWN, 385, 914);  // the play button, pressed and released at once
        mouse(SDL_MOUSEBUTTONUP, 385, 914);
        play(100);  // the activity selection
        key(SDLK_F12);
        mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
        for (int i = 1; i <= 4; ++i) mouse(SDL_MOUSEMOTION, 300 + 10 * i, 500 - 20 * i);
        play(3);
        mouse(SDL_MOUSEMOTION, 350, 400);
        play(2);
        window(SDL_WINDOWEVENT_MINIMIZED);  // the button still held
        play(30);
        mouse(SDL_MOUSEMOTION, 360, 380);  // no finger: it was cancelled
        window(SDL_WINDOWEVENT_RESTORED);
        play(5);
        mouse(SDL_MOUSEBUTTONUP, 360, 380);
        key(SDLK_ESCAPE);
        play(90);
        key(SDLK_F12);
        play(7);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        EXPECT_FALSE(desktop.pollEvents());
        EXPECT_EQ(desktop.pendingInputs(), 0u);
        liveFrames = engine::FrameClock::frame();
        recorder.finish(liveFrames);
        live = json::parse(host::toJsonText(session.dump()));
    }
    SDL_DestroyWindow(sdlWindow);
    EXPECT_EQ(liveFrames, 200 + 100 + 3 + 2 + 30 + 5 + 90 + 7);
    EXPECT_EQ(live["screen"]["class"], "Main_screen") << "back from the activity selection";

    std::string recording = readFile(dir_ / "play.txt");
    EXPECT_TRUE(recording.starts_with(host::kRecordingMarker));
    EXPECT_NE(recording.find("\n# size 768x1024\n# lang en\n# seed 5\n"
                             "# settings {\"IsLocalAppLanguage\":true,\"MyMultiLanguageID\":6}\n"),
              std::string::npos)
        << recording;
    EXPECT_NE(recording.find("\nframes 200\nscreenshot plumora-001.png\ndown 385 110\nup 385 110\n"
                             "frames 98\nscreenshot plumora-002.png\ndown 300 524\nmove 340 604\n"
                             "frames 1\nmove 350 624\nframes 1\nbackground\n"),
              std::string::npos)
        << "each input on a frame of its own, the moves of one batch merged:\n"
        << recording;
    EXPECT_NE(recording.find("\nforeground\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("\nup 360"), std::string::npos) << "the cancelled finger's release";

    // The unchanged recording, then the final dump, replayed as it was made.
    std::ofstream(dir_ / "replay.txt") << recording << "dump final.json\n";
    fs::path err = dir_ / "replay-err.txt";
    ASSERT_EQ(runHeadless("--no-render --script '" + (dir_ / "replay.txt").string() + "' --out '" +
                              (dir_ / "replay").string() + "'",
                          err),
              0)
        << readFile(err);
    json replay = json::parse(readFile(dir_ / "replay" / "final.json"));
    EXPECT_EQ(replay["frame"], liveFrames);
    EXPECT_EQ(replay, live) << "the same final dump";
    for (const char* shot : {"plumora-001.png", "plumora-002.png", "plumora-003.png"}) {
        SCOPED_TRACE(shot);
        int w = 0, h = 0, rw = 0, rh = 0;
        std::vector<uint32_t> window = pixels(dir_ / shot, w, h);
        std::vector<uint32_t> replayed = pixels(dir_ / "replay" / shot, rw, rh);
        ASSERT_EQ(w, 768);
        ASSERT_EQ(h, 1024);
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        EXPECT_TRUE(window == replayed) << "the same pixels";
    }

    // At twice the window's size (still a tablet to the game, which tells phones by their
    // pixels): the touches land on the same design points.
    fs::create_directories(dir_ / "double");
    ASSERT_EQ(
        runHeadless("--no-render --size 1536x2048 --script '" + (dir_ / "replay.txt").string() +
                        "' --out '" + (dir_ / "double").string() + "'",
                    err),
        0)
        << readFile(err);
    EXPECT_EQ(json::parse(readFile(dir_ / "double" / "final.json")), live)
        << "the same session at another window size";
    int w = 0, h = 0;
    EXPECT_FALSE(pixels(dir_ / "double" / "plumora-003.png", w, h).empty());
    EXPECT_EQ(w, 1536);
}

}  // namespace
