#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/core/Color.h"

// Loops built for AVX2 as well, picked at load time where the processor has it (x86 only;
// elsewhere, WebAssembly for one, the one plain build).
#if defined(__x86_64__) || defined(__i386__)
#define PLUMORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PLUMORA_VECTOR_CLONES
#endif

namespace engine {

// How SDL 2.26's software blitters put a row of ARGB8888 pixels onto an ARGB8888 surface, bit for
// bit, in loops the compiler vectorises. SDL picks its blitter by the blend mode, the surface's
// mods and whether the blit is scaled, and the blitters round differently:
// - unmodulated alpha blending in a plain blit: d' = (s·a >> 8) + (d·(255 − a) >> 8) on every
//   channel, the source alpha counting as 255 in the alpha channel; a = 0 keeps d, a = 255
//   copies s;
// - everything else (tint or opacity, additive, any scaled blit): the colour modulated by
//   ⌊s·m / 255⌋, the alpha by ⌊a·m / 255⌋, the colour premultiplied by ⌊s·a / 255⌋ (a < 255),
//   then d' = s + ⌊(255 − a)·d / 255⌋ (blend, alpha too) or min(255, s + d) (add, alpha kept);
// - no blending and no mods: a copy.
struct PixelBlend {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;  // NONE, BLEND or ADD
    Color3B color;                             // colour mod
    uint8_t alpha = 255;                       // alpha mod
    bool scaled = false;  // as SDL_LowerBlitScaled blends (a one-to-one one included)
};

// Puts `count` source pixels onto `dst` as SDL's blitter for `blend` does (other blend modes
// than these three leave `dst` alone).
void blendRow(const uint32_t* src, uint32_t* dst, int count, const PixelBlend& blend);

// Fills `count` pixels with `color` as SDL 2.26's software renderer fills a rectangle: opaque, a
// plain store (SDL_BLENDMODE_NONE, SDL_FillRect); translucent, SDL_BlendFillRect's blend: the
// colour premultiplied, ⌊c·a / 255⌋, then c + ⌊d·(255 − a) / 255⌋ on every channel, alpha
// a + ⌊d·(255 − a) / 255⌋ (SDL_BLENDMODE_BLEND).
void fillRow(uint32_t* dst, int count, Color4B color);

// out[i] = row[columns[i]] for i < count: the texels a stretched row shows.
void pickTexels(const uint32_t* row, const int* columns, int count, uint32_t* out);

}  // namespace engine
