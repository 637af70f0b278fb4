#pragma once

#include <span>
#include <string>

#include "app/Layout.h"
#include "app/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// One of the girl's layers as an activity builds her: the member that keeps it, her own picture,
// its design point in the character layer, its scale, z-order and first visibility, and for a
// layer the player dresses, the stored choice it shows. Every picture is drawn for the point it
// stands on (one registered figure), so the layers line up whatever their sizes, and item n's
// picture has the size and point of the layer's own.
template <typename Owner>
struct GirlLayerRow {
    engine::Sprite* Owner::*sprite;
    const char* file;
    float x, y;
    bool meanScale;  // the uniform scale m rather than (POSX, POSY)
    int z;
    bool shown = true;
    float scale = 1;                 // times that scale; 0 keeps the layer out of sight
    int* selection = nullptr;        // the stored choice of an item (0: none); null: fixed
    const char* numbered = nullptr;  // the picture of item n, a pattern with one %d

    // The picture the layer shows for the stored choice: item n's, or her own.
    std::string picture() const {
        return selection && *selection != 0 ? Numbered(numbered, *selection) : file;
    }
};

// Builds the layers in the order of `rows` into `characterLayer` and keeps each in its member. A
// stored choice is built in at once, so her own picture is not read for nothing.
template <typename Owner>
void AddGirlLayers(Owner& owner, engine::Node* characterLayer,
                   std::span<const GirlLayerRow<Owner>> rows) {
    for (const GirlLayerRow<Owner>& row : rows) {
        engine::Sprite* layer = engine::Sprite::create(row.picture());
        if (row.meanScale)
            layer->setScale(MeanScale() * row.scale);
        else
            layer->setScale(POSX() * row.scale, POSY() * row.scale);
        layer->setPosition(DesignPoint(row.x, row.y));
        layer->setVisible(row.shown);
        characterLayer->addChild(layer, row.z);
        owner.*row.sprite = layer;
    }
}

// The row of `rows` that builds `sprite`; null when none does.
template <typename Owner>
const GirlLayerRow<Owner>* FindGirlLayer(std::span<const GirlLayerRow<Owner>> rows,
                                         engine::Sprite* Owner::*sprite) {
    for (const GirlLayerRow<Owner>& row : rows)
        if (row.sprite == sprite) return &row;
    return nullptr;
}

}  // namespace plumora
