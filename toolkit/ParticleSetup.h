#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"

namespace plumora {

// The celebration layer of a screen: a small burst with a chime when a tool or item has done its
// job (tool complete) and a larger one when a phase is finished (phase complete). The layer sees
// touches without consuming them.
//
// Each of the two callbacks is pending at most once: a request made while one is waiting keeps
// the first request's time, and the burst uses the kind and position of the latest request (the
// two members are shared by both callbacks).
class ParticleSetup : public engine::Layer {
public:
    static ParticleSetup* create();
    bool init() override;
    const char* className() const override { return "ParticleSetup"; }

    // A burst with its sound `delay` seconds from now (0: the next scheduler tick).
    void queueBurst(bool phaseComplete, engine::Vec2 position, float delay);
    // The same without the sound.
    void queueSilentBurst(bool phaseComplete, engine::Vec2 position, float delay);
    // Forgets the bursts still waiting for their time; bursts already shown play out.
    void cancelPending();

    uint32_t isPhaseComplete = 0;  // kind of the next burst: nonzero = phase complete
    engine::Vec2 burstPosition;    // where it goes, in this layer's space

    static constexpr int kBurstZOrder = 10000;
    static constexpr const char* kToolCompleteParticle = "ToolCompleteParticle.plist";
    static constexpr const char* kPhaseCompleteParticle = "PhaseCompleteParticle.plist";
    static constexpr const char* kToolCompleteSound = "PARTICLE 1.mp3";
    static constexpr const char* kPhaseCompleteSound = "PARTICLE.mp3";

private:
    engine::ParticleSystem* burst(bool withSound);
};

}  // namespace plumora
