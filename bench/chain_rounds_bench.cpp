// Round and round the whole chain (title → salon → spa → make-up → dress-up → home → title) in one
// session on the virtual clock, frames not drawn (--drawn: every frame drawn offscreen): per
// round the wall time (also as a multiple of F, BenchSupport.h), what the texture cache holds at
// the title, the live nodes, the process's peak resident size and, at the round's end, its resident
// size and the heap: what is in use and what the allocator holds free (the session's records of log
// lines, sounds and host calls emptied before each round); then the peak after the last round
// against the peak after the first.
//   chain_rounds_bench [--rounds N] [--drawn]   (20 rounds unless told)
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "bench/BenchSupport.h"
#include "bench/ChainSupport.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/media/Texture.h"
#include "engine/platform/HostCalls.h"
#include "engine/scene/Node.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"

namespace {

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--rounds"}, {"--drawn"});
    const long rounds = options.number("--rounds", 20);
    if (!options.valid() || rounds < 1) {
        std::fprintf(stderr, "chain_rounds_bench: %s\n",
                     options.valid() ? "--rounds is at least 1" : options.error().c_str());
        return 2;
    }
    bench::ScratchFolder out("plumora-chain-rounds");
    host::Script round;
    std::string error;
    if (!bench::loadChainScripts({"chain.txt", "chain_home.txt"}, out.path(), round, error)) {
        std::fprintf(stderr, "chain_rounds_bench: %s\n", error.c_str());
        return 2;
    }

    host::SessionOptions session;
    session.language = "en";
    session.render = options.has("--drawn");
    host::HostSession game(session, host::createDefaultApplication);
    if (!game.start()) {
        std::fprintf(stderr, "chain_rounds_bench: the application did not start\n");
        return 1;
    }
    long firstPeak = 0;
    bench::Floor floor;
    for (long k = 1; k <= rounds; ++k) {
        // The session records every log line, sound and host call for its dump; a device keeps
        // none, so each round starts with empty records.
        engine::Log::clear();
        engine::Audio::shared().clearLog();
        engine::HostCalls::recorder()->clearCalls();
        const auto start = bench::Clock::now();
        std::ostringstream err;
        if (host::runScript(game, round, err) != host::kScriptOk) {
            std::fprintf(stderr, "chain_rounds_bench: round %ld: %s\n", k, err.str().c_str());
            return 1;
        }
        const double milliseconds = bench::millisecondsSince(start);
        const long peak = peakResidentKilobytes();
        if (k == 1) firstPeak = peak;
        const struct mallinfo2 heap = mallinfo2();
        std::printf(
            "round %ld: %.0f ms (%.0f F), %zu textures cached (%zu bytes), %zu live nodes, peak "
            "RSS %ld "
            "KB; at the end RSS %ld KB, heap in use %zu KB, free but held %zu KB\n",
            k, milliseconds, milliseconds / floor.bracket(), engine::TextureCache::shared().size(),
            engine::TextureCache::shared().bytes(), engine::Node::liveCount(), peak,
            residentKilobytes(), (heap.uordblks + heap.hblkhd) / 1024, heap.fordblks / 1024);
    }
    const long lastPeak = peakResidentKilobytes();
    std::printf("RESULT rounds=%ld first_peak_kb=%ld last_peak_kb=%ld growth_percent=%.2f\n",
                rounds, firstPeak, lastPeak,
                100.0 * double(lastPeak - firstPeak) / double(firstPeak));
    return 0;
}
