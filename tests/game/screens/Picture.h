/*
 * Copies an SDL surface into tightly packed 32-bit pixels, so reads no longer depend on the
 * surface or its pitch.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

// A picture as ARGB pixels: a PNG read back, or a copy of a surface.
struct Picture {
    int width = 0, height = 0;
    std::vector<Uint32> pixels;
    explicit Picture(SDL_Surface* source, bool owned = false) {
        SDL_Surface* argb =
            source ? SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (owned) SDL_FreeSurface(source);
        // A null source or failed conversion leaves a 0 by 0 picture.
        if (!argb) return;
        width = argb->w, height = argb->h;
        for (int y = 0; y < height; ++y) {
            // The pitch counts bytes and may include padding, so it is applied before the cast.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                        y * argb->pitch);
            pixels.insert(pixels.end(), row, row + width);
        }
        SDL_FreeSurface(argb);
    }
    static Picture load(const std::string& path) { return Picture(IMG_Load(path.c_str()), true); }
    // Unchecked, so x and y must be in range; at width 768, (2, 1) is index 770.
    Uint32 at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
