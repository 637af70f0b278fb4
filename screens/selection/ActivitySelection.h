#pragma once

#include <vector>

#include "app/ActivityTile.h"
#include "app/Screen.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace plumora {

class ParticleSetup;

// The activity selection screen: over a sky with drifting clouds, sparkles and swaying trees, an
// animated tile for each activity of the navigation's chain opens it (the game's four: the hair
// salon, the spa, the make-up and the dress-up, see ActivityTiles.h); the home button
// and the back key return to the title screen; the language button opens the language popup.
// The whole screen is drawn at 85 % of its height, anchored at the top.
//
// Timeline after building: touches on at once, buttons popping in; 1.0 s level music, "more"
// button, full-screen advertisement (startMusicAndPromotion); 1.5 s back key armed.
class ActivitySelection : public Screen {
public:
    static ActivitySelection* create() { return CreateScreen<ActivitySelection>(); }
    static engine::Scene* scene() { return SceneWithScreen<ActivitySelection>(); }
    bool init() override;
    const char* className() const override { return "Level_Screen"; }
    // The language popup (null when closed).
    nlohmann::json describeState() const override;

    // The delayed start, once 1.0 s after building.
    void startMusicAndPromotion(float dt);
    // Shuts the screen down and fades to the activity that `activity` builds.
    void leaveToActivity(const SceneBuilder& activity);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    // Closes the language popup; otherwise back to the title screen.
    void onKeyBackClicked() override;

    // The chain's tiles, in chain order: tiles[0] is activity 1's.
    std::vector<ActivityTile> tiles;

    ParticleSetup* particleLayer = nullptr;
    Screen* languagePopup = nullptr;  // while the popup is open
    engine::Sprite* background = nullptr;
    engine::Sprite* building = nullptr;
    engine::ParticleSystem* skyParticle = nullptr;
    engine::Sprite* cloud1 = nullptr;
    engine::Sprite* cloud2 = nullptr;
    engine::Sprite* treeShadow1 = nullptr;
    engine::Sprite* tree1 = nullptr;
    engine::Sprite* treeShadow2 = nullptr;
    engine::Sprite* tree2 = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* languageButton = nullptr;

    static constexpr float kLoadSceneDelay = 1.0f;
    static constexpr float kScreenScaleY = 0.85f;
    static constexpr float kBackgroundScaleY = 1.4f;
    static constexpr int kParticleZOrder = 100;
    static constexpr const char* kLevelMusic = "LEVEL SCREEN.mp3";

private:
    void openTile(int number);
    void goHome();
    void openLanguagePopup();
    void closeLanguagePopup();
};

}  // namespace plumora
