/*
 * Carries what activities have in common: the panel and character layer, the way out, and the idle
 * guidance. onEnter starts a timer that adds up idleSeconds_ and asks the subclass for a hint,
 * while noteUsefulAct and finishOnce set the clock back. joinChain has to run before
 * addSettingPanel, which reads Cur_Level to choose the chain buttons it hides.
 */
#include "gameui/ActivityScreen.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/action/Actions.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/ParticleSetup.h"

namespace plumora {

namespace {
constexpr const char* kIdleGuidanceKey = "idleGuidance";
}  // namespace

void ActivityScreen::onKeyBackClicked() {
    if (!sharing()) leaveToSelection(false);
}

nlohmann::json ActivityScreen::describeState() const {
    nlohmann::json state = describeProgress();
    // A default-built json is null, so both keys are present even without a panel or a hint.
    state["settingPanel"] = settingPanel ? settingPanel->describe() : nlohmann::json();
    state["idleHint"] = idleHint_ ? nlohmann::json(idleHint_) : nlohmann::json();
    return state;
}

void ActivityScreen::joinChain(const std::string& name) {
    Cur_Level = Navigation::shared().levelOf(name);
}

void ActivityScreen::addSettingPanel(int zOrder, const SettingsPanel::ChainButtonPlaces& places) {
    settingPanel = SettingsPanel::create();
    addChild(settingPanel, zOrder);
    settingPanel->placeChainButtons(places);
    // Building the panel leaves the flag at 1, so it has to be 0 before placeMenu reads it.
    settingPanel->placementFlag = 0;
    settingPanel->placeMenu();
    settingPanel->hideSettingsGroup();
    // The chain's first activity has no previous button, its last no next one.
    if (Cur_Level <= 1) settingPanel->prevButton->setScale(0);
    // In a chain of five, level 5 loses its next button. Scale 0 outlasts showPanel, which changes
    // visibility only.
    if (Cur_Level >= static_cast<int>(Navigation::shared().chain.size()))
        settingPanel->nextButton->setScale(0);
}

void ActivityScreen::addCharacterLayer(int zOrder, float stretchY) {
    characterLayer = engine::Layer::create();
    addChild(characterLayer, zOrder);
    characterLayer->setScaleY(kCharacterScaleY * stretchY);
}

bool ActivityScreen::leaveToSelection(bool withClick) {
    return leaveActivity(Navigation::shared().selection, withClick);
}

bool ActivityScreen::sharing() const {
    return settingPanel && settingPanel->shareButton->getNumberOfRunningActions() > 0;
}

void ActivityScreen::queueSound(float delay, std::function<void()> cue) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create(std::move(cue))}));
}

bool ActivityScreen::finishOnce() {
    if (finished_) return false;
    finished_ = true;
    noteUsefulAct();
    return true;
}

void ActivityScreen::noteUsefulAct() {
    idleSeconds_ = 0;
    withdrawIdleHint();
}

void ActivityScreen::withdrawIdleHint() {
    if (!idleHint_) return;
    // Cleared before the override runs, so showingIdleHint is already false inside it and a nested
    // withdrawal returns at once.
    idleHint_ = nullptr;
    hideIdleHint();
}

void ActivityScreen::onEnter() {
    Screen::onEnter();
    schedule(kIdleGuidanceKey, [this](float dt) { updateIdleGuidance(dt); });
}

void ActivityScreen::updateIdleGuidance(float dt) {
    // The clock stands still while a hint is up. withdrawIdleHint leaves idleSeconds_ as it is, so
    // the next tick after a withdrawal can ask for a hint again.
    if (finished_ || idleHint_) return;
    // Idle means the child could have acted: the time the screen takes no touches (its entry,
    // a locked moment) does not count.
    if (isTouchEnabled()) idleSeconds_ += dt;
    // A null answer leaves idleHint_ null, and the question is repeated each tick. The pointer is
    // kept, not the text, so showIdleHint must return a string that outlives the hint, such as a
    // literal.
    if (idleSeconds_ >= kIdleHintSeconds) idleHint_ = showIdleHint();
}

void ActivityScreen::stopOnLeave() {
    // Only direct children are looked at; a ParticleSetup nested deeper keeps its pending bursts.
    for (engine::Node* child : getChildren())
        if (auto* bursts = dynamic_cast<ParticleSetup*>(child)) bursts->cancelPending();
}

}  // namespace plumora
