/*
 * Checks pictures taken of a scene or of a single node: where things land in them, what size they
 * get, and what reaches the disk when they are saved. A test usually starts a scene, draws it into
 * a picture, saves that by a relative name and reads the file back from a temporary folder to
 * compare pixels. Failures are judged by the returned or delivered result together with the number
 * of logged warnings, so the log is cleared just before the step being measured. Further tests
 * kill a saving process, plant links and folders at the target name, and try extreme sizes.
 */
#include "engine/scene/RenderTexture.h"

#include <SDL_image.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>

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
        // Relative names given to a save resolve against this path, which is why the tests can
        // read the files back through `dir`.
        FileUtils::shared().setWritablePath(dir.str());
    }
    // A running scene: a red 100 × 100 square with its corner at (100, 200), in a layer.
    Layer* runScene() {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        Sprite* s = Sprite::createWithTexture(makeTexture(100, 100));
        s->setAnchorPoint({0, 0});
        s->setPosition(100, 200);
        layer->addChild(s);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        frames(1);
        return layer;
    }
    TempDir dir;
};

// The caller frees the returned surface. Null means that either the load or the conversion failed.
// The one fixed pixel format lets files of different formats be compared with the same colour
// constants.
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
    // The third size has another aspect ratio, so the two axes stretch by different factors:
    // 1.40625 across and 1.875 down.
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
        // World y runs up and image rows run down, so the square's centre (150, 250) is at row
        // 1024 - 250 = 774. At 384 × 512 both factors are 0.5 and the sample is (75, 387). The
        // next sample, at world x 50, lies left of the square, which starts at 100.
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
    SDL_Rect b = boundsOf(s, [](uint32_t p) { return p == kRed; });
    // The square now covers world x 110 to 210 and y 180 to 280. 209 is its last column, 110 + 100
    // - 1, not its width; its top row is 1024 - 280 = 744.
    EXPECT_EQ(b.x, 110);
    EXPECT_EQ(b.w, 209);
    EXPECT_EQ(b.y, 1024 - 280);
    EXPECT_EQ(pixelAt(s, 0, 0), kClear);  // only the node: no window fill
    // Invisible children are left out.
    layer->getChildren()[0]->setVisible(false);
    // Red left over from the first render would spoil the count below. `s` was fetched before
    // this, so the check also relies on the picture keeping the same surface.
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
    // Nothing can be created below a regular file, whichever user runs the test; a folder without
    // write permission would not stop root.
    FileUtils::shared().setWritablePath(blocker + "/sub");
    RefPtr<RenderTexture> picture = RenderTexture::create(64, 64);
    picture->renderScene();
    Log::clear();
    EXPECT_FALSE(picture->saveToFile("Image_Save.png"));
    EXPECT_EQ(warningsContaining("cannot write picture"), 1);
    // Names that leave the directory are refused.
    FileUtils::shared().setWritablePath(dir.str());
    // The folder is writable again, so the three warnings counted below come from the names alone,
    // one for each.
    Log::clear();
    EXPECT_FALSE(picture->saveToFile("../escape.png"));
    EXPECT_FALSE(picture->saveToFile("/tmp/abs.png"));
    EXPECT_FALSE(picture->saveToFile(""));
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
    // A size passed in wins over the frame size, which is still 384 × 512.
    EXPECT_TRUE(RenderTexture::saveSceneToFile("shot.jpg", 100, 50));
    SDL_Surface* jpg = loadArgb(dir / "shot.jpg");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->w, 100);
    SDL_FreeSurface(jpg);
}

// Killed at any moment of a save, the process leaves the picture whole: the last one saved or the
// new one, never one cut short or none.
TEST_F(RenderTextureTest, APictureIsWholeWhereverItsSaveIsKilled) {
    constexpr int kSide = 1024;
    Random::shared().seed(5);
    std::vector<uint32_t> noise(size_t(kSide) * kSide);
    // Noise hardly compresses, so encoding and writing take long enough to be interrupted. Full
    // alpha keeps the window fill from showing through.
    for (uint32_t& pixel : noise) pixel = Random::shared().next32() | 0xFF000000u;
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(makeTexture(kSide, kSide, noise));
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    Director::shared().setFrameSize({kSide, kSide});
    Director::shared().runWithScene(scene);
    frames(1);
    RefPtr<RenderTexture> picture = RenderTexture::create(kSide, kSide);
    picture->renderScene();
    const std::string file = dir / "Image_Save.png";
    // A whole file exists before the first kill, so a missing one later is a failure.
    ASSERT_TRUE(picture->saveToFile("Image_Save.png"));
    for (int attempt = 0; attempt < 16; ++attempt) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run the rest of the test; only the
            // kill ends it.
            for (;;) picture->saveToFile("Image_Save.png");
        }
        // The delays go from 2 ms to 2000 + 9000 × 15 = 137000 µs, in steps of 9 ms.
        usleep(useconds_t(2000 + 9000 * attempt));  // through the encoding, the write, the sync
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer touch the file that is read next.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        SCOPED_TRACE(attempt);
        SDL_Surface* png = loadArgb(file);
        ASSERT_TRUE(png) << IMG_GetError();
        EXPECT_EQ(png->w, kSide);
        int differing = 0;
        // PNG stores these rows from top to bottom, so a file cut short loses the last one first.
        // Each save writes the same pixels, so the old and the new file both pass.
        for (int x = 0; x < kSide; ++x)
            differing += pixelAt(png, x, kSide - 1) != pixelAt(picture->getSurface(), x, kSide - 1);
        EXPECT_EQ(differing, 0) << "the last row is there";
        SDL_FreeSurface(png);
    }
}

// The picture replaces whatever stands at its name: a link is replaced, never written through
// (to a file outside the folder or to none); a folder there is left alone and the save fails.
TEST_F(RenderTextureTest, APictureReplacesALinkAtItsNameAndLeavesAFolderAlone) {
    runScene();
    RefPtr<RenderTexture> picture = RenderTexture::create(64, 64);
    picture->renderScene();
    TempDir outside;
    const std::string victim = outside.write("victim.txt", "keep me");
    const std::string missing = outside / "created.txt";
    const std::string file = dir / "Image_Save.png";
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool saved;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { std::filesystem::create_symlink(victim, file); }, true},
        {"a dangling link", [&] { std::filesystem::create_symlink(missing, file); }, true},
        {"a folder", [&] { std::filesystem::create_directory(file); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, not what it points to, and frees the name for the next case;
        // creating a link over an existing entry would throw.
        std::filesystem::remove_all(file);
        c.plant();
        Log::clear();
        bool saved = false, landed = false;
        // True here only means the save was accepted, as it is even for the folder; the outcome
        // arrives through the callback. That holds references to this iteration's locals, so it
        // has to run before the iteration ends.
        ASSERT_TRUE(picture->savePngInBackground("Image_Save.png", [&](bool ok) {
            saved = ok;
            landed = true;
        }));
        // The callback must wait for a frame, even if the writing is already done.
        EXPECT_FALSE(landed);
        frames(1);
        ASSERT_TRUE(landed);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(warningsContaining("cannot write picture"), c.saved ? 0 : 1);
        EXPECT_EQ(engine::testing::readFile(victim), "keep me");
        EXPECT_FALSE(std::filesystem::exists(missing));
        // No temporary file may stay behind, after a failed save either.
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
        EXPECT_FALSE(std::filesystem::is_symlink(file));
        if (c.saved) {
            SDL_Surface* png = loadArgb(file);
            ASSERT_TRUE(png) << IMG_GetError();
            EXPECT_EQ(png->w, 64);
            SDL_FreeSurface(png);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        }
    }
}

TEST_F(RenderTextureTest, OddSizesAndNoSceneDoNotCrash) {
    // Even an empty picture must be created and saved successfully.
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
