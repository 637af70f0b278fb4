#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"
#include "hairsalon/SalonGirl.h"
#include "hairsalon/SalonProgress.h"
#include "hairsalon/SalonSounds.h"
#include "hairsalon/SalonTool.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

namespace plumora {

// The hair salon, the start of a new makeover. The girl sits in a salon chair under a cape; six
// tools on two pages of the tool strip wash her hair (shower, shampoo and a rubbing hand, cream),
// dry it (blow dryer), cut it (scissors) and make it shine (spray). Tools (the rows of tools())
// are picked up from their icons, follow the finger, change the opacity of effect sprites on the
// girl where they touch them, and fly home when the finger lifts or their step ends by itself.
//
// Nothing is scripted: `progress` records what has been done, and every finished step schedules
// the completion check, which finishes the visit once every step is done.
//
// Timeline after building: touches off; 1.0 s welcome voice; 1.5 s back key armed; 2.0 to
// 2.7 s the tool panel springs up; 3.19 s touches on.
class HairSalon : public ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "hair salon";
    static HairSalon* create() { return CreateScreen<HairSalon>(); }
    static engine::Scene* scene() { return SceneWithScreen<HairSalon>(); }
    bool init() override;
    const char* className() const override { return "HairSalon"; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // Finishes the visit, once, when every step is done; gives the page buttons back unless the
    // rubbing hand is out.
    void checkCompletion();

    // ---- nodes ----
    ParticleSetup* particleLayer = nullptr;
    HintAnimation* hintLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    SalonGirl girl;
    engine::Sprite* showerArea = nullptr;  // where the shower's water falls (parked otherwise)
    engine::ParticleSystem* showerParticle = nullptr;
    engine::Sprite* rubHand = nullptr;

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

    // ---- tool strip and touch state ----
    int heldTool = 0;  // 0: none
    int toolPage = 1;  // 1 or 2; kHandPage while the rubbing hand is out
    bool pageClickBlocked = false;

    SalonProgress progress;
    SalonSounds sounds{*this};

    static constexpr int kToolCount = 6;
    static constexpr int kCreamTool = 1, kShampooTool = 2, kShowerTool = 3, kSprayTool = 4,
                         kScissorsTool = 5, kDryerTool = 6;
    static constexpr int kHandPage = 4;
    static constexpr int kPrevTag = 5001, kNextTag = 5002;
    static constexpr float kTouchGateSeconds = 3.19f;
    static constexpr float kAfterReturnPause = 0.3f;  // touches off once a tool is back
    static constexpr float kParkedAt = 10000;
    static constexpr const char* kWelcomeVoice = "HS_TIME TO TAKE UP THE HAIR TREATMENT.mp3";
    static constexpr const char* kCompleteVoice = "HS_I LOOK VERY BEAUTIFUL NOW .mp3";

protected:
    // The progress, the tool strip's state and the sound guards by their names for the dump.
    nlohmann::json describeProgress() const override;
    // The idle guidance points at the tool the visit needs next, with the hint hand blinking
    // over its icon ("shower", "dryer": the tools' names), or over the page button that leads to
    // it ("next page", "previous page"); while the rubbing hand is out it names "hand", at
    // which the salon's own hint hand already blinks. Null while a tool or the rubbing hand is
    // held, a page turns or the touches are off.
    const char* showIdleHint() override;
    void hideIdleHint() override;

private:
    // What the hint hand was before the guidance took it, given back when the hint goes.
    struct HintHandBefore {
        engine::Vec2 position;
        float scaleX, scaleY, rotation;
        uint8_t opacity;
        bool visible;
    };

    // The tools by number - 1 (SalonTools.cpp).
    static std::span<const SalonTool> tools();
    static const SalonTool& tool(int number);

    void buildToolPanel();
    void enterToolPanel();
    void turnPage(engine::MenuItem* button);

    // The one tool cycle: picked up from its icon, held at the finger, put back.
    void pickUp(int tool);
    void putToolBack();
    // Puts the held tool back `seconds` from now (the end of a step's path), replacing a return
    // still pending.
    void putToolBackIn(float seconds);
    void releaseHand();
    // A spent tool (its icon dimmed: the scissors after the cut) can no longer be used.
    bool isSpent(int tool) const;
    void scheduleCompletionCheck(float delay);
    // The tool the visit needs next, in the order of its steps; 0 when none is left.
    int nextTool() const;
    // The hint hand blinking above `target`, pointing down at it.
    void pointAt(const engine::Node* target);

    // Places in design units, and the pace of a tool's return.
    static constexpr engine::Vec2 kHandHome{506, 783};  // the rubbing hand's
    static constexpr engine::Vec2 kHandHint{548, 766};  // the hint hand's beside it
    static constexpr engine::Vec2 kShowerParticleAt{650, 285};
    static constexpr float kReturnSeconds = 0.2f;

    // ---- the tools' hooks (SalonTools.cpp) ----
    void pickUpCream();
    void spreadCream();
    void putBackCream();
    void pickUpShampoo();
    void pourShampoo();
    void pourDrop(size_t drop);
    void rubShampoo();
    void pickUpShower();
    void wetAndRinse();
    void putBackShower();
    void pickUpSpray();
    void sprayHair();
    void pickUpScissors();
    void cutHair();
    void cutSecondLock();
    void putBackScissors();
    void blowDry();
    void dryTick();
    void putBackDryer();

    std::optional<HintHandBefore> hintHandBefore_;  // set while the guidance holds the hint hand
};

}  // namespace plumora
