// plumora-headless: runs the application without a display, driven by a script (see --help and
// docs/headless.md).
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "host/common/CommandLine.h"
#include "host/common/DefaultApplication.h"
#include "host/common/EngineDemo.h"
#include "host/common/HostSession.h"
#include "host/common/Script.h"

namespace host {

extern const char* const kChainScript;

}  // namespace host

namespace {

// What the engine demo (--demo) plays without --script: a short look at its scene, with a tap at
// the centre and a drag, a screenshot after each.
constexpr const char* kEngineDemoScript = R"(frames 60
screenshot headless-1.png
tap 384 512
wait 1
screenshot headless-2.png
drag 150 300 620 800 30
wait 1
screenshot headless-3.png
back
dump headless.json
)";

// What the game plays without --script: the menu screens as a player meets them, a screenshot of
// each step. Coordinates are the buttons' places in the design space (the activity selection is
// drawn at 85 % of its height from the top, so its language button is at y 978).
constexpr const char* kGameTourScript = R"(frames 1
screenshot headless-1-splash.png
frames 1
wait 3.2
screenshot headless-2-title.png
tap 385 110
wait 1.6
screenshot headless-3-activities.png
tap 160 978
wait 0.5
screenshot headless-4-languages.png
drag 384 420 384 780 40
wait 1
tap 384 600
frames 2
wait 3.2
screenshot headless-5-title-bosanski.png
tap 59 965
wait 1.2
screenshot headless-6-settings.png
dump headless.json
tap 59 965
wait 1.2
)";

// The built-in session goes on through the whole chain, still in Bosanski: the chain's own
// screenshots and dumps are left out but for one picture of each activity at its end.
const std::map<std::string, std::string> kChainShots = {
    {"salon-8-complete.png", "headless-7-salon-done.png"},
    {"spa-9-finished.png", "headless-8-spa-done.png"},
    {"makeup-11-complete.png", "headless-9-makeup-done.png"},
    {"dressup-6-shared.png", "headless-10-dressup-shared.png"},
};

std::string gameTourWithChain() {
    std::string tour = kGameTourScript;
    std::istringstream chain(host::kChainScript);
    for (std::string line; std::getline(chain, line);) {
        std::istringstream words(line);
        std::string command, file;
        words >> command >> file;
        if (command == "screenshot" || command == "dump") {
            auto shot = kChainShots.find(file);
            if (shot == kChainShots.end()) continue;
            line = "screenshot " + shot->second;
        }
        tour += line + "\n";
    }
    return tour + "dump headless-chain.json\n";
}

bool readScript(const std::string& source, std::string& text, std::string& error) {
    if (source == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        error = "script \"" + source + "\" is a folder";
        return false;
    }
    std::ifstream file(source, std::ios::binary);
    if (!file) {
        error = "cannot read script \"" + source + "\"";
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    host::CommandLine options;
    std::string error;
    if (!host::parseCommandLine(argc, argv, host::HostKind::Headless, options, error)) {
        std::cerr << "plumora-headless: " << error << '\n';
        return host::kScriptBad;
    }
    if (options.help) {
        std::cout << host::usageText(host::HostKind::Headless);
        return 0;
    }

    std::string text = options.demo ? kEngineDemoScript : gameTourWithChain();
    if (options.hasScript && !readScript(options.script, text, error)) {
        std::cerr << "plumora-headless: " << error << '\n';
        return host::kScriptBad;
    }
    if (!options.outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.outDir, ec);
        if (!std::filesystem::is_directory(options.outDir, ec)) {
            std::cerr << "plumora-headless: cannot create --out folder \"" << options.outDir
                      << "\"\n";
            return host::kScriptBad;
        }
    }

    // The whole script is checked before anything runs (a live session checks each line as it
    // comes), its commands let go of as they are checked: they are parsed again as they run.
    host::Script script;
    host::ScriptError scriptError;
    if (!options.serve &&
        !host::parseScriptCommands(text, script, scriptError, [&](host::ScriptCommand& command) {
            return host::resolveCommandFile(command, options.outDir, scriptError);
        })) {
        std::cerr << scriptError.text() << '\n';
        return host::kScriptBad;
    }

    // A recording replays the session it was made in, unless the command line says otherwise.
    if (script.recording) host::adoptRecording(*script.recording, options);

    // No sound device on a headless machine; the recording facade logs every call anyway.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    options.session.audio = host::AudioOutput::Silent;
    options.session.render = !options.noRender;
    options.session.echoLog = true;
    options.session.echoLevel =
        options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning;

    host::HostSession session(
        options.session, options.demo ? host::createEngineDemo : host::createDefaultApplication);
    if (!options.demo) {
        session.setStateProvider(host::defaultApplicationState);
        session.setScreenDescriber(host::defaultApplicationScreen);
    }
    if (!session.start()) {
        std::cerr << "plumora-headless: the application did not start\n";
        return host::kScriptLaunchFailed;
    }
    for (const host::ScriptError& warning : script.warnings)
        engine::Log::warning("%s", warning.text().c_str());
    if (options.serve) {
        // A client that goes away ends the session through a failed write, not a signal.
        signal(SIGPIPE, SIG_IGN);
        int code = host::serveScript(session, options.outDir, std::cin, std::cout);
        if (code != host::kScriptOk) std::cerr << "plumora-headless: standard output is closed\n";
        return code;
    }
    return host::runScriptText(session, text, options.outDir, std::cerr, std::cout);
}
