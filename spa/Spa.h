#pragma once

#include <array>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "gameui/ActivityScreen.h"

namespace plumora {
class ParticleSetup;
}  // namespace plumora

// The tools, in the value `currentTool` holds while one is in the hand (0: none).
enum SpaTool : int {
    NoTool = 0,
    BlueMaskBrush = 1,
    Towel1,
    Shower1,
    PinkMaskBrush,
    Towel2,
    Shower2,
    Steamer,
    Towel3,
    CucumberSlice1,
    CucumberSlice2,
    Towel4,
    Shower3,
    Tweezers,
    PimpleRemover,
};
inline constexpr int kSpaToolCount = 14;

// The spa, activity 2: the girl's face under a head towel, dirty, dotted, with nine pimples and
// untidy brows. Fourteen tools on five panel pages clean it: two masks painted and showered off,
// four towels that wipe the water drops, a steamer, two cucumber slices on the eyes and a shower
// to wash them off, tweezers for the brow hairs and a pimple remover. Thirteen steps, recorded in
// stepDone, finish the spa: a big burst and the pulsing next button.
//
// Tools are picked up from their panel sprites, follow the finger (one finger holds one tool),
// and are parked far off-screen when they are put back. Tools test their boxes against the face
// layers' boxes as each node reports them, without converting between the squeezed character
// layer and the scene; only the pimples are converted.
class Spa : public plumora::ActivityScreen {
public:
    // Its name in the chain of activities.
    static constexpr const char* kName = "spa";
    static Spa* create() { return plumora::CreateScreen<Spa>(); }
    static engine::Scene* scene() { return plumora::SceneWithScreen<Spa>(); }
    bool init() override;
    const char* className() const override { return "Spa_View"; }

    // ---- scene and girl ----
    void createCharacter();
    void EyeBlink();
    void EntrySound(float dt);
    void closeEyes();
    void restartBlink();

    // ---- tool panel ----
    void create_all_tools();
    void Hide_Tools();
    void Show_Tools();

    // ---- touches and progress ----
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    // Every frame: the pages not shown lose their unfinished work; the finished spa is
    // celebrated once.
    void update(float dt);
    // The shower in the hand washes off its mask (finishShower with that shower's set).
    void finishCurrentShower(float dt);
    // The progress members by name for the dump's screen and QA.
    nlohmann::json describeProgress() const override;

    // ---- treatments (touch moves of the held tool) ----
    void brushMove();
    void showerMove();
    void towelMove();
    void steamerMove();
    void cucumberMove();
    void shower3Move();
    void tweezersMove();
    void pimpleRemoverMove();

    // ---- nodes ----
    plumora::ParticleSetup* stepSparkles = nullptr;
    plumora::ParticleSetup* finalSparkles = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* menuButton = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* prevButton = nullptr;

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
    engine::Sprite* probe = nullptr;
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

    // ---- panel and touch state ----
    int currentTool = NoTool;
    int heldFinger = -1;  // the finger that holds currentTool
    int toolPage = 1;

    // ---- progress ----
    std::array<bool, kSpaToolCount + 1> stepDone{};  // by SpaTool; [0] unused
    bool spaFinished = false;
    bool soundGuard = false;
    unsigned rubSoundId = 0;
    unsigned showerSoundId = 0;
    bool blueMaskOnFace = false, pinkMaskOnFace = false;
    bool blueMaskComplete = false, pinkMaskComplete = false;
    int wipeCount = 0;
    int steamCount = 0;
    bool leftEyeCovered = false, rightEyeCovered = false;
    std::array<int, 3> sliceEye{};  // by slice 1, 2: 0 none, 1 left eye, 2 right eye
    int slicesOnEyes = 0;
    std::array<bool, 3> sliceRemoved{};  // by slice 1, 2
    std::array<bool, 5> leftHairPlucked{}, rightHairPlucked{};
    int hairsPlucked = 0;  // 11 once the tweezers' step is finished
    int pimplesRemoved = 0;

    // The thirteen steps (CucumberSlice2 shares CucumberSlice1's).
    bool allStepsDone() const;

    static constexpr const char* kBlinkKey = "EyeBlink";
    // The one-shot callback that lowers soundGuard 0.8 s after a rubbing sound started.
    static constexpr const char* kSoundManageKey = "Sound_Manage";
    static constexpr const char* kShowerKey = "finishCurrentShower";
    static constexpr float kParked = 150000;

    // One tool's row: how it is picked up, moved and put back.
    struct Tool;

private:
    const Tool* toolRow(int tool) const;
    void pickUp(const Tool& tool);
    void putToolBack();
    bool turnPage(engine::Sprite* button, int step);
    void popIn(engine::Sprite* sprite);
    void guardedSound(const char* file);
    void loopingSound(const char* file, unsigned& id);
    void stepSparkle();
    void showDropSet(int set, bool shown);
    bool dropSetVisible(int set) const;
    void wetFace(int set);
    void placeShower();
    void parkShower();
    void finishShower(int set, engine::Sprite* mask, bool& onFace, bool complete, int brushStep,
                      int showerStep, engine::Sprite* washedLayer, const char* voice);
    void layOnEye(int slice, int eye, engine::Vec2 restAt);
    void washSliceOff(int slice);
    void pluck(engine::Sprite* hair, bool& plucked, engine::Sprite* marker);
    void resetAwayPages();
};
