#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/Screen.h"
#include "engine/scene/Layer.h"
#include "gameui/SettingsPanel.h"

namespace plumora {

// What every activity shares: its place in the chain, the settings panel over it, the layer the
// girl stands on, the way back to the activity selection (its home button, the back key), the
// back key held while a share still wobbles, cancelled touches taken as lifted ones, finishing
// once, the guidance that points at what is left when the child does nothing useful for a while,
// the panel and the guidance at the end of the dump's progress, and the sounds the activity
// queues for later, which no leave lets start.
class ActivityScreen : public Screen {
public:
    // How long nothing useful happens before the activity points at what is left.
    static constexpr float kIdleHintSeconds = 6;

    // Cancelled touches end the touch cycle as lifted ones do (a tool in hand goes back).
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override {
        onTouchesEnded(touches);
    }
    // Back to the activity selection, without the click, unless a share still wobbles.
    void onKeyBackClicked() override;

    // The activity's progress (describeProgress), its settings panel's, and what the idle
    // guidance points at ("idleHint", null while it points at nothing).
    nlohmann::json describeState() const final;

    // Whether the activity was finished on this visit.
    bool finished() const { return finished_; }

    SettingsPanel* settingPanel = nullptr;
    engine::Layer* characterLayer = nullptr;  // the girl's layers

protected:
    // How much of its height the girl's layer is drawn at.
    static constexpr float kCharacterScaleY = 0.75f;

    // Takes the place in the chain of the activity registered as `name`: Cur_Level becomes its
    // level (0 when the chain has no such activity).
    void joinChain(const std::string& name);
    // The layer the girl is built on, added at `zOrder` and drawn at kCharacterScaleY of its
    // height, times `stretchY`.
    void addCharacterLayer(int zOrder, float stretchY = 1);
    // The settings panel added at `zOrder`: its menu at the top left, the settings and side
    // buttons out of sight, previous and next at `places`, showing where the chain goes on from
    // Cur_Level (joinChain first).
    void addSettingPanel(int zOrder, const SettingsPanel::ChainButtonPlaces& places = {});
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

    // True the first time it is called on a visit, and from then on finished() says so: the
    // activity's celebration runs once however often its last step is repeated.
    bool finishOnce();

    // Idle guidance. The activity calls noteUsefulAct() whenever the child does something that
    // counts towards finishing; kIdleHintSeconds after the last one, while the activity is
    // unfinished, it is asked to showIdleHint(), and the next useful act or finishing asks it to
    // hideIdleHint(). The clock runs only while the screen takes touches.
    void noteUsefulAct();
    // Whether a hint of showIdleHint is up.
    bool showingIdleHint() const { return idleHint_ != nullptr; }
    // Takes the hint away without counting an act (the child took up a tool, turned a page): it
    // is asked for again as soon as the activity can point, the idle time running on.
    void withdrawIdleHint();
    // Points at what is left (the hand on the tool that comes next, a pulse on what is still to
    // do) and returns the name of what it points at, for the dump; null when there is nothing to
    // point at now (a tool in hand, an animation running), in which case it is asked again later.
    virtual const char* showIdleHint() { return nullptr; }
    // Takes the hint showIdleHint put up away.
    virtual void hideIdleHint() {}
    void onEnter() override;

    // The activity's own progress members by their names.
    virtual nlohmann::json describeProgress() const = 0;

private:
    void updateIdleGuidance(float dt);

    bool finished_ = false;
    float idleSeconds_ = 0;
    const char* idleHint_ = nullptr;
};

}  // namespace plumora
