// Bunnymark: N sprites of a 32 × 32 blended picture bounce around a 768 × 1024 offscreen
// software target, each a Sprite node moved every frame by a per-frame timer, the whole frame
// (update, draw, flush) timed as a host runs it. Fixed step: one physics step per frame, in
// points per frame (gravity 0.5, a random kick upwards on half the floor bounces).
//
//   bunnymark_bench [--n N] [--frames F] [--seed K]
//       prints RESULT n=<N> frames=<F> median_ms=<x> mean_ms=<x> p10_ms=<x> p90_ms=<x>
//       update_median_ms=<x> floor_ms=<x> median_f=<x>, where update is the moving of the
//       sprites alone, floor_ms is F (BenchSupport.h) measured around the run and median_f the
//       median frame as a multiple of it
//   bunnymark_bench --find [--frames F] [--seed K]
//       searches the largest N whose median frame keeps 16.7 ms (one RESULT line per try), then
//       prints FOUND n=<N> median_ms=<x> budget_ms=16.7 (n=0 when not even one sprite does)
//
// Defaults: N 1000, F 600, K 1. Every try starts from the same seed.
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr double kBudgetMs = 16.7;
constexpr int kPictureSide = 32;
constexpr float kGravity = 0.5f;
constexpr float kFloorBounce = 0.85f;
constexpr float kMaxKick = 6;
constexpr int kWarmUpFrames = 10;
constexpr long kMaxSprites = 4'000'000;
constexpr long kMaxFrames = 1'000'000;

struct Bunny {
    engine::Sprite* sprite;
    float x, y;    // centre, world space (y up)
    float vx, vy;  // points per frame
};

struct Measurement {
    bench::Summary frame, update;
};

// One step of every bunny inside the target, walls and floor bouncing.
void moveAll(std::vector<Bunny>& bunnies) {
    constexpr float half = kPictureSide / 2.0f;
    constexpr float minX = half, maxX = bench::kTargetWidth - half;
    constexpr float minY = half, maxY = bench::kTargetHeight - half;
    engine::Random& random = engine::Random::shared();
    for (Bunny& b : bunnies) {
        b.x += b.vx;
        b.y += b.vy;
        b.vy -= kGravity;
        if (b.x > maxX) {
            b.vx = -b.vx;
            b.x = maxX;
        } else if (b.x < minX) {
            b.vx = -b.vx;
            b.x = minX;
        }
        if (b.y < minY) {
            b.vy = -b.vy * kFloorBounce;
            b.y = minY;
            if (random.uniformOpen() > 0.5) b.vy += float(random.uniformOpen()) * kMaxKick;
        } else if (b.y > maxY) {
            b.vy = 0;
            b.y = maxY;
        }
        b.sprite->setPosition(b.x, b.y);
    }
}

Measurement measure(long count, long frames, uint64_t seed) {
    using namespace engine;
    Director& director = Director::shared();
    director.reset();
    Size size{float(bench::kTargetWidth), float(bench::kTargetHeight)};
    director.setFrameSize(size);
    director.setDesignResolutionSize(size, ResolutionPolicy::ExactFit);
    auto renderer = SdlRenderer::createSoftware(bench::kTargetWidth, bench::kTargetHeight);
    director.setRenderer(renderer.get());

    Random& random = Random::shared();
    random.seed(seed);
    Texture* picture = bench::makeAlphaPicture(kPictureSide);
    Scene* scene = Scene::create();
    std::vector<Bunny> bunnies;
    bunnies.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        Bunny b{Sprite::createWithTexture(picture),
                float(random.uniformOpen() * bench::kTargetWidth),
                float(random.uniformOpen() * bench::kTargetHeight),
                float(random.uniformOpen() * 10), float(random.uniformOpen() * 10 - 5)};
        scene->addChild(b.sprite);
        bunnies.push_back(b);
    }
    std::vector<double> updateMs;
    scene->schedule("bounce", [&](float) {
        auto start = bench::Clock::now();
        moveAll(bunnies);
        updateMs.push_back(bench::millisecondsSince(start));
    });
    director.runWithScene(scene);

    std::vector<double> frameMs;
    for (long frame = 0; frame < kWarmUpFrames + frames; ++frame) {
        if (frame == kWarmUpFrames) updateMs.clear();
        auto start = bench::Clock::now();
        renderer->beginFrame(director.getWinSize());
        director.step(1.0 / 60);
        renderer->endFrame();
        if (frame >= kWarmUpFrames) frameMs.push_back(bench::millisecondsSince(start));
    }
    director.reset();
    return {bench::summarize(frameMs), bench::summarize(updateMs)};
}

Measurement report(long count, long frames, uint64_t seed) {
    bench::Floor floor;
    Measurement m = measure(count, frames, seed);
    double floorMs = floor.bracket();
    std::printf(
        "RESULT n=%ld frames=%ld median_ms=%.3f mean_ms=%.3f p10_ms=%.3f p90_ms=%.3f "
        "update_median_ms=%.3f floor_ms=%.3f median_f=%.3f\n",
        count, frames, m.frame.median, m.frame.mean, m.frame.p10, m.frame.p90, m.update.median,
        floorMs, m.frame.median / floorMs);
    std::fflush(stdout);
    return m;
}

// Doubles (or halves) from 1000 until the budget is crossed, then bisects to within 1 %.
void find(long frames, uint64_t seed) {
    long fitting = 0, failing = 0;  // 0: not found yet
    double fittingMedian = 0;
    auto probe = [&](long n) {
        double median = report(n, frames, seed).frame.median;
        if (median <= kBudgetMs) {
            fitting = n;
            fittingMedian = median;
        } else {
            failing = n;
        }
    };
    probe(1000);
    while (fitting != 0 && failing == 0 && fitting < kMaxSprites)
        probe(std::min(fitting * 2, kMaxSprites));
    while (fitting == 0 && failing > 1) probe(failing / 2);
    while (fitting != 0 && failing != 0 && failing - fitting > std::max(1L, fitting / 100))
        probe(fitting + (failing - fitting) / 2);
    std::printf("FOUND n=%ld median_ms=%.3f budget_ms=%.1f\n", fitting, fittingMedian, kBudgetMs);
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--n", "--frames", "--seed"}, {"--find"});
    long count = options.number("--n", 1000), frames = options.number("--frames", 600);
    std::string error = options.error();
    if (error.empty() && (count < 1 || count > kMaxSprites))
        error = "--n must be 1 to " + std::to_string(kMaxSprites);
    if (error.empty() && (frames < 1 || frames > kMaxFrames))
        error = "--frames must be 1 to " + std::to_string(kMaxFrames);
    if (error.empty() && options.has("--find") && options.has("--n"))
        error = "--find searches N itself: give no --n";
    if (!error.empty()) {
        std::fprintf(stderr,
                     "bunnymark_bench: %s\nusage: bunnymark_bench [--n N] [--frames F] [--seed K]"
                     "\n       bunnymark_bench --find [--frames F] [--seed K]\n",
                     error.c_str());
        return 2;
    }
    engine::Log::setEcho(false);
    auto seed = static_cast<uint64_t>(options.number("--seed", 1));
    if (options.has("--find"))
        find(frames, seed);
    else
        report(count, frames, seed);
    return 0;
}
