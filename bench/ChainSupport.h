#pragma once

#include <string>
#include <vector>

#include "host/common/Script.h"

// What the benchmarks that play the game share: its scripts, read from tests/scripts.
namespace bench {

// The text of the scripts `names` (in tests/scripts) one after the other, each ending its last
// line; false with the reason in `error` when one cannot be read.
bool readScriptFiles(const std::vector<std::string>& names, std::string& text, std::string& error);

// The scripts `names` (in tests/scripts) one after the other as one script, its screenshot and
// dump files under `outDir`; false with the reason in `error` when one cannot be read or parsed.
bool loadChainScripts(const std::vector<std::string>& names, const std::string& outDir,
                      host::Script& script, std::string& error);

// Runs the program `words[0]` with the arguments that follow, its output and errors to /dev/null,
// and waits for it; false when it cannot be started or does not exit with status 0. `peakKb`,
// when given, gets its peak resident size (what /usr/bin/time reports); `input`, when not empty,
// is the file its standard input reads.
bool runProgram(const std::vector<std::string>& words, long* peakKb = nullptr,
                const std::string& input = {});

// A folder of its own under the system's temporary folder, removed with everything in it at the
// end of its scope.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
