// Pictures read from PNG files: their size comes from the header at once, their pixels only when
// drawing first asks for them; a damaged file is reported once and shows nothing.
#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Sprite.h"

namespace engine::rendertest {
namespace {

class TextureFileTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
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

}  // namespace
}  // namespace engine::rendertest
