#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScrollView.h"

namespace plumora {

// A screen that shows every toolkit effect on a few sprites, for looking at them on a host and
// for tests: four buttons sliding in from each side (one then breathing, one wobbling, one
// shaking, one leaving and coming back), a picture swapped back and forth by image changes, a
// hand travelling between two points and a ring pulsing, particle bursts, and a list of 30 flags
// in a scroll view. A tap on a button presses it; a tap elsewhere bursts there; a tap on a flag
// row bursts at the row.
//
// Not part of the game's screen chain: reached from tests, or from a host started with
// PLUMORA_START_SCENE=toolkit-demo (see game/SplashActivity.h).
class ToolkitDemo : public Screen {
public:
    static ToolkitDemo* create() { return CreateScreen<ToolkitDemo>(); }
    static engine::Scene* scene() { return SceneWithScreen<ToolkitDemo>(); }
    bool init() override;
    const char* className() const override { return "ToolkitDemo"; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onKeyBackClicked() override {}

    void rowPicked(engine::Node* row);

    std::vector<engine::Sprite*> buttons;  // top row: sound, mic, next, home
    engine::Sprite* swapper = nullptr;     // swapped by image changes
    engine::Sprite* traveller = nullptr;   // leaves and comes back
    HintAnimation* hintLayer = nullptr;
    ParticleSetup* particleLayer = nullptr;
    ScrollView* list = nullptr;
    int picks = 0;

private:
    void travel(float dt);
    bool travellerAway_ = false;
    engine::Vec2 downAt_;
};

}  // namespace plumora
