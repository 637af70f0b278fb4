#pragma once

#include <string>

#include "host/common/HostSession.h"

namespace host {

enum class HostKind { Desktop, Headless };

struct CommandLine {
    SessionOptions session;
    bool sizeGiven = false;  // --size was on the command line
    bool help = false;
    bool demo = false;  // run the engine demo instead of the default application
    // Headless only.
    bool hasScript = false;
    std::string script;  // a file, or "-" for standard input
    bool serve = false;  // commands from standard input as they come, answers on standard output
    bool noRender = false;
    std::string outDir;  // empty: the current directory
};

// Largest window side accepted by --size.
inline constexpr int kMaxWindowSide = 8192;

// Parses the options of `kind` ("--name value" or "--name=value"). False with a one-line
// `error` naming the option and the value.
bool parseCommandLine(int argc, const char* const* argv, HostKind kind, CommandLine& out,
                      std::string& error);

// The --help text of `kind`.
std::string usageText(HostKind kind);

}  // namespace host
