// Particle cost per particle: ParticleSystem::update over a full pool (10,000, the largest a
// definition may ask for), and the system drawn through the scene graph onto a 768 × 1024
// offscreen software target. Each case is repeated for a while; the figures are medians.
//
//   particle_bench [--seconds S] [--seed K]
//
// S: measuring time per case (default 1). K: seed of the engine's random source.
// Each case is also given as a multiple of F (BenchSupport.h) measured around it, per 1000
// particles.
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMinRepeats = 20;

// A pool that is emitted at once and lives on (no birth or death while measured); motion, colour
// and size change every step.
engine::ParticleDefinition steadyPool() {
    engine::ParticleDefinition d;
    d.maxParticles = engine::ParticleDefinition::kMaxParticles;
    d.emissionRate = 0;
    d.life = 1e6f;
    d.lifeVariance = 0;
    d.endSize = 4;
    d.gravityY = -100;
    return d;
}

// Births and deaths at a steady rate: the pool stays about full, and a sixtieth of it is emitted
// again every frame, every property drawn with a variance.
engine::ParticleDefinition churningPool() {
    engine::ParticleDefinition d = steadyPool();
    d.life = 1;
    d.lifeVariance = 0;
    d.emissionRate = float(d.maxParticles) / d.life;
    d.duration = engine::ParticleDefinition::kEndless;
    d.startColorVariance = {0.3f, 0.3f, 0.3f, 0};
    d.endSizeVariance = 2;
    d.rotationEnd = 360;
    d.rotationEndVariance = 90;
    return d;
}

// Particles that stay where they are born, spread over the whole target, 16 points across.
engine::ParticleDefinition stillPool(bool tintedAndFading) {
    engine::ParticleDefinition d = steadyPool();
    d.speed = d.speedVariance = 0;
    d.gravityY = 0;
    d.startSize = 16;
    d.startSizeVariance = 0;
    d.endSize = engine::ParticleDefinition::kKeepStartSize;
    d.positionVarianceX = bench::kTargetWidth / 2.0f;
    d.positionVarianceY = bench::kTargetHeight / 2.0f;
    d.endColor = {1, 1, 1, 1};
    if (tintedAndFading) {
        d.startColorVariance = {0.5f, 0.5f, 0.5f, 0.5f};
        d.endColor = {1, 1, 1, 0};
        d.life = 100;
    }
    return d;
}

// Repeats `step` for `seconds` (at least kMinRepeats times); the median ns per particle.
double nsPerParticle(const std::function<void()>& step, const engine::ParticleSystem& system,
                     double seconds) {
    std::vector<double> samples;
    auto begin = bench::Clock::now();
    while (int(samples.size()) < kMinRepeats || bench::millisecondsSince(begin) < seconds * 1000) {
        auto start = bench::Clock::now();
        step();
        double ms = bench::millisecondsSince(start);
        samples.push_back(ms * 1e6 / double(std::max<size_t>(1, system.getParticleCount())));
    }
    return bench::summarize(samples).median;
}

void updateCase(const char* name, const engine::ParticleDefinition& definition, double seconds,
                bench::Floor& floor) {
    engine::RefPtr<engine::ParticleSystem> system =
        engine::ParticleSystem::createWithDefinition(definition);
    for (int i = 0; i < 120; ++i) system->update(kDt);  // two seconds: the pool fills up
    double ns = nsPerParticle([&] { system->update(kDt); }, *system, seconds);
    double floorMs = floor.bracket();
    std::printf("update  %-36s %6zu particles  %7.2f ns/particle  (%.4f F per 1000)\n", name,
                system->getParticleCount(), ns, ns / 1e3 / floorMs);
}

void drawCase(const char* name, const engine::ParticleDefinition& definition, double seconds,
              bench::Floor& floor) {
    using namespace engine;
    auto renderer = SdlRenderer::createSoftware(bench::kTargetWidth, bench::kTargetHeight);
    RefPtr<Scene> scene = Scene::create();
    ParticleSystem* system = ParticleSystem::createWithDefinition(definition);
    system->setPosition(bench::kTargetWidth / 2.0f, bench::kTargetHeight / 2.0f);
    scene->addChild(system);
    AutoreleasePool::shared().drain();
    system->update(kDt);
    auto frame = [&] {
        renderer->beginFrame({float(bench::kTargetWidth), float(bench::kTargetHeight)});
        scene->visit(*renderer, AffineTransform::identity(), 1);
        renderer->endFrame();
    };
    frame();  // the upload
    double ns = nsPerParticle(frame, *system, seconds);
    double floorMs = floor.bracket(), frameMs = ns * double(system->getParticleCount()) / 1e6;
    std::printf(
        "draw    %-36s %6zu particles  %7.2f ns/particle  (%.4f F per 1000; %.2f ms, %.2f F a "
        "frame)\n",
        name, system->getParticleCount(), ns, ns / 1e3 / floorMs, frameMs, frameMs / floorMs);
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--seconds", "--seed"});
    if (!options.valid() || options.number("--seconds", 1) < 0) {
        std::fprintf(stderr, "particle_bench: %s\nusage: particle_bench [--seconds S] [--seed K]\n",
                     options.valid() ? "--seconds must not be negative" : options.error().c_str());
        return 2;
    }
    engine::Log::setEcho(false);
    engine::Random::shared().seed(static_cast<uint64_t>(options.number("--seed", 1)));
    double seconds = double(options.number("--seconds", 1));
    std::printf("Particle systems, one pool of %d, medians per particle:\n",
                engine::ParticleDefinition::kMaxParticles);
    bench::Floor floor;
    updateCase("(no births or deaths)", steadyPool(), seconds, floor);
    updateCase("(1/60 of the pool reborn each frame)", churningPool(), seconds, floor);
    drawCase("(16 points, white, opaque)", stillPool(false), seconds, floor);
    drawCase("(16 points, tinted, fading)", stillPool(true), seconds, floor);
    std::printf("%s\n", floor.describe().c_str());
    return 0;
}
