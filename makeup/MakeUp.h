#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"
#include "toolkit/EyeFollow.h"

namespace plumora {
class HintAnimation;
class ParticleSetup;
}  // namespace plumora

// The make-up, activity 3. A bar along the bottom edge shows the nine categories (blush, earrings,
// lipstick, eye colour, eye shadow, eyelashes, eyebrows, hairstyle, hair dye) on four pages;
// an icon opens the item panel of its category, whose items put their picture on the girl at
// once and take it off again at the second tap. The dye is chosen from ten bottles and sprayed
// onto two grey hair layers with the finger. Every choice goes into the shared makeover
// selections, so the dress-up and the next visit show the same face and hair.
//
// The visit is complete once each of the nine categories has been used (the dye sprayed to the
// full): a burst, a voice and the settings panel's next button pulsing, once per visit.
//
// Timeline after building: touches off for 2.75 s; 1.0 s welcome voice; 1.5 s back key armed.
class MakeUp : public plumora::ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "make-up";
    static MakeUp* create() { return plumora::CreateScreen<MakeUp>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<MakeUp>(); }
    bool init() override;
    const char* className() const override { return "MakeUp_View"; }

    // ---- scene and girl ----
    void createCharacter();
    void viewStart(float dt);
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // ---- bar and item panel ----
    void Back_ground_setup();
    void CreateRightPanel();
    void onClickBottomPanel(engine::MenuItem* icon);
    void RightPanelEntryEffect(int category);
    void HideItems();
    void onClickNextPrevious(engine::MenuItem* arrow);
    void onClickUpDown(engine::MenuItem* arrow);
    void onClickBottomClose(engine::MenuItem* button);
    void setAllowedClick(float dt);

    // ---- items ----
    // The handler of every item of categories 1 to 8 (blush to hairstyle): puts the item on, or
    // takes it off when it is the one on.
    void ItemAction(int category, engine::MenuItem* item);
    void level_complete(float dt);
    void playRandomCompliment(float dt);
    // The voice has ended: the next one may play, the completion voice first if it waits.
    void freeVoice(float dt);

    // ---- hair dye ----
    void DyeSetUp();
    void HairDyeAction(engine::MenuItem* bottle);
    void SprayStep();
    void SprayEnd();

    // The progress members by name for the dump's screen and QA.
    nlohmann::json describeProgress() const override;

    static constexpr int kCategoryCount = 9;
    static constexpr int kMaxItems = 10;
    static constexpr int kPageCount = 4;
    static constexpr int kHairCategory = 8, kDyeCategory = 9;
    static constexpr int kCategoryPrevTag = 5001, kCategoryNextTag = 5002;
    static constexpr int kItemPrevTag = 5003, kItemNextTag = 5004;
    static constexpr float kParkedAt = 10000;
    // sprayState
    static constexpr int kNoDyeJob = 0, kSpraying = 2, kDyeFinished = 3;
    static constexpr const char* kWelcomeVoice = "TIME FOR THE MAKE OVER .mp3";
    static constexpr const char* kCompleteVoice = "I LOOK VERY BEAUTIFUL NOW .mp3";
    static constexpr const char* kSpraySound = "HS_pink cream.mp3";
    static constexpr const char* kEntrySound = "entry effect.mp3";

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
    plumora::EyeFollow eyeFollow;  // the lens looks towards a moving finger
    float clickLockBase = 0.5f;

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

    // ---- progress, by category [1..9] ----
    int categoryPage = 1;
    int currentCategory = 0;
    std::array<int, kCategoryCount + 1> selectedItem{};
    std::array<int, kCategoryCount + 1> applyPending{};
    std::array<int, kCategoryCount + 1> categoryDone{};
    bool clickLocked = false;
    unsigned voiceId = 0;
    // The completion voice waits for a compliment that is still playing.
    bool completeVoicePending = false;

    // ---- dye ----
    // The bottles' colours, by bottle number [1..10].
    static constexpr std::array<engine::Color3B, kMaxItems + 1> dyeColours = {{{255, 255, 255},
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
    int sprayState = kNoDyeJob;
    unsigned spraySoundId = 0;
    // The bottle whose colour is on the grey layers (being sprayed or finished); it becomes the
    // stored isDyeApply only when the spraying finishes.
    int dyeBottle = 0;

private:
    engine::MenuItemImage* makeArrow(const char* file, int tag, uint8_t opacity,
                                     engine::MenuItem::Callback callback);
    void showBarPage(bool slideIn);
    void showItemPage(int page);
    void lockClicks(float seconds);
    void bounce(engine::Node* node, float scale);
    // The bottles stop pulsing and stand at their own scale.
    void stopBottlePulses();
    void pulseBottle(int bottle);
    void startDye(int bottle);
    // The grey layers as the shared state has them: dyed in the stored colour, or hidden.
    void showStoredDye();
    void playCompleteVoice();
    // Where a girl's layer is seen, in the particle layer's space: its burst marks that spot.
    engine::Vec2 burstPointOf(const engine::Sprite* layer) const;
};
