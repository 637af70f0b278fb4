#pragma once

#include <initializer_list>

#include "engine/scene/Node.h"

namespace plumora {

// Eyes that blink for ever: `wait` seconds open, 0.5 s closed (`closed` shown, the `open` nodes
// hidden), `rest` seconds open again, and over. The nodes' other actions are left running.
void Blink(engine::Node* closed, std::initializer_list<engine::Node*> open, float wait, float rest);

}  // namespace plumora
