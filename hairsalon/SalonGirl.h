#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "toolkit/EyeFollow.h"

namespace plumora {

// The girl in the salon chair: her layers (app/GirlLayers.h), the effect sprites that the tools
// work on her (transparent until then: their opacities are the steps' progress), her eyes and
// the looks of her hair.
class SalonGirl {
public:
    // The states of the two groups of water drops that a shower or a dryer changes.
    struct DropGroups {
        int& stateA;
        int& stateB;
    };
    // What the shower did to a kind of effect it washes off.
    enum class Rinse { Untouched, Lowered, Gone };

    // Builds her into `characterLayer`, her eyes blinking.
    void build(engine::Node* characterLayer);

    // The eyes blink from open again, with new delays (the loop of an earlier call stops).
    void blink();
    // The eyes shut and stay shut (under the shower).
    void closeEyes();

    // The hair as she came in, still.
    void showLongHair();
    // The scissors' preview: the cut hair with the two locks still on.
    void showLocks();
    // The preview taken back: the long hair, no locks.
    void hideLocks();
    void showWetHair();
    // The dryer's air: the hair (cut or not) blown towards the left or the right side.
    void blowHair(bool rightSide, bool cut);
    // The dryer gone: the hair still (cut or long).
    void stopBlowing(bool cut);

    // The shower over `area`: each group's drops it overlaps get wetter; a group whose last
    // drop it wets is wholly wet (its state kJustWet). True when a drop got wetter.
    bool wetDrops(const engine::Rect& area, DropGroups wetting);
    // Whether the shower can wet the hair again: each group has a drop that is not wet.
    bool canWetAgain() const;
    // One tick of the dryer: every drop a little drier; a group that was wetted dries once per
    // wetting (its state kJustDried). True when a drop got drier.
    bool dryDrops(int wetStateA, int wetStateB, DropGroups drying);
    // The shower over `area` washes `effects` off where it overlaps them.
    static Rinse rinse(std::span<engine::Sprite* const> effects, const engine::Rect& area);
    // One move's worth more of an effect (kPaintStep, up to opaque).
    static void paint(engine::Sprite* effect);
    // Whether every one of `effects` counts as painted (above kWetAbove).
    static bool arePainted(std::span<engine::Sprite* const> effects);
    static void clear(std::span<engine::Sprite* const> effects);

    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* clothSprite = nullptr;
    engine::Sprite* lipsBackSprite = nullptr;
    engine::Sprite* lipsSprite = nullptr;
    engine::Sprite* eyebrowSprite = nullptr;
    engine::Sprite* hairSprite = nullptr;
    engine::Sprite* cutHairPiece1 = nullptr;
    engine::Sprite* cutHairPiece2 = nullptr;
    engine::Sprite* eyeWhiteSprite = nullptr;
    engine::Sprite* eyeUpperSprite = nullptr;
    engine::Sprite* eyeLensSprite = nullptr;
    engine::Sprite* eyeClosedSprite = nullptr;
    engine::Sprite* eyeLinerSprite = nullptr;
    engine::Sprite* eyeLashSprite = nullptr;
    engine::Sprite* frontUpHair = nullptr;  // the cut hair blown: its front ...
    engine::Sprite* backHair = nullptr;     // ... and its back
    std::array<engine::Sprite*, 3> stars{};
    std::array<engine::Sprite*, 10> creams{};
    std::array<engine::Sprite*, 10> waterDrops{};  // group A: [0, kGroupAEnd); group B: the rest
    std::array<engine::Sprite*, 3> shampooDrops{};
    std::array<engine::Sprite*, 7> bubbles{};
    EyeFollow eyeFollow;  // the lens looks towards a moving finger

    static constexpr size_t kGroupAEnd = 2;
    // An effect's opacity above which it counts as painted (or wet).
    static constexpr int kWetAbove = 210;
    // How much one move of the shower, the shampoo rub or the cream raises an effect.
    static constexpr int kPaintStep = 15;
};

}  // namespace plumora
