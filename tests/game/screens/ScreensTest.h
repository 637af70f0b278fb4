#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "engine/core/FrameClock.h"
#include "engine/media/Audio.h"
#include "engine/platform/HostCalls.h"
#include "engine/runtime/Director.h"
#include "game/SplashActivity.h"
#include "gameui/SettingsPanel.h"
#include "host/common/Script.h"
#include "screens/language/LanguagePopup.h"
#include "screens/selection/ActivitySelection.h"
#include "screens/title/TitleScreen.h"
#include "tests/game/ChainBuilder.h"
#include "tests/game/GameTestSupport.h"
#include "tests/harness/HostFixture.h"
#include "toolkit/ScrollView.h"

// How a test boots: the device language, the window, a language choice already stored.
struct Boot {
    std::string language = "en";
    int width = 768, height = 1024;
    int storedLanguage = -1;  // -1: nothing stored
    bool render = false;      // every frame drawn, as a window's host draws them
};

// The game booted as a host boots it, the splash handing over to the title screen. Helpers walk
// the menu screens as a player does: touches in design units, frames of exactly 1/60 s.
class ScreensTest : public harness::HostFixture {
protected:
    void SetUp() override {
        // Another suite of this process may have left a stand-in in the splash's hook.
        plumora::SplashActivity::handOverScene = plumora::SplashActivity::defaultHandOverScene();
    }
    void TearDown() override {
        plumora::SplashActivity::handOverScene = plumora::SplashActivity::defaultHandOverScene();
        plumora::ScrollView::barAnchorAtTop = true;
        HostFixture::TearDown();
    }

    // Boots and runs the two frames after which the title screen is on show (its timers first
    // advance in the next frame).
    plumora::TitleScreen* bootToTitle(const Boot& how) {
        harness::BootOptions options;
        options.language = how.language;
        if (how.storedLanguage >= 0)
            options.dataDir = dataDirWithStoredLanguage(how.storedLanguage);
        options.render = how.render;
        boot(how.width, how.height, options);
        frames(2);
        return screenAs<plumora::TitleScreen>();
    }
    plumora::TitleScreen* bootToTitle() { return bootToTitle(Boot{}); }

    // The title screen with its touches on (3.1 s after it was built).
    plumora::TitleScreen* titleReady(const Boot& how) {
        plumora::TitleScreen* title = bootToTitle(how);
        seconds(3.2);
        return title;
    }
    plumora::TitleScreen* titleReady() { return titleReady(Boot{}); }

    // From the title screen through the play button and the 1.5 s fade.
    plumora::ActivitySelection* levelScreen(const Boot& how = {}) {
        plumora::TitleScreen* title = titleReady(how);
        if (!title) return nullptr;
        tapAt(title, title->playButton);
        seconds(1.6);
        return screenAs<plumora::ActivitySelection>();
    }

    // Boots and plays tests/scripts/`name` as plumora-headless does, writing its files into the
    // fresh folder `out`; fails when the script does not run to its end (wrap the call in
    // ASSERT_NO_FATAL_FAILURE).
    void playScript(const std::string& name, const std::string& out) {
        std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "../../scripts" / name);
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_FALSE(text.str().empty()) << "tests/scripts/" << name;
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        host::Script script;
        host::ScriptError error;
        ASSERT_TRUE(host::parseScript(text.str(), script, error)) << error.text();
        ASSERT_TRUE(host::resolveScriptFiles(script, out, error)) << error.text();
        boot();
        std::ostringstream err;
        ASSERT_EQ(host::runScript(session(), script, err), host::kScriptOk) << err.str();
    }

    // Taps where `node`, a child of `screen`, sits in the window (the screen may be shifted or
    // scaled).
    void tapAt(const engine::Node* screen, const engine::Node* node) {
        engine::Rect box = node->getBoundingBox();
        engine::Vec2 world = screen->convertToWorldSpace({box.midX(), box.midY()});
        tap(world.x, world.y);
    }

    // What the running scene shows over `screen`: its other children.
    static std::vector<engine::Node*> overScreen(const engine::Node* screen) {
        std::vector<engine::Node*> over;
        for (engine::Node* node : screen->getParent()->getChildren())
            if (node != screen) over.push_back(node);
        return over;
    }

    // How many nodes of a dumped scene tree show the settings panel's next button pulsing.
    static int PulsingNextButtons(const nlohmann::json& scene) {
        int pulsing = 0;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (node["file"] == "Setting_next.png" && node["actions"].get<int>() > 0) ++pulsing;
            for (const auto& child : node["children"]) walk(child);
        };
        walk(scene);
        return pulsing;
    }

    std::vector<engine::AudioLogEntry> audioCalls(const std::string& op,
                                                  const std::string& file = {}) const {
        std::vector<engine::AudioLogEntry> out;
        for (const auto& entry : audioLog())
            if (entry.op == op && (file.empty() || entry.file == file)) out.push_back(entry);
        return out;
    }
    std::vector<engine::HostCall> hostCalls(const std::string& method) const {
        std::vector<engine::HostCall> out;
        for (const auto& call : hostLog())
            if (call.method == method) out.push_back(call);
        return out;
    }
    void forgetCalls() {
        engine::Audio::shared().clearLog();
        engine::HostCalls::recorder()->clearCalls();
    }

    // A data directory whose settings file already holds a language choice.
    static std::string dataDirWithStoredLanguage(int id) {
        return DataDirWithStoredLanguage("screens-lang-" + std::to_string(id), id);
    }
};

// A screen built like an activity: its settings panel shows only previous and next.
class ActivityProbe : public plumora::Screen {
public:
    static ActivityProbe* create() { return plumora::CreateScreen<ActivityProbe>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<ActivityProbe>(); }
    bool init() override {
        if (!Layer::init()) return false;
        beginScreen(true);
        panel = plumora::SettingsPanel::create();
        addChild(panel, 10);
        panel->placementFlag = 0;
        panel->placeMenu();
        panel->hideSettingsGroup();
        finishScreen({});
        return true;
    }
    const char* className() const override { return "ActivityProbe"; }
    plumora::SettingsPanel* panel = nullptr;
};
