// The cost of one whole frame of the game on the software renderer (what the headless host and
// the tests pay): the director's step with the title screen, the activity selection, the hair
// salon, the make-up or the dress-up (their girls on screen) drawn offscreen, at the design size
// and at a tall phone's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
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
};

// Boots the game with drawing on and lets it settle on the title screen, then taps its way to
// `screen` and lets that settle too.
std::unique_ptr<host::HostSession> boot(int width, int height, const ScreenRow& screen) {
    engine::Log::setEcho(false);
    host::SessionOptions options;
    options.width = width;
    options.height = height;
    options.language = "en";
    options.render = true;
    auto session = std::make_unique<host::HostSession>(options, host::createDefaultApplication);
    session->start();
    session->stepFrames(60 * 5);  // past the title's entrance and its delayed start
    for (const Tap& tap : screen.wayIn) {
        session->touchDown(0, tap.x, tap.y);
        session->stepFrames(1);
        session->touchUp(0, tap.x, tap.y);
        session->stepFrames(60 * 4);
    }
    return session;
}

void BM_Frame(benchmark::State& state) {
    const ScreenRow& screen = kScreens[state.range(2)];
    auto session = boot(int(state.range(0)), int(state.range(1)), screen);
    for (auto _ : state) session->stepFrames(1);
    state.SetLabel(kScreens[state.range(2)].name);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({768, 1024, 0})
    ->Args({768, 1024, 1})
    ->Args({768, 1024, 2})
    ->Args({768, 1024, 3})
    ->Args({768, 1024, 4})
    ->Args({640, 1136, 0})
    ->Args({640, 1136, 2})
    ->Args({640, 1136, 3})
    ->Args({640, 1136, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
