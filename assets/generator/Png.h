#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// Writes an ARGB32 surface as an 8-bit RGBA PNG — always with an alpha channel, also for
// pictures that happen to be opaque, and with fixed settings so that the bytes never vary.
bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error);

}  // namespace assetgen
