#pragma once

#include <array>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"
#include "spa/SpaProgress.h"
#include "spa/SpaTool.h"
#include "spa/SpaToolRow.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/PictureBlink.h"

namespace plumora {

// The spa: the girl's face under a head towel, dirty, dotted, with nine pimples and untidy
// brows. Fourteen tools on five panel pages clean it: two masks painted and showered off, four
// towels that wipe the water drops, a steamer, two cucumber slices on the eyes and a shower to
// wash them off, tweezers for the brow hairs and a pimple remover. Thirteen steps, recorded in
// progress, finish the spa: a big burst and the pulsing next button.
//
// Tools are picked up from their panel sprites, follow the finger (one finger holds one tool),
// and are parked far off-screen when they are put back (the rows of tools()). Tools test their
// boxes against the face layers' boxes as each node reports them, without converting between
// the squeezed character layer and the scene; only the pimples are converted.
class Spa : public ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "spa";
    static Spa* create() { return plumora::CreateScreen<Spa>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<Spa>(); }
    bool init() override;
    const char* className() const override { return "Spa_View"; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // The tools in the order a touch on the panel tests them; the first that the finger is on
    // and whose conditions hold is taken.
    static std::span<const SpaToolRow> tools();
    // The row of `tool`; null for SpaTool::None.
    static const SpaToolRow* findTool(SpaTool tool);

    // ---- nodes ----
    plumora::ParticleSetup* stepSparkles = nullptr;
    plumora::ParticleSetup* finalSparkles = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* menuButton = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* nextButton = nullptr;  // the tool panel's next page
    engine::Sprite* prevButton = nullptr;  // the tool panel's previous page

    engine::Sprite* eyeWhite = nullptr;
    engine::Sprite* eyeBall = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* headTowel = nullptr;
    engine::Sprite* eyeBrow = nullptr;
    engine::Sprite* eyeUpper = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* eyeLash = nullptr;
    engine::Sprite* dirtLayer = nullptr;
    engine::Sprite* dotsLayer = nullptr;
    engine::Sprite* blueMask = nullptr;
    engine::Sprite* pinkMask = nullptr;
    std::array<engine::Sprite*, 9> pimples{};
    std::array<engine::Sprite*, 9> pimpleMarkers{};
    std::array<engine::Sprite*, 36> waterDrops{};  // set s (1 to 4) is [9 (s - 1), 9 s)
    std::array<engine::Sprite*, 5> leftHairs{};
    std::array<engine::Sprite*, 5> rightHairs{};
    engine::Sprite* leftBrowMarker = nullptr;
    engine::Sprite* rightBrowMarker = nullptr;

    // panel sprites (index 0 unused where the tools count from 1)
    std::array<engine::Sprite*, 5> towelPanels{};
    std::array<engine::Sprite*, 4> showerPanels{};
    std::array<engine::Sprite*, 3> cucumberPanels{};
    engine::Sprite* blueMaskPanel = nullptr;
    engine::Sprite* blueMaskBrush = nullptr;
    engine::Sprite* pinkMaskPanel = nullptr;
    engine::Sprite* pinkMaskBrush = nullptr;
    engine::Sprite* steamPanel = nullptr;
    engine::Sprite* cucumberPlate = nullptr;
    engine::Sprite* tweezersPanel = nullptr;
    engine::Sprite* pimpleRemoverPanel = nullptr;
    // in the hand
    engine::Sprite* probe = nullptr;  // the invisible point of the held tool that meets the face
    engine::Sprite* showerInHand = nullptr;
    engine::Sprite* towelInHand = nullptr;
    engine::Sprite* steamInHand = nullptr;
    engine::Sprite* blueBrushInHand = nullptr;
    engine::Sprite* pinkBrushInHand = nullptr;
    std::array<engine::Sprite*, 3> cucumberSlices{};
    engine::Sprite* tweezersInHand = nullptr;
    engine::Sprite* pimpleRemoverInHand = nullptr;
    engine::ParticleSystem* browFall = nullptr;
    engine::ParticleSystem* pimplePop = nullptr;
    engine::ParticleSystem* steamSmoke = nullptr;
    engine::ParticleSystem* showerSpray = nullptr;

    // ---- panel, touch and sound state ----
    SpaTool currentTool = SpaTool::None;
    int heldFinger = -1;  // the finger that holds currentTool
    int toolPage = 1;
    bool soundGuard = false;
    unsigned rubSoundId = 0;
    unsigned showerSoundId = 0;

    SpaProgress progress;

    static constexpr const char* kBlinkKey = "blink";
    // The one-shot callback that lowers soundGuard 0.8 s after a rubbing sound started.
    static constexpr const char* kSoundGuardKey = "lowerSoundGuard";
    // Every frame while the first or second shower is held: its mask washes off.
    static constexpr const char* kShowerKey = "washOffMask";
    static constexpr float kParked = 150000;
    static constexpr size_t kDropsPerSet = 9;
    static constexpr int kHintZOrder = 120;  // over the tools and the settings panel

protected:
    // The progress by name, with the tool in the hand, the page, the sound guard, the masks'
    // opacities and "spaFinished".
    nlohmann::json describeProgress() const override;
    // Left alone, the child is shown the tool that comes next: on another page of the panel, the
    // hand blinks on the page arrow that leads there ("next page", "previous page"); on this
    // page, the hand travels from the tool to the face, or for a towel to a drop still there,
    // which a ring marks ("drop"). Nothing while a tool is in the hand or a page turns.
    const char* showIdleHint() override;
    void hideIdleHint() override;

private:
    static constexpr const char* kTweezersOpen = "Spa_Twizzers_open.png";
    static constexpr const char* kTweezersClosed = "Spa_Twizzers_closed.png";

    // ---- the girl ----
    void createCharacter();
    void playWelcome();
    void closeEyes();
    // A blink now, and the next ones 4 to 6 s apart (drawn anew).
    void restartBlink();

    // ---- the tool panel ----
    void addTools();
    void hideTools();
    void showPage();
    void popIn(engine::Sprite* sprite);
    bool turnPage(engine::Sprite* button, int step);

    // ---- the touch cycle ----
    void pickUp(const SpaToolRow& tool);
    // The one way a held tool leaves the hand when the finger lifts or the page turns.
    void putToolBack();
    // Every frame: the pages not shown lose their unfinished work; the finished spa is
    // celebrated once.
    void update();
    void resetAwayPages();

    // ---- the tools' hooks (tools()) ----
    void clearUnpaintedMask(const SpaToolRow& tool);
    void startShower(const SpaToolRow& tool);
    void forgetWashedSlices(const SpaToolRow& tool);
    void showBrowMarkers(const SpaToolRow& tool);
    void showPimpleMarkers(const SpaToolRow& tool);
    void moveBrush();
    void moveShower();
    void moveTowel();
    void moveSteamer();
    void moveSlice();
    void moveShowerOverSlices();
    void moveTweezers();
    void movePimpleRemover();
    void dimDryTowel(const SpaToolRow& tool);
    void parkMaskShower(const SpaToolRow& tool);
    void parkSliceShower(const SpaToolRow& tool);
    void parkSteam(const SpaToolRow& tool);
    void openEyesIfUncovered(const SpaToolRow& tool);
    void hideBrowMarkers(const SpaToolRow& tool);
    void hidePimpleMarkers(const SpaToolRow& tool);

    // ---- idle guidance ----
    // The first page whose tools have a step left (0: none).
    int pageWithWorkLeft() const;
    // The first row of that page whose comesNext holds; null when every step is done.
    const SpaToolRow* toolComingNext() const;
    engine::Vec2 hintPointOf(const SpaToolRow& tool) const;
    // A point of the character layer in this layer's space, where the hint layer draws.
    engine::Vec2 fromCharacterLayer(engine::Vec2 point) const;
    // The rows' comesNext.
    bool maskUnfinished(const SpaToolRow& tool) const;
    bool maskOnOrFaceDry(const SpaToolRow& tool) const;
    bool stepLeftOrFaceDry(const SpaToolRow& tool) const;
    bool sliceToLay(const SpaToolRow& tool) const;
    bool slicesOnOrFaceDry(const SpaToolRow& tool) const;
    bool stepLeft(const SpaToolRow& tool) const;

    // ---- what the treatments share ----
    void washOffMask();
    void finishShower(int set, engine::Sprite* mask, bool& onFace, bool complete, SpaTool brushStep,
                      SpaTool showerStep, engine::Sprite* washedLayer, const char* voice);
    void placeShower();
    void parkShower();
    void layOnEye(int slice, int eye, engine::Vec2 restAt);
    void washSliceOff(int slice);
    void pluck(engine::Sprite* hair, bool& plucked, engine::Sprite* marker);
    void playGuardedSound(const char* file);
    void playLoopingSound(const char* file, unsigned& id);
    void sparkleForStep();
    void showDropSet(int set, bool shown);
    bool dropSetVisible(int set) const;
    void wetFace(int set);

    PictureBlink blink_;
    HintAnimation* hintLayer_ = nullptr;  // made by the first hint, kept for the later ones
};

}  // namespace plumora
