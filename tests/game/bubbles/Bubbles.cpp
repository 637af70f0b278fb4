/*
 * Builds a one-sprite activity on top of ActivityScreen, whose finished state drives both the pop
 * and the reported progress. The tap handler and the idle hint use the nodes created in init, so
 * init must have succeeded before either runs.
 */
#include "tests/game/bubbles/Bubbles.h"

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Layout.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/ParticleSetup.h"

namespace plumora {

using namespace engine;

bool Bubbles::init() {
    if (!Layer::init()) return false;
    beginScreen(true);
    joinChain(kName);
    AddRoomBackground(this, "Hair_Saloon_Background_i-pad.png",
                      "Hair_Saloon_Background_i-phone.png");
    bubble = Sprite::create("LS_HS_shower.png");
    bubble->setPosition(DesignPoint(384, 512));
    bubble->setScale(MeanScale());
    addChild(bubble, 10);
    burst = ParticleSetup::create();
    addChild(burst, 100);
    addSettingPanel(100);
    finishScreen({.analyticsName = "Plumora_Bubbles"});
    return true;
}

void Bubbles::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    Vec2 point = readTouch(touches);
    // The hit test comes first, so a tap beside the bubble does not use up the single completion.
    if (!bubble->boundingBoxContains(point) || !finishOnce()) return;
    bubble->setVisible(false);
    CelebrateActivityDone(*burst, *settingPanel, bubble->getPosition(), 0);
}

nlohmann::json Bubbles::describeProgress() const { return {{"popped", finished()}}; }

const char* Bubbles::showIdleHint() {
    IdlePulse(bubble, MeanScale(), 0);
    return "bubble";
}

void Bubbles::hideIdleHint() {
    bubble->stopAllActions();
    // A pulse stopped midway leaves an in-between size.
    bubble->setScale(MeanScale());
}

}  // namespace plumora
