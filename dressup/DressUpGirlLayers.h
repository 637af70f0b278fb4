#pragma once

#include <span>

#include "app/GirlLayers.h"

namespace plumora {

class DressUp;

// How a layer of the dress-up shows its stored choice beyond its picture, keyed by its member.
struct DressUpLayerShown {
    enum class Mode {
        WhenChosen,  // hidden while the choice is 0
        Dye,         // seen only while a dye is applied, in its colour
    };
    engine::Sprite* DressUp::*sprite;
    Mode mode;
};

// The girl's layers in the dress-up, in the order they are built (equal z-orders draw in this
// order); every family is drawn for the point it stands on, so any combination of pictures makes
// one girl. Layers not among DressUpLayersShown are seen whatever their choice.
std::span<const GirlLayerRow<DressUp>> DressUpGirlLayers();
std::span<const DressUpLayerShown> DressUpLayersShown();

}  // namespace plumora
