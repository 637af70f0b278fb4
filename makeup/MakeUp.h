#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"
#include "gameui/PraiseVoice.h"
#include "makeup/MakeUpProgress.h"
#include "toolkit/EyeFollow.h"

namespace plumora {
class HintAnimation;
class ParticleSetup;
}  // namespace plumora

namespace plumora {

struct MakeUpCategory;

// The make-up. A bar along the bottom edge shows the nine categories (blush, earrings, lipstick,
// eye colour, eye shadow, eyelashes, eyebrows, hairstyle, hair dye) on four pages; an icon opens
// the item panel of its category, whose items put their picture on the girl at once and take it
// off again at the second tap. The dye is chosen from ten bottles and sprayed onto two grey hair
// layers with the finger. Every choice goes into the shared makeover selections, so the dress-up
// and the next visit show the same face and hair. The categories are the rows of MakeUpCategory.
//
// The visit is complete once each of the nine categories has been used (the dye sprayed to the
// full): a burst, a voice and the settings panel's next button pulsing, once per visit.
//
// Timeline after building: touches off for 2.75 s; 1.0 s welcome voice; 1.5 s back key armed.
class MakeUp : public ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "make-up";
    static MakeUp* create() { return plumora::CreateScreen<MakeUp>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<MakeUp>(); }
    bool init() override;
    const char* className() const override { return "MakeUp_View"; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // ---- the categories' hooks (MakeUpCategory) ----
    // Puts item `item` of `category` on the girl, or takes it off when it is the one on.
    void toggleItem(int category, engine::MenuItem* item);
    // The dye's panel opens: the hand shows the spray's way, the bottle on her hair (or the first)
    // pulses and, unless one is being sprayed or finished, waits to be sprayed.
    void offerDye();
    // A bottle tapped: its colour starts over on the grey layers.
    void chooseBottle(int category, engine::MenuItem* bottle);
    // The finger moved while a dye waits: the can follows it and the colour grows where it sprays.
    void sprayStep();
    // The finger lifted while a dye waits: the can goes back, the hand shows the way again.
    void liftSpray();

    // The progress members by name for the dump's screen and QA.
    nlohmann::json describeProgress() const override;

    static constexpr int kCategoryCount = MakeUpProgress::kCategoryCount;
    static constexpr int kMaxItems = 10;
    static constexpr int kPageCount = 4;
    static constexpr int kHairCategory = 8, kDyeCategory = 9;
    static constexpr int kCategoryPrevTag = 5001, kCategoryNextTag = 5002;
    static constexpr int kItemPrevTag = 5003, kItemNextTag = 5004;
    static constexpr float kParkedAt = 10000;
    static constexpr int kNoDyeJob = MakeUpProgress::kNoDyeJob;
    static constexpr int kSpraying = MakeUpProgress::kSpraying;
    static constexpr int kDyeFinished = MakeUpProgress::kDyeFinished;
    static constexpr const char* kWelcomeVoice = "TIME FOR THE MAKE OVER .mp3";
    static constexpr const char* kCompleteVoice = "I LOOK VERY BEAUTIFUL NOW .mp3";
    static constexpr const char* kSpraySound = "HS_pink cream.mp3";
    static constexpr const char* kEntrySound = "entry effect.mp3";
    // The bottles' colours, by bottle number [1..10].
    static constexpr std::array<engine::Color3B, kMaxItems + 1> kDyeColours = {{{255, 255, 255},
                                                                                {139, 57, 182},
                                                                                {249, 46, 164},
                                                                                {8, 156, 58},
                                                                                {55, 208, 235},
                                                                                {48, 69, 188},
                                                                                {127, 69, 34},
                                                                                {212, 25, 86},
                                                                                {207, 57, 43},
                                                                                {255, 0, 0},
                                                                                {252, 186, 25}}};

    // ---- nodes ----
    plumora::ParticleSetup* particleLayer = nullptr;
    plumora::HintAnimation* hintLayer = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* hairBackSprite = nullptr;
    engine::Sprite* dyeBackHair = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* lipsBackSprite = nullptr;
    engine::Sprite* lipsSprite = nullptr;
    engine::Sprite* eyebrowSprite = nullptr;
    engine::Sprite* hairFrontSprite = nullptr;
    engine::Sprite* dyeFrontHair = nullptr;
    engine::Sprite* eyeWhiteSprite = nullptr;
    engine::Sprite* eyeUpperSprite = nullptr;
    engine::Sprite* eyeLensSprite = nullptr;
    engine::Sprite* eyeClosedSprite = nullptr;
    engine::Sprite* eyeShadowSprite = nullptr;
    engine::Sprite* eyeLinerSprite = nullptr;
    engine::Sprite* eyeLashSprite = nullptr;
    engine::Sprite* blushSprite = nullptr;
    engine::Sprite* earringSprite = nullptr;
    engine::Sprite* sprayTool = nullptr;
    EyeFollow eyeFollow;  // the lens looks towards a moving finger

    engine::Sprite* bottomPanel = nullptr;
    engine::MenuItemImage* categoryPrevButton = nullptr;
    engine::MenuItemImage* categoryNextButton = nullptr;
    engine::Menu* categoryArrowMenu = nullptr;
    std::array<engine::MenuItemImage*, kCategoryCount + 1> categoryIcons{};  // [1..9]
    engine::Menu* categoryMenu = nullptr;
    engine::Sprite* itemPanel = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    engine::MenuItemImage* itemPrevButton = nullptr;
    engine::MenuItemImage* itemNextButton = nullptr;
    // [category 1..9][item 1..10]; the hairstyle has no item 10 (null)
    std::array<std::array<engine::MenuItemImage*, kMaxItems + 1>, kCategoryCount + 1> itemButtons{};
    std::array<engine::Menu*, kCategoryCount + 1> itemMenus{};  // [1..9]

    MakeUpProgress progress;
    // A compliment after a pick, the spray's hiss and the completion voice, one at a time.
    PraiseVoice voice{*this};

protected:
    // Points the ring of the hint layer at what is left (see docs/architecture.md for the names).
    const char* showIdleHint() override;
    void hideIdleHint() override;

private:
    void createCharacter();
    void buildCategoryBar();
    void buildItemPanel();
    engine::MenuItemImage* makeArrow(const char* file, int tag, uint8_t opacity,
                                     engine::MenuItem::Callback callback);

    void tapCategoryIcon(engine::MenuItem* icon);
    void showItemPanel(int category);
    void hideItems();
    void turnBarPage(engine::MenuItem* arrow);
    void turnItemPage(engine::MenuItem* arrow);
    void closeItemPanel();
    void showBarPage(bool slideIn);
    void showItemPage(int page);
    void lockClicks(float seconds);
    void bounce(engine::Node* node, float scale);
    // The category whose panel opened last; null before the first.
    const MakeUpCategory* currentRow() const;

    // Marks `category` used on this visit and checks for completion a moment later.
    void noteUsed(int category);
    void completeIfAllUsed();

    // The bottles stop pulsing and stand at their own scale.
    void stopBottlePulses();
    void pulseBottle(int bottle);
    void startDye(int bottle);
    // The grey layers as the shared state has them: dyed in the stored colour, or hidden.
    void showStoredDye();
    // The can leaves her hair and the settings panel comes back.
    void parkSprayTool();
    // Where a girl's layer is seen, in the particle layer's space: its burst marks that spot.
    engine::Vec2 burstPointOf(const engine::Sprite* layer) const;

    // The ring on `target`, called `name`; null while the target still moves.
    const char* pointAt(engine::Node* target, const char* name);
    // A tap on what the hint points at is a step towards finishing.
    void followHint(const engine::Node* tapped);

    unsigned spraySoundId_ = 0;
    bool panelOpen_ = false;
    const engine::Node* hintTarget_ = nullptr;
};

}  // namespace plumora
