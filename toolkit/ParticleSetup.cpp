#include "toolkit/ParticleSetup.h"

#include "app/Layout.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "toolkit/EntryActions.h"

namespace plumora {

using namespace engine;

namespace {
constexpr const char* kBurstKey = "ResetTimer";
constexpr const char* kSilentBurstKey = "ResetTimer1";
}  // namespace

ParticleSetup* ParticleSetup::create() { return makeAutoreleased<ParticleSetup>(); }

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::queueBurst(bool phaseComplete, Vec2 position, float delay) {
    isPhaseComplete = phaseComplete;
    burstPosition = position;
    // The scheduler keeps a pending key's first timing, which is the behaviour wanted here.
    scheduleOnce(
        kBurstKey, [this](float) { burst(true); }, ToolkitSeconds(delay));
}

void ParticleSetup::queueSilentBurst(bool phaseComplete, Vec2 position, float delay) {
    isPhaseComplete = phaseComplete;
    burstPosition = position;
    scheduleOnce(
        kSilentBurstKey, [this](float) { burst(false); }, ToolkitSeconds(delay));
}

void ParticleSetup::cancelPending() {
    unschedule(kBurstKey);
    unschedule(kSilentBurstKey);
}

ParticleSystem* ParticleSetup::burst(bool withSound) {
    ParticleSystem* system = nullptr;
    if (!isPhaseComplete) {
        if (withSound) Audio::shared().playEffect(kToolCompleteSound, false);
        system = ParticleSystem::create(kToolCompleteParticle);
        system->setPosition(burstPosition);
        system->setEndSize(static_cast<float>(Random::shared().next32() % 6 + 10));
        system->setScaleX(POSX());
        system->setScaleY(POSY());
    } else {
        if (withSound) Audio::shared().playEffect(kPhaseCompleteSound, false);
        system = ParticleSystem::create(kPhaseCompleteParticle);
        system->setScaleX(POSX());
        system->setScaleY(POSY());
        system->setPosition(burstPosition);
        system->setPositionType(ParticlePositionType::Grouped);
    }
    // A finished burst leaves the layer, so that a long visit with many bursts does not pile up
    // spent systems (each keeps a particle pool and a per-frame timer).
    system->setAutoRemoveOnFinish(true);
    addChild(system, kBurstZOrder);
    system->resetSystem();
    return system;
}

}  // namespace plumora
