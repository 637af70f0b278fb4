// Draw cost of N sprites through the scene graph against raw SDL calls drawing the same quads,
// on the software renderer into a 768 × 1024 offscreen target. Frames of the two sides alternate
// (in swapped order every other frame) so that both see the same machine state; each side has
// its own target and its own upload of the picture. Sprites are drawn without a clear, as the
// clear costs both sides the same; the pixels are checked once, on cleared targets, beforehand.
// Where they differ the check draws the first sprites alone and says how many land elsewhere:
// the scene graph hands SDL the results of its float transforms (a corner 3e-5 off a whole
// pixel, a side of 63.999996, an angle 1e-6 degrees off), and SDL's software rotation truncates
// them, so a rotated sprite may land a pixel away or be sampled differently.
//
//   sprite_draw_bench [--seconds S] [--seed K]
//
// S: measuring time per case, both sides together (default 2). K: seed of the placement.
// Each side's time is also given as a multiple of F (BenchSupport.h) measured around the case.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using bench::kTargetHeight;
using bench::kTargetWidth;

constexpr double kRatioGoal = 1.25;
constexpr int kMinFrames = 10;
constexpr int kMaxFrames = 2000;

struct Case {
    int count;
    int side;  // of the square picture, in pixels
    bool rotated;
};

// Where one sprite goes: its centre in world space (y up; world = target pixels) and its
// clockwise rotation in degrees.
struct Placement {
    int x, y;
    int degrees;
};

std::vector<Placement> place(const Case& c) {
    engine::Random& random = engine::Random::shared();
    std::vector<Placement> placements;
    for (int i = 0; i < c.count; ++i) {
        Placement p{int(random.next32() % kTargetWidth), int(random.next32() % kTargetHeight), 0};
        if (c.rotated) {
            p.degrees = 1 + int(random.next32() % 359);
            if (p.degrees % 90 == 0) ++p.degrees;  // a quarter turn is drawn as a plain copy
        }
        placements.push_back(p);
    }
    return placements;
}

// The scene graph side: one sprite node per placement under a scene, drawn by SdlRenderer.
class SceneSide {
public:
    SceneSide(engine::Texture* picture, const std::vector<Placement>& placements)
        : renderer_(engine::SdlRenderer::createSoftware(kTargetWidth, kTargetHeight)),
          scene_(engine::Scene::create()) {
        for (const Placement& p : placements) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(picture);
            sprite->setPosition(float(p.x), float(p.y));
            sprite->setRotation(float(p.degrees));
            scene_->addChild(sprite);
        }
    }
    void clear() { renderer_->clear({0, 0, 0, 255}); }
    void drawFrame() {
        renderer_->beginFrame({float(kTargetWidth), float(kTargetHeight)});
        scene_->visit(*renderer_, engine::AffineTransform::identity(), 1);
        renderer_->endFrame();
    }
    SDL_Surface* target() const { return renderer_->surface(); }
    const engine::SdlRenderer::Stats& stats() const { return renderer_->stats(); }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::RefPtr<engine::Scene> scene_;
};

// The floor: the same quads as SDL calls made by hand.
class RawSide {
public:
    RawSide(engine::Texture* picture, const std::vector<Placement>& placements)
        : target_(SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32,
                                                 SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(target_)),
          texture_(SDL_CreateTextureFromSurface(renderer_, picture->getSurface())),
          side_(picture->getPixelsWide()),
          placements_(placements) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    ~RawSide() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    RawSide(const RawSide&) = delete;
    RawSide& operator=(const RawSide&) = delete;

    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    void drawFrame() {
        for (const Placement& p : placements_) {
            int top = kTargetHeight - p.y;  // y down on the target
            if (p.degrees == 0) {
                SDL_Rect dst{p.x - side_ / 2, top - side_ / 2, side_, side_};
                SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
            } else {
                SDL_FRect dst{p.x - side_ / 2.0f, top - side_ / 2.0f, float(side_), float(side_)};
                SDL_RenderCopyExF(renderer_, texture_, nullptr, &dst, p.degrees, nullptr,
                                  SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(renderer_);
    }
    SDL_Surface* target() const { return target_; }

private:
    SDL_Surface* target_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int side_;
    std::vector<Placement> placements_;
};

// Pixels that differ between two targets of the same size, and the largest channel difference,
// with `b` moved by (dx, dy) pixels; only where both targets have pixels.
struct Difference {
    long pixels = 0;
    int largest = 0;
};

Difference compare(SDL_Surface* a, SDL_Surface* b, int dx = 0, int dy = 0) {
    auto pixel = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                 y * s->pitch)[x];
    };
    Difference d;
    for (int y = std::max(0, dy); y < std::min(a->h, b->h + dy); ++y) {
        for (int x = std::max(0, dx); x < std::min(a->w, b->w + dx); ++x) {
            uint32_t pa = pixel(a, x, y), pb = pixel(b, x - dx, y - dy);
            if (pa == pb) continue;
            ++d.pixels;
            for (int shift = 0; shift < 32; shift += 8) {
                int ca = int(pa >> shift & 0xFF), cb = int(pb >> shift & 0xFF);
                d.largest = std::max(d.largest, std::abs(ca - cb));
            }
        }
    }
    return d;
}

// Draws the first sprites one by one on both sides and sorts them into the same pixels, the same
// pixels one pixel away, and anything else: what a difference of the whole targets is made of.
void explainDifference(engine::Texture* picture, const std::vector<Placement>& placements) {
    constexpr size_t kSprites = 100;
    int same = 0, moved = 0, other = 0;
    for (size_t i = 0; i < std::min(kSprites, placements.size()); ++i) {
        SceneSide scene(picture, {placements[i]});
        RawSide raw(picture, {placements[i]});
        scene.clear();
        raw.clear();
        scene.drawFrame();
        raw.drawFrame();
        bool found = compare(scene.target(), raw.target()).pixels == 0;
        if (found) {
            ++same;
            continue;
        }
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = compare(scene.target(), raw.target(), dx, dy).pixels == 0;
        ++(found ? moved : other);
    }
    engine::AutoreleasePool::shared().drain();
    std::printf(
        "      drawn alone, of the first %d sprites %d are identical, %d the same pixels "
        "moved by one pixel, %d otherwise different\n",
        same + moved + other, same, moved, other);
}

// Runs one case; returns whether its ratio meets the goal.
bool run(const Case& c, double seconds, bench::Floor& floor) {
    engine::RefPtr<engine::Texture> picture = bench::makeAlphaPicture(c.side);
    std::vector<Placement> placements = place(c);
    SceneSide scene(picture.get(), placements);
    RawSide raw(picture.get(), placements);
    engine::AutoreleasePool::shared().drain();

    // One frame each on cleared targets, for the pixel check (and the uploads).
    scene.clear();
    raw.clear();
    scene.drawFrame();
    raw.drawFrame();
    Difference difference = compare(scene.target(), raw.target());
    const engine::SdlRenderer::Stats stats = scene.stats();

    std::vector<double> sceneMs, rawMs;
    double spent = 0;
    for (int frame = 0; frame < kMaxFrames && (frame < kMinFrames || spent < seconds * 1000);
         ++frame) {
        for (int turn = 0; turn < 2; ++turn) {
            bool sceneTurn = (turn == 0) == (frame % 2 == 0);
            auto start = bench::Clock::now();
            if (sceneTurn)
                scene.drawFrame();
            else
                raw.drawFrame();
            double ms = bench::millisecondsSince(start);
            (sceneTurn ? sceneMs : rawMs).push_back(ms);
            spent += ms;
        }
    }
    double sceneMedian = bench::summarize(sceneMs).median;
    double rawMedian = bench::summarize(rawMs).median;
    double ratio = sceneMedian / rawMedian;
    bool met = ratio <= kRatioGoal;
    double floorMs = floor.bracket();
    std::printf(
        "N=%-5d %3dx%-3d %-12s scene graph %8.3f ms/frame (%6.2f F)   raw SDL %8.3f ms/frame "
        "(%6.2f F)   ratio %.3f %s\n",
        c.count, c.side, c.side, c.rotated ? "rotated" : "axis-aligned", sceneMedian,
        sceneMedian / floorMs, rawMedian, rawMedian / floorMs, ratio, met ? "ok" : "ABOVE GOAL");
    std::printf(
        "      %zu frames each; a frame of the engine: %ld copies, %ld rotated, %ld sheared, %ld "
        "skipped; ",
        sceneMs.size(), stats.copies, stats.rotatedCopies, stats.geometryQuads, stats.skipped);
    if (difference.pixels == 0) {
        std::printf("targets identical\n");
    } else {
        std::printf("targets differ in %ld pixels (largest channel difference %d)\n",
                    difference.pixels, difference.largest);
        explainDifference(picture.get(), placements);
    }
    std::fflush(stdout);
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    bench::CommandLine options(argc, argv, {"--seconds", "--seed"});
    if (!options.valid() || options.number("--seconds", 2) < 0) {
        std::fprintf(stderr,
                     "sprite_draw_bench: %s\nusage: sprite_draw_bench [--seconds S] "
                     "[--seed K]\n",
                     options.valid() ? "--seconds must not be negative" : options.error().c_str());
        return 2;
    }
    engine::Log::setEcho(false);
    engine::Random::shared().seed(static_cast<uint64_t>(options.number("--seed", 1)));
    double seconds = double(options.number("--seconds", 2));
    std::printf(
        "Sprites drawn through the scene graph against raw SDL calls: software renderer, "
        "%d x %d target, alpha pictures, medians (ratio goal <= %.2f)\n",
        kTargetWidth, kTargetHeight, kRatioGoal);
    int missed = 0;
    bench::Floor floor;
    for (int count : {100, 1000})
        for (int side : {64, 256})
            for (bool rotated : {false, true})
                if (!run({count, side, rotated}, seconds, floor)) ++missed;
    std::printf("%s\n", floor.describe().c_str());
    std::printf("%d of 8 cases above the ratio goal\n", missed);
    return 0;
}
