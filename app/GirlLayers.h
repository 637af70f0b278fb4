#pragma once

#include <span>

#include "app/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// One of the girl's layers as an activity builds her: the member that keeps it, its picture,
// its design point in the character layer, its scale, z-order and first visibility. Every
// picture is drawn for the point it stands on (one registered figure), so the layers line up
// whatever their sizes.
template <typename Owner>
struct GirlLayerRow {
    engine::Sprite* Owner::*sprite;
    const char* file;
    float x, y;
    bool meanScale;  // the uniform scale m rather than (POSX, POSY)
    int z;
    bool shown;
};

// Builds the layers in the order of `rows` into `characterLayer` and keeps each in its member.
template <typename Owner>
void AddGirlLayers(Owner& owner, engine::Node* characterLayer,
                   std::span<const GirlLayerRow<Owner>> rows) {
    for (const GirlLayerRow<Owner>& row : rows) {
        engine::Sprite* layer = engine::Sprite::create(row.file);
        if (row.meanScale)
            layer->setScale(MeanScale());
        else
            layer->setScale(POSX(), POSY());
        layer->setPosition(DesignPoint(row.x, row.y));
        layer->setVisible(row.shown);
        characterLayer->addChild(layer, row.z);
        owner.*row.sprite = layer;
    }
}

}  // namespace plumora
