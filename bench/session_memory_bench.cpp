// The memory of a long session, measured on the real process: plumora-headless plays one round of
// the whole chain (tests/scripts/chain.txt then chain_home.txt: the title, the four activities,
// the share, home again) and then, in a process of its own, N rounds in one session, as QA runs
// it, its records of log lines, sounds and host calls kept for the dump; the peak resident size
// of each process (what /usr/bin/time reports) and the growth of N rounds over one.
//   session_memory_bench [--rounds N] [--drawn]   (20 rounds unless told; --drawn: every frame
//   drawn offscreen, as plumora-headless does without --no-render)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ChainSupport.h"

namespace {

// The peak resident size of plumora-headless playing `rounds` rounds; negative when it fails.
long peakOfRounds(long rounds, bool drawn, const std::string& folder) {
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
    std::vector<std::string> words = {PLUMORA_HEADLESS, "--lang", "en",  "--script",
                                      script,           "--out",  folder};
    if (!drawn) words.push_back("--no-render");
    long peak = 0;
    if (!bench::runProgram(words, &peak)) {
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
    const long first = peakOfRounds(1, drawn, out.path());
    const long last = first < 0 ? -1 : peakOfRounds(rounds, drawn, out.path());
    if (last < 0) return 1;
    std::printf("one round: peak %ld KB; %ld rounds: peak %ld KB (%s)\n", first, rounds, last,
                drawn ? "drawn" : "not drawn");
    std::printf("RESULT rounds=%ld first_peak_kb=%ld last_peak_kb=%ld growth_percent=%.2f\n",
                rounds, first, last, 100.0 * double(last - first) / double(first));
    return 0;
}
