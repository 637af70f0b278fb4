// The cost of one whole frame of the game on the software renderer (what the headless host and
// the tests pay): the director's step with the title screen or the activity selection drawn
// offscreen, at the design size and at a tall phone's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"

namespace {

// Boots the game with drawing on and lets it settle on the title screen; `play` then taps the
// play button and waits for the activity selection.
std::unique_ptr<host::HostSession> boot(int width, int height, bool play) {
    engine::Log::setEcho(false);
    host::SessionOptions options;
    options.width = width;
    options.height = height;
    options.language = "en";
    options.render = true;
    auto session = std::make_unique<host::HostSession>(options, host::createDefaultApplication);
    session->start();
    session->stepFrames(60 * 5);  // past the title's entrance and its delayed start
    if (play) {
        session->touchDown(0, 384, 110);
        session->stepFrames(1);
        session->touchUp(0, 384, 110);
        session->stepFrames(60 * 4);
    }
    return session;
}

void BM_Frame(benchmark::State& state) {
    auto session = boot(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    for (auto _ : state) session->stepFrames(1);
    state.SetLabel(state.range(2) ? "activity selection" : "title");
}

BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({768, 1024, 0})
    ->Args({768, 1024, 1})
    ->Args({640, 1136, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
