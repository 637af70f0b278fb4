// plumora-headless --serve driven the way a QA script drives it: over pipes, one command at a
// time, each next command chosen from the answer to the last.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

using nlohmann::json;

// A running plumora-headless --serve with its standard input and output on pipes; the log on
// its standard error is thrown away.
class ServedHeadless {
public:
    explicit ServedHeadless(const std::vector<std::string>& options) {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        for (int fd : {input[0], input[1], output[0], output[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> args = {PLUMORA_HEADLESS, "--serve", "--no-render"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        commands_ = fdopen(input[1], "w");
        answers_ = fdopen(output[0], "r");
    }
    ~ServedHeadless() { finish(); }

    bool running() const { return pid_ > 0 && commands_ && answers_; }

    // Sends one line and reads its answer; a missing or unreadable answer fails the test.
    json send(const std::string& line) {
        if (!running()) {
            ADD_FAILURE() << "plumora-headless did not start";
            return json::object();
        }
        fprintf(commands_, "%s\n", line.c_str());
        fflush(commands_);
        // A guard against a session that hangs, not a measure of speed.
        pollfd ready{fileno(answers_), POLLIN, 0};
        if (poll(&ready, 1, 120000) != 1) {
            ADD_FAILURE() << "no answer to \"" << line << "\"";
            return json::object();
        }
        std::string answer;
        for (int c = fgetc(answers_); c != EOF && c != '\n'; c = fgetc(answers_))
            answer.push_back(char(c));
        json parsed = json::parse(answer, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "answer to \"" << line << "\": " << answer;
        return parsed;
    }

    // Ends the input and waits for the exit status.
    int finish() {
        if (commands_) fclose(commands_);
        commands_ = nullptr;
        if (answers_) fclose(answers_);
        answers_ = nullptr;
        int status = -1;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    FILE* commands_ = nullptr;
    FILE* answers_ = nullptr;
};

const json* findNode(const json& node, const std::function<bool(const json&)>& match) {
    if (!node.is_object()) return nullptr;
    if (match(node)) return &node;
    for (const json& child : node["children"])
        if (const json* found = findNode(child, match)) return found;
    return nullptr;
}

const json* findByFile(const json& root, const std::string& file) {
    return findNode(root, [&](const json& node) { return node["file"] == file; });
}

// The title's play button is found in a dump and tapped at its box's centre in the next command;
// the scene fades to the activity selection screen. Waits are generous and checked frame by
// frame, so a change in how long a fade holds input back does not break the walk.
TEST(ServedHeadless, AScriptFindsTheTitlesPlayButtonInADumpAndTapsIt) {
    ServedHeadless served({"--size", "640x1136", "--lang", "en"});
    ASSERT_TRUE(served.running());
    EXPECT_EQ(served.send("frames 1"),
              (json{{"line", 1}, {"ok", true}, {"frame", 1}, {"time", 0.016667}}));
    EXPECT_EQ(served.send("# the title comes up; its touches are on 3.1 s later")["ok"], true);
    EXPECT_EQ(served.send("expect-scene Level_Screen")["error"],
              "expected scene \"Level_Screen\", running \"SplashActivity\"");

    // Waits until the title screen takes touches.
    json title;
    for (int second = 0; second < 10; ++second) {
        served.send("wait 1");
        title = served.send("dump -")["dump"];
        if (title["screen"]["class"] == "Main_screen" && title["screen"]["touchEnabled"] == true)
            break;
    }
    ASSERT_EQ(title["screen"]["class"], "Main_screen");
    ASSERT_EQ(title["screen"]["touchEnabled"], true);
    EXPECT_EQ(title["screen"]["languagePopup"], nullptr);
    EXPECT_EQ(title["outgoing"], nullptr);
    const json* play = findByFile(title["scene"], "MS_play.png");
    ASSERT_NE(play, nullptr);
    const json& box = (*play)["box"];
    double x = box[0].get<double>() + box[2].get<double>() / 2;
    double y = box[1].get<double>() + box[3].get<double>() / 2;

    json tapped = served.send("tap " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(tapped["frame"], title["frame"].get<int>() + 2) << "a tap steps two frames";

    // While the fade runs the title is the scene going out; then only the new screen is left.
    bool sawOutgoingTitle = false;
    json after;
    for (int frame = 0; frame < 300; ++frame) {
        served.send("frames 1");
        after = served.send("dump -")["dump"];
        const json* leaving = findNode(
            after["outgoing"], [](const json& node) { return node["class"] == "Main_screen"; });
        sawOutgoingTitle = sawOutgoingTitle || leaving;
        if (after["screen"]["class"] == "Level_Screen" && after["outgoing"].is_null()) break;
    }
    EXPECT_TRUE(sawOutgoingTitle);
    EXPECT_EQ(after["screen"]["class"], "Level_Screen");
    EXPECT_EQ(after["outgoing"], nullptr);
    EXPECT_EQ(served.send("expect-scene Level_Screen")["ok"], true);
    const json* sky = findByFile(after["scene"], "SkyParticle.plist");
    ASSERT_NE(sky, nullptr) << "particle systems show their definition file";
    EXPECT_EQ((*sky)["class"], "ParticleSystem");
    EXPECT_EQ((*sky)["active"], true);

    EXPECT_EQ(served.finish(), 0) << "the end of the input ends the session";
}

}  // namespace
