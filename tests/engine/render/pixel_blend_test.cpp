// Our row blender puts pixels down exactly as SDL's software blitters do, for every blend mode,
// tint and opacity, in plain and scaled blits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/PixelBlend.h"

namespace engine {
namespace {

// Owns both surfaces, so a copy would free them twice. Either may be null, since SDL_FreeSurface
// ignores null; the fill test leaves dst empty.
struct Surfaces {
    SDL_Surface* src;
    SDL_Surface* dst;
    ~Surfaces() {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
};

// The pitch counts bytes and may exceed 4 * w, so the step to row y is taken on a byte pointer
// before the cast to pixels.
uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// Random pixels, with extra weight on the alphas and channels where rounding turns: 0, 1, 254
// and 255. `pictureLike`: alphas come in runs, wholly transparent, wholly opaque or mixed, as in
// a picture's margins and body.
void fillRandom(SDL_Surface* s, std::mt19937& random, bool pictureLike) {
    // The low three bits pick the case and the bits above them give the value, so the two don't
    // interfere: 0x1203 takes the default and yields 0x12, 0x0102 yields 1. Every return must stay
    // unsigned for the lambda's type to be deduced.
    auto byte = [&] {
        uint32_t v = random();
        switch (v % 8) {
            case 0:
                return 0u;
            case 1:
                return 255u;
            case 2:
                return (v >> 8) % 2 ? 1u : 254u;
            default:
                return (v >> 8) & 0xFF;
        }
    };
    int runLeft = 0;
    uint32_t runAlpha = 0;  // 256: mixed
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Starting at zero makes the first pixel choose a run. A run covers 1 to 40 pixels,
            // and carries on from the end of one row into the next.
            if (runLeft-- <= 0) {
                runLeft = int(random() % 40);
                constexpr uint32_t kRunAlphas[] = {0, 255, 256};
                runAlpha = kRunAlphas[random() % 3];
            }
            // 256 can't be a real alpha, so it marks a run whose pixels each draw their own.
            uint32_t alpha = pictureLike && runAlpha != 256 ? runAlpha : byte();
            row(s, y)[x] = alpha << 24 | byte() << 16 | byte() << 8 | byte();
        }
}

struct Case {
    SDL_BlendMode mode;
    Color3B color;
    uint8_t alpha;
};

TEST(PixelBlendTest, RowsComeOutAsSdlBlitsThem) {
    const Case cases[] = {
        {SDL_BLENDMODE_BLEND, Color3B::white(), 255}, {SDL_BLENDMODE_BLEND, {200, 31, 255}, 255},
        {SDL_BLENDMODE_BLEND, Color3B::white(), 128}, {SDL_BLENDMODE_BLEND, {1, 254, 90}, 7},
        {SDL_BLENDMODE_ADD, Color3B::white(), 255},   {SDL_BLENDMODE_ADD, {77, 255, 0}, 200},
        {SDL_BLENDMODE_NONE, Color3B::white(), 255},  {SDL_BLENDMODE_NONE, {128, 64, 250}, 255},
        {SDL_BLENDMODE_NONE, {3, 200, 100}, 99},
    };
    // The fixed seed makes failures repeatable, and one generator across the cases gives each blit
    // different pixels.
    std::mt19937 random(7);
    const int w = 173, h = 61;  // odd widths leave tails after the vector loops
    for (const Case& c : cases) {
        for (int variant = 0; variant < 4; ++variant) {
            // Bit 0 selects the scaled blit and bit 1 the runs of alpha, so variant 2 is a plain
            // blit of a picture-like source.
            const bool scaled = variant & 1, pictureLike = variant & 2;
            SCOPED_TRACE(testing::Message()
                         << "mode " << c.mode << " colour " << int(c.color.r) << ","
                         << int(c.color.g) << "," << int(c.color.b) << " alpha " << int(c.alpha)
                         << " scaled " << scaled << " picture-like " << pictureLike);
            Surfaces sdl{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                         SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
            fillRandom(sdl.src, random, pictureLike);
            fillRandom(sdl.dst, random, false);
            std::vector<uint32_t> ours(size_t(w * h));
            // The target must be copied before SDL blits over it, as both blenders have to start
            // from the same pixels. Going row by row drops any padding, since ours is tightly
            // packed.
            for (int y = 0; y < h; ++y) std::memcpy(&ours[size_t(y * w)], row(sdl.dst, y), 4 * w);

            SDL_SetSurfaceBlendMode(sdl.src, c.mode);
            SDL_SetSurfaceColorMod(sdl.src, c.color.r, c.color.g, c.color.b);
            SDL_SetSurfaceAlphaMod(sdl.src, c.alpha);
            SDL_Rect from{0, 0, w, h}, to{0, 0, w, h};
            // The lower-level call is used because SDL_BlitScaled turns into a plain blit when the
            // sizes match. It doesn't clip, so both rectangles must lie within their surfaces.
            // Equal sizes keep each source pixel at its own position, which lets rows be compared
            // directly.
            ASSERT_EQ(scaled ? SDL_LowerBlitScaled(sdl.src, &from, sdl.dst, &to)
                             : SDL_BlitSurface(sdl.src, &from, sdl.dst, &to),
                      0);
            PixelBlend blend{c.mode, c.color, c.alpha, scaled};
            for (int y = 0; y < h; ++y) blendRow(row(sdl.src, y), &ours[size_t(y * w)], w, blend);

            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (ours[size_t(y * w + x)] != row(sdl.dst, y)[x] && ++wrong <= 3)
                        ADD_FAILURE()
                            << "at " << x << "," << y << ": ours " << std::hex
                            << ours[size_t(y * w + x)] << ", SDL's " << row(sdl.dst, y)[x];
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Every fill colour channel over every target channel at every alpha: 256 alphas of a 256 × 256
// target whose columns hold every target value in each channel and whose rows are filled with
// every colour value, against SDL's software renderer filling the same rows (blended; opaque
// also unblended, as the renderer fills it).
TEST(PixelBlendTest, FilledRowsComeOutAsSdlFillsThem) {
    constexpr int kSide = 256;
    Surfaces sdl{SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888),
                 nullptr};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.src);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<uint32_t> ours(size_t(kSide) * kSide);
    // Each channel takes all 256 values over the rows, as 13 is odd and the product wraps: row 20
    // gives 20, 9 (265 - 256) and 235. The alpha is set by the loop.
    auto colourOfRow = [](uint32_t y) {
        return Color4B{uint8_t(y), uint8_t(y * 13 + 5), uint8_t(255 - y), 0};
    };
    int wrong = 0;
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
            if (mode == SDL_BLENDMODE_NONE && alpha != 255) continue;
            // Both targets are laid out afresh, since the previous pass filled over them. Column
            // 40 holds alpha 27, red 40, green 215 and blue 141.
            for (uint32_t y = 0; y < kSide; ++y)
                for (uint32_t x = 0; x < kSide; ++x)
                    row(sdl.src, int(y))[x] = ours[y * kSide + x] =
                        ((x * 7 + 3) & 0xFF) << 24 | x << 16 | (255 - x) << 8 | (x ^ 0xA5);
            SDL_SetRenderDrawBlendMode(renderer, mode);
            for (int y = 0; y < kSide; ++y) {
                Color4B colour = colourOfRow(uint32_t(y));
                colour.a = uint8_t(alpha);
                SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
                SDL_Rect line{0, y, kSide, 1};
                SDL_RenderFillRect(renderer, &line);
                fillRow(&ours[size_t(y) * kSide], kSide, colour);
            }
            // SDL may queue the fills, so they must be carried out before the surface is read here
            // and rewritten by the next pass.
            SDL_RenderFlush(renderer);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    if (ours[size_t(y * kSide + x)] != row(sdl.src, y)[x] && ++wrong <= 3)
                        ADD_FAILURE() << "alpha " << alpha << " mode " << mode << " at " << x << ","
                                      << y << ": ours " << std::hex << ours[size_t(y * kSide + x)]
                                      << ", SDL's " << row(sdl.src, y)[x];
        }
    }
    EXPECT_EQ(wrong, 0);
    // The renderer draws into sdl.src, so it goes before the surface is freed at the end of the
    // scope.
    SDL_DestroyRenderer(renderer);
}

}  // namespace
}  // namespace engine
