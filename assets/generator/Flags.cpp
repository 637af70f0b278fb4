// Flag designs for the language rows: eleven simple patterns in five colour sets give 55
// different flags, each readable at 70 points wide.

#include <cmath>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

// One colour set. Patterns take a as the ground or first band, b as the second colour and c mostly
// as the emblem or accent; the diagonal cross and the big star leave c out.
struct Scheme {
    Rgb a, b, c;
};

// drawFlag picks a row with index / 11, which runs from 0 to 4, so the number of rows must stay in
// step with the 55 there.
const Scheme kSchemes[] = {
    {pal::red, pal::white, pal::ocean},  {pal::leaf, pal::sun, pal::white},
    {pal::sky, pal::white, pal::sun},    {pal::pink, pal::lemon, pal::teal},
    {pal::plum, pal::orange, pal::mint},
};

void rect(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, c);
    cairo_fill(cr);
}

// The new sub-path keeps the arc from being joined by a line to a point left in the path.
void disc(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_fill(cr);
}

}  // namespace

void drawFlag(cairo_t* cr, double w, double h, int design) {
    // Wraps any design into 0 to 54, also below 1: 56 gives 0 like design 1, and 0 gives 54. The
    // second + 55 is needed because % keeps the sign of a negative number.
    int index = ((design - 1) % 55 + 55) % 55;
    // The pattern changes fastest: design 14 has index 13, so pattern 2 in colour set 1.
    int pattern = index % 11;
    const Scheme& s = kSchemes[index / 11];
    // The margin m is also the outline's width. Stroked centred on the inset edge, the outline
    // reaches only m / 2 outwards and stays inside the picture.
    double m = std::max(2.0, w * 0.04), x = m, y = m, fw = w - 2 * m, fh = h - 2 * m;
    double r = fh * 0.14;

    cairo_save(cr);
    roundRectPath(cr, x, y, fw, fh, r);
    // Patterns can paint square corners and overshoot, as this trims them to the rounded shape.
    cairo_clip(cr);
    switch (pattern) {
        case 0:  // three horizontal bands
            // The extra unit runs under the next band, which is painted over it, so no seam shows
            // where the boundary falls between pixels.
            rect(cr, x, y, fw, fh / 3 + 1, s.a);
            rect(cr, x, y + fh / 3, fw, fh / 3 + 1, s.b);
            rect(cr, x, y + 2 * fh / 3, fw, fh / 3, s.c);
            break;
        case 1:  // three vertical bands
            rect(cr, x, y, fw / 3 + 1, fh, s.a);
            rect(cr, x + fw / 3, y, fw / 3 + 1, fh, s.b);
            rect(cr, x + 2 * fw / 3, y, fw / 3, fh, s.c);
            break;
        case 2:  // two bands and a sun
            rect(cr, x, y, fw, fh / 2 + 1, s.a);
            rect(cr, x, y + fh / 2, fw, fh / 2, s.b);
            disc(cr, x + fw / 2, y + fh / 2, fh * 0.26, s.c);
            break;
        case 3:  // off-centre cross
            rect(cr, x, y, fw, fh, s.a);
            // Bar widths come from fh in both directions, so the arms are equally thick. Both wide
            // bars go before the narrow ones, or the second would cut the first narrow bar.
            rect(cr, x + fw * 0.28, y, fh * 0.28, fh, s.b);
            rect(cr, x, y + fh * 0.36, fw, fh * 0.28, s.b);
            rect(cr, x + fw * 0.28 + fh * 0.08, y, fh * 0.12, fh, s.c);
            rect(cr, x, y + fh * 0.44, fw, fh * 0.12, s.c);
            break;
        case 4:  // diagonal cross
            rect(cr, x, y, fw, fh, s.a);
            strokeLine(cr, x, y, x + fw, y + fh, s.b, fh * 0.22);
            strokeLine(cr, x + fw, y, x, y + fh, s.b, fh * 0.22);
            break;
        case 5:  // triangle at the hoist over two bands
            rect(cr, x, y, fw, fh / 2 + 1, s.a);
            rect(cr, x, y + fh / 2, fw, fh / 2, s.b);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + fw * 0.45, y + fh / 2);
            cairo_line_to(cr, x, y + fh);
            cairo_close_path(cr);
            setColor(cr, s.c);
            cairo_fill(cr);
            break;
        case 6:  // one big star
            rect(cr, x, y, fw, fh, s.a);
            starPath(cr, x + fw / 2, y + fh / 2, fh * 0.4, fh * 0.17, 5);
            setColor(cr, s.b);
            cairo_fill(cr);
            break;
        case 7:  // diagonal halves and a dot
            rect(cr, x, y, fw, fh, s.a);
            cairo_move_to(cr, x + fw, y);
            cairo_line_to(cr, x + fw, y + fh);
            cairo_line_to(cr, x, y + fh);
            cairo_close_path(cr);
            setColor(cr, s.b);
            cairo_fill(cr);
            disc(cr, x + fw / 2, y + fh / 2, fh * 0.2, s.c);
            break;
        case 8:  // five stripes
            for (int i = 0; i < 5; ++i)
                rect(cr, x, y + i * fh / 5, fw, fh / 5 + 1, i == 2 ? s.c : (i % 2 ? s.b : s.a));
            break;
        case 9:  // canton with a star
            rect(cr, x, y, fw, fh, s.a);
            rect(cr, x, y, fw * 0.45, fh * 0.55, s.b);
            starPath(cr, x + fw * 0.225, y + fh * 0.275, fh * 0.2, fh * 0.085, 5);
            setColor(cr, s.c);
            cairo_fill(cr);
            break;
        default:  // border and heart
            rect(cr, x, y, fw, fh, s.a);
            rect(cr, x + fh * 0.16, y + fh * 0.16, fw - fh * 0.32, fh * 0.68, s.b);
            heartPath(cr, x + fw / 2, y + fh / 2, fh * 0.5);
            // A set whose c is white, as in design 22, gets a pink heart instead.
            setColor(cr, s.c == pal::white ? pal::pink : s.c);
            cairo_fill(cr);
            break;
    }
    // A soft sheen across the top half.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + fh);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.08);
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Drops the clip, which would otherwise cut off the outer half of the outline.
    cairo_restore(cr);

    roundRectPath(cr, x, y, fw, fh, r);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, m);
    cairo_stroke(cr);
}

}  // namespace assetgen
