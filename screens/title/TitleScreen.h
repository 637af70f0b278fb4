#pragma once

#include "app/Screen.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace plumora {

class ParticleSetup;
class SettingsPanel;

// The title screen: the game's title (a picture for eleven languages, a blue text label for the
// others), the girl with an animated comb and scissors, the play button, the music switch, the
// language button and the settings panel at the top. Building it starts a new makeover.
//
// Timeline after building: touches off, buttons popping in; 1.0 s music turned up, promotion
// shown, title voice (startMusicAndPromotion); 1.5 s back key armed; 3.1 s touches on
// (resumeTouches). A title tap turns touches off for another 3.1 s.
class TitleScreen : public Screen {
public:
    static TitleScreen* create() { return CreateScreen<TitleScreen>(); }
    static engine::Scene* scene() { return SceneWithScreen<TitleScreen>(); }
    bool init() override;
    const char* className() const override { return "Main_screen"; }
    // The title's flags, the language popup (null when closed) and the settings panel.
    nlohmann::json describeState() const override;

    // The buttons; the girl, comb and scissors; the title.
    void addButtons();
    void addGirl();
    void addTitle();
    // The delayed start, once 1.0 s after building.
    void startMusicAndPromotion(float dt);
    // Touches back on, once 3.1 s after building and after each title tap.
    void resumeTouches(float dt);

    // Only touches that begin count; moves and ends update the touch point.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    // Closes the language popup; otherwise the host decides (getInstance).
    void onKeyBackClicked() override;
    void showSoundSwitches() override;

    engine::Sprite* background = nullptr;
    ParticleSetup* particleLayer = nullptr;
    Screen* languagePopup = nullptr;  // while the popup is open
    SettingsPanel* settingPanel = nullptr;

    engine::Sprite* buttonPanel = nullptr;
    engine::Sprite* playShadow = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* musicShadow = nullptr;
    engine::Sprite* musicButton = nullptr;
    engine::Sprite* languageButton = nullptr;
    engine::Sprite* sfxButton = nullptr;  // lies outside the window: sound effects are switched
                                          // in the settings panel
    engine::Sprite* girl = nullptr;
    engine::Sprite* girlEyesClosed = nullptr;
    engine::Sprite* comb = nullptr;
    engine::Sprite* scissors = nullptr;
    // The title picture; with a text title, the invisible "title.png" that is its touch area.
    engine::Sprite* title = nullptr;
    engine::Label* titleLabel = nullptr;  // text titles only

    bool textTitle = false;    // the title is a text label
    bool titleTapped = false;  // a title jump is running

    static constexpr float kLoadSceneDelay = 1.0f;
    static constexpr float kTouchDelay = 3.1f;
    static constexpr int kParticleZOrder = 100;
    static constexpr int kSettingPanelZOrder = 50000;
    static constexpr int kTitleZOrder = 5;
    static constexpr const char* kTitleVoice = "PLUMORA.mp3";
    static constexpr const char* kMenuMusic = "MAIN  SCREEN.mp3";

    // The title picture of a language id, or null when that language has a text title.
    static const char* titlePicture(int languageId);

    // The settings panel of the title screen built last, while that screen lives; null otherwise.
    static SettingsPanel* shownPanel() { return shownPanel_; }

protected:
    ~TitleScreen() override;

private:
    static SettingsPanel* shownPanel_;

    void startTitlePulse();
    // The bottom edge of the settings group's row, in this layer's space.
    float settingsRowBottom() const;
    void tapTitle();
    void openLanguagePopup();
    void play();
    void closeLanguagePopup();
};

}  // namespace plumora
