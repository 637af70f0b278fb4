#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Plist.h"
#include "engine/runtime/Touch.h"

namespace host {

class HostSession;

// One line of a headless script (see docs/headless.md for the language).
struct ScriptCommand {
    enum class Kind {
        Frames,      // wait SECONDS | frames N
        Tap,         // tap X Y
        Touch,       // down | move | up X Y (finger 0)
        Drag,        // drag X1 Y1 X2 Y2 STEPS
        TwoFingers,  // touches down|move|up X1 Y1 X2 Y2 (fingers 0 and 1)
        Back,
        Background,
        Foreground,
        Host,         // host NAME [ARG]
        Screenshot,   // screenshot FILE.png
        Dump,         // dump FILE.json | dump - (standard output; a serve answer)
        ExpectScene,  // expect-scene CLASS
        ExpectDump,   // expect-dump POINTER VALUE
    };

    Kind kind = Kind::Frames;
    int line = 0;
    long frames = 0;                                       // Frames
    engine::TouchPhase phase = engine::TouchPhase::Began;  // Touch, TwoFingers
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;                  // design coordinates
    int steps = 0;                                         // Drag
    // Host: the callback; Screenshot, Dump: the path; ExpectScene: the class; ExpectDump: the
    // JSON pointer into the dump
    std::string text;
    // Host: the argument, when one was given; ExpectDump: the expected value as JSON text
    std::vector<std::string> args;
};

// A run stops at the first failure; `line` is the script line (0: not tied to a line).
struct ScriptError {
    int line = 0;
    std::string message;
    std::string text() const;  // "line N: message"
};

// A recording is a script that the window host wrote as a session went (plumora --record). Its
// first line starts with kRecordingMarker; the comment lines right below it say what the session
// was launched with:
//   # size WxH        the window in pixels
//   # lang CODE       the device language
//   # seed N          the seed of the random source
//   # settings {...}  the settings store at launch, one line of JSON
//   # demo            the engine demo ran, not the application (plumora --demo)
// (other comment lines there are free text). Every line of a recording ends in a newline, so a
// last line without one was cut short (the process died while writing it) and is left out.
inline constexpr std::string_view kRecordingMarker = "# plumora recording";

struct RecordingHeader {
    int width = 768;
    int height = 1024;
    std::string language;  // empty: not given
    uint64_t seed = 1;
    engine::PlistValue settings = engine::PlistValue::dictionary();
    bool demo = false;
};

// The header lines of a recording, each ending in a newline.
std::string recordingHeaderText(const RecordingHeader& header);

struct Script {
    std::vector<ScriptCommand> commands;
    std::optional<RecordingHeader> recording;  // the script is a recording
    std::vector<ScriptError> warnings;         // a cut last line
};

// Limits that keep a mistyped script from hanging the run.
inline constexpr long kMaxFramesPerCommand = 216000;  // one hour of play
inline constexpr int kMaxDragSteps = 10000;
inline constexpr double kMaxCoordinate = 1e6;

// Parses a whole script. False, with the first bad line in `error`, when any line is bad (in a
// recording, a bad header line too).
bool parseScript(std::string_view text, Script& out, ScriptError& error);
// Parses a whole script as parseScript does but hands each command to `each` as it is parsed
// instead of keeping it (a long script's commands, held, take several times its text): `out`
// gets the recording header and the warnings only. False, with `error`, on a bad line or when
// `each` returns false (having set `error`).
bool parseScriptCommands(std::string_view text, Script& out, ScriptError& error,
                         const std::function<bool(ScriptCommand&)>& each);
// Parses line number `line`. False, with `error`, when it is bad; true with `out` empty for a
// blank or comment line.
bool parseScriptLine(std::string_view text, int line, std::optional<ScriptCommand>& out,
                     ScriptError& error);

// The dump file that stands for standard output (in a serve session: the answer).
inline constexpr const char* kDumpToOutput = "-";

// Resolves the files of screenshot and dump commands (relative ones go under `outDir`) and checks
// that each can be written: its folder exists and is writable, and it is not a folder itself.
bool resolveScriptFiles(Script& script, const std::string& outDir, ScriptError& error);
bool resolveCommandFile(ScriptCommand& command, const std::string& outDir, ScriptError& error);

// Exit codes of a script run (and of plumora-headless).
enum ScriptExit : int {
    kScriptOk = 0,
    kScriptExpectationFailed = 1,  // expect-scene saw another screen, expect-dump another value
    kScriptBad = 2,                // a bad line, option or file
    kScriptLaunchFailed = 3,       // the application did not start
};

// Carries out one command on a started session, as a script run does; kScriptOk, or an exit
// code with `failure` (`dump -` is not written anywhere).
int runScriptCommand(HostSession& session, const ScriptCommand& command, std::string& failure);

// Runs the commands on a started session; failures are reported as "line N: …" on `err`;
// `dump -` writes the dump as one line on `out` (standard output when not given).
int runScript(HostSession& session, const Script& script, std::ostream& err, std::ostream& out);
int runScript(HostSession& session, const Script& script, std::ostream& err);
// Runs a script's text that parseScriptCommands has found good, a command at a time as it is
// parsed again, each command's files resolved under `outDir` when it comes: the same run as
// runScript gives, without the commands held.
int runScriptText(HostSession& session, std::string_view text, const std::string& outDir,
                  std::ostream& err, std::ostream& out);

inline constexpr size_t kMaxServeLine = 65536;

// A live session: reads `in` one line at a time and carries each command out as it arrives
// (files are checked when their command comes). Every line gets one answer, one line of JSON on
// `out`, flushed: {"line":N,"ok":true,"frame":F,"time":T} (blank and comment lines too, having
// done nothing), with "dump":{...} added for `dump -`, or {"line":N,"error":"..."}, after which
// the session goes on. Lines longer than kMaxServeLine are an error. Ends at the end of `in`:
// kScriptOk, or kScriptBad when `out` can no longer be written.
int serveScript(HostSession& session, const std::string& outDir, std::istream& in,
                std::ostream& out);

}  // namespace host
