#pragma once

// The one palette every picture draws from: bright candy colours with a deep plum ink for
// outlines, so that all screens look like one game.

#include <string>

namespace assetgen {

struct Rgb {
    double r, g, b;
    constexpr bool operator==(const Rgb&) const = default;
};

constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

namespace pal {
constexpr Rgb ink = hex(0x5B2D6E);  // outlines and dark details
constexpr Rgb plum = hex(0x9B4DCA);
constexpr Rgb lilac = hex(0xC9A7F5);
constexpr Rgb lavender = hex(0xE9DDFF);
constexpr Rgb pink = hex(0xFF5FA2);
constexpr Rgb rose = hex(0xFF9BC9);
constexpr Rgb blush = hex(0xFFD3E6);
constexpr Rgb coral = hex(0xFF7B6B);
constexpr Rgb orange = hex(0xFFA53D);
constexpr Rgb peach = hex(0xFFCFA8);
constexpr Rgb lemon = hex(0xFFE45C);
constexpr Rgb sun = hex(0xFFC928);
constexpr Rgb mint = hex(0x7FE3B8);
constexpr Rgb teal = hex(0x22BFB0);
constexpr Rgb grass = hex(0x86D45E);
constexpr Rgb leaf = hex(0x45B052);
constexpr Rgb sky = hex(0x62C3FF);
constexpr Rgb skyLight = hex(0xC4ECFF);
constexpr Rgb ocean = hex(0x3B82E0);
constexpr Rgb wood = hex(0xB87446);
constexpr Rgb cream = hex(0xFFF6E6);
constexpr Rgb white = hex(0xFFFFFF);
constexpr Rgb silver = hex(0xD5D9E6);
constexpr Rgb grey = hex(0x9AA0B4);
constexpr Rgb red = hex(0xF0405A);
constexpr Rgb skin = hex(0xFFDDC6);
constexpr Rgb skinShade = hex(0xF4B996);
constexpr Rgb cheek = hex(0xFF8FA8);
constexpr Rgb lip = hex(0xF2557D);
constexpr Rgb hair = hex(0x9A4E2C);
constexpr Rgb hairLight = hex(0xC9753F);
constexpr Rgb blonde = hex(0xF2C14E);
constexpr Rgb auburn = hex(0xC1502E);
constexpr Rgb raven = hex(0x3B2A3F);
constexpr Rgb iris = hex(0x3E8EE6);
}  // namespace pal

// Looks a palette colour up by its name in the manifest ("pink", "mint", ...). Unknown names
// give `fallback` and set `known` to false.
Rgb paletteColor(const std::string& name, Rgb fallback, bool* known = nullptr);

Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, pal::white, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, pal::ink, t); }

}  // namespace assetgen
