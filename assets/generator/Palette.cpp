/*
 * Blends colours and resolves the colour names used in the manifest. The name table is separate
 * from the constants in the header, so a new colour has to be entered in both before a manifest
 * can use it.
 */
#include "Palette.h"

#include <map>

namespace assetgen {

// Blends each channel linearly: t = 0 gives a, t = 1 gives b. t is not clamped.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Names are case-sensitive. skinShade, cheek, hairLight and iris are absent here, so only code can
// use them.
Rgb paletteColor(const std::string& name, Rgb fallback, bool* known) {
    static const std::map<std::string, Rgb> names = {
        {"ink", pal::ink},           {"plum", pal::plum},     {"lilac", pal::lilac},
        {"lavender", pal::lavender}, {"pink", pal::pink},     {"rose", pal::rose},
        {"blush", pal::blush},       {"coral", pal::coral},   {"orange", pal::orange},
        {"peach", pal::peach},       {"lemon", pal::lemon},   {"sun", pal::sun},
        {"mint", pal::mint},         {"teal", pal::teal},     {"grass", pal::grass},
        {"leaf", pal::leaf},         {"sky", pal::sky},       {"skyLight", pal::skyLight},
        {"ocean", pal::ocean},       {"wood", pal::wood},     {"cream", pal::cream},
        {"white", pal::white},       {"silver", pal::silver}, {"grey", pal::grey},
        {"red", pal::red},           {"skin", pal::skin},     {"lip", pal::lip},
        {"hair", pal::hair},         {"blonde", pal::blonde}, {"auburn", pal::auburn},
        {"raven", pal::raven},
    };
    auto it = names.find(name);
    if (known) *known = it != names.end();
    return it == names.end() ? fallback : it->second;
}

}  // namespace assetgen
