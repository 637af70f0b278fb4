// The whole chain (tests/scripts/chain.txt: the title, the four activities completed, the shared
// picture; about three minutes of game time) against the wall clock, each run a session of its
// own, from its creation to the script's end:
//   - frames not drawn (plumora-headless --no-render), the chain's screenshots and dumps left out:
//     what the game itself costs a frame when nothing is drawn;
//   - the same with the chain's screenshots and dumps, as plumora-headless --no-render runs it
//     (each screenshot draws the scene and writes a PNG);
//   - every frame drawn offscreen (plumora-headless without --no-render), screenshots and dumps
//     left out.
// Per run the game time, the wall time and the real-time factor (game time / wall time), then the
// median of the runs. And the cold start to the title's first frame drawn, two ways: in this
// process, the first session's creation (engine set-up, content loading, launch step) to the end
// of the first frame that shows the title; and the headless binary from exec to its exit after
// that frame (dynamic loading, SDL and fontconfig set-up and the process's end included). Wall
// times are also given as multiples of F (BenchSupport.h), measured around each of them.
//   chain_throughput_bench [--repeat N] [--drawn N] [--starts N]
// --repeat: runs of each undrawn kind (default 5); --drawn: drawn runs (default 1; 0 skips
// them); --starts: runs of the binary for its cold start (default 10; 0 skips them).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ChainSupport.h"
#include "engine/core/FrameClock.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"

namespace {

struct Run {
    double gameSeconds = 0, wallSeconds = 0;
    double factor() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

host::SessionOptions sessionOptions(bool render) {
    host::SessionOptions options;
    options.language = "en";
    options.render = render;
    return options;
}

// A session of its own, from its creation to the end of `script`; false when it fails.
bool runChain(const host::Script& script, bool render, Run& run) {
    const auto start = bench::Clock::now();
    host::HostSession session(sessionOptions(render), host::createDefaultApplication);
    session.setStateProvider(host::defaultApplicationState);
    session.setScreenDescriber(host::defaultApplicationScreen);
    std::ostringstream err, out;
    if (!session.start() || host::runScript(session, script, err, out) != host::kScriptOk) {
        std::fprintf(stderr, "chain_throughput_bench: the chain failed: %s\n", err.str().c_str());
        return false;
    }
    run.wallSeconds = bench::millisecondsSince(start) / 1000;
    run.gameSeconds = engine::FrameClock::now();
    return true;
}

// Runs `script` `times` times and prints each run and the median; false when one fails.
bool measure(const char* what, const host::Script& script, bool render, long times,
             bench::Floor& floor, double& medianFactor) {
    std::vector<double> factors, walls;
    double game = 0;
    for (long k = 1; k <= times; ++k) {
        Run run;
        if (!runChain(script, render, run)) return false;
        std::printf("%s, run %ld: %.2f s of game time in %.3f s: %.0f x real time\n", what, k,
                    run.gameSeconds, run.wallSeconds, run.factor());
        factors.push_back(run.factor());
        walls.push_back(run.wallSeconds);
        game = run.gameSeconds;
    }
    medianFactor = bench::summarize(factors).median;
    const double wall = bench::summarize(walls).median;
    std::printf("%s: median %.3f s (%.0f F) for %.2f s of game time: %.0f x real time\n\n", what,
                wall, wall * 1000 / floor.bracket(), game, medianFactor);
    return true;
}

// The first session of the process: its creation to the end of the first frame drawn that shows
// the title. Negative when the title does not come within ten seconds of game time.
double firstTitleFrameMilliseconds(long& frames) {
    const auto start = bench::Clock::now();
    host::HostSession session(sessionOptions(true), host::createDefaultApplication);
    if (!session.start()) return -1;
    for (frames = 1; frames <= 600; ++frames) {
        session.stepFrames(1);
        if (host::runningScreenClass() == "Main_screen") return bench::millisecondsSince(start);
    }
    return -1;
}

// The headless binary from exec to its exit, drawing until the title's first frame; negative
// when it cannot be started or fails.
double headlessStartMilliseconds(const std::string& script, const std::string& out) {
    const auto start = bench::Clock::now();
    bool ok =
        bench::runProgram({PLUMORA_HEADLESS, "--lang", "en", "--script", script, "--out", out});
    const double milliseconds = bench::millisecondsSince(start);
    return ok ? milliseconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--repeat", "--drawn", "--starts"});
    const long repeat = options.number("--repeat", 5), drawn = options.number("--drawn", 1),
               starts = options.number("--starts", 10);
    if (!options.valid() || repeat < 1 || drawn < 0 || starts < 0) {
        std::fprintf(stderr, "chain_throughput_bench: %s\n",
                     options.valid() ? "--repeat is at least 1, --drawn and --starts at least 0"
                                     : options.error().c_str());
        return 2;
    }
    // First, while the process has run no session yet.
    long titleFrames = 0;
    const double firstFrame = firstTitleFrameMilliseconds(titleFrames);
    bench::Floor floor;
    const double firstFrameF = firstFrame / floor.first();
    if (firstFrame < 0) {
        std::fprintf(stderr, "chain_throughput_bench: the title did not come\n");
        return 1;
    }
    std::printf(
        "cold start, in process: session created to the title's first frame drawn "
        "(frame %ld): %.1f ms (%.0f F)\n",
        titleFrames, firstFrame, firstFrameF);

    bench::ScratchFolder out("plumora-chain-throughput");
    double binaryStart = 0, binaryStartF = 0;
    if (starts > 0) {
        const std::string script = out.path() + "/first-title-frame.txt";
        std::ofstream(script) << "frames " << titleFrames << "\nexpect-scene Main_screen\n";
        std::vector<double> times;
        for (long k = 0; k < starts; ++k) {
            double ms = headlessStartMilliseconds(script, out.path());
            if (ms < 0) {
                std::fprintf(stderr, "chain_throughput_bench: %s failed\n", PLUMORA_HEADLESS);
                return 1;
            }
            times.push_back(ms);
        }
        const bench::Summary summary = bench::summarize(times);
        binaryStart = summary.median;
        binaryStartF = binaryStart / floor.bracket();
        std::printf(
            "cold start, plumora-headless: exec to exit after the title's first frame "
            "drawn, %ld runs: median %.1f ms (%.0f F; p10 %.1f, p90 %.1f)\n",
            starts, summary.median, binaryStartF, summary.p10, summary.p90);
    }
    std::printf("\n");

    host::Script asWritten;
    std::string error;
    if (!bench::loadChainScripts({"chain.txt"}, out.path(), asWritten, error)) {
        std::fprintf(stderr, "chain_throughput_bench: %s\n", error.c_str());
        return 2;
    }
    host::Script framesOnly = asWritten;
    std::erase_if(framesOnly.commands, [](const host::ScriptCommand& command) {
        return command.kind == host::ScriptCommand::Kind::Screenshot ||
               command.kind == host::ScriptCommand::Kind::Dump;
    });
    const size_t outputs = asWritten.commands.size() - framesOnly.commands.size();

    double undrawn = 0, withOutputs = 0, everyFrameDrawn = 0;
    char withOutputsName[96];
    std::snprintf(withOutputsName, sizeof withOutputsName,
                  "frames not drawn, the chain's %zu screenshots and dumps written", outputs);
    if (!measure("frames not drawn", framesOnly, false, repeat, floor, undrawn) ||
        !measure(withOutputsName, asWritten, false, repeat, floor, withOutputs) ||
        (drawn > 0 &&
         !measure("every frame drawn", framesOnly, true, drawn, floor, everyFrameDrawn)))
        return 1;
    std::printf("%s\n", floor.describe().c_str());
    std::printf(
        "RESULT undrawn_factor=%.0f undrawn_with_outputs_factor=%.0f drawn_factor=%.1f "
        "first_frame_ms=%.1f headless_start_ms=%.1f first_frame_f=%.0f headless_start_f=%.0f%s\n",
        undrawn, withOutputs, everyFrameDrawn, firstFrame, binaryStart, firstFrameF, binaryStartF,
        floor.resultFields().c_str());
    return 0;
}
