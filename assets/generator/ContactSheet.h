#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// One PNG showing the manifest's looks (each a screen with its pictures stacked in place) and then
// every picture (read back from `dir`) scaled into a grid cell over a checkerboard, with its
// file name underneath.
bool writeContactSheet(const Manifest& m, const std::string& dir, const std::string& path,
                       std::string& error);

}  // namespace assetgen
