#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace engine {
namespace {

constexpr int kMaxTargetSide = 8192;
// The software rasteriser of SDL 2.26 reads out of bounds on large triangles (measured: a
// 768 × 1024 quad in two triangles crashes, 2 × 2 cells of it do not). Cells are kept at most
// this many pixels and texels on a side.
constexpr float kMaxCellExtent = 256;
constexpr int kMaxCellsPerSide = 64;
constexpr float kUnsafeCellExtent = 512;

struct Upload {
    SDL_Texture* texture = nullptr;  // null: the upload failed (warned once), draws are skipped
    bool opaque = false;             // every pixel has alpha 255
    Color3B colorMod;
    uint8_t alphaMod = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// Alpha blending of a fully opaque picture at full opacity is a plain copy, which SDL's software
// blitters do many times faster (above all when scaling).
SDL_BlendMode toSdl(BlendMode blend, bool opaque, uint8_t alpha) {
    if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

bool isOpaque(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

int roundToInt(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Translation by (x, y) applied first.
AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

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
        SDL_Surface* pixels = texture->getSurface();
        entry.texture = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
        if (entry.texture) {
            entry.opaque = isOpaque(pixels);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture,
                                    software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        } else {
            Log::warning("cannot upload texture \"%s\" (%d × %d): %s", texture->getName().c_str(),
                         texture->getPixelsWide(), texture->getPixelsHigh(), SDL_GetError());
        }
        return &uploads.emplace(texture->uploadKey(), entry).first->second;
    }

    void setMods(Upload& up, Color3B color, uint8_t alpha, BlendMode blend) {
        if (up.colorMod != color) {
            SDL_SetTextureColorMod(up.texture, color.r, color.g, color.b);
            up.colorMod = color;
        }
        if (up.alphaMod != alpha) {
            SDL_SetTextureAlphaMod(up.texture, alpha);
            up.alphaMod = alpha;
        }
        SDL_BlendMode mode = toSdl(blend, up.opaque, alpha);
        if (up.blend != mode) {
            SDL_SetTextureBlendMode(up.texture, mode);
            up.blend = mode;
        }
    }

    bool clippedAway() const {
        return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
    }

    SDL_Rect toPixels(const Rect& r) const {
        Rect p = worldToPixel.applyToRect(r);
        int x0 = roundToInt(p.minX()), x1 = roundToInt(p.maxX());
        int y0 = roundToInt(p.minY()), y1 = roundToInt(p.maxY());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    void applyClip() {
        if (clips.empty())
            SDL_RenderSetClipRect(renderer, nullptr);
        else
            SDL_RenderSetClipRect(renderer, &clips.back());
    }

    void drawAxisAligned(Upload& up, const AffineTransform& p, Size image, const SDL_Rect& src,
                         Color3B color, uint8_t alpha, BlendMode blend);
    void drawRotated(Upload& up, const AffineTransform& p, Size image, const SDL_Rect& src,
                     Color3B color, uint8_t alpha, BlendMode blend);
    void drawGeometry(Upload& up, const Texture& texture, const AffineTransform& p, Size image,
                      const Rect& source, Color3B color, uint8_t alpha, BlendMode blend);
    bool save(const std::string& path, bool jpeg);
    void drawAffine(const Texture& texture, const AffineTransform& p, Size image,
                    const Rect& source, Color3B color, uint8_t alpha, BlendMode blend);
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
    impl_->purgeDead();
    impl_->setWorld(worldSize);
    impl_->clips.clear();
    impl_->applyClip();
}

void SdlRenderer::endFrame() {
    if (impl_->window)
        SDL_RenderPresent(impl_->renderer);
    else
        SDL_RenderFlush(impl_->renderer);
}

void SdlRenderer::flush() { SDL_RenderFlush(impl_->renderer); }

void SdlRenderer::clear(Color4B color) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(impl_->renderer);
    impl_->applyClip();
}

bool SdlRenderer::Impl::save(const std::string& path, bool jpeg) {
    SDL_RenderFlush(renderer);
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
    bool ok = pixels && (jpeg ? IMG_SaveJPG(pixels, path.c_str(), 90)
                              : IMG_SavePNG(pixels, path.c_str())) == 0;
    if (!ok) Log::warning("cannot write picture \"%s\": %s", path.c_str(), SDL_GetError());
    if (readBack) SDL_FreeSurface(readBack);
    return ok;
}

bool SdlRenderer::savePNG(const std::string& path) { return impl_->save(path, false); }

bool SdlRenderer::saveImage(const std::string& path) {
    return impl_->save(path,
                       endsWithIgnoringCase(path, ".jpg") || endsWithIgnoringCase(path, ".jpeg"));
}

int SdlRenderer::pixelWidth() const { return impl_->pixelW; }
int SdlRenderer::pixelHeight() const { return impl_->pixelH; }
Size SdlRenderer::worldSize() const { return impl_->world; }
bool SdlRenderer::isSoftware() const { return impl_->software; }
SDL_Surface* SdlRenderer::surface() const { return impl_->surface; }

void SdlRenderer::invalidateUploads() {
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
    if (!(sx1 > sx0) || !(sy1 > sy0)) {
        ++im.stats.skipped;
        return;
    }
    Upload* up = im.upload(texture);
    if (!up->texture) {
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
    Size image{ix1 - ix0, iy1 - iy0};
    Rect source{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (!std::isfinite(p.a) || !std::isfinite(p.b) || !std::isfinite(p.c) || !std::isfinite(p.d) ||
        !std::isfinite(p.tx) || !std::isfinite(p.ty)) {
        ++im.stats.skipped;
        return;
    }

    int srcX = roundToInt(source.minX()), srcY = roundToInt(source.minY());
    SDL_Rect src{srcX, srcY, std::max(1, roundToInt(source.maxX()) - srcX),
                 std::max(1, roundToInt(source.maxY()) - srcY)};
    float scale = std::max({std::fabs(p.a), std::fabs(p.b), std::fabs(p.c), std::fabs(p.d)});
    if (std::fabs(p.b) <= 1e-6f * scale && std::fabs(p.c) <= 1e-6f * scale) {
        im.drawAxisAligned(*up, p, image, src, quad.color, alpha, quad.blend);
        return;
    }
    float len1 = std::hypot(p.a, p.b), len2 = std::hypot(p.c, p.d);
    // SDL's software rotation first scales the picture into a surface of the drawn size: a
    // rotated quad far larger than the target goes through the clipping affine blit instead.
    bool huge = len1 * image.width * len2 * image.height > 4.0f * im.pixelW * im.pixelH;
    if (std::fabs(p.a * p.c + p.b * p.d) <= 1e-4f * len1 * len2 && !(im.surface && huge)) {
        im.drawRotated(*up, p, image, src, quad.color, alpha, quad.blend);
        return;
    }
    if (im.surface)
        im.drawAffine(*texture, p, image, source, quad.color, alpha, quad.blend);
    else
        im.drawGeometry(*up, *texture, p, image, source, quad.color, alpha, quad.blend);
}

void SdlRenderer::Impl::drawAxisAligned(Upload& up, const AffineTransform& p, Size image,
                                        const SDL_Rect& src, Color3B color, uint8_t alpha,
                                        BlendMode blend) {
    float x0 = p.tx, x1 = p.tx + p.a * image.width;
    float y0 = p.ty, y1 = p.ty + p.d * image.height;
    int left = roundToInt(std::min(x0, x1)), right = roundToInt(std::max(x0, x1));
    int top = roundToInt(std::min(y0, y1)), bottom = roundToInt(std::max(y0, y1));
    if (right <= left || bottom <= top || right <= 0 || bottom <= 0 || left >= pixelW ||
        top >= pixelH) {
        ++stats.skipped;
        return;
    }
    SDL_Rect dst{left, top, right - left, bottom - top};
    setMods(up, color, alpha, blend);
    int flip = (p.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (p.d < 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0)
        SDL_RenderCopy(renderer, up.texture, &src, &dst);
    else
        SDL_RenderCopyEx(renderer, up.texture, &src, &dst, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    ++stats.copies;
}

void SdlRenderer::Impl::drawRotated(Upload& up, const AffineTransform& p, Size image,
                                    const SDL_Rect& src, Color3B color, uint8_t alpha,
                                    BlendMode blend) {
    float len1 = std::hypot(p.a, p.b), len2 = std::hypot(p.c, p.d);
    float width = len1 * image.width, height = len2 * image.height;
    Vec2 centre = p.apply({image.width / 2, image.height / 2});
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
    setMods(up, color, alpha, blend);
    SDL_RenderCopyExF(renderer, up.texture, &src, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    ++stats.rotatedCopies;
}

void SdlRenderer::Impl::drawGeometry(Upload& up, const Texture& texture, const AffineTransform& p,
                                     Size image, const Rect& source, Color3B color, uint8_t alpha,
                                     BlendMode blend) {
    Vec2 origin = p.apply({0, 0});
    Vec2 right = p.apply({image.width, 0}) - origin, down = p.apply({0, image.height}) - origin;
    Rect bounds = p.applyToRect({0, 0, image.width, image.height});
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
    setMods(up, Color3B::white(), 255, blend);
    SDL_Color vertexColor{color.r, color.g, color.b, alpha};
    float texW = float(texture.getPixelsWide()), texH = float(texture.getPixelsHigh());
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
    SDL_RenderGeometry(renderer, up.texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++stats.geometryQuads;
    stats.geometryCells += n * n;
}

// Sheared quads on an offscreen target are drawn here, straight into the target surface, rather
// than with SDL_RenderGeometry: SDL 2.26's software triangles truncate texture coordinates to
// whole texels at the vertices, map u = 1 to the last texel but one (a 2-texel picture shows only
// its first texel), and read past the picture on large triangles. This is the same nearest
// sampling and the same 8-bit blend arithmetic as SDL's own blitters (SDL_blit_auto.c).
void SdlRenderer::Impl::drawAffine(const Texture& texture, const AffineTransform& p, Size image,
                                   const Rect& source, Color3B color, uint8_t alpha,
                                   BlendMode blend) {
    SDL_Surface* src = texture.getSurface();
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        ++stats.skipped;
        return;
    }
    // Texel → pixel, and back.
    AffineTransform toPixel =
        p.after({image.width / source.size.width, 0, 0, image.height / source.size.height, 0, 0})
            .after(translation(-source.minX(), -source.minY()));
    float det = toPixel.a * toPixel.d - toPixel.b * toPixel.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        ++stats.skipped;
        return;
    }
    AffineTransform toTexel = toPixel.inverse();
    Rect bounds = toPixel.applyToRect(source);
    SDL_Rect area{0, 0, pixelW, pixelH};
    if (!clips.empty()) area = clips.back();
    int x0 = std::max(area.x, static_cast<int>(std::floor(bounds.minX())));
    int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(bounds.maxX())));
    int y0 = std::max(area.y, static_cast<int>(std::floor(bounds.minY())));
    int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(bounds.maxY())));
    if (x1 <= x0 || y1 <= y0) {
        ++stats.skipped;
        return;
    }
    SDL_RenderFlush(renderer);  // what SDL has queued lands first

    const double u0 = source.minX(), u1 = source.maxX(), v0 = source.minY(), v1 = source.maxY();
    const int maxTexelX = src->w - 1, maxTexelY = src->h - 1;
    const bool tinted = color != Color3B::white();
    const bool additive = blend == BlendMode::Additive;
    const auto* srcPixels = static_cast<const uint8_t*>(src->pixels);
    auto* dstPixels = static_cast<uint8_t*>(surface->pixels);
    // Extend a row's span to where u (or v) is inside [lo, hi), given value = base + slope·X.
    auto clampSpan = [](double base, double slope, double lo, double hi, double& from, double& to) {
        if (slope == 0) {
            if (base < lo || base >= hi) to = from - 1;  // empty
            return;
        }
        double a = (lo - base) / slope, b = (hi - base) / slope;
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
    };
    for (int y = y0; y < y1; ++y) {
        double py = y + 0.5;
        double uBase = double(toTexel.c) * py + toTexel.tx;
        double vBase = double(toTexel.d) * py + toTexel.ty;
        double from = x0 + 0.5, to = x1 - 0.5;
        clampSpan(uBase, toTexel.a, u0, u1, from, to);
        clampSpan(vBase, toTexel.b, v0, v1, from, to);
        if (to < from) continue;
        int xa = std::max(x0, static_cast<int>(std::floor(from - 0.5)));
        int xb = std::min(x1 - 1, static_cast<int>(std::ceil(to - 0.5)));
        auto* row = reinterpret_cast<uint32_t*>(dstPixels + y * surface->pitch);
        for (int x = xa; x <= xb; ++x) {
            double px = x + 0.5;
            double u = uBase + toTexel.a * px, v = vBase + toTexel.b * px;
            if (u < u0 || u >= u1 || v < v0 || v >= v1) continue;  // the span's rounding
            int tx = std::min(static_cast<int>(u), maxTexelX);
            int ty = std::min(static_cast<int>(v), maxTexelY);
            uint32_t texel = reinterpret_cast<const uint32_t*>(srcPixels + ty * src->pitch)[tx];
            uint32_t sa = texel >> 24, sr = (texel >> 16) & 0xFF, sg = (texel >> 8) & 0xFF,
                     sb = texel & 0xFF;
            if (tinted) {
                sr = sr * color.r / 255;
                sg = sg * color.g / 255;
                sb = sb * color.b / 255;
            }
            if (alpha != 255) sa = sa * alpha / 255;
            if (sa == 0) continue;
            if (sa < 255) {
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
            }
            uint32_t d = row[x];
            uint32_t da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            if (additive) {
                dr = std::min(255u, sr + dr);
                dg = std::min(255u, sg + dg);
                db = std::min(255u, sb + db);
            } else {
                dr = sr + (255 - sa) * dr / 255;
                dg = sg + (255 - sa) * dg / 255;
                db = sb + (255 - sa) * db / 255;
                da = sa + (255 - sa) * da / 255;
            }
            row[x] = da << 24 | dr << 16 | dg << 8 | db;
        }
    }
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
    SDL_SetRenderDrawBlendMode(im.renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(im.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(im.renderer, &r);
    ++im.stats.fills;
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
    im.applyClip();
}

void SdlRenderer::popClip() {
    Impl& im = *impl_;
    if (im.clips.empty()) return;
    im.clips.pop_back();
    im.applyClip();
}

}  // namespace engine
