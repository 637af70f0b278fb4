#pragma once

#include <array>
#include <initializer_list>

#include "app/Screen.h"
#include "engine/scene/Menu.h"

namespace plumora {

class ParticleSetup;

// The settings panel that the title screen and every activity put on top of their content: one
// menu of seven buttons. The settings button slides the four side buttons (menu, music, sound
// effects, share) out and back; previous and next move along the chain of activities from
// Cur_Level. Which buttons a screen shows is the screen's choice (placeMenu, hideSettingsGroup,
// hidePreviousAndNext, showPanel, hidePanel).
//
// Every button does nothing while the language popup is open or while the share button still
// wobbles from the last share.
class SettingsPanel : public Screen {
public:
    static SettingsPanel* create() { return CreateScreen<SettingsPanel>(); }
    bool init() override;
    const char* className() const override { return "SettingPanel"; }
    nlohmann::json describeState() const override;

    void buildButtons();
    // Where the previous and next buttons stand, in design points (an activity may give its own
    // places, before it hides any of the two).
    struct ChainButtonPlaces {
        engine::Vec2 previous{199, 580};
        engine::Vec2 next{820, 711};
    };
    void placeChainButtons(const ChainButtonPlaces& places);
    // placementFlag 0: the menu at the top left (side buttons open rightwards); otherwise at the
    // bottom right.
    void placeMenu();
    // For a screen whose whole layer is lifted by the tall-phone inset: the panel's own inset
    // and that lift would put the top-left placement above the window, out of reach, so the
    // menu keeps its place at the top edge instead.
    void keepTopRowInWindow();
    // The settings button and the side buttons go off-screen; previous and next stay.
    void hideSettingsGroup();
    // Previous goes off-screen; next becomes invisible and disabled.
    void hidePreviousAndNext();
    // All seven visible; in the first activity the previous button is hidden again.
    void showPanel();
    void hidePanel();
    // The four side buttons take touches again / no longer.
    void enableSideButtons();
    void disableSideButtons();
    // A clean makeover: the sixteen selections and the dye index back to 0.
    void clearMakeover();
    // The seven buttons' handler, by the button's tag.
    void pressButton(engine::MenuItem* button);
    // Only the normal pictures: the pressed ones keep what they showed when the panel was built.
    void showSoundSwitches() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override { readTouch(touches); }

    int placementFlag = 1;
    unsigned clickSoundId = 0;  // the click of the settings, sound-effects or share button
    int isPanelOpen = 0;

    engine::MenuItemImage* settingButton = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    engine::MenuItemImage* musicButton = nullptr;
    engine::MenuItemImage* sfxButton = nullptr;
    engine::MenuItemImage* shareButton = nullptr;
    engine::MenuItemImage* prevButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::Menu* menu = nullptr;

    static constexpr int kSettingTag = 1000;
    static constexpr int kMenuTag = 1001;
    static constexpr int kMusicTag = 1002;
    static constexpr int kSfxTag = 1003;
    static constexpr int kShareTag = 1004;
    static constexpr int kPrevTag = 1005;
    static constexpr int kNextTag = 1006;
    // Where hidden buttons wait.
    static constexpr float kOffScreenX = 1454465408.0f, kOffScreenY = 454454.0f;
    // How long the side buttons slide; they take touches again when they arrive.
    static constexpr float kSlideSeconds = 1.0f;

private:
    engine::MenuItemImage* makeButton(int tag, const char* file, float x, float y);
    // The side buttons, in order: menu, music, sound effects, share.
    std::array<engine::MenuItemImage*, 4> sideButtons() const;
    unsigned restartClick();
    void placeNextButton();

    ChainButtonPlaces chainButtonPlaces_;
    void toggleSlide();
    void openMenuScreen();
    void shareScreen();
    // Previous or next: to the activity `level` of the chain, when there is one to go to.
    void moveAlongChain(engine::MenuItemImage* button, int level);
};

// Draws what the running scene shows, with the `hidden` nodes hidden and `screen` (the screen
// layer, may be null) at its full height, puts both back (a waiting host view scale applied at
// once) and saves the picture as "Image_Save.png" in the writable directory off the frame; at
// the next frame boundary, once the file is whole and in place, the host's share sheet is asked
// for it. The child sees the picture taken: it flies into `button`, the share button that was
// tapped (ShowPictureTaken). When the picture cannot be written it warns and shares nothing;
// false, with nothing shown, when that is known at once.
bool SaveAndShareScreen(engine::Node* screen, std::initializer_list<engine::Node*> hidden,
                        const engine::Node& button);

// A whole activity done: the phase-complete burst of `burst` at `at` after `delay` seconds, and
// the panel's next button pulses for as long as the screen lives, until the player taps it.
void CelebrateActivityDone(ParticleSetup& burst, SettingsPanel& panel, engine::Vec2 at,
                           float delay);

}  // namespace plumora
