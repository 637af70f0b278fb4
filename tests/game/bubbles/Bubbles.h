#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"

namespace plumora {

class ParticleSetup;

// A small activity the tests add to the chain, to show what a new one needs: one bubble in the
// hair salon's room; a tap pops it, and the visit is complete (a burst and the settings panel's
// next button pulsing, once). It takes its place in the chain from the navigation by its name;
// left alone, the bubble pulses until it is popped.
class Bubbles : public ActivityScreen {
public:
    static constexpr const char* kName = "bubbles";

    static engine::Scene* scene() { return SceneWithScreen<Bubbles>(); }
    bool init() override;
    const char* className() const override { return "Bubbles"; }
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    engine::Sprite* bubble = nullptr;
    ParticleSetup* burst = nullptr;

protected:
    nlohmann::json describeProgress() const override;
    const char* showIdleHint() override;
    void hideIdleHint() override;
};

}  // namespace plumora
