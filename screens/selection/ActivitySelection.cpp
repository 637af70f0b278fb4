#include "screens/selection/ActivitySelection.h"

#include <nlohmann/json.hpp>

#include "app/GameState.h"
#include "app/Layout.h"
#include "app/Navigation.h"
#include "app/PlatformBridge.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/media/Texture.h"
#include "screens/selection/ActivityTiles.h"
#include "toolkit/EntryActions.h"
#include "toolkit/ParticleSetup.h"

namespace plumora {

using namespace engine;

namespace {
constexpr const char* kLoadSceneKey = "Load_Scene";
constexpr float kPressSeconds = 0.2f;
constexpr int kSceneryZOrder = 8;

Sprite* addSprite(Node* parent, const char* file, Vec2 position, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// Drifts across the sky at height `y` for ever: `wait` seconds, 40 s to the right, back to the
// start at once.
void Drift(Sprite* cloud, float y, float wait) {
    Vec2 start = cloud->getPosition();
    Vec2 end = DesignPoint(1500, y);
    std::vector<FiniteTimeAction*> steps;
    if (wait > 0) steps.push_back(DelayTime::create(wait));
    steps.push_back(MoveTo::create(40, end));
    steps.push_back(Place::create(start));
    cloud->runAction(RepeatForever::create(Sequence::createWithArray(steps)));
}

void Sway(Sprite* tree) {
    float d1 = RandomClosed(1, 5);
    float d2 = RandomClosed(1, 5);
    tree->runAction(RepeatForever::create(
        Sequence::create({RotateTo::create(d1, -5), RotateTo::create(d2, 5)})));
}
}  // namespace

bool ActivitySelection::init() {
    if (!Layer::init()) return false;
    beginScreen(true);
    // Read ahead over the next frames, so the popup opens without decoding its pictures.
    TextureCache::shared().prefetch(Navigation::shared().languagePopupPictures());
    isLevelScreen = true;
    PlatformBridge::showHomeScreenPopup(false);

    const float m = MeanScale();
    particleLayer = ParticleSetup::create();
    addChild(particleLayer, kParticleZOrder);
    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    if (isIphone5) {
        background = addSprite(this, "LS_bgi5.png", centre, 0);
        building = addSprite(this, "LS_building-i5.png", DesignPoint(384, 512), 5);
    } else {
        background = addSprite(this, "LS_bgipad.png", centre, 0);
        background->setScale(POSX(), POSY());
        building = AddScenery(this, "LS_building-ipad.png", {384, 512}, 5);
    }
    skyParticle = ParticleSystem::create("SkyParticle.plist");
    skyParticle->setPosition(DesignPoint(384, 730));
    skyParticle->setScale(m);
    addChild(skyParticle, 0);

    cloud1 = AddScenery(this, "LS_cloud.png", {-500, 932}, 0);
    Drift(cloud1, 932, 0);
    cloud2 = AddScenery(this, "LS_cloud.png", {-500, 857}, 0);
    Drift(cloud2, 857, 15);

    treeShadow1 = AddScenery(this, "LS_tree_shadow.png", {55, 123}, kSceneryZOrder);
    tree1 = AddScenery(this, "LS_tree.png", {54, 22}, kSceneryZOrder);
    tree1->setAnchorPoint({0.5f, 0});
    Sway(tree1);
    treeShadow2 = AddScenery(this, "LS_tree_shadow.png", {702, 123}, kSceneryZOrder);
    tree2 = AddScenery(this, "LS_tree.png", {701, 26}, kSceneryZOrder);
    tree2->setAnchorPoint({0.5f, 0});
    Sway(tree2);

    // The top row stays at the top edge on tall phones, as the title screen's bottom row stays at
    // the bottom: the layer is lifted by the inset, so the row is placed that much lower in it.
    // (Raised by the inset once more, as the inset rule would have it, the buttons would sit
    // above the window, out of reach.) The lift is applied to the whole layer, and the layer is
    // drawn at 85 % of its height: inside it, the inset is worth inset / 0.85.
    const float top = 970 * POSY() - static_cast<float>(I5_Height) / kScreenScaleY;
    homeButton = addSprite(this, "Setting_home.png", {60 * POSX(), top}, kSceneryZOrder);
    PopIn(homeButton, m);
    IdlePulse(homeButton, m, RandomOpen(2, 3));
    const float languageX = (isIphone5 || isIphone) ? 170 : 160;
    languageButton = addSprite(this, "MS_multi.png", {languageX * POSX(), top}, kSceneryZOrder);
    PopIn(languageButton, m);
    IdlePulse(languageButton, m, RandomOpen(2, 3));

    for (const Navigation::Activity& activity : Navigation::shared().chain)
        tiles.push_back(activity.tile ? activity.tile(this) : ActivityTile{});

    scheduleOnce(
        kLoadSceneKey, [this](float dt) { startMusicAndPromotion(dt); }, kLoadSceneDelay);
    finishScreen(
        {.shiftByInset = true, .analyticsName = "Plumora_Level_Screen", .applyViewScaleNow = true});
    // Drawn at 85 % of the height (the anchor stays at the top centre); the background is
    // stretched again so that it still reaches the bottom of the window.
    setScaleY(kScreenScaleY);
    background->setScaleY(kBackgroundScaleY * POSY());
    return true;
}

void ActivitySelection::startMusicAndPromotion(float) {
    Audio& audio = Audio::shared();
    audio.setMusicVolume(0);
    audio.stopMusic();
    audio.playMusic(kLevelMusic, true);
    if (music == 1) audio.setMusicVolume(1);
    PlatformBridge::showMoreButton();
    PlatformBridge::showFullScreenAd();
}

void ActivitySelection::leaveToActivity(const SceneBuilder& activity) {
    leaveScreen(activity, {.flagToClear = &isLevelScreen,
                           .hideMoreButton = true,
                           .stopActions = true,
                           .purgeTextures = true});
}

void ActivitySelection::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    Vec2 point = readTouch(touches);
    if (isMultiLanguagePopupOpen) return;
    // Tiles come first: where a tile and a button overlap, the tile wins.
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].background && tiles[i].background->boundingBoxContains(point)) {
            openTile(static_cast<int>(i + 1));
            return;
        }
    }
    if (homeButton->boundingBoxContains(point)) {
        goHome();
    } else if (languageButton->boundingBoxContains(point)) {
        openLanguagePopup();
    }
}

void ActivitySelection::openTile(int number) {
    ActivityTile& tile = tiles[static_cast<size_t>(number - 1)];
    if (tile.tileLayer)
        tile.tileLayer->runAction(
            Sequence::create({ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.05f, 1.0f)}));
    particleLayer->queueBurst(false, tile.background->getPosition(), 0);
    // An activity the chain cannot build: the press and the burst, and the screen stays.
    if (!Navigation::shared().activityAvailable(number)) return;
    leaveToActivity([number] { return Navigation::shared().activityScene(number); });
}

void ActivitySelection::goHome() {
    EntryActions::play(homeButton, kPressSeconds, 0, PressShrink);
    // isLevelScreen stays set: the title screen switches the music back by it.
    leaveScreen(Navigation::shared().title,
                {.flagToClear = &isMainScreen, .hideMoreButton = true, .click = true});
}

void ActivitySelection::openLanguagePopup() {
    Navigation::shared().openLanguagePopup(this, languageButton, &languagePopup);
}

void ActivitySelection::closeLanguagePopup() {
    Navigation::shared().closeLanguagePopup(this);
    languagePopup = nullptr;
}

void ActivitySelection::onTouchesEnded(const std::vector<Touch*>& touches) {
    Vec2 point = readTouch(touches);
    if (!isMultiLanguagePopupOpen) Log::debug("POSX*%3.0f,POSY*%3.0f", point.x, point.y);
}

void ActivitySelection::onKeyBackClicked() {
    if (isMultiLanguagePopupOpen) {
        isMultiLanguagePopupOpen = false;
        PlatformBridge::showMoreButton();
        PlatformBridge::showHomeScreenPopup(false);
        closeLanguagePopup();
        return;
    }
    leaveScreen(Navigation::shared().title,
                {.flagToClear = &isMainScreen, .hideMoreButton = true, .stopEffects = true});
}

nlohmann::json ActivitySelection::describeState() const {
    return {{"languagePopup", Navigation::shared().describeLanguagePopup(*this)}};
}

}  // namespace plumora
