#pragma once

#include "app/Navigation.h"

// What builds activity `level` of the running game's chain (1 is the first), for a test to put a
// stand-in in or leave it out. The chain is the game's own again when the next session boots.
inline plumora::SceneBuilder& ChainBuilder(int level) {
    return plumora::Navigation::shared().chain.at(static_cast<size_t>(level - 1)).build;
}
