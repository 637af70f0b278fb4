// The layout check (LayoutCheck.h) at every screenshot of every scripted session of tests/scripts,
// at the three window sizes that scripts/compare-screens plays: a tablet, a tall phone and a big
// phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/SplashActivity.h"
#include "host/common/DefaultApplication.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"
#include "tests/layout/LayoutCheck.h"

using namespace plumora;

namespace {

struct Session {
    std::string script;  // a file of tests/scripts
    int width, height;
};
void PrintTo(const Session& s, std::ostream* os) {
    *os << s.script << " at " << s.width << "x" << s.height;
}

const std::filesystem::path kScripts = PLUMORA_TEST_SCRIPTS;

bool ReadScript(const std::string& name, host::Script& script, host::ScriptError& error) {
    std::ifstream file(kScripts / name);
    std::ostringstream text;
    text << file.rdbuf();
    return host::parseScript(text.str(), script, error);
}

bool TakesScreenshots(const host::Script& script) {
    return std::any_of(script.commands.begin(), script.commands.end(), [](const auto& command) {
        return command.kind == host::ScriptCommand::Kind::Screenshot;
    });
}

// Every script that takes a screenshot (one that takes none, such as the chain's way home that
// follows chain.txt, has no step to check), at each size.
std::vector<Session> Sessions() {
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(kScripts)) {
        host::Script script;
        host::ScriptError error;
        std::string name = entry.path().filename();
        // bad.txt is refused by design; a script that does not parse fails its test below
        if (entry.path().extension() != ".txt" || entry.path().stem() == "bad") continue;
        if (!ReadScript(name, script, error) || TakesScreenshots(script)) scripts.push_back(name);
    }
    std::sort(scripts.begin(), scripts.end());
    std::vector<Session> sessions;
    for (const std::string& script : scripts)
        for (auto [w, h] : {std::pair{768, 1024}, {640, 1136}, {1080, 1920}})
            sessions.push_back({script, w, h});
    return sessions;
}

std::string TestName(const testing::TestParamInfo<Session>& info) {
    std::string name = std::filesystem::path(info.param.script).stem().string() + "_" +
                       std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class LayoutCheckTest : public testing::TestWithParam<Session> {};

// Plays the script as plumora-headless does, the window size aside, and checks the screen where
// the script takes a screenshot (no picture is written, nor any dump).
TEST_P(LayoutCheckTest, EveryScreenshotStepIsLaidOutSoundly) {
    const Session& param = GetParam();
    host::Script script;
    host::ScriptError error;
    ASSERT_TRUE(ReadScript(param.script, script, error)) << error.text();

    host::SessionOptions options;
    options.width = param.width;
    options.height = param.height;
    options.language = "en";
    if (script.recording) {
        if (!script.recording->language.empty()) options.language = script.recording->language;
        options.seed = script.recording->seed;
        options.settings = script.recording->settings;
    }
    // The toolkit's demo screen is started as its ctest starts it; the launch reads the variable,
    // so it is gone again before the next session of this process.
    if (param.script == "toolkit_demo.txt") setenv(kStartSceneVariable, kToolkitDemoName, 1);
    host::HostSession session(options, host::createDefaultApplication);
    session.setStateProvider(host::defaultApplicationState);
    session.setScreenDescriber(host::defaultApplicationScreen);
    bool started = session.start();
    unsetenv(kStartSceneVariable);
    ASSERT_TRUE(started);

    layout::PictureLibrary pictures(host::defaultAssetsDir());
    std::vector<std::string> faults;
    for (const host::ScriptCommand& command : script.commands) {
        if (command.kind == host::ScriptCommand::Kind::Screenshot) {
            for (const std::string& fault :
                 layout::checkLayout(session.dump(), param.width, param.height, pictures))
                faults.push_back(command.text + ": " + fault);
            continue;
        }
        if (command.kind == host::ScriptCommand::Kind::Dump) continue;
        std::string failure;
        ASSERT_EQ(host::runScriptCommand(session, command, failure), host::kScriptOk)
            << "line " << command.line << ": " << failure;
    }
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LayoutCheckTest, testing::ValuesIn(Sessions()), TestName);

}  // namespace
