#pragma once

#include <string>

#include <SDL.h>

namespace engine {

// Writes `pixels` (any SDL pixel format) to `path` as an 8-bit RGBA PNG. Built for speed over
// size: no row filters and light compression, which writes a game screen about four times as fast
// as the library's defaults for a file a few per cent larger — a screen is saved within a frame.
// On failure returns false with SDL_GetError() set, and leaves no partial file behind.
bool writePng(SDL_Surface* pixels, const std::string& path);

}  // namespace engine
