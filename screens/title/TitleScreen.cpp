#include "screens/title/TitleScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Layout.h"
#include "app/Localisation.h"
#include "app/Navigation.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/media/Audio.h"
#include "engine/media/Texture.h"
#include "gameui/SettingsPanel.h"
#include "toolkit/EntryActions.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCueAction.h"

namespace plumora {

using namespace engine;

namespace {
constexpr const char* kLoadSceneKey = "Load_Scene";
constexpr const char* kTitleEffectKey = "title_effect";
constexpr int kButtonZOrder = 2;
constexpr float kPressSeconds = 0.2f;
constexpr float kOutside = 10000000;  // the sound-effects button's place, outside the window

// A design point placed lower by the tall-phone inset: the layer is lifted by the inset, so a
// node placed here keeps its place in the window.
Vec2 KeptInPlace(float x, float y) {
    return {x * POSX(), y * POSY() - static_cast<float>(I5_Height)};
}

const char* musicPicture() { return music == 1 ? "MS_soundon.png" : "MS_soundoff.png"; }
const char* sfxPicture() { return sfx == 1 ? "MS_micon.png" : "MS_micoff.png"; }

Sprite* addSprite(Node* parent, const char* file, Vec2 position, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// The girl blinks: `closed` shows for 0.5 s every a + 0.5 + b seconds while `open` hides.
void Blink(Sprite* open, Sprite* closed, float a, float b) {
    closed->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(a), Show::create(), DelayTime::create(0.5f),
                          Hide::create(), DelayTime::create(b)})));
    open->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(a), Hide::create(), DelayTime::create(0.5f),
                          Show::create(), DelayTime::create(b)})));
}
}  // namespace

SettingsPanel* TitleScreen::shownPanel_ = nullptr;

TitleScreen::~TitleScreen() {
    // The panel goes with the screen; a title screen built since keeps its own.
    if (shownPanel_ == settingPanel) shownPanel_ = nullptr;
}

const char* TitleScreen::titlePicture(int languageId) {
    switch (languageId) {
        case 2:
            return "Arabic.png";
        case 10:
            return "German.png";
        case 13:
            return "title.png";
        case 15:
            return "Spanish.png";
        case 19:
            return "French.png";
        case 21:
            return "Hindi.png";
        case 26:
            return "Japanese.png";
        case 29:
            return "Korean.png";
        case 34:
            return "Dutch.png";
        case 41:
            return "Russian.png";
        case 54:
            return "Chinese(simplified).png";
        default:
            return nullptr;
    }
}

bool TitleScreen::init() {
    if (!Layer::init()) return false;
    ClearMakeoverSelections();
    beginScreen(false);  // back key off; touches come on at 3.1 s
    // Read ahead over the next frames, so the popup opens without decoding its pictures.
    TextureCache::shared().prefetch(Navigation::shared().languagePopupPictures());
    isMainScreen = true;

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, kParticleZOrder);
    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    if (isIphone5) {
        background = addSprite(this, "MS_i5.png", centre, 0);
    } else {
        background = addSprite(this, "MS_ipad.png", centre, 0);
        background->setScale(POSX(), 1.3f * POSY());
    }

    settingPanel = SettingsPanel::create();
    shownPanel_ = settingPanel;
    addChild(settingPanel, kSettingPanelZOrder);
    settingPanel->placementFlag = 0;
    settingPanel->placeMenu();
    settingPanel->hidePreviousAndNext();
    settingPanel->keepTopRowInWindow();

    addButtons();
    addGirl();
    addTitle();

    scheduleOnce(
        kTitleEffectKey, [this](float dt) { resumeTouches(dt); }, kTouchDelay);
    scheduleOnce(
        kLoadSceneKey, [this](float dt) { startMusicAndPromotion(dt); }, kLoadSceneDelay);
    // The title starts at full size: only host values arriving while it shows are applied.
    finishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_Main_screen", .applyViewScaleNow = false});
    return true;
}

void TitleScreen::addButtons() {
    const float m = MeanScale();
    // The bottom row keeps its place at the bottom edge on tall phones.
    buttonPanel = addSprite(this, "MS_panel.png", KeptInPlace(382, 72), kButtonZOrder);
    buttonPanel->setScale(m);
    playShadow = addSprite(this, "MS_play-shadow.png", KeptInPlace(384, 113), kButtonZOrder);
    playShadow->setScale(m);

    playButton = addSprite(this, "MS_play.png", KeptInPlace(385, 110), kButtonZOrder);
    playButton->setScale(0);
    playButton->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.5f, m),
                                            RotateTo::create(0.2f, -30), RotateTo::create(0.2f, 30),
                                            RotateTo::create(0.2f, 0)}));
    IdlePulse(playButton, m, RandomOpen(1, 3));

    musicShadow = addSprite(this, "MS_Shop-sound-shdow.png", KeptInPlace(615, 119), kButtonZOrder);
    musicShadow->setScale(m);
    musicButton = addSprite(this, musicPicture(), KeptInPlace(613, 116), kButtonZOrder);
    if (music == 0) Audio::shared().setMusicVolume(0);
    PopIn(musicButton, m);
    IdlePulse(musicButton, m, RandomOpen(2, 3));

    languageButton = addSprite(this, "MS_multi.png", DesignPoint(704, 246), kButtonZOrder);
    PopIn(languageButton, m);
    IdlePulse(languageButton, m, RandomOpen(2, 3));

    sfxButton = addSprite(this, sfxPicture(), Vec2(kOutside, kOutside), kButtonZOrder);
    if (sfx == 0) Audio::shared().setEffectsVolume(0);
    PopIn(sfxButton, m);
    IdlePulse(sfxButton, m, RandomOpen(2, 3));
}

void TitleScreen::addGirl() {
    const float m = MeanScale();
    girl = addSprite(this, "MS_charcter.png", DesignPoint(406, 388), 1);
    girl->setScale(POSX(), 0.85f * POSY());
    girlEyesClosed = addSprite(this, "MS_charcter_eb.png", DesignPoint(406, 388), 1);
    girlEyesClosed->setScale(POSX(), 0.85f * POSY());
    girlEyesClosed->setVisible(false);
    float a = RandomOpen(3, 10);
    float b = RandomOpen(1, 10);
    Blink(girl, girlEyesClosed, a, b);

    comb = addSprite(this, "MS_comb.png", DesignPoint(611, 628), kButtonZOrder);
    comb->setScale(m);
    Vec2 c = comb->getPosition();
    comb->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.5f, {c.x, c.y - 20 * POSY()}),
                          MoveTo::create(0.5f, {c.x, c.y + 20 * POSY()})})));

    scissors = addSprite(this, "MS_scissor.png", DesignPoint(156, 343), 1);
    scissors->setScale(m);
    Vec2 s = scissors->getPosition();
    scissors->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(0.8f, {s.x - 30 * POSX(), s.y}), MoveTo::create(0.8f, s)})));
}

void TitleScreen::startTitlePulse() {
    const float px = POSX(), py = POSY();
    auto to = [&](float k) { return ScaleTo::create(0.3f, k * px, k * py); };
    title->runAction(RepeatForever::create(Sequence::create(
        {to(0.85f), to(1), to(0.85f), to(1), to(1.2f), to(1), DelayTime::create(1.5f)})));
}

void TitleScreen::addTitle() {
    // Under the settings group, which keeps its place at the top edge, the title keeps its place
    // too on tall phones.
    if (const char* picture = titlePicture(LanguageID)) {
        title = addSprite(this, picture, KeptInPlace(376, 843), kTitleZOrder);
        title->setScale(POSX(), POSY());
        startTitlePulse();
        return;
    }
    textTitle = true;
    const float m = MeanScale();
    titleLabel = Label::create(LocalisedString("Plumora"), "Arial", isIphone5 ? 100 : 80);
    titleLabel->setPosition(KeptInPlace(395.0977f, 896.3594f));
    titleLabel->setScale(m);
    addChild(titleLabel, kTitleZOrder);
    titleLabel->fitToWidth((isIphone5 ? 2024 : 1024) * POSX());
    // Long titles break into lines of the title's width.
    titleLabel->setDimensions({isIphone5 ? 500.0f : 600.0f, 0});
    titleLabel->setColor({0, 0, 255});
    // Text is taller than the title pictures (more so on tall phones, and in two lines): it is
    // lowered, if need be, until its top is under the settings group's row, which opens over it.
    const float lowered = std::max(0.0f, titleLabel->getBoundingBox().maxY() - settingsRowBottom());
    titleLabel->setPositionY(titleLabel->getPositionY() - lowered);
    // The picture is not seen; it is where a finger taps the title.
    title = addSprite(this, "title.png", KeptInPlace(376, 863) - Vec2(0, lowered), kTitleZOrder);
    title->setScale(POSX(), POSY());
    title->setVisible(false);
}

float TitleScreen::settingsRowBottom() const {
    const Node* menu = settingPanel->menu;
    const float bottom = settingPanel->settingButton->getBoundingBox().minY();
    return convertToNodeSpace(menu->convertToWorldSpace({0, bottom})).y;
}

void TitleScreen::startMusicAndPromotion(float) {
    if (isMainScreen && !isLevelScreen) PlatformBridge::showHomeScreenPopup(true);
    Audio& audio = Audio::shared();
    audio.setMusicVolume(0);
    if (music == 1) audio.setMusicVolume(1);
    PlatformBridge::showMoreButton();
    if (!isLevelScreen) {
        // From the splash, or after a language was picked here.
        PlayEffect(kTitleVoice);
        return;
    }
    // Back from the activity selection screen: its music gives way to the title's.
    isLevelScreen = false;
    audio.stopMusic();
    audio.playMusic(kMenuMusic, true);
    runAction(
        Sequence::create({DelayTime::create(1.0f), SoundCueAction::create(kTitleVoice, 2.0f)}));
    PlatformBridge::showHomeScreenPopup(true);
}

void TitleScreen::resumeTouches(float) {
    isMultiLanguagePopupOpen = false;
    enableTouches();
    if (!titleTapped) return;
    titleTapped = false;
    title->stopAllActions();
    startTitlePulse();
}

void TitleScreen::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    Vec2 point = readTouch(touches);
    if (isMultiLanguagePopupOpen) return;
    auto hits = [&](const Sprite* sprite) { return sprite && sprite->boundingBoxContains(point); };
    if (hits(musicButton)) {
        PlayEffect(kOtherButtonSound);
        EntryActions::play(musicButton, kPressSeconds, 0, PressShrink);
        SwitchMusic();
    } else if (hits(sfxButton)) {
        PlayEffect(kOtherButtonSound);
        EntryActions::play(sfxButton, kPressSeconds, 0, PressShrink);
        SwitchSoundEffects();
    } else if (hits(languageButton)) {
        openLanguagePopup();
    } else if (hits(playButton)) {
        play();
    } else if (hits(title) && !titleTapped) {
        tapTitle();
    }
}

void TitleScreen::openLanguagePopup() {
    Navigation::shared().openLanguagePopup(this, languageButton, &languagePopup);
}

void TitleScreen::play() {
    EntryActions::play(playButton, kPressSeconds, 0, PressShrink);
    // The burst's chime is the only sound of the play button.
    particleLayer->queueBurst(false, playButton->getPosition(), 0);
    leaveScreen(Navigation::shared().selection, {.flagToClear = &isMainScreen,
                                                 .hideMoreButton = true,
                                                 .stopActions = true,
                                                 .purgeTextures = true});
}

void TitleScreen::tapTitle() {
    disableTouches();
    scheduleOnce(
        kTitleEffectKey, [this](float dt) { resumeTouches(dt); }, kTouchDelay);
    titleTapped = true;
    Audio::shared().stopAllEffects();
    PlayEffect(kTitleVoice);
    title->stopAllActions();
    title->setScale(POSX(), POSY());
    title->runAction(EaseBounceOut(JumpBy::create(2.5f, {0, 0}, 30 * POSY(), 1)));
    if (!textTitle || !titleLabel) return;
    const float m = MeanScale();
    titleLabel->runAction(Sequence::create(
        {ScaleTo::create(0.2f, 1.1f * m, 0.9f * m), ScaleTo::create(0.2f, 0.9f * m, 1.1f * m),
         ScaleTo::create(0.2f, 1.1f * m, 0.9f * m), ScaleTo::create(0.2f, 0.9f * m, 1.1f * m),
         ScaleTo::create(0.2f, m)}));
}

void TitleScreen::closeLanguagePopup() {
    Navigation::shared().closeLanguagePopup(this);
    languagePopup = nullptr;
}

void TitleScreen::showSoundSwitches() {
    musicButton->setTexture(musicPicture());
    sfxButton->setTexture(sfxPicture());
}

void TitleScreen::onKeyBackClicked() {
    if (isMultiLanguagePopupOpen) {
        PlatformBridge::showHomeScreenPopup(true);
        PlatformBridge::showMoreButton();
        isMultiLanguagePopupOpen = false;
        closeLanguagePopup();
        return;
    }
    // What the back key does on the title is the host's business.
    PlatformBridge::handBackKeyToHost();
}

nlohmann::json TitleScreen::describeState() const {
    return {{"textTitle", textTitle},
            {"titleTapped", titleTapped},
            {"languagePopup", Navigation::shared().describeLanguagePopup(*this)},
            {"settingPanel", settingPanel ? settingPanel->describe() : nlohmann::json()}};
}

}  // namespace plumora
