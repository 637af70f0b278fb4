/*
 * Picks the picture encoder from the end of the file name and writes a surface through it into a
 * stream that the caller keeps open.
 */
#include "engine/render/PictureFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/render/PngWriter.h"

namespace engine {
namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    // Without this test the backward comparison would run past the beginning of a shorter `text`.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool writePictureFile(SDL_Surface* pixels, const std::string& name, std::FILE* file) {
    if (!endsWithIgnoringCase(name, ".jpg") && !endsWithIgnoringCase(name, ".jpeg"))
        return writePng(pixels, file);
    if (!pixels) return SDL_SetError("no pixels to write") == 0;
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_FALSE);  // the stream is the caller's to close
    // The 1 has SDL_image free the SDL_RWops wrapper, which in turn leaves `file` open.
    return stream && IMG_SaveJPG_RW(pixels, stream, 1, 90) == 0;
}

}  // namespace engine
