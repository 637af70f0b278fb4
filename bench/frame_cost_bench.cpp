// The cost of one whole frame of the game on the software renderer (what the headless host and
// the tests pay): the director's step with the title screen, the activity selection or the hair
// salon or the spa (their girls on screen) drawn offscreen, at the design size and at a tall
// phone's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"

namespace {

// Each screen and the taps that lead to it from the title screen: play, then an activity's tile.
struct Way {
    const char* name;
    int taps;
    float tile[2];
};
constexpr float kPlay[2] = {384, 110};
constexpr Way kWays[] = {{"title", 0, {}},
                         {"activity selection", 1, {}},
                         {"hair salon", 2, {237, 681}},
                         {"spa", 2, {537, 681}}};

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
    const Way& way = kWays[screen];
    for (int i = 0; i < way.taps; ++i) {
        const float* at = i == 0 ? kPlay : way.tile;
        session->touchDown(0, at[0], at[1]);
        session->stepFrames(1);
        session->touchUp(0, at[0], at[1]);
        session->stepFrames(60 * 4);
    }
    return session;
}

void BM_Frame(benchmark::State& state) {
    auto session = boot(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) session->stepFrames(1);
    state.SetLabel(kWays[state.range(2)].name);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({768, 1024, 0})
    ->Args({768, 1024, 1})
    ->Args({768, 1024, 2})
    ->Args({640, 1136, 0})
    ->Args({640, 1136, 2})
    ->Args({768, 1024, 3})
    ->Args({640, 1136, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
