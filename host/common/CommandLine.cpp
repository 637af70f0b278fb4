/*
 * Turns argv into a CommandLine and builds the matching help text. parseCommandLine() walks the
 * arguments once, splits "--name=value" forms and leaves sizes and language codes to small
 * validators that can also be called on their own. An option that belongs to one host kind is an
 * unknown option to the other. The sizeGiven, langGiven and seedGiven marks set during the parse
 * are what adoptRecording() goes by, so a replay parses the command line first and adopts the
 * recording's header second. Problems come back as false plus a message; nothing is printed here.
 */
#include "host/common/CommandLine.h"

#include <charconv>

#include "host/common/Script.h"

namespace host {
namespace {

// Reads one side with from_chars, which skips no blanks and takes no plus sign. ptr must reach the
// end, so "800px" fails although 800 was read; an empty text fails with an error code; "0", "-5"
// and "8193" parse and then fail the range test. out may already hold such a rejected number when
// this returns false.
bool parseSide(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 1 && out <= kMaxWindowSide;
}

}  // namespace

// Splits at the first lower-case x: "800x600" gives "800" and "600". A second x stays in the
// height part and makes it fail, as in "800x600x2", and a missing side is an empty text that
// parseSide() refuses. width may have changed even when the result is false.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return parseSide(text.substr(0, x), width) && parseSide(text.substr(x + 1), height);
}

// Tests the shape of the code, not whether such a language exists: "fr" and "pt_BR" pass,
// "fr_FR.UTF-8" fails on the dot. The explicit ranges keep the answer independent of the C locale.
bool isLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    for (char c : code)
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '-' && c != '_')
            return false;
    return true;
}

// The given marks decide, not the values: an explicit --seed 1 equals the default, yet it has to
// win over the recording's seed.
void adoptRecording(const RecordingHeader& header, CommandLine& options) {
    SessionOptions& session = options.session;
    if (!options.sizeGiven) {
        session.width = header.width;
        session.height = header.height;
    }
    // A header without a language leaves the session's alone; if that is empty too,
    // HostSession::start() keeps the device's own.
    if (!options.langGiven && !header.language.empty()) session.language = header.language;
    if (!options.seedGiven) session.seed = header.seed;
    // No option sets the settings store, so there is no mark to test and the recording's is taken
    // as it is.
    session.settings = header.settings;
    // The recording can switch the demo on but not off: --demo stays in force when the header says
    // false.
    if (header.demo) options.demo = true;
}

// Stops at the first bad argument; out then holds the options read up to there. error is written
// on failure and left untouched on success. A repeated option overwrites its earlier value, so
// "--seed 3 --seed 7" gives 7.
bool parseCommandLine(int argc, const char* const* argv, HostKind kind, CommandLine& out,
                      std::string& error) {
    out = CommandLine{};
    const bool headless = kind == HostKind::Headless;
    // Index 0 is the program's name. i also moves inside takeValue(), when a value is an argument
    // of its own.
    for (int i = 1; i < argc; ++i) {
        // A string_view cannot be built from a null pointer; a null entry becomes an empty name
        // and ends as an unknown option.
        std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        // The split is at the first '=', so "--data=a=b" gives the value "a=b". inlineValue
        // records that there was a '=', because the value of "--data=" is empty and could not
        // tell. "-h=1" is not split and matches no option.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Without an inline value this takes the next argument as it stands, even one that begins
        // with a dash, which is what lets "--script -" through. Advancing i keeps the loop from
        // reading that argument again as an option.
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc || !argv[i + 1]) {
                error = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // The counterpart for options without a value: "--demo=1" and "--demo=" both fail.
        auto flag = [&]() -> bool {
            if (!inlineValue) return true;
            error = std::string(name) + " takes no value";
            return false;
        };

        // Help does not end the parse: the arguments after it are still checked and can make the
        // result false.
        if (name == "--help" || name == "-h") {
            if (!flag()) return false;
            out.help = true;
        } else if (name == "--demo") {
            if (!flag()) return false;
            out.demo = true;
        } else if (name == "--verbose") {
            if (!flag()) return false;
            out.verbose = true;
        } else if (name == "--size") {
            if (!takeValue()) return false;
            if (!parseWindowSize(value, out.session.width, out.session.height)) {
                error = "--size \"" + std::string(value) + "\": expected WxH, each side 1 to " +
                        std::to_string(kMaxWindowSide);
                return false;
            }
            // Set after the check has passed, so the mark stands for a valid size.
            out.sizeGiven = true;
        } else if (name == "--lang") {
            if (!takeValue()) return false;
            if (!isLanguageCode(value)) {
                error = "--lang \"" + std::string(value) + "\": expected a language code like fr";
                return false;
            }
            out.session.language = value;
            out.langGiven = true;
        } else if (name == "--seed") {
            if (!takeValue()) return false;
            const char* end = value.data() + value.size();
            // The seed is an unsigned 64-bit number, so from_chars refuses a minus sign and
            // reports 18446744073709551616, one above the largest value, as out of range. The ptr
            // test refuses trailing text such as "12abc".
            auto [ptr, ec] = std::from_chars(value.data(), end, out.session.seed);
            if (ec != std::errc() || ptr != end || value.empty()) {
                error = "--seed \"" + std::string(value) + "\": expected a whole number 0 or more";
                return false;
            }
            // For the desktop host --out fails this condition and runs on to the unknown-option
            // branch, as do the other headless options below.
            out.seedGiven = true;
        } else if (name == "--assets" || name == "--data" || (headless && name == "--out")) {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = std::string(name) + " needs a folder";
                return false;
            }
            // The condition above admits three names, so the last arm can only mean --out.
            std::string& target = name == "--assets" ? out.session.assetsDir
                                  : name == "--data" ? out.session.dataDir
                                                     : out.outDir;
            target = value;
        } else if (headless && name == "--script") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--script needs a file (or - for standard input)";
                return false;
            }
            // "-" is stored as plain text; nothing is opened during the parse.
            out.script = value;
            out.hasScript = true;
        } else if (!headless && name == "--record") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--record needs a file";
                return false;
            }
            out.recordFile = value;
        } else if (headless && name == "--serve") {
            if (!flag()) return false;
            out.serve = true;
        } else if (headless && name == "--no-render") {
            if (!flag()) return false;
            out.noRender = true;
        } else {
            error = "unknown option \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
    }
    // Tested after the loop so that the order of the two options does not matter.
    if (out.serve && out.hasScript) {
        error = "--serve reads its commands from standard input: it takes no --script";
        return false;
    }
    return true;
}

// The shared part ends at the --data line because the hosts differ in their default folder: both
// returns put their own "(default: ...)" line directly after it. The defaults named here repeat
// those of SessionOptions, and the option names those of parseCommandLine(), so text and code have
// to change together.
std::string usageText(HostKind kind) {
    const std::string common =
        "  --size WxH      window size in pixels (default 768x1024)\n"
        "  --lang CODE     device language code, e.g. fr (default: from $LANG)\n"
        "  --seed N        seed of the engine's random source (default 1)\n"
        "  --assets DIR    content folder (default: the build's generated pack)\n"
        "  --data DIR      writable folder: settings, saved pictures\n";
    const std::string verbose =
        "  --verbose       show the game's debug lines on stderr too (warnings always show;\n"
        "                  every line is in the dump's log)\n";
    if (kind == HostKind::Desktop) {
        return "usage: plumora [options]\n"
               "Runs the game in a window. The mouse is one finger, Escape or Backspace the back\n"
               "key, F12 saves a screenshot (plumora-NNN.png in the current folder); minimising\n"
               "the window sends the game to the background.\n\n"
               "options:\n" +
               common +
               "                  (default: $XDG_DATA_HOME/plumora or ~/.local/share/plumora)\n"
               "  --demo          run the engine's own demo scene instead of the game\n" +
               verbose +
               "  --record FILE   write the session as it goes as a headless script that\n"
               "                  replays it: plumora-headless --script FILE (attach it to a\n"
               "                  fault report); the window steps 1/60 s a frame, one input a\n"
               "                  frame, as the headless host does\n"
               "  --help          this text\n";
    }
    // The headless text. --script, --serve, --no-render and --out are listed here alone, matching
    // the branches that the parser guards with headless.
    return "usage: plumora-headless [options]\n"
           "Runs the game without a display, frame by frame on a virtual clock (1/60 s a frame),\n"
           "driven by a script; without --script it plays a built-in session and saves\n"
           "its screenshots and dump in --out.\n\n"
           "options:\n" +
           common +
           "                  (default: a fresh temporary folder, removed at the end)\n"
           "  --demo          run the engine's own demo scene instead of the game\n" +
           verbose +
           "  --script FILE   commands to run, one per line; - reads standard input. A\n"
           "                  recording (plumora --record) brings its own size, language,\n"
           "                  seed and settings, unless given here\n"
           "  --serve         a live session: commands from standard input run as they come,\n"
           "                  one JSON answer line each on standard output (see below)\n"
           "  --no-render     do not draw frames (screenshots still draw on demand)\n"
           "  --out DIR       folder for relative screenshot and dump files (default: .)\n"
           "  --help          this text\n\n"
           "script commands (coordinates in design units: 768 x 1024, origin bottom left):\n"
           "  wait SECONDS            round(SECONDS x 60) frames\n"
           "  frames N                N frames\n"
           "  tap X Y                 finger 0 down, 1 frame, up, 1 frame\n"
           "  down X Y | move X Y | up X Y\n"
           "                          finger 0 event, then 1 frame\n"
           "  drag X1 Y1 X2 Y2 STEPS  down at 1 and 1 frame; STEPS moves evenly to 2, 1 frame\n"
           "                          each; up at 2 and 1 frame\n"
           "  touches down|move|up X1 Y1 X2 Y2\n"
           "                          fingers 0 and 1 in one delivery, then 1 frame\n"
           "  back                    the back key, then 1 frame\n"
           "  background | foreground the life-cycle call, then 1 frame\n"
           "  host NAME [ARG]         native callback NAME with the rest of the line as its one\n"
           "                          argument (none when absent), then 1 frame; an unknown NAME\n"
           "                          is a warning, not an error\n"
           "  screenshot FILE.png     draw the current frame and save it (no frame passes)\n"
           "  dump FILE.json          write the state as JSON (no frame passes); dump - writes\n"
           "                          it on standard output, in one line\n"
           "  expect-scene CLASS      stop with exit 1 unless CLASS is the screen on show: the\n"
           "                          first layer of a plain Scene, else the scene's class\n"
           "  expect-dump POINTER VALUE\n"
           "                          stop with exit 1 unless the dump's member at the JSON\n"
           "                          pointer POINTER (/screen/idleHint) is the JSON VALUE\n"
           "Blank lines are skipped; '#' at the start of a line or after a blank starts a "
           "comment.\n"
           "The script starts right after the launch step, before the first frame. The whole\n"
           "script is checked before anything runs. Relative files go under --out.\n\n"
           "--serve answers every input line with one line of JSON, flushed:\n"
           "  {\"line\":N,\"ok\":true,\"frame\":F,\"time\":T} (blank and comment lines too),\n"
           "  with \"dump\":{...} for dump -, or {\"line\":N,\"error\":\"...\"}; an error ends\n"
           "  nothing, the end of the input ends the session (exit 0).\n\n"
           "exit status: 0 done; 1 an expect-scene or expect-dump failed; 2 a bad option, script "
           "line or file\n"
           "(\"line N: ...\" on stderr); 3 the application did not start.\n";
}

}  // namespace host
