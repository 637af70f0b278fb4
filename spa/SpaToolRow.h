#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"
#include "spa/SpaTool.h"

namespace plumora {

class Spa;

// One tool of the spa's panel: the sprites it is picked up from and held as, the conditions of
// its pick-up, and its hooks. Picking up hides `handle`, places `inHand` (now or at the first
// move) and runs `pickedUp`; every move of the holding finger runs `move`; putting it back (the
// finger lifted, a page turned) parks `inHand` at `parkAt`, shows `handle` and runs `putBack`.
// Left alone, the child is shown the first row of the first page with a step left whose
// `comesNext` holds (null: always), by `hintName`.
struct SpaToolRow {
    using SpriteOf = engine::Sprite* (*)(const Spa&);

    SpaTool id;
    int page;                        // of the tool panel, 1 to 5
    const char* hintName;            // what the dump's idleHint calls the hint at this tool
    SpriteOf touched;                // the panel sprite the finger is on, which the conditions test
    SpriteOf alsoTouched = nullptr;  // a second sprite that picks the tool up as well
    bool whenStill = false;          // only while `touched` runs no action (it still pops in)
    bool whenVisible = false;        // only while `touched` is visible
    bool whenLit = false;            // only while `touched` is not dimmed (no water to wipe)
    SpriteOf handle = nullptr;       // hidden while the tool is in the hand
    SpriteOf inHand = nullptr;       // follows the finger
    bool placedAtPickUp = false;     // at the finger + inHandAt; otherwise by the first move
    engine::Vec2 inHandAt{};         // design units
    bool closesEyes = false;         // when picked up
    int dropSet = 0;                 // the set of water drops the tool works on, 0 for none
    bool wipes = false;              // a towel: its hint is on the drops of its set still there
    void (Spa::*pickedUp)(const SpaToolRow&) = nullptr;
    void (Spa::*move)() = nullptr;
    engine::Vec2 parkAt{};
    bool reopensEyes = false;  // when put back
    void (Spa::*putBack)(const SpaToolRow&) = nullptr;
    bool (Spa::*comesNext)(const SpaToolRow&) const = nullptr;
};

}  // namespace plumora
