#include "screens/selection/ActivityTiles.h"

#include "app/Layout.h"
#include "app/Screen.h"
#include "engine/action/Actions.h"
#include "toolkit/Blink.h"

namespace plumora {

using namespace engine;

Sprite* AddScenery(Node* parent, const char* file, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(DesignPoint(at.x, at.y));
    sprite->setScale(POSX(), POSY());
    parent->addChild(sprite, z);
    return sprite;
}

ActivityTile MakeTile(Node* selection, const char* backgroundFile, Vec2 at, int backgroundZ,
                      int layerZ) {
    ActivityTile tile;
    tile.background = AddScenery(selection, backgroundFile, at, backgroundZ);
    tile.tileLayer = Layer::create();
    selection->addChild(tile.tileLayer, layerZ);
    return tile;
}

Sprite* AddTilePart(ActivityTile& tile, const char* file, Vec2 at, int z) {
    Sprite* part = AddScenery(tile.tileLayer, file, at, z);
    tile.parts.push_back(part);
    return part;
}

void AddTileGirl(ActivityTile& tile, const char* open, const char* closed, Vec2 at, int z,
                 float blinkRange) {
    tile.girl = AddScenery(tile.tileLayer, open, at, z);
    tile.girlEyesClosed = AddScenery(tile.tileLayer, closed, at, z);
    tile.girlEyesClosed->setVisible(false);
    const float wait = RandomOpen(3, blinkRange);
    const float rest = RandomOpen(1, blinkRange);
    Blink(tile.girlEyesClosed, {tile.girl}, wait, rest);
}

ActivityTile HairSalonTile(Node* selection) {
    ActivityTile tile = MakeTile(selection, "LS_HS_Bg.png", {237, 621}, 2, 3);
    AddTileGirl(tile, "LS_HS_ch1.png", "LS_HS_ch2.png", {243, 597}, 2, 7);
    Sprite* scissors = AddTilePart(tile, "LS_HS_scissor2.png", {313, 481}, 2);
    scissors->setScale(MeanScale());
    scissors->runAction(RepeatForever::create(Animate::create(
        Animation::createWithFiles({"LS_HS_scissor1.png", "LS_HS_scissor2.png"}, 0.5f))));
    return tile;
}

ActivityTile SpaTile(Node* selection) {
    ActivityTile tile = MakeTile(selection, "LS_HS_spabg.png", {539, 619}, 2, 3);
    AddTileGirl(tile, "LS_HS_spach1.png", "LS_HS_spach2.png", {531, 601}, 2, 10);
    AddTilePart(tile, "LS_HS_dirtymask.png", {527, 597}, 2);
    AddTilePart(tile, "LS_HS_mask-brush.png", {603, 485}, 3);
    AddTilePart(tile, "LS_HS_redmask.png", {532, 604}, 2);
    AddTilePart(tile, "LS_HS_shower.png", {451, 477}, 2);
    return tile;
}

ActivityTile MakeUpTile(Node* selection) {
    ActivityTile tile = MakeTile(selection, "LS_makeupbg.png", {233, 219}, 2, 3);
    AddTileGirl(tile, "LS_makeupch1.png", "LS_makeupch2.png", {241, 204}, 2, 10);
    AddTilePart(tile, "LS_makeupmakeup.png", {239, 201}, 2);
    AddTilePart(tile, "LS_makeuphand-lipsstick.png", {201, 113}, 2);
    return tile;
}

ActivityTile DressUpTile(Node* selection) {
    ActivityTile tile = MakeTile(selection, "LS_dressbg.png", {528, 225}, 4, 6);
    AddTilePart(tile, "LS_dressbag.png", {473, 230}, 4);
    AddTileGirl(tile, "LS_dressch1.png", "LS_dressch2.png", {520, 241}, 4, 10);
    AddTilePart(tile, "LS_dressdress.png", {588, 246}, 5);
    return tile;
}

}  // namespace plumora
