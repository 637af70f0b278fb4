#pragma once

#include <cstdio>
#include <string>

#include <SDL.h>

namespace engine {

// Writes `pixels` into an open stream (neither closed nor flushed) in the format the file name
// `name` asks for: JPEG (quality 90) when it ends in ".jpg" or ".jpeg" (any case), PNG otherwise
// (see writePng). False with SDL_GetError() set.
bool writePictureFile(SDL_Surface* pixels, const std::string& name, std::FILE* file);

}  // namespace engine
