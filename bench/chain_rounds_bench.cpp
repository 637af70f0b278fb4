// Round and round the whole chain (title → salon → spa → make-up → dress-up → home → title) in one
// session on the virtual clock, frames not drawn: per round the wall time, what the texture cache
// holds at the title, the live nodes and the process's peak resident size (the session's records
// of log lines, sounds and host calls emptied before each round); then the peak after the
// last round against the peak after the first.
//   chain_rounds_bench [--rounds N]   (default 20)
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/BenchSupport.h"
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

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--rounds"});
    const long rounds = options.number("--rounds", 20);
    if (!options.valid() || rounds < 1) {
        std::fprintf(stderr, "chain_rounds_bench: %s\n",
                     options.valid() ? "--rounds is at least 1" : options.error().c_str());
        return 2;
    }
    const std::filesystem::path scripts = PLUMORA_SCRIPTS_DIR;
    std::ostringstream text;
    text << std::ifstream(scripts / "chain.txt").rdbuf()
         << std::ifstream(scripts / "chain_home.txt").rdbuf();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "plumora-chain-bench";
    std::filesystem::create_directories(out);
    host::Script round;
    host::ScriptError error;
    if (!host::parseScript(text.str(), round, error) ||
        !host::resolveScriptFiles(round, out.string(), error)) {
        std::fprintf(stderr, "chain_rounds_bench: %s\n", error.text().c_str());
        return 2;
    }

    host::SessionOptions session;
    session.language = "en";
    host::HostSession game(session, host::createDefaultApplication);
    if (!game.start()) {
        std::fprintf(stderr, "chain_rounds_bench: the application did not start\n");
        return 1;
    }
    long firstPeak = 0;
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
        const long peak = peakResidentKilobytes();
        if (k == 1) firstPeak = peak;
        std::printf(
            "round %ld: %.0f ms, %zu textures cached (%zu bytes), %zu live nodes, peak RSS %ld "
            "KB\n",
            k, bench::millisecondsSince(start), engine::TextureCache::shared().size(),
            engine::TextureCache::shared().bytes(), engine::Node::liveCount(), peak);
    }
    const long lastPeak = peakResidentKilobytes();
    std::printf("RESULT rounds=%ld first_peak_kb=%ld last_peak_kb=%ld growth_percent=%.2f\n",
                rounds, firstPeak, lastPeak,
                100.0 * double(lastPeak - firstPeak) / double(firstPeak));
    std::filesystem::remove_all(out);
    return 0;
}
