// The cost of one whole frame of the game on the software renderer (what the headless host and
// the tests pay): the director's step with the title screen, the activity selection, the hair
// salon, the spa, the make-up or the dress-up (their girls on screen) drawn offscreen, at the
// design size and at a tall phone's size. Besides the mean it reports the median and the 99th
// percentile of the frame times and what the renderer drew a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"

namespace {

// Each screen measured and the taps that lead to it from the title screen.
struct Tap {
    float x, y;
};
constexpr Tap kPlay = {384, 110};
struct ScreenRow {
    const char* name;
    std::vector<Tap> wayIn;
};
const ScreenRow kScreens[] = {
    {"title", {}},
    {"activity selection", {kPlay}},
    {"hair salon", {kPlay, {237, 681}}},
    {"make-up", {kPlay, {233, 340}}},
    {"dress-up", {kPlay, {528, 345}}},
    {"spa", {kPlay, {537, 681}}},
};

// The game drawing every frame offscreen, and the renderer it draws with (which outlives it).
struct Game {
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<host::HostSession> session;
};

// Boots the game with drawing on and lets it settle on the title screen, then taps its way to
// `screen` and lets that settle too.
Game boot(int width, int height, const ScreenRow& screen) {
    engine::Log::setEcho(false);
    host::SessionOptions options;
    options.width = width;
    options.height = height;
    options.language = "en";
    Game game{engine::SdlRenderer::createSoftware(width, height),
              std::make_unique<host::HostSession>(options, host::createDefaultApplication)};
    host::HostSession* session = game.session.get();
    session->setFrameRenderer(game.renderer.get());
    session->start();
    session->stepFrames(60 * 5);  // past the title's entrance and its delayed start
    for (const Tap& tap : screen.wayIn) {
        session->touchDown(0, tap.x, tap.y);
        session->stepFrames(1);
        session->touchUp(0, tap.x, tap.y);
        session->stepFrames(60 * 4);
    }
    return game;
}

// The sample at `fraction` of the sorted samples (nearest rank).
double percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    size_t rank = size_t(fraction * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

void BM_Frame(benchmark::State& state) {
    const ScreenRow& screen = kScreens[state.range(2)];
    Game game = boot(int(state.range(0)), int(state.range(1)), screen);
    std::vector<double> milliseconds;
    game.renderer->resetStats();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.session->stepFrames(1);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p50_ms"] = percentile(milliseconds, 0.5);
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    const engine::SdlRenderer::Stats& drawn = game.renderer->stats();
    double frames = std::max<double>(1, double(milliseconds.size()));
    state.counters["copies"] = double(drawn.copies) / frames;
    state.counters["rotated"] = double(drawn.rotatedCopies) / frames;
    state.counters["sheared"] = double(drawn.geometryQuads) / frames;
    state.counters["fills"] = double(drawn.fills) / frames;
    state.counters["skipped"] = double(drawn.skipped) / frames;
    state.counters["Mpixels"] = double(drawn.pixels) / frames / 1e6;
    state.SetLabel(screen.name);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({768, 1024, 0})
    ->Args({768, 1024, 1})
    ->Args({768, 1024, 2})
    ->Args({768, 1024, 3})
    ->Args({768, 1024, 4})
    ->Args({640, 1136, 0})
    ->Args({640, 1136, 1})
    ->Args({640, 1136, 2})
    ->Args({640, 1136, 3})
    ->Args({640, 1136, 4})
    ->Args({768, 1024, 5})
    ->Args({640, 1136, 5})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
