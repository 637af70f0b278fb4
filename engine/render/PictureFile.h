#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

namespace engine {

// A picture file's bytes, in the format its name asks for: JPEG (quality 90) when it ends in
// ".jpg" or ".jpeg" (any case), PNG otherwise (see writePng). False with SDL_GetError() set.
// Touches nothing but its arguments, so it may run on any thread.
bool encodePictureFile(SDL_Surface* pixels, const std::string& name, std::vector<uint8_t>& out);

}  // namespace engine
