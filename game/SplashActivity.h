#pragma once

#include <functional>

#include "app/Screen.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// The first scene: the launch picture over the whole window, replaced by the main screen on its
// first running frame.
class SplashActivity : public Screen {
public:
    static SplashActivity* create() { return CreateScreen<SplashActivity>(); }
    static engine::Scene* scene() { return SceneWithScreen<SplashActivity>(); }
    bool init() override;
    const char* className() const override { return "SplashActivity"; }

    // Replaces the running scene by the main screen, at once.
    void redirect(float dt);
    // The splash's view scaling: anchored at the bottom edge.
    void scaleViewFromBottom(float dt);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onKeyBackClicked() override {}

    engine::Size windowSize;
    engine::Sprite* picture = nullptr;
    float scaleX = 1, scaleY = 1;

    // Builds the scene the splash hands over to: the title screen's (defaultHandOverScene)
    // unless a test puts another in.
    static std::function<engine::Scene*()> handOverScene;
    static std::function<engine::Scene*()> defaultHandOverScene();
};

// The environment variable and value that make the splash hand over to the toolkit demo.
inline constexpr const char* kStartSceneVariable = "PLUMORA_START_SCENE";
inline constexpr const char* kToolkitDemoName = "toolkit-demo";

// When PLUMORA_START_SCENE is "toolkit-demo", the splash hands over to the toolkit demo instead of
// the main screen. Returns whether it did. Called once at launch.
bool RegisterToolkitDemo();

}  // namespace plumora
