#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GirlLayers.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"
#include "toolkit/EyeFollow.h"

namespace plumora {
class HintAnimation;
class ParticleSetup;
}  // namespace plumora

// The hair salon, activity 1 and the start of a new makeover. The girl sits in a salon chair
// under a cape; six tools on two panel pages wash her hair (shower, shampoo and a rubbing hand,
// cream), dry it (blow dryer), cut it (scissors) and make it shine (spray). Tools are picked up
// from their icons, follow the finger, change the opacity of effect sprites on the girl where
// they touch them, and fly home when the finger lifts or their step ends by itself.
//
// Nothing is scripted: the progress members below record what has been done, and every finished
// step schedules Level_Complete, which finishes the visit once the hair is shampooed and rinsed,
// creamed and rinsed, dried on at least one side, cut and sprayed.
//
// Timeline after building: touches off; 1.0 s welcome voice; 1.5 s back key armed; 2.0 to
// 2.7 s the tool panel springs up; 3.19 s touches on.
class HairSalon : public plumora::ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "hair salon";
    static HairSalon* create() { return plumora::CreateScreen<HairSalon>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<HairSalon>(); }
    bool init() override;
    const char* className() const override { return "HairSalon"; }

    // ---- scene and girl ----
    void createCharacter();
    void addCutHair();
    void EyeBlink();
    void Stop_Eyeblink();
    void view_start(float dt);
    void OtherSound();

    // ---- tool panel ----
    void CreateBottomPanel();
    void PanelEntryEffect();
    void onClickNextPrevious(engine::MenuItem* button);
    void setAllowedClick(float dt);

    // ---- touch cycle ----
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void move_to_original_place(float dt);

    // ---- steps (touch moves of the held tool) ----
    void showerMove();
    void shampooMove();
    void rubbingMove();
    void creamMove();
    void dryerMove();
    void scissorsMove();
    void sprayMove();
    void Show_Shampoo_Drop();
    void Show_Shampoo_Drop1();
    void decrease_opacity(float dt);
    void cut_hair2();
    void play_sound_spray();

    // ---- progress ----
    void appreciation_sound();
    void Level_Complete(float dt);
    // The progress members by name for the dump's screen and QA.
    nlohmann::json describeProgress() const override;

    // ---- nodes ----
    plumora::ParticleSetup* particleLayer = nullptr;
    plumora::HintAnimation* hintLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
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
    engine::Sprite* frontUpHair = nullptr;
    engine::Sprite* backHair = nullptr;
    std::array<engine::Sprite*, 3> stars{};
    std::array<engine::Sprite*, 10> creams{};
    std::array<engine::Sprite*, 10> waterDrops{};  // group A: [0, 1]; group B: [2, 9]
    std::array<engine::Sprite*, 3> shampooDrops{};
    std::array<engine::Sprite*, 7> bubbles{};
    engine::Sprite* showerArea = nullptr;
    engine::ParticleSystem* showerParticle = nullptr;
    engine::Sprite* rubHand = nullptr;
    plumora::EyeFollow eyeFollow;  // the lens looks towards a moving finger

    engine::Layer* panelLayer = nullptr;
    engine::Sprite* panelSprite = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* prevButton = nullptr;
    engine::Menu* pageMenu = nullptr;
    std::array<engine::Sprite*, 6> toolSprites{};   // icon of tool n at [n - 1]
    std::array<engine::Sprite*, 6> inUseSprites{};  // in-use sprite of tool n at [n - 1]
    engine::Sprite* brushSprite = nullptr;
    engine::Sprite* shampooDrip = nullptr;
    engine::Sprite* sprayMist = nullptr;
    engine::Sprite* blowerAir = nullptr;
    engine::Sprite* draggedTool = nullptr;  // keeps pointing at the last tool after its return

    // ---- panel and touch state ----
    int heldTool = 0;  // 0: none
    int toolPage = 1;  // 1 or 2; 4 while the rubbing hand is out
    bool pageClickBlocked = false;

    // ---- progress ----
    int wetStateA = 0, wetStateB = 0;  // 1: the group became wet; 2: a wetting completed
    int dryStateA = 0, dryStateB = 0;  // 1: the group dried; 3: both dried
    int handState = 0;                 // 0 idle, 1 held, 2 shampoo rubbed in
    int creamApplied = 0;
    int creamOnHair = 0;
    int hairIsCut = 0;
    int sprayDone = 0;
    int blowLeftDone = 0, blowRightDone = 0;
    int dryBurstShown = 0;
    bool rinsedAfterShampoo = false;
    bool rinsedAfterCream = false;
    int salonComplete = 0;
    int voiceIndex = 0;

    // ---- sound guards ----
    int showerSoundOn = 0, creamSoundOn = 0, soapSoundOn = 0, blowerSoundOn = 0, spraySoundOn = 0;
    unsigned showerSoundId = 0, creamSoundId = 0, soapSoundId = 0, blowerSoundId = 0,
             spraySoundId = 0, shampooDropSoundId = 0;

    // ---- tunables named by the game ----
    static constexpr int kToolCount = 6;
    static constexpr int kCreamTool = 1, kShampooTool = 2, kShowerTool = 3, kSprayTool = 4,
                         kScissorsTool = 5, kDryerTool = 6;
    static constexpr int kHandPage = 4;
    static constexpr int kPrevTag = 5001, kNextTag = 5002;
    static constexpr float kTouchGateSeconds = 3.19f;
    static constexpr float kParkedAt = 10000;
    static constexpr const char* kWelcomeVoice = "HS_TIME TO TAKE UP THE HAIR TREATMENT.mp3";
    static constexpr const char* kCompleteVoice = "HS_I LOOK VERY BEAUTIFUL NOW .mp3";

    // The sounds that would pile up if every touch move started them. Each guard clears itself
    // by a one-shot callback of its name (Reset_shower_sound, Reset_cream_sound, Reset_Soap_Sound,
    // Reset_blower_sound, Reset_Spray_Sound) after the sound's length.
    enum SoundGuard { ShowerSound, CreamSound, SoapSound, BlowerSound, SpraySound };
    void StartGuardedSound(SoundGuard guard);
    void StopGuardedSound(SoundGuard guard);

    using GirlLayerRow = plumora::GirlLayerRow<HairSalon>;

private:
    engine::Sprite* addEffect(const char* file, engine::Vec2 at, float rotation, int z);
    void pickUp(int tool);
    void hold(int tool);
    void showIconLater(int tool);
    void hairToDefault();
    void blowHair(bool rightSide);
    void scheduleCompletionCheck(float delay);
    void returnToolNow();
    void wetGroup(size_t first, size_t last, int& wetState);
    void pourDrop(size_t drop);
    void dryGroup(size_t first, size_t last, int wetState, int& dryState);
};
