// The language rows' flags, by language id: for each language the flag most associated with it,
// drawn as its simple public geometry (emblems reduced to their plainest shapes), or, where no
// single country stands for the language, a neutral badge with the language's own name in its
// own script. Each reads at 70 points wide.

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

#include "Draw.h"
#include "Languages.h"
#include "Recipes.h"
#include "Text.h"

namespace assetgen {

namespace {

// Flags keep their own colours rather than the game's candy palette.
namespace fc {
// The drawings share these constants, so retuning one shifts several flags at once: blue, for
// example, is used by Finland, France, Israel and Croatia among others.
constexpr Rgb red = hex(0xD52B1E), white = hex(0xFFFFFF), blue = hex(0x0039A6),
              navy = hex(0x012169), sky = hex(0x4A8FD8), green = hex(0x009A49),
              dark = hex(0x006A4E), yellow = hex(0xFFCD00), gold = hex(0xFFB612),
              black = hex(0x202020), orange = hex(0xFF9933), carmine = hex(0x9E3039);
}  // namespace fc

// The field of the flag: top left (x, y), size w × h.
struct Field {
    // Borrowed from the caller: Field neither creates nor destroys the context.
    cairo_t* cr;
    // In the context's user units. The drawing helpers take positions as fractions of these, x of
    // the width and y of the height.
    double x, y, w, h;

    // Both sizes are fractions of different lengths, so a square needs its width multiplied by h /
    // w. On a field 150 by 100, 0.18 * h / w is 0.12, and 0.12 of 150 gives the same 18 units as
    // 0.18 of the height.
    void rect(double rx, double ry, double rw, double rh, Rgb c) const {
        cairo_rectangle(cr, x + rx * w, y + ry * h, rw * w, rh * h);
        setColor(cr, c);
        cairo_fill(cr);
    }
    void fill(Rgb c) const { rect(0, 0, 1, 1, c); }
    // Bands from the top, of the given relative heights.
    void rows(std::initializer_list<Rgb> colors, std::initializer_list<double> weights = {}) const {
        // Without weights the total is the number of colours and the bands are equal. With {1, 2,
        // 1} it is 4, so the bands start at 0, 0.25 and 0.75 of the height.
        double total = weights.size() ? 0 : colors.size(), at = 0;
        for (double wgt : weights) total += wgt;
        auto wgt = weights.begin();
        for (Rgb c : colors) {
            // When weights are given there must be at least one for each colour, because the
            // iterator advances with no check against the end.
            double part = weights.size() ? *wgt++ : 1;
            // The extra half unit runs under the next band, which is painted later and covers it,
            // so no seam shows between antialiased edges. The last band spills past the field and
            // relies on the clip set in drawFlag.
            cairo_rectangle(cr, x, y + at / total * h, w, part / total * h + 0.5);
            setColor(cr, c);
            cairo_fill(cr);
            at += part;
        }
    }
    // Bands from the hoist (left).
    void columns(std::initializer_list<Rgb> colors) const {
        // Both are doubles so that i / n is a fraction; with integers the bands would all start at
        // 0.
        double i = 0, n = colors.size();
        // The 0.01 overlap hides seams as in rows, but is a fraction of the width here.
        for (Rgb c : colors) rect(i / n, 0, 1 / n + 0.01, 1, c), ++i;
    }
    // A cross whose upright stands nearer the hoist; `width` is a fraction of the height.
    void nordicCross(Rgb c, double width) const {
        // The thickness comes from the height for both arms, so they match whatever the field's
        // proportions. A width of 0.18 gives half = 0.09 h, and the upright is centred at 36 % of
        // the width.
        double cx = 0.36 * w, cy = 0.5 * h, half = width * h / 2;
        cairo_rectangle(cr, x + cx - half, y, 2 * half, h);
        cairo_rectangle(cr, x, y + cy - half, w, 2 * half);
        setColor(cr, c);
        cairo_fill(cr);
    }
    // The centre is in fractions of width and height but the radius in fractions of the height
    // alone, which keeps the disc round on an oblong field.
    void disc(double cx, double cy, double r, Rgb c) const {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + cx * w, y + cy * h, r * h, 0, 2 * M_PI);
        setColor(cr, c);
        cairo_fill(cr);
    }
    // Radii are fractions of the height, as for disc, with the inner one 0.4 of the outer. The
    // rotation goes to starPath unchanged.
    void star(double cx, double cy, double r, Rgb c, double rotation = -90) const {
        starPath(cr, x + cx * w, y + cy * h, r * h, r * h * 0.4, 5, rotation);
        setColor(cr, c);
        cairo_fill(cr);
    }
    // Points are fractions of the field, joined in the order given; the last is joined back to the
    // first.
    void polygon(std::initializer_list<std::pair<double, double>> points, Rgb c) const {
        bool first = true;
        for (auto [px, py] : points) {
            if (first)
                cairo_move_to(cr, x + px * w, y + py * h);
            else
                cairo_line_to(cr, x + px * w, y + py * h);
            first = false;
        }
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
    // The ends are fractions of width and height, while the thickness is a fraction of the height,
    // so a diagonal's angle follows the field's proportions but its weight does not.
    void line(double x0, double y0, double x1, double y1, double width, Rgb c) const {
        strokeLine(cr, x + x0 * w, y + y0 * h, x + x1 * w, y + y1 * h, c, width * h);
    }
    // A white crescent opening towards the fly, with a star beside it.
    void crescentAndStar(double cx, double cy, double r, Rgb field) const {
        disc(cx, cy, r, fc::white);
        // The crescent is what this second disc leaves of the white one, so `field` must be the
        // colour already behind it. With r = 0.28 the cut has radius 0.224 h and is shifted right
        // by 0.07 h: it passes the white disc's right edge (0.294 against 0.28) and leaves 0.126 h
        // of white at the left.
        disc(cx + r * 0.25 * h / w, cy, r * 0.8, field);
        // Drawn last, since its centre lies inside the area that the cutting disc has just
        // painted.
        star(cx + r * 0.95 * h / w, cy, r * 0.42, fc::white, 180);
    }
};

// A neutral badge: the language's own name, in its own script, on a plain label.
void badge(const Field& f, const std::string& name) {
    f.fill(pal::lavender);
    roundRectPath(f.cr, f.x + f.w * 0.06, f.y + f.h * 0.12, f.w * 0.88, f.h * 0.76, f.h * 0.16);
    setColor(f.cr, pal::white);
    cairo_fill(f.cr);
    // The size of 100 is only a working size: the scale k computed below is measured from the
    // resulting ink, which cancels it.
    ShapedText text(name, 100, true);
    double x0, y0, x1, y1;
    text.inkExtents(x0, y0, x1, y1);
    // A name without ink would make the divisions below meaningless. Leaving here, before
    // cairo_save, keeps save and restore paired and shows the blank label.
    if (x1 <= x0 || y1 <= y0) return;
    // The smaller ratio makes the ink fit both limits, 78 % of the width and half the height,
    // which lie inside the white label. On a 200 by 100 field, ink of 400 by 80 gives 0.39 and
    // 0.625, so k is 0.39 and the width decides.
    double k = std::min(f.w * 0.78 / (x1 - x0), f.h * 0.5 / (y1 - y0));
    cairo_save(f.cr);
    cairo_translate(f.cr, f.x + f.w / 2, f.y + f.h / 2);
    cairo_scale(f.cr, k, k);
    // Offsetting by the middle of the ink box, not by the baseline, centres scripts with tall or
    // deep marks too. The offset is in unscaled text units because the scale is already in force.
    text.appendPath(f.cr, -1, -(x0 + x1) / 2, -(y0 + y1) / 2);
    setColor(f.cr, pal::ink);
    cairo_fill(f.cr);
    cairo_restore(f.cr);
}

// Works from back to front: white diagonals, thinner red ones, then the white cross over them and
// the red cross on top. A different order would let the diagonals run across the upright cross.
void unionFlag(const Field& f) {
    f.fill(fc::navy);
    f.line(0, 0, 1, 1, 0.2, fc::white);
    f.line(1, 0, 0, 1, 0.2, fc::white);
    f.line(0, 0, 1, 1, 0.07, fc::red);
    f.line(1, 0, 0, 1, 0.07, fc::red);
    f.rect(0, 0.36, 1, 0.28, fc::white);
    // The h / w factor makes the upright 0.28 of the height wide, the same as the horizontal bar;
    // the red cross below does likewise with 0.18.
    f.rect(0.5 - 0.14 * f.h / f.w, 0, 0.28 * f.h / f.w, 1, fc::white);
    f.rect(0, 0.41, 1, 0.18, fc::red);
    f.rect(0.5 - 0.09 * f.h / f.w, 0, 0.18 * f.h / f.w, 1, fc::red);
}

void southAfrica(const Field& f) {
    f.rows({fc::red, fc::blue});
    // Strokes the sideways Y: a V from the two hoist corners to its fork at 38 % of the width,
    // then a bar to the fly. Stroking consumes the path, so each call builds it again.
    auto y = [&](Rgb c, double width) {
        cairo_move_to(f.cr, f.x, f.y);
        cairo_line_to(f.cr, f.x + f.w * 0.38, f.y + f.h / 2);
        cairo_line_to(f.cr, f.x, f.y + f.h);
        cairo_move_to(f.cr, f.x + f.w * 0.38, f.y + f.h / 2);
        cairo_line_to(f.cr, f.x + f.w, f.y + f.h / 2);
        setColor(f.cr, c);
        cairo_set_line_width(f.cr, width * f.h);
        cairo_stroke(f.cr);
    };
    // The wide white stroke must come first: the green one on the same centre line then leaves
    // (0.36 - 0.22) / 2 = 0.07 h of white on either side.
    y(fc::white, 0.36);
    y(fc::green, 0.22);
    // The gold triangle covers the strokes at the hoist, and the smaller black one on top leaves
    // gold as its border.
    f.polygon({{0, 0.14}, {0.24, 0.5}, {0, 0.86}}, fc::gold);
    f.polygon({{0, 0.24}, {0.18, 0.5}, {0, 0.76}}, fc::black);
}

void belarus(const Field& f) {
    // Red is listed twice to fill two thirds of the height without weights.
    f.rows({fc::red, fc::red, fc::green});
    f.rect(0, 0, 0.12, 1, fc::white);
    for (int i = 0; i < 4; ++i) {
        // Centres fall at 0.125, 0.375, 0.625 and 0.875. Diamonds reach 0.09 up and down, leaving
        // 0.07 between neighbours, and span 0.02 to 0.1 across, inside the 0.12 strip.
        double cy = 0.125 + i * 0.25;
        f.polygon({{0.06, cy - 0.09}, {0.1, cy}, {0.06, cy + 0.09}, {0.02, cy}}, fc::red);
    }
}

void bosnia(const Field& f) {
    f.fill(fc::blue);
    f.polygon({{0.27, 0}, {0.75, 0}, {0.75, 1}}, fc::gold);
    // The stars descend beside the triangle's slanted edge and stay left of it: the first is at x
    // = 0.2 where the edge is near 0.29, the last at 0.65 where it is near 0.72. The end stars lie
    // closer to the field's edges than their radius, so drawFlag's clip bounds them.
    for (int i = 0; i < 7; ++i) f.star(0.2 + i * 0.075, 0.04 + i * 0.15, 0.07, fc::white);
}

void greece(const Field& f) {
    // Even stripes are sky, so the flag starts and ends with sky: five sky and four white. The
    // 0.01 overlap is covered by the next stripe.
    for (int i = 0; i < 9; ++i) f.rect(0, i / 9.0, 1, 1 / 9.0 + 0.01, i % 2 ? fc::white : fc::sky);
    // Five stripes high, converted to a fraction of the width so that the canton is square. A
    // fifth of its side is one stripe, which makes the two arms of the cross equally thick.
    double side = 5 / 9.0 * f.h / f.w;
    f.rect(0, 0, side, 5 / 9.0, fc::sky);
    f.rect(side * 0.4, 0, side * 0.2, 5 / 9.0, fc::white);
    f.rect(0, 2 / 9.0, side, 1 / 9.0, fc::white);
}

void israel(const Field& f) {
    f.fill(fc::white);
    f.rect(0, 0.1, 1, 0.14, fc::blue);
    f.rect(0, 0.76, 1, 0.14, fc::blue);
    // The two triangles, one pointing up and one down since y grows downwards, gather in one path
    // and are stroked together after the loop.
    for (double turn : {-90.0, 90.0}) {
        for (int i = 0; i < 3; ++i) {
            double a = (turn + i * 120) * M_PI / 180;
            double px = f.x + f.w / 2 + 0.17 * f.h * std::cos(a),
                   py = f.y + f.h / 2 + 0.17 * f.h * std::sin(a);
            if (i == 0)
                cairo_move_to(f.cr, px, py);
            else
                cairo_line_to(f.cr, px, py);
        }
        cairo_close_path(f.cr);
    }
    setColor(f.cr, fc::blue);
    cairo_set_line_width(f.cr, 0.04 * f.h);
    cairo_stroke(f.cr);
}

void india(const Field& f) {
    f.rows({fc::orange, fc::white, fc::green});
    double cx = f.x + f.w / 2, cy = f.y + f.h / 2, r = 0.13 * f.h;
    cairo_new_sub_path(f.cr);
    cairo_arc(f.cr, cx, cy, r, 0, 2 * M_PI);
    // Twelve full diameters, 15 degrees apart, make 24 spokes. They join the circle's path and
    // share its stroke; the rim reaches 0.1425 h from the centre, within the white band's half
    // height of about 0.167 h.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 12;
        cairo_move_to(f.cr, cx - r * std::cos(a), cy - r * std::sin(a));
        cairo_line_to(f.cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    setColor(f.cr, fc::navy);
    cairo_set_line_width(f.cr, 0.025 * f.h);
    cairo_stroke(f.cr);
}

void croatia(const Field& f) {
    f.rows({fc::red, fc::white, fc::blue});
    double side = 0.07;  // of the height
    // Half of five squares to the left of the middle, converted from heights to widths, centres
    // the chequerboard. It runs from 0.3 to 0.65 of the height.
    double x0 = 0.5 - 2.5 * side * f.h / f.w, y0 = 0.3;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            f.rect(x0 + c * side * f.h / f.w, y0 + r * side, side * f.h / f.w, side,
                   (r + c) % 2 ? fc::white : fc::red);
}

void georgia(const Field& f) {
    f.fill(fc::white);
    f.rect(0.5 - 0.09 * f.h / f.w, 0, 0.18 * f.h / f.w, 1, fc::red);
    f.rect(0, 0.41, 1, 0.18, fc::red);
    // One small cross for each quarter left by the large one, built from two bars 0.2 h long and
    // 0.06 h thick; h / w keeps their arms equal.
    for (double cx : {0.22, 0.78})
        for (double cy : {0.2, 0.8}) {
            f.rect(cx - 0.03 * f.h / f.w, cy - 0.1, 0.06 * f.h / f.w, 0.2, fc::red);
            f.rect(cx - 0.1 * f.h / f.w, cy - 0.03, 0.2 * f.h / f.w, 0.06, fc::red);
        }
}

void korea(const Field& f) {
    f.fill(fc::white);
    double cx = f.x + f.w / 2, cy = f.y + f.h / 2, r = 0.25 * f.h;
    // The emblem is built level in a turned frame. The two half discs go first, then a half-size
    // red disc bulges into the blue and a blue one into the red, which makes the curved boundary;
    // the small discs must follow both halves.
    cairo_save(f.cr);
    cairo_translate(f.cr, cx, cy);
    cairo_rotate(f.cr, 33.7 * M_PI / 180);
    cairo_new_sub_path(f.cr);
    cairo_arc(f.cr, 0, 0, r, M_PI, 2 * M_PI);
    setColor(f.cr, fc::red);
    cairo_fill(f.cr);
    cairo_new_sub_path(f.cr);
    cairo_arc(f.cr, 0, 0, r, 0, M_PI);
    setColor(f.cr, fc::blue);
    cairo_fill(f.cr);
    cairo_new_sub_path(f.cr);
    cairo_arc(f.cr, -r / 2, 0, r / 2, 0, 2 * M_PI);
    setColor(f.cr, fc::red);
    cairo_fill(f.cr);
    cairo_new_sub_path(f.cr);
    cairo_arc(f.cr, r / 2, 0, r / 2, 0, 2 * M_PI);
    setColor(f.cr, fc::blue);
    cairo_fill(f.cr);
    cairo_restore(f.cr);
    // The four trigrams, as three bars each.
    for (auto [tx, ty, angle] :
         {std::tuple{0.2, 0.22, 56.3}, {0.8, 0.78, 56.3}, {0.8, 0.22, -56.3}, {0.2, 0.78, -56.3}}) {
        // Saved and restored for each trigram so that the moves and turns do not add up.
        cairo_save(f.cr);
        cairo_translate(f.cr, f.x + tx * f.w, f.y + ty * f.h);
        cairo_rotate(f.cr, angle * M_PI / 180);
        for (int i = -1; i <= 1; ++i) {
            // Bars 0.035 h thick at steps of 0.055 h leave gaps of 0.02 h.
            cairo_rectangle(f.cr, -0.04 * f.h + i * 0.055 * f.h, -0.12 * f.h, 0.035 * f.h,
                            0.24 * f.h);
        }
        setColor(f.cr, fc::black);
        cairo_fill(f.cr);
        cairo_restore(f.cr);
    }
}

void northMacedonia(const Field& f) {
    f.fill(fc::red);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4, b = 0.09;
        // The tip lies 0.9 h from the centre, past the top and bottom edges for the upright rays,
        // where the clip ends them. Scaling x by h / w keeps the rays 45 degrees apart.
        double ex = 0.5 + std::cos(a) * 0.9 * f.h / f.w, ey = 0.5 + std::sin(a) * 0.9;
        f.polygon({{0.5 + std::cos(a + b) * 0.1 * f.h / f.w, 0.5 + std::sin(a + b) * 0.1},
                   {ex, ey},
                   {0.5 + std::cos(a - b) * 0.1 * f.h / f.w, 0.5 + std::sin(a - b) * 0.1}},
                  fc::yellow);
    }
    // Covers the rays' inner ends, which start at 0.1 h, and leaves a red ring 0.03 h wide round
    // the yellow disc drawn next.
    f.disc(0.5, 0.5, 0.16, fc::red);
    f.disc(0.5, 0.5, 0.13, fc::yellow);
}

void portugal(const Field& f) {
    f.rect(0, 0, 0.4, 1, fc::dark);
    f.rect(0.4, 0, 0.6, 1, fc::red);
    f.disc(0.4, 0.5, 0.22, fc::yellow);
    // Leaves a yellow ring 0.08 h wide around the white.
    f.disc(0.4, 0.5, 0.14, fc::white);
    f.rect(0.4 - 0.09 * f.h / f.w, 0.38, 0.18 * f.h / f.w, 0.24, fc::red);
}

void brazil(const Field& f) {
    f.fill(fc::green);
    f.polygon({{0.08, 0.5}, {0.5, 0.1}, {0.92, 0.5}, {0.5, 0.9}}, fc::yellow);
    f.disc(0.5, 0.5, 0.24, fc::navy);
    // The ends lie 0.14 of the width from the middle, but the disc's radius is 0.24 of the height,
    // so a much wider field would push the band out of the disc.
    f.line(0.36, 0.46, 0.64, 0.56, 0.05, fc::white);
}

// Tricolour of white, blue and red with a shield: the shield tells the two flags apart (and from
// the plain tricolour).
void slovakia(const Field& f) {
    f.rows({fc::white, fc::blue, fc::red});
    // sx is the shield's centre across the field and sw its width, both as fractions of the
    // field's width; roundRectPath takes plain units, hence the products with w and h.
    double sx = 0.34, sw = 0.26 * f.h / f.w;
    roundRectPath(f.cr, f.x + (sx - sw / 2) * f.w, f.y + 0.2 * f.h, sw * f.w, 0.6 * f.h, 0.1 * f.h);
    inkFill(f.cr, fc::red, 0.03 * f.h, fc::white);
    f.rect(sx - 0.025 * f.h / f.w, 0.27, 0.05 * f.h / f.w, 0.38, fc::white);
    f.rect(sx - 0.09 * f.h / f.w, 0.34, 0.18 * f.h / f.w, 0.05, fc::white);
    f.rect(sx - 0.12 * f.h / f.w, 0.46, 0.24 * f.h / f.w, 0.05, fc::white);
    // Starts at 0.64, just above the upright's foot at 0.65, so the cross stands on the blue
    // without a gap.
    f.rect(sx - 0.12 * f.h / f.w, 0.64, 0.24 * f.h / f.w, 0.1, fc::blue);
}

void slovenia(const Field& f) {
    f.rows({fc::white, fc::blue, fc::red});
    double sx = 0.28, sw = 0.22 * f.h / f.w;
    roundRectPath(f.cr, f.x + (sx - sw / 2) * f.w, f.y + 0.12 * f.h, sw * f.w, 0.4 * f.h,
                  0.08 * f.h);
    inkFill(f.cr, fc::blue, 0.03 * f.h, fc::red);
    // The peak is sized from sw, so it stays within the shield if the shield's width changes.
    f.polygon({{sx - sw * 0.4, 0.44}, {sx, 0.22}, {sx + sw * 0.4, 0.44}}, fc::white);
}

void albania(const Field& f) {
    f.fill(fc::red);
    // A two-headed eagle reduced to its shapes: spread wings, a body, two heads.
    f.polygon({{0.5, 0.3}, {0.22, 0.18}, {0.3, 0.5}, {0.5, 0.62}}, fc::black);
    // Mirror image of the first wing about x = 0.5; change the two together.
    f.polygon({{0.5, 0.3}, {0.78, 0.18}, {0.7, 0.5}, {0.5, 0.62}}, fc::black);
    f.polygon({{0.46, 0.3}, {0.54, 0.3}, {0.56, 0.8}, {0.5, 0.9}, {0.44, 0.8}}, fc::black);
    // The heads join the bird through the wings: at x = 0.44 the wing's top edge is at about
    // 0.274, above the head's lowest point at 0.29.
    f.disc(0.44, 0.22, 0.07, fc::black);
    f.disc(0.56, 0.22, 0.07, fc::black);
}

void china(const Field& f) {
    f.fill(fc::red);
    f.star(0.17, 0.28, 0.16, fc::yellow);
    // The small stars pass their own rotations, so they tilt differently from one another.
    f.star(0.33, 0.1, 0.05, fc::yellow, -60);
    f.star(0.4, 0.22, 0.05, fc::yellow, -75);
    f.star(0.4, 0.38, 0.05, fc::yellow, -100);
    f.star(0.33, 0.5, 0.05, fc::yellow, -120);
}

// One drawing a language, in language-id order (Languages.cpp).
using Draw = std::function<void(const Field&)>;
const Draw& flagOf(int id) {
    // Built once, on the first call, so the returned reference stays valid. A position in the list
    // is the language id: adding or removing an entry in the middle shifts every later flag. A
    // nullptr entry becomes an empty function, which drawFlag takes as the sign to draw a badge.
    static const std::array<Draw, 55> flags = {
        nullptr,  // ad: Adyghe, no one country
        southAfrica,
        nullptr,  // ar: Arabic, many countries
        belarus,
        [](const Field& f) {
            f.rows({fc::white, fc::green, fc::red});
        },                    // bg
        [](const Field& f) {  // bn: Bangladesh
            f.fill(fc::dark);
            f.disc(0.45, 0.5, 0.3, fc::red);
        },
        bosnia,
        [](const Field& f) {  // ca: the Catalan stripes
            for (int i = 0; i < 9; ++i)
                f.rect(0, i / 9.0, 1, 1 / 9.0 + 0.01, i % 2 ? fc::red : fc::yellow);
        },
        [](const Field& f) {  // cs: Czechia
            f.rows({fc::white, fc::red});
            f.polygon({{0, 0}, {0.5, 0.5}, {0, 1}}, fc::blue);
        },
        [](const Field& f) {  // da: Denmark
            f.fill(fc::red);
            f.nordicCross(fc::white, 0.18);
        },
        [](const Field& f) {
            f.rows({fc::black, fc::red, fc::gold});
        },  // de
        greece,
        nullptr,              // em: Emilian, a region's language
        unionFlag,            // en
        [](const Field& f) {  // eo: the Esperanto flag
            f.fill(fc::green);
            f.rect(0, 0, 0.5 * f.h / f.w, 0.5, fc::white);
            // The centre, 0.25 h from the left and the top, is the middle of the white square.
            f.star(0.25 * f.h / f.w, 0.25, 0.18, fc::green);
        },
        [](const Field& f) {
            f.rows({fc::red, fc::yellow, fc::red}, {1, 2, 1});
        },  // es
        [](const Field& f) {
            f.rows({fc::blue, fc::black, fc::white});
        },                    // et
        nullptr,              // fa: Persian, more than one country
        [](const Field& f) {  // fi: Finland
            f.fill(fc::white);
            f.nordicCross(fc::blue, 0.26);
        },
        [](const Field& f) {
            f.columns({fc::blue, fc::white, fc::red});
        },  // fr
        israel,
        india,  // hi
        croatia,
        [](const Field& f) {
            f.rows({fc::red, fc::white, fc::green});
        },  // hu
        [](const Field& f) {
            f.rows({fc::red, fc::white});
        },  // id
        [](const Field& f) {
            f.columns({fc::green, fc::white, fc::red});
        },                    // it
        [](const Field& f) {  // ja
            f.fill(fc::white);
            f.disc(0.5, 0.5, 0.3, fc::red);
        },
        georgia,
        nullptr,  // kn: Kannada, a state's language
        korea,
        [](const Field& f) {
            f.rows({fc::yellow, fc::green, fc::red});
        },  // lt
        [](const Field& f) {
            f.rows({fc::carmine, fc::white, fc::carmine}, {2, 1, 2});
        },  // lv
        northMacedonia,
        nullptr,  // mr: Marathi, a state's language
        [](const Field& f) {
            f.rows({fc::red, fc::white, fc::blue});
        },                    // nl
        [](const Field& f) {  // no: Norway
            f.fill(fc::red);
            f.nordicCross(fc::white, 0.3);
            // Half the width of the white cross on the same centre, leaving a white edge of 0.075
            // h on each side.
            f.nordicCross(fc::navy, 0.15);
        },
        nullptr,  // pa: Punjabi, on both sides of a border
        [](const Field& f) {
            f.rows({fc::white, fc::red});
        },  // pl
        portugal,
        brazil,  // px
        [](const Field& f) {
            f.columns({fc::blue, fc::yellow, fc::red});
        },  // ro
        [](const Field& f) {
            f.rows({fc::white, fc::blue, fc::red});
        },  // ru
        slovakia,
        slovenia,
        albania,  // sq
        [](const Field& f) {
            f.rows({fc::red, fc::blue, fc::white});
        },                    // sr
        [](const Field& f) {  // sv: Sweden
            f.fill(fc::blue);
            f.nordicCross(fc::yellow, 0.2);
        },
        nullptr,              // ta: Tamil, more than one country
        nullptr,              // te: Telugu, a state's language
        [](const Field& f) {  // th
            f.rows({fc::red, fc::white, fc::navy, fc::white, fc::red}, {1, 1, 2, 1, 1});
        },
        [](const Field& f) {  // tr
            f.fill(fc::red);
            f.crescentAndStar(0.38, 0.5, 0.28, fc::red);
        },
        [](const Field& f) {
            f.rows({fc::blue, fc::yellow});
        },                    // uk
        [](const Field& f) {  // ur: Pakistan
            f.fill(fc::dark);
            f.rect(0, 0, 0.25, 1, fc::white);
            // Passes the same green as the fill, because crescentAndStar cuts the crescent with
            // it.
            f.crescentAndStar(0.6, 0.5, 0.28, fc::dark);
        },
        [](const Field& f) {  // vi
            f.fill(fc::red);
            f.star(0.5, 0.52, 0.34, fc::yellow);
        },
        china,  // zh
    };
    // The index is not checked here; drawFlag wraps it into 0 to 54 first.
    return flags[id];
}

}  // namespace

void drawFlag(cairo_t* cr, double w, double h, int design) {
    // Designs count from 1 and wrap round. The second addition and modulo handle negatives, since
    // % keeps the sign: design 1 and 56 both give 0, and design 0 gives 54. The 55 must agree with
    // the array in flagOf.
    int id = ((design - 1) % 55 + 55) % 55;
    // m is both the margin and the outline's width. The outline is centred on the field's edge, so
    // its outer half takes m / 2 and still leaves m / 2 clear. A width of 70 gives 2.8; below 50
    // the floor of 2 applies.
    double m = std::max(2.0, w * 0.04), x = m, y = m, fw = w - 2 * m, fh = h - 2 * m;
    double r = fh * 0.14;

    cairo_save(cr);
    roundRectPath(cr, x, y, fw, fh, r);
    // Rounds the corners and cuts off whatever the drawings paint beyond the field, which several
    // of them rely on.
    cairo_clip(cr);
    Field field{cr, x, y, fw, fh};
    if (const Draw& draw = flagOf(id))
        draw(field);
    else
        badge(field, kLanguages[id].nativeName);
    // A soft sheen across the top half.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + fh);
    // White fades from 0.35 to 0.05 by the middle, then passes into a faint black at the foot.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.08);
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Drops the clip before the outline is stroked; with it in force the outer half of the line
    // would be lost.
    cairo_restore(cr);

    // cairo_clip consumed the first path, so the same shape is built again for the outline.
    roundRectPath(cr, x, y, fw, fh, r);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, m);
    cairo_stroke(cr);
}

}  // namespace assetgen
