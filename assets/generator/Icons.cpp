// Icon glyphs for buttons: white shapes with the ink outline, drawn in a unit box so that one
// definition serves every button size.

#include <cmath>
#include <functional>
#include <map>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

// Each icon is drawn twice: pass 0 lays the ink outline under everything, pass 1 the white
// shapes on top, so that overlapping parts share one clean outline.
struct Pen {
    cairo_t* cr;
    // 0 for ink, 1 for white; drawIcon runs a glyph once with each value.
    int pass;
    double lw;  // outline width in unit-box units

    // The ink stroke is centred on the path, so it is twice lw wide: the outer half shows as the
    // outline and the white fill of pass 1 covers the inner half. The path is used up by each
    // call, which is why it comes as a function.
    void fill(const std::function<void()>& path) const {
        path();
        if (pass == 0) {
            setColor(cr, pal::ink);
            cairo_set_line_width(cr, lw * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else {
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
    }
    // For open strokes the outline comes from a wider ink line under the white one. With width
    // 0.08 and lw 0.05 the ink is 0.18 wide, leaving 0.05 on each side.
    void line(const std::function<void()>& path, double width) const {
        path();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, pass == 0 ? pal::ink : pal::white);
        cairo_set_line_width(cr, pass == 0 ? width + lw * 2 : width);
        cairo_stroke(cr);
    }
};

// Adds a closed polygon to the current path without painting it, so the caller decides between
// fill and line.
void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    cairo_new_sub_path(cr);
    for (auto [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void play(const Pen& p) {
    p.fill([&] { poly(p.cr, {{-0.24, -0.36}, {0.38, 0}, {-0.24, 0.36}}); });
    // Stroking the same triangle with a round-joined line softens its corners and grows it by 0.05
    // all round.
    p.line([&] { poly(p.cr, {{-0.24, -0.36}, {0.38, 0}, {-0.24, 0.36}}); }, 0.1);
}

void music(const Pen& p) {
    cairo_t* cr = p.cr;
    p.fill([&] {
        ellipsePath(cr, -0.2, 0.26, 0.14, 0.11);
        ellipsePath(cr, 0.24, 0.18, 0.14, 0.11);
    });
    // The stems stand just inside the right edge of the note heads, for instance x = -0.08 against
    // an edge at -0.06, so head and stem merge.
    p.line(
        [&] {
            cairo_move_to(cr, -0.08, 0.24);
            cairo_line_to(cr, -0.08, -0.28);
            cairo_move_to(cr, 0.36, 0.16);
            cairo_line_to(cr, 0.36, -0.36);
        },
        0.08);
    p.line(
        [&] {
            cairo_move_to(cr, -0.08, -0.26);
            cairo_line_to(cr, 0.36, -0.34);
        },
        0.14);
}

void speaker(const Pen& p) {
    cairo_t* cr = p.cr;
    p.fill([&] {
        poly(cr, {{-0.4, -0.13},
                  {-0.2, -0.13},
                  {0.02, -0.33},
                  {0.02, 0.33},
                  {-0.2, 0.13},
                  {-0.4, 0.13}});
    });
    p.line(
        [&] {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.04, 0, 0.19, -M_PI / 4, M_PI / 4);
            // Without a new sub-path cairo would join the end of the first sound wave to the start
            // of the second with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.04, 0, 0.34, -M_PI / 4, M_PI / 4);
        },
        0.08);
}

void mic(const Pen& p) {
    cairo_t* cr = p.cr;
    p.fill([&] { roundRectPath(cr, -0.14, -0.42, 0.28, 0.5, 0.14); });
    p.line(
        [&] {
            cairo_new_sub_path(cr);
            // With y down, the angles 0 to pi trace the lower half of the circle, a cradle under
            // the head. Its lowest point is y = 0.19, and the stand starts at 0.2.
            cairo_arc(cr, 0, -0.06, 0.25, 0, M_PI);
            cairo_move_to(cr, 0, 0.2);
            cairo_line_to(cr, 0, 0.33);
            cairo_move_to(cr, -0.16, 0.35);
            cairo_line_to(cr, 0.16, 0.35);
        },
        0.08);
}

void globe(const Pen& p) {
    cairo_t* cr = p.cr;
    p.fill([&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 0.38, 0, 2 * M_PI);
    });
    // Ink details belong to pass 1 and after the fill; drawn in pass 0 they would vanish under the
    // white disc.
    if (p.pass == 1) {
        // Meridians and parallels in ink on the white disc.
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, p.lw * 0.9);
        ellipsePath(cr, 0, 0, 0.16, 0.38);
        cairo_stroke(cr);
        cairo_move_to(cr, -0.38, 0);
        cairo_line_to(cr, 0.38, 0);
        cairo_move_to(cr, 0, -0.38);
        cairo_line_to(cr, 0, 0.38);
        cairo_stroke(cr);
        // The parallels end at x = 0.32 because that is where the rim of radius 0.38 lies at y =
        // 0.2. Both bend towards the equator.
        for (double y : {-0.2, 0.2}) {
            cairo_move_to(cr, -0.32, y);
            cairo_curve_to(cr, -0.1, y + (y < 0 ? 0.06 : -0.06), 0.1, y + (y < 0 ? 0.06 : -0.06),
                           0.32, y);
            cairo_stroke(cr);
        }
    }
}

void gear(const Pen& p) {
    cairo_t* cr = p.cr;
    p.fill([&] {
        const int teeth = 8;
        cairo_new_sub_path(cr);
        for (int t = 0; t < teeth; ++t) {
            // Teeth are 45 degrees apart, about 0.785 radians. Each takes 0.48 at its foot, radius
            // 0.31, and 0.30 at its tip, radius 0.43; the line to the next tooth spans the
            // remaining 0.305.
            double a = t * 2 * M_PI / teeth;
            const double pts[][2] = {
                {0.31, a - 0.24}, {0.43, a - 0.15}, {0.43, a + 0.15}, {0.31, a + 0.24}};
            for (const auto& q : pts) {
                double x = q[0] * std::cos(q[1]), y = q[0] * std::sin(q[1]);
                // Comparing addresses picks out the very first point of the outline, which works
                // because q is a reference into pts.
                if (t == 0 && &q == &pts[0])
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
    });
    // The hub is an ink disc painted over the white gear, not a hole, so the background does not
    // show through.
    if (p.pass == 1) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 0.13, 0, 2 * M_PI);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
}

void home(const Pen& p) {
    cairo_t* cr = p.cr;
    p.fill([&] {
        poly(cr, {{0, -0.4},
                  {0.42, -0.02},
                  {0.3, -0.02},
                  {0.3, 0.36},
                  {-0.3, 0.36},
                  {-0.3, -0.02},
                  {-0.42, -0.02}});
    });
    if (p.pass == 1) {
        // The door's bottom, 0.08 + 0.28 = 0.36, meets the floor of the house.
        roundRectPath(cr, -0.09, 0.08, 0.18, 0.28, 0.05);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
}

void grid(const Pen& p) {
    cairo_t* cr = p.cr;
    // The four tiles are 0.08 apart, so their outlines meet in the gaps once lw reaches 0.04.
    p.fill([&] {
        for (double x : {-0.35, 0.04})
            for (double y : {-0.35, 0.04}) roundRectPath(cr, x, y, 0.31, 0.31, 0.08);
    });
}

void share(const Pen& p) {
    cairo_t* cr = p.cr;
    p.line(
        [&] {
            cairo_move_to(cr, -0.3, 0.0);
            cairo_line_to(cr, -0.3, 0.34);
            cairo_line_to(cr, 0.3, 0.34);
            cairo_line_to(cr, 0.3, 0.0);
        },
        0.1);
    p.line(
        [&] {
            cairo_move_to(cr, 0, 0.16);
            cairo_line_to(cr, 0, -0.3);
        },
        0.11);
    // The head's base at y = -0.2 lies below the shaft's top at -0.3, so the two overlap and the
    // pass order hides the seam.
    p.fill([&] { poly(cr, {{0, -0.44}, {0.2, -0.2}, {-0.2, -0.2}}); });
}

// dir is 1 for right and -1 for left; it multiplies each x, so the left arrow is an exact mirror
// image.
void arrow(const Pen& p, int dir) {
    cairo_t* cr = p.cr;
    p.fill([&] {
        poly(cr, {{dir * 0.4, 0},
                  {dir * 0.02, -0.36},
                  {dir * 0.02, -0.15},
                  {dir * -0.38, -0.15},
                  {dir * -0.38, 0.15},
                  {dir * 0.02, 0.15},
                  {dir * 0.02, 0.36}});
    });
}

// The next arrow turned by `angle` (up and down arrows).
void turned(const Pen& p, double angle) {
    cairo_save(p.cr);
    // Positive angles turn clockwise on screen because y points down, so -pi/2 makes the right
    // arrow point up.
    cairo_rotate(p.cr, angle);
    arrow(p, 1);
    cairo_restore(p.cr);
}

void check(const Pen& p) {
    cairo_t* cr = p.cr;
    p.line(
        [&] {
            cairo_move_to(cr, -0.3, 0.02);
            cairo_line_to(cr, -0.08, 0.24);
            cairo_line_to(cr, 0.32, -0.24);
        },
        0.16);
}

void closeX(const Pen& p) {
    cairo_t* cr = p.cr;
    // Both bars are in one path and so get their ink in the same pass, which keeps outlines from
    // cutting across the crossing.
    p.line(
        [&] {
            cairo_move_to(cr, -0.26, -0.26);
            cairo_line_to(cr, 0.26, 0.26);
            cairo_move_to(cr, 0.26, -0.26);
            cairo_line_to(cr, -0.26, 0.26);
        },
        0.16);
}

// The table is built on first use and shared afterwards. Its keys are the names drawIcon accepts,
// and each glyph must cope with being called for both passes.
const std::map<std::string, std::function<void(const Pen&)>>& icons() {
    static const std::map<std::string, std::function<void(const Pen&)>> m = {
        {"play", play},
        {"music", music},
        {"speaker", speaker},
        {"mic", mic},
        {"globe", globe},
        {"gear", gear},
        {"home", home},
        {"grid", grid},
        {"share", share},
        {"close", closeX},
        {"prev", [](const Pen& p) { arrow(p, -1); }},
        {"next", [](const Pen& p) { arrow(p, 1); }},
        {"up", [](const Pen& p) { turned(p, -M_PI / 2); }},
        {"down", [](const Pen& p) { turned(p, M_PI / 2); }},
        {"check", check},
    };
    return m;
}

}  // namespace

// The name is looked up before cr is touched, so an unknown icon returns false and leaves the
// drawing state as it was. size must be positive, since it is both a scale and a divisor.
bool drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double size,
              double lineWidth) {
    auto it = icons().find(icon);
    if (it == icons().end()) return false;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    // The passes are the outer loop, so the ink of all parts is down before any white. Dividing by
    // size undoes the scaling: a lineWidth of 4 at size 80 becomes 0.05 in the unit box and is
    // drawn 4 wide again.
    for (int pass = 0; pass < 2; ++pass) it->second(Pen{cr, pass, lineWidth / size});
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
