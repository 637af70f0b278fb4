// The offscreen draw list: draws wholly overwritten by later ones are left out, and a frame is
// redrawn only where it differs from the last; either way the pixels are those of drawing every
// draw whole, one after the other.
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace engine::rendertest {
namespace {

constexpr int kW = 200, kH = 150;  // the target; one world point per pixel

// w × h texels of varied colours; `alphaOf(x, y)` gives each texel's alpha.
Texture* picture(int w, int h, const std::function<uint32_t(int, int)>& alphaOf) {
    std::vector<uint32_t> pixels(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y * w + x)] = alphaOf(x, y) << 24 | uint32_t(x * 41 & 0xFF) << 16 |
                                        uint32_t(y * 67 & 0xFF) << 8 | uint32_t(x * y * 5 & 0xFF);
    return makeTexture(w, h, pixels);
}

// The pictures drawn: wholly opaque; translucent and transparent texels inside a clear margin.
struct Pictures {
    RefPtr<Texture> opaque = picture(24, 16, [](int, int) { return 0xFFu; });
    RefPtr<Texture> mixed = picture(30, 22, [](int x, int y) -> uint32_t {
        if (x < 3 || y < 2 || x >= 27 || y >= 19) return 0;
        return (x + y) % 3 == 0 ? 0x70 : (x * 5 + y) % 7 == 0 ? 0 : 0xFF;
    });
    RefPtr<Texture> other = picture(24, 16, [](int x, int) { return x % 2 ? 0xFFu : 0x90u; });
};

struct Placement {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, shearY = 1, opacity = 1;
    Color3B color = Color3B::white();
    BlendMode blend = BlendMode::Alpha;
};

// The quad of `t` placed at (x, y): scaled, then rotated (degrees), then squashed vertically by
// `shearY` (a shear once rotated).
TexturedQuad quadOf(Texture* t, const Placement& at) {
    TexturedQuad q;
    q.texture = t;
    q.size = t->getContentSize();
    q.source = {0, 0, q.size.width, q.size.height};
    float radians = at.rotation * float(M_PI) / 180, c = std::cos(radians), s = std::sin(radians);
    AffineTransform scale{at.scaleX, 0, 0, at.scaleY, 0, 0}, rotate{c, -s, s, c, 0, 0};
    AffineTransform place{1, 0, 0, at.shearY, at.x, at.y};
    q.toWorld = place.after(rotate).after(scale);
    q.color = at.color;
    q.opacity = at.opacity;
    q.blend = at.blend;
    return q;
}

std::unique_ptr<SdlRenderer> offscreen(int w = kW, int h = kH) {
    auto r = SdlRenderer::createSoftware(w, h);
    r->beginFrame({float(w), float(h)});
    return r;
}

int differing(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return -1;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (pixelAt(a, x, y) != pixelAt(b, x, y)) ++n;
    return n;
}

using Draws = std::function<void(SdlRenderer&, const Pictures&)>;

// The draws one at a time, each made before the next is recorded: nothing left out.
std::unique_ptr<SdlRenderer> drawnOneByOne(const std::vector<Draws>& draws, const Pictures& p) {
    auto r = offscreen();
    for (const Draws& draw : draws) {
        draw(*r, p);
        r->flush();
    }
    r->endFrame();
    return r;
}

Draws background(Color4B color = {30, 60, 90, 255}) {
    return [color](SdlRenderer& r, const Pictures&) { r.fillRect({0, 0, kW, kH}, color); };
}
Draws quad(RefPtr<Texture> Pictures::*which, Placement at) {
    return [which, at](SdlRenderer& r, const Pictures& p) {
        r.drawQuad(quadOf((p.*which).get(), at));
    };
}
Draws fill(Rect world, Color4B color) {
    return [world, color](SdlRenderer& r, const Pictures&) { r.fillRect(world, color); };
}
Draws clip(Rect world) {
    return [world](SdlRenderer& r, const Pictures&) { r.pushClip(world); };
}
Draws unclip() {
    return [](SdlRenderer& r, const Pictures&) { r.popClip(); };
}

using DrawListTest = RenderTest;

TEST_F(DrawListTest, DrawsWhollyOverwrittenLaterAreLeftOutWithTheSamePixels) {
    auto Mixed = &Pictures::mixed, Opaque = &Pictures::opaque, Other = &Pictures::other;
    // A mixed picture (about 30 × 22 at 40, 40) under one later draw, and the draws left out:
    // the background too, when the later draw covers the whole target.
    struct Case {
        const char* name;
        std::vector<Draws> later;
        long occluded;
    };
    const Placement under{.x = 40, .y = 40};
    const Case cases[] = {
        {"opaque copy", {quad(Opaque, {.x = 35, .y = 35, .scaleX = 2, .scaleY = 2})}, 1},
        {"opaque fill", {fill({38, 38, 40, 30}, {200, 10, 10, 255})}, 1},
        {"opaque fill over all", {fill({0, 0, kW, kH}, {200, 10, 10, 255})}, 2},
        {"stretched opaque copy",
         {quad(Opaque, {.x = 33.3f, .y = 37.1f, .scaleX = 2.37f, .scaleY = 1.91f})},
         1},
        {"minified opaque copy over all",
         {quad(Opaque, {.x = -3.4f, .y = -2.2f, .scaleX = 8.61f, .scaleY = 9.73f})},
         2},
        {"mirrored opaque copy",
         {quad(Opaque, {.x = 90, .y = 35, .scaleX = -2.5f, .scaleY = 2})},
         1},
        {"tinted opaque copy",
         {quad(Opaque, {.x = 35, .y = 35, .scaleX = 2, .scaleY = 2, .color = {90, 200, 40}})},
         1},
        {"translucent fill", {fill({38, 38, 40, 30}, {200, 10, 10, 254})}, 0},
        {"faded opaque copy",
         {quad(Opaque, {.x = 35, .y = 35, .scaleX = 2, .scaleY = 2, .opacity = 0.99f})},
         0},
        {"picture with translucent texels",
         {quad(Other, {.x = 35, .y = 35, .scaleX = 2, .scaleY = 2})},
         0},
        {"additive opaque copy",
         {quad(Opaque, {.x = 35, .y = 35, .scaleX = 2, .scaleY = 2, .blend = BlendMode::Additive})},
         0},
        {"rotated opaque copy",
         {quad(Opaque, {.x = 40, .y = 20, .scaleX = 4, .scaleY = 4, .rotation = 20})},
         0},
        {"sheared opaque copy",
         {quad(Opaque,
               {.x = 30, .y = 30, .scaleX = 4, .scaleY = 4, .rotation = 20, .shearY = 0.8f})},
         0},
        {"opaque copy covering all but a column",
         {quad(Opaque, {.x = 44, .y = 35, .scaleX = 2, .scaleY = 2})},
         0},
        {"opaque fill cut by its clip",
         {clip({50, 0, kW, kH}), fill({0, 0, kW, kH}, {9, 9, 9, 255}), unclip()},
         0},
        {"opaque fill in a clip that holds the picture",
         {clip({30, 30, 60, 60}), fill({0, 0, kW, kH}, {9, 9, 9, 255}), unclip()},
         1},
    };
    Pictures p;
    for (const Case& c : cases) {
        std::vector<Draws> draws{background(), quad(Mixed, under)};
        draws.insert(draws.end(), c.later.begin(), c.later.end());
        auto direct = drawnOneByOne(draws, p);
        auto r = offscreen();
        r->resetStats();
        for (const Draws& draw : draws) draw(*r, p);
        r->endFrame();
        EXPECT_EQ(differing(r->surface(), direct->surface()), 0) << c.name;
        EXPECT_EQ(r->stats().occluded, c.occluded) << c.name;
        EXPECT_EQ(direct->stats().occluded, 0) << c.name;
    }
    // A picture left out within its clip: the clipped part is covered, the whole is not.
    std::vector<Draws> draws{background(), clip({40, 40, 10, 10}), quad(Mixed, under), unclip(),
                             fill({38, 38, 14, 14}, {1, 2, 3, 255})};
    auto direct = drawnOneByOne(draws, p);
    auto r = offscreen();
    for (const Draws& draw : draws) draw(*r, p);
    r->endFrame();
    EXPECT_EQ(differing(r->surface(), direct->surface()), 0);
    EXPECT_EQ(r->stats().occluded, 1);
}

// Frames drawn one after another on one renderer (each starting with an opaque background, as
// the director draws them) against each drawn whole on a fresh renderer.
struct Sequence {
    const char* name;
    std::function<std::vector<Draws>(int frame)> frame;
    bool partial = true;  // the frames after the first are drawn only where they changed
    int frames = 4;
};

TEST_F(DrawListTest, FramesRedrawnWhereTheyChangedEqualWholeFrames) {
    auto Mixed = &Pictures::mixed, Opaque = &Pictures::opaque, Other = &Pictures::other;
    auto scene = [=](std::vector<Draws> draws) {
        std::vector<Draws> all{background(), quad(Opaque, {.x = 10, .y = 90, .scaleX = 3})};
        all.insert(all.end(), draws.begin(), draws.end());
        all.push_back(fill({150, 0, 50, 150}, {250, 250, 250, 90}));
        return all;
    };
    const Sequence sequences[] = {
        {"a picture moving",
         [=](int f) {
             return scene(
                 {quad(Mixed, {.x = 20.0f + 7.3f * f, .y = 30, .scaleX = 1.5f, .scaleY = 1.5f})});
         }},
        {"a tint and an opacity changing",
         [=](int f) {
             return scene({quad(Mixed, {.x = 20,
                                        .y = 30,
                                        .opacity = 1 - 0.2f * f,
                                        .color = {255, uint8_t(255 - 40 * f), 255}})});
         }},
        {"two pictures trading places in the draw order",
         [=](int f) {
             Draws a = quad(Mixed, {.x = 20, .y = 30, .scaleX = 2, .scaleY = 2});
             Draws b = quad(Other, {.x = 35, .y = 40, .scaleX = 2, .opacity = 0.7f});
             return scene(f % 2 ? std::vector<Draws>{b, a} : std::vector<Draws>{a, b});
         }},
        {"a picture appearing and going",
         [=](int f) {
             std::vector<Draws> draws{quad(Other, {.x = 100, .y = 10})};
             if (f % 2) draws.push_back(quad(Mixed, {.x = 60, .y = 60, .rotation = 30}));
             return scene(draws);
         }},
        {"rotated and sheared pictures turning",
         [=](int f) {
             return scene(
                 {quad(Mixed, {.x = 40, .y = 40, .scaleX = 2, .scaleY = 2, .rotation = 10.0f * f}),
                  quad(Opaque, {.x = 120,
                                .y = 40,
                                .scaleX = 2,
                                .scaleY = 2,
                                .rotation = 5.0f * f,
                                .shearY = 0.7f})});
         }},
        {"a clipped list scrolling",
         [=](int f) {
             std::vector<Draws> draws{clip({20, 20, 100, 60})};
             for (int i = 0; i < 6; ++i)
                 draws.push_back(quad(i % 2 ? Mixed : Other,
                                      {.x = 25, .y = -20.0f + 25 * i + 9.5f * f, .scaleX = 2}));
             draws.push_back(unclip());
             return scene(draws);
         }},
        {"the same frame again and again",
         [=](int) { return scene({quad(Mixed, {.x = 20, .y = 30, .scaleX = 2, .scaleY = 2})}); }},
        {"most of the target changing",
         [=](int f) {
             return scene({quad(
                 Opaque, {.x = -5.0f - f, .y = -5, .scaleX = 9, .scaleY = 10, .opacity = 0.5f})});
         },
         false},
        {"a new picture in the place of another",
         [=](int f) {
             return scene({quad(f % 2 ? Other : Opaque, {.x = 20, .y = 30, .scaleX = 2})});
         }},
    };
    Pictures p;
    for (const Sequence& s : sequences) {
        auto r = offscreen();
        for (int f = 0; f < s.frames; ++f) {
            auto whole = offscreen();
            for (const Draws& draw : s.frame(f)) draw(*whole, p);
            whole->endFrame();
            r->beginFrame({kW, kH});
            for (const Draws& draw : s.frame(f)) draw(*r, p);
            r->endFrame();
            EXPECT_EQ(differing(r->surface(), whole->surface()), 0) << s.name << ", frame " << f;
        }
        // The first frame is drawn whole; the others only where they changed, unless that is
        // most of the target.
        const SdlRenderer::Stats& st = r->stats();
        EXPECT_EQ(st.wholeRedraws, s.partial ? 1 : s.frames) << s.name;
        EXPECT_EQ(st.partialRedraws, s.partial ? s.frames - 1 : 0) << s.name;
        if (s.partial) {
            EXPECT_LT(st.damagedPixels, kW * kH + (s.frames - 1) * kW * kH / 2) << s.name;
        }
    }
}

TEST_F(DrawListTest, AnUnchangedFrameDrawsNothingAndAMovedPictureOnlyItsPlaces) {
    Pictures p;
    auto r = offscreen();
    auto frame = [&](float x) {
        r->beginFrame({kW, kH});
        r->fillRect({0, 0, kW, kH}, {30, 60, 90, 255});
        r->drawQuad(quadOf(p.opaque.get(), {.x = -1, .y = -1, .scaleX = 9, .scaleY = 10}));
        r->drawQuad(quadOf(p.mixed.get(), {.x = x, .y = 40}));
        r->endFrame();
    };
    frame(40);
    r->resetStats();
    frame(40);
    EXPECT_EQ(r->stats().damagedPixels, 0);
    EXPECT_EQ(r->stats().copies + r->stats().fills, 0);
    EXPECT_EQ(r->stats().unchanged, 2);
    EXPECT_EQ(r->stats().occluded, 1);  // the background, under the big opaque picture
    EXPECT_EQ(r->stats().partialRedraws, 1);
    r->resetStats();
    frame(100);
    // The picture's visible texels (24 × 17 of its 30 × 22) where it was and where it is.
    EXPECT_EQ(r->stats().damagedPixels, 2 * 24 * 17);
    EXPECT_EQ(r->stats().pixels,
              3 * 24 * 17);  // the big picture in both, the small one where it is
    // Off, every frame is drawn whole.
    r->setDamageRegion(false);
    r->resetStats();
    frame(100);
    EXPECT_EQ(r->stats().wholeRedraws, 1);
    EXPECT_EQ(r->stats().damagedPixels, kW * kH);
}

TEST_F(DrawListTest, WhatEndsTheRedrawOfOnlyTheChanges) {
    Pictures p;
    // Each step between two equal frames; after it the next frame is drawn whole.
    struct Case {
        const char* name;
        std::function<void(SdlRenderer&)> between;
        Size world{kW, kH};
    };
    const Case cases[] = {
        {"a new world size", [](SdlRenderer&) {}, {kW * 2, kH * 2}},
        {"uploads invalidated", [](SdlRenderer& r) { r.invalidateUploads(); }},
        {"a frame read in the middle",
         [&](SdlRenderer& r) {
             r.beginFrame({kW, kH});
             r.fillRect({0, 0, kW, kH}, {30, 60, 90, 255});
             ASSERT_NE(r.surface(), nullptr);
             r.drawQuad(quadOf(p.mixed.get(), {.x = 40, .y = 40}));
             r.endFrame();
         }},
        {"a frame that does not overwrite the whole target",
         [&](SdlRenderer& r) {
             r.beginFrame({kW, kH});
             r.fillRect({10, 10, 20, 20}, {255, 0, 0, 255});
             r.endFrame();
         }},
    };
    for (const Case& c : cases) {
        auto r = offscreen();
        auto frame = [&](Size world) {
            r->beginFrame(world);
            r->fillRect({0, 0, world.width, world.height}, {30, 60, 90, 255});
            r->drawQuad(quadOf(p.mixed.get(), {.x = 40, .y = 40}));
            r->endFrame();
        };
        frame({kW, kH});
        c.between(*r);
        r->resetStats();
        frame(c.world);
        EXPECT_EQ(r->stats().wholeRedraws, 1) << c.name;
        auto whole = offscreen();
        whole->beginFrame(c.world);
        whole->fillRect({0, 0, c.world.width, c.world.height}, {30, 60, 90, 255});
        whole->drawQuad(quadOf(p.mixed.get(), {.x = 40, .y = 40}));
        whole->endFrame();
        EXPECT_EQ(differing(r->surface(), whole->surface()), 0) << c.name;
    }
}

TEST_F(DrawListTest, PicturesSavedOrReadMidFrameShowWhatWasDrawnSoFar) {
    TempDir dir;
    Pictures p;
    auto r = offscreen();
    r->clear({0, 0, 0, 255});
    r->drawQuad(quadOf(p.mixed.get(), {.x = 40, .y = 40, .scaleX = 2, .scaleY = 2}));
    ASSERT_TRUE(r->savePNG(dir / "half.png"));
    r->fillRect({0, 0, kW, kH}, {9, 9, 9, 255});
    r->endFrame();
    EXPECT_EQ(r->stats().wholeRedraws, 2);  // what was drawn before the save, and the rest
    SDL_Surface* half = IMG_Load((dir / "half.png").c_str());
    ASSERT_NE(half, nullptr);
    SDL_Surface* halfArgb = SDL_ConvertSurfaceFormat(half, SDL_PIXELFORMAT_ARGB8888, 0);
    auto direct =
        drawnOneByOne({[](SdlRenderer& d, const Pictures&) {
                           d.clear({0, 0, 0, 255});
                       },
                       quad(&Pictures::mixed, {.x = 40, .y = 40, .scaleX = 2, .scaleY = 2})},
                      p);
    EXPECT_EQ(differing(halfArgb, direct->surface()), 0);
    EXPECT_EQ(pixelAt(r->surface(), 50, 100), 0xFF090909u);
    SDL_FreeSurface(halfArgb);
    SDL_FreeSurface(half);
}

TEST_F(DrawListTest, ChangedRenderTexturesAndLabelsAreRedrawn) {
    // A render texture drawn each frame, re-rendered between frames: its new picture is a new
    // texture, so the unchanged quad over it counts as changed.
    Pictures p;
    Director::shared().setFrameSize({kW, kH});
    Director::shared().setDesignResolutionSize({kW, kH}, ResolutionPolicy::ExactFit);
    RefPtr<RenderTexture> canvas = RenderTexture::create(kW, kH);
    ASSERT_TRUE(canvas);
    canvas->setPosition(kW / 2.0f, kH / 2.0f);
    auto r = offscreen();
    auto drawFrame = [&](SdlRenderer& target) {
        target.beginFrame({kW, kH});
        target.fillRect({0, 0, kW, kH}, {30, 60, 90, 255});
        canvas->visit(target, AffineTransform::identity(), 1);
        target.endFrame();
    };
    for (int f = 0; f < 3; ++f) {
        RefPtr<Sprite> s = Sprite::createWithTexture(p.mixed.get());
        s->setPosition(30.0f + 20 * f, 40);
        canvas->render(s.get());
        drawFrame(*r);
        auto whole = offscreen();
        drawFrame(*whole);
        EXPECT_EQ(differing(r->surface(), whole->surface()), 0) << "frame " << f;
    }
    EXPECT_EQ(r->stats().partialRedraws, 2);
}

TEST_F(DrawListTest, RotatedCopiesGiveSdlsPixels) {
    // The renderer works rotated copies out itself, only where they can show: against SDL handed
    // the whole rotated copy on a target of its own, an opaque picture copied and a translucent
    // one blended, at angles around and on the quarter turns.
    Pictures p;
    for (Texture* picture : {p.opaque.get(), p.mixed.get()}) {
        SDL_BlendMode blend = picture->isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        const int pw = picture->getPixelsWide(), ph = picture->getPixelsHigh();
        for (float angle : {1.0f, 17.5f, 45.0f, 89.0f, 90.0f, 133.0f, 179.0f, 271.3f}) {
            for (float scale : {1.0f, 2.7f}) {
                auto r = offscreen();
                r->clear({30, 60, 90, 255});
                TexturedQuad q =
                    quadOf(picture,
                           {.x = 90, .y = 60, .scaleX = scale, .scaleY = scale, .rotation = angle});
                r->drawQuad(q);
                r->endFrame();
                EXPECT_EQ(r->stats().rotatedCopies, 1) << angle;
                SDL_Surface* out =
                    SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_FillRect(out, nullptr, 0xFF1E3C5A);
                SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
                SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, picture->getSurface());
                SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
                SDL_SetTextureBlendMode(t, blend);
                // As the renderer would hand the copy to SDL: the image (y down) mapped onto the
                // pixels, its size, centre and angle there.
                AffineTransform p = AffineTransform{1, 0, 0, -1, 0, kH}.after(q.toWorld).after(
                    {1, 0, 0, -1, 0, float(ph)});
                float w = std::hypot(p.a, p.b) * pw, h = std::hypot(p.c, p.d) * ph;
                Vec2 centre = p.apply({pw / 2.0f, ph / 2.0f});
                double turn = std::atan2(p.b, p.a) * 180.0 / std::numbers::pi;
                SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
                SDL_Rect src{0, 0, pw, ph};
                SDL_RenderCopyExF(sdl, t, &src, &dst, turn, nullptr, SDL_FLIP_NONE);
                SDL_RenderFlush(sdl);
                EXPECT_EQ(differing(r->surface(), out), 0)
                    << picture->getName() << " " << angle << " " << scale;
                SDL_DestroyTexture(t);
                SDL_DestroyRenderer(sdl);
                SDL_FreeSurface(out);
            }
        }
    }
}

}  // namespace
}  // namespace engine::rendertest
