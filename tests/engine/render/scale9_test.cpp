/*
 * Checks how a nine-patch sprite cuts its picture into pieces around a stretchable centre and lays
 * them out for a given size. Some tests draw into a software target or a recording renderer and
 * look at the result; others ask the sprite directly for its pieces or insets. The cap insets give
 * the centre rectangle in picture coordinates, with y growing downwards, while the pieces are
 * placed with y growing upwards.
 */
#include "engine/scene/Scale9Sprite.h"

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"

namespace engine::rendertest {
namespace {

using Scale9Test = RenderTest;

// 12 × 12: corners red (5 × 5), edges green, centre blue (2 × 2 at (5, 5)).
Texture* ninePatch() {
    std::vector<uint32_t> pixels(144);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The middle band is columns and rows 5 and 6. Inside both bands is the centre, inside
            // one an edge, inside neither a corner.
            bool midX = x >= 5 && x < 7, midY = y >= 5 && y < 7;
            pixels[size_t(y * 12 + x)] = midX && midY ? kBlue : (midX || midY) ? kGreen : kRed;
        }
    return makeTexture(12, 12, pixels);
}

TEST_F(Scale9Test, CornersStayUnscaledEdgesAndCentreStretch) {
    auto r = SdlRenderer::createSoftware(768, 1024);
    r->beginFrame({768, 1024});
    RefPtr<Scale9Sprite> s = Scale9Sprite::createWithTexture(ninePatch(), {5, 5, 2, 2});
    EXPECT_EQ(s->getContentSize(), Size(12, 12));
    s->setPreferredSize({100, 60});
    s->setAnchorPoint({0, 0});
    s->visit(*r, AffineTransform::identity(), 1);
    r->endFrame();
    SDL_Surface* px = r->surface();
    EXPECT_EQ(countPixels(px, [](uint32_t p) { return p == kRed; }), 4 * 25);
    EXPECT_EQ(countPixels(px, [](uint32_t p) { return p == kBlue; }), 90 * 50);
    // Of 6000 pixels, 100 belong to the corners and 4500 to the centre, which leaves 1400 for the
    // edges.
    EXPECT_EQ(countPixels(px, [](uint32_t p) { return p == kGreen; }), 100 * 60 - 100 - 90 * 50);
    // Bottom-left corner: pixels x 0..4, rows 1019..1023; the bottom edge starts at x 5.
    EXPECT_EQ(pixelAt(px, 4, 1019), kRed);
    EXPECT_EQ(pixelAt(px, 5, 1023), kGreen);
    EXPECT_EQ(pixelAt(px, 4, 1018), kGreen);
    // Top-right corner: x 95..99, rows 964..968.
    EXPECT_EQ(pixelAt(px, 95, 964), kRed);
    EXPECT_EQ(pixelAt(px, 94, 964), kGreen);
    EXPECT_EQ(pixelAt(px, 50, 994), kBlue);
    // The target was never cleared in this test, so pixels the sprite does not touch still read as
    // kClear.
    EXPECT_EQ(pixelAt(px, 100, 994), kClear);  // nothing beyond the size
}

TEST_F(Scale9Test, SmallSizesSquashTheCornersInProportion) {
    RefPtr<Scale9Sprite> s = Scale9Sprite::createWithTexture(ninePatch(), {5, 5, 2, 2});
    struct Case {
        Size size;
        size_t pieces;
        Size corner;  // of the first (bottom-left) piece
    };
    for (const Case& c :
         {Case{{100, 60}, 9, {5, 5}}, Case{{10, 10}, 4, {5, 5}}, Case{{6, 4}, 4, {3, 2}},
          Case{{6, 40}, 6, {3, 5}}, Case{{0, 0}, 0, {}}, Case{{-5, 10}, 0, {}}}) {
        // The one sprite is resized again and again, so its pieces must follow the latest size. At
        // 6 × 40 the two 5 wide corners shrink to 3 each and the middle column vanishes; the
        // height keeps all three rows, making 6 pieces.
        s->setContentSize(c.size);
        auto pieces = s->pieces();
        ASSERT_EQ(pieces.size(), c.pieces) << c.size.width << "x" << c.size.height;
        if (!pieces.empty()) {
            EXPECT_EQ(pieces[0].local.size, c.corner);
            EXPECT_EQ(pieces[0].source, Rect(0, 7, 5, 5));  // the picture's bottom-left corner
        }
        float area = 0;
        for (const auto& p : pieces) area += p.local.size.width * p.local.size.height;
        // Equal areas mean the pieces neither overlap nor leave gaps; a negative side counts as
        // zero.
        EXPECT_FLOAT_EQ(area, std::max(0.0f, c.size.width) * std::max(0.0f, c.size.height));
    }
}

TEST_F(Scale9Test, EmptyCentreMeansTheMiddleThird) {
    RefPtr<Scale9Sprite> s = Scale9Sprite::createWithTexture(ninePatch());
    EXPECT_EQ(s->getCapInsets(), Rect(4, 4, 4, 4));
    s->setCapInsets({10, 10, 50, 50});  // kept inside the picture
    // Starting at 10 in a picture 12 wide, only 2 of the 50 remain.
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 2, 2));
}

TEST_F(Scale9Test, MissingPictureDrawsNothing) {
    RefPtr<Scale9Sprite> s = Scale9Sprite::create("no-such-bar.png", {5, 5, 1, 1});
    EXPECT_FALSE(s->getTexture());
    s->setPreferredSize({10, 100});
    RecordingRenderer r;
    // Sizing and visiting must work without a texture, and add no second warning.
    s->visit(r, AffineTransform::identity(), 1);
    EXPECT_TRUE(r.quads.empty());
    EXPECT_EQ(warningsContaining("no-such-bar.png"), 1);
}

}  // namespace
}  // namespace engine::rendertest
