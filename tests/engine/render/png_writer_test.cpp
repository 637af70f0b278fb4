// Pictures written as PNG read back to the same pixels, whatever the surface's format.
#include <SDL_image.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/render/PngWriter.h"

namespace engine::rendertest {
namespace {

// Every alpha with channels that differ from it and from each other, so a swapped or
// premultiplied channel shows.
SDL_Surface* everyAlpha(Uint32 format) {
    // One column for each alpha, and three rows that vary green and blue. The caller frees the
    // surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 3, 32, format);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x) {
            // Green wraps at 256, and blue is 13, 113 or 213 by row. At x = 10, y = 1 the pixel
            // has alpha 10, red 245, green 71 and blue 113.
            Uint8 a = Uint8(x), r = Uint8(255 - x), g = Uint8(x * 7 + y), b = Uint8(y * 100 + 13);
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, r, g, b, a);
        }
    return s;
}

// Brings a surface of whatever format to ARGB8888, so the picture read back can be compared even
// if SDL_image chose another layout. It copies row by row to leave out padding, and the surface
// passed in stays the caller's.
std::vector<Uint32> argbOf(SDL_Surface* s) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint32> pixels;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return pixels;
}

TEST(PngWriterTest, ReadsBackToTheSamePixelsFromEveryFormat) {
    TempDir dir;
    for (Uint32 format :
         {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* written = everyAlpha(format);
        const std::string path = dir / "picture.png";
        ASSERT_TRUE(writePng(written, path)) << SDL_GetError();
        SDL_Surface* read = IMG_Load(path.c_str());
        // Must stop the test, since argbOf would go on to use the null surface.
        ASSERT_NE(read, nullptr) << IMG_GetError();
        EXPECT_EQ(argbOf(read), argbOf(written));
        SDL_FreeSurface(read);
        SDL_FreeSurface(written);
    }
}

TEST(PngWriterTest, AFailedWriteSaysWhyAndLeavesNoFile) {
    TempDir dir;
    SDL_Surface* picture = everyAlpha(SDL_PIXELFORMAT_ARGB8888);
    // A message left from earlier would otherwise satisfy the check that the failed write gives a
    // reason.
    SDL_ClearError();
    EXPECT_FALSE(writePng(picture, dir / "missing/picture.png"));
    EXPECT_STRNE(SDL_GetError(), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing/picture.png"));
    EXPECT_FALSE(writePng(nullptr, dir / "none.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace engine::rendertest
