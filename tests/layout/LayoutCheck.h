#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/layout/PictureLibrary.h"

namespace layout {

// Checks one screen as a dump shows it in a window of width × height pixels, on the pictures'
// own pixels at the window's pixel centres: (a) two touchable things whose opaque pixels
// overlap, (b) a touchable thing partly on screen whose opaque pixels leave the window (counted
// up to a window's width and height beyond its edges), (c) an effect on the girl whose opaque
// pixels leave her skin or hair (LayoutRules.h). One line for each fault, naming the screen, the
// pictures and the pixels; none when the screen is sound.
std::vector<std::string> checkLayout(const nlohmann::json& dump, int width, int height,
                                     PictureLibrary& pictures);

}  // namespace layout
