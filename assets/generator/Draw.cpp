/*
 * Builds the cairo paths, fills and pixel changes that picture recipes are put together from, plus
 * a repeatable number source. The path functions only add a closed shape to the current path; a
 * fill function then paints it and, apart from fillGradientPreserve, uses it up. The two ink fills
 * share inkOutline, which strokes first and leaves the path for the fill. Line cap, line join and
 * source colour stay changed on the context after most calls, so callers should set what they
 * depend on.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Folds the name in byte by byte with xor and multiply, in the manner of FNV-1a. Reading the bytes
// as unsigned keeps the result the same where plain char is signed.
Rand::Rand(const std::string& name) : state_(1469598103934665603ull) {
    for (unsigned char c : name) state_ = (state_ ^ c) * 1099511628211ull;
}

// Each call moves the state on, so adding or removing one draw in a recipe changes every value
// drawn after it.
uint64_t Rand::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rand::uniform(double lo, double hi) {
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2 to
    // the 53rd, so the fraction stays below 1.
    return lo + (hi - lo) * (static_cast<double>(next() >> 11) / 9007199254740992.0);
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without the limit the corner arcs would overlap: 100 by 40 with r 30 is cut to 20, giving
    // round ends. cairo_arc draws the straight sides itself by joining on from the previous point.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The scale applies only while the path is built. Restoring it before returning keeps a later
// stroke evenly thick, and the path survives the restore. Neither radius may be zero, as cairo
// rejects such a matrix.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the two radii at equal angles, 36 degrees apart for five
        // points. As y runs down, a rotation of -90 puts the first tip at the top.
        double a = (rotationDeg + i * 180.0 / points) * M_PI / 180.0;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // `s` is the width; the point sits at cy + 0.45 s, the lobes' tops at cy - 0.4 s.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.15 * s, cy + 0.28 * s, cx - 0.52 * s, cy + 0.08 * s, cx - 0.5 * s,
                   cy - 0.16 * s);
    cairo_curve_to(cr, cx - 0.48 * s, cy - 0.42 * s, cx - 0.1 * s, cy - 0.5 * s, cx, cy - 0.22 * s);
    cairo_curve_to(cr, cx + 0.1 * s, cy - 0.5 * s, cx + 0.48 * s, cy - 0.42 * s, cx + 0.5 * s,
                   cy - 0.16 * s);
    cairo_curve_to(cr, cx + 0.52 * s, cy + 0.08 * s, cx + 0.15 * s, cy + 0.28 * s, cx,
                   cy + 0.45 * s);
    cairo_close_path(cr);
}

void twinklePath(cairo_t* cr, double cx, double cy, double r) {
    // Both control points of a side coincide near the centre, 9 units off on each axis for r 50,
    // which pulls the sides inwards.
    double k = r * 0.18;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + k, cy - k, cx + k, cy - k, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k, cx + k, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k, cy + k, cx - k, cy + k, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k, cx - k, cy - k, cx, cy - r);
    cairo_close_path(cr);
}

void beginNominalCanvas(cairo_t* cr, double w, double h, double nw, double nh) {
    // A 100 by 100 drawing on a 200 by 100 picture keeps scale 1 and starts 50 units in from the
    // left.
    double k = std::min(w / nw, h / nh);
    cairo_save(cr);
    cairo_translate(cr, w / 2 - nw / 2 * k, h / 2 - nh / 2 * k);
    cairo_scale(cr, k, k);
}

namespace {
// The round-jointed ink outline under a fill: stroked at twice the width, so the fill covers
// its inner half and the outline shows lineWidth wide.
void inkOutline(cairo_t* cr, double lineWidth, Rgb ink) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With no width the stroke is left out, but the path is still there for the fill.
    if (lineWidth > 0) {
        setColor(cr, ink);
        cairo_set_line_width(cr, lineWidth * 2);
        cairo_stroke_preserve(cr);
    }
}
}  // namespace

void inkFill(cairo_t* cr, Rgb fill, double lineWidth, Rgb ink) {
    inkOutline(cr, lineWidth, ink);
    setColor(cr, fill);
    cairo_fill(cr);
}

void fillGradientPreserve(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
    // The context takes its own reference to the pattern, so it can be destroyed below. Beyond y0
    // and y1 the end colours simply continue.
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void inkFillGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth,
                     Rgb ink) {
    inkOutline(cr, lineWidth, ink);
    fillGradientPreserve(cr, top, bottom, y0, y1);
    // The gradient fill keeps the path; left there, it would become part of the next shape.
    cairo_new_path(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void softEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The gradient is laid on a unit circle under the scale, so it stretches with the ellipse. An
    // alpha of 0.5 falls to 0.35 at 55 percent of the radius and to 0 at the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width,
                double alpha) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void itemPlate(cairo_t* cr, double w, double h, Rgb c) {
    double lw = std::max(2.0, std::min(w, h) * 0.03);
    // The inset equals the outline's outer width, so the ink ends exactly at the picture's edge:
    // 200 by 100 gives an inset of 3 and a radius of 22.
    roundRectPath(cr, lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.22);
    inkFillGradient(cr, lighter(c, 0.4), c, 0, h, lw);
}

void toGrey(cairo_surface_t* s) {
    // Cairo needs the flush before its pixels are touched directly and the mark_dirty after.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Luminance of the premultiplied colour, lifted towards white so that mid tones
            // take the tint at nearly full strength; outlines stay dark.
            uint32_t lum = (r * 54 + g * 183 + b * 19) >> 8;
            // Opaque black becomes 102 and a grey of 128 becomes 179. The min stops the unsigned
            // subtraction from wrapping, and v never exceeds a, as premultiplied pixels require.
            uint32_t v = a - (a - std::min(lum, a)) * 3 / 5;
            row[x] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace assetgen
