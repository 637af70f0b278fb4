#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// One PNG showing every picture of the manifest (read back from `dir`) scaled into a grid
// cell over a checkerboard, with its file name underneath.
bool writeContactSheet(const Manifest& m, const std::string& dir, const std::string& path,
                       std::string& error);

}  // namespace assetgen
