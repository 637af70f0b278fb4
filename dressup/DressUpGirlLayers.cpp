/*
 * Describes the girl as two constant tables: one gives each layer's sprite member, picture,
 * position and, where it has one, the stored selection that picks a numbered picture; the other
 * says which layers may be hidden. Row order in the first matters, because layers of equal z-order
 * draw in it: back hair comes before the body, and socks, shoes, bottom, top and dress follow in
 * that order. The hair and dye rows, front and back, all read Wh_Hair, so one hair choice sets
 * four matching pictures.
 */
#include "dressup/DressUpGirlLayers.h"

#include "app/GameState.h"
#include "dressup/DressUp.h"

namespace plumora {

namespace {

using DV = DressUp;
// clang-format off
constexpr GirlLayerRow<DressUp> kGirlLayers[] = {
    {&DV::backHairSprite, "Drsp_Back_Hair_1.png", 375, 833, false, 0, true, 1, &Wh_Hair,
     "Drsp_Back_Hair_%d.png"},
    {&DV::backDyeSprite, "Drsp_Back_Gray_Hair_1.png", 375, 833, false, 0, true, 1, &Wh_Hair,
     "Drsp_Back_Gray_Hair_%d.png"},
    {&DV::eyeWhiteSprite, "Drsp_Default_Eye_White_Part.png", 376.2227f, 868.3047f, false, 0},
    {&DV::eyeLensSprite, "Drsp_Default_Eye_Lance.png", 375.918f, 871, false, 0, true, 1,
     &Wh_EyeColor, "Drsp_Eye_Lance_%d.png"},
    {&DV::bodySprite, "Drsp_Character_Body.png", 345.2188f, 491.5f, false, 0},
    {&DV::eyeUpperSprite, "Drsp_Default_Eye_Up_Part.png", 376.5703f, 871.875f, false, 0},
    {&DV::eyebrowSprite, "Drsp_Default_Eye_Brow.png", 376.8203f, 883.7891f, false, 0, true, 1,
     &Wh_Eyebrow, "Drsp_Eye_Brow_%d.png"},
    {&DV::eyeLinerSprite, "Drsp_Default_Eye_Liner.png", 376.6094f, 869.4688f, false, 2},
    {&DV::eyeLashSprite, "Drsp_Default_Eye_lash.png", 377, 870, false, 3, true, 1, &Wh_Lash,
     "Drsp_Eye_lash_%d.png"},
    {&DV::frontHairSprite, "Drsp_Default_Hair.png", 375, 833, false, 9, true, 1, &Wh_Hair,
     "Drsp_Front_Hair_%d.png"},
    {&DV::frontDyeSprite, "Drsp_Default_grascale.png", 374.4414f, 830, false, 11, true, 1,
     &Wh_Hair, "Drsp_Front_Gray_Hair_%d.png"},
    {&DV::lipsBackSprite, "Drsp_Lips_Back.png", 371.1406f, 822, false, 0},
    {&DV::lipsSprite, "Drsp_Default_Lips.png", 376, 824, false, 0, true, 1, &Wh_Lips,
     "Drsp_Lips_%d.png"},
    {&DV::bagSprite, "Drsp_Bag_4.png", 516.2773f, 397.6094f, false, 3, true, 1, &Wh_Bag,
     "Drsp_Bag_%d.png"},
    {&DV::blushSprite, "Drsp_Blush_4.png", 373.3164f, 850.7734f, false, 0, true, 1, &Wh_Blush,
     "Drsp_Blush_%d.png"},
    {&DV::earringSprite, "Drsp_Earring_1.png", 372, 823, false, 12, true, 1, &Wh_Earring,
     "Drsp_Earring_%d.png"},
    {&DV::eyeShadowSprite, "Drsp_Eye_Shadow_1.png", 376.2656f, 875.707f, false, 0, true, 1,
     &Wh_Shadow, "Drsp_Eye_Shadow_%d.png"},
    {&DV::handRingSprite, "Drsp_Hand_Ring_1.png", 350.918f, 626, false, 0, true, 1, &Wh_Bracelet,
     "Drsp_Hand_Ring_%d.png"},
    {&DV::necklaceSprite, "Drsp_Neckleas_1.png", 372, 758, false, 3, true, 1, &Wh_Neckless,
     "Drsp_Neckleas_%d.png"},
    {&DV::socksSprite, "Drsp_Socks_4.png", 381.6367f, 212.1094f, false, 0, true, 1, &Wh_Shocks,
     "Drsp_Socks_%d.png"},
    {&DV::shoesSprite, "Drsp_Shoes_4.png", 393.1953f, 72.95703f, false, 0, true, 1, &Wh_Shoes,
     "Drsp_Shoes_%d.png"},
    {&DV::bottomSprite, "Drsp_Bottom_8.png", 369, 355, false, 0, true, 1, &Wh_Bottom,
     "Drsp_Bottom_%d.png"},
    {&DV::topSprite, "Drsp_Top_1.png", 388.1953f, 539.8203f, false, 0, true, 1, &Wh_Top,
     "Drsp_Top_%d.png"},
    {&DV::dressSprite, "Drsp_Full_Dress_10.png", 387, 397, false, 0, true, 1, &Wh_Dress,
     "Drsp_Full_Dress_%d.png"},
};
using Mode = DressUpLayerShown::Mode;
// Entries are tied to layers by member pointer, not by position. Bag, blush or dress would be seen
// even at choice 0 without an entry here, while lips, lashes and eyebrows have none and stay
// visible. With Wh_Bag at 0 the bag is hidden; with Wh_Lips at 0 the lips still show. The dye
// layers need their own mode because their selection is the hair's, which does not tell whether a
// dye is applied.
constexpr DressUpLayerShown kLayersShown[] = {
    {&DV::backDyeSprite, Mode::Dye},         {&DV::frontDyeSprite, Mode::Dye},
    {&DV::bagSprite, Mode::WhenChosen},      {&DV::blushSprite, Mode::WhenChosen},
    {&DV::earringSprite, Mode::WhenChosen},  {&DV::eyeShadowSprite, Mode::WhenChosen},
    {&DV::handRingSprite, Mode::WhenChosen}, {&DV::necklaceSprite, Mode::WhenChosen},
    {&DV::socksSprite, Mode::WhenChosen},    {&DV::shoesSprite, Mode::WhenChosen},
    {&DV::bottomSprite, Mode::WhenChosen},   {&DV::topSprite, Mode::WhenChosen},
    {&DV::dressSprite, Mode::WhenChosen},
};
// clang-format on

}  // namespace

// The span views static data, so callers may keep it. Their loop over it must keep the row order.
std::span<const GirlLayerRow<DressUp>> DressUpGirlLayers() { return kGirlLayers; }
// A layer added above needs an entry here only if it can be hidden.
std::span<const DressUpLayerShown> DressUpLayersShown() { return kLayersShown; }

}  // namespace plumora
