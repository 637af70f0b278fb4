#pragma once

#include <span>

#include "app/GirlLayers.h"

namespace plumora {

class MakeUp;

// The girl's layers in the make-up, in the order they are built, on the close-up figure shared
// with the hair salon.
std::span<const GirlLayerRow<MakeUp>> MakeUpGirlLayers();

}  // namespace plumora
