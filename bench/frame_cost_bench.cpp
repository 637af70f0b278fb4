// The cost of one whole frame of the game on the software renderer (what the headless host and
// the tests pay): the director's step with the title screen, the activity selection or the hair
// salon (its girl on screen) drawn offscreen, at the design size and at a tall phone's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"

namespace {

// The taps that lead from the title screen to screen n: play, then the salon's tile.
constexpr float kWayIn[][2] = {{384, 110}, {237, 681}};
constexpr const char* kScreenNames[] = {"title", "activity selection", "hair salon"};

// Boots the game with drawing on and lets it settle on the title screen, then taps its way to
// screen `screen` and lets that settle too.
std::unique_ptr<host::HostSession> boot(int width, int height, int screen) {
    engine::Log::setEcho(false);
    host::SessionOptions options;
    options.width = width;
    options.height = height;
    options.language = "en";
    options.render = true;
    auto session = std::make_unique<host::HostSession>(options, host::createDefaultApplication);
    session->start();
    session->stepFrames(60 * 5);  // past the title's entrance and its delayed start
    for (int i = 0; i < screen; ++i) {
        session->touchDown(0, kWayIn[i][0], kWayIn[i][1]);
        session->stepFrames(1);
        session->touchUp(0, kWayIn[i][0], kWayIn[i][1]);
        session->stepFrames(60 * 4);
    }
    return session;
}

void BM_Frame(benchmark::State& state) {
    auto session = boot(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) session->stepFrames(1);
    state.SetLabel(kScreenNames[state.range(2)]);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({768, 1024, 0})
    ->Args({768, 1024, 1})
    ->Args({768, 1024, 2})
    ->Args({640, 1136, 0})
    ->Args({640, 1136, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
