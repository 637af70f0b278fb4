#pragma once

#include <array>

#include "engine/core/Color.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace plumora {

class MakeUp;

// One category of the make-up, a row of its tool table: its icon on the bar, its items in the
// item panel, the girl's layers an item changes, and the hooks of its tool cycle. A category
// whose items put a picture on at the tap has only `pick`; the dye also opens with its bottles
// offered and is sprayed by moving the finger over the hair.
struct MakeUpCategory {
    using Hook = void (MakeUp::*)();
    using PickHook = void (MakeUp::*)(int category, engine::MenuItem* item);

    const char* name;  // what the idle guidance calls its icon
    const char* icon;
    float iconX, iconY;
    int page;          // of the bar, 1..4
    const char* item;  // item n's picture, with one %d; the dye's bottles are one picture, tinted
    int items;
    float itemScale;  // absolute
    float spacing;
    const char* decoration;          // a child of each item, or null
    float decorationX, decorationY;  // negative: the centre of the item picture
    float decorationScaleY;
    int decorationZ;
    float menuLift;  // the item row's height over the panel's middle
    int* selection;  // the stored choice; null: the dye, stored when sprayed
    // The layers item n shows its picture on (their rows' numbered pictures); null ends the list.
    std::array<engine::Sprite * MakeUp::*, 4> layers;
    engine::Sprite* MakeUp::*burstAt;  // the layer whose spot a pick's burst marks
    // The items' tints by item number [1..10], or null.
    const std::array<engine::Color3B, 11>* tints;
    bool sameScaleForAll;  // a tap gives every item of the row the tapped one's scale
    bool clearsDye;        // putting an item on washes the dye out

    PickHook pick;        // an item tapped
    Hook open = nullptr;  // the item panel opened
    Hook move = nullptr;  // a finger moved (its hook knows whether it acts)
    Hook lift = nullptr;  // the finger lifted (likewise)

    // Category c, 1..9.
    static const MakeUpCategory& numbered(int c);
};

}  // namespace plumora
