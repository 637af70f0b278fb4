#pragma once

#include "app/ActivityTile.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// The activity selection's tiles, each added to the selection `selection`, and the steps they are
// made of. Positions are design points, stretched with the window (POSX, POSY) as the pictures are.

// A picture of the selection at design point `at`, stretched with the window, a child of `parent`.
engine::Sprite* AddScenery(engine::Node* parent, const char* file, engine::Vec2 at, int z);
// A tile whose background `backgroundFile` is at `at` (z-order `backgroundZ`) and whose layer of
// moving parts is at `layerZ`, both children of `selection`.
ActivityTile MakeTile(engine::Node* selection, const char* backgroundFile, engine::Vec2 at,
                      int backgroundZ, int layerZ);
// A part of the tile, on its layer.
engine::Sprite* AddTilePart(ActivityTile& tile, const char* file, engine::Vec2 at, int z);
// The tile's girl, her eyes open (`open`) and closed (`closed`) in turn: closed for 0.5 s after a
// random 3 to `blinkRange` seconds, then open for a random 1 to `blinkRange` seconds, for ever.
void AddTileGirl(ActivityTile& tile, const char* open, const char* closed, engine::Vec2 at, int z,
                 float blinkRange);

// The game's four: the hair salon (scissors snipping), the spa (masks, brush and shower), the
// make-up (make-up and lipstick) and the dress-up (bag and dress).
ActivityTile HairSalonTile(engine::Node* selection);
ActivityTile SpaTile(engine::Node* selection);
ActivityTile MakeUpTile(engine::Node* selection);
ActivityTile DressUpTile(engine::Node* selection);

}  // namespace plumora
