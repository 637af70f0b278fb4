/*
 * Draws a small scene into pictures off the screen and checks single pixels, both in memory and in
 * files read back with SDL_image. The fixture points the writable path at a temporary directory,
 * so a name given to saveToFile is found again under dir. The tests that need content call
 * runScene first, then create a picture, render into it and save it. Scene heights count from the
 * bottom and picture rows from the top, so expected rows are worked out as 1024 minus the height.
 */
#include "engine/scene/RenderTexture.h"

#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::rendertest {
namespace {

class RenderTextureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FileUtils::shared().setWritablePath(dir.str());
    }
    // A running scene: a red 100 × 100 square with its corner at (100, 200), in a layer.
    Layer* runScene() {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        Sprite* s = Sprite::createWithTexture(makeTexture(100, 100));
        s->setAnchorPoint({0, 0});
        s->setPosition(100, 200);
        // The layer's only child, which a test below reaches as getChildren()[0].
        layer->addChild(s);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        frames(1);
        return layer;
    }
    TempDir dir;
};

// Returns null if the file can't be read; otherwise the caller frees the surface.
SDL_Surface* loadArgb(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

TEST_F(RenderTextureTest, SavesTheRunningSceneAsARealPng) {
    runScene();
    struct Case {
        int w, h;
    };
    // Full size, half size, and a taller shape for which the two axes scale by different amounts.
    for (const Case& c : {Case{768, 1024}, Case{384, 512}, Case{1080, 1920}}) {
        RefPtr<RenderTexture> picture = RenderTexture::create(c.w, c.h);
        ASSERT_TRUE(picture);
        picture->renderScene();
        ASSERT_TRUE(picture->saveToFile("Image_Save.png"));
        SDL_Surface* png = loadArgb(dir / "Image_Save.png");
        ASSERT_TRUE(png) << IMG_GetError();
        EXPECT_EQ(png->w, c.w);
        EXPECT_EQ(png->h, c.h);
        float sx = c.w / 768.0f, sy = c.h / 1024.0f;
        // The scene point 150, 250 is the middle of the square. At 384 × 512 both scales are 0.5,
        // so it is looked for at column 75, row 387. The point 50, 250 lies left of the square.
        EXPECT_EQ(pixelAt(png, int(150 * sx), int((1024 - 250) * sy)), kRed);
        EXPECT_EQ(pixelAt(png, int(50 * sx), int((1024 - 250) * sy)), kBlack);  // the window fill
        SDL_FreeSurface(png);
    }
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(RenderTextureTest, DrawsANodeWhereItIsInTheWorld) {
    Layer* layer = runScene();
    layer->setPosition(10, -20);  // the picture follows the layer
    RefPtr<RenderTexture> picture = RenderTexture::create(768, 1024);
    picture->render(layer);
    SDL_Surface* s = picture->getSurface();
    // Moved by 10, -20, the square covers 110 to 210 across and 180 to 280 upwards. b.w is
    // compared with the last red column, 110 + 99 = 209, not with a width.
    SDL_Rect b = boundsOf(s, [](uint32_t p) { return p == kRed; });
    EXPECT_EQ(b.x, 110);
    EXPECT_EQ(b.w, 209);
    EXPECT_EQ(b.y, 1024 - 280);
    EXPECT_EQ(pixelAt(s, 0, 0), kClear);  // only the node: no window fill
    // Invisible children are left out.
    layer->getChildren()[0]->setVisible(false);
    // Wipes the red square of the first render, so whatever the count finds comes from the second
    // one.
    picture->clear();
    picture->render(layer);
    EXPECT_EQ(countPixels(s, [](uint32_t p) { return p != kClear; }), 0);
    // The picture as a texture, shown by the node itself.
    ASSERT_TRUE(picture->getTexture());
    EXPECT_EQ(picture->getTexture()->getPixelsWide(), 768);
    EXPECT_EQ(picture->getContentSize(), Size(768, 1024));
}

TEST_F(RenderTextureTest, UnwritableDirectoryWarnsAndReturnsFalse) {
    runScene();
    // A regular file where the writable directory should be.
    std::string blocker = dir.write("blocker", "x");
    // No directory can be made below a regular file, so the save has to fail.
    FileUtils::shared().setWritablePath(blocker + "/sub");
    RefPtr<RenderTexture> picture = RenderTexture::create(64, 64);
    picture->renderScene();
    // Drops earlier warnings, so that the count covers the save alone.
    Log::clear();
    EXPECT_FALSE(picture->saveToFile("Image_Save.png"));
    EXPECT_EQ(warningsContaining("cannot write picture"), 1);
    // Names that leave the directory are refused.
    FileUtils::shared().setWritablePath(dir.str());
    Log::clear();
    EXPECT_FALSE(picture->saveToFile("../escape.png"));
    EXPECT_FALSE(picture->saveToFile("/tmp/abs.png"));
    EXPECT_FALSE(picture->saveToFile(""));
    // One warning for each refused name: one climbing out, one absolute, one empty.
    EXPECT_EQ(warningCount(), 3);
}

TEST_F(RenderTextureTest, SaveSceneHelperUsesTheFrameSize) {
    Director::shared().setFrameSize({384, 512});
    runScene();
    EXPECT_TRUE(RenderTexture::saveSceneToFile("shot.png"));
    SDL_Surface* png = loadArgb(dir / "shot.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 384);
    EXPECT_EQ(png->h, 512);
    SDL_FreeSurface(png);
    // A size given by the caller takes the place of the frame size, and the name's ending may be
    // jpg.
    EXPECT_TRUE(RenderTexture::saveSceneToFile("shot.jpg", 100, 50));
    SDL_Surface* jpg = loadArgb(dir / "shot.jpg");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->w, 100);
    SDL_FreeSurface(jpg);
}

TEST_F(RenderTextureTest, OddSizesAndNoSceneDoNotCrash) {
    // Even 0 × 0 must give a picture that can be rendered into and saved.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{20000, 3}}) {
        RefPtr<RenderTexture> picture = RenderTexture::create(w, h);
        ASSERT_TRUE(picture);
        picture->renderScene();  // no running scene: the window fill only
        picture->render(nullptr);
        EXPECT_TRUE(picture->saveToFile("odd.png"));
    }
}

}  // namespace
}  // namespace engine::rendertest
