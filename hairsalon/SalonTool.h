#pragma once

#include <optional>
#include <span>

#include "hairsalon/SalonSounds.h"

namespace plumora {

class HairSalon;

// One tool of the salon's panel: where its icon stands, how it is held, what its return does and
// its hooks. Picking it up runs `pickedUp` and holds its in-use sprite at the finger; every move
// of the finger holding it runs `move`; putting it back (the finger lifted, or its step ended by
// itself) flies the in-use sprite to the icon, stops `stopsSound`, runs `putBack` and shows the
// icon again.
struct SalonTool {
    const char* name;        // what the idle guidance calls it when it points at it
    float iconX, iconY;      // in the panel layer's space, before the inset
    int page;                // of the tool strip, 1 or 2
    float anchorX, anchorY;  // of the in-use sprite
    bool hidesIcon;          // the icon disappears while the tool is held
    std::optional<SalonSounds::Guarded> stopsSound;
    bool putBackShowsPanel;  // the settings panel comes back with the return
    bool putBackHidesRing;   // the hint ring goes with the return
    // Said after the tool's step (the shampoo's once the hand rubbed it in).
    std::span<const char* const> compliments;
    void (HairSalon::*pickedUp)() = nullptr;
    void (HairSalon::*move)() = nullptr;
    void (HairSalon::*putBack)() = nullptr;
};

}  // namespace plumora
