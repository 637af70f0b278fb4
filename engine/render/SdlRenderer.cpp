#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PngWriter.h"

namespace engine {
namespace {

constexpr int kMaxTargetSide = 8192;
// The software rasteriser of SDL 2.26 reads out of bounds on large triangles (measured: a
// 768 × 1024 quad in two triangles crashes, 2 × 2 cells of it do not). Cells are kept at most
// this many pixels and texels on a side.
constexpr float kMaxCellExtent = 256;
constexpr int kMaxCellsPerSide = 64;
constexpr float kUnsafeCellExtent = 512;

// What a renderer keeps of a picture it draws. Offscreen the renderer blends texels from the
// picture's own pixels, so SDL's copy of them (a fresh surface filled twice) is made only when
// SDL itself first draws the picture; a window's renderer uploads it at once.
struct Upload {
    bool drawable = false;           // false: no pixels or the upload failed (warned once)
    SDL_Texture* texture = nullptr;  // SDL's copy of the pixels, with the mods below set on it
    bool opaque = false;             // every pixel has alpha 255
    Color3B colorMod;
    uint8_t alphaMod = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// Alpha blending of a fully opaque picture at full opacity is a plain copy, which SDL's software
// blitters (and ours) do many times faster (above all when scaling).
SDL_BlendMode toSdl(BlendMode blend, bool opaque, uint8_t alpha) {
    if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Pixel coordinates are cut this far outside any target, so that sizes stay exact in 64 bits.
constexpr float kFarPixels = float(1LL << 40);

long long roundToPixel(float v) {
    return static_cast<long long>(std::clamp(std::floor(v + 0.5f), -kFarPixels, kFarPixels));
}

int roundToInt(float v) { return static_cast<int>(roundToPixel(v)); }

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    return SDL_IntersectRect(&a, &b, &r) ? r : SDL_Rect{0, 0, 0, 0};
}

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool isEmpty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

// Which of `texels` texels the k-th of `pixels` destination pixels shows when a row is
// stretched with nearest sampling (at(k)): SDL's own 16.16 stepping (the first sample half a step
// in) wherever SDL can stretch, exact sampling at the pixel centre beyond that. The step is worked
// out once for all the pixels of a stretch.
struct TexelSteps {
    long long texels, pixels;
    bool stepped = pixels <= 0xFFFF;
    long long step = stepped ? (texels << 16) / pixels : 0, half = step / 2;

    long long at(long long k) const {
        return stepped ? (half + k * step) >> 16 : (2 * k + 1) * texels / (2 * pixels);
    }
};

// The same for one pixel.
long long texelForPixel(long long k, long long texels, long long pixels) {
    return TexelSteps{texels, pixels}.at(k);
}

// ⌊a / b⌋ and ⌈a / b⌉ for b > 0.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }

// The i in [from, to) with 0 ≤ v + i·step < limit (an interval, as v + i·step is linear in i),
// narrowed into [from, to); from ≥ to when there is none.
void narrowToInside(long long v, long long step, long long limit, long long& from, long long& to) {
    if (step == 0) {
        if (v < 0 || v >= limit) to = from;
        return;
    }
    long long lo, hi;  // inclusive
    if (step > 0) {
        lo = ceilDiv(-v, step);
        hi = floorDiv(limit - 1 - v, step);
    } else {
        lo = ceilDiv(v - (limit - 1), -step);
        hi = floorDiv(v, -step);
    }
    from = std::max(from, lo);
    to = std::min(to, hi + 1);
}

// One axis of an axis-aligned copy: the texels [first, first + texels) stretched over the
// destination pixels [start, start + pixels), mirrored when `flipped`.
struct CopyAxis {
    long long first, texels, start, pixels;
    bool flipped;

    long long texelAt(long long pixel) const {
        long long k = pixel - start;
        return first + texelForPixel(flipped ? pixels - 1 - k : k, texels, pixels);
    }
    // The stretch SDL_BlitScaled makes of this one when it cuts it at the clip [clipStart,
    // clipStart + clipSize): the cut source and destination worked out in doubles and rounded
    // anew (so its steps change), then kept inside the picture and the clip.
    CopyAxis cutAt(long long clipStart, long long clipSize, long long pictureSize) const {
        double scaling = double(pixels) / double(texels);
        double d0 = double(start - clipStart), d1 = d0 + double(pixels);
        double s0 = double(first), s1 = s0 + double(texels);
        if (d0 < 0) s0 -= d0 / scaling, d0 = 0;
        if (d1 > double(clipSize)) s1 -= (d1 - double(clipSize)) / scaling, d1 = double(clipSize);
        long long from = std::llround(s0), count = std::llround(s1 - s0);
        long long at = std::llround(d0 + double(clipStart)), size = std::llround(d1 - d0);
        count = std::min(count, pictureSize - from);
        long long end = std::min(at + size, clipStart + clipSize);
        at = std::max(at, clipStart);
        return {from, std::max(count, 1LL), at, std::max(end - at, 0LL), flipped};
    }
    // The destination pixels [from, to) that show texels in [lo, hi).
    std::pair<long long, long long> pixelsShowing(long long lo, long long hi) const {
        long long k0 = firstShowing(lo), k1 = firstShowing(hi);
        if (flipped) return {start + pixels - k1, start + pixels - k0};
        return {start + k0, start + k1};
    }

private:
    // The first k whose texel is at least `texel` (the texel grows with k).
    long long firstShowing(long long texel) const {
        long long lo = 0, hi = pixels;
        while (lo < hi) {
            long long mid = lo + (hi - lo) / 2;
            if (first + texelForPixel(mid, texels, pixels) >= texel)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
};

uint32_t* pixelRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

// Translation by (x, y) applied first.
AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

// A quad on its way to the target: the image rectangle (0, 0, image), y down, mapped by `p`
// into target pixels, shows the texels `source`. `shown` is the part of `source` that holds
// visible (not wholly transparent) texels: nothing else needs drawing.
struct QuadDraw {
    const Texture* texture = nullptr;
    Upload* up = nullptr;
    AffineTransform p;
    Size image;
    Rect source, shown;
    Color3B color;
    uint8_t alpha = 255;
    BlendMode blend = BlendMode::Alpha;

    // SDL's copies take whole texels.
    SDL_Rect sourceTexels() const {
        int x = roundToInt(source.minX()), y = roundToInt(source.minY());
        return {x, y, std::max(1, roundToInt(source.maxX()) - x),
                std::max(1, roundToInt(source.maxY()) - y)};
    }
    // The same quad cut to `part` of its image rectangle.
    QuadDraw cutTo(const Rect& part) const {
        QuadDraw cut = *this;
        float kx = source.size.width / image.width, ky = source.size.height / image.height;
        cut.p = p.after(translation(part.minX(), part.minY()));
        cut.image = part.size;
        cut.source = {source.minX() + part.minX() * kx, source.minY() + part.minY() * ky,
                      part.size.width * kx, part.size.height * ky};
        cut.shown = intersection(shown, cut.source);
        return cut;
    }
    // The part of the image rectangle that shows `texels`.
    Rect imageOf(const Rect& texels) const {
        float kx = image.width / source.size.width, ky = image.height / source.size.height;
        return intersection(
            Rect((texels.minX() - source.minX()) * kx, (texels.minY() - source.minY()) * ky,
                 texels.size.width * kx, texels.size.height * ky),
            Rect(0, 0, image.width, image.height));
    }
    // The part of the image rectangle that lands on the pixels `area` (a box around it).
    Rect imageCovering(const SDL_Rect& area) const {
        double det = double(p.a) * p.d - double(p.b) * p.c;
        if (det == 0 || !std::isfinite(det)) return {};
        double ia = p.d / det, ib = -p.b / det, ic = -p.c / det, id = p.a / det;
        double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
        for (double px : {double(area.x), double(area.x) + area.w}) {
            for (double py : {double(area.y), double(area.y) + area.h}) {
                double dx = px - p.tx, dy = py - p.ty;
                double ix = ia * dx + ic * dy, iy = ib * dx + id * dy;
                x0 = std::min(x0, ix);
                x1 = std::max(x1, ix);
                y0 = std::min(y0, iy);
                y1 = std::max(y1, iy);
            }
        }
        x0 = std::max(x0, 0.0), y0 = std::max(y0, 0.0);
        x1 = std::min(x1, double(image.width)), y1 = std::min(y1, double(image.height));
        if (!(x1 > x0) || !(y1 > y0)) return {};
        return {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
    }
    // The pixel box of the quad.
    Rect bounds() const { return p.applyToRect({0, 0, image.width, image.height}); }
};

enum class QuadShape { AxisAligned, Rotated, Sheared };

QuadShape shapeOf(const AffineTransform& p) {
    float scale = std::max({std::fabs(p.a), std::fabs(p.b), std::fabs(p.c), std::fabs(p.d)});
    if (std::fabs(p.b) <= 1e-6f * scale && std::fabs(p.c) <= 1e-6f * scale)
        return QuadShape::AxisAligned;
    float len1 = std::hypot(p.a, p.b), len2 = std::hypot(p.c, p.d);
    if (std::fabs(p.a * p.c + p.b * p.d) <= 1e-4f * len1 * len2) return QuadShape::Rotated;
    return QuadShape::Sheared;
}

// The destination pixels of an axis-aligned quad, rounded as SDL's integer copies take them.
struct PixelBox {
    long long left, top, right, bottom;
    int flip;
};

PixelBox pixelBoxOf(const QuadDraw& q) {
    const AffineTransform& p = q.p;
    float x0 = p.tx, x1 = p.tx + p.a * q.image.width;
    float y0 = p.ty, y1 = p.ty + p.d * q.image.height;
    return {roundToPixel(std::min(x0, x1)), roundToPixel(std::min(y0, y1)),
            roundToPixel(std::max(x0, x1)), roundToPixel(std::max(y0, y1)),
            (p.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (p.d < 0 ? SDL_FLIP_VERTICAL : 0)};
}

void sdlCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
             int flip) {
    if (flip == 0)
        SDL_RenderCopy(renderer, texture, &from, &to);
    else
        SDL_RenderCopyEx(renderer, texture, &from, &to, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
}

// The pixels of `r` widened by `margin` on every side, cut to `within`.
SDL_Rect pixelsAround(const Rect& r, int margin, const SDL_Rect& within) {
    auto edge = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, double(lo), double(hi)));
    };
    int x0 = edge(std::floor(double(r.minX())) - margin, within.x, within.x + within.w);
    int x1 = edge(std::ceil(double(r.maxX())) + margin, within.x, within.x + within.w);
    int y0 = edge(std::floor(double(r.minY())) - margin, within.y, within.y + within.h);
    int y1 = edge(std::ceil(double(r.maxY())) + margin, within.y, within.y + within.h);
    if (!(r.size.width >= 0) || !(r.size.height >= 0) || x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

long long areaOf(const SDL_Rect& r) { return isEmpty(r) ? 0 : (long long)r.w * r.h; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// How an axis-aligned copy lands on an offscreen target: its texels along each axis (cut at the
// clip where SDL would cut the stretch there) and the pixels that show visible texels.
struct CopyPlan {
    CopyAxis across, down;
    SDL_Rect shown;
    bool stretched, scaledBlit;
};

// The plan of `q` within `area` (the target within the clip; `clipped`: a clip is in force);
// false when no pixel can change.
bool planCopy(const QuadDraw& q, const SDL_Rect& area, bool clipped, int pixelW, int pixelH,
              CopyPlan& plan) {
    PixelBox box = pixelBoxOf(q);
    if (box.right <= box.left || box.bottom <= box.top) return false;
    SDL_Rect src = q.sourceTexels();
    CopyAxis across{src.x, src.w, box.left, box.right - box.left,
                    (box.flip & SDL_FLIP_HORIZONTAL) != 0};
    CopyAxis down{src.y, src.h, box.top, box.bottom - box.top, (box.flip & SDL_FLIP_VERTICAL) != 0};
    bool stretched = across.pixels != src.w || down.pixels != src.h;
    // SDL stretches an unmirrored copy that stays on the target straight onto it, cutting the
    // stretch at the clip in its own way; one that reaches past the target it stretches whole
    // into a surface of its own and blits that, which rounds the blend differently.
    bool onTarget = box.left >= 0 && box.top >= 0 && box.right <= pixelW && box.bottom <= pixelH;
    bool scaledBlit = stretched && box.flip == 0 && onTarget;
    if (scaledBlit && clipped) {
        across = across.cutAt(area.x, area.w, q.texture->getPixelsWide());
        down = down.cutAt(area.y, area.h, q.texture->getPixelsHigh());
    }
    auto [x0, x1] = across.pixelsShowing(static_cast<long long>(std::floor(q.shown.minX())),
                                         static_cast<long long>(std::ceil(q.shown.maxX())));
    auto [y0, y1] = down.pixelsShowing(static_cast<long long>(std::floor(q.shown.minY())),
                                       static_cast<long long>(std::ceil(q.shown.maxY())));
    x0 = std::max<long long>(x0, area.x), x1 = std::min<long long>(x1, area.x + area.w);
    y0 = std::max<long long>(y0, area.y), y1 = std::min<long long>(y1, area.y + area.h);
    if (x1 <= x0 || y1 <= y0) return false;
    plan = {across, down, {int(x0), int(y0), int(x1 - x0), int(y1 - y0)}, stretched, scaledBlit};
    return true;
}

// The texel → pixel mapping of a sheared quad; false when it has no inverse.
bool texelToPixel(const QuadDraw& q, AffineTransform& toPixel) {
    const Rect& source = q.source;
    toPixel = q.p.after({q.image.width / source.size.width, 0, 0,
                         q.image.height / source.size.height, 0, 0})
                  .after(translation(-source.minX(), -source.minY()));
    float det = toPixel.a * toPixel.d - toPixel.b * toPixel.c;
    return std::isfinite(det) && std::fabs(det) >= 1e-12f;
}

// What an offscreen draw is, as compared from one frame to the next: draws with equal keys put
// down equal pixels (textures never change their pixels, and their upload keys are never used
// again). Every field is 4 or 8 bytes wide, with no padding, so keys compare bytewise.
struct DrawKey {
    uint64_t texture = 0;  // upload key; 0 for fills
    uint32_t kind = 0;
    uint32_t color = 0;  // a fill's colour; a quad's tint, opacity and blend mode
    float transform[6] = {};
    float image[2] = {};
    float source[4] = {};
    float shown[4] = {};
    int32_t rect[4] = {};  // a fill's pixels
    int32_t clip[4] = {};  // the target within the clip
    uint32_t clipped = 0;
    uint32_t unused = 0;

    bool operator==(const DrawKey& other) const {
        return std::memcmp(this, &other, sizeof(DrawKey)) == 0;
    }
};
static_assert(sizeof(DrawKey) == 120, "DrawKey must have no padding");

// A draw as remembered of an earlier frame: what it was and the pixels it could change.
struct DrawnBox {
    DrawKey key;
    SDL_Rect box{};
};

// An offscreen draw waiting to be made.
struct DrawCommand {
    enum class Kind : uint32_t { Copy, Rotated, Sheared, Fill, Clear };
    Kind kind = Kind::Fill;
    DrawnBox drawn;           // the key, and the pixels it can change (on the target, in the clip)
    bool overwrites = false;  // writes every pixel of its box whatever was there
    bool occluded = false;    // a later draw overwrites every pixel of its box
    bool made = false;        // drawn at this flush
    RefPtr<Texture> held;     // the texture lives until the draw is made
    QuadDraw quad;
    CopyPlan plan{};  // copies
    SDL_Rect rect{};  // fills
    Color4B color;    // fills and clears
    SDL_Rect clip{};  // the target within the clip in force
    bool clipped = false;
};

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // owned; offscreen renderers only
    SDL_Window* window = nullptr;
    bool software = true;
    int pixelW = 1, pixelH = 1;
    Size world{1, 1};
    AffineTransform worldToPixel;

    std::unordered_map<unsigned long, Upload> uploads;
    std::vector<unsigned long> dead;  // keys of textures destroyed since the last purge
    int listenerId = 0;

    std::vector<SDL_Rect> clips;  // effective (intersected) rectangles, innermost last
    Stats stats;
    SDL_Rect area{};  // the pixels the draw being made may change

    // Offscreen, draws are recorded and made when the pixels are needed: at the end of a frame,
    // when they are read, on a flush. A draw that a later one overwrites is left out; a frame
    // that starts by overwriting the whole target is drawn only where it differs from the last
    // one, when that one did the same and the target still holds it.
    std::vector<DrawCommand> pending;
    std::vector<DrawnBox> lastFrame;
    bool lastFrameStands = false;  // the target holds exactly what lastFrame draws
    bool frameSplit = false;       // part of this frame was drawn at a flush
    bool damageRegion = true;
    std::vector<SDL_Rect> covers, damage;  // scratch
    // Offscreen: one row of stretched or rotated pixels on its way to the target, and the
    // texel columns of a stretched row.
    std::vector<uint32_t> scratchRow;
    std::vector<int> scratchColumns;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    ~Impl() {
        Texture::removeDestroyListener(listenerId);
        for (auto& [key, upload] : uploads)
            if (upload.texture) SDL_DestroyTexture(upload.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void listen() {
        listenerId = Texture::addDestroyListener([this](unsigned long key) {
            if (uploads.count(key)) dead.push_back(key);
        });
    }

    void purgeDead() {
        for (unsigned long key : dead) {
            auto it = uploads.find(key);
            if (it == uploads.end()) continue;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            uploads.erase(it);
        }
        dead.clear();
    }

    void setWorld(Size size) {
        if (window) {
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
                pixelW = w;
                pixelH = h;
            }
        }
        world = {size.width > 0 ? size.width : float(pixelW),
                 size.height > 0 ? size.height : float(pixelH)};
        float sx = pixelW / world.width, sy = pixelH / world.height;
        worldToPixel = {sx, 0, 0, -sy, 0, world.height * sy};
    }

    Upload* upload(const Texture* texture) {
        auto found = uploads.find(texture->uploadKey());
        if (found != uploads.end()) return &found->second;
        purgeDead();
        Upload entry;
        entry.drawable = texture->getSurface() && (surface || makeSdlTexture(entry, *texture));
        if (entry.drawable) {
            entry.opaque = texture->isOpaque();
        } else {
            Log::warning("cannot upload texture \"%s\" (%d × %d): %s", texture->getName().c_str(),
                         texture->getPixelsWide(), texture->getPixelsHigh(), SDL_GetError());
        }
        return &uploads.emplace(texture->uploadKey(), entry).first->second;
    }

    bool makeSdlTexture(Upload& up, const Texture& texture) {
        up.texture = SDL_CreateTextureFromSurface(renderer, texture.getSurface());
        if (!up.texture) return false;
        SDL_SetTextureScaleMode(up.texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(up.texture, up.colorMod.r, up.colorMod.g, up.colorMod.b);
        SDL_SetTextureAlphaMod(up.texture, up.alphaMod);
        SDL_SetTextureBlendMode(up.texture, up.blend);
        return true;
    }

    // SDL's copy of a quad's picture, made on first use offscreen; null (warned once) when SDL
    // cannot make it.
    SDL_Texture* sdlTexture(const QuadDraw& q) {
        if (!q.up->texture && q.up->drawable && !makeSdlTexture(*q.up, *q.texture)) {
            q.up->drawable = false;
            Log::warning("cannot upload texture \"%s\": %s", q.texture->getName().c_str(),
                         SDL_GetError());
        }
        return q.up->texture;
    }

    void setMods(Upload& up, Color3B color, uint8_t alpha, BlendMode blend) {
        if (up.colorMod != color) {
            if (up.texture) SDL_SetTextureColorMod(up.texture, color.r, color.g, color.b);
            up.colorMod = color;
        }
        if (up.alphaMod != alpha) {
            if (up.texture) SDL_SetTextureAlphaMod(up.texture, alpha);
            up.alphaMod = alpha;
        }
        SDL_BlendMode mode = toSdl(blend, up.opaque, alpha);
        if (up.blend != mode) {
            if (up.texture) SDL_SetTextureBlendMode(up.texture, mode);
            up.blend = mode;
        }
    }

    bool clippedAway() const {
        return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
    }

    SDL_Rect target() const { return {0, 0, pixelW, pixelH}; }
    // The target within the clip in force.
    SDL_Rect clipInForce() const {
        return clips.empty() ? target() : intersection(target(), clips.back());
    }
    // A draw made now changes pixels within the clip in force.
    void drawInClipInForce() { area = clipInForce(); }
    // The pixels the draw being made may change.
    SDL_Rect drawArea() const { return area; }
    void clipSdlToDrawArea() { SDL_RenderSetClipRect(renderer, &area); }

    // The pixels of a world rectangle on the target; empty when it is not finite.
    SDL_Rect toPixels(const Rect& r) const {
        Rect p = worldToPixel.applyToRect(r);
        if (!std::isfinite(p.minX()) || !std::isfinite(p.maxX()) || !std::isfinite(p.minY()) ||
            !std::isfinite(p.maxY()))
            return {0, 0, 0, 0};
        auto edge = [](float v, int size) { return roundToInt(std::clamp(v, 0.0f, float(size))); };
        int x0 = edge(p.minX(), pixelW), x1 = edge(p.maxX(), pixelW);
        int y0 = edge(p.minY(), pixelH), y1 = edge(p.maxY(), pixelH);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    void applyClip() {
        if (clips.empty())
            SDL_RenderSetClipRect(renderer, nullptr);
        else
            SDL_RenderSetClipRect(renderer, &clips.back());
    }

    bool insideTarget(const Rect& pixels) const {
        return pixels.minX() >= -1 && pixels.minY() >= -1 && pixels.maxX() <= pixelW + 1 &&
               pixels.maxY() <= pixelH + 1;
    }
    void countPixels(const Rect& pixels) {
        SDL_Rect area = drawArea();
        Rect covered =
            intersection(pixels, Rect(float(area.x), float(area.y), float(area.w), float(area.h)));
        stats.pixels += static_cast<long long>(covered.size.width * covered.size.height);
    }

    void recordQuad(const QuadDraw& q);
    void record(DrawCommand&& command);
    void replay(bool frameEnds);
    void leaveOutOccluded(size_t from);
    bool findDamage();
    void addDamage(SDL_Rect r);
    void execute(const DrawCommand& c, const SDL_Rect& part);
    void fill(const SDL_Rect& r, Color4B color);
    void drawOnWindow(const QuadDraw& q);
    void drawAxisAligned(const QuadDraw& q, const CopyPlan& plan);
    void stretchOnto(const QuadDraw& q, const CopyAxis& across, const CopyAxis& down,
                     const SDL_Rect& shown, bool scaledBlit);
    void copy(const QuadDraw& q);
    SDL_Rect rotatedBox(const QuadDraw& q, const SDL_Rect& within) const;
    void drawRotated(const QuadDraw& q);
    void rotateOnto(const QuadDraw& q, double angle, bool mirrored, const SDL_FRect& dst);
    void blendOnto(const uint32_t* pixels, int row, const SDL_Rect& shown, SDL_BlendMode blend,
                   const Upload& up, bool scaled);
    void drawGeometry(const QuadDraw& q);
    void drawAffine(const QuadDraw& q);
    bool save(const std::string& path);
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->listen(); }

SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height) {
    width = std::clamp(width, 1, kMaxTargetSide);
    height = std::clamp(height, 1, kMaxTargetSide);
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::warning("cannot create an offscreen renderer of %d × %d: %s", width, height,
                     SDL_GetError());
        return nullptr;
    }
    impl->software = true;
    impl->pixelW = width;
    impl->pixelH = height;
    impl->setWorld({});
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) {
        Log::warning("cannot create a window renderer: no window");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::warning("cannot create a window renderer: %s", SDL_GetError());
        impl->window = nullptr;
        return nullptr;
    }
    SDL_RendererInfo info;
    impl->software = SDL_GetRendererInfo(impl->renderer, &info) != 0 ||
                     (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl->setWorld({});
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::beginFrame(Size worldSize) {
    Impl& im = *impl_;
    im.purgeDead();
    Size before = im.world;
    im.setWorld(worldSize);
    if (im.world != before) im.lastFrameStands = false;
    im.clips.clear();
    if (im.window) im.applyClip();
}

void SdlRenderer::endFrame() {
    if (impl_->window) {
        SDL_RenderPresent(impl_->renderer);
        return;
    }
    impl_->replay(true);
}

void SdlRenderer::flush() { impl_->replay(false); }

void SdlRenderer::clear(Color4B color) {
    Impl& im = *impl_;
    if (im.surface) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clear;
        c.color = color;
        c.drawn.box = c.clip = im.target();
        c.overwrites = true;
        im.record(std::move(c));
        return;
    }
    SDL_RenderSetClipRect(im.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(im.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(im.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(im.renderer);
    im.applyClip();
}

void SdlRenderer::setDamageRegion(bool enabled) { impl_->damageRegion = enabled; }

bool SdlRenderer::Impl::save(const std::string& path) {
    replay(false);
    SDL_Surface* pixels = surface;
    SDL_Surface* readBack = nullptr;
    if (!pixels) {  // a window: read the back buffer
        readBack = SDL_CreateRGBSurfaceWithFormat(0, pixelW, pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (readBack && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                             readBack->pixels, readBack->pitch) != 0) {
            SDL_FreeSurface(readBack);
            readBack = nullptr;
        }
        pixels = readBack;
    }
    bool ok = pixels && writePng(pixels, path);
    if (!ok) Log::warning("cannot write picture \"%s\": %s", path.c_str(), SDL_GetError());
    if (readBack) SDL_FreeSurface(readBack);
    return ok;
}

bool SdlRenderer::savePNG(const std::string& path) { return impl_->save(path); }

int SdlRenderer::pixelWidth() const { return impl_->pixelW; }
int SdlRenderer::pixelHeight() const { return impl_->pixelH; }
Size SdlRenderer::worldSize() const { return impl_->world; }
bool SdlRenderer::isSoftware() const { return impl_->software; }
SDL_Surface* SdlRenderer::surface() const {
    impl_->replay(false);
    return impl_->surface;
}

void SdlRenderer::invalidateUploads() {
    // Draws waiting to be made use the uploads.
    impl_->replay(false);
    impl_->lastFrameStands = false;
    // The SDL_Texture objects outlive a lost context (SDL still owns them): free them, and make
    // each texture again from its surface on next use.
    for (auto& [key, upload] : impl_->uploads)
        if (upload.texture) SDL_DestroyTexture(upload.texture);
    impl_->uploads.clear();
    impl_->dead.clear();
}

size_t SdlRenderer::uploadCount() const { return impl_->uploads.size(); }

const SdlRenderer::Stats& SdlRenderer::stats() const { return impl_->stats; }
void SdlRenderer::resetStats() { impl_->stats = {}; }

// ---- quads -------------------------------------------------------------------------------------

void SdlRenderer::drawQuad(const TexturedQuad& quad) {
    Impl& im = *impl_;
    const Texture* texture = quad.texture;
    float opacity = quad.opacity > 0 ? std::min(quad.opacity, 1.0f) : 0.0f;  // NaN: 0
    uint8_t alpha = static_cast<uint8_t>(opacity * 255 + 0.5f);
    if (!texture || alpha == 0 || !(quad.size.width > 0) || !(quad.size.height > 0) ||
        !(quad.source.size.width > 0) || !(quad.source.size.height > 0) || im.clippedAway()) {
        ++im.stats.skipped;
        return;
    }
    // The part of the source inside the texture, and the part of the quad that shows it.
    float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    const Rect& s = quad.source;
    float sx0 = std::max(s.minX(), 0.0f), sx1 = std::min(s.maxX(), texW);
    float sy0 = std::max(s.minY(), 0.0f), sy1 = std::min(s.maxY(), texH);
    Rect source{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (!(sx1 > sx0) || !(sy1 > sy0)) {
        ++im.stats.skipped;
        return;
    }
    float w = quad.size.width, h = quad.size.height;
    // Image space: the quad's rectangle with y down from its top-left corner, as the texture is.
    AffineTransform p = im.worldToPixel.after(quad.toWorld).after({1, 0, 0, -1, 0, h});
    if (quad.flipX) p = p.after({-1, 0, 0, 1, w, 0});
    if (quad.flipY) p = p.after({1, 0, 0, -1, 0, h});
    float ix0 = (sx0 - s.minX()) / s.size.width * w, ix1 = (sx1 - s.minX()) / s.size.width * w;
    float iy0 = (sy0 - s.minY()) / s.size.height * h, iy1 = (sy1 - s.minY()) / s.size.height * h;
    p = p.after(translation(ix0, iy0));
    if (!std::isfinite(p.a) || !std::isfinite(p.b) || !std::isfinite(p.c) || !std::isfinite(p.d) ||
        !std::isfinite(p.tx) || !std::isfinite(p.ty)) {
        ++im.stats.skipped;
        return;
    }
    // A quad wholly outside the clip and the target changes no pixel (no path reaches further
    // than a few pixels past it), so its picture's pixels are not even read.
    if (isEmpty(pixelsAround(p.applyToRect({0, 0, ix1 - ix0, iy1 - iy0}), 3, im.clipInForce()))) {
        ++im.stats.skipped;
        return;
    }
    // Wholly transparent texels change no pixel: a quad without visible ones is not drawn.
    Rect shown = intersection(source, texture->getVisibleRect());
    Upload* up = isEmpty(shown) ? nullptr : im.upload(texture);
    if (!up || !up->drawable) {
        ++im.stats.skipped;
        return;
    }
    QuadDraw q{texture,    up,    p,         {ix1 - ix0, iy1 - iy0}, source, shown,
               quad.color, alpha, quad.blend};
    if (im.surface) {
        im.recordQuad(q);
    } else {
        im.drawInClipInForce();
        im.drawOnWindow(q);
    }
}

// ---- the offscreen draw list -------------------------------------------------------------------

// Records an offscreen quad with the pixels it can change: exactly those the draw will visit.
void SdlRenderer::Impl::recordQuad(const QuadDraw& q) {
    DrawCommand c;
    c.quad = q;
    c.held = const_cast<Texture*>(q.texture);
    c.clip = clipInForce();
    c.clipped = !clips.empty();
    switch (shapeOf(q.p)) {
        case QuadShape::AxisAligned:
            c.kind = DrawCommand::Kind::Copy;
            break;
        case QuadShape::Rotated: {
            // A rotated quad far larger than the target goes through the affine blit, as it
            // always has (SDL would rotate it whole).
            float len1 = std::hypot(q.p.a, q.p.b), len2 = std::hypot(q.p.c, q.p.d);
            bool huge = len1 * q.image.width * len2 * q.image.height > 4.0f * pixelW * pixelH;
            c.kind = huge ? DrawCommand::Kind::Sheared : DrawCommand::Kind::Rotated;
            break;
        }
        case QuadShape::Sheared:
            c.kind = DrawCommand::Kind::Sheared;
            break;
    }
    SDL_Rect& box = c.drawn.box;
    AffineTransform toPixel;
    switch (c.kind) {
        case DrawCommand::Kind::Copy:
            if (planCopy(q, c.clip, c.clipped, pixelW, pixelH, c.plan)) box = c.plan.shown;
            // An opaque picture at full opacity is copied unblended: every pixel it shows is
            // written whatever was there, the stretched ones too (each takes a texel).
            c.overwrites = toSdl(q.blend, q.up->opaque, q.alpha) == SDL_BLENDMODE_NONE;
            break;
        case DrawCommand::Kind::Rotated:
            box = rotatedBox(q, c.clip);
            break;
        default:
            if (texelToPixel(q, toPixel))
                box = pixelsAround(toPixel.applyToRect(q.shown), 0, c.clip);
            break;
    }
    if (isEmpty(box)) {
        ++stats.skipped;
        return;
    }
    const AffineTransform& p = q.p;
    DrawKey& key = c.drawn.key;
    key.texture = q.texture->uploadKey();
    key.color =
        uint32_t(q.color.r) << 16 | uint32_t(q.color.g) << 8 | q.color.b | uint32_t(q.alpha) << 24;
    key.transform[0] = p.a, key.transform[1] = p.b, key.transform[2] = p.c;
    key.transform[3] = p.d, key.transform[4] = p.tx, key.transform[5] = p.ty;
    key.image[0] = q.image.width, key.image[1] = q.image.height;
    key.source[0] = q.source.minX(), key.source[1] = q.source.minY();
    key.source[2] = q.source.size.width, key.source[3] = q.source.size.height;
    key.shown[0] = q.shown.minX(), key.shown[1] = q.shown.minY();
    key.shown[2] = q.shown.size.width, key.shown[3] = q.shown.size.height;
    key.rect[0] = q.blend == BlendMode::Additive;
    record(std::move(c));
}

void SdlRenderer::Impl::record(DrawCommand&& c) {
    DrawKey& key = c.drawn.key;
    key.kind = uint32_t(c.kind);
    if (c.kind == DrawCommand::Kind::Fill || c.kind == DrawCommand::Kind::Clear) {
        key.color = uint32_t(c.color.a) << 24 | uint32_t(c.color.r) << 16 |
                    uint32_t(c.color.g) << 8 | c.color.b;
        key.rect[0] = c.rect.x, key.rect[1] = c.rect.y, key.rect[2] = c.rect.w,
        key.rect[3] = c.rect.h;
    }
    key.clip[0] = c.clip.x, key.clip[1] = c.clip.y, key.clip[2] = c.clip.w, key.clip[3] = c.clip.h;
    key.clipped = c.clipped;
    pending.push_back(std::move(c));
}

// Marks the draws from `from` on that a later one overwrites wholly, looking back from the last
// with the largest boxes overwritten so far.
void SdlRenderer::Impl::leaveOutOccluded(size_t from) {
    constexpr size_t kCovers = 8;
    covers.clear();
    for (size_t i = pending.size(); i-- > from;) {
        DrawCommand& c = pending[i];
        const SDL_Rect& box = c.drawn.box;
        c.occluded = std::any_of(covers.begin(), covers.end(),
                                 [&](const SDL_Rect& cover) { return contains(cover, box); });
        if (c.occluded || !c.overwrites) continue;
        if (covers.size() < kCovers) {
            covers.push_back(box);
            continue;
        }
        auto smallest = std::min_element(covers.begin(), covers.end(),
                                         [](auto& a, auto& b) { return areaOf(a) < areaOf(b); });
        if (areaOf(*smallest) < areaOf(box)) *smallest = box;
    }
}

// Adds `r` to the damage rectangles, merged with the one it grows least when that costs no
// more pixels than keeping them apart, or when there are already as many as are worth keeping.
void SdlRenderer::Impl::addDamage(SDL_Rect r) {
    constexpr size_t kRectangles = 8;
    while (!damage.empty()) {
        auto best = damage.begin();
        long long bestGrowth = 0;
        for (auto it = damage.begin(); it != damage.end(); ++it) {
            long long growth = areaOf(unionOf(*it, r)) - areaOf(*it) - areaOf(r);
            if (it == damage.begin() || growth < bestGrowth) best = it, bestGrowth = growth;
        }
        if (bestGrowth > 0 && damage.size() < kRectangles) break;
        r = unionOf(*best, r);
        damage.erase(best);
    }
    damage.push_back(r);
}

// The pixels where this frame (all of it pending) can differ from the last: the boxes of the
// draws that differ, old and new, found by matching the draws both frames begin and end with,
// and those in between pairwise when there are as many. False when that is most of the target.
bool SdlRenderer::Impl::findDamage() {
    damage.clear();
    size_t n = pending.size(), m = lastFrame.size(), head = 0, tail = 0;
    while (head < n && head < m && pending[head].drawn.key == lastFrame[head].key) ++head;
    while (tail < n - head && tail < m - head &&
           pending[n - 1 - tail].drawn.key == lastFrame[m - 1 - tail].key)
        ++tail;
    bool pairwise = n == m;
    for (size_t i = head; i < n - tail; ++i)
        if (!pairwise || !(pending[i].drawn.key == lastFrame[i].key))
            addDamage(pending[i].drawn.box);
    for (size_t i = head; i < m - tail; ++i)
        if (!pairwise || !(pending[i].drawn.key == lastFrame[i].key)) addDamage(lastFrame[i].box);
    long long damaged = 0;
    for (const SDL_Rect& r : damage) damaged += areaOf(r);
    return damaged * 4 < areaOf(target()) * 3;
}

// Makes the recorded draws: those after the last that overwrites the whole target, bar the
// occluded ones; only within the damage region when the frame allows it.
void SdlRenderer::Impl::replay(bool frameEnds) {
    bool overwritesTarget = false;
    if (!pending.empty()) {
        const SDL_Rect whole = target();
        size_t from = pending.size();
        while (from > 0 &&
               !(pending[from - 1].overwrites && sameRect(pending[from - 1].drawn.box, whole)))
            --from;
        overwritesTarget = from > 0;
        from = overwritesTarget ? from - 1 : 0;
        leaveOutOccluded(from);
        bool partial = frameEnds && !frameSplit && damageRegion && lastFrameStands &&
                       overwritesTarget && findDamage();
        if (!partial) damage.assign(1, whole);
        ++(partial ? stats.partialRedraws : stats.wholeRedraws);
        for (const SDL_Rect& r : damage) {
            stats.damagedPixels += areaOf(r);
            for (size_t i = from; i < pending.size(); ++i) {
                DrawCommand& c = pending[i];
                SDL_Rect part = intersection(c.drawn.box, r);
                if (c.occluded || isEmpty(part)) continue;
                execute(c, part);
                c.made = true;
            }
        }
        for (size_t i = 0; i < pending.size(); ++i) {
            if (i < from || pending[i].occluded)
                ++stats.occluded;
            else if (!pending[i].made)
                ++stats.unchanged;
        }
    }
    SDL_RenderFlush(renderer);
    if (frameEnds) {
        // The next frame is compared with this one, unless part of this one was drawn earlier.
        lastFrame.clear();
        if (!frameSplit)
            for (const DrawCommand& c : pending) lastFrame.push_back(c.drawn);
        lastFrameStands = !frameSplit && overwritesTarget;
        frameSplit = false;
    } else if (!pending.empty()) {
        frameSplit = true;
    }
    pending.clear();
}

void SdlRenderer::Impl::execute(const DrawCommand& c, const SDL_Rect& part) {
    area = part;
    switch (c.kind) {
        case DrawCommand::Kind::Copy:
            drawAxisAligned(c.quad, c.plan);
            break;
        case DrawCommand::Kind::Rotated:
            drawRotated(c.quad);
            break;
        case DrawCommand::Kind::Sheared:
            drawAffine(c.quad);
            break;
        case DrawCommand::Kind::Fill:
            fill(c.rect, c.color);
            break;
        case DrawCommand::Kind::Clear: {
            // As SDL clears a software target, ignoring the clip the surface was left with.
            SDL_RenderFlush(renderer);
            SDL_Rect kept = surface->clip_rect;
            SDL_SetClipRect(surface, nullptr);
            SDL_FillRect(surface, &part,
                         SDL_MapRGBA(surface->format, c.color.r, c.color.g, c.color.b, c.color.a));
            SDL_SetClipRect(surface, &kept);
            break;
        }
    }
}

// On a window a quad that reaches past the target, or has transparent margins, is cut to the
// whole texels that can show (one more on each side: linear filtering reads them), so that no
// quad costs more than the target. Copies still far larger than the target (a texel bigger
// than it, on a software renderer) and sheared quads are cut exactly and drawn as geometry.
void SdlRenderer::Impl::drawOnWindow(const QuadDraw& q) {
    QuadShape shape = shapeOf(q.p);
    QuadDraw part = q;
    if (!insideTarget(q.bounds()) || q.shown != q.source) {
        Rect margin{q.shown.minX() - 1, q.shown.minY() - 1, q.shown.size.width + 2,
                    q.shown.size.height + 2};
        Rect cut = intersection(q.imageCovering(drawArea()), q.imageOf(margin));
        if (isEmpty(cut)) {
            ++stats.skipped;
            return;
        }
        part = q.cutTo(cut);
        if (shape != QuadShape::Sheared) {
            const Rect& t = part.source;
            float x0 = std::floor(t.minX()), y0 = std::floor(t.minY());
            Rect whole = intersection(
                Rect(x0, y0, std::ceil(t.maxX()) - x0, std::ceil(t.maxY()) - y0), q.source);
            QuadDraw texels = q.cutTo(q.imageOf(whole));
            Rect box = texels.bounds();
            if (!software || (box.size.width <= 2.0f * pixelW && box.size.height <= 2.0f * pixelH))
                part = texels;
            else
                shape = QuadShape::Sheared;
        }
    }
    switch (shape) {
        case QuadShape::AxisAligned:
            copy(part);
            break;
        case QuadShape::Rotated:
            drawRotated(part);
            break;
        case QuadShape::Sheared:
            drawGeometry(part);
            break;
    }
}

void SdlRenderer::Impl::copy(const QuadDraw& q) {
    PixelBox box = pixelBoxOf(q);
    constexpr long long kIntRange = 1LL << 30;
    if (box.right <= box.left || box.bottom <= box.top || box.right <= 0 || box.bottom <= 0 ||
        box.left >= pixelW || box.top >= pixelH || box.left < -kIntRange || box.top < -kIntRange ||
        box.right > kIntRange || box.bottom > kIntRange) {
        ++stats.skipped;
        return;
    }
    SDL_Rect dst{int(box.left), int(box.top), int(box.right - box.left), int(box.bottom - box.top)};
    setMods(*q.up, q.color, q.alpha, q.blend);
    sdlCopy(renderer, sdlTexture(q), q.sourceTexels(), dst, box.flip);
    ++stats.copies;
    countPixels({float(dst.x), float(dst.y), float(dst.w), float(dst.h)});
}

// Offscreen, an axis-aligned copy changes only the pixels on the target, within the clip, that
// show visible texels; those are drawn with the same texels and blending as a copy of the whole.
void SdlRenderer::Impl::drawAxisAligned(const QuadDraw& q, const CopyPlan& plan) {
    const CopyAxis &across = plan.across, &down = plan.down;
    SDL_Rect shown = intersection(plan.shown, drawArea());
    if (isEmpty(shown)) {
        ++stats.skipped;
        return;
    }
    setMods(*q.up, q.color, q.alpha, q.blend);
    ++stats.copies;
    stats.pixels += static_cast<long long>(shown.w) * shown.h;
    SDL_Surface* pixels = q.texture->getSurface();
    if (!plan.stretched && !across.flipped && !down.flipped && pixels) {
        // One texel per pixel, unmirrored: SDL blits the texels onto the target as they are,
        // a part as it does the whole.
        SDL_RenderFlush(renderer);  // what SDL has queued lands first
        blendOnto(pixelRow(pixels, int(down.texelAt(shown.y))) + across.texelAt(shown.x),
                  pixels->pitch, shown, q.up->blend, *q.up, false);
    } else {
        stretchOnto(q, across, down, shown, plan.scaledBlit);
    }
}

// A part of a stretched or mirrored copy. SDL would stretch the whole picture (into a surface
// as large as the quad when it reaches past the target) and so would a part given to it, with
// steps of its own. Here the texels of the `shown` pixels are picked with SDL's stepping for the
// whole quad, a row at a time, and blended as SDL's blitters blend their own stretch: as a
// one-to-one scaled blit where SDL stretches onto the target, else as the plain blit that follows
// SDL's own stretching (and mirroring). A whole copy is drawn the same way.
void SdlRenderer::Impl::stretchOnto(const QuadDraw& q, const CopyAxis& across, const CopyAxis& down,
                                    const SDL_Rect& shown, bool scaledBlit) {
    SDL_Surface* pixels = q.texture->getSurface();
    if (!pixels) {
        ++stats.skipped;
        return;
    }
    SDL_RenderFlush(renderer);  // what SDL has queued lands first
    scratchColumns.resize(size_t(shown.w));
    scratchRow.resize(size_t(shown.w));
    bool oneToOne = true;  // across: one texel a pixel, in order (only stretched down)
    for (int i = 0; i < shown.w; ++i) {
        scratchColumns[size_t(i)] = int(across.texelAt(shown.x + i));
        oneToOne = oneToOne && scratchColumns[size_t(i)] == scratchColumns[0] + i;
    }
    long long pickedRow = -1;
    for (int j = 0; j < shown.h; ++j) {
        long long texelRow = down.texelAt(shown.y + j);
        const uint32_t* from = pixelRow(pixels, int(texelRow));
        if (oneToOne) {
            from += scratchColumns[0];  // the texels are blended as they lie
        } else {
            if (texelRow != pickedRow) {  // a magnified picture shows each texel row several times
                pickTexels(from, scratchColumns.data(), shown.w, scratchRow.data());
                pickedRow = texelRow;
            }
            from = scratchRow.data();
        }
        blendOnto(from, 0, {shown.x, shown.y + j, shown.w, 1}, q.up->blend, *q.up, scaledBlit);
    }
}

// The pixels within `within` that an offscreen rotated copy can change: those near its visible
// texels.
SDL_Rect SdlRenderer::Impl::rotatedBox(const QuadDraw& q, const SDL_Rect& within) const {
    return pixelsAround(q.p.applyToRect(q.imageOf(q.shown)), 2, within);
}

void SdlRenderer::Impl::drawRotated(const QuadDraw& q) {
    const AffineTransform& p = q.p;
    float len1 = std::hypot(p.a, p.b), len2 = std::hypot(p.c, p.d);
    float width = len1 * q.image.width, height = len2 * q.image.height;
    Vec2 centre = p.apply({q.image.width / 2, q.image.height / 2});
    // Cheap reject: the rotated rectangle's circumscribed circle misses the target.
    float radius = std::hypot(width, height) / 2;
    if (width < 0.5f || height < 0.5f || centre.x + radius < 0 || centre.y + radius < 0 ||
        centre.x - radius > pixelW || centre.y - radius > pixelH) {
        ++stats.skipped;
        return;
    }
    double angle = std::atan2(p.b, p.a) * 180.0 / std::numbers::pi;
    bool mirrored = p.a * p.d - p.b * p.c < 0;
    SDL_FRect dst{centre.x - width / 2, centre.y - height / 2, width, height};
    setMods(*q.up, q.color, q.alpha, q.blend);
    ++stats.rotatedCopies;
    if (surface) {
        rotateOnto(q, angle, mirrored, dst);
        return;
    }
    SDL_Rect src = q.sourceTexels();
    if (surface) clipSdlToDrawArea();
    SDL_RenderCopyExF(renderer, sdlTexture(q), &src, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    countPixels(q.bounds());
}

// Offscreen, a rotated copy. SDL would stretch the whole picture to its drawn size, rotate that
// into a fresh surface around it and blit the surface (and first make its own copy of the
// picture). Only the pixels that can change (on the target, within the clip, near visible texels)
// are worked out here, as those steps work them out: the rectangle in whole pixels, SDL's
// stretch steps, its 16.16 rotation of pixel centres about the rectangle's centre; they go into
// a row of scratch pixels, which are blended as SDL's blitter blends its rotated surface.
void SdlRenderer::Impl::rotateOnto(const QuadDraw& q, double angle, bool mirrored,
                                   const SDL_FRect& dst) {
    SDL_Rect src = q.sourceTexels();
    auto whole = [](float v) {
        return static_cast<long long>(std::clamp(v, -kFarPixels, kFarPixels));
    };
    long long left = whole(dst.x), top = whole(dst.y), width = whole(dst.w), height = whole(dst.h);
    double centreX = dst.w / 2.0f, centreY = dst.h / 2.0f;
    if (width <= 0 || height <= 0) {
        ++stats.skipped;
        return;
    }
    // SDL's rotated surface: the box around the rotated centres of the corner pixels, relative
    // to the unrotated corner.
    double radians = angle * (M_PI / 180.0), sine = std::sin(radians), cosine = std::cos(radians);
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (double cx : {0.5 - centreX, double(width) - 0.5 - centreX}) {
        for (double cy : {0.5 - centreY, double(height) - 0.5 - centreY}) {
            double rx = cx * cosine - cy * sine, ry = cx * sine + cy * cosine;
            x0 = std::min(x0, rx), x1 = std::max(x1, rx);
            y0 = std::min(y0, ry), y1 = std::max(y1, ry);
        }
    }
    long long boxX = static_cast<long long>(std::floor(x0 + centreX));
    long long boxY = static_cast<long long>(std::floor(y0 + centreY));
    long long boxW = static_cast<long long>(std::ceil(x1 + centreX)) - boxX;
    long long boxH = static_cast<long long>(std::ceil(y1 + centreY)) - boxY;
    // Exact quarter turns are turned pixel by pixel, filling a box of the turned size.
    int quarter = static_cast<int>(angle / 90);
    bool quarterTurn = quarter == angle / 90;
    quarter = (quarter % 4 + 4) % 4;
    if (quarterTurn) {
        boxW = quarter & 1 ? height : width;
        boxH = quarter & 1 ? width : height;
    }
    const long long isin = static_cast<long long>(-sine * 65536.0);
    const long long icos = static_cast<long long>(cosine * 65536.0);
    const long long cx = static_cast<long long>(centreX * 65536.0);
    const long long cy = static_cast<long long>(centreY * 65536.0);
    // SDL's 16.16 position in the stretched picture of column 0 of `row` of its rotated surface.
    auto rowStart = [&](long long row, long long& sdx, long long& sdy) {
        constexpr long long kHalf = 1 << 15;
        double fromX = double(boxX) + 0.5 - centreX, fromY = double(boxY + row) + 0.5 - centreY;
        sdx = static_cast<long long>(icos * fromX - isin * fromY + cx - kHalf);
        sdy = static_cast<long long>(isin * fromX + icos * fromY + cy - kHalf);
    };
    // The pixel of the stretched picture that an exact quarter turn puts at (col, row) of its
    // turned box, before mirroring.
    auto turnedPixel = [&](long long col, long long row, long long& dx, long long& dy) {
        switch (quarter) {
            case 0:
                dx = col, dy = row;
                break;
            case 1:
                dx = row, dy = height - 1 - col;
                break;
            case 2:
                dx = width - 1 - col, dy = height - 1 - row;
                break;
            default:
                dx = width - 1 - row, dy = col;
                break;
        }
    };

    // The pixels that can change.
    Rect near = q.p.applyToRect(q.imageOf(q.shown));
    SDL_Rect area = drawArea();
    auto clampTo = [](double v, long long lo, long long hi) {
        return static_cast<long long>(std::clamp(v, double(lo), double(hi)));
    };
    long long wx0 =
        std::max({clampTo(std::floor(near.minX()) - 2, area.x, area.x + area.w), left + boxX});
    long long wx1 = std::min(
        {clampTo(std::ceil(near.maxX()) + 2, area.x, area.x + area.w), left + boxX + boxW});
    long long wy0 =
        std::max({clampTo(std::floor(near.minY()) - 2, area.y, area.y + area.h), top + boxY});
    long long wy1 =
        std::min({clampTo(std::ceil(near.maxY()) + 2, area.y, area.y + area.h), top + boxY + boxH});
    if (wx1 <= wx0 || wy1 <= wy0) {
        ++stats.skipped;
        return;
    }
    SDL_Rect shown{int(wx0), int(wy0), int(wx1 - wx0), int(wy1 - wy0)};
    SDL_Surface* pixels = q.texture->getSurface();
    if (!pixels) {
        ++stats.skipped;
        return;
    }
    // A picture copied unblended is wholly opaque: blending it changes the same pixels, and
    // leaves those around the rotated rectangle alone.
    SDL_BlendMode blend = q.up->blend == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : q.up->blend;
    SDL_RenderFlush(renderer);  // what SDL has queued lands first
    scratchRow.resize(size_t(shown.w));
    uint32_t* to = scratchRow.data();
    const TexelSteps across{src.w, width}, down{src.h, height};
    auto texel = [&](long long dx, long long dy) {
        if (mirrored) dy = height - 1 - dy;
        return pixelRow(pixels, int(src.y + down.at(dy)))[src.x + across.at(dx)];
    };
    const long long firstCol = shown.x - left - boxX;
    for (int j = 0; j < shown.h; ++j) {
        long long row = shown.y + j - top - boxY;
        // The pixels of the row that show the picture, [from, end): the others take no texel,
        // and a transparent texel leaves the target as it is in every blend drawn here.
        long long from = 0, end = shown.w;
        if (quarterTurn) {
            for (int i = 0; i < shown.w; ++i) {
                long long dx, dy;
                turnedPixel(firstCol + i, row, dx, dy);
                to[i] = texel(dx, dy);
            }
        } else {
            // Along the row SDL's 16.16 source position steps by (icos, isin) a pixel.
            long long startX, startY;
            rowStart(row, startX, startY);
            long long ax = startX + firstCol * icos, ay = startY + firstCol * isin;
            narrowToInside(ax, icos, width << 16, from, end);
            narrowToInside(ay, isin, height << 16, from, end);
            for (long long i = from; i < end; ++i)
                to[i] = texel((ax + i * icos) >> 16, (ay + i * isin) >> 16);
        }
        if (from < end)
            blendOnto(to + from, 0, {shown.x + int(from), shown.y + j, int(end - from), 1}, blend,
                      *q.up, false);
    }
    stats.pixels += static_cast<long long>(shown.w) * shown.h;
}

// Puts the rows of `pixels` (`row` bytes apart) onto `shown` of the target as SDL's blitter
// blends a surface with the mods of `up`: as a one-to-one scaled blit, or as a plain one, whose
// blitters round differently. What SDL has queued must have been flushed.
void SdlRenderer::Impl::blendOnto(const uint32_t* pixels, int row, const SDL_Rect& shown,
                                  SDL_BlendMode blend, const Upload& up, bool scaled) {
    PixelBlend how{blend, up.colorMod, up.alphaMod, scaled};
    for (int j = 0; j < shown.h; ++j) {
        const auto* from = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + ptrdiff_t(j) * row);
        blendRow(from, pixelRow(surface, shown.y + j) + shown.x, shown.w, how);
    }
}

void SdlRenderer::Impl::drawGeometry(const QuadDraw& q) {
    const AffineTransform& p = q.p;
    const Rect& source = q.source;
    Vec2 origin = p.apply({0, 0});
    Vec2 right = p.apply({q.image.width, 0}) - origin;
    Vec2 down = p.apply({0, q.image.height}) - origin;
    Rect bounds = q.bounds();
    if (bounds.maxX() < 0 || bounds.maxY() < 0 || bounds.minX() > pixelW ||
        bounds.minY() > pixelH || (bounds.size.width < 0.5f && bounds.size.height < 0.5f)) {
        ++stats.skipped;
        return;
    }
    float extent = std::max({right.length(), down.length(), source.size.width, source.size.height});
    int n = software ? std::clamp(static_cast<int>(std::ceil(extent / kMaxCellExtent)), 1,
                                  kMaxCellsPerSide)
                     : 1;
    if (software && extent / n > kUnsafeCellExtent) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::warning("skipped a sheared quad of %.0f pixels (too large to draw safely)",
                         extent);
        }
        ++stats.skipped;
        return;
    }
    // Vertex colours carry tint and opacity: SDL_RenderGeometry ignores the texture's mods.
    setMods(*q.up, Color3B::white(), 255, q.blend);
    SDL_Color vertexColor{q.color.r, q.color.g, q.color.b, q.alpha};
    float texW = float(q.texture->getPixelsWide()), texH = float(q.texture->getPixelsHigh());
    vertices.clear();
    indices.clear();
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float fx = float(i) / n, fy = float(j) / n;
            Vec2 at = origin + right * fx + down * fy;
            SDL_Vertex v;
            v.position = {at.x, at.y};
            v.color = vertexColor;
            v.tex_coord = {(source.minX() + source.size.width * fx) / texW,
                           (source.minY() + source.size.height * fy) / texH};
            vertices.push_back(v);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    SDL_RenderGeometry(renderer, sdlTexture(q), vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++stats.geometryQuads;
    stats.geometryCells += n * n;
    countPixels(bounds);
}

// Sheared quads on an offscreen target are drawn here, straight into the target surface, rather
// than with SDL_RenderGeometry: SDL 2.26's software triangles truncate texture coordinates to
// whole texels at the vertices, map u = 1 to the last texel but one (a 2-texel picture shows only
// its first texel), and read past the picture on large triangles. This is nearest sampling and
// the 8-bit blend arithmetic of SDL's own scaled blits (render/AffineBlit). Only the pixels on
// the target, within the clip, that show visible texels are visited.
void SdlRenderer::Impl::drawAffine(const QuadDraw& q) {
    SDL_Surface* src = q.texture->getSurface();
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        ++stats.skipped;
        return;
    }
    // Texel → pixel, and back.
    AffineTransform toPixel;
    if (!texelToPixel(q, toPixel)) {
        ++stats.skipped;
        return;
    }
    AffineTransform toTexel = toPixel.inverse();
    SDL_Rect visited = pixelsAround(toPixel.applyToRect(q.shown), 0, drawArea());
    if (isEmpty(visited)) {
        ++stats.skipped;
        return;
    }
    const int x0 = visited.x, x1 = visited.x + visited.w, y0 = visited.y,
              y1 = visited.y + visited.h;
    SDL_RenderFlush(renderer);  // what SDL has queued lands first
    stats.pixels += static_cast<long long>(x1 - x0) * (y1 - y0);
    PixelBlend blend{q.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND,
                     q.color, q.alpha, true};
    blitAffine(*src, toTexel, q.shown, *surface, {x0, y0, x1 - x0, y1 - y0}, blend, scratchRow);
    ++stats.geometryQuads;
    ++stats.geometryCells;
}

// ---- rectangles and clipping -------------------------------------------------------------------

void SdlRenderer::fillRect(const Rect& world, Color4B color) {
    Impl& im = *impl_;
    SDL_Rect r = im.toPixels(world);
    if (color.a == 0 || r.w <= 0 || r.h <= 0 || im.clippedAway()) {
        ++im.stats.skipped;
        return;
    }
    if (!im.surface) {
        im.drawInClipInForce();
        im.fill(r, color);
        return;
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.rect = r;
    c.color = color;
    c.clip = im.clipInForce();
    c.clipped = !im.clips.empty();
    c.drawn.box = intersection(r, c.clip);
    if (isEmpty(c.drawn.box)) {
        ++im.stats.skipped;
        return;
    }
    c.overwrites = color.a == 255;  // drawn unblended
    im.record(std::move(c));
}

// Offscreen the renderer fills with a loop of its own (SDL's blended fill is a scalar loop, the
// whole of a fade's frame), with SDL's arithmetic; a window fills through SDL.
void SdlRenderer::Impl::fill(const SDL_Rect& r, Color4B color) {
    ++stats.fills;
    countPixels({float(r.x), float(r.y), float(r.w), float(r.h)});
    if (!surface) {
        SDL_SetRenderDrawBlendMode(renderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    SDL_Rect shown = intersection(intersection(r, drawArea()), target());
    if (isEmpty(shown)) return;
    SDL_RenderFlush(renderer);  // what SDL has queued lands first
    for (int y = shown.y; y < shown.y + shown.h; ++y)
        fillRow(pixelRow(surface, y) + shown.x, shown.w, color);
}

void SdlRenderer::pushClip(const Rect& world) {
    Impl& im = *impl_;
    SDL_Rect r = im.toPixels(world);
    if (!im.clips.empty()) {
        SDL_Rect outer = im.clips.back(), inner;
        if (SDL_IntersectRect(&outer, &r, &inner))
            r = inner;
        else
            r = {0, 0, 0, 0};
    }
    im.clips.push_back(r);
    if (im.window) im.applyClip();
}

void SdlRenderer::popClip() {
    Impl& im = *impl_;
    if (im.clips.empty()) return;
    im.clips.pop_back();
    if (im.window) im.applyClip();
}

}  // namespace engine
