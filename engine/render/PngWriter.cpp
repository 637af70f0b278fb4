/*
 * Encodes pixels as PNG through libpng's simplified write API, from rows of four-byte B, G, R, A
 * pixels. The paths that take an SDL surface share one helper, which converts and locks it, hands
 * its rows to a callback and cleans up, leaving failures in SDL's error. Pixels copied out of a
 * surface beforehand can be encoded later with no SDL call, the failure text going into a string.
 */
#include "engine/render/PngWriter.h"

#include <cstring>

#include <png.h>

namespace engine {
namespace {

png_image imageOf(int width, int height) {
    png_image image;
    // libpng needs its `opaque` pointer to be null before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    // libpng's BGRA is the byte order of SDL's BGRA32.
    image.format = PNG_FORMAT_BGRA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    return image;
}

// Runs `write(image, rows, stride)` over `pixels` in BGRA32, converting them first when they are
// in another format; false with SDL_GetError() set.
template <typename Write>
bool withBgraImage(SDL_Surface* pixels, Write write) {
    if (!pixels) return SDL_SetError("no pixels to write") == 0;
    // A surface already in BGRA32 is used in place, so `bgra` may be the caller's own; it is freed
    // below only when it differs from `pixels`.
    SDL_Surface* bgra = pixels->format->format == SDL_PIXELFORMAT_BGRA32
                            ? pixels
                            : SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_BGRA32, 0);
    if (!bgra) return false;
    png_image image = imageOf(bgra->w, bgra->h);
    bool ok = SDL_LockSurface(bgra) == 0;
    if (ok) {
        // The row stride counts components: one byte each here.
        ok = write(image, bgra->pixels, bgra->pitch) != 0;
        SDL_UnlockSurface(bgra);
        if (!ok) SDL_SetError("%s", image.message);
    }
    png_image_free(&image);
    if (bgra != pixels) SDL_FreeSurface(bgra);
    return ok;
}

}  // namespace

bool writePng(SDL_Surface* pixels, const std::string& path) {
    return withBgraImage(pixels, [&](png_image& image, const void* rows, int stride) {
        return png_image_write_to_file(&image, path.c_str(), 0, rows, stride, nullptr);
    });
}

bool writePng(SDL_Surface* pixels, std::FILE* file) {
    return withBgraImage(pixels, [&](png_image& image, const void* rows, int stride) {
        return png_image_write_to_stdio(&image, file, 0, rows, stride, nullptr);
    });
}

BgraPixels BgraPixels::copyOf(SDL_Surface* surface) {
    BgraPixels copy;
    withBgraImage(surface, [&](png_image&, const void* rows, int stride) {
        const auto* first = static_cast<const uint8_t*>(rows);
        // Whole rows are copied, padding included, so `pitch` must stay with the bytes: a stride
        // of 12 and 2 rows give 24 bytes. A converted surface is gone once the helper returns.
        copy.bytes.assign(first, first + size_t(stride) * size_t(surface->h));
        copy.width = surface->w;
        copy.height = surface->h;
        copy.pitch = stride;
        // Nonzero means success, as with libpng's write calls.
        return 1;
    });
    return copy;
}

bool writePng(const BgraPixels& pixels, std::FILE* file, std::string& why) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        why = "no pixels to write";
        return false;
    }
    png_image image = imageOf(pixels.width, pixels.height);
    bool ok =
        png_image_write_to_stdio(&image, file, 0, pixels.bytes.data(), pixels.pitch, nullptr) != 0;
    if (!ok) why = image.message;
    png_image_free(&image);
    return ok;
}

}  // namespace engine
