// The memory of a long session, measured on the real process: plumora-headless plays one round of
// the whole chain (tests/scripts/chain.txt then chain_home.txt: the title, the four activities,
// the share, home again) and then, in a process of its own, N rounds in one session, as QA runs
// it, its records of log lines, sounds and host calls kept for the dump; the peak resident size
// of each process (what /usr/bin/time reports) and the growth of N rounds over one. Each is
// measured twice: given the rounds as a script file (`--script`, parsed whole before it runs, so
// the process also holds every command of the N rounds) and as a served session (`--serve`, the
// same commands on standard input, run as they come: what the session itself holds).
//   session_memory_bench [--rounds N] [--drawn]   (20 rounds unless told; --drawn: every frame
//   drawn offscreen, as plumora-headless does without --no-render)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ChainSupport.h"

namespace {

// The peak resident size of plumora-headless playing `rounds` rounds, from a script file or
// served; negative when it fails.
long peakOfRounds(long rounds, bool drawn, bool served, const std::string& folder) {
    std::string round, error;
    if (!bench::readScriptFiles({"chain.txt", "chain_home.txt"}, round, error)) {
        std::fprintf(stderr, "session_memory_bench: %s\n", error.c_str());
        return -1;
    }
    const std::string script = folder + "/rounds-" + std::to_string(rounds) + ".txt";
    {
        std::ofstream file(script);
        for (long k = 0; k < rounds; ++k) file << round;
    }
    std::vector<std::string> words = {PLUMORA_HEADLESS, "--lang", "en", "--out", folder};
    if (served)
        words.push_back("--serve");
    else
        words.insert(words.end(), {"--script", script});
    if (!drawn) words.push_back("--no-render");
    long peak = 0;
    if (!bench::runProgram(words, &peak, served ? script : std::string())) {
        std::fprintf(stderr, "session_memory_bench: %s failed on %ld rounds\n", PLUMORA_HEADLESS,
                     rounds);
        return -1;
    }
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--rounds"}, {"--drawn"});
    const long rounds = options.number("--rounds", 20);
    if (!options.valid() || rounds < 2) {
        std::fprintf(stderr, "session_memory_bench: %s\n",
                     options.valid() ? "--rounds is at least 2" : options.error().c_str());
        return 2;
    }
    bench::ScratchFolder out("plumora-session-memory");
    const bool drawn = options.has("--drawn");
    long peaks[2][2];  // [served][first, last]
    for (bool served : {false, true}) {
        long* peak = peaks[served];
        peak[0] = peakOfRounds(1, drawn, served, out.path());
        peak[1] = peak[0] < 0 ? -1 : peakOfRounds(rounds, drawn, served, out.path());
        if (peak[1] < 0) return 1;
        std::printf("%s: one round: peak %ld KB; %ld rounds: peak %ld KB (%s)\n",
                    served ? "served" : "script file", peak[0], rounds, peak[1],
                    drawn ? "drawn" : "not drawn");
    }
    auto growth = [](const long* peak) {
        return 100.0 * double(peak[1] - peak[0]) / double(peak[0]);
    };
    std::printf(
        "RESULT rounds=%ld first_peak_kb=%ld last_peak_kb=%ld growth_percent=%.2f "
        "served_first_peak_kb=%ld served_last_peak_kb=%ld served_growth_percent=%.2f\n",
        rounds, peaks[0][0], peaks[0][1], growth(peaks[0]), peaks[1][0], peaks[1][1],
        growth(peaks[1]));
    return 0;
}
