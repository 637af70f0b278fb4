#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

namespace engine {

// Writes `pixels` (any SDL pixel format) to `path` as an 8-bit RGBA PNG. Built for speed over
// size: no row filters and light compression, which writes a game screen about four times as fast
// as the library's defaults for a file a few per cent larger — a screen is saved within a frame.
// On failure returns false with SDL_GetError() set, and leaves no partial file behind.
bool writePng(SDL_Surface* pixels, const std::string& path);

// The same PNG into an open stream (neither closed nor flushed); false with SDL_GetError() set.
bool writePng(SDL_Surface* pixels, std::FILE* file);

// Pixels in memory of their own, in the byte order B, G, R, A (SDL's BGRA32: ARGB8888 on a
// little-endian machine); `pitch` bytes a row.
struct BgraPixels {
    int width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> bytes;

    // A copy of `surface`'s pixels (converted when they are in another format); empty (width 0)
    // with SDL_GetError() set when it cannot be made.
    static BgraPixels copyOf(SDL_Surface* surface);
};

// The same PNG of pixels that SDL does not hold, into an open stream, so that it can be made on any
// thread: false with `why` set when it cannot be.
bool writePng(const BgraPixels& pixels, std::FILE* file, std::string& why);

}  // namespace engine
