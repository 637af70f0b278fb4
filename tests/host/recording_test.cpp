// Recordings: the script the window host writes as a session goes. Its header, the frames it
// accounts for at every moment (a crash may stop it anywhere), and a recording cut short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FrameClock.h"
#include "host/common/CommandLine.h"
#include "host/common/EngineDemo.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"
#include "host/common/ScriptRecorder.h"

namespace {

namespace fs = std::filesystem;
using host::RecordingHeader;
using host::Script;
using host::ScriptError;
using Kind = host::ScriptCommand::Kind;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The frames a script steps.
long framesOf(const Script& script) {
    long frames = 0;
    for (const auto& cmd : script.commands) {
        switch (cmd.kind) {
            case Kind::Frames:
                frames += cmd.frames;
                break;
            case Kind::Screenshot:
            case Kind::Dump:
            case Kind::ExpectScene:
                break;
            case Kind::Tap:
                frames += 2;
                break;
            case Kind::Drag:
                frames += cmd.steps + 2;
                break;
            default:
                frames += 1;
                break;
        }
    }
    return frames;
}

class RecordingFile : public ::testing::Test {
protected:
    fs::path path_ =
        fs::temp_directory_path() / ("plumora-recording-" + std::to_string(::getpid()) + ".txt");
    void TearDown() override { fs::remove(path_); }

    // The file as a replay reads it: a recording without a cut line.
    Script parsed() {
        Script script;
        ScriptError error;
        std::string text = readFile(path_);
        EXPECT_TRUE(host::parseScript(text, script, error)) << error.text() << "\n" << text;
        EXPECT_TRUE(script.recording.has_value());
        EXPECT_TRUE(script.warnings.empty()) << text;
        EXPECT_TRUE(text.ends_with('\n'));
        return script;
    }
};

TEST_F(RecordingFile, TheHeaderReadsBackAsItWasWritten) {
    RecordingHeader header{
        640, 1136, "bs", 18446744073709551615ull, engine::PlistValue::dictionary(), true};
    header.settings.set("IsLocalAppLanguage", true);
    header.settings.set("MyMultiLanguageID", 6);
    header.settings.set("below", -3);
    header.settings.set("volume", 0.25);
    header.settings.set("name", "a \"quoted\"\nline");
    host::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path_.string(), header, error)) << error;
    recorder.finish(0);

    Script script = parsed();
    ASSERT_TRUE(script.recording);
    EXPECT_EQ(script.recording->width, 640);
    EXPECT_EQ(script.recording->height, 1136);
    EXPECT_EQ(script.recording->language, "bs");
    EXPECT_EQ(script.recording->seed, header.seed);
    EXPECT_EQ(engine::toPlistXml(script.recording->settings), engine::toPlistXml(header.settings))
        << "types kept: bool, int, real, text";
    EXPECT_TRUE(script.commands.empty());

    // The replay takes the header's options where its command line gives none.
    const char* argv[] = {"plumora-headless", "--seed", "3"};
    host::CommandLine options;
    ASSERT_TRUE(host::parseCommandLine(3, argv, host::HostKind::Headless, options, error));
    host::adoptRecording(*script.recording, options);
    EXPECT_EQ(options.session.width, 640);
    EXPECT_EQ(options.session.language, "bs");
    EXPECT_EQ(options.session.seed, 3u) << "--seed wins";
    EXPECT_TRUE(options.demo) << "a recording of the engine demo replays the demo";
    ASSERT_TRUE(options.session.settings);
    EXPECT_EQ(engine::toPlistXml(*options.session.settings), engine::toPlistXml(header.settings));
}

// A crash can stop the recorder anywhere: at every moment the file is whole lines that step the
// frames the session had accounted for (idle time up to the last full second).
TEST_F(RecordingFile, AtEveryMomentTheFileStepsTheFramesThatPassed) {
    host::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path_.string(), {}, error)) << error;
    struct Step {
        long frame;
        const char* line;  // null: only frames pass
        long steps;
        long accounted;  // frames the file steps afterwards
    };
    const Step steps[] = {
        {0, "down 10 20", 1, 1},        // the first frame's input
        {1, "up 10 20", 1, 2},          // the next one
        {2, "screenshot a.png", 0, 2},  // takes no frame
        {59, nullptr, 0, 2},            // less than a second idle: not yet written
        {62, nullptr, 0, 62},           // a second of idle frames
        {100, "back", 1, 101},          // the idle frames brought up to date with the command
        {101, "screenshot b.png", 0, 101},
        {101, "background", 1, 102},
        {102 + 59, nullptr, 0, 102},
        {102 + 60, nullptr, 0, 102 + 60},
        {102 + 3 * 60 + 5, nullptr, 0, 102 + 3 * 60 + 5},  // once a second: not every frame
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frame);
        if (step.line)
            recorder.command(step.frame, step.line, step.steps);
        else
            recorder.framesPassed(step.frame);
        EXPECT_EQ(framesOf(parsed()), step.accounted);
    }
    recorder.finish(300);
    Script script = parsed();
    EXPECT_EQ(framesOf(script), 300) << "the end of the session writes the last idle frames";
    std::string text = readFile(path_);
    EXPECT_EQ(text.substr(text.find("\ndown") + 1),
              "down 10 20\nup 10 20\nscreenshot a.png\nframes 98\nback\nscreenshot b.png\n"
              "background\nframes 198\n")
        << "the file was rewritten in place, never repeated";

    // Idle for more than an hour: several lines, each within a frames command's limit.
    ASSERT_TRUE(recorder.open(path_.string(), {}, error)) << error;
    recorder.finish(2 * host::kMaxFramesPerCommand + 7);
    EXPECT_EQ(framesOf(parsed()), 2 * host::kMaxFramesPerCommand + 7);

    EXPECT_FALSE(recorder.open("/nonexistent-folder/rec.txt", {}, error));
    EXPECT_NE(error.find("/nonexistent-folder/rec.txt"), std::string::npos) << error;
}

TEST(Recording, HeaderAndCutLinesTable) {
    const std::string head = "# plumora recording\n# size 320x480\n";
    struct Case {
        std::string text;
        const char* error;  // null: parses
        size_t commands;
        int warningLine;  // 0: none
    };
    const Case cases[] = {
        // A plain script keeps its last line without a newline.
        {"frames 3\ntap 1 2", nullptr, 2, 0},
        {"frames 3\ntapp 1 2", "line 2: unknown command", 0, 0},
        // In a recording it was cut short: left out, with a warning naming it.
        {head + "frames 3\ntap 1 2", nullptr, 1, 4},
        {head + "frames 3\ntapp 1", nullptr, 1, 4},
        {head + "frames 3\n", nullptr, 1, 0},
        {head + "fra", nullptr, 0, 3},
        {"# plumora recording\n# settings {\"a\":", nullptr, 0, 2},
        {"# plumora rec", nullptr, 0, 0},  // no recording: a comment
        // A whole bad line is an error in a recording too.
        {head + "tapp 1 2\nframes 1", "line 3: unknown command", 0, 0},
        {head + "frames -1\n", "line 3: frames \"-1\"", 0, 0},
        {"# plumora recording\n# size 0x10\n", "line 2: recording size \"0x10\"", 0, 0},
        {"# plumora recording\n# lang f r\n", "line 2: recording lang \"f r\"", 0, 0},
        {"# plumora recording\n# seed -1\n", "line 2: recording seed \"-1\"", 0, 0},
        {"# plumora recording\n# demo yes\n", "line 2: recording demo \"yes\"", 0, 0},
        {"# plumora recording\n# settings [1]\n", "line 2: recording settings \"[1]\"", 0, 0},
        {"# plumora recording\n# settings {\"a\":}\n", "expected a JSON object", 0, 0},
        {"# plumora recording\n# settings " + std::string(200, '[') + std::string(200, ']') + "\n",
         "expected a JSON object", 0, 0},
        {"# plumora recording\n# settings {\"a\":" + std::string(150, '[') + std::string(150, ']') +
             "}\n",
         "nested too deep", 0, 0},
        // Free text in the header; header keys after the first command are comments.
        {head + "# recorded on a tablet\nframes 1\n# size 0x0\n", nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        Script script;
        ScriptError error;
        bool ok = host::parseScript(c.text, script, error);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.text().find(c.error), std::string::npos) << error.text();
            continue;
        }
        ASSERT_TRUE(ok) << error.text();
        EXPECT_EQ(script.commands.size(), c.commands);
        ASSERT_EQ(script.warnings.size(), c.warningLine ? 1u : 0u);
        if (c.warningLine) {
            EXPECT_EQ(script.warnings[0].line, c.warningLine);
            EXPECT_NE(script.warnings[0].text().find("cut short"), std::string::npos);
        }
    }
    Script script;
    ScriptError error;
    ASSERT_TRUE(host::parseScript(head + "# lang fr\n# seed 9\n", script, error));
    ASSERT_TRUE(script.recording);
    EXPECT_EQ(script.recording->width, 320);
    EXPECT_EQ(script.recording->height, 480);
    EXPECT_EQ(script.recording->language, "fr");
    EXPECT_EQ(script.recording->seed, 9u);
}

// Cut at any byte, a recording replays its whole lines: the same session as the recording
// truncated after its last newline.
TEST(Recording, ACutRecordingReplaysUpToItsLastWholeLine) {
    const std::string recording =
        "# plumora recording: replay with plumora-headless --script FILE\n"
        "# size 384x512\n# lang en\n# seed 4\n# settings {}\n"
        "frames 30\ndown 214 132\nmove 250 300\nframes 12\nmove 300 500\nup 300 500\n"
        "frames 5\nback\nbackground\nframes 20\nforeground\ndown 554 132\nup 554 132\n"
        "frames 45\n";
    auto replay = [](const Script& script) {
        host::SessionOptions options;
        options.width = 384;
        options.height = 512;
        options.seed = 4;
        host::HostSession session(options, host::createEngineDemo);
        EXPECT_TRUE(session.start());
        std::ostringstream err;
        EXPECT_EQ(host::runScript(session, script, err), host::kScriptOk) << err.str();
        return session.dump();
    };
    size_t checkedReplays = 0;
    for (size_t cut = 0; cut <= recording.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        std::string text = recording.substr(0, cut);
        size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        Script cutScript, wholeScript;
        ScriptError error;
        ASSERT_TRUE(host::parseScript(text, cutScript, error)) << error.text();
        ASSERT_TRUE(host::parseScript(text.substr(0, whole), wholeScript, error)) << error.text();
        // Cut inside its first line, it is not a recording yet: one comment.
        bool isRecording = cut >= host::kRecordingMarker.size();
        EXPECT_EQ(cutScript.warnings.size(), isRecording && whole < cut ? 1u : 0u);
        ASSERT_EQ(cutScript.commands.size(), wholeScript.commands.size());
        for (size_t i = 0; i < cutScript.commands.size(); ++i)
            EXPECT_EQ(cutScript.commands[i].kind, wholeScript.commands[i].kind);
        // Whole replays at a few cuts inside a line: the first frames, a finger held down, the
        // background, the end.
        bool inLine = whole < cut;
        if (inLine && (cut % 37 == 0 || cut == recording.size() - 3)) {
            EXPECT_EQ(replay(cutScript), replay(wholeScript));
            ++checkedReplays;
        }
    }
    EXPECT_GE(checkedReplays, 4u);
}

}  // namespace
