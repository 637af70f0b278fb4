#pragma once

// Runs the external tools (espeak-ng, sox, lame) directly from an argument vector — never
// through a shell, since file names contain blanks.

#include <string>
#include <vector>

namespace assetgen {

// Runs argv[0], looked up on PATH, with the given arguments; its output goes to `logPath`.
// Returns false with a message that quotes the command, its exit status and the end of its
// output.
bool runCommand(const std::vector<std::string>& argv, const std::string& logPath,
                std::string& error);

// True when `tool` is an executable on PATH.
bool onPath(const std::string& tool);

}  // namespace assetgen
