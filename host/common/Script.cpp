/*
 * Turns the text of a headless script into commands and carries them out on a HostSession. Text is
 * cut into lines, LineParser makes a ScriptCommand of each line that holds one, resolveCommandFile
 * turns output names into checked paths, and runCommand acts on the session and returns a
 * CommandOutcome. runScript takes commands that are already parsed and resolved, runScriptText
 * parses, resolves and runs one command at a time, and serveScript does the same for live input
 * and answers each line in JSON. A script run stops at its first failure, while a serve session
 * reports it and goes on.
 */
#include "host/common/Script.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/FrameClock.h"
#include "host/common/CommandLine.h"
#include "host/common/HostSession.h"
#include "host/common/SessionDump.h"

namespace host {
namespace {

using Kind = ScriptCommand::Kind;

// A newline is not listed because lines are split before they get here. '\r' is, so lines that end
// in "\r\n" parse the same as those that end in "\n".
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' at the start of a line or after a blank starts a comment.
std::string_view stripComment(std::string_view line) {
    // A '#' inside a word stays: "host open a#1" keeps its argument, while "tap 1 2 #x" is cut
    // after the 2. Quotes are not considered, so a blank and a '#' inside a JSON string cut the
    // line too.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

// The first word, and the rest of the line with its leading blanks removed.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // "  tap  1 2 " gives "tap" and "1 2"; blank input gives two empty views, which callers take
    // as the end of the words.
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) ++end;
    return {s.substr(0, end), trim(s.substr(end))};
}

// The views point into the caller's text, so they hold only as long as that text does.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    for (auto [word, rest] = splitWord(s); !word.empty(); std::tie(word, rest) = splitWord(rest))
        out.push_back(word);
    return out;
}

// Words are cut short in messages; paths are shown whole.
std::string quote(std::string_view word, size_t maxShown = 40) {
    std::string out = "\"" + std::string(word.substr(0, maxShown));
    if (word.size() > maxShown) out += "...";
    return out + "\"";
}

std::string quotePath(const std::string& path) { return quote(path, std::string::npos); }

// Parses a single line into a command. It refers to the caller's error and writes it only through
// fail, so the error is untouched when the line is good.
class LineParser {
public:
    LineParser(int line, ScriptError& error) : line_(line), error_(error) {}

    // Returns false so that a check can report and leave in one statement, as in "return
    // fail(...)".
    bool fail(std::string message) {
        error_ = {line_, std::move(message)};
        return false;
    }

    // `expected` counts the command's own name too: "tap X Y" needs 3 words.
    bool count(const std::vector<std::string_view>& w, size_t expected, const char* usage) {
        if (w.size() == expected) return true;
        return fail(std::string(w.size() < expected ? "missing argument" : "too many arguments") +
                    ", expected: " + usage);
    }

    // The whole word must be used up: "12px" stops at the p and is refused. from_chars ignores the
    // locale and takes no leading '+'.
    bool real(std::string_view word, const char* what, double& out) {
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, out);
        // Requiring ptr == end keeps the messages apart: "1e999" is out of range, "1e999x" is not
        // a number.
        if (ec == std::errc::result_out_of_range && ptr == end)
            return fail(std::string(what) + " " + quote(word) + " is out of range");
        if (ec != std::errc() || ptr != end)
            return fail(std::string(what) + " " + quote(word) + " is not a number");
        // from_chars reads "inf" and "nan" as valid numbers, so they have to be refused here.
        if (!std::isfinite(out))
            return fail(std::string(what) + " " + quote(word) + " is not a finite number");
        return true;
    }

    // The limit is tested on the double, before narrowing to float, so the conversion stays within
    // what a float can hold.
    bool coordinate(std::string_view word, float& out) {
        double value = 0;
        if (!real(word, "coordinate", value)) return false;
        if (std::fabs(value) > kMaxCoordinate)
            return fail("coordinate " + quote(word) + " is out of range (at most 1e6 either way)");
        out = float(value);
        return true;
    }

    // Both ends of the range are allowed. `out` may already be changed when this returns false
    // ("12x" leaves 12 in it), so callers must drop the value on failure.
    bool integer(std::string_view word, const char* what, long low, long high, long& out) {
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, out);
        if (ec == std::errc::result_out_of_range)
            return fail(std::string(what) + " " + quote(word) + " is out of range");
        // "1.5" ends up here: from_chars stops at the point, after reading 1.
        if (ec != std::errc() || ptr != end)
            return fail(std::string(what) + " " + quote(word) + " is not a whole number");
        if (out < low || out > high)
            return fail(std::string(what) + " " + quote(word) + " must be " + std::to_string(low) +
                        " to " + std::to_string(high));
        return true;
    }

    // Serves both the argument of "touches" and the bare commands down, move and up, whose names
    // are the phase words.
    bool phase(std::string_view word, engine::TouchPhase& out) {
        if (word == "down")
            out = engine::TouchPhase::Began;
        else if (word == "move")
            out = engine::TouchPhase::Moved;
        else if (word == "up")
            out = engine::TouchPhase::Ended;
        else
            return fail("touch phase " + quote(word) + " is not down, move or up");
        return true;
    }

    // On false, `cmd` may be half filled; parseScriptLine keeps it only on true. Text is copied
    // into the command's own strings, so the command does not depend on the script's text
    // afterwards.
    bool parse(std::string_view text, ScriptCommand& cmd) {
        cmd.line = line_;
        auto [name, rest] = splitWord(text);
        // `w` includes the command name, so arguments start at w[1]. Commands whose last argument
        // may hold blanks use `rest` instead, as splitting into words would lose the spacing.
        std::vector<std::string_view> w = words(text);

        if (name == "wait") {
            double seconds = 0;
            if (!count(w, 2, "wait SECONDS") || !real(w[1], "seconds", seconds)) return false;
            if (seconds < 0) return fail("seconds " + quote(w[1]) + " must not be negative");
            // Time becomes whole frames at 60 a second, to the nearest one: 0.5 gives 30, 0.01
            // gives 0.6 and so 1 frame, 0.008 gives 0.48 and so none.
            double frames = std::round(seconds * 60);
            // Compared as a double before the cast to long, since a huge value such as 1e300 does
            // not fit a long.
            if (frames > double(kMaxFramesPerCommand))
                return fail("wait " + quote(w[1]) + " is longer than one hour");
            cmd.kind = Kind::Frames;
            cmd.frames = long(frames);
            return true;
        }
        if (name == "frames") {
            cmd.kind = Kind::Frames;
            return count(w, 2, "frames N") &&
                   integer(w[1], "frames", 0, kMaxFramesPerCommand, cmd.frames);
        }
        if (name == "tap" || name == "down" || name == "move" || name == "up") {
            std::string usage = std::string(name) + " X Y";
            if (!count(w, 3, usage.c_str())) return false;
            cmd.kind = name == "tap" ? Kind::Tap : Kind::Touch;
            // The result can be ignored: the name is already known to be one of the three phase
            // words.
            if (name != "tap") phase(name, cmd.phase);
            return coordinate(w[1], cmd.x1) && coordinate(w[2], cmd.y1);
        }
        if (name == "drag") {
            long steps = 0;
            if (!count(w, 6, "drag X1 Y1 X2 Y2 STEPS")) return false;
            cmd.kind = Kind::Drag;
            // At least one step is required because runCommand divides by the step count.
            if (!coordinate(w[1], cmd.x1) || !coordinate(w[2], cmd.y1) ||
                !coordinate(w[3], cmd.x2) || !coordinate(w[4], cmd.y2) ||
                !integer(w[5], "steps", 1, kMaxDragSteps, steps))
                return false;
            cmd.steps = int(steps);
            return true;
        }
        if (name == "touches") {
            if (!count(w, 6, "touches down|move|up X1 Y1 X2 Y2")) return false;
            cmd.kind = Kind::TwoFingers;
            return phase(w[1], cmd.phase) && coordinate(w[2], cmd.x1) && coordinate(w[3], cmd.y1) &&
                   coordinate(w[4], cmd.x2) && coordinate(w[5], cmd.y2);
        }
        if (name == "back" || name == "background" || name == "foreground") {
            std::string usage(name);
            if (!count(w, 1, usage.c_str())) return false;
            cmd.kind = name == "back"         ? Kind::Back
                       : name == "background" ? Kind::Background
                                              : Kind::Foreground;
            return true;
        }
        if (name == "host") {
            // The argument is the rest of the line, blanks inside included.
            auto [callback, arg] = splitWord(rest);
            if (callback.empty()) return fail("missing argument, expected: host NAME [ARG]");
            cmd.kind = Kind::Host;
            // The callback name and the argument are separate: "host open a  b" gives the text
            // "open" and one argument "a  b". Without an argument, args stays empty.
            cmd.text = callback;
            if (!arg.empty()) cmd.args.emplace_back(arg);
            return true;
        }
        if (name == "screenshot" || name == "dump") {
            // The file is the rest of the line, so names may hold blanks.
            bool shot = name == "screenshot";
            if (rest.empty())
                return fail(shot ? "missing argument, expected: screenshot FILE.png"
                                 : "missing argument, expected: dump FILE.json");
            if (shot) {
                std::string lower;
                // Takes the last four characters in lower case, so "A.PNG" passes. The size test
                // keeps the subtraction from wrapping below zero, and the cast is needed because
                // tolower is undefined for negative char values.
                for (char c : rest.substr(rest.size() > 4 ? rest.size() - 4 : 0))
                    lower += char(std::tolower(static_cast<unsigned char>(c)));
                // A bare ".png" is refused as well, having no name before the ending.
                if (rest.size() <= 4 || lower != ".png")
                    return fail("screenshot file " + quote(rest) + " does not end in .png");
            }
            cmd.kind = shot ? Kind::Screenshot : Kind::Dump;
            cmd.text = rest;
            return true;
        }
        if (name == "expect-scene") {
            if (!count(w, 2, "expect-scene CLASS")) return false;
            cmd.kind = Kind::ExpectScene;
            cmd.text = w[1];
            return true;
        }
        if (name == "expect-dump") {
            // The value is the rest of the line, so a string may hold blanks.
            auto [pointer, value] = splitWord(rest);
            if (pointer.empty() || value.empty())
                return fail("expected: expect-dump POINTER VALUE");
            if (pointer.front() != '/')
                return fail("dump pointer " + quote(pointer) + " does not start with /");
            // The pointer is built only to see whether it throws, as it does for a bad escape like
            // "/a~2". Checking now reports the mistake at parse time and lets runCommand build it
            // again without that failure.
            try {
                nlohmann::json::json_pointer check{std::string(pointer)};
            } catch (const nlohmann::json::exception&) {
                return fail("bad dump pointer " + quote(pointer));
            }
            // runCommand parses this text with the throwing form of parse, so only valid JSON may
            // get past here. A string needs its quotes: "idle" with them passes, the bare word
            // does not.
            if (!nlohmann::json::accept(value))
                return fail("expected value " + quote(value) + " is not JSON");
            cmd.kind = Kind::ExpectDump;
            cmd.text = pointer;
            cmd.args = {std::string(value)};
            return true;
        }
        return fail("unknown command " + quote(name));
    }

private:
    int line_;
    ScriptError& error_;
};

}  // namespace

std::string ScriptError::text() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

bool parseScriptLine(std::string_view text, int line, std::optional<ScriptCommand>& out,
                     ScriptError& error) {
    // Cleared first, so a command left from an earlier call does not remain after a blank or a bad
    // line.
    out.reset();
    text = trim(stripComment(text));
    if (text.empty()) return true;
    ScriptCommand command;
    if (!LineParser(line, error).parse(text, command)) return false;
    out = std::move(command);
    return true;
}

namespace {

// The settings of a recording header; false beyond kPlistMaxNesting levels.
bool jsonToPlist(const nlohmann::json& value, engine::PlistValue& out, size_t depth = 0) {
    // The outermost value is at depth 0 and each array or object adds one, so this also bounds the
    // recursion.
    if (depth > engine::kPlistMaxNesting) return false;
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            out = value.get<bool>();
            return true;
        case nlohmann::json::value_t::number_integer:
            out = value.get<int64_t>();
            return true;
        case nlohmann::json::value_t::number_unsigned: {
            // A JSON reader takes every integer 0 or more as unsigned.
            uint64_t number = value.get<uint64_t>();
            // Values up to 9223372036854775807 stay integers. Larger ones do not fit int64_t and
            // become doubles, which may round them.
            if (number <= uint64_t(std::numeric_limits<int64_t>::max()))
                out = int64_t(number);
            else
                out = double(number);
            return true;
        }
        case nlohmann::json::value_t::number_float:
            out = value.get<double>();
            return true;
        case nlohmann::json::value_t::string:
            out = value.get<std::string>();
            return true;
        case nlohmann::json::value_t::array:
            out = engine::PlistValue::array();
            for (const auto& item : value) {
                engine::PlistValue converted;
                if (!jsonToPlist(item, converted, depth + 1)) return false;
                out.append(std::move(converted));
            }
            return true;
        case nlohmann::json::value_t::object:
            out = engine::PlistValue::dictionary();
            for (const auto& [key, item] : value.items()) {
                engine::PlistValue converted;
                if (!jsonToPlist(item, converted, depth + 1)) return false;
                out.set(key, std::move(converted));
            }
            return true;
        // Null lands here and becomes a default PlistValue; it is not an error.
        default:
            out = engine::PlistValue();
            return true;
    }
}

// One comment line below a recording's marker: "# KEY VALUE". Other keys are free text.
bool parseHeaderLine(std::string_view text, int line, RecordingHeader& header, ScriptError& error) {
    // Callers pass only lines that isComment accepts, so after trimming there is a '#' to remove.
    text = trim(text);
    text.remove_prefix(1);  // the '#'
    auto [key, value] = splitWord(text);
    auto fail = [&](std::string message) {
        error = {line, "recording " + std::string(key) + " " + quote(value) + ": " + message};
        return false;
    };
    // A known key makes its value strict, even in a comment meant as free text: "# demo run" fails
    // because demo takes no value, while "# note run" is ignored.
    if (key == "size") {
        if (!parseWindowSize(value, header.width, header.height))
            return fail("expected WxH, each side 1 to " + std::to_string(kMaxWindowSide));
    } else if (key == "lang") {
        if (!isLanguageCode(value)) return fail("expected a language code like fr");
        header.language = value;
    } else if (key == "seed") {
        const char* end = value.data() + value.size();
        // Parsed straight into the unsigned seed, so "-1" is refused, as is a number too large for
        // 64 bits.
        auto [ptr, ec] = std::from_chars(value.data(), end, header.seed);
        if (value.empty() || ec != std::errc() || ptr != end)
            return fail("expected a whole number 0 or more");
    } else if (key == "demo") {
        if (!value.empty()) return fail("takes no value");
        header.demo = true;
    } else if (key == "settings") {
        // With exceptions off, bad JSON comes back as a discarded value and is reported like the
        // other header mistakes.
        nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            return fail("expected a JSON object on one line");
        if (!jsonToPlist(parsed, header.settings)) return fail("nested too deep");
    }
    return true;
}

// Blank lines do not count as comments, so a blank line ends a recording's header.
bool isComment(std::string_view line) {
    line = trim(line);
    return !line.empty() && line.front() == '#';
}

}  // namespace

// Writes what parseHeaderLine reads back, so the keys and value formats of the two must change
// together. The marker must come first, at the very start of the text, for the script to be taken
// as a recording.
std::string recordingHeaderText(const RecordingHeader& header) {
    std::string text(kRecordingMarker);
    text += ": replay with plumora-headless --script FILE\n";
    text += "# size " + std::to_string(header.width) + "x" + std::to_string(header.height) + "\n";
    if (!header.language.empty()) text += "# lang " + header.language + "\n";
    text += "# seed " + std::to_string(header.seed) + "\n";
    // The settings must stay on one line, as the reader takes each header line by itself.
    text += "# settings " + toJsonText(plistToJson(header.settings)) + "\n";
    if (header.demo) text += "# demo\n";
    return text;
}

// The callback fills the same `out` that parseScriptCommands clears on failure, so a bad script
// leaves no commands behind.
bool parseScript(std::string_view text, Script& out, ScriptError& error) {
    return parseScriptCommands(text, out, error, [&out](ScriptCommand& command) {
        out.commands.push_back(std::move(command));
        return true;
    });
}

// Lines are handled in order, and `each` gets a command before the next line is looked at. When a
// later line is bad, the earlier commands have already been handed over.
bool parseScriptCommands(std::string_view text, Script& out, ScriptError& error,
                         const std::function<bool(ScriptCommand&)>& each) {
    out = {};
    // The marker has to be the first bytes of the text; a blank or an empty line before it makes
    // this an ordinary script.
    if (text.starts_with(kRecordingMarker)) out.recording.emplace();
    bool inHeader = out.recording.has_value();
    int lineNumber = 0;
    // The second condition lets an empty text through once, as a single blank line. A text ending
    // in a newline leaves nothing after it and so gets no extra line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Only recordings drop an unfinished last line. In an ordinary script, "tap 1 2" without a
        // newline still runs.
        if (out.recording && end == std::string_view::npos) {
            if (!line.empty())
                out.warnings.push_back({lineNumber,
                                        "the recording ends inside this line (it was cut short, "
                                        "as by a crash): the line is left out"});
            break;
        }
        // Once false this stays false, so comments further down are skipped like those of any
        // script and their keys have no effect.
        inHeader = inHeader && isComment(line);
        if (inHeader) {
            if (lineNumber > 1 && !parseHeaderLine(line, lineNumber, *out.recording, error)) {
                out = {};
                return false;
            }
            continue;
        }
        std::optional<ScriptCommand> command;
        if (!parseScriptLine(line, lineNumber, command, error)) {
            out = {};
            return false;
        }
        // `each` has set the error or noted the failure itself, so nothing is added here.
        if (command && !each(*command)) {
            out = {};
            return false;
        }
    }
    return true;
}

// Rewrites cmd.text to the resolved path. Call it once per command: with the relative folder
// "out", "a.png" becomes "out/a.png", and a second call would make it "out/out/a.png".
bool resolveCommandFile(ScriptCommand& cmd, const std::string& outDir, ScriptError& error) {
    namespace fs = std::filesystem;
    if (cmd.kind != Kind::Screenshot && cmd.kind != Kind::Dump) return true;
    // The "-" of a dump is no file name and must not be joined to a folder.
    if (cmd.kind == Kind::Dump && cmd.text == kDumpToOutput) return true;
    fs::path path(cmd.text);
    if (path.is_relative() && !outDir.empty()) path = fs::path(outDir) / path;
    std::error_code ec;
    fs::path folder = path.parent_path();
    // A bare file name has no parent path; it is written to the current folder, so that is the one
    // to check.
    if (folder.empty()) folder = ".";
    // The error_code form does not throw: a folder that cannot be examined is reported like a
    // missing one.
    if (!fs::is_directory(folder, ec)) {
        error = {cmd.line, "cannot write " + quotePath(path.string()) + ": folder " +
                               quotePath(folder.string()) + " does not exist"};
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        error = {cmd.line, "cannot write " + quotePath(path.string()) + ": folder " +
                               quotePath(folder.string()) + " is not writable"};
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = {cmd.line, "cannot write " + quotePath(path.string()) + ": it is a folder"};
        return false;
    }
    // An existing file may be overwritten, but only if it is writable itself; a writable folder is
    // not enough for that.
    if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0) {
        error = {cmd.line, "cannot write " + quotePath(path.string()) + ": it is read-only"};
        return false;
    }
    cmd.text = path.string();
    return true;
}

// Stops at the first bad file; commands before it already hold their resolved paths.
bool resolveScriptFiles(Script& script, const std::string& outDir, ScriptError& error) {
    for (ScriptCommand& cmd : script.commands)
        if (!resolveCommandFile(cmd, outDir, error)) return false;
    return true;
}

namespace {

// What one command came to: kScriptOk, or an exit code with the failure's message; the dump of
// `dump -`.
struct CommandOutcome {
    int code = kScriptOk;
    std::string failure;
    // Handed back instead of written, because the callers differ: runReported prints it,
    // serveScript puts it in the answer, and runScriptCommand drops it.
    std::optional<nlohmann::json> dump;
};

// Expects commands that came through the parser and, for files, resolveCommandFile. Commands that
// act on the session step it afterwards, so the next command sees their effect; screenshot, dump
// and the expectations step no frame and look at the state as it stands.
CommandOutcome runCommand(HostSession& session, const ScriptCommand& cmd) {
    switch (cmd.kind) {
        case Kind::Frames:
            session.stepFrames(cmd.frames);
            break;
        case Kind::Tap:
            // The press and the release get a frame each, so a tap takes two frames.
            session.touchDown(0, cmd.x1, cmd.y1);
            session.stepFrames(1);
            session.touchUp(0, cmd.x1, cmd.y1);
            session.stepFrames(1);
            break;
        case Kind::Touch:
            session.touch(cmd.phase, 0, {cmd.x1, cmd.y1});
            session.stepFrames(1);
            break;
        case Kind::Drag:
            session.touchDown(0, cmd.x1, cmd.y1);
            session.stepFrames(1);
            for (int i = 1; i <= cmd.steps; ++i) {
                // Moves are evenly spaced and the last one has t = 1: from x 0 to 100 in 4 steps
                // they are at 25, 50, 75 and 100. With the frames for press and release, a drag
                // takes STEPS + 2 frames.
                float t = float(i) / float(cmd.steps);
                session.touchMove(0, cmd.x1 + (cmd.x2 - cmd.x1) * t,
                                  cmd.y1 + (cmd.y2 - cmd.y1) * t);
                session.stepFrames(1);
            }
            session.touchUp(0, cmd.x2, cmd.y2);
            session.stepFrames(1);
            break;
        case Kind::TwoFingers:
            // Both fingers are sent before the single step, so they change in the same frame.
            session.touch(cmd.phase, 0, {cmd.x1, cmd.y1});
            session.touch(cmd.phase, 1, {cmd.x2, cmd.y2});
            session.stepFrames(1);
            break;
        case Kind::Back:
            session.back();
            session.stepFrames(1);
            break;
        case Kind::Background:
            session.background();
            session.stepFrames(1);
            break;
        case Kind::Foreground:
            session.foreground();
            session.stepFrames(1);
            break;
        case Kind::Host:
            session.hostCallback(cmd.text, cmd.args);
            session.stepFrames(1);
            break;
        case Kind::Screenshot:
            if (!session.screenshot(cmd.text))
                return {kScriptBad, "cannot write screenshot " + quotePath(cmd.text), {}};
            break;
        case Kind::Dump: {
            if (cmd.text == kDumpToOutput) return {kScriptOk, {}, session.dump()};
            std::ofstream file(cmd.text, std::ios::binary | std::ios::trunc);
            session.writeDump(file, 2);
            file << '\n';
            // Closing flushes what is still buffered, so the test below also catches a write that
            // fails only at the end, as on a full disk.
            file.close();
            if (!file) return {kScriptBad, "cannot write dump " + quotePath(cmd.text), {}};
            break;
        }
        case Kind::ExpectScene: {
            // An empty name means that no screen is running, which the message shows as "none".
            std::string running = runningScreenClass();
            if (running != cmd.text)
                return {kScriptExpectationFailed,
                        "expected scene " + quote(cmd.text) + ", running " +
                            (running.empty() ? std::string("none") : quote(running)),
                        {}};
            break;
        }
        case Kind::ExpectDump: {
            const nlohmann::json dump = session.dump();
            const nlohmann::json expected = nlohmann::json::parse(cmd.args.at(0));
            // Stays in place when the pointer leads nowhere. It is not valid JSON text, so it
            // cannot equal an expected value, not even null.
            std::string found = "nothing";
            try {
                found = dump.at(nlohmann::json::json_pointer(cmd.text)).dump();
            } catch (const nlohmann::json::exception&) {
                // No such member or element: "nothing" was found there.
            }
            // Both sides are compared as compact text written by the same library, so spacing and
            // the order of object keys do not matter. The kind of number does: 1 and 1.0 are
            // written differently and do not match.
            if (found != expected.dump())
                return {kScriptExpectationFailed,
                        "expected " + cmd.text + " to be " + expected.dump() + ", found " + found,
                        {}};
            break;
        }
    }
    return {};
}

// Reads one line without its newline, at most `limit` bytes of it (the rest is skipped); false
// at the end of the input. `tooLong` tells whether bytes were skipped.
bool readLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reading the buffer directly leaves the stream's own state flags alone, so the return value
    // is what tells the end of the input.
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // Extra bytes are read but not kept, so memory stays bounded and the next call starts at
        // the next line. A line of exactly `limit` bytes is not too long.
        if (line.size() < limit)
            line.push_back(char(c));
        else
            tooLong = true;
    }
    // A last line without a newline still counts; only input with no bytes left gives false.
    return any;
}

// One command of a script run: a failure reported on `err` as "line N: …", `dump -` written on
// `out`.
int runReported(HostSession& session, const ScriptCommand& cmd, std::ostream& err,
                std::ostream& out) {
    CommandOutcome outcome = runCommand(session, cmd);
    if (outcome.code != kScriptOk) {
        err << ScriptError{cmd.line, outcome.failure}.text() << '\n';
        return outcome.code;
    }
    // std::endl flushes, so a reader on the other end gets the dump while the script is still
    // running.
    if (outcome.dump) out << toJsonText(*outcome.dump) << std::endl;
    return kScriptOk;
}

}  // namespace

int runScriptCommand(HostSession& session, const ScriptCommand& command, std::string& failure) {
    CommandOutcome outcome = runCommand(session, command);
    // Left empty when the command succeeded, which also clears a message from an earlier call.
    failure = std::move(outcome.failure);
    return outcome.code;
}

// Does not resolve files itself: run resolveScriptFiles first, which also finds a bad path before
// any command has run.
int runScript(HostSession& session, const Script& script, std::ostream& err, std::ostream& out) {
    for (const ScriptCommand& cmd : script.commands)
        if (int code = runReported(session, cmd, err, out); code != kScriptOk) return code;
    return kScriptOk;
}

int runScriptText(HostSession& session, std::string_view text, const std::string& outDir,
                  std::ostream& err, std::ostream& out) {
    Script header;
    ScriptError error;
    // Tells the two reasons for stopping apart: it changes only when a command has run and failed,
    // and that failure is already on `err`.
    int code = kScriptOk;
    const bool ran = parseScriptCommands(text, header, error, [&](ScriptCommand& cmd) {
        if (!resolveCommandFile(cmd, outDir, error)) return false;
        code = runReported(session, cmd, err, out);
        return code == kScriptOk;
    });
    // Parsing or resolving failed and nothing has been reported yet, so the message is written
    // here.
    if (!ran && code == kScriptOk) {
        // A file's folder went after the check: what the check would then have said.
        err << error.text() << '\n';
        return kScriptBad;
    }
    return code;
}

int runScript(HostSession& session, const Script& script, std::ostream& err) {
    return runScript(session, script, err, std::cout);
}

int serveScript(HostSession& session, const std::string& outDir, std::istream& in,
                std::ostream& out) {
    std::string text;
    bool tooLong = false;
    // Blank, comment and bad lines are counted too, so N in an answer is the number of the input
    // line.
    for (int line = 1; readLine(in, text, kMaxServeLine, tooLong); ++line) {
        std::string answer = "{\"line\":" + std::to_string(line);
        ScriptError error;
        std::optional<ScriptCommand> command;
        CommandOutcome outcome;
        // Tested first, so the part of an overlong line that was kept is not run as a command.
        if (tooLong)
            outcome = {
                kScriptBad, "line is longer than " + std::to_string(kMaxServeLine) + " bytes", {}};
        else if (!parseScriptLine(text, line, command, error) ||
                 (command && !resolveCommandFile(*command, outDir, error)))
            outcome = {kScriptBad, error.message, {}};
        else if (command)
            outcome = runCommand(session, *command);

        if (outcome.code != kScriptOk) {
            // The message may contain quotes, for instance around a bad word, so it is written as
            // a JSON string and not pasted in as it is.
            answer += ",\"error\":" + toJsonText(outcome.failure);
        } else {
            // Frame and time are read after the command, so they include the frames it stepped. A
            // blank line gets here with a default outcome and reports the current ones.
            answer += ",\"ok\":true,\"frame\":" + std::to_string(engine::FrameClock::frame()) +
                      ",\"time\":" + toJsonText(dumpSeconds(engine::FrameClock::now()));
            if (outcome.dump) answer += ",\"dump\":" + toJsonText(*outcome.dump);
        }
        out << answer << '}' << std::endl;
        // Checked after each answer: once the output is gone the session ends, though the command
        // just answered has already taken effect.
        if (!out) return kScriptBad;
    }
    return kScriptOk;
}

}  // namespace host
