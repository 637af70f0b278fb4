#pragma once

#include "engine/scene/Node.h"

namespace plumora {

// Effects that draw the eye to a node.
class JellyEffects {
public:
    // Breathes for ever: wait `delay`, grow in `duration` to 1.05 × (POSX, POSY), shrink in
    // `duration` back to (POSX, POSY). The node's other actions keep running. A null node is
    // ignored.
    static void breathe(engine::Node* node, float duration, float delay);
};

}  // namespace plumora
