#pragma once

#include "app/Navigation.h"

namespace plumora {

// The game's navigation with the bubbles inserted into the chain before the dress-up, its tile in
// the activity selection's middle.
Navigation NavigationWithBubbles();

}  // namespace plumora
