#pragma once

// Small cairo helpers shared by every picture recipe: paths, outlined fills in the house style
// (a plum ink outline outside a bright fill), gradients, gloss and soft shadows.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "Palette.h"

namespace assetgen {

// A deterministic random source for scattered decoration, seeded from a picture's file name so
// that the same manifest always gives the same bytes.
class Rand {
public:
    explicit Rand(uint64_t seed) : state_(seed) {}
    explicit Rand(const std::string& name);
    uint64_t next();
    double uniform(double lo, double hi);  // [lo, hi)

private:
    uint64_t state_;
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg = -90);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// A four-pointed twinkle with concave sides.
void twinklePath(cairo_t* cr, double cx, double cy, double r);

// Strokes the current path with the ink outline (so that half the width lies outside), then
// fills it; the path is consumed.
// Saves the state and maps a nominal nw × nh drawing, scaled uniformly to fit, onto the centre of
// a w × h picture; the caller restores.
void beginNominalCanvas(cairo_t* cr, double w, double h, double nw, double nh);

void inkFill(cairo_t* cr, Rgb fill, double lineWidth, Rgb ink = pal::ink);
// The same with a vertical gradient fill from `top` to `bottom` between y0 and y1.
void inkFillGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth,
                     Rgb ink = pal::ink);
// Fills the current path with a vertical gradient; keeps the path.
void fillGradientPreserve(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1,
                          double alpha = 1.0);
// A white highlight in the upper part of an ellipse-like shape.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.38);
// A soft round shadow: `c` at the centre fading to transparent at the rim.
void softEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha);

void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width,
                double alpha = 1.0);

// The rounded, outlined plate behind an item on a panel or in a strip, filling w × h.
void itemPlate(cairo_t* cr, double w, double h, Rgb c);

// Turns an ARGB32 picture into light greys that keep its shading, so that a tint colours it
// (the engine multiplies a sprite's pixels by its tint colour).
void toGrey(cairo_surface_t* s);

}  // namespace assetgen
