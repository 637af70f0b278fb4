/*
 * Drives the make-up from one constant table, so a category differs from another by its row rather
 * than by code of its own. A row joins pictures and layout to the stored choice, the girl's layers
 * and the MakeUp methods to call. The first eight rows share one pick hook and store their choice
 * through a Wh_ variable. The hair dye has no such variable and no layers, but a tint table and
 * all four hooks. A row's place is its category number, so moving rows renumbers the categories.
 */
#include "makeup/MakeUpCategory.h"

#include "app/GameState.h"
#include "makeup/MakeUp.h"

namespace plumora {

namespace {

using M = MakeUp;
// The rows using this end at `pick`, so their open, move and lift hooks take the null defaults of
// the struct. Values are matched by position: a new field has to go into every row at the same
// place.
constexpr MakeUpCategory::PickHook kPutOn = &M::toggleItem;
// clang-format off
constexpr MakeUpCategory kCategories[M::kCategoryCount] = {
    {"blush", "makeup_icon_Blush.png", 175, 78, 1, "makeup_tool_blush_%d.png", 10, 0.7f, 120,
     nullptr, 0, 0, 1, 0, -10, &Wh_Blush, {&M::blushSprite}, &M::blushSprite, nullptr, true,
     false, kPutOn},
    {"earrings", "makeup_icon_Ear-ring.png", 388, 112, 1, "makeup_tool_Earring_%d.png", 10, 1, 120,
     "stand.png", 62, 50, 0.5f, 0, -10, &Wh_Earring, {&M::earringSprite}, &M::earringSprite,
     nullptr, false, false, kPutOn},
    {"lipstick", "makeup_icon_lips.png", 591, 108, 1, "makeup_tool_lips_stick_%d.png", 10, 1, 120,
     nullptr, 0, 0, 1, 0, -10, &Wh_Lips, {&M::lipsSprite}, &M::lipsSprite, nullptr, false, false,
     kPutOn},
    {"eye colour", "makeup_icon_Eye-colour.png", 223, 70, 2, "makeup_tool_eye_lance_%d.png", 10,
     0.6f, 121, nullptr, 0, 0, 1, 0, -10, &Wh_EyeColor, {&M::eyeLensSprite}, &M::eyeLensSprite,
     nullptr, false, false, kPutOn},
    {"eye shadow", "makeup_icon_Eye-shadow.png", 522, 71, 2, "makeup_tool_Eye-Shadow_%d.png", 10,
     0.7f, 125, "makeup_tool_Button.png", 78, 43, 1, -1, -10, &Wh_Shadow, {&M::eyeShadowSprite},
     &M::eyeShadowSprite, nullptr, false, false, kPutOn},
    {"eyelashes", "makeup_icon_Eye-lash.png", 191, 117, 3, "makeup_tool_Eye_Lash_%d.png", 10, 0.8f,
     120, nullptr, 0, 0, 1, 0, -10, &Wh_Lash, {&M::eyeLashSprite}, &M::eyeLashSprite, nullptr,
     false, false, kPutOn},
    {"eyebrows", "makeup_icon_eye_brow.png", 376, 68, 3, "makeup_tool_Eye_Brow_%d.png", 10, 0.7f,
     125, "makeup_tool_Button.png", 78, 33, 1, -1, -10, &Wh_Eyebrow, {&M::eyebrowSprite},
     &M::eyebrowSprite, nullptr, false, false, kPutOn},
    {"hairstyle", "makeup_icon_Comb.png", 572, 82, 3, "makeup_tool_Hair_%d.png", 9, 0.5f, 120,
     "makeup_tool_stachu.png", 92, 100, 1, -1, 5, &Wh_Hair,
     {&M::hairBackSprite, &M::dyeBackHair, &M::hairFrontSprite, &M::dyeFrontHair},
     &M::hairFrontSprite, nullptr, false, true, kPutOn},
    {"hair dye", "makeup_icon_Hair_Spray_Tool.png", 384, 115, 4, "colour_bottle.png", 10, 0.5f, 120,
     "colour_bottle_cap.png", -1, -1, 1, -1, 5, nullptr, {}, &M::hairFrontSprite, &M::kDyeColours,
     false, false, &M::chooseBottle, &M::offerDye, &M::sprayStep, &M::liftSpray},
};
// clang-format on

}  // namespace

const MakeUpCategory& MakeUpCategory::numbered(int c) {
    // Number 1 reads entry 0 (blush) and 9 reads entry 8 (hair dye). The caller keeps c in range:
    // 0, which currentCategory holds before a panel opens, would wrap to a huge index.
    return kCategories[static_cast<size_t>(c - 1)];
}

}  // namespace plumora
