/*
 * Lists the sprites that make up the girl, each row tying a MakeUp member to its first picture and
 * its place. Rows for parts the player can change also name the Wh_ variable with the stored
 * choice and a numbered picture pattern. The category table points at the same members, so a
 * tapped item and a stored choice lead to the same pictures. Four rows share Wh_Hair: style 3
 * means makeup_HairClr_Back_3.png, makeup_Hair_Back_3.png, makeup_HairClr_Front_3.png and
 * makeup_Hair_Front_3.png, which keeps the grey layers in the shape of the coloured ones.
 */
#include "makeup/MakeUpGirlLayers.h"

#include "app/GameState.h"
#include "makeup/MakeUp.h"

namespace plumora {

namespace {

using M = MakeUp;
// The grey hair layers are out of sight (scale 0) until a dye is on them; the closed eye shows
// only in a blink.
// clang-format off
constexpr GirlLayerRow<MakeUp> kGirlLayers[] = {
    {&M::hairBackSprite, "makeup_HairClr_Back_1.png", 381, 517, true, 0, true, 1, &Wh_Hair,
     "makeup_HairClr_Back_%d.png"},
    {&M::dyeBackHair, "makeup_Hair_Back_1.png", 381, 516, false, 0, true, 0, &Wh_Hair,
     "makeup_Hair_Back_%d.png"},
    {&M::bodySprite, "HS_Character.png", 384, 512, false, 3},
    {&M::lipsBackSprite, "HS_Lips_Back.png", 387, 431, true, 3},
    {&M::lipsSprite, "HS_Default_Lips.png", 387, 431, true, 3, true, 1, &Wh_Lips,
     "makeup_lip_%d.png"},
    {&M::eyebrowSprite, "HS_Eye_Brow.png", 385, 637, true, 3, true, 1, &Wh_Eyebrow,
     "makeup_Eye_brow_%d.png"},
    {&M::hairFrontSprite, "Makup_HS_Simple.png", 383, 452, false, 6, true, 1, &Wh_Hair,
     "makeup_HairClr_Front_%d.png"},
    {&M::dyeFrontHair, "Makup_HS_grayscale.png", 383, 452, false, 6, true, 0, &Wh_Hair,
     "makeup_Hair_Front_%d.png"},
    {&M::eyeWhiteSprite, "HS_Eye_White.png", 387, 592, false, 1},
    {&M::eyeUpperSprite, "HS_Eye_Up_Part.png", 384, 594, false, 4},
    {&M::eyeLensSprite, "Makeup_HS_Eye_lance.png", 386, 590, false, 1, true, 1, &Wh_EyeColor,
     "makeup_Eye_lance_%d.png"},
    {&M::eyeClosedSprite, "HS_Eye_close.png", 386, 593, true, 6, false},
    {&M::eyeShadowSprite, "makeup_Eye_shadow_Default.png", 384.5547f, 599.668f, false, 4, true, 1,
     &Wh_Shadow, "makeup_Eye_shadow_%d.png"},
    {&M::eyeLinerSprite, "Makeup_HS_Eye_Liner.png", 385, 595, false, 5},
    {&M::eyeLashSprite, "Makeup_HS_Eye_Lash.png", 385, 595, false, 5, true, 0.97f, &Wh_Lash,
     "makeup_Eye_lash_%d.png"},
    {&M::blushSprite, "makeup_blush_Default.png", 386.4688f, 531, false, 5, true, 1, &Wh_Blush,
     "makeup_blush_%d.png"},
    {&M::earringSprite, "makeup_Earring_Default.png", 386.1953f, 427.6367f, false, 7, true, 1,
     &Wh_Earring, "makeup_Earring_%d.png"},
};
// clang-format on

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run. Its
// length comes from the array, and a new row needs no count changed.
std::span<const GirlLayerRow<MakeUp>> MakeUpGirlLayers() { return kGirlLayers; }

}  // namespace plumora
