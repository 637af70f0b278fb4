/*
 * Turns a finished cairo picture into a PNG file in two stages: the pixels are first converted
 * into a separate RGBA buffer, then libpng writes that buffer through a C stream. The file is
 * opened only after the surface has been checked and converted, so a wrong surface leaves an
 * existing file untouched. Failures come back as false with a message in error.
 */
#include "Png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace assetgen {

bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    // Drawing that cairo still holds back must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        error = "not an ARGB32 image surface";
        return false;
    }
    // cairo stores premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        unsigned char* out = &rgba[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Undoes the premultiplication, adding a / 2 to round to nearest: a = 128 and r = 64
            // give (16320 + 64) / 128 = 128. Alpha 0 is left out to avoid dividing by zero, and
            // 255 needs no change.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            out[x * 4 + 0] = static_cast<unsigned char>(r);
            out[x * 4 + 1] = static_cast<unsigned char>(g);
            out[x * 4 + 2] = static_cast<unsigned char>(b);
            out[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        error = "libpng: out of memory";
        return false;
    }
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = &rgba[static_cast<size_t>(y) * w * 4];
    // libpng reports errors by jumping back here, so both vectors are built before this point and
    // are still destroyed normally on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(f) != 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
