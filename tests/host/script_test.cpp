// The headless script language: what each line means, and which lines stop a run with exit 2.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "host/common/Script.h"

namespace {

using host::Script;
using host::ScriptCommand;
using host::ScriptError;
using Kind = ScriptCommand::Kind;
using engine::TouchPhase;

// Parses a text that must hold exactly one command and hands that command back. Both expectations
// are non-fatal, so a failed parse still reaches the return: the empty check gives a default
// ScriptCommand there, where front() on an empty vector would be undefined behaviour.
ScriptCommand parseOne(const std::string& line) {
    Script script;
    ScriptError error;
    EXPECT_TRUE(host::parseScript(line, script, error)) << line << " -> " << error.text();
    EXPECT_EQ(script.commands.size(), 1u) << line;
    return script.commands.empty() ? ScriptCommand{} : script.commands.front();
}

TEST(ScriptParser, ReadsEachCommand) {
    // Seconds are turned into whole frames at 60 a second, so 0.5 gives 30. The kind is the same
    // as for a frames command, and nothing in the kind tells the two apart.
    ScriptCommand c = parseOne("wait 0.5");
    EXPECT_EQ(c.kind, Kind::Frames);
    EXPECT_EQ(c.frames, 30);
    EXPECT_EQ(parseOne("wait 0.025").frames, 2);  // round(1.5)
    EXPECT_EQ(parseOne("wait 0").frames, 0);
    EXPECT_EQ(parseOne("frames 7").frames, 7);

    // A point off the window is valid script: the parser limits how large a coordinate is, not
    // where it lies.
    c = parseOne("tap 384 -20.5");
    EXPECT_EQ(c.kind, Kind::Tap);
    EXPECT_FLOAT_EQ(c.x1, 384);
    EXPECT_FLOAT_EQ(c.y1, -20.5f);

    // Three words share one kind and differ in phase alone. The pairs are spelled out because a
    // plain braced list would leave the loop no type to deduce.
    for (auto [line, phase] :
         {std::pair{"down 1 2", TouchPhase::Began}, std::pair{"move 1 2", TouchPhase::Moved},
          std::pair{"up 1 2", TouchPhase::Ended}}) {
        c = parseOne(line);
        EXPECT_EQ(c.kind, Kind::Touch) << line;
        EXPECT_EQ(c.phase, phase) << line;
    }

    c = parseOne("drag 10 20 30 40 5");
    EXPECT_EQ(c.kind, Kind::Drag);
    EXPECT_FLOAT_EQ(c.x2, 30);
    EXPECT_FLOAT_EQ(c.y2, 40);
    EXPECT_EQ(c.steps, 5);

    // The phase word comes first, then two points. Looking at y2, the last of the four numbers,
    // shows that the phase word did not shift them.
    c = parseOne("touches move 1 2 3 4");
    EXPECT_EQ(c.kind, Kind::TwoFingers);
    EXPECT_EQ(c.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(c.y2, 4);

    EXPECT_EQ(parseOne("back").kind, Kind::Back);
    EXPECT_EQ(parseOne("background").kind, Kind::Background);
    EXPECT_EQ(parseOne("foreground").kind, Kind::Foreground);

    // The first word after host goes to text and what follows it to args.
    c = parseOne("host ScaleMyView 89");
    EXPECT_EQ(c.kind, Kind::Host);
    EXPECT_EQ(c.text, "ScaleMyView");
    EXPECT_EQ(c.args, std::vector<std::string>{"89"});
    EXPECT_TRUE(parseOne("host saveShareCallback").args.empty());
    // The rest of the line is a single argument: spaces around it are dropped and the one inside
    // is kept, so the vector has one element, not two.
    EXPECT_EQ(parseOne("host Echo  two words ").args, std::vector<std::string>{"two words"});

    // The file name is the rest of the line too, so it may hold spaces, and the check of its
    // ending ignores case.
    c = parseOne("screenshot shots/main screen.PNG");
    EXPECT_EQ(c.kind, Kind::Screenshot);
    EXPECT_EQ(c.text, "shots/main screen.PNG");
    EXPECT_EQ(parseOne("dump state.json").kind, Kind::Dump);

    c = parseOne("expect-scene Main_screen");
    EXPECT_EQ(c.kind, Kind::ExpectScene);
    EXPECT_EQ(c.text, "Main_screen");
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    Script script;
    ScriptError error;
    ASSERT_TRUE(
        host::parseScript("# start\n\n  frames 2   # two\r\n\t\nhost Echo a#b\n"
                          "screenshot shot#1.png\nback",
                          script, error))
        << error.text();
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[0].frames, 2);
    // A '#' inside a word is not a comment.
    EXPECT_EQ(script.commands[1].args, std::vector<std::string>{"a#b"});
    EXPECT_EQ(script.commands[2].text, "shot#1.png");
    EXPECT_EQ(script.commands[3].line, 7);  // no newline at the end
}

TEST(ScriptParser, ABadLineNamesItsNumberAndTheFault) {
    struct Case {
        const char* line;
        // A part of the expected message, searched for anywhere in it, so the wording around it
        // may change.
        const char* message;
    };
    // The frames limit of 216000 is the hour that also bounds wait: 3600 seconds at 60 frames
    // each.
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"Tap 1 2", "unknown command \"Tap\""},
        {"wait", "missing argument, expected: wait SECONDS"},
        {"wait 1 2", "too many arguments"},
        {"wait soon", "seconds \"soon\" is not a number"},
        {"wait -1", "must not be negative"},
        {"wait nan", "\"nan\" is not a finite number"},
        {"wait 1e400", "\"1e400\" is out of range"},
        {"wait inf", "not a finite number"},
        {"wait 1e9", "longer than one hour"},
        {"frames -3", "frames \"-3\" must be 0 to 216000"},
        {"frames 1.5", "frames \"1.5\" is not a whole number"},
        {"frames 99999999999999999999", "is out of range"},
        {"tap 1", "missing argument, expected: tap X Y"},
        {"tap 1 2 3", "too many arguments"},
        {"tap x 2", "coordinate \"x\" is not a number"},
        {"tap 1 0x10", "coordinate \"0x10\" is not a number"},
        {"down 1e300 0", "out of range"},  // a double, but no float
        {"move 2e6 0", "out of range"},
        {"drag 1 2 3 4", "expected: drag X1 Y1 X2 Y2 STEPS"},
        {"drag 1 2 3 4 0", "steps \"0\" must be 1 to 10000"},
        {"drag 1 2 3 4 2.5", "not a whole number"},
        {"touches 1 2 3 4", "missing argument"},
        {"touches press 1 2 3 4", "touch phase \"press\" is not down, move or up"},
        {"back now", "too many arguments, expected: back"},
        {"host", "expected: host NAME [ARG]"},
        {"screenshot", "expected: screenshot FILE.png"},
        {"screenshot shot.jpg", "does not end in .png"},
        {"screenshot .png", "does not end in .png"},
        {"screenshot shot.png/", "does not end in .png"},
        {"dump", "expected: dump FILE.json"},
        {"expect-scene", "expected: expect-scene CLASS"},
        {"expect-scene A B", "too many arguments"},
        {"expect-dump", "expected: expect-dump POINTER VALUE"},
        {"expect-dump /screen", "expected: expect-dump POINTER VALUE"},
        {"expect-dump screen 1", "dump pointer \"screen\" does not start with /"},
        {"expect-dump /a~2 1", "bad dump pointer \"/a~2\""},
        {"expect-dump /screen {\"a\":", "is not JSON"},
        {"expect-dump /screen hand", "is not JSON"},
    };
    for (const Case& c : cases) {
        Script script;
        ScriptError error;
        // The bad line stands third, after one command and one comment, so a parser that counted
        // commands instead of lines would report the wrong number.
        std::string text = std::string("frames 1\n# note\n") + c.line + "\nframes 1\n";
        EXPECT_FALSE(host::parseScript(text, script, error)) << c.line;
        EXPECT_EQ(error.line, 3) << c.line;
        // A reverse search that starts at position 0 can match nowhere else, which makes this a
        // test of how the text starts.
        EXPECT_EQ(error.text().rfind("line 3: ", 0), 0u) << error.text();
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.line << " -> " << error.message;
        EXPECT_TRUE(script.commands.empty()) << "a bad script runs nothing: " << c.line;
    }
}

TEST(ScriptParser, OddBytesAreBadLinesNotCrashes) {
    // The first entry needs its explicit length of 8: built from the bare literal, the string
    // would stop at the zero byte and become a plain "tap 1". The two long entries are single
    // words of 100000 and 5000 characters.
    const std::string lines[] = {
        std::string("tap 1\0 2", 8),
        "\xff\xfe tap",
        "wait " + std::string(100000, '9'),
        "tap " + std::string(5000, '-') + " 1",
    };
    for (const std::string& line : lines) {
        Script script;
        ScriptError error;
        EXPECT_FALSE(host::parseScript(line, script, error));
        EXPECT_EQ(error.line, 1);
        EXPECT_LT(error.message.size(), 200u) << "long words are cut short in messages";
    }
}

// Resolving file names looks at real folders, so each test gets one on disk with a "sub" folder in
// it. The process id in the name keeps test processes that run at the same time apart.
class ScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("plumora-script-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "sub");
    }
    void TearDown() override {
        // The write permission must come back before the removal, since entries of a folder
        // without it cannot be deleted. In a test that made no "locked" folder this call fails,
        // and the error code overload keeps that from throwing.
        std::filesystem::permissions(dir_ / "locked", std::filesystem::perms::owner_all,
                                     errorCode_);
        std::filesystem::remove_all(dir_, errorCode_);
    }
    // Parses the text, resolves its files against dir_ and returns the last command's file name,
    // or an empty string on failure. Because it looks at the last command, a test can put other
    // lines in front to move the line number. The outcome also goes to ok.
    std::string resolve(const std::string& text, ScriptError& error, bool& ok) {
        Script script;
        EXPECT_TRUE(host::parseScript(text, script, error));
        ok = host::resolveScriptFiles(script, dir_.string(), error);
        return ok && !script.commands.empty() ? script.commands.back().text : "";
    }
    std::filesystem::path dir_;
    std::error_code errorCode_;
};

TEST_F(ScriptFiles, RelativeFilesGoUnderTheOutputFolderAbsoluteOnesStay) {
    ScriptError error;
    bool ok = false;
    EXPECT_EQ(resolve("dump sub/state.json", error, ok), (dir_ / "sub/state.json").string());
    EXPECT_TRUE(ok) << error.text();
    // Neither file exists yet in this test: for a name to resolve it is enough that its folder
    // does.
    std::string absolute = (dir_ / "abs.png").string();
    EXPECT_EQ(resolve("screenshot " + absolute, error, ok), absolute);
    EXPECT_TRUE(ok) << error.text();
}

TEST_F(ScriptFiles, UnwritableFilesAreFoundBeforeTheRun) {
    std::filesystem::create_directories(dir_ / "locked");
    // Read and execute let the owner list and enter the folder but create nothing in it.
    std::filesystem::permissions(
        dir_ / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"dump nowhere/state.json", "does not exist"},
        {"dump sub", "it is a folder"},
        {"dump sub/", "it is a folder"},
    };
    for (const Case& c : cases) {
        ScriptError error;
        // Starts as true, so the expectation below holds only if resolve reports the failure.
        bool ok = true;
        resolve(std::string("frames 1\n") + c.line, error, ok);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_EQ(error.line, 2) << c.line;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
    // Root ignores permission bits; the check only means something for other users.
    if (::geteuid() != 0) {
        ScriptError error;
        bool ok = true;
        resolve("dump locked/state.json", error, ok);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.message.find("not writable"), std::string::npos) << error.message;
    }
}

}  // namespace
