#pragma once

#include <cstddef>
#include <vector>

#include "app/ActivityTile.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// The activity selection's tiles: one builder over a table of what each tile shows. Positions are
// design points, stretched with the window (POSX, POSY) as the pictures are.

// What a tile shows: its background at `at` (z-order `backgroundZ` in the selection), its layer
// of moving parts (at `layerZ`) with the parts in order and the girl after the first
// `partsUnderGirl` of them, so that those are drawn under her where their z-orders are equal.
struct TileLook {
    // A picture of the tile's moving parts, on the tile's layer.
    struct Part {
        const char* file;
        engine::Vec2 at;
        int z;
        // A picture shown in turn with `file`, 0.5 s each, for ever, with the part at the uniform
        // scale m; null for a still part, stretched with the window.
        const char* otherFrame = nullptr;
    };
    // The tile's girl, her eyes open (`open`) and closed (`closed`) in turn: closed for 0.5 s
    // after a random 3 to `blinkRange` seconds, then open for a random 1 to `blinkRange` seconds,
    // for ever.
    struct Girl {
        const char* open;
        const char* closed;
        engine::Vec2 at;
        int z;
        float blinkRange;
    };

    const char* background;
    engine::Vec2 at;
    int backgroundZ;
    int layerZ;
    Girl girl = {};  // none when `girl.open` is null
    std::vector<Part> parts = {};
    size_t partsUnderGirl = 0;
};

// A picture of the selection at design point `at`, stretched with the window, a child of `parent`.
engine::Sprite* AddScenery(engine::Node* parent, const char* file, engine::Vec2 at, int z);

// Adds the tile `look` describes to the selection `selection`.
ActivityTile BuildTile(engine::Node* selection, const TileLook& look);
// The builder of the tile `look` describes, for the chain; `look` outlives it.
ActivityTileBuilder TileBuilder(const TileLook& look);

// The game's four: the hair salon (scissors snipping), the spa (masks, brush and shower), the
// make-up (make-up and lipstick) and the dress-up (bag and dress).
extern const TileLook kHairSalonTile;
extern const TileLook kSpaTile;
extern const TileLook kMakeUpTile;
extern const TileLook kDressUpTile;

}  // namespace plumora
