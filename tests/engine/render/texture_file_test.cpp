// Pictures read from PNG files: their size comes from the header at once, their pixels only when
// drawing first asks for them (or when read ahead, a few rows a frame); a damaged file is
// reported once, when it is asked for, and shows nothing.
#include <SDL_image.h>

#include <set>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::rendertest {
namespace {

class TextureFileTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        TextureCache::shared().removeAllTextures();  // other suites of this process use it too
        FileUtils::shared().setSearchPaths({dir.str()});
    }
    void TearDown() override {
        TextureCache::shared().removeAllTextures();
        RenderTest::TearDown();
    }
    // A 6 × 5 picture with a transparent margin, written as `name`; its pixels.
    std::vector<uint32_t> writePicture(const std::string& name) {
        std::vector<uint32_t> pixels(30, kClear);
        for (int y = 1; y < 4; ++y)
            for (int x = 2; x < 5; ++x)
                pixels[size_t(y * 6 + x)] = 0xFF000000u | uint32_t(x * 40 + y);
        RefPtr<Texture> picture = makeTexture(6, 5, pixels);
        EXPECT_EQ(IMG_SavePNG(picture->getSurface(), (dir / name).c_str()), 0) << IMG_GetError();
        return pixels;
    }
    // A 40 × 30 picture written as `name`: clear margins, translucent and opaque pixels, a
    // wholly clear row; its pixels.
    std::vector<uint32_t> writeBigPicture(const std::string& name) {
        std::vector<uint32_t> pixels(40 * 30, kClear);
        for (int y = 2; y < 27; ++y)
            for (int x = 3; x < 38; ++x)
                if (y != 9)
                    pixels[size_t(y * 40 + x)] =
                        uint32_t((x * 7 + y) % 256) << 24 | uint32_t(x * 6151 + y * 331);
        RefPtr<Texture> picture = makeTexture(40, 30, pixels);
        EXPECT_EQ(IMG_SavePNG(picture->getSurface(), (dir / name).c_str()), 0) << IMG_GetError();
        return pixels;
    }
    static void expectPixels(Texture* texture, const std::vector<uint32_t>& pixels) {
        SDL_Surface* surface = texture->getSurface();
        ASSERT_NE(surface, nullptr);
        int differing = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                differing += pixelAt(surface, x, y) != pixels[size_t(y * surface->w + x)];
        EXPECT_EQ(differing, 0);
    }
    // Draws `texture` at one world point per pixel on a dark 20 × 20 target.
    std::unique_ptr<SdlRenderer> drawn(Texture* texture) {
        auto r = SdlRenderer::createSoftware(20, 20);
        r->beginFrame({20, 20});
        r->clear({0x20, 0x40, 0x60, 0xFF});
        RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(10, 10);
        sprite->visit(*r, {1, 0, 0, 1, 0, 0}, 1);
        r->endFrame();
        return r;
    }
    TempDir dir;
};

TEST_F(TextureFileTest, APicturesPixelsAreReadWhenDrawingFirstAsksForThem) {
    const std::vector<uint32_t> pixels = writePicture("picture.png");
    Texture* texture = TextureCache::shared().addImage("picture.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(6, 5));
    EXPECT_EQ(texture->pixelBytes(), 0u);
    EXPECT_EQ(TextureCache::shared().bytes(), 0u);
    EXPECT_EQ(Sprite::create("picture.png")->getContentSize(), Size(6, 5));

    auto fromFile = drawn(texture);
    EXPECT_EQ(texture->getVisibleRect(), Rect(2, 1, 3, 3));
    EXPECT_FALSE(texture->isOpaque());
    ASSERT_NE(texture->getSurface(), nullptr);
    EXPECT_EQ(TextureCache::shared().bytes(), 6u * 4 * 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixelAt(texture->getSurface(), x, y), pixels[size_t(y * 6 + x)]) << x << y;
    // Drawn as the same picture made in memory is.
    auto fromMemory = drawn(makeTexture(6, 5, pixels));
    EXPECT_EQ(countPixels(fromFile->surface(), [](uint32_t p) { return p != 0xFF204060; }), 9);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(pixelAt(fromFile->surface(), x, y), pixelAt(fromMemory->surface(), x, y));
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(TextureFileTest, ADamagedPictureIsReportedOnceAndShowsNothing) {
    writePicture("whole.png");
    const std::string whole = engine::testing::readFile(dir / "whole.png");
    struct Case {
        const char* what;
        std::string content;
        bool sized;  // its header is whole: the picture has the header's size until it is read
    };
    const Case cases[] = {
        {"not a picture", "plain text, not a picture", false},
        {"a PNG header and nothing else", whole.substr(0, 33), true},
        {"the pixel data cut short", whole.substr(0, whole.size() - 30), true},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "damaged" + std::to_string(++file) + ".png";
        dir.write(name, c.content);
        Log::clear();
        Texture* texture = TextureCache::shared().addImage(name);
        if (!c.sized) {
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(warningsContaining("unreadable picture"), 1);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getContentSize(), Size(6, 5));
        EXPECT_EQ(warningCount(), 0);
        for (int draw = 0; draw < 2; ++draw) {
            auto r = drawn(texture);
            EXPECT_EQ(r->stats().skipped, 1);
            EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p != 0xFF204060; }), 0);
        }
        EXPECT_EQ(texture->getSurface(), nullptr);
        EXPECT_EQ(texture->pixelBytes(), 0u);
        EXPECT_EQ(warningsContaining("unreadable picture"), 1);
        EXPECT_EQ(warningCount(), 1);
    }
}

TEST_F(TextureFileTest, PicturesReadAheadComeOutAsReadAtOnceInBudgetsOfWholeRows) {
    const std::vector<uint32_t> big = writeBigPicture("big.png");
    const std::vector<uint32_t> small = writePicture("small.png");
    struct Case {
        size_t budget;
        int advances;  // until nothing is left: the big picture's 30 rows of 40, then 5 of 6
    } cases[] = {
        {1, 35},    // a row each time, at least
        {40, 31},   // a big row each time; the small picture whole in the last
        {41, 16},   // two big rows; the last of them leaves the small one for the next
        {1200, 2},  // the big one whole, exactly: the small one waits
        {1201, 2},  // one pixel more: a row of the small one
        {1230, 1},  // both whole
        {1 << 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        TextureCache& cache = TextureCache::shared();
        cache.removeAllTextures();
        cache.prefetch({"big.png", "small.png"});
        EXPECT_EQ(cache.prefetchQueued(), 2u);
        EXPECT_EQ(cache.bytes(), 0u);  // nothing read before the first advance
        int advances = 1;
        while (cache.advancePrefetch(c.budget) && advances < 100) {
            ++advances;
            // One being read ahead holds all its pixels.
            EXPECT_GE(cache.bytes(), 40u * 30 * 4);
        }
        EXPECT_EQ(advances, c.advances);
        EXPECT_EQ(cache.prefetchQueued(), 0u);
        EXPECT_EQ(cache.bytes(), 40u * 30 * 4 + 6 * 5 * 4);
        Texture* texture = cache.getTextureForKey("big.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(cache.addImage("big.png"), texture);
        expectPixels(texture, big);
        EXPECT_EQ(texture->getVisibleRect(), Rect(3, 2, 35, 25));
        EXPECT_FALSE(texture->isOpaque());
        expectPixels(cache.getTextureForKey("small.png"), small);
        EXPECT_EQ(cache.getTextureForKey("small.png")->getVisibleRect(), Rect(2, 1, 3, 3));
    }
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(TextureFileTest, APictureAskedForWhileReadAheadIsFinishedAtOnce) {
    const std::vector<uint32_t> big = writeBigPicture("big.png");
    TextureCache& cache = TextureCache::shared();
    cache.prefetch({"big.png"});
    EXPECT_TRUE(cache.advancePrefetch(400));  // 10 of its 30 rows
    Texture* texture = cache.getTextureForKey("big.png");
    EXPECT_EQ(texture->getVisibleRect(), Rect(3, 2, 35, 25));  // the rows still to come count
    EXPECT_EQ(cache.prefetchQueued(), 0u);
    EXPECT_FALSE(cache.advancePrefetch(400));
    expectPixels(texture, big);
    // Drawn at once, as it is without reading ahead.
    auto r = drawn(texture);
    EXPECT_GT(countPixels(r->surface(), [](uint32_t p) { return p != 0xFF204060; }), 0);
}

TEST_F(TextureFileTest, PurgingTheCacheWhileReadingAheadDropsTheQueue) {
    const std::vector<uint32_t> big = writeBigPicture("big.png");
    writePicture("small.png");
    AutoreleasePool::shared().drain();  // the pictures made to be written
    std::set<unsigned long> destroyed;
    const int listener =
        Texture::addDestroyListener([&](unsigned long key) { destroyed.insert(key); });
    TextureCache& cache = TextureCache::shared();
    cache.prefetch({"big.png", "small.png"});
    EXPECT_TRUE(cache.advancePrefetch(400));
    // A sprite still showing the big one keeps it; the small one goes with the cache.
    RefPtr<Texture> shown = cache.getTextureForKey("big.png");
    const unsigned long smallKey = cache.getTextureForKey("small.png")->uploadKey();
    cache.removeAllTextures();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(cache.prefetchQueued(), 0u);
    EXPECT_FALSE(cache.advancePrefetch(1 << 20));
    EXPECT_EQ(destroyed, std::set<unsigned long>{smallKey});
    // The rows it had read are kept and the rest read when it is drawn.
    EXPECT_EQ(shown->pixelBytes(), 40u * 30 * 4);
    expectPixels(shown.get(), big);
    EXPECT_EQ(shown->getVisibleRect(), Rect(3, 2, 35, 25));
    Texture::removeDestroyListener(listener);
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(TextureFileTest, ADamagedPictureFoundWhileReadingAheadIsReportedOnlyWhenAskedFor) {
    // Noise does not compress: the cut falls well after the first rows.
    std::vector<uint32_t> noise(64 * 64);
    uint32_t seed = 12345;
    for (uint32_t& pixel : noise) pixel = seed = seed * 1664525u + 1013904223u;
    RefPtr<Texture> picture = makeTexture(64, 64, noise);
    ASSERT_EQ(IMG_SavePNG(picture->getSurface(), (dir / "noise.png").c_str()), 0);
    const std::string whole = engine::testing::readFile(dir / "noise.png");
    dir.write("cut.png", whole.substr(0, whole.size() * 3 / 4));
    dir.write("text.png", "plain text, not a picture");

    TextureCache& cache = TextureCache::shared();
    cache.prefetch({"cut.png", "text.png", "absent.png", ""});
    EXPECT_EQ(cache.size(), 1u);  // the others are left to whoever asks for them
    EXPECT_TRUE(cache.advancePrefetch(64));
    EXPECT_EQ(cache.prefetchQueued(), 1u);  // its first rows were there
    int advances = 1;
    while (cache.advancePrefetch(64) && advances < 100) ++advances;
    EXPECT_GT(advances, 1);
    EXPECT_LT(advances, 64);
    EXPECT_EQ(cache.bytes(), 0u);  // what it had read is freed
    EXPECT_EQ(warningCount(), 0);
    EXPECT_TRUE(FileUtils::shared().missingFiles().empty());

    Texture* cut = cache.getTextureForKey("cut.png");
    ASSERT_NE(cut, nullptr);
    for (int draw = 0; draw < 2; ++draw) {
        auto r = drawn(cut);
        EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p != 0xFF204060; }), 0);
    }
    EXPECT_EQ(cut->getSurface(), nullptr);
    EXPECT_EQ(warningsContaining("unreadable picture"), 1);
    EXPECT_EQ(warningsContaining("cut.png"), 1);
    EXPECT_EQ(warningCount(), 1);
}

TEST_F(TextureFileTest, FramesReadAheadOnlyWhenTheyAreDrawn) {
    writeBigPicture("big.png");
    TextureCache& cache = TextureCache::shared();
    cache.prefetch({"big.png"});
    frames(3);  // headless: nothing drawn, nothing read
    EXPECT_EQ(cache.prefetchQueued(), 1u);
    EXPECT_EQ(cache.bytes(), 0u);
    auto renderer = SdlRenderer::createSoftware(20, 20);
    Director::shared().setRenderer(renderer.get());
    frames(1);
    EXPECT_EQ(cache.prefetchQueued(), 0u);
    EXPECT_EQ(cache.bytes(), 40u * 30 * 4);
    Director::shared().setRenderer(nullptr);
}

TEST_F(TextureFileTest, AFadeReadsAheadWhatTheIncomingSceneShows) {
    // The incoming scene is first drawn at the fade's middle; its visible nodes' pictures are
    // read during the first frames, before it; a hidden node's is not.
    writeBigPicture("shown.png");
    writeBigPicture("hidden.png");
    writeBigPicture("other.png");
    auto renderer = SdlRenderer::createSoftware(20, 20);
    Director& director = Director::shared();
    director.setRenderer(renderer.get());
    director.replaceScene(Scene::create());
    frames(1);
    RefPtr<Scene> next = Scene::create();
    Sprite* shown = Sprite::create("shown.png");
    Sprite* hidden = Sprite::create("hidden.png");
    hidden->setVisible(false);
    next->addChild(shown);
    next->addChild(Sprite::create("shown.png"));  // the same picture twice: queued once
    next->addChild(hidden);
    TextureCache& cache = TextureCache::shared();
    Texture* other = cache.addImage("other.png");
    cache.prefetchPictures({other, other});
    EXPECT_EQ(cache.prefetchQueued(), 1u);
    director.replaceSceneWithFade(next.get(), 1);
    frames(1);
    EXPECT_EQ(cache.prefetchQueued(), 0u);
    EXPECT_GT(other->pixelBytes(), 0u);
    EXPECT_GT(shown->getTexture()->pixelBytes(), 0u);
    EXPECT_EQ(hidden->getTexture()->pixelBytes(), 0u);
    director.setRenderer(nullptr);
}

}  // namespace
}  // namespace engine::rendertest
