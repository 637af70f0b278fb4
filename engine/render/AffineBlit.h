#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/PixelBlend.h"

namespace engine {

// The renderer's own nearest-neighbour blit of a parallelogram of texels onto an ARGB8888
// surface (sheared quads, which SDL 2.26's software triangles sample wrongly).
//
// Pixel (x, y) of `box` on `target` shows texel (⌊u⌋, ⌊v⌋) of `picture` (each clamped to the
// last texel), where (u, v) = `toTexel` applied to the pixel's centre (x + ½, y + ½), worked out
// in doubles from the transform's floats, when (u, v) lies inside `texels` ([min, max) on each
// axis, a part of the picture); the other pixels of `box` are left alone. The texels are blended as SDL's blitters
// blend a scaled blit with the mode, tint and opacity of `blend` (BLEND or ADD; others leave
// the target alone). `row` is scratch space kept between calls. Both surfaces are ARGB8888.
void blitAffine(const SDL_Surface& picture, const AffineTransform& toTexel, const Rect& texels,
                SDL_Surface& target, const SDL_Rect& box, const PixelBlend& blend,
                std::vector<uint32_t>& row);

}  // namespace engine
