#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// How the activity selection shows one activity of the chain: a background, which is the tile's
// touch area, and a layer over it holding the tile's moving parts, squeezed when the tile is
// tapped. The girl and the other parts are kept for those who look at the tile.
struct ActivityTile {
    engine::Sprite* background = nullptr;
    engine::Layer* tileLayer = nullptr;
    engine::Sprite* girl = nullptr;
    engine::Sprite* girlEyesClosed = nullptr;
    std::vector<engine::Sprite*> parts;  // the rest, in the order they were added
};

// What adds an activity's tile to the activity selection `selection`.
using ActivityTileBuilder = std::function<ActivityTile(engine::Node* selection)>;

}  // namespace plumora
