#pragma once

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// The canned animations every screen puts on its panels, buttons and items. Values outside 0..11
// are accepted and do nothing, so the enumeration has a fixed underlying type that holds any int.
enum ActionEffects : int {
    EnterFromTop = 0,
    EnterFromBottom = 1,
    EnterFromLeft = 2,
    EnterFromRight = 3,
    ExitToTop = 4,
    ExitToBottom = 5,
    ExitToLeft = 6,
    ExitToRight = 7,
    PressShrink = 8,
    PressGrow = 9,
    Shake = 10,
    JellyWobble = 11,
};

// Puts one of the ActionEffects on a node at once. Entries displace the node by one screen at the
// call and bring it back to where it stood; exits leave it one screen away; the press and wobble
// kinds end at the uniform scale m whatever the node's scale was; the shake first stops the
// node's other actions and ends exactly where the node stood. The node's action runner owns the
// action from then on. A null node is ignored.
class EntryActions {
public:
    static void play(engine::Sprite* node, float duration, float delay, ActionEffects kind);
    static void play(engine::MenuItem* node, float duration, float delay, ActionEffects kind);
    static void play(engine::Menu* node, float duration, float delay, ActionEffects kind);

    static void play(engine::Sprite* node, float duration, ActionEffects kind) {
        play(node, duration, 0, kind);
    }
    static void play(engine::MenuItem* node, float duration, ActionEffects kind) {
        play(node, duration, 0, kind);
    }
    static void play(engine::Menu* node, float duration, ActionEffects kind) {
        play(node, duration, 0, kind);
    }

    static void play(engine::Sprite* node, ActionEffects kind) { play(node, 0, 0, kind); }
    static void play(engine::MenuItem* node, ActionEffects kind) { play(node, 0, 0, kind); }
    static void play(engine::Menu* node, ActionEffects kind) { play(node, 0, 0, kind); }

    // The shake's sixteen targets, as offsets from the start in units of POSX and POSY (the
    // fourth y offset is H/1024 points instead); each is reached by a 0.03 s straight move.
    static constexpr int kShakeMoves = 16;
    static constexpr float kShakeStepSeconds = 0.03f;

private:
    static void run(engine::Node* node, float duration, float delay, ActionEffects kind);
};

// Durations and delays as the action classes take them: NaN and infinities become 0, so a bad
// value gives an instant step rather than an action that never ends.
float ToolkitSeconds(float seconds);

}  // namespace plumora
