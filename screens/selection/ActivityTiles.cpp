/*
 * Turns tables of pictures, design points and z-orders into the activity tiles. The background
 * goes straight on the selection, while the girl and the moving parts go on a layer of the tile's
 * own, so their z-orders are compared with each other and not with the rest of the screen. A table
 * can also be wrapped in a function, and then nothing is built until that function is called with
 * the selection.
 */
#include "screens/selection/ActivityTiles.h"

#include "app/Layout.h"
#include "app/Screen.h"
#include "engine/action/Actions.h"
#include "toolkit/Blink.h"

namespace plumora {

using namespace engine;

namespace {

constexpr float kPartFrameSeconds = 0.5f;

// An animated part begins its 1 s round with `otherFrame` and ends it with `file`.
void AddPart(ActivityTile& tile, const TileLook::Part& part) {
    Sprite* sprite = AddScenery(tile.tileLayer, part.file, part.at, part.z);
    tile.parts.push_back(sprite);
    if (!part.otherFrame) return;
    sprite->setScale(MeanScale());
    sprite->runAction(RepeatForever::create(Animate::create(
        Animation::createWithFiles({part.otherFrame, part.file}, kPartFrameSeconds))));
}

void AddGirl(ActivityTile& tile, const TileLook::Girl& girl) {
    tile.girl = AddScenery(tile.tileLayer, girl.open, girl.at, girl.z);
    tile.girlEyesClosed = AddScenery(tile.tileLayer, girl.closed, girl.at, girl.z);
    tile.girlEyesClosed->setVisible(false);
    // Both times are drawn once, when the tile is built; a blinkRange of 7 gives a wait between 3
    // and 7 s.
    const float wait = RandomOpen(3, girl.blinkRange);
    const float rest = RandomOpen(1, girl.blinkRange);
    Blink(tile.girlEyesClosed, {tile.girl}, wait, rest);
}

}  // namespace

Sprite* AddScenery(Node* parent, const char* file, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(DesignPoint(at.x, at.y));
    sprite->setScale(POSX(), POSY());
    parent->addChild(sprite, z);
    return sprite;
}

ActivityTile BuildTile(Node* selection, const TileLook& look) {
    ActivityTile tile;
    tile.background = AddScenery(selection, look.background, look.at, look.backgroundZ);
    tile.tileLayer = Layer::create();
    selection->addChild(tile.tileLayer, look.layerZ);
    // The extra round past the last part still adds the girl when partsUnderGirl equals the number
    // of parts. For the dress-up, 1 gives bag, girl, dress.
    for (size_t i = 0; i <= look.parts.size(); ++i) {
        if (i == look.partsUnderGirl && look.girl.open) AddGirl(tile, look.girl);
        if (i < look.parts.size()) AddPart(tile, look.parts[i]);
    }
    return tile;
}

ActivityTileBuilder TileBuilder(const TileLook& look) {
    // The function holds a reference, not a copy, so a temporary TileLook would leave it dangling.
    return [&look](Node* selection) { return BuildTile(selection, look); };
}

// Constants at namespace scope are private to their source file by default; the extern
// declarations in the header make these four visible to others.
const TileLook kHairSalonTile = {
    .background = "LS_HS_Bg.png",
    .at = {237, 621},
    .backgroundZ = 2,
    .layerZ = 3,
    .girl = {"LS_HS_ch1.png", "LS_HS_ch2.png", {243, 597}, 2, 7},
    .parts = {{"LS_HS_scissor2.png", {313, 481}, 2, "LS_HS_scissor1.png"}},
};

const TileLook kSpaTile = {
    .background = "LS_HS_spabg.png",
    .at = {539, 619},
    .backgroundZ = 2,
    .layerZ = 3,
    .girl = {"LS_HS_spach1.png", "LS_HS_spach2.png", {531, 601}, 2, 10},
    .parts = {{"LS_HS_dirtymask.png", {527, 597}, 2},
              {"LS_HS_mask-brush.png", {603, 485}, 3},
              {"LS_HS_redmask.png", {532, 604}, 2},
              {"LS_HS_shower.png", {451, 477}, 2}},
};

const TileLook kMakeUpTile = {
    .background = "LS_makeupbg.png",
    .at = {233, 219},
    .backgroundZ = 2,
    .layerZ = 3,
    .girl = {"LS_makeupch1.png", "LS_makeupch2.png", {241, 204}, 2, 10},
    .parts = {{"LS_makeupmakeup.png", {239, 201}, 2},
              {"LS_makeuphand-lipsstick.png", {201, 113}, 2}},
};

const TileLook kDressUpTile = {
    .background = "LS_dressbg.png",
    .at = {528, 225},
    .backgroundZ = 4,
    .layerZ = 6,
    .girl = {"LS_dressch1.png", "LS_dressch2.png", {520, 241}, 4, 10},
    .parts = {{"LS_dressbag.png", {473, 230}, 4}, {"LS_dressdress.png", {588, 246}, 5}},
    .partsUnderGirl = 1,
};

}  // namespace plumora
