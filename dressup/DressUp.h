#pragma once

#include <array>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dressup/DressUpProgress.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"
#include "gameui/PraiseVoice.h"
#include "toolkit/EyeFollow.h"

namespace plumora {
class ParticleSetup;
}  // namespace plumora

namespace plumora {

// The dress-up and the end of the makeover chain. The girl arrives with the look the earlier
// activities left in the shared selections (face, hair and dye from the make-up, clothes from an
// earlier dress-up visit) and is dressed from ten wardrobe categories of ten items each (the rows
// of DressUpCategory): a strip of categories on the left, the selected category's items on the
// right, five at a time with arrows. Tapping an item wears it (a copy flies onto her, a sparkle,
// sometimes a voice); tapping the worn item again takes it off. The done button finishes the
// look whenever the player likes; then a share button saves her picture and hands it to the
// host's share sheet, and the done button, now a menu button, leads back to the activity
// selection.
//
// Timeline after building: touches off; the wardrobe slides in at once; 1.0 s welcome voice;
// 1.5 s back key armed; 2.69 s touches on.
class DressUp : public ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "dress-up";
    static DressUp* create() { return plumora::CreateScreen<DressUp>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<DressUp>(); }
    bool init() override;
    const char* className() const override { return "DressupView"; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // The wardrobe and progress members by name for the dump's screen.
    nlohmann::json describeProgress() const override;
    // The panel's share or the finished look's own share button still wobbling.
    bool sharing() const override;

    // ---- nodes ----
    plumora::ParticleSetup* particleLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* doneButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::Sprite* backHairSprite = nullptr;
    engine::Sprite* backDyeSprite = nullptr;
    engine::Sprite* eyeWhiteSprite = nullptr;
    engine::Sprite* eyeLensSprite = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* eyeUpperSprite = nullptr;
    engine::Sprite* eyebrowSprite = nullptr;
    engine::Sprite* eyeLinerSprite = nullptr;
    engine::Sprite* eyeLashSprite = nullptr;
    engine::Sprite* frontHairSprite = nullptr;
    engine::Sprite* frontDyeSprite = nullptr;
    engine::Sprite* lipsBackSprite = nullptr;
    engine::Sprite* lipsSprite = nullptr;
    engine::Sprite* bagSprite = nullptr;
    engine::Sprite* blushSprite = nullptr;
    engine::Sprite* earringSprite = nullptr;
    engine::Sprite* eyeShadowSprite = nullptr;
    engine::Sprite* handRingSprite = nullptr;
    engine::Sprite* necklaceSprite = nullptr;
    engine::Sprite* socksSprite = nullptr;
    engine::Sprite* shoesSprite = nullptr;
    engine::Sprite* bottomSprite = nullptr;
    engine::Sprite* topSprite = nullptr;
    engine::Sprite* dressSprite = nullptr;
    std::array<engine::Sprite*, 11> flyingItems{};  // by category 1..10; [0] unused
    plumora::EyeFollow eyeFollow;                   // the lens looks towards a moving finger

    std::array<engine::Sprite*, 11> categoryButtons{};  // by category 1..10; [0] unused
    engine::Sprite* categoryUpArrow = nullptr;
    engine::Sprite* categoryDownArrow = nullptr;
    engine::Sprite* categoryArea = nullptr;
    engine::Sprite* itemUpArrow = nullptr;
    engine::Sprite* itemDownArrow = nullptr;
    engine::Sprite* itemPanel = nullptr;
    // thumbnails[k][i - 1]: item i of category k (1..10); [0] unused.
    std::array<std::array<engine::Sprite*, 10>, 11> thumbnails{};

    DressUpProgress progress;
    // A compliment after a pick or a category's own voice, one at a time.
    PraiseVoice voice{*this};

    static constexpr int kCategories = DressUpProgress::kCategoryCount;
    static constexpr int kItems = 10;
    static constexpr int kDress = 1, kHair = 2, kTop = 3, kBottom = 4, kBag = 5, kHandRing = 6,
                         kNecklace = 7, kEarring = 8, kSocks = 9, kShoes = 10;
    static constexpr float kTouchGateSeconds = 2.69f;
    static constexpr float kParkedAt = 10000;
    static constexpr const char* kWelcomeVoice = "TIME TO DRESS UP NOW.mp3";
    static constexpr const char* kReadyVoice = "HEY I AM COMPLETELY READY NOW .mp3";
    static constexpr const char* kSparkleSound = "dress up sparkle.mp3";
    static constexpr const char* kArrowSound = "up down arrow.mp3";
    static constexpr const char* kDoneImage = "Setting_done.png";
    static constexpr const char* kMenuImage = "Setting_menu.png";

protected:
    // Points at what is left with a pulse (see docs/architecture.md for the names); once every
    // category is tried, at the done button, whose own pulse is the hint.
    const char* showIdleHint() override;
    void hideIdleHint() override;

private:
    void buildScene();
    // Builds every layer of the girl into the character layer, with the pictures, visibility
    // and dye that the shared selections say.
    void dressFromSelections();
    void buildCategoryStrip();
    void buildItemStrip();

    // The shown category's first five items slide in.
    void slideItemsIn();
    // The shown category's items go.
    void hideItems();
    // A list of ten shows its entries 6–10 (`secondHalf`) or 1–5, each at `shownScale`.
    void showHalf(std::span<engine::Sprite* const> list, bool secondHalf, engine::Vec2 shownScale);
    // A tap on `arrow`, when it is lit and hit: `list` turns to the half it shows, `other` lights.
    bool tapArrow(engine::Sprite* arrow, engine::Sprite* other,
                  std::span<engine::Sprite* const> list, bool down, engine::Vec2 shownScale);
    void selectCategory(engine::Sprite* button);
    // Shows or hides the item panel and the strips' arrows; shown, the wardrobe is as it starts.
    void setToolsVisible(bool visible);

    // The item tap on the shown thumbnails `list`.
    void wearTappedItem(std::span<engine::Sprite* const> list);
    void takeOff(int category);
    void wear(int category, int item, engine::Sprite* thumbnail);

    void donePressed();
    void sharePressed();

    // The ten thumbnails of the shown category, the ten category buttons, and the half of such a
    // list that its arrows show.
    std::span<engine::Sprite* const> categoryThumbnails() const;
    std::span<engine::Sprite* const> buttons() const;
    static std::span<engine::Sprite* const> ShownHalf(std::span<engine::Sprite* const> list,
                                                      bool secondHalf);

    // The hint's pulse on `target`, called `name`; null while the target still moves.
    const char* pulseHint(engine::Node* target, const char* name);
    // A tap on what the hint points at is a step towards finishing.
    void followHint(const engine::Node* tapped);

    engine::Node* hintTarget_ = nullptr;
    engine::Vec2 hintScale_;  // the target's scale before its pulse
};

}  // namespace plumora
