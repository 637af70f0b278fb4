#include "engine/render/PngWriter.h"

#include <cstring>

#include <png.h>

namespace engine {

bool writePng(SDL_Surface* pixels, const std::string& path) {
    if (!pixels) return SDL_SetError("no pixels to write") == 0;
    // libpng's BGRA is the byte order of SDL's BGRA32 (ARGB8888 on a little-endian machine).
    SDL_Surface* bgra = pixels->format->format == SDL_PIXELFORMAT_BGRA32
                            ? pixels
                            : SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_BGRA32, 0);
    if (!bgra) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bgra->w);
    image.height = png_uint_32(bgra->h);
    image.format = PNG_FORMAT_BGRA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    bool ok = SDL_LockSurface(bgra) == 0;
    if (ok) {
        // The row stride counts components: one byte each here.
        int written =
            png_image_write_to_file(&image, path.c_str(), 0, bgra->pixels, bgra->pitch, nullptr);
        ok = written != 0;
        SDL_UnlockSurface(bgra);
        if (!ok) SDL_SetError("%s", image.message);
    }
    png_image_free(&image);
    if (bgra != pixels) SDL_FreeSurface(bgra);
    return ok;
}

}  // namespace engine
