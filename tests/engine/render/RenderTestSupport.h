#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/media/Texture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "tests/support/TestSupport.h"

namespace engine::rendertest {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kClear = 0x00000000;

// A texture of w × h pixels filled row by row (top row first) from `pixels` (ARGB), or with
// `fill` when `pixels` is empty.
inline Texture* makeTexture(int w, int h, std::vector<uint32_t> pixels = {}, uint32_t fill = kRed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                pixels.empty() ? fill : pixels[size_t(y * w + x)];
    return Texture::createWithSurface(s, "test texture");
}

inline uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEADBEEF;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x];
}

inline int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// How many pixels of the surface satisfy `pred`.
template <typename Pred>
int countPixels(SDL_Surface* s, Pred pred) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pred(pixelAt(s, x, y))) ++n;
    return n;
}

// Bounding box of the pixels satisfying `pred` (x0, y0, x1, y1 inclusive); x0 = -1 when none.
template <typename Pred>
SDL_Rect boundsOf(SDL_Surface* s, Pred pred) {
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pred(pixelAt(s, x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {-1, -1, -1, -1};
    return {x0, y0, x1, y1};
}

// Records what the scene graph asks to draw.
class RecordingRenderer : public Renderer {
public:
    std::vector<TexturedQuad> quads;
    std::vector<std::pair<Rect, Color4B>> fills;
    int clipDepth = 0;
    void drawQuad(const TexturedQuad& quad) override { quads.push_back(quad); }
    void fillRect(const Rect& world, Color4B color) override { fills.push_back({world, color}); }
    void pushClip(const Rect&) override { ++clipDepth; }
    void popClip() override { --clipDepth; }
    // The world position of the centre of a recorded quad.
    static Vec2 centre(const TexturedQuad& q) {
        return q.toWorld.apply({q.size.width / 2, q.size.height / 2});
    }
};

using engine::testing::TempDir;
using engine::testing::warningCount;
using engine::testing::warningsContaining;

// Director with a 768 × 1024 design space (and window unless told otherwise), fresh log,
// seeded random source; everything reset afterwards.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        FrameClock::reset();
        FileUtils::reset();
        Random::shared().seed(1);
        Director::shared().reset();
        Director::shared().setFrameSize({768, 1024});
        Director::shared().setDesignResolutionSize({768, 1024}, ResolutionPolicy::ExactFit);
    }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
        FileUtils::reset();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::shared().step(1.0 / 60);
    }
};

}  // namespace engine::rendertest
