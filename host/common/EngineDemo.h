#pragma once

#include <memory>

#include "engine/runtime/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace host {

// A small scene of the engine's own, for the hosts' --demo and for the host tests: pictures it
// draws itself (kept in "engine-demo" under the writable directory), sprites with running actions,
// a menu of two picture buttons, touch and back-key handling. Everything it does is written to the
// log as "demo: …" lines.
std::unique_ptr<engine::Application> createEngineDemo();

class EngineDemoLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static EngineDemoLayer* create();
    bool init() override;
    const char* className() const override { return "EngineDemoLayer"; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;
    void onKeyBackClicked() override;

    engine::MenuItemImage* buttonA = nullptr;
    engine::MenuItemImage* buttonB = nullptr;
    engine::Sprite* marker = nullptr;  // follows the finger
    std::vector<engine::Sprite*> sparkles;

private:
    void scatterSparkles();
};

}  // namespace host
