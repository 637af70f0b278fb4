/*
 * Draws small scenes through the renderer and checks the outcome by reading pixels back and by the
 * counters in stats(), which tell the drawing path each quad took. Most tests take a software
 * target whose frame has already begun, visit a node tree into it, end the frame and only then
 * look at the surface. World y grows upwards and pixel rows grow downwards, so expected rows are
 * worked out as the target's height minus y. One test goes through a window of SDL's dummy driver
 * instead, which has no surface to look at, so it relies on the counters and a saved picture.
 */
#include "engine/render/SdlRenderer.h"

#include <cstring>

#include "RenderTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::rendertest {
namespace {

class RendererTest : public RenderTest {
protected:
    // A renderer of w × h pixels over the 768 × 1024 world, cleared to opaque black.
    std::unique_ptr<SdlRenderer> target(int w = 768, int h = 1024) {
        auto r = SdlRenderer::createSoftware(w, h);
        // The frame is left open for the caller, who draws into it and must end it. The size given
        // here is the world's, whatever the pixel size, so a 384 × 512 target shows the same world
        // at half scale.
        r->beginFrame({768, 1024});
        r->clear({0, 0, 0, 255});
        return r;
    }
    // Ends the frame but does not begin one: it relies on target() or the test having called
    // beginFrame. A test that must act between drawing and the end of the frame visits the node
    // itself.
    static void draw(SdlRenderer& r, Node* node) {
        node->visit(r, AffineTransform::identity(), 1);
        r.endFrame();
    }
    // The default anchor {0, 0} makes `at` the lower left corner of the picture. The caller gets a
    // plain pointer and has to hold it in a RefPtr or add it to a parent before the autorelease
    // pool is drained.
    static Sprite* sprite(Texture* t, Vec2 at, Vec2 anchor = {0, 0}) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        return s;
    }
    // The pixel under a point of a node's own space, on renderer `r`.
    static uint32_t pixelUnder(SdlRenderer& r, const Node* node, Vec2 local) {
        // Goes through the node's whole chain of parents, so the parent must still be alive. On a
        // 1080 × 1920 target the world point (300, 400) becomes x 300 · 1.40625 = 421.875, column
        // 421, and y (1024 − 400) · 1.875 = 1170, row 1170.
        Vec2 world = node->convertToWorldSpace(local);
        float sx = r.pixelWidth() / r.worldSize().width,
              sy = r.pixelHeight() / r.worldSize().height;
        return pixelAt(r.surface(), int(std::floor(world.x * sx)),
                       int(std::floor((r.worldSize().height - world.y) * sy)));
    }
};

TEST_F(RendererTest, TwoByTwoSpriteLandsOnItsPixels) {
    auto r = target();
    RefPtr<Sprite> s = sprite(makeTexture(2, 2), {10, 20});
    draw(*r, s.get());
    // World x 10..12, y 20..22 → pixel columns 10, 11 and rows 1024 − 22 = 1002, 1003.
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kRed; }), 4);
    for (int y : {1002, 1003})
        for (int x : {10, 11}) EXPECT_EQ(pixelAt(r->surface(), x, y), kRed) << x << "," << y;
    EXPECT_EQ(r->stats().copies, 1);
}

TEST_F(RendererTest, ExactFitStretchesOverAnyWindow) {
    struct Case {
        int w, h;
        SDL_Rect expected;  // inclusive bounds of world (100, 200)–(200, 300)
    };
    // x: round(100 sx)..round(200 sx) − 1; y: round(724 sy)..round(824 sy) − 1.
    for (const Case& c : {Case{768, 1024, {100, 724, 199, 823}}, Case{384, 512, {50, 362, 99, 411}},
                          Case{1080, 1920, {141, 1358, 280, 1544}}}) {
        // For 1080 × 1920, sx is 1.40625 and sy 1.875: x runs from 140.625, rounded to 141, up to
        // 281.25, rounded to 281, so the last column is 280.
        auto r = target(c.w, c.h);
        RefPtr<Sprite> s = sprite(makeTexture(100, 100), {100, 200});
        draw(*r, s.get());
        SDL_Rect b = boundsOf(r->surface(), [](uint32_t p) { return p == kRed; });
        EXPECT_EQ(b.x, c.expected.x) << c.w;
        EXPECT_EQ(b.y, c.expected.y) << c.w;
        EXPECT_EQ(b.w, c.expected.w) << c.w;
        EXPECT_EQ(b.h, c.expected.h) << c.w;
        // As w and h hold the last column and row, each side needs the + 1. The count equals the
        // box's area only if the red rectangle has no holes.
        EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kRed; }),
                  (b.w - b.x + 1) * (b.h - b.y + 1));
    }
}

TEST_F(RendererTest, TiledSpritesLeaveNoGapsOnStretchedWindows) {
    // 8 × 8 tiles of 96 × 128 points cover the design space; no pixel may stay black.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{333, 777}}) {
        // At 333 × 777 a tile is 41.625 × 97.125 pixels, so neighbours meet inside a pixel. Both
        // have to round the shared edge alike: the first tile ends at column 41 and the second
        // starts at 42.
        auto r = target(w, h);
        RefPtr<Node> root = Node::create();
        // With an empty pixel list the last argument fills the whole picture.
        RefPtr<Texture> tile = makeTexture(96, 128, {}, kGreen);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) root->addChild(sprite(tile.get(), {i * 96.0f, j * 128.0f}));
        draw(*r, root.get());
        EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p != kGreen; }), 0) << w;
    }
}

TEST_F(RendererTest, FlipMirrorsThePicture) {
    RefPtr<Texture> across = makeTexture(2, 1, {kRed, kGreen});
    RefPtr<Texture> down = makeTexture(1, 2, {kRed, kGreen});  // red on top
    struct Case {
        Texture* texture;
        bool flipX, flipY;
        float scaleX, scaleY;
        uint32_t first, second;  // left/right, or top/bottom
    };
    // A flip and a negative scale on the same axis cancel out, which the fourth case checks: the
    // picture comes out as in the first.
    for (const Case& c : {Case{across.get(), false, false, 10, 10, kRed, kGreen},
                          Case{across.get(), true, false, 10, 10, kGreen, kRed},
                          Case{across.get(), false, false, -10, 10, kGreen, kRed},
                          Case{across.get(), true, false, -10, 10, kRed, kGreen},
                          Case{down.get(), false, false, 10, 10, kRed, kGreen},
                          Case{down.get(), false, true, 10, 10, kGreen, kRed},
                          Case{down.get(), false, false, 10, -10, kGreen, kRed}}) {
        auto r = target();
        RefPtr<Sprite> s = sprite(c.texture, {100, 100}, {0.5f, 0.5f});
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setScale(c.scaleX, c.scaleY);
        draw(*r, s.get());
        // The probes lie inside each half. Two texels at scale 10 cover 20 pixels around the
        // centre: columns 90..99 and 100..109, hence 95 and 104; or rows 914..923 and 924..933,
        // hence 919 and 928.
        bool horizontal = c.texture == across.get();
        // Screen pixels left/right (or above/below) of the centre (100, 1024 − 100).
        uint32_t a = horizontal ? pixelAt(r->surface(), 95, 924) : pixelAt(r->surface(), 100, 919);
        uint32_t b = horizontal ? pixelAt(r->surface(), 104, 924) : pixelAt(r->surface(), 100, 928);
        EXPECT_EQ(a, c.first) << c.flipX << c.flipY << c.scaleX << c.scaleY;
        EXPECT_EQ(b, c.second) << c.flipX << c.flipY << c.scaleX << c.scaleY;
        // Mirroring alone must stay on the plain copy path.
        EXPECT_EQ(r->stats().geometryQuads + r->stats().rotatedCopies, 0);
    }
}

TEST_F(RendererTest, RotationAndShearKeepThePictureInPlace) {
    // Red left half, green right half; checked at the centres of the halves, in the sprite's
    // own space, for whichever path the quad takes.
    RefPtr<Texture> texture = makeTexture(2, 1, {kRed, kGreen});
    // The path depends on the shape on screen. Quarter turns keep the sides parallel to the axes
    // even under unequal scales, so 90° with a parent at 0.5 is still Rotated. Other angles stay
    // rectangles only if x and y scale alike: 30° is Rotated at 768 × 1024 but Geometry at 1080 ×
    // 1920, where the scales are 1.40625 and 1.875.
    enum Path { Copy, Rotated, Geometry };
    struct Case {
        float rotation, parentScaleY;
        int windowW, windowH;
        Path path;
        bool flipX = false;
    };
    for (const Case& c :
         {Case{30, 1, 768, 1024, Rotated}, Case{90, 1, 768, 1024, Rotated},
          Case{180, 1, 768, 1024, Copy},  // a double mirror
          Case{-45, 1, 768, 1024, Rotated}, Case{45, 0.75f, 768, 1024, Geometry},
          Case{120, 0.5f, 768, 1024, Geometry}, Case{90, 0.5f, 768, 1024, Rotated},
          Case{30, 1, 1080, 1920, Geometry}, Case{90, 1, 1080, 1920, Rotated},
          Case{360, 1, 1080, 1920, Copy}, Case{30, 1, 768, 1024, Rotated, true},
          Case{30, -1, 768, 1024, Rotated}, Case{45, 0.75f, 768, 1024, Geometry, true}}) {
        auto r = target(c.windowW, c.windowH);
        RefPtr<Node> parent = Node::create();
        parent->setScale(1, c.parentScaleY);
        Sprite* s = sprite(texture.get(), {300, 400}, {0.5f, 0.5f});
        s->setScale(20);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipX);
        // The parent's scale of −1 turns −400 into world y 400; at +400 the sprite would land
        // below the world and no probe would hit it.
        if (c.parentScaleY < 0) s->setPositionY(-400);  // a mirroring parent
        parent->addChild(s);
        draw(*r, parent.get());
        // A flip swaps the colours inside an unchanged frame, so the probes below stay at the same
        // local points and only the expected colours change places.
        uint32_t left = c.flipX ? kGreen : kRed, right = c.flipX ? kRed : kGreen;
        EXPECT_EQ(pixelUnder(*r, s, {0.5f, 0.5f}), left) << c.rotation << " " << c.windowW;
        EXPECT_EQ(pixelUnder(*r, s, {1.5f, 0.5f}), right) << c.rotation << " " << c.windowW;
        // The three checks together demand that the one sprite is counted on exactly one path.
        EXPECT_EQ(r->stats().copies, c.path == Copy ? 1 : 0) << c.rotation;
        EXPECT_EQ(r->stats().rotatedCopies, c.path == Rotated ? 1 : 0) << c.rotation;
        EXPECT_EQ(r->stats().geometryQuads, c.path == Geometry ? 1 : 0) << c.rotation;
    }
}

TEST_F(RendererTest, LargeRotatedAndShearedQuadsDrawWithoutCrashing) {
    // SDL's software triangles crash on a 768 × 1024 quad; offscreen targets draw sheared
    // quads with the renderer's own affine blit, windows in cells (see the window test).
    RefPtr<Texture> screen = makeTexture(768, 1024, {}, kBlue);
    struct Case {
        float rotation, parentScaleY;
        int w, h;
    };
    for (const Case& c :
         {Case{0.57f, 1, 768, 1024}, Case{10, 0.75f, 768, 1024}, Case{0.57f, 1, 1080, 1920},
          Case{33, 1.3f, 1080, 1920}, Case{200, 2.5f, 768, 1024}}) {
        auto r = target(c.w, c.h);
        RefPtr<Node> parent = Node::create();
        parent->setScale(1, c.parentScaleY);
        // Dividing by the parent's scale keeps the centre at world y 512: with 2.5 the local y is
        // 204.8, and 204.8 · 2.5 = 512. The probe at the middle of the target is therefore inside
        // the quad in every case.
        Sprite* s = sprite(screen.get(), {384, 512 / c.parentScaleY}, {0.5f, 0.5f});
        s->setRotation(c.rotation);
        parent->addChild(s);
        draw(*r, parent.get());
        EXPECT_EQ(pixelAt(r->surface(), c.w / 2, c.h / 2), kBlue);
        EXPECT_EQ(r->stats().skipped, 0);
    }
    // A rotated quad 30 screens wide: not scaled into a huge temporary surface by SDL.
    auto r = target();
    RefPtr<Sprite> s = sprite(screen.get(), {384, 512}, {0.5f, 0.5f});
    s->setScale(30);
    s->setRotation(45);
    draw(*r, s.get());
    // The same uniform 45° turn takes the rotated copy at small sizes, so this also checks that
    // size plays a part in choosing the path. The pixel count must stay within one target, 786432,
    // although the quad measures 23040 × 30720 points.
    EXPECT_EQ(r->stats().rotatedCopies, 0);
    EXPECT_EQ(r->stats().geometryQuads, 1);
    EXPECT_LE(r->stats().pixels, 768 * 1024);
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p != kBlue; }), 0);
}

TEST_F(RendererTest, WindowRendererSplitsLargeShearedQuads) {
    // A window of SDL's dummy video driver with SDL's software renderer (as on a device with no
    // GPU driver): SDL_RenderGeometry is used there, in cells. (The offscreen driver would load
    // EGL, whose one-off allocations LeakSanitizer reports once it is unloaded.)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_VideoInit("dummy") != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 768, 1024, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_VideoQuit();
        GTEST_SKIP() << SDL_GetError();
    }
    {
        auto r = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(r);
        // A window renderer offers no surface, so what it drew can be read back only through
        // savePNG.
        EXPECT_FALSE(r->surface());
        r->beginFrame({768, 1024});
        r->clear({0, 0, 0, 255});
        RefPtr<Texture> screen = makeTexture(768, 1024, {}, kBlue);
        RefPtr<Node> parent = Node::create();
        parent->setScale(1, 0.75f);
        Sprite* s = sprite(screen.get(), {384, 512 / 0.75f}, {0.5f, 0.5f});
        s->setRotation(10);
        parent->addChild(s);
        // The node is visited directly because draw() would end the frame, and the picture has to
        // be saved before that.
        parent->visit(*r, AffineTransform::identity(), 1);
        // A quad cut into cells still counts as one quad; the cells have a counter of their own.
        EXPECT_EQ(r->stats().geometryQuads, 1);
        EXPECT_TRUE(r->isSoftware());
        EXPECT_GE(r->stats().geometryCells, 16);
        TempDir dir;
        EXPECT_TRUE(r->savePNG(dir / "window.png"));  // read back before the present
        r->endFrame();

        // Quads ten million times the window, and ones with transparent margins, are cut to
        // what can show on it.
        std::vector<uint32_t> margined(64, kClear);
        // Indices 27 and 28 are row 3, columns 3 and 4 of the 8 × 8 picture, the only texels that
        // are not clear.
        margined[27] = margined[28] = kGreen;
        RefPtr<Texture> dot = makeTexture(8, 8, margined);
        for (float rotation : {0.0f, 0.001f, 30.0f}) {
            for (float scale : {1e7f, 3.0f}) {
                r->beginFrame({768, 1024});
                // The limits below are meant for a single quad, so the counters start afresh in
                // each round.
                r->resetStats();
                RefPtr<Node> sheared = Node::create();
                // Only the 30° rounds are sheared, by the parent's unequal scale; the division in
                // the next line keeps the sprite centred at world y 512 either way.
                sheared->setScale(1, rotation == 30 ? 0.75f : 1);
                Sprite* huge = sprite(dot.get(), {384, 512 / sheared->getScaleY()}, {0.5f, 0.5f});
                huge->setScale(scale);
                huge->setRotation(rotation);
                sheared->addChild(huge);
                sheared->visit(*r, AffineTransform::identity(), 1);
                EXPECT_EQ(r->stats().skipped, 0) << rotation << " " << scale;
                EXPECT_LE(r->stats().pixels, 4 * 768 * 1024) << rotation << " " << scale;
                if (scale == 3) {
                    // At scale 3 the full picture is 24 × 24 = 576 pixels, while its two visible
                    // texels need about 6 × 3 = 18. Staying under 288 shows that the clear margins
                    // were cut off.
                    EXPECT_LT(r->stats().pixels, 24 * 24 / 2) << rotation;  // of 24 × 24
                }
                r->endFrame();
            }
        }
    }
    // The renderer and the textures were locals of the block that has just closed, so they are
    // gone before the window and the video system they depend on.
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
    // Hints are global to the process; left in place they would steer SDL in later tests.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST_F(RendererTest, OpacityTintAndAdditiveBlend) {
    RefPtr<Texture> white = makeTexture(4, 4, {}, kWhite);
    {
        auto r = target();
        RefPtr<Sprite> s = sprite(white.get(), {0, 0});
        s->setScale(10);
        s->setOpacity(128);
        draw(*r, s.get());
        // The sprite covers world 0..40 on both axes, and row 1004 is world y 20, so the probe
        // lies in its middle. White at opacity 128 over black gives about 128 per channel, with 1
        // allowed for rounding.
        uint32_t p = pixelAt(r->surface(), 20, 1004);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(channel(p, shift), 128, 1);
    }
    {
        auto r = target();
        RefPtr<Sprite> s = sprite(white.get(), {0, 0});
        s->setScale(10);
        // The tint multiplies each channel: white times (0, 0, 255) leaves blue alone.
        s->setColor({0, 0, 255});
        draw(*r, s.get());
        EXPECT_EQ(pixelAt(r->surface(), 20, 1004), kBlue);
    }
    {
        auto r = target();
        r->fillRect({0, 0, 768, 1024}, {255, 0, 0, 255});
        RefPtr<Sprite> s = sprite(makeTexture(4, 4, {}, kGreen), {0, 0});
        s->setScale(10);
        s->setBlendMode(BlendMode::Additive);
        draw(*r, s.get());
        EXPECT_EQ(pixelAt(r->surface(), 20, 1004), 0xFFFFFF00u);  // red + green
        // Column 60 is beyond the 40 point sprite, so the red background must be unchanged there.
        EXPECT_EQ(pixelAt(r->surface(), 60, 1004), kRed);
    }
}

TEST_F(RendererTest, ClippingNestsByIntersection) {
    auto r = target();
    auto red = [](uint32_t p) { return p == kRed; };
    r->pushClip({100, 100, 50, 50});
    r->fillRect({0, 0, 768, 1024}, {255, 0, 0, 255});
    // Counted while the frame is still open: the green fill that follows paints over part of this
    // red.
    EXPECT_EQ(countPixels(r->surface(), red), 50 * 50);
    // This clip spans 120..220 and the outer one 100..150, so 120..150 is left on both axes: the
    // 30 × 30 green pixels expected below.
    r->pushClip({120, 120, 100, 100});
    r->fillRect({0, 0, 768, 1024}, {0, 255, 0, 255});
    r->pushClip({500, 500, 10, 10});  // disjoint: nothing at all
    r->fillRect({0, 0, 768, 1024}, {0, 0, 255, 255});
    r->popClip();
    r->popClip();
    r->endFrame();
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kGreen; }), 30 * 30);
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kBlue; }), 0);
    r->popClip();
    r->popClip();  // one pop too many is ignored
    r->fillRect({0, 0, 768, 1024}, {0, 0, 255, 255});
    r->endFrame();
    // Blue everywhere proves that no clip is left, and that the surplus pop did not upset the
    // state.
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kBlue; }), 768 * 1024);
}

TEST_F(RendererTest, NodeClippingRectConfinesSprites) {
    auto r = target();
    RefPtr<Node> clip = Node::create();
    clip->setClippingRect(Rect{0, 0, 50, 50});
    Sprite* s = sprite(makeTexture(100, 100), {0, 0});
    clip->addChild(s);
    draw(*r, clip.get());
    // Without the clip the sprite would reach column 99 and row 924; the clip of 50 points ends it
    // at column 49 and row 974.
    SDL_Rect b = boundsOf(r->surface(), [](uint32_t p) { return p == kRed; });
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.w, 49);
    EXPECT_EQ(b.y, 974);
    EXPECT_EQ(b.h, 1023);
}

// ~50 sprites of every kind of transform: what a screen looks like.
Node* busyScene() {
    Node* root = Node::create();
    RefPtr<Texture> big = makeTexture(768, 1024, {}, 0xFF336699);
    root->addChild([&] {
        Sprite* s = Sprite::createWithTexture(big.get());
        s->setPosition(384, 512);
        return s;
    }());
    for (int i = 0; i < 50; ++i) {
        std::vector<uint32_t> pixels(64 * 64);
        // Each seventh pixel is translucent, so blending takes part. The index k stays below 4096
        // and fills only the two low bytes, and i * 5 is at most 245, so neither spills into the
        // next channel.
        for (size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = (k % 7 == 0 ? 0x80u : 0xFFu) << 24 | uint32_t(i * 5) << 16 | uint32_t(k);
        Sprite* s = Sprite::createWithTexture(makeTexture(64, 64, pixels));
        // Everything is computed from i, with no random numbers, because the scene must be
        // identical in each run. The different divisors below mix rotation, opacity, tint,
        // blending and flipping in many combinations.
        s->setPosition(float(i * 37 % 768), float(i * 61 % 1024));
        s->setScale(0.5f + float(i % 5), 0.5f + float(i % 3));
        if (i % 4 == 1) s->setRotation(float(i * 13));
        if (i % 6 == 2) s->setOpacity(100);
        if (i % 5 == 3) s->setColor({200, 100, 50});
        if (i % 9 == 4) s->setBlendMode(BlendMode::Additive);
        s->setFlipX(i % 2 == 0);
        root->addChild(s);
    }
    return root;
}

TEST_F(RendererTest, SameSceneGivesTheSameBytes) {
    for (auto [w, h] : {std::pair{768, 1024}, std::pair{1080, 1920}}) {
        RefPtr<Node> scene = busyScene();
        auto a = target(w, h);
        draw(*a, scene.get());
        auto c = target(w, h);
        draw(*c, scene.get());
        // The comparison below uses the length of the first surface for both, so the test stops
        // here if their sizes differ.
        ASSERT_EQ(a->surface()->pitch * h, c->surface()->pitch * h);
        EXPECT_EQ(std::memcmp(a->surface()->pixels, c->surface()->pixels,
                              size_t(a->surface()->pitch) * size_t(h)),
                  0);
    }
}

TEST_F(RendererTest, UploadsOfDeadTexturesAreFreed) {
    auto r = target();
    {
        RefPtr<Sprite> s = sprite(makeTexture(8, 8), {0, 0});
        draw(*r, s.get());
        EXPECT_EQ(r->uploadCount(), 1u);
        // Drops the pool's references while `s` still holds the sprite. The end of the block then
        // releases the last one, and the texture dies with its upload still counted.
        AutoreleasePool::shared().drain();
    }
    EXPECT_EQ(r->uploadCount(), 1u);  // freed at the next frame's start
    r->beginFrame({768, 1024});
    EXPECT_EQ(r->uploadCount(), 0u);

    RefPtr<Sprite> s = sprite(makeTexture(8, 8), {0, 0});
    draw(*r, s.get());
    EXPECT_EQ(r->uploadCount(), 1u);
    // Here the texture is still alive: its upload is dropped at once, without waiting for a new
    // frame.
    r->invalidateUploads();
    EXPECT_EQ(r->uploadCount(), 0u);
    draw(*r, s.get());  // made again
    EXPECT_EQ(r->uploadCount(), 1u);
    EXPECT_EQ(pixelAt(r->surface(), 0, 1023), kRed);
}

TEST_F(RendererTest, OddTargetSizesAreClamped) {
    struct Case {
        int w, h, expectedW, expectedH;
    };
    for (const Case& c :
         {Case{0, 0, 1, 1}, Case{1, 1, 1, 1}, Case{-5, 3, 1, 3}, Case{100000, 2, 8192, 2}}) {
        auto r = SdlRenderer::createSoftware(c.w, c.h);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->pixelWidth(), c.expectedW);
        EXPECT_EQ(r->pixelHeight(), c.expectedH);
        r->beginFrame({768, 1024});
        RefPtr<Sprite> s = sprite(makeTexture(768, 1024), {0, 0});
        // The turn sends a world-sized quad down the less simple paths even on a target of a
        // single pixel.
        s->setRotation(7);
        draw(*r, s.get());
        r->beginFrame({0, 0});  // world = pixels
        EXPECT_EQ(r->worldSize().width, float(c.expectedW));
    }
}

TEST_F(RendererTest, DegenerateQuadsAreSkipped) {
    auto r = target();
    RefPtr<Texture> t = makeTexture(4, 4);
    TexturedQuad q;
    q.texture = t.get();
    q.source = {0, 0, 4, 4};
    q.size = {4, 4};
    q.toWorld = {0, 0, 0, 0, 10, 10};  // scaled to nothing
    r->drawQuad(q);
    q.toWorld = {std::nanf(""), 0, 0, 1, 0, 0};
    r->drawQuad(q);
    q.toWorld = {};
    q.opacity = 0;
    r->drawQuad(q);
    // Opacity is restored first, so that it cannot be what hides the next quad.
    q.opacity = 1;
    q.source = {10, 10, 4, 4};  // outside the texture
    r->drawQuad(q);
    q.texture = nullptr;
    r->drawQuad(q);
    r->endFrame();
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p != kBlack; }), 0);
    EXPECT_EQ(r->stats().copies + r->stats().rotatedCopies + r->stats().geometryQuads, 0);
}

TEST_F(RendererTest, SourceRectangleSelectsPartOfTheTexture) {
    auto r = target();
    RefPtr<Texture> t = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    RefPtr<Sprite> s = Sprite::createWithTexture(t.get());
    s->setTextureRect({1, 1, 1, 1});  // bottom-right texel: white
    s->setAnchorPoint({0, 0});
    s->setScale(10);
    draw(*r, s.get());
    // One texel at scale 10 gives exactly 100 white pixels, so the sprite takes its size from the
    // chosen rectangle and not from the whole texture.
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kWhite; }), 100);
}

TEST_F(RendererTest, FailedPngWriteWarnsOnceAndReturnsFalse) {
    auto r = target(8, 8);
    r->endFrame();
    EXPECT_FALSE(r->savePNG("/nonexistent-plumora-dir/x.png"));
    EXPECT_EQ(warningsContaining("cannot write picture"), 1);
    TempDir dir;
    // The earlier failure must not keep the same renderer from saving to a path that can be
    // written.
    EXPECT_TRUE(r->savePNG(dir / "ok.png"));
    EXPECT_TRUE(std::filesystem::file_size(dir / "ok.png") > 0);
}

}  // namespace
}  // namespace engine::rendertest
