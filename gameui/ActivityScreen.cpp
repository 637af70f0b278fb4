#include "gameui/ActivityScreen.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/action/Actions.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/ParticleSetup.h"

namespace plumora {

void ActivityScreen::onKeyBackClicked() {
    if (!sharing()) leaveToSelection(false);
}

nlohmann::json ActivityScreen::describeState() const {
    nlohmann::json state = describeProgress();
    state["settingPanel"] = settingPanel ? settingPanel->describe() : nlohmann::json();
    return state;
}

void ActivityScreen::addSettingPanel(int zOrder) {
    settingPanel = SettingsPanel::create();
    addChild(settingPanel, zOrder);
    settingPanel->placementFlag = 0;
    settingPanel->ReAlignPanel();
    settingPanel->HideButtons();
    // The chain's first activity has no previous button, its last no next one.
    if (Cur_Level <= 1) settingPanel->prevButton->setScale(0);
    if (Cur_Level >= static_cast<int>(Navigation::shared().chain.size()))
        settingPanel->nextButton->setScale(0);
}

void ActivityScreen::addCharacterLayer(int zOrder, float stretchY) {
    characterLayer = engine::Layer::create();
    addChild(characterLayer, zOrder);
    characterLayer->setScaleY(kCharacterScaleY * stretchY);
}

bool ActivityScreen::leaveToSelection(bool withClick) {
    return LeaveActivity(Navigation::shared().selection, withClick);
}

bool ActivityScreen::sharing() const {
    return settingPanel && settingPanel->shareButton->getNumberOfRunningActions() > 0;
}

void ActivityScreen::queueSound(float delay, std::function<void()> cue) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create(std::move(cue))}));
}

void ActivityScreen::stopOnLeave() {
    for (engine::Node* child : getChildren())
        if (auto* bursts = dynamic_cast<ParticleSetup*>(child)) bursts->CancelPending();
}

}  // namespace plumora
