// SDL's window events as a window host's fingers, back key and life cycle, straight into a
// session (the browser host's way): the mouse and each touch are fingers of their own, SDL's
// mouse copies of touches are left out, and a trip to the background cancels every finger down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/common/HostSession.h"
#include "host/common/WindowInput.h"

namespace {

// What reached the layer, one line per finger and phase: "began 0 (10,1014)".
std::vector<std::string> delivered;
int backKeys = 0;
int backgrounds = 0;

class RecordingLayer : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override {
        record("began", touches);
    }
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override {
        record("moved", touches);
    }
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override {
        record("ended", touches);
    }
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override {
        record("cancelled", touches);
    }
    void onKeyBackClicked() override { ++backKeys; }

private:
    static void record(const char* phase, const std::vector<engine::Touch*>& touches) {
        for (const engine::Touch* touch : touches)
            delivered.push_back(std::string(phase) + " " + std::to_string(touch->id) + " (" +
                                std::to_string(int(touch->location.x)) + "," +
                                std::to_string(int(touch->location.y)) + ")");
    }
};

class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::makeAutoreleased<RecordingLayer>());
        engine::Director::shared().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override {}
};

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion = {type, 0, 0, which, 0, x, y, 0, 0};
    } else {
        event.button.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event key(SDL_Keycode code) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    return event;
}

// The session's input, with the keys other than the back keys written down.
class KeyRecordingInput : public host::SessionInput {
public:
    using SessionInput::SessionInput;
    void key(SDL_Keycode code) override { keys.push_back(code); }
    std::vector<SDL_Keycode> keys;
};

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        delivered.clear();
        backKeys = backgrounds = 0;
        host::SessionOptions options;  // 768 x 1024: a pixel is a design point, y flipped
        session_ = std::make_unique<host::HostSession>(
            options, [] { return std::make_unique<RecordingApp>(); });
        ASSERT_TRUE(session_->start());
        sink_ = std::make_unique<KeyRecordingInput>(*session_, nullptr);
        input_ = std::make_unique<host::WindowInput>(*sink_, nullptr);
        session_->stepFrames(2);  // the scene is on
    }
    void send(const SDL_Event& event) { EXPECT_TRUE(input_->handle(event)); }
    std::vector<std::string> frame() {
        session_->stepFrames(1);
        return std::exchange(delivered, {});
    }

    std::unique_ptr<host::HostSession> session_;
    std::unique_ptr<KeyRecordingInput> sink_;
    std::unique_ptr<host::WindowInput> input_;
};

using Lines = std::vector<std::string>;

TEST_F(WindowInputTest, MouseAndTouchesAreFingersOfTheirOwnAtOnce) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f));
    EXPECT_EQ(input_->fingersDown(), 3);
    EXPECT_EQ(frame(), (Lines{"began 0 (10,1014)", "began 1 (384,768)", "began 2 (192,512)"}));

    send(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    send(mouse(SDL_MOUSEBUTTONUP, 20, 10));
    // A touch down now takes the lowest number free.
    send(finger(SDL_FINGERDOWN, 11, 0, 0));
    EXPECT_EQ(frame(), (Lines{"ended 1 (384,768)", "ended 0 (20,1014)", "began 0 (0,1024)"}));
    EXPECT_EQ(input_->fingersDown(), 2);
}

TEST_F(WindowInputTest, SdlsMouseCopiesOfTouchesAndHoversAreLeftOut) {
    send(mouse(SDL_MOUSEMOTION, 5, 5));  // no button down
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    send(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));  // never went down
    EXPECT_EQ(frame(), Lines{});
    EXPECT_EQ(input_->fingersDown(), 0);
}

TEST_F(WindowInputTest, TheBackgroundCancelsEveryFingerDown) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    frame();
    send(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    input_->toBackground();
    EXPECT_EQ(input_->fingersDown(), 0);
    EXPECT_TRUE(session_->isInBackground());
    EXPECT_EQ(frame(),
              (Lines{"moved 1 (192,512)", "cancelled 0 (10,1014)", "cancelled 1 (192,512)"}));
    EXPECT_EQ(backgrounds, 1);
    input_->toBackground();  // once only
    EXPECT_EQ(backgrounds, 1);
    send(mouse(SDL_MOUSEBUTTONDOWN, 30, 24));  // no finger goes down in the background
    EXPECT_EQ(input_->fingersDown(), 0);
    input_->toForeground();
    EXPECT_FALSE(session_->isInBackground());
    // Lifting them later does nothing; the next press is a fresh finger 0.
    send(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    send(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    EXPECT_EQ(input_->fingersDown(), 0);
    send(mouse(SDL_MOUSEBUTTONDOWN, 30, 24));
    EXPECT_EQ(input_->fingersDown(), 1);
}

TEST_F(WindowInputTest, BackKeysAndOtherKeys) {
    send(key(SDLK_ESCAPE));
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_AC_BACK));
    send(key(SDLK_F12));
    frame();
    EXPECT_EQ(backKeys, 3);
    EXPECT_EQ(sink_->keys, std::vector<SDL_Keycode>{SDLK_F12});

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input_->handle(quit));
}

}  // namespace
