#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// ⌊x / 255⌋ for 0 ≤ x ≤ 255 · 255, in operations every vector unit has.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

PLUMORA_VECTOR_CLONES
void blendPixelAlpha(const uint32_t* src, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i], d = dst[i], a = s >> 24, keep = 255 - a;
        uint32_t blended = 0;
        for (int shift = 0; shift < 24; shift += 8)
            blended |= ((channel(s, shift) * a >> 8) + (channel(d, shift) * keep >> 8)) << shift;
        blended |= ((255 * a >> 8) + ((d >> 24) * keep >> 8)) << 24;
        dst[i] = a == 0 ? d : a == 255 ? s : blended;
    }
}

// Inline, so that each vector clone that calls it builds it for its own instruction set.
template <SDL_BlendMode Mode, bool Tinted, bool Faded>
inline void blendEach(const uint32_t* src, uint32_t* dst, int count, Color3B color,
                      uint32_t alpha) {
    const uint32_t mods[3] = {color.b, color.g, color.r};
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i], d = dst[i];
        uint32_t a = s >> 24;
        if constexpr (Faded) a = div255(a * alpha);
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k) {
            int shift = 8 * k;
            uint32_t c = channel(s, shift);
            if constexpr (Tinted) c = div255(c * mods[k]);
            // Premultiplying by 255 keeps the value, so it needs no test for a < 255.
            if constexpr (Mode != SDL_BLENDMODE_NONE) c = div255(c * a);
            uint32_t t = channel(d, shift);
            if constexpr (Mode == SDL_BLENDMODE_BLEND) c += div255((255 - a) * t);
            if constexpr (Mode == SDL_BLENDMODE_ADD) c = std::min(255u, c + t);
            out |= c << shift;
        }
        uint32_t outAlpha = a;
        if constexpr (Mode == SDL_BLENDMODE_BLEND) outAlpha += div255((255 - a) * (d >> 24));
        if constexpr (Mode == SDL_BLENDMODE_ADD) outAlpha = d >> 24;
        dst[i] = out | outAlpha << 24;
    }
}

template <SDL_BlendMode Mode, bool Tinted, bool Faded>
PLUMORA_VECTOR_CLONES void blendModulated(const uint32_t* src, uint32_t* dst, int count,
                                          Color3B color, uint32_t alpha) {
    blendEach<Mode, Tinted, Faded>(src, dst, count, color, alpha);
}

// The plain blend of pictures: most of a picture's rows are runs of wholly transparent texels
// (which leave the target as it is) and of wholly opaque ones (which replace it), so runs of
// either are skipped or copied, and only the rest is blended.
PLUMORA_VECTOR_CLONES void blendSkippingClearAndSolid(const uint32_t* src, uint32_t* dst,
                                                      int count) {
    constexpr int kRun = 16;
    int i = 0;
    for (; i + kRun <= count; i += kRun) {
        uint32_t any = 0, all = ~0u;
        for (int k = 0; k < kRun; ++k) {
            any |= src[i + k];
            all &= src[i + k];
        }
        if (any >> 24 == 0) continue;
        if (all >> 24 == 255)
            std::memcpy(dst + i, src + i, kRun * sizeof(uint32_t));
        else
            blendEach<SDL_BLENDMODE_BLEND, false, false>(src + i, dst + i, kRun, {}, 255);
    }
    blendEach<SDL_BLENDMODE_BLEND, false, false>(src + i, dst + i, count - i, {}, 255);
}

template <SDL_BlendMode Mode>
void blendModulated(const uint32_t* src, uint32_t* dst, int count, const PixelBlend& blend) {
    bool tinted = blend.color != Color3B::white(), faded = blend.alpha != 255;
    if constexpr (Mode == SDL_BLENDMODE_BLEND) {
        if (!tinted && !faded) return blendSkippingClearAndSolid(src, dst, count);
    }
    if (tinted && faded)
        blendModulated<Mode, true, true>(src, dst, count, blend.color, blend.alpha);
    else if (tinted)
        blendModulated<Mode, true, false>(src, dst, count, blend.color, blend.alpha);
    else if (faded)
        blendModulated<Mode, false, true>(src, dst, count, blend.color, blend.alpha);
    else
        blendModulated<Mode, false, false>(src, dst, count, blend.color, blend.alpha);
}

PLUMORA_VECTOR_CLONES
void blendFill(uint32_t* dst, int count, Color4B color) {
    const uint32_t a = color.a, keep = 255 - a;
    const uint32_t premultiplied[3] = {div255(color.b * a), div255(color.g * a),
                                       div255(color.r * a)};
    for (int i = 0; i < count; ++i) {
        uint32_t d = dst[i], out = (a + div255((d >> 24) * keep)) << 24;
        for (int k = 0; k < 3; ++k)
            out |= (premultiplied[k] + div255(channel(d, 8 * k) * keep)) << (8 * k);
        dst[i] = out;
    }
}

}  // namespace

void fillRow(uint32_t* dst, int count, Color4B color) {
    if (count <= 0) return;
    if (color.a == 255)
        std::fill(
            dst, dst + count,
            uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b);
    else
        blendFill(dst, count, color);
}

// Built for AVX2 it loads the texels one by one but puts them in the row eight at a time,
// which measured faster than the processor's gather.
PLUMORA_VECTOR_CLONES
void pickTexels(const uint32_t* __restrict row, const int* __restrict columns, int count,
                uint32_t* __restrict out) {
    for (int i = 0; i < count; ++i) out[i] = row[columns[i]];
}

void blendRow(const uint32_t* src, uint32_t* dst, int count, const PixelBlend& blend) {
    if (count <= 0) return;
    bool modulated = blend.color != Color3B::white() || blend.alpha != 255;
    switch (blend.mode) {
        case SDL_BLENDMODE_NONE:
            if (modulated)
                blendModulated<SDL_BLENDMODE_NONE>(src, dst, count, blend);
            else
                std::memcpy(dst, src, size_t(count) * sizeof(uint32_t));
            return;
        case SDL_BLENDMODE_BLEND:
            if (modulated || blend.scaled)
                blendModulated<SDL_BLENDMODE_BLEND>(src, dst, count, blend);
            else
                blendPixelAlpha(src, dst, count);
            return;
        case SDL_BLENDMODE_ADD:
            blendModulated<SDL_BLENDMODE_ADD>(src, dst, count, blend);
            return;
        default:
            return;
    }
}

}  // namespace engine
