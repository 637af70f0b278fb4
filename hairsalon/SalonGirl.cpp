/*
 * Builds the girl from stacked pictures and keeps the state of her hair washing in the opacity of
 * small effect sprites laid over her. build() has to run first, since the other methods use the
 * sprites it creates. Tool strokes and drying ticks then raise or lower opacities in small steps,
 * and when a group of water drops crosses a threshold, the caller's wet or dry state is set to a
 * "just happened" value. The hair itself is shown by swapping textures or looping frames, so a
 * still picture and a running loop must not compete for the same sprite.
 */
#include "hairsalon/SalonGirl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/GirlLayers.h"
#include "app/Layout.h"
#include "app/Screen.h"
#include "hairsalon/LoopedFrames.h"
#include "hairsalon/SalonProgress.h"
#include "toolkit/Blink.h"

namespace plumora {

namespace {

using engine::Rect;
using engine::Sprite;

// Her layers in the order they are built; the pictures one sprite swaps between share size and
// point.
using LayerRow = GirlLayerRow<SalonGirl>;
constexpr LayerRow kLayers[] = {
    {&SalonGirl::bodySprite, "HS_Character.png", 384, 512, false, 3, true},
    {&SalonGirl::clothSprite, "HS_Salon_Cloth.png", 384, 512, true, 3, true},
    {&SalonGirl::lipsBackSprite, "HS_Lips_Back.png", 387, 431, true, 3, true},
    {&SalonGirl::lipsSprite, "HS_Default_Lips.png", 387, 431, true, 3, true},
    {&SalonGirl::eyebrowSprite, "HS_Eye_Brow.png", 385, 637, true, 3, true},
    {&SalonGirl::hairSprite, "HS_hairanimation1.png", 412, 409, false, 7, true},
    {&SalonGirl::cutHairPiece1, "HS_Cut_Hair1.png", 412, 410, false, 8, false},
    {&SalonGirl::cutHairPiece2, "HS_Cut_Hair2.png", 420, 388, false, 8, false},
    {&SalonGirl::eyeWhiteSprite, "HS_Eye_White.png", 387, 592, false, 1, true},
    {&SalonGirl::eyeUpperSprite, "HS_Eye_Up_Part.png", 384, 594, false, 4, true},
    {&SalonGirl::eyeLensSprite, "HS_Eye_lance.png", 383, 595, false, 1, true},
    {&SalonGirl::eyeClosedSprite, "HS_Eye_close.png", 386, 593, false, 6, false},
    {&SalonGirl::eyeLinerSprite, "HS_Eye_Liner.png", 383, 596, false, 5, true},
    {&SalonGirl::eyeLashSprite, "HS_Eye_Lash.png", 383, 595, false, 5, true},
    // The cut hair blown by the dryer, in the hair's place.
    {&SalonGirl::frontUpHair, "HS_Front_Up_Hair.png", 412, 409, false, 7, false},
    {&SalonGirl::backHair, "HS_Back_Hair_1.png", 412, 409, false, 7, false},
};

// Where an effect stands on her, in design units, and its rotation.
struct EffectPlace {
    float x, y, rotation;
};
constexpr EffectPlace kStars[] = {{386, 830, 0}, {173, 299, 0}, {601, 317, 0}};
constexpr EffectPlace kCreams[] = {{466, 866, 0}, {289, 808, 0}, {462, 820, 0}, {192, 779, 0},
                                   {199, 662, 0}, {128, 445, 0}, {211, 463, 0}, {155, 558, 0},
                                   {186, 403, 0}, {588, 518, 0}};
// The order matters: the first kGroupAEnd places form water group A and the rest group B, and each
// group is wetted and dried with its own state.
constexpr EffectPlace kWaterDrops[] = {
    {356, 820, 0},   {549, 800, 317}, {406, 824, 0},  {573, 824, 30}, {355, 914, 309},
    {203, 827, 276}, {169, 694, 67},  {207, 365, 56}, {530, 354, 84}, {617, 535, 84}};
constexpr EffectPlace kShampooDrops[] = {{400, 864, 0}, {344, 866, 0}, {270, 857, 0}};
constexpr EffectPlace kBubbles[] = {{288, 807, 0},   {512, 820, 54}, {164, 608, 90}, {190, 375, 90},
                                    {553, 372, 120}, {603, 610, 90}, {330, 887, 0}};

// Frame 1 of the hair animation is the long hair at rest, the picture the layer is built with;
// blowHair() loops only frames 2 to 7.
constexpr const char* kLongHair = "HS_hairanimation1.png";
constexpr const char* kCutHair = "HS_Cut_Hair.png";
constexpr const char* kWetHair = "HS_Wet_Hair.png";

// rinse() skips opacities of 9 and less, so a step of 5 cannot take the unsigned opacity below
// zero; a step above 10 could.
constexpr int kRinseStep = 5;      // per move under the shower
constexpr int kRinsedAtMost = 10;  // rinsed off once at or below this
// Tied to the "<= 4" test in DryGroup(): the lowest opacity still dried is 5, which this step
// takes exactly to 0. A larger step would wrap round to a nearly opaque drop.
constexpr int kDryStep = 5;        // per drying tick

// N is deduced from both the sprite array and the place table, so a table with a different number
// of rows does not compile. The effects start at opacity 0 rather than hidden, because the tools
// find them by bounding box and measure them by opacity.
template <size_t N>
void AddEffects(std::array<Sprite*, N>& effects, const EffectPlace (&places)[N],
                engine::Node* layer, int z, auto pictureOf) {
    for (size_t i = 0; i < N; ++i) {
        Sprite* effect = Sprite::create(pictureOf(i));
        effect->setScale(MeanScale());
        effect->setPosition(DesignPoint(places[i].x, places[i].y));
        effect->setRotation(places[i].rotation);
        effect->setOpacity(0);
        layer->addChild(effect, z);
        effects[i] = effect;
    }
}

// The shower over the group `drops`: true when a drop got wetter. Only the move that wets the
// group's last drop counts: hair that is already wet stays as it is.
bool WetGroup(std::span<Sprite* const> drops, const Rect& wet, int& state) {
    bool wetter = false;
    for (Sprite* drop : drops) {
        if (!wet.intersectsRect(drop->getBoundingBox()) ||
            drop->getOpacity() > SalonGirl::kWetAbove)
            continue;
        SalonGirl::paint(drop);
        wetter = true;
        // Tested after each painted drop, so the state is set only by the stroke that completes
        // the group. Lifting the whole group to 255 then gives drying the same starting point
        // whatever the strokes left behind.
        if (SalonGirl::arePainted(drops)) {
            state = SalonProgress::kJustWet;
            for (Sprite* each : drops) each->setOpacity(255);
            break;
        }
    }
    return wetter;
}

// A drying tick over the group `drops`: true when a drop got drier. Only hair that was wetted
// can dry, once per wetting: drops that are already dry (never wet, or dried before) do not end
// the drying.
bool DryGroup(std::span<Sprite* const> drops, int wetState, int& dryState) {
    const bool canDry = wetState != 0 && dryState != SalonProgress::kBothDried;
    bool drier = false;
    for (Sprite* drop : drops) {
        if (drop->getOpacity() <= 4) continue;
        drop->setOpacity(static_cast<uint8_t>(drop->getOpacity() - kDryStep));
        drier = true;
        // A drop wetted to 255 loses 5 a tick and stands at 5 after 50 ticks; that is below 6, so
        // it is cleared and the group reported dried. The first drop to get there is enough, and
        // the drops after it miss their step in this tick. When canDry is false, drops still fade
        // to 0 but the state stays as it is.
        if (canDry && drop->getOpacity() < 6) {
            dryState = SalonProgress::kJustDried;
            drop->setOpacity(0);
            break;
        }
    }
    return drier;
}

}  // namespace

void SalonGirl::build(engine::Node* characterLayer) {
    AddGirlLayers<SalonGirl>(*this, characterLayer, kLayers);
    // Comes after the layers are added, because it needs the lens sprite and the position it was
    // built at.
    eyeFollow = EyeFollow(eyeLensSprite, eyeLensSprite->getPosition(), 0.004f);
    AddEffects(stars, kStars, characterLayer, 10, [](size_t) { return "HS_Shine_Star.png"; });
    blink();
    AddEffects(creams, kCreams, characterLayer, 8,
               [](size_t i) { return "cream_ (" + std::to_string(i + 1) + ").png"; });
    AddEffects(waterDrops, kWaterDrops, characterLayer, 8,
               [](size_t i) { return i < kGroupAEnd ? "water_1.png" : "water_2.png"; });
    AddEffects(shampooDrops, kShampooDrops, characterLayer, 10,
               [](size_t) { return "HS_Use_Tool_2_2.png"; });
    AddEffects(bubbles, kBubbles, characterLayer, 10, [](size_t) { return "HS_Use_Tool_2_1.png"; });
}

// Can be called at any time to restart the blinking, also after closeEyes(). The old actions are
// stopped first so that two blink cycles never overlap, and the eyes are set open because the old
// cycle may have been cut off with them shut. The two random times are drawn once per call.
void SalonGirl::blink() {
    const float wait = RandomOpen(3, 10);
    const float rest = RandomOpen(1, 10);
    for (Sprite* eye : {eyeClosedSprite, eyeLinerSprite, eyeLashSprite}) eye->stopAllActions();
    eyeClosedSprite->setVisible(false);
    eyeLinerSprite->setVisible(true);
    eyeLashSprite->setVisible(true);
    Blink(eyeClosedSprite, {eyeLinerSprite, eyeLashSprite}, wait, rest);
}

// Stops the blinking as well, which would otherwise open the eyes again; they stay shut until
// blink() is called.
void SalonGirl::closeEyes() {
    for (Sprite* eye : {eyeClosedSprite, eyeLinerSprite, eyeLashSprite}) eye->stopAllActions();
    eyeClosedSprite->setVisible(true);
    eyeLinerSprite->setVisible(false);
    eyeLashSprite->setVisible(false);
}

void SalonGirl::showLongHair() {
    // A blow loop still running would replace the texture with its next frame.
    hairSprite->stopAllActions();
    hairSprite->setTexture(kLongHair);
}

void SalonGirl::showLocks() {
    hairSprite->stopAllActions();
    hairSprite->setTexture(kCutHair);
    cutHairPiece1->setVisible(true);
    cutHairPiece2->setVisible(true);
}

// Also puts the long hair back, undoing the cut picture set by showLocks().
void SalonGirl::hideLocks() {
    showLongHair();
    cutHairPiece1->setVisible(false);
    cutHairPiece2->setVisible(false);
}

// Changes only the texture: a blow loop still running on hairSprite would replace it at its next
// frame, so blowing must be stopped beforehand.
void SalonGirl::showWetHair() { hairSprite->setTexture(kWetHair); }

void SalonGirl::blowHair(bool rightSide, bool cut) {
    // Three frames for each side: 2, 3, 4 for the right and 5, 6, 7 for the left, in both the long
    // and the cut set.
    const int first = rightSide ? 2 : 5;
    auto frames = [first](const char* prefix) {
        std::vector<std::string> files;
        for (int f = first; f < first + 3; ++f)
            files.push_back(prefix + std::to_string(f) + ".png");
        return files;
    };
    if (cut) {
        frontUpHair->setVisible(true);
        backHair->setVisible(true);
        hairSprite->setVisible(false);
        // The loops run for ever, so changing sides without stopping the old one would leave two
        // loops setting the same sprite's picture.
        backHair->stopAllActions();
        backHair->runAction(LoopedFrames(frames("HS_Back_Hair_"), 0.5f));
    } else {
        hairSprite->stopAllActions();
        hairSprite->runAction(LoopedFrames(frames("HS_hairanimation"), 0.5f));
    }
}

// `cut` must be the value given to blowHair(): long hair loops on hairSprite itself, cut hair on
// backHair while hairSprite is hidden, and only the matching loop is stopped here.
void SalonGirl::stopBlowing(bool cut) {
    if (!cut) {
        showLongHair();
        return;
    }
    backHair->stopAllActions();
    frontUpHair->setVisible(false);
    backHair->setVisible(false);
    hairSprite->setVisible(true);
    hairSprite->setTexture(kCutHair);
}

bool SalonGirl::wetDrops(const Rect& area, DropGroups wetting) {
    const std::span<Sprite* const> drops(waterDrops);
    // Both groups are worked before the results are joined; calling them inside the || would skip
    // group B whenever group A got wetter.
    const bool wetterA = WetGroup(drops.first(kGroupAEnd), area, wetting.stateA);
    const bool wetterB = WetGroup(drops.subspan(kGroupAEnd), area, wetting.stateB);
    return wetterA || wetterB;
}

// True once each group has at least one drop at or below kWetAbove. WetGroup() passes over drops
// above that level, so a group that is still wholly wet could not report a new wetting.
bool SalonGirl::canWetAgain() const {
    const std::span<Sprite* const> drops(waterDrops);
    return !arePainted(drops.first(kGroupAEnd)) && !arePainted(drops.subspan(kGroupAEnd));
}

bool SalonGirl::dryDrops(int wetStateA, int wetStateB, DropGroups drying) {
    const std::span<Sprite* const> drops(waterDrops);
    const bool drierA = DryGroup(drops.first(kGroupAEnd), wetStateA, drying.stateA);
    const bool drierB = DryGroup(drops.subspan(kGroupAEnd), wetStateB, drying.stateB);
    return drierA || drierB;
}

// Each call lowers the touched effects by one step, so an effect at 255 needs 49 calls to reach
// 10. Gone is returned once, by the call that brings the last effect of the group to 10 or less;
// after that all are at 0 and further calls return Untouched. Effects that were never painted
// count as rinsed.
SalonGirl::Rinse SalonGirl::rinse(std::span<Sprite* const> effects, const Rect& area) {
    Rinse result = Rinse::Untouched;
    for (Sprite* s : effects) {
        if (!area.intersectsRect(s->getBoundingBox()) || s->getOpacity() <= 9) continue;
        s->setOpacity(static_cast<uint8_t>(s->getOpacity() - kRinseStep));
        result = Rinse::Lowered;
        if (std::all_of(effects.begin(), effects.end(),
                        [](const Sprite* t) { return t->getOpacity() <= kRinsedAtMost; })) {
            clear(effects);
            return Rinse::Gone;
        }
    }
    return result;
}

void SalonGirl::paint(Sprite* effect) {
    // The sum is made as an int and capped before the cast; without the cap a sum of 260 would
    // wrap to 4 and the effect would nearly vanish.
    effect->setOpacity(static_cast<uint8_t>(std::min(255, effect->getOpacity() + kPaintStep)));
}

// Strictly above kWetAbove, the same limit at which WetGroup() stops painting a drop. An empty
// group counts as painted.
bool SalonGirl::arePainted(std::span<Sprite* const> effects) {
    return std::all_of(effects.begin(), effects.end(),
                       [](const Sprite* s) { return s->getOpacity() > kWetAbove; });
}

void SalonGirl::clear(std::span<Sprite* const> effects) {
    for (Sprite* effect : effects) effect->setOpacity(0);
}

}  // namespace plumora
