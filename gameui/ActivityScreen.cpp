#include "gameui/ActivityScreen.h"

#include <nlohmann/json.hpp>

#include "app/Navigation.h"
#include "gameui/SettingPanel.h"

void ActivityScreen::onKeyBackClicked() {
    if (!sharing()) leaveToSelection(false);
}

nlohmann::json ActivityScreen::describeState() const {
    nlohmann::json state = describeProgress();
    state["settingPanel"] = settingPanel ? settingPanel->describe() : nlohmann::json();
    return state;
}

void ActivityScreen::addSettingPanel(int zOrder) {
    settingPanel = SettingPanel::create();
    addChild(settingPanel, zOrder);
    settingPanel->placementFlag = 0;
    settingPanel->ReAlignPanel();
    settingPanel->HideButtons();
}

bool ActivityScreen::leaveToSelection(bool withClick) {
    return LeaveActivity(Navigation::shared().selection, withClick);
}

bool ActivityScreen::sharing() const {
    return settingPanel && settingPanel->shareButton->getNumberOfRunningActions() > 0;
}
