#pragma once

#include "app/Navigation.h"

namespace plumora {

// The game's ways between its screens: the title, the activity selection, the language popup and
// the activities in chain order (hair salon, spa, make-up, dress-up), each with its tile of the
// activity selection.
Navigation GameNavigation();

}  // namespace plumora
