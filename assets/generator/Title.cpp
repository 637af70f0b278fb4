// The title logo: chunky letters in candy colours with a white and a plum outline, gently
// waving. Scripts whose letters join are drawn as one run with one gradient instead, so that
// their joins stay whole.

#include <cmath>

#include "Draw.h"
#include "Recipes.h"
#include "Text.h"

namespace assetgen {

bool drawTitleLogo(cairo_t* cr, double x, double y, double w, double h, const std::string& text) {
    const double em = 200;
    ShapedText t(text, em, true);
    double x0, y0, x1, y1;
    t.inkExtents(x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0) return false;

    const bool perLetter = !t.joined() && t.clusterCount() > 1;
    const double white = em * 0.17, ink = white + em * 0.08;
    const double wave = perLetter ? em * 0.05 : 0, drop = em * 0.05;
    const double pad = ink / 2 + em * 0.02;
    // Room for the twinkles at the top right and bottom left.
    double bx0 = x0 - pad - em * 0.06, bx1 = x1 + pad + em * 0.1;
    double by0 = y0 - pad - wave - em * 0.08, by1 = y1 + pad + wave + drop;
    double k = std::min(w / (bx1 - bx0), h / (by1 - by0));

    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -(bx0 + bx1) / 2, -(by0 + by1) / 2);

    const size_t n = perLetter ? t.clusterCount() : 1;
    auto letter = [&](size_t i, double dy) {
        double wy = perLetter ? wave * std::sin(i * 1.15 + 0.6) : 0;
        t.appendPath(cr, perLetter ? static_cast<int>(i) : -1, 0, wy + dy);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Drop shadow, plum outline, white outline: each for all letters before the next, so that
    // neighbouring letters merge into one sticker.
    for (size_t i = 0; i < n; ++i) letter(i, drop);
    setColor(cr, pal::ink, 0.3);
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
    for (size_t i = 0; i < n; ++i) letter(i, 0);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
    for (size_t i = 0; i < n; ++i) letter(i, 0);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, white);
    cairo_stroke(cr);

    const Rgb colors[] = {pal::pink, pal::orange, pal::sun,  pal::grass,
                          pal::sky,  pal::plum,   pal::coral};
    for (size_t i = 0; i < n; ++i) {
        letter(i, 0);
        Rgb top = perLetter ? lighter(colors[i % 7], 0.3) : pal::rose;
        Rgb bottom = perLetter ? colors[i % 7] : pal::plum;
        fillGradientPreserve(cr, top, bottom, y0 - wave, y1 + wave);
        cairo_new_path(cr);
    }
    // Shine over the upper half of the letters.
    cairo_save(cr);
    for (size_t i = 0; i < n; ++i) letter(i, 0);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0 - wave, 0, (y0 + y1) / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_rectangle(cr, bx0, by0, bx1 - bx0, (y0 + y1) / 2 - by0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);

    // Two twinkles at the corners.
    for (auto [tx, ty, r] : {std::tuple{x1 + pad * 0.4, y0 - pad * 0.1, em * 0.16},
                             {x0 - pad * 0.5, y1 - em * 0.02, em * 0.1}}) {
        twinklePath(cr, tx, ty, r);
        inkFill(cr, pal::lemon, em * 0.02);
    }
    cairo_restore(cr);
    return t.ok();
}

}  // namespace assetgen
