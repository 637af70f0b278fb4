#pragma once

#include <string>
#include <string_view>

#include "host/common/HostSession.h"

namespace host {

enum class HostKind { Desktop, Headless };

struct RecordingHeader;

struct CommandLine {
    SessionOptions session;
    bool sizeGiven = false;  // --size was on the command line
    bool langGiven = false;  // --lang
    bool seedGiven = false;  // --seed
    bool help = false;
    bool demo = false;     // run the engine demo instead of the default application
    bool verbose = false;  // the log's debug lines on stderr too, not only its warnings
    // Headless only.
    bool hasScript = false;
    std::string script;  // a file, or "-" for standard input
    bool serve = false;  // commands from standard input as they come, answers on standard output
    bool noRender = false;
    std::string outDir;  // empty: the current directory
    // Desktop only.
    std::string recordFile;  // --record: the session written as a headless script as it goes
};

// Largest window side accepted by --size.
inline constexpr int kMaxWindowSide = 8192;

// Parses the options of `kind` ("--name value" or "--name=value"). False with a one-line
// `error` naming the option and the value.
bool parseCommandLine(int argc, const char* const* argv, HostKind kind, CommandLine& out,
                      std::string& error);

// The --help text of `kind`.
std::string usageText(HostKind kind);

// "WxH", each side 1 to kMaxWindowSide.
bool parseWindowSize(std::string_view text, int& width, int& height);
// Letters, '-' and '_', 1 to 16 of them.
bool isLanguageCode(std::string_view code);

// A replay of a recording: its window size, language and seed where the command line gave none,
// its settings store at launch, and the engine demo when it ran.
void adoptRecording(const RecordingHeader& header, CommandLine& options);

}  // namespace host
