// A quad costs only the pixels that can change: those on the target, within the clip, that show
// visible (not wholly transparent) texels; and those pixels come out as a whole draw gives them.
#include <cstring>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine::rendertest {
namespace {

constexpr uint32_t kBackground = 0xFF204060;

// w × h texels: opaque, half-transparent and clear texels in a pattern, inside a clear margin
// `margin` texels wide (on the left and top it is `margin`, on the right and bottom twice that).
// `marker` puts one opaque texel in the top-left corner of the margin, so that the picture has
// the same texels everywhere else but no margin to leave out.
Texture* patterned(int w, int h, int margin, bool marker = false, bool markerOnly = false) {
    int W = w + 3 * margin, H = h + 3 * margin;
    std::vector<uint32_t> pixels(size_t(W * H), 0);
    for (int y = 0; y < h && !markerOnly; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = (x * 7 + y * 3) % 5 == 0 ? 0 : (x + y) % 3 == 0 ? 0x80 : 0xFF;
            pixels[size_t((y + margin) * W + x + margin)] =
                a << 24 | uint32_t(x * 37 & 0xFF) << 16 | uint32_t(y * 53 & 0xFF) << 8 |
                uint32_t(x * y & 0xFF);
        }
    if (marker || markerOnly) pixels[0] = 0xFFFFFF00;
    return makeTexture(W, H, pixels);
}

std::unique_ptr<SdlRenderer> target(int w, int h) {
    auto r = SdlRenderer::createSoftware(w, h);
    r->beginFrame({float(w), float(h)});  // one world point per pixel
    r->clear({0x20, 0x40, 0x60, 0xFF});
    return r;
}

void draw(SdlRenderer& r, Node* node, Vec2 offset = {}) {
    node->visit(r, {1, 0, 0, 1, offset.x, offset.y}, 1);
    r.endFrame();
}

// A picture drawn in every way a quad can go.
struct Look {
    const char* name;
    float scaleX = 1, scaleY = 1, rotation = 0, opacity = 1, parentScaleY = 1;
    bool flipX = false, flipY = false, additive = false, tinted = false;
    Rect textureRect = {};  // empty: the whole picture
};

Node* build(Texture* texture, const Look& look, Vec2 at) {
    Node* parent = Node::create();
    parent->setScale(1, look.parentScaleY);
    Sprite* s = Sprite::createWithTexture(texture);
    if (look.textureRect.size.width > 0) s->setTextureRect(look.textureRect);
    s->setPosition(at.x, at.y / look.parentScaleY);
    s->setScale(look.scaleX, look.scaleY);
    s->setRotation(look.rotation);
    s->setOpacity(uint8_t(look.opacity * 255));
    s->setFlipX(look.flipX);
    s->setFlipY(look.flipY);
    if (look.tinted) s->setColor({200, 120, 255});
    if (look.additive) s->setBlendMode(BlendMode::Additive);
    parent->addChild(s);
    return parent;
}

const Look kLooks[] = {
    {.name = "plain"},
    {.name = "magnified", .scaleX = 3.37f, .scaleY = 2.5f},
    {.name = "minified", .scaleX = 0.6f, .scaleY = 0.45f},
    {.name = "mirrored", .scaleX = -2.2f, .scaleY = 1.7f, .flipY = true},
    {.name = "flipped, tinted, faded",
     .scaleX = 1.8f,
     .scaleY = 2.9f,
     .opacity = 0.6f,
     .flipX = true,
     .tinted = true},
    {.name = "additive", .scaleX = 2.5f, .scaleY = 2.5f, .additive = true},
    {.name = "part of the picture", .scaleX = 2.2f, .scaleY = 2.2f, .textureRect = {6, 4, 20, 15}},
    {.name = "one to one, flipped", .opacity = 0.8f, .flipX = true, .flipY = true},
    {.name = "rotated", .scaleX = 2.4f, .scaleY = 2.4f, .rotation = 33},
    {.name = "sheared",
     .scaleX = 2,
     .scaleY = 2,
     .rotation = 40,
     .opacity = 0.7f,
     .parentScaleY = 0.6f,
     .tinted = true},
};

// Pixel (x, y) of `small` against (x + dx, y + dy) of `large`: how many differ.
int differences(SDL_Surface* small, SDL_Surface* large, int dx, int dy) {
    int n = 0;
    for (int y = 0; y < small->h; ++y)
        for (int x = 0; x < small->w; ++x)
            if (pixelAt(small, x, y) != pixelAt(large, x + dx, y + dy)) ++n;
    return n;
}

using VisiblePartTest = RenderTest;

// What SDL draws of a whole copy onto a 200 × 150 target: how copies used to be drawn.
SDL_Surface* drawnBySdl(Texture* t, SDL_Rect to, int flip, SDL_BlendMode blend, Color3B color,
                        uint8_t alpha, const SDL_Rect* clip) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 200, 150, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, nullptr, kBackground);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, t->getSurface());
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (clip) SDL_RenderSetClipRect(r, clip);
    SDL_Rect from{0, 0, t->getPixelsWide(), t->getPixelsHigh()};
    if (flip == 0)
        SDL_RenderCopy(r, texture, &from, &to);
    else
        SDL_RenderCopyEx(r, texture, &from, &to, 0, nullptr, SDL_RendererFlip(flip));
    SDL_RenderFlush(r);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(r);
    return out;
}

TEST_F(VisiblePartTest, CopiesCutToTheTargetShowWhatSdlDrawsOfTheWholeCopy) {
    // Axis-aligned quads hanging off a 200 × 150 target or cut by a clip, with and without a
    // transparent margin, against SDL handed the whole copy: the same pixels, and no more
    // pixels visited than the target has.
    std::vector<uint32_t> opaqueTexels(40 * 30);
    for (size_t i = 0; i < opaqueTexels.size(); ++i)
        opaqueTexels[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8);
    RefPtr<Texture> pictures[] = {patterned(40, 30, 0), patterned(40, 30, 6),
                                  makeTexture(40, 30, opaqueTexels)};
    struct Case {
        const char* name;
        float scaleX, scaleY;
        bool flipX = false, flipY = false, additive = false, tinted = false;
        float opacity = 1;
    };
    const Case cases[] = {
        {"one to one", 1, 1},
        {"magnified", 3.5f, 2.5f},
        {"minified", 0.4f, 0.5f},
        {"mirrored", 1.5f, 2.9f, true},
        {"upside down, tinted, faded", 2.5f, 1.5f, false, true, false, true, 0.6f},
        {"both ways, additive", 3, 2, true, true, true},
        {"one to one, mirrored, faded", 1, 1, true, false, false, false, 0.5f},
        {"one to one, tinted, faded", 1, 1, false, false, false, true, 0.3f},
        {"one to one, tinted, additive", 1, 1, false, false, true, true},
    };
    const SDL_Rect clipPixels{20, 25, 150, 110};  // the world clip below
    for (Texture* picture : {pictures[0].get(), pictures[1].get(), pictures[2].get()}) {
        for (const Case& c : cases) {
            int w = int(std::lround(picture->getPixelsWide() * c.scaleX));
            int h = int(std::lround(picture->getPixelsHigh() * c.scaleY));
            for (auto [x, y] : {std::pair{-30, 40}, std::pair{170, 60}, std::pair{60, -20},
                                std::pair{50, 130}, std::pair{-100, -60}, std::pair{40, 30}}) {
                for (bool clipped : {false, true}) {
                    auto r = target(200, 150);
                    if (clipped) r->pushClip({20, 15, 150, 110});
                    Sprite* s = Sprite::createWithTexture(picture);
                    RefPtr<Node> keep = s;
                    s->setAnchorPoint({0, 0});
                    s->setPosition(float(x), float(y));
                    s->setScale(c.scaleX, c.scaleY);
                    s->setFlipX(c.flipX);
                    s->setFlipY(c.flipY);
                    s->setOpacity(uint8_t(c.opacity * 255));
                    Color3B color = c.tinted ? Color3B{200, 120, 255} : Color3B::white();
                    s->setColor(color);
                    if (c.additive) s->setBlendMode(BlendMode::Additive);
                    draw(*r, s);
                    SDL_BlendMode blend = c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
                    int flip =
                        (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                    SDL_Surface* expected =
                        drawnBySdl(picture, {x, 150 - y - h, w, h}, flip, blend, color,
                                   s->getOpacity(), clipped ? &clipPixels : nullptr);
                    EXPECT_EQ(differences(r->surface(), expected, 0, 0), 0)
                        << c.name << " at " << x << ", " << y << (clipped ? ", clipped" : "")
                        << (picture == pictures[1].get()   ? ", with a margin"
                            : picture == pictures[2].get() ? ", opaque"
                                                           : "");
                    EXPECT_LE(r->stats().pixels, 200 * 150);
                    SDL_FreeSurface(expected);
                }
            }
        }
    }
}

TEST_F(VisiblePartTest, RotatedAndShearedQuadsReachingPastTheTargetShowTheirPixelsOnIt) {
    // The same quad on a 200 × 150 target it hangs off, and on a larger one around it: the
    // pixels they share agree. A rotated quad lies wholly on the larger target, which SDL
    // rotates whole; a sheared one, drawn by the renderer itself, reaches past it too.
    RefPtr<Texture> picture = patterned(40, 30, 0);
    for (const Look& look : kLooks) {
        bool sheared = look.parentScaleY != 1;
        if (look.rotation == 0) continue;
        for (Vec2 at : {Vec2{5, 70}, Vec2{190, 80}, Vec2{100, 3}, Vec2{90, 148}, Vec2{-2, -4},
                        Vec2{100, 75}}) {
            int margin = sheared ? 0 : 200;
            RefPtr<Node> node = build(picture.get(), look, at);
            auto small = target(200, 150);
            draw(*small, node.get());
            auto large = target(200 + 2 * margin + 60, 150 + 2 * margin);
            draw(*large, node.get(), {float(margin), float(margin)});
            EXPECT_EQ(differences(small->surface(), large->surface(), margin, margin), 0)
                << look.name << " at " << at.x << ", " << at.y;
            EXPECT_LE(small->stats().pixels, 200 * 150) << look.name;
        }
    }
}

TEST_F(VisiblePartTest, HugeQuadsCostNoMoreThanTheTarget) {
    // A 4 × 4 picture (left half red, right half green) magnified ten million times, its
    // centre on the target: every pixel shows the half under it, and no draw visits more
    // than the target's pixels.
    RefPtr<Texture> halves = makeTexture(4, 4,
                                         {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen,
                                          kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen});
    struct Case {
        const char* name;
        float scaleX, scaleY, rotation = 0, parentScaleY = 1;
        bool flipX = false;
    };
    for (const Case& c :
         {Case{"stretched", 1e7f, 2.1e7f}, Case{"mirrored", -1e7f, 1e7f},
          Case{"flipped", 3e6f, -2.1e7f, 0, 1, true}, Case{"rotated", 1e7f, 1e7f, 0.001f},
          Case{"sheared", 1e7f, 1e7f, 0.001f, 0.75f}}) {
        auto r = target(200, 150);
        RefPtr<Node> parent = Node::create();
        parent->setScale(1, c.parentScaleY);
        Sprite* s = Sprite::createWithTexture(halves.get());
        s->setPosition(100, 75 / c.parentScaleY);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipX);
        parent->addChild(s);
        draw(*r, parent.get());
        bool redLeft = (c.scaleX < 0) == c.flipX;
        EXPECT_EQ(pixelAt(r->surface(), 50, 75), redLeft ? kRed : kGreen) << c.name;
        EXPECT_EQ(pixelAt(r->surface(), 150, 75), redLeft ? kGreen : kRed) << c.name;
        EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p != kRed && p != kGreen; }), 0)
            << c.name;
        EXPECT_LE(r->stats().pixels, 200 * 150) << c.name;
        EXPECT_EQ(r->stats().skipped, 0) << c.name;
    }
    // Filled rectangles and clips as large.
    auto r = target(200, 150);
    r->pushClip({-1e12f, -1e12f, 2e12f, 2e12f});
    r->fillRect({-3e11f, 10, 6e11f, 4e6f}, {255, 0, 0, 255});
    r->popClip();
    r->endFrame();
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return p == kRed; }), 200 * 140);
}

TEST_F(VisiblePartTest, TransparentMarginsAreLeftOutWithTheSamePixels) {
    // A picture with a clear margin against its twin with one opaque texel in that margin
    // (which so has none to leave out): every pixel but those the texel covers agrees, and
    // the picture with the margin visits fewer pixels. Offscreen and partly off the target.
    RefPtr<Texture> margined = patterned(40, 30, 12);
    RefPtr<Texture> twin = patterned(40, 30, 12, true);
    RefPtr<Texture> marker = patterned(40, 30, 12, false, true);
    for (const Look& look : kLooks) {
        for (Vec2 at : {Vec2{100, 75}, Vec2{10, 140}}) {
            auto a = target(200, 150), b = target(200, 150), m = target(200, 150);
            RefPtr<Node> withMargin = build(margined.get(), look, at);
            RefPtr<Node> withTwin = build(twin.get(), look, at);
            RefPtr<Node> markerAlone = build(marker.get(), look, at);
            draw(*a, withMargin.get());
            draw(*b, withTwin.get());
            draw(*m, markerAlone.get());
            int differ = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x)
                    if (pixelAt(m->surface(), x, y) == kBackground &&
                        pixelAt(a->surface(), x, y) != pixelAt(b->surface(), x, y))
                        ++differ;
            EXPECT_EQ(differ, 0) << look.name << " at " << at.x << ", " << at.y;
            // (Near the corner the twin's opaque texel is off the target too.)
            if (at.x == 100) {
                EXPECT_LT(a->stats().pixels, b->stats().pixels) << look.name;
            }
        }
    }
}

TEST_F(VisiblePartTest, NineSliceSpritesLeaveOutTheirMargins) {
    RefPtr<Texture> margined = patterned(40, 30, 12);
    RefPtr<Texture> twin = patterned(40, 30, 12, true);
    RefPtr<Texture> marker = patterned(40, 30, 12, false, true);
    auto drawn = [](Texture* t) {
        auto r = target(200, 150);
        RefPtr<Scale9Sprite> s = Scale9Sprite::createWithTexture(t, {20, 15, 20, 20});
        s->setPreferredSize({170, 123});
        s->setPosition(100, 75);
        draw(*r, s.get());
        return r;
    };
    auto a = drawn(margined.get()), b = drawn(twin.get()), m = drawn(marker.get());
    int differ = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixelAt(m->surface(), x, y) == kBackground &&
                pixelAt(a->surface(), x, y) != pixelAt(b->surface(), x, y))
                ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_LT(a->stats().pixels, b->stats().pixels);
}

TEST_F(VisiblePartTest, TexturesKnowTheirVisibleRectangle) {
    struct Case {
        std::vector<uint32_t> pixels;  // 4 × 3
        Rect visible;
        bool opaque;
    };
    uint32_t o = kRed, h = 0x80FF0000, c = kClear;
    for (const Case& k : {Case{{o, o, o, o, o, o, o, o, o, o, o, o}, {0, 0, 4, 3}, true},
                          Case{{o, o, o, o, o, h, o, o, o, o, o, o}, {0, 0, 4, 3}, false},
                          Case{{c, c, c, c, c, h, o, c, c, c, c, c}, {1, 1, 2, 1}, false},
                          Case{{c, c, c, o, c, c, c, c, h, c, c, c}, {0, 0, 4, 3}, false},
                          Case{{c, c, c, c, c, c, c, c, c, c, c, c}, {}, false}}) {
        RefPtr<Texture> t = makeTexture(4, 3, k.pixels);
        EXPECT_EQ(t->getVisibleRect(), k.visible);
        EXPECT_EQ(t->isOpaque(), k.opaque);
    }
    // A wholly transparent picture draws nothing at all.
    auto r = target(200, 150);
    RefPtr<Sprite> s = Sprite::createWithTexture(makeTexture(4, 3, std::vector<uint32_t>(12)));
    s->setPosition(100, 75);
    draw(*r, s.get());
    EXPECT_EQ(r->stats().skipped, 1);
    EXPECT_EQ(r->stats().pixels, 0);
}

}  // namespace
}  // namespace engine::rendertest
