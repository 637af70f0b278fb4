#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

struct SDL_Surface;

namespace engine {

enum class TextAlign { Left, Center, Right };

// Text rendering for labels, through SDL2_ttf (FreeType + HarfBuzz). Font names are either a
// font file on the asset search path ("Marker.ttf", ".otf", ".ttc") or an installed family found
// through fontconfig, optionally followed by style words: "Arial" (Liberation Sans),
// "Arial Bold", "Arial Italic", "Arial Bold Italic". Faces are opened once per (file, size).
//
// An unknown font falls back to Liberation Sans (same style) with one warning per name. Text
// holding characters the font lacks (Cyrillic is fine, Devanagari or Japanese are not in
// Liberation Sans) is drawn, whole, with an installed font that has them; its script and
// direction are set for shaping (Arabic and Hebrew right to left).
class Font {
public:
    // The font file `name` resolves to (after any fallback); empty only when no font at all is
    // installed (warns once).
    static std::string pathFor(const std::string& name);
    // The size in pixels of `text` set on one line (newlines start new lines: the width is the
    // widest line) at `size` points; 0 × 0 for empty text or without a font.
    static Size measure(const std::string& name, int size, const std::string& text);
    // The text rendered in `color` as a new ARGB8888 surface (the caller frees it); null for
    // empty text or without a font. `wrapWidth` > 0 breaks lines to fit that many pixels and
    // makes the surface exactly that wide; `align` places the lines within the surface.
    static SDL_Surface* render(const std::string& name, int size, const std::string& text,
                               Color3B color, int wrapWidth, TextAlign align);
    // Reads the installed fonts' configuration (fontconfig's files and caches: milliseconds) now
    // rather than when the first label looks a font up, within a frame. An Application does it
    // when it is made; a failure shows when fonts are looked up.
    static void loadConfiguration();
    // Closes every open face and forgets every resolved name.
    static void purgeCache();
    // Makes the fonts in `directory` installed for this process (fonts that arrive after the
    // start) and purges the cache, so that names and fallbacks resolve again; false (one
    // warning) when fontconfig cannot read the directory.
    static bool addFontDirectory(const std::string& directory);
};

}  // namespace engine
