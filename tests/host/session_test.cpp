// A host session over the engine demo: booting, input in design coordinates at any window size,
// life cycle, native callbacks, screenshots, the dump, a clean engine between sessions.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/FrameClock.h"
#include "engine/core/Ref.h"
#include "engine/media/Texture.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NativeCallbacks.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"
#include "engine/runtime/Director.h"
#include "host/common/EngineDemo.h"
#include "host/common/Script.h"
#include "host/common/SessionDump.h"
#include "tests/harness/HostFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A folder of the test's own, removed at the end.
class ScratchDir {
public:
    // Anything left under the same name is cleared first, so a test starts with an empty folder
    // even if an earlier process with this id was killed before its cleanup. These calls throw on
    // failure, which stops the test before it works in a wrong folder.
    explicit ScratchDir(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("plumora-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // The error code overload matters: destructors are noexcept by default, so an exception from a
    // failed removal would end the whole test program.
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// The demo with an empty content folder, so what it shows does not depend on the content pack.
class DemoSession : public harness::HostFixture {
protected:
    // Boots the demo in place of any session that is running. The options are taken by value, so
    // filling them in leaves the caller's copy alone, and the empty content folder is set only
    // where the test named none.
    void bootDemo(int width = 768, int height = 1024, harness::BootOptions options = {}) {
        options.application = host::createEngineDemo;
        if (options.assetsDir.empty()) options.assetsDir = noAssets_.str();
        boot(width, height, options);
    }
    // Static and returned by value, so a test can pass it straight to bootDemo or change it
    // further first.
    static harness::BootOptions rendering() {
        harness::BootOptions options;
        options.render = true;
        return options;
    }
    // Looked up at each call, so it follows the session booted last. A pointer kept from before a
    // new boot belongs to a scene that is gone.
    host::EngineDemoLayer* demo() const { return screenAs<host::EngineDemoLayer>(); }

    // Runs a script on the session already booted, going on from its current frame, and returns
    // the exit code. A test that expects a failure passes errors to read the text that the run
    // printed. A script that does not parse fails the test but does not stop it.
    int runScript(const std::string& text, std::string* errors = nullptr) {
        host::Script script;
        host::ScriptError error;
        EXPECT_TRUE(host::parseScript(text, script, error)) << error.text();
        std::ostringstream err;
        int code = host::runScript(session(), script, err);
        if (errors) *errors = err.str();
        return code;
    }

    // The test framework builds a new fixture for each test, so this folder is made again, empty,
    // each time.
    ScratchDir noAssets_{"no-assets"};
};

// Walks the dump depth first, a node before its children, and returns the first match. A null
// node, such as the scene before the first frame, finds nothing. The result points into the json
// passed in, so the caller must keep that dump in a variable: with a temporary the pointer would
// dangle. Nodes need the keys class, tag and children, as reading a key that a const json lacks is
// undefined.
const json* findInDump(const json& node, const std::string& cls, int tag) {
    if (node.is_null()) return nullptr;
    if (node["class"] == cls && node["tag"] == tag) return &node;
    for (const json& child : node["children"])
        if (const json* found = findInDump(child, cls, tag)) return found;
    return nullptr;
}

TEST_F(DemoSession, TheFirstSceneAppearsWithTheFirstFrame) {
    bootDemo();
    EXPECT_EQ(scene(), nullptr) << "run() only names the first scene";
    EXPECT_EQ(screenClass(), "");
    frames(1);
    EXPECT_EQ(screenClass(), "EngineDemoLayer");
    ASSERT_NE(demo(), nullptr);

    std::string errors;
    EXPECT_EQ(runScript("expect-scene EngineDemoLayer"), host::kScriptOk);
    EXPECT_EQ(runScript("frames 2\nexpect-scene Main_screen", &errors),
              host::kScriptExpectationFailed);
    EXPECT_EQ(errors, "line 2: expected scene \"Main_screen\", running \"EngineDemoLayer\"\n");
}

// The script taps where the dump says the button is; at every window size the engine's pixel
// conversion must bring the tap back onto the button.
TEST_F(DemoSession, AScriptTapAtTheDumpedCentreOfAMenuItemActivatesIt) {
    // The window shapes differ on purpose: 768x1024 has the design's own proportions, the next two
    // are narrower or shorter in width to height, and 1024x768 is wider than high.
    const std::pair<int, int> sizes[] = {{768, 1024}, {320, 480}, {1080, 1920}, {1024, 768}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        bootDemo(width, height);
        frames(1);
        json dumped = dump();
        const json* item = findInDump(dumped["scene"], "MenuItemImage", 2);
        ASSERT_NE(item, nullptr);
        const json& box = (*item)["box"];
        // A box is x, y, width and height, so the centre is the corner plus half the size. For
        // button A, whose box is 104, 87, 220, 90, that is 104 + 110 = 214 and 87 + 45 = 132.
        float x = box[0].get<float>() + box[2].get<float>() / 2;
        float y = box[1].get<float>() + box[3].get<float>() / 2;

        ASSERT_EQ(runScript("tap " + std::to_string(x) + " " + std::to_string(y)), host::kScriptOk);
        // Exact counts work inside the loop because each boot starts with empty logs; a press
        // carried over from the size before would make this 2.
        EXPECT_EQ(logCount("demo: button B pressed"), 1u);
        EXPECT_EQ(logCount("demo: button A pressed"), 0u);
        ASSERT_EQ(audioLog().size(), 1u);
        EXPECT_EQ(audioLog()[0].op, "playEffect");
        EXPECT_EQ(audioLog()[0].file, "Other button.mp3");
        ASSERT_EQ(hostLog().size(), 1u);
        EXPECT_EQ(hostLog()[0].method, "buttonPressed");
        EXPECT_EQ(hostLog()[0].args, std::vector<std::string>{"B"});
    }
}

TEST_F(DemoSession, TouchesOutsideTheWindowReachNoButtonAndBreakNothing) {
    const std::pair<int, int> sizes[] = {{1, 1}, {320, 480}, {768, 1024}, {2048, 1536}};
    // The points lie on or past an edge of the 768 by 1024 design area, some by a fraction and
    // some by a million. That area is stretched over the window, so they are outside at each
    // window size.
    const engine::Vec2 points[] = {
        {-100, -100}, {768, 1024}, {1e6f, -1e6f}, {-0.01f, 512}, {384, 1024.5f}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        bootDemo(width, height);
        frames(1);
        for (engine::Vec2 p : points) {
            tap(p.x, p.y);
            drag(p.x, p.y, -p.x, 2000, 3);
            // Fingers 1 and 2 are down together, and the second ends as cancelled instead of
            // lifted. Button A spans x 104 to 324, so x 384 shares its height without being on it.
            session().touch(engine::TouchPhase::Began, 1, p);
            session().touch(engine::TouchPhase::Began, 2, {384, 132});  // on a button's row
            frames(1);
            session().touch(engine::TouchPhase::Ended, 1, p);
            session().touch(engine::TouchPhase::Cancelled, 2, {384, 132});
            frames(1);
        }
        // These go in as window pixels, not design coordinates, and so pass through the engine's
        // conversion from far outside the window.
        session().touchPixels(engine::TouchPhase::Began, 3, {-5, float(height) * 40});
        session().touchPixels(engine::TouchPhase::Ended, 3, {1e9f, -1e9f});
        session().touchPixels(engine::TouchPhase::Ended, 9, {1, 1});  // never went down
        // No finger 0 is down by now, and NaN compares false with any number, so an ordinary range
        // check does not treat it like other bad coordinates.
        session().touch(engine::TouchPhase::Moved, 0, {NAN, 5});
        frames(2);
        EXPECT_EQ(logCount("pressed"), 0u);
        // Five points with a tap and a drag each make 10. Fingers 1 and 2 do not count, since the
        // text looked for names touch 0.
        EXPECT_EQ(logCount("touch 0 began"), 2 * std::size(points))
            << "each tap and drag reached the layer";
        EXPECT_EQ(screenClass(), "EngineDemoLayer");
    }
}

TEST_F(DemoSession, TheDumpHasExactlyTheDocumentedKeys) {
    bootDemo();
    frames(1);
    engine::UserDefault::shared().setInt("volume", 3);
    // Steps two frames, one for the touch down and one for the lift, which gives the frame number
    // 3 and the time 3/60 = 0.05 expected below.
    tapNode(demo()->buttonA);
    json d = dump();

    // The sets are compared whole, so a key that is new fails the test just as a lost one does.
    // Whoever adds a key to the dump has to add it here.
    std::set<std::string> keys;
    for (const auto& [key, value] : d.items()) keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"frame", "time", "scene", "screen", "outgoing", "state",
                                           "settings", "audio", "audio_dropped", "music_volume",
                                           "effects_volume", "host", "host_dropped", "log",
                                           "warnings", "log_dropped", "missing"}));
    EXPECT_EQ(d["audio_dropped"], 0);
    EXPECT_EQ(d["host_dropped"], 0);
    EXPECT_EQ(d["log_dropped"], 0);
    EXPECT_EQ(d["screen"], nullptr) << "the demo's layer is no game screen";
    EXPECT_EQ(d["outgoing"], nullptr) << "no fade runs";
    EXPECT_EQ(d["frame"], 3);
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 0.05);
    EXPECT_EQ(d["state"], json::object());
    EXPECT_EQ(d["settings"], (json{{"volume", 3}}));
    // The sound file is not there, as the content folder is empty, yet the call is recorded. The
    // same name then turns up under missing and in the first warning.
    EXPECT_EQ(d["audio"][0], (json{{"time", 0.05},
                                   {"op", "playEffect"},
                                   {"file", "Other button.mp3"},
                                   {"id", 1},
                                   {"loop", false},
                                   {"volume", 0.0}}));
    EXPECT_EQ(d["music_volume"], 1.0);
    EXPECT_EQ(d["missing"], json::array({"Other button.mp3"}));
    EXPECT_NE(std::find(d["log"].begin(), d["log"].end(), "demo: button A pressed"),
              d["log"].end());
    ASSERT_FALSE(d["warnings"].empty());
    EXPECT_NE(d["warnings"][0].get<std::string>().find("Other button.mp3"), std::string::npos);

    const std::set<std::string> nodeKeys = {"class", "tag",     "z",     "position", "anchor",
                                            "size",  "box",     "scale", "rotation", "opacity",
                                            "color", "visible", "file",  "actions",  "children"};
    size_t nodes = 0, items = 0;
    // A std::function, because the lambda calls itself and a plain auto lambda cannot name itself
    // inside its own body.
    std::function<void(const json&)> check = [&](const json& node) {
        ++nodes;
        std::set<std::string> have;
        for (const auto& [key, value] : node.items()) have.insert(key);
        if (node["class"] == "MenuItemImage") {
            ++items;
            // The erase does two jobs: it returns 1 only if the key was there, and it takes the
            // key out so that what remains can be compared with the keys common to the nodes.
            EXPECT_TRUE(have.erase("enabled")) << "menu items say whether they are enabled";
        }
        EXPECT_EQ(have, nodeKeys) << node["class"];
        for (const json& child : node["children"]) check(child);
    };
    check(d["scene"]);
    EXPECT_EQ(items, 2u);
    EXPECT_GT(nodes, 10u);

    // Tag 102 is the first of the demo's balls. Its one action is what moves it, and other tests
    // use the same tag to see whether the demo is running.
    const json* ball = findInDump(d["scene"], "Sprite", 102);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ((*ball)["file"], "demo_ball.png");
    EXPECT_EQ((*ball)["size"], json::array({96.0, 96.0}));
    EXPECT_EQ((*ball)["actions"], 1);
    EXPECT_EQ((*ball)["anchor"], json::array({0.5, 0.5}));
    EXPECT_EQ(d["scene"]["file"], nullptr);
    EXPECT_EQ(d["scene"]["class"], "Scene");
    const json* button = findInDump(d["scene"], "MenuItemImage", 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["file"], "demo_button_a.png");
    EXPECT_EQ((*button)["enabled"], true);
    // The menu sits at the window centre; its item's box is in window (design) coordinates.
    EXPECT_EQ((*button)["box"], json::array({104.0, 87.0, 220.0, 90.0}));
}

// The deepest nesting of a JSON text: what a recursive reader has to go through.
int jsonNesting(const std::string& text) {
    // Scans the characters in a loop without recursing, so it can measure a text too deep for a
    // recursive reader. Brackets inside strings do not count: {"a":[1,"]"]} gives 2. The text must
    // be well formed, as quotes and brackets are not checked for balance.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string, while the quote after an escaped backslash does.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// A tree and a stored setting far deeper than a game builds: the dump is cut at a fixed depth,
// says where, and stays readable by a JSON reader that recurses.
TEST_F(DemoSession, ADeepTreeAndADeepSettingAreCutAtAFixedDepth) {
    ScratchDir data("deep");
    constexpr int kLevels = 1000;
    {
        // The inner block ends the stream's life before the boot, so the settings are completely
        // on disk when the session reads them.
        std::ofstream file(data / engine::UserDefault::kFileName);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             << "<key>deep</key>";
        // As deep as the settings store reads (the root dictionary is one level), deeper than
        // the dump writes.
        static_assert(engine::kPlistMaxNesting - 1 > host::kMaxDumpValueDepth);
        for (size_t i = 0; i < engine::kPlistMaxNesting - 1; ++i) file << "<array>";
        file << "<integer>7</integer>";
        for (size_t i = 0; i < engine::kPlistMaxNesting - 1; ++i) file << "</array>";
        file << "<key>flat</key><integer>1</integer></dict></plist>\n";
    }
    harness::BootOptions options;
    options.dataDir = data.str();
    bootDemo(768, 1024, options);
    frames(1);
    engine::Node* parent = demo();
    // Builds one long chain, each node the single child of the one before. The first gets its own
    // tag so the dump can be searched for it; the others share tag 1.
    for (int i = 0; i < kLevels; ++i) {
        engine::Node* child = engine::Node::create();
        child->setTag(i == 0 ? 4242 : 1);
        parent->addChild(child);
        parent = child;
    }
    json d = dump();
    std::string text = host::toJsonText(d);
    // Measured before the text goes to the parser, and on the text itself: the bound covers the
    // levels of the nodes, their children arrays and the settings together.
    EXPECT_LE(jsonNesting(text), 200);
    EXPECT_TRUE(json::accept(text));

    // The chain starts two levels below the scene (scene, demo layer); the last level written is
    // kMaxDumpNodeDepth.
    const json* node = findInDump(d["scene"], "Node", 4242);
    ASSERT_NE(node, nullptr);
    // Starts at depth 2, where node is the chain's first link, and goes down one child a turn.
    // Levels above the limit must be complete and carry no mark, so that a cut too early fails
    // here with its depth.
    for (int depth = 2; depth < host::kMaxDumpNodeDepth; ++depth) {
        ASSERT_EQ((*node)["children"].size(), 1u) << "depth " << depth;
        EXPECT_FALSE(node->contains("children_cut"));
        node = &(*node)["children"][0];
    }
    // The last node keeps an empty children array, so a reader that loops over children needs no
    // special case. The mark counts the direct children left out, which is 1, and not the hundreds
    // below them.
    EXPECT_EQ((*node)["children"], json::array());
    EXPECT_EQ((*node)["children_cut"], 1);
    EXPECT_EQ((*node)["class"], "Node") << "the last node written keeps its own keys";

    const json* value = &d["settings"]["deep"];
    // Each turn opens one array. At the limit the array is replaced by a string that tells its own
    // number of items, again 1.
    for (int depth = 1; depth < host::kMaxDumpValueDepth; ++depth) {
        ASSERT_TRUE(value->is_array()) << "depth " << depth;
        value = &(*value)[0];
    }
    EXPECT_EQ(*value, "<cut: 1 items>");
    // The cut touches the deep value alone; its neighbour in the same dictionary comes out
    // unchanged.
    EXPECT_EQ(d["settings"]["flat"], 1);
}

// Each input line gets one answer line, in order, whatever the line holds; an error ends nothing.
TEST_F(DemoSession, AServedSessionAnswersEveryLine) {
    ScratchDir out("serve");
    bootDemo();
    std::istringstream in(
        "frames 2\n"
        "\n"
        "  # a comment\n"
        "tapp 1 2\n"
        "dump -\n"
        "dump missing/x.json\n"
        "expect-scene Nope\n"
        "wait 0.5\r\n" +
        std::string(host::kMaxServeLine + 1, 'x') +
        "\n"
        "dump d.json\n"
        "back");
    std::ostringstream answered;
    // The result is kScriptOk although several lines fail: a fault goes into that line's answer
    // and does not become the result of the session.
    EXPECT_EQ(host::serveScript(session(), out.str(), in, answered), host::kScriptOk);

    std::vector<json> answers;
    std::istringstream lines(answered.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
    // Builds the expected answer to a line that worked, with the frame reached after it. Lines
    // that step nothing repeat the frame before.
    auto ok = [](int line, int frame) {
        return json{{"line", line}, {"ok", true}, {"frame", frame}, {"time", frame / 60.0}};
    };
    auto error = [](int line, const std::string& message) {
        return json{{"line", line}, {"error", message}};
    };
    // Fatal, because the checks below index the answers up to 10.
    ASSERT_EQ(answers.size(), 11u) << answered.str();
    // Times are to the microsecond: compare them through the frame.
    for (json& answer : answers)
        if (answer.contains("time")) answer["time"] = answer["frame"].get<int>() / 60.0;
    EXPECT_EQ(answers[0], ok(1, 2));
    EXPECT_EQ(answers[1], ok(2, 2)) << "a blank line does nothing and says so";
    EXPECT_EQ(answers[2], ok(3, 2));
    EXPECT_EQ(answers[3], error(4, "unknown command \"tapp\""));
    json dumped = answers[4]["dump"];
    // With the dump taken out, what is left must equal the plain answer to a line that worked.
    answers[4].erase("dump");
    EXPECT_EQ(answers[4], ok(5, 2));
    EXPECT_EQ(dumped["frame"], 2);
    EXPECT_EQ(dumped["scene"]["children"][0]["class"], "EngineDemoLayer");
    ASSERT_TRUE(answers[5].contains("error"));
    EXPECT_NE(answers[5]["error"].get<std::string>().find("does not exist"), std::string::npos);
    EXPECT_EQ(answers[6], error(7, "expected scene \"Nope\", running \"EngineDemoLayer\""));
    // wait 0.5 adds 30 frames to the 2 from the first line. The lines in between, failed ones
    // included, stepped nothing, and back adds one more to reach 33.
    EXPECT_EQ(answers[7], ok(8, 32));
    EXPECT_EQ(answers[8], error(9, "line is longer than 65536 bytes"));
    EXPECT_EQ(answers[9], ok(10, 32));
    EXPECT_TRUE(fs::exists(out / "d.json")) << "relative files go under the output folder";
    EXPECT_EQ(answers[10], ok(11, 33)) << "the last line needs no newline";
    EXPECT_EQ(logCount("demo: back key"), 1u);

    // Nobody reading the answers any more ends the session.
    std::istringstream more("frames 1\nframes 1\n");
    std::ostringstream closed;
    // A stream in this state refuses each write. The first line still runs, which takes the clock
    // from 33 to 34, then its answer fails and the second line is not run.
    closed.setstate(std::ios::badbit);
    EXPECT_EQ(host::serveScript(session(), out.str(), more, closed), host::kScriptBad);
    EXPECT_EQ(engine::FrameClock::frame(), 34) << "it stops at the first answer it cannot give";

    // In a script, `dump -` goes to standard output, one line.
    host::Script script;
    host::ScriptError parseError;
    ASSERT_TRUE(host::parseScript("dump -\nframes 1\ndump -", script, parseError));
    std::ostringstream err, output;
    // The script goes on from the served session's frame 34, so the two dumps around its single
    // frame show 34 and 35.
    EXPECT_EQ(host::runScript(session(), script, err, output), host::kScriptOk);
    std::istringstream dumps(output.str());
    std::string first, second;
    ASSERT_TRUE(std::getline(dumps, first) && std::getline(dumps, second)) << output.str();
    EXPECT_EQ(json::parse(first)["frame"], 34);
    EXPECT_EQ(json::parse(second)["frame"], 35);
}

TEST_F(DemoSession, AScriptTextRunsAsItsParsedCommandsDo) {
    // Parsed again a command at a time as it runs: the same frames, failures, lines and dumps.
    bootDemo();
    ScratchDir out("script-text");
    struct Case {
        const char* text;
        int code;
        // Compared as a prefix, because a message such as "cannot write" may go on with more text.
        std::string errorsStart;
        // Frames this one case steps. The session is shared by the cases, so the total clock
        // depends on those before.
        long framesAfter;
        int dumps;
    };
    // A line that fails ends the run there, but what came before it has happened: in the second
    // case one frame has passed and the dump after the failure is missing. An expect-dump value is
    // JSON, hence the quotes around class names, and a pointer to nothing fails even against null.
    const Case cases[] = {
        {"# a comment\nframes 2\ndump -\n\nexpect-scene EngineDemoLayer\ndump -", host::kScriptOk,
         "", 2, 2},
        {"frames 1\nexpect-scene Main_screen\ndump -", host::kScriptExpectationFailed,
         "line 2: expected scene \"Main_screen\", running \"EngineDemoLayer\"\n", 1, 0},
        {"frames 1\nscreenshot no-such-folder/a.png\nframes 1", host::kScriptBad,
         "line 2: cannot write", 1, 0},
        {"frames 1\nexpect-dump /scene/children/0/class \"EngineDemoLayer\"\ndump -",
         host::kScriptOk, "", 1, 1},
        {"expect-dump /scene/class \"Main_screen\"\ndump -", host::kScriptExpectationFailed,
         "line 1: expected /scene/class to be \"Main_screen\", found \"Scene\"\n", 0, 0},
        {"expect-dump /log/999999999 null", host::kScriptExpectationFailed,
         "line 1: expected /log/999999999 to be null, found nothing\n", 0, 0},
    };
    for (const Case& c : cases) {
        const long start = engine::FrameClock::frame();
        std::ostringstream err, output;
        EXPECT_EQ(host::runScriptText(session(), c.text, out.str(), err, output), c.code) << c.text;
        EXPECT_TRUE(err.str().starts_with(c.errorsStart)) << c.text << ": " << err.str();
        EXPECT_EQ(engine::FrameClock::frame() - start, c.framesAfter) << c.text;
        std::istringstream dumps(output.str());
        int count = 0;
        // Each dump is checked against the case's final frame. This fits because no case steps
        // frames after a dump; a new case that does would need a different check.
        for (std::string line; std::getline(dumps, line); ++count)
            EXPECT_EQ(json::parse(line)["frame"], start + c.framesAfter) << c.text;
        EXPECT_EQ(count, c.dumps) << c.text;
    }
}

TEST_F(DemoSession, FindersWalkTheWholeTreeInDrawingOrder) {
    bootDemo();
    frames(1);
    EXPECT_EQ(findByFile("demo_button_a.png"), demo()->buttonA) << "items nest inside the menu";
    // Where several nodes match, the single finder gives the first in the order that
    // findAllByClass lists them, here A before B.
    EXPECT_EQ(findByClass("MenuItemImage"), demo()->buttonA);
    EXPECT_EQ(findAllByClass("MenuItemImage"),
              (std::vector<engine::Node*>{demo()->buttonA, demo()->buttonB}));
    EXPECT_EQ(findByTag(106), demo()->marker);
    // The second argument is the node to search below, so a tag need be unique only inside that
    // part of the tree.
    EXPECT_EQ(findByTag(2, findByClass("Menu")), demo()->buttonB);
    EXPECT_EQ(findByTag(12345), nullptr);
    EXPECT_EQ(findByFile("demo_ball.png")->getTag(), 102) << "the first of two, by z then order";
}

TEST_F(DemoSession, ADumpSurvivesBytesThatAreNotText) {
    bootDemo();
    frames(1);
    // The length of 6 keeps the zero byte and the letters after it in the callback's name; a bare
    // literal would end at the zero.
    hostCallback(std::string("\xff\xfe\0bad", 6), "\xc3\x28");
    hostCallback("demoEcho", "\xc3\x28 tail");
    std::string text = host::toJsonText(dump(), 2);
    // Byte c3 announces a two-byte character, but 28 cannot be its second byte. So c3 alone
    // becomes U+FFFD, written ef bf bd, and 28 stays as the bracket it is in ASCII.
    EXPECT_NE(text.find("demo: demoEcho(\xef\xbf\xbd( tail)"), std::string::npos)
        << "invalid UTF-8 comes out as U+FFFD";
}

TEST_F(DemoSession, AWrittenDumpIsTheDumpsOwnTextAtEveryIndent) {
    // Written a record entry at a time, it must still be what the whole tree gives: records
    // empty at the start, then with entries, bytes that are not text and nested arguments.
    bootDemo();
    // Writes the dump in pieces and compares it with the text of the full tree. No frame passes
    // between the two, so a difference in time, log or node state cannot come in.
    auto expectSameText = [this](const char* when) {
        for (int indent : {-1, 0, 2, 4}) {
            std::ostringstream written;
            session().writeDump(written, indent);
            EXPECT_EQ(written.str(), host::toJsonText(dump(), indent))
                << when << ", indent " << indent;
        }
    };
    expectSameText("at the start");
    frames(30);
    hostCallback(std::string("\xff\xfe\0bad", 6), "\xc3\x28");
    hostCallback("demoEcho", "two words");
    runScript("tap 384 512\nwait 0.5");
    // Guards the comparison that follows: with these records still empty it would say nothing
    // about how entries are written.
    ASSERT_FALSE(dump()["log"].empty());
    ASSERT_FALSE(dump()["warnings"].empty());
    expectSameText("after play");
}

TEST_F(DemoSession, NativeCallbacksReachTheApplicationAndUnknownNamesAreReported) {
    bootDemo();
    EXPECT_TRUE(hostCallback("demoEcho", "89"));
    EXPECT_TRUE(logContains("demo: demoEcho(89)"));
    // An unregistered name is refused with false and leaves a warning, and the session goes on.
    EXPECT_FALSE(hostCallback("ScaleMyView", "89"));
    EXPECT_EQ(warnings().back(), "no native callback \"ScaleMyView\"");

    EXPECT_EQ(runScript("host demoEcho two words\nhost nobody"), host::kScriptOk)
        << "an unknown callback is a warning, not a failed run";
    EXPECT_TRUE(logContains("demo: demoEcho(two words)"));
    // The two direct calls at the top step no frame; the 2 come from the script's two host lines,
    // the failed one included.
    EXPECT_EQ(engine::FrameClock::frame(), 2) << "each host command steps one frame";
}

TEST_F(DemoSession, InTheBackgroundFramesPassButTheDemoStandsStill) {
    bootDemo();
    frames(2);
    engine::Node* ball = findByTag(102);
    ASSERT_NE(ball, nullptr);

    background();
    background();
    // Taken after the second background() call, so the second of frames below is compared with the
    // place where the ball really stopped.
    engine::Vec2 stopped = ball->getPosition();
    seconds(1);
    EXPECT_EQ(ball->getPosition(), stopped);
    EXPECT_TRUE(session().isInBackground());
    EXPECT_EQ(logCount("demo: entered background"), 1u) << "a second call changes nothing";
    tap(384, 132);  // input while paused is dropped
    EXPECT_EQ(logCount("touch 0 began"), 0u);

    foreground();
    foreground();
    frames(2);
    EXPECT_NE(ball->getPosition(), stopped);
    EXPECT_EQ(logCount("demo: entering foreground"), 1u);
    // The clock keeps counting in the background: 2 frames before, 60 for the second, 2 for the
    // dropped tap and 2 after the return make 66.
    EXPECT_EQ(engine::FrameClock::frame(), 2 + 60 + 2 + 2);
}

// As on a phone, whichever host sends the app away: the finger that is down is cancelled (even
// though the paused director delivers nothing else), and lifting it later ends nothing.
TEST_F(DemoSession, AFingerDownWhenTheAppGoesToTheBackgroundIsCancelled) {
    bootDemo();
    frames(1);
    // A complete tap first puts one "ended" line in the log. The later count of 1 then shows that
    // lifting the cancelled finger adds none.
    tap(100, 100);
    touchDown(384, 600);
    frames(1);
    background();
    frames(1);
    EXPECT_EQ(logCount("touch 0 cancelled"), 1u);
    foreground();
    touchUp(384, 600);
    frames(1);
    EXPECT_EQ(logCount("touch 0 ended"), 1u) << "only the tap's";
    // Goes away a second time with no finger held. The cancelled count staying at 1 shows that the
    // first cancel was not kept and sent again.
    background();
    frames(1);
    EXPECT_EQ(logCount("touch 0 cancelled"), 1u) << "no finger was down";
}

TEST_F(DemoSession, BackKeyIsDeliveredOnTheNextFrame) {
    bootDemo();
    frames(1);
    // Called on the session itself, which steps no frame, so the log can be checked before the key
    // arrives. The fixture's own back() steps one.
    session().back();
    EXPECT_FALSE(logContains("demo: back key"));
    frames(1);
    EXPECT_EQ(logCount("demo: back key"), 1u);
}

TEST_F(DemoSession, EachSessionStartsWithAFreshEngine) {
    ScratchDir data("fresh-data");
    bootDemo();
    frames(30);
    // Copied now, since the next boot replaces the session and its folder, and the path is needed
    // to see that the folder is gone.
    std::string firstData = session().dataDir();
    tapNode(demo()->buttonB);
    // From here the test leaves traces in state shared across the process: a setting and a native
    // callback, besides the sound and log lines of the button press. The new session must show
    // none of them.
    engine::UserDefault::shared().setBool("left-over", true);
    engine::NativeCallbacks::registerCallback("left-over", [](const auto&) {});
    ASSERT_FALSE(audioLog().empty());
    ASSERT_TRUE(fs::is_directory(firstData));

    bootDemo(320, 480);
    EXPECT_FALSE(fs::exists(firstData)) << "a temporary data folder goes with its session";
    EXPECT_NE(session().dataDir(), firstData);
    EXPECT_EQ(engine::FrameClock::frame(), 0);
    EXPECT_TRUE(audioLog().empty());
    EXPECT_TRUE(hostLog().empty());
    EXPECT_FALSE(logContains("button B"));
    EXPECT_FALSE(settings().contains("left-over"));
    // The whole list is compared: the demo's own callback is registered afresh and the left-over
    // one is gone.
    EXPECT_EQ(engine::NativeCallbacks::names(), std::vector<std::string>{"demoEcho"});
    EXPECT_EQ(engine::Director::shared().getFrameSize(), engine::Size(320, 480));

    // A data folder that is given is used and kept.
    shutdown();
    harness::BootOptions options;
    // Naming a folder changes who owns it: the session removes a temporary one that it made
    // itself, but this one must still hold its settings file after the shutdown.
    options.dataDir = data.str();
    bootDemo(768, 1024, options);
    engine::UserDefault::shared().setInt("kept", 1);
    ASSERT_TRUE(engine::UserDefault::shared().flush());
    shutdown();
    EXPECT_TRUE(fs::exists(data / engine::UserDefault::kFileName));
    // The cache and the pool are shared objects that outlive the session, so whatever is still in
    // them here would pass into the next one.
    EXPECT_EQ(engine::TextureCache::shared().size(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::shared().size(), 0u);
}

// The language is checked here; what a seed changes shows in ASeedGivesTheSameDumpEveryRun, where
// two seeds give different dumps.
TEST_F(DemoSession, LanguageAndSeedReachTheEngine) {
    harness::BootOptions options;
    options.language = "fr";
    bootDemo(768, 1024, options);
    EXPECT_EQ(engine::Device::currentLanguageCode(), "fr");
}

// Same seed and options, same input: the same dump, frame for frame. A different seed moves the
// demo's sparkles, so the seed is shown to reach the application.
TEST_F(DemoSession, ASeedGivesTheSameDumpEveryRun) {
    ScratchDir data("determinism");
    // One complete session from boot to shutdown, reduced to a hash of its last dump. The hash is
    // taken before the shutdown, as the dump reads the live scene. The runs share a data folder,
    // so equal hashes also need a run to leave no setting there that alters the next.
    auto run = [&](uint64_t seed) {
        harness::BootOptions options;
        options.seed = seed;
        options.dataDir = data.str();
        bootDemo(640, 1136, options);
        frames(30);
        tapNode(demo()->buttonB);
        drag(100, 900, 600, 500, 20);
        frames(200);
        tapNode(demo()->buttonA);
        frames(17);
        std::string hash = harness::dumpHash(dump());
        shutdown();
        return hash;
    };
    std::string first = run(7);
    EXPECT_EQ(run(7), first);
    // Without this check the test would also pass if the dump did not depend on the seed at all.
    EXPECT_NE(run(8), first);
}

TEST_F(DemoSession, SixHundredFramesOfPlayLeaveNothingBehind) {
    bootDemo(768, 1024, rendering());
    frames(1);
    // Counted after the first frame, when the demo's layer exists. What the play adds to the layer
    // must be gone again when this number is compared at the end.
    size_t children = demo()->getChildrenCount();
    for (int i = 0; i < 6; ++i) {
        tapNode(demo()->buttonB);
        drag(50, 50, 700, 950, 8);
        back();
        // One round goes through the background, so the pause and the return are part of what must
        // leave nothing behind.
        if (i == 3) {
            background();
            frames(10);
            foreground();
        }
        // Fills each round up to 100 frames: the tap takes 2, the drag 8 + 2, the back key 1, and
        // the 87 here are the rest. Six rounds make 600, and the ten background frames come on
        // top.
        frames(100 - 2 - 10 - 1);
    }
    EXPECT_GE(engine::FrameClock::frame(), 600);
    EXPECT_EQ(demo()->getChildrenCount(), children);
    EXPECT_EQ(logCount("demo: button B pressed"), 6u);
    shutdown();
    EXPECT_EQ(engine::TextureCache::shared().size(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::shared().size(), 0u);
#if defined(__SANITIZE_ADDRESS__)
    // Looks for leaks at once and returns non-zero if there are some, without ending the process
    // as the check at exit may do. It must follow the shutdown, while which the session still
    // holds its memory legitimately.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#endif
}

TEST_F(DemoSession, ScreenshotsHaveTheWindowSizeAndShowTheScene) {
    ScratchDir out("screenshots");
    bootDemo(320, 480);
    frames(2);
    std::string path = (out / "shot.png").string();
    ASSERT_TRUE(session().screenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded picture can have another pixel layout; after the conversion a pixel is one 32-bit
    // value, which the lookup below relies on.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 480);
    auto pixel = [&](int x, int y) {
        // pitch is a row's length in bytes and a pixel has 4, so pitch / 4 is the step from row to
        // row. With 320 pixels a row, (89, 418) is entry 418 × 320 + 89 = 133849. The mask drops
        // alpha from the top byte. Coordinates are not checked against the size.
        return static_cast<const uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xffffff;
    };
    // Rows count down from the top, while design y grows upwards. Button A's 132 is therefore 132
    // × 480 / 1024 = 61.9 pixels above the bottom edge, which is row 480 - 61.9 = 418.1, and its
    // 214 becomes 214 × 320 / 768 = 89.2.
    EXPECT_EQ(pixel(2, 2), 0xfae2f0u) << "the demo's background colour in the top-left corner";
    // Button A's centre: design (214, 132) → pixel (89.2, 418.1).
    EXPECT_EQ(pixel(89, 418), 0x5abe6eu) << "button A's fill";
    SDL_FreeSurface(shot);

    // A missing folder is not created: the call reports false and the session stays usable.
    EXPECT_FALSE(session().screenshot((out / "missing-folder/shot.png").string()));
}

TEST_F(DemoSession, OddWindowSizesRunAndDraw) {
    ScratchDir out("odd-sizes");
    // A side of one pixel squeezes the whole 768 by 1024 design into a single row or column, the
    // extreme case for the scaling and for reading the picture back.
    const std::pair<int, int> sizes[] = {{1, 1}, {8192, 1}, {1, 4096}, {3, 2000}, {2048, 1536}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Drawing is on, so the frames themselves are rendered at these sizes, besides the picture
        // taken at the end.
        bootDemo(width, height, rendering());
        frames(5);
        tap(384, 512);
        EXPECT_TRUE(session().screenshot((out / "odd.png").string()));
        EXPECT_EQ(screenClass(), "EngineDemoLayer");
    }
}

TEST(HostSession, ALaunchThatFailsDrivesNothing) {
    // The smallest application that can be built: it exists, but its launch reports failure.
    struct FailingLaunch : engine::Application {
        bool applicationDidFinishLaunching() override { return false; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // Two ways to fail: a factory that gives no application at all, and one whose application
    // refuses to launch. The session must treat them alike.
    const host::ApplicationFactory factories[] = {
        [] { return std::unique_ptr<engine::Application>(); },
        [] { return std::unique_ptr<engine::Application>(std::make_unique<FailingLaunch>()); },
    };
    for (const auto& factory : factories) {
        host::HostSession session({}, factory);
        EXPECT_FALSE(session.start());
        // Calls after a failed start are allowed and must do nothing. The frame clock staying at 0
        // proves it for the three frames, and the calls with a result report false.
        session.stepFrames(3);
        session.touchDown(0, 1, 1);
        session.background();
        EXPECT_FALSE(session.hostCallback("x"));
        EXPECT_FALSE(session.screenshot("/tmp/never.png"));
        EXPECT_EQ(engine::FrameClock::frame(), 0);
        // The dump still works without an engine running: the scene is null and the settings an
        // empty object, so a reader finds the usual keys.
        EXPECT_EQ(session.dump()["scene"], nullptr);
        EXPECT_EQ(session.dump()["settings"], nlohmann::json::object());
    }
}

}  // namespace
