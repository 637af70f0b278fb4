#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/Screen.h"
#include "engine/scene/Layer.h"

namespace plumora {

class SettingsPanel;

// What every activity shares: the settings panel over it, the layer the girl stands on, the way
// back to the activity selection (its home button, the back key), the back key held while a share
// still wobbles, cancelled touches taken as lifted ones, the panel at the end of the dump's
// progress, and the sounds the activity queues for later, which no leave lets start.
class ActivityScreen : public Screen {
public:
    // Cancelled touches end the touch cycle as lifted ones do (a tool in hand goes back).
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override {
        onTouchesEnded(touches);
    }
    // Back to the activity selection, without the click, unless a share still wobbles.
    void onKeyBackClicked() override;

    // The activity's progress (describeProgress) and its settings panel's.
    nlohmann::json describeState() const final;

    SettingsPanel* settingPanel = nullptr;
    engine::Layer* characterLayer = nullptr;  // the girl's layers

protected:
    // How much of its height the girl's layer is drawn at.
    static constexpr float kCharacterScaleY = 0.75f;

    // The layer the girl is built on, added at `zOrder` and drawn at kCharacterScaleY of its
    // height, times `stretchY`.
    void addCharacterLayer(int zOrder, float stretchY = 1);
    // The settings panel added at `zOrder`: its menu at the top left, the settings and side
    // buttons out of sight, previous and next showing where the chain goes on from Cur_Level (the
    // activity sets it first).
    void addSettingPanel(int zOrder);
    // Back to the activity selection (the home button with its click, the back key without).
    bool leaveToSelection(bool withClick);
    // Runs `cue`, which sounds, `delay` seconds from now as an action of the activity itself
    // (not of one of its nodes, whose actions play out during the fade): once the activity is
    // left nothing it queued starts, whatever way it was left. Cues due in the same frame run in
    // the order they were queued.
    void queueSound(float delay, std::function<void()> cue);
    // A leave also forgets the bursts of the activity's celebration layers that wait for their
    // time, so that no chime of the activity is heard during the fade.
    void stopOnLeave() override;
    // Whether a share started on this activity still wobbles (the panel's share button).
    virtual bool sharing() const;
    // The activity's own progress members by their names.
    virtual nlohmann::json describeProgress() const = 0;
};

}  // namespace plumora
