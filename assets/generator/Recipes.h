#pragma once

// Picture recipes. Each draws one manifest entry onto a cleared, transparent canvas of the
// entry's size; the vocabulary is documented at the top of assets/manifest.txt.

#include <cairo.h>

#include <string>
#include <vector>

#include "Manifest.h"
#include "Palette.h"

namespace assetgen {

// Draws `e` onto `cr` (an ARGB32 surface of e.width × e.height). False with a message when the
// recipe or one of its parameters is unknown.
bool drawPicture(const Entry& e, cairo_t* cr, std::string& error);
// Checks an entry's recipe and parameters without drawing (so the manifest fails fast).
bool checkPicture(const Entry& e, std::string& error);

// Parts used by several recipes.
bool drawGirl(cairo_t* cr, double w, double h, const Entry& e, std::string& error);
bool checkGirl(const Entry& e, std::string& error);
// Draws the girl layer `e` names in the girl's own units at the current transform (head radius
// 100 round the origin, y down), for pictures that show a layer outside her registration.
bool drawGirlLayer(cairo_t* cr, const Entry& e, std::string& error);
// A girl layer (or several joined by '+', like hair-back+head+hair-front) on its own, centred in
// the picture: item-strip thumbnails.
bool drawThumb(cairo_t* cr, double w, double h, const Entry& e, std::string& error);
// Effect sprites: foam, water, dirt, pimples, clippings, mist, air, steam, cream, shine.
bool drawEffect(cairo_t* cr, double w, double h, const Entry& e, std::string& error);
// The vertical scale the screen shows a figure's pictures at (1 for an unknown figure).
double figureSquash(const std::string& figure);
bool drawProp(cairo_t* cr, double w, double h, const Entry& e, std::string& error);
bool drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double size,
              double lineWidth);
void drawFlag(cairo_t* cr, double w, double h, int design);
// The game's title logo for `text`, fitted into the box; returns false when no installed font
// covers the text (it is still drawn as well as the fonts allow).
bool drawTitleLogo(cairo_t* cr, double x, double y, double w, double h, const std::string& text);

// The browser page's app icon: the girl's face on the game's plum, full bleed.
bool drawAppIcon(cairo_t* cr, double w, double h, const Entry& e, std::string& error);

// An activity room filling w × vh, its visible band between `top` and `bottom`; false when the
// scene is not a room.
bool drawRoom(cairo_t* cr, double w, double vh, double top, double bottom, const std::string& scene,
              const std::string& seed);

// Prints a warning line (thread-safe); the run still succeeds.
void warn(const std::string& message);

// Reads an optional palette colour parameter; an unknown name is an error.
bool colorParam(const Entry& e, const std::string& key, Rgb fallback, Rgb& out, std::string& error);

}  // namespace assetgen
