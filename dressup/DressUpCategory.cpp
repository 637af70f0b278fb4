/*
 * Holds the fixed table that lets one wear and take-off routine serve ten kinds of item, with a
 * row's place giving its category number. The rows must therefore keep the order of the category
 * constants in DressUp, kDress first and kShoes last. The exclusions work both ways: a dress names
 * top and bottom, and each of those names the dress. Rows without a voice also have a null
 * voiceDone, so voice has to be tested before that member pointer is used.
 */
#include "dressup/DressUpCategory.h"

#include "app/GameState.h"
#include "dressup/DressUp.h"

namespace plumora {

namespace {

using DV = DressUp;
using P = DressUpProgress;
// clang-format off
constexpr DressUpCategory kCategories[DV::kCategories] = {
    {"dress", &Wh_Dress, "Drsp_Thumb_Full_Dress_%d.png", {&DV::dressSprite}, false,
     {DV::kTop, DV::kBottom}, true, 361, 618, "LOVELY DRESS .mp3", 1.33f, &P::dressVoiceDone},
    {"hair", &Wh_Hair, "Drsp_Thumb_Hair_%d.png",
     {&DV::frontHairSprite, &DV::frontDyeSprite, &DV::backHairSprite, &DV::backDyeSprite}, true,
     {}, false, 0, 0, nullptr, 0, nullptr},
    {"top", &Wh_Top, "Drsp_Thumb_Top_%d.png", {&DV::topSprite}, false,
     {DV::kDress}, true, 362, 673, nullptr, 0, nullptr},
    {"bottom", &Wh_Bottom, "Drsp_Thumb_Bottom_%d.png", {&DV::bottomSprite}, false,
     {DV::kDress}, false, 0, 0, nullptr, 0, nullptr},
    {"bag", &Wh_Bag, "Drsp_Thumb_Bag_%d.png", {&DV::bagSprite}, false,
     {}, false, 0, 0, "MY FAVORITE HAND BAG .mp3", 1.9f, &P::bagVoiceDone},
    {"bracelet", &Wh_Bracelet, "Drsp_Thumb_Hand_Ring_%d.png", {&DV::handRingSprite}, false,
     {}, false, 0, 0, nullptr, 0, nullptr},
    {"necklace", &Wh_Neckless, "Drsp_Thumb_Neckleas_%d.png", {&DV::necklaceSprite}, false,
     {}, false, 0, 0, "PERFECT NECKLESS.mp3", 1.36f, &P::necklaceVoiceDone},
    {"earrings", &Wh_Earring, "Drsp_Thumb_Earring_%d.png", {&DV::earringSprite}, false,
     {}, false, 0, 0, "GREAT EAR RINGS.mp3", 1.41f, &P::earringVoiceDone},
    {"socks", &Wh_Shocks, "Drsp_Thumb_Socks_%d.png", {&DV::socksSprite}, false,
     {}, false, 0, 0, nullptr, 0, nullptr},
    {"shoes", &Wh_Shoes, "Drsp_Thumb_Shoes_%d.png", {&DV::shoesSprite}, false,
     {}, false, 0, 0, nullptr, 0, nullptr},
};
// clang-format on

}  // namespace

// k must be 1 to 10, since nothing checks it here; 8 reads index 7, the earrings. The reference is
// to static data and stays valid.
const DressUpCategory& DressUpCategory::numbered(int k) {
    return kCategories[static_cast<size_t>(k - 1)];
}

}  // namespace plumora
