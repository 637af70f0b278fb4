// Effect sprites: what the tools leave on the girl or blow about (foam, water, dirt, pimples,
// hair clippings, spray mist, air, steam, cream, shine). Each is drawn into a nominal 100 × 100
// box scaled to fit the picture; scattered shapes take their layout from the file name, so
// "cream_ (1).png" and "cream_ (2).png" differ but never change between runs.

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

// What one effect needs while it is drawn. The generator is held by reference, so a const Fx still
// advances it; drawEffect owns it and must outlive the call.
struct Fx {
    cairo_t* cr;
    Rand& rnd;
    Rgb c;
    int frame;
};

void bubbleAt(cairo_t* cr, double x, double y, double r, Rgb rim) {
    ellipsePath(cr, x, y, r, r);
    setColor(cr, pal::white, 0.55);
    cairo_fill_preserve(cr);
    setColor(cr, rim, 0.9);
    // The floor of 1.5 keeps the rim of a small bubble visible; from a radius of 12.5 upwards the
    // rim grows with it.
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    cairo_stroke(cr);
    ellipsePath(cr, x - r * 0.35, y - r * 0.35, r * 0.28, r * 0.18);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// The tip lies at y - s and the bottom at y + 0.7 s, so (x, y) is not the middle: the single drop,
// at y 54 with s 42, runs from 12 to about 83 before its outline.
void dropAt(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.7, y - s * 0.1, x + s * 0.6, y + s * 0.7, x, y + s * 0.7);
    cairo_curve_to(cr, x - s * 0.6, y + s * 0.7, x - s * 0.7, y - s * 0.1, x, y - s);
    cairo_close_path(cr);
    inkFill(cr, c, std::max(1.2, s * 0.1), darker(c, 0.45));
    ellipsePath(cr, x - s * 0.2, y + s * 0.05, s * 0.14, s * 0.22);
    setColor(cr, pal::white, 0.85);
    cairo_fill(cr);
}

void puff(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    softEllipse(cr, x, y, r, r * 0.85, c, alpha);
}

void foam(const Fx& f) {
    // The ranges hold the largest bubble inside the box: a centre at 22 with radius 20 still
    // leaves 2 units. The rim is always pal::sky here, whatever colour the entry has.
    for (int i = 0; i < 9; ++i)
        bubbleAt(f.cr, f.rnd.uniform(22, 78), f.rnd.uniform(26, 74), f.rnd.uniform(10, 20),
                 pal::sky);
}

void bubble(const Fx& f) { bubbleAt(f.cr, 50, 50, 44, f.c); }

void drop(const Fx& f) { dropAt(f.cr, 50, 54, 42, f.c); }

void drops(const Fx& f) {
    for (int i = 0; i < 4; ++i)
        dropAt(f.cr, f.rnd.uniform(20, 80), f.rnd.uniform(24, 80), f.rnd.uniform(9, 16), f.c);
}

// Water falling from the top edge, fanning out.
void stream(const Fx& f) {
    cairo_set_line_cap(f.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 9; ++i) {
        // Nine strands start close together, at x 40 to 60, and end spread over 8 to 92. The
        // control points stay above their own ends, so each strand leaves and lands vertically.
        double x0 = 40 + i * 2.5, x1 = 8 + i * 10.5;
        cairo_move_to(f.cr, x0, 4);
        cairo_curve_to(f.cr, x0, 40, x1, 60, x1, 96);
        setColor(f.cr, i % 2 ? f.c : pal::white, 0.75);
        cairo_set_line_width(f.cr, 4);
        cairo_stroke(f.cr);
    }
    for (int i = 0; i < 8; ++i)
        dropAt(f.cr, f.rnd.uniform(8, 92), f.rnd.uniform(50, 94), f.rnd.uniform(3, 5), f.c);
}

void dirt(const Fx& f) {
    // The colour is mixed here and not taken from f.c.
    Rgb mud = mix(pal::wood, pal::grey, 0.4);
    for (int i = 0; i < 5; ++i) {
        double x = f.rnd.uniform(25, 75), y = f.rnd.uniform(25, 75), r = f.rnd.uniform(9, 22);
        cairo_new_sub_path(f.cr);
        for (int k = 0; k <= 20; ++k) {
            // Twenty steps of 18 degrees make one turn, with the radius wavering by up to 15
            // percent. Adding i shifts the wave, so the five patches differ in outline as well as
            // in size.
            double a = k * M_PI / 10, rr = r * (1 + 0.15 * std::sin(k * 1.9 + i));
            if (k == 0)
                cairo_move_to(f.cr, x + rr, y);
            else
                cairo_line_to(f.cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
        cairo_close_path(f.cr);
        setColor(f.cr, mud, 0.7);
        cairo_fill(f.cr);
    }
}

void pimple(const Fx& f) {
    softEllipse(f.cr, 50, 52, 46, 42, pal::coral, 0.55);
    ellipsePath(f.cr, 50, 52, 22, 20);
    // The fill keeps the path so that the darker rim below can be stroked along the same ellipse.
    fillGradientPreserve(f.cr, lighter(pal::red, 0.3), pal::red, 32, 72);
    setColor(f.cr, darker(pal::red, 0.3));
    cairo_set_line_width(f.cr, 3);
    cairo_stroke(f.cr);
    ellipsePath(f.cr, 43, 44, 7, 5);
    setColor(f.cr, pal::white, 0.85);
    cairo_fill(f.cr);
}

// A few curls of cut hair.
void clippings(const Fx& f) {
    cairo_set_line_cap(f.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        // Half a turn of angles is enough, because the curl looks the same when rotated by 180
        // degrees.
        double x = f.rnd.uniform(15, 85), y = f.rnd.uniform(15, 85), a = f.rnd.uniform(0, M_PI);
        double dx = 14 * std::cos(a), dy = 14 * std::sin(a);
        cairo_move_to(f.cr, x - dx, y - dy);
        // The control points lie on opposite sides of the line, which gives an S. At angle 0 they
        // are (x - 4.2, y - 8.4) and (x + 4.2, y + 8.4).
        cairo_curve_to(f.cr, x - dx * 0.3 + dy * 0.6, y - dy * 0.3 - dx * 0.6,
                       x + dx * 0.3 - dy * 0.6, y + dy * 0.3 + dx * 0.6, x + dx, y + dy);
        setColor(f.cr, f.c);
        cairo_set_line_width(f.cr, 4);
        cairo_stroke(f.cr);
    }
}

// A cloud of spray coming from the right edge, growing with the frame.
void mist(const Fx& f) {
    // Frame 1 gives 1.0 and frame 2 gives 1.2, so the farthest puff moves from x 26 to 13.6 and
    // its radius grows from 28 to 31.6.
    double grow = 0.8 + 0.2 * f.frame;
    for (int i = 0; i < 7; ++i) {
        double t = i / 6.0;
        puff(f.cr, 88 - t * 62 * grow, 50 + std::sin(i * 2.1 + f.frame) * 14 * t,
             10 + t * 18 * grow, f.c, 0.55);
    }
    for (int i = 0; i < 6; ++i) {
        twinklePath(f.cr, f.rnd.uniform(12, 80), f.rnd.uniform(20, 80), f.rnd.uniform(3, 6));
        setColor(f.cr, pal::white, 0.95);
        cairo_fill(f.cr);
    }
}

// Warm air from the blower: wavy lines from the left edge, shifted by the frame.
void air(const Fx& f) {
    cairo_set_line_cap(f.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
        // The frame only shifts the phase, so the waves seem to travel while the lines keep their
        // places. The squared term below fans them out towards the right, by 7.68 units up for the
        // top line and down for the bottom one.
        double y = 24 + i * 17, ph = f.frame * 1.6 + i;
        cairo_move_to(f.cr, 6, y);
        for (int k = 1; k <= 8; ++k)
            cairo_line_to(f.cr, 6 + k * 11,
                          y + 5 * std::sin(k * 1.1 + ph) + (k * k) * 0.08 * (i - 1.5));
        setColor(f.cr, i % 2 ? f.c : pal::white, 0.85);
        cairo_set_line_width(f.cr, 4.5);
        cairo_stroke(f.cr);
    }
}

void steam(const Fx& f) {
    // No random draws: the puffs climb from y 88 to 18 while their radius grows from 14 to 30.8,
    // so the layout is the same for every file name.
    for (int i = 0; i < 8; ++i)
        puff(f.cr, 50 + std::sin(i * 1.7) * 22, 88 - i * 10, 14 + i * 2.4, f.c, 0.6);
}

void cream(const Fx& f) {
    for (int i = 0; i < 4; ++i) {
        double x = 50 + f.rnd.uniform(-16, 16), y = 52 + f.rnd.uniform(-12, 14),
               r = f.rnd.uniform(16, 28);
        ellipsePath(f.cr, x, y, r, r * 0.8);
        inkFill(f.cr, f.c, 2, darker(f.c, 0.35));
    }
    // Painted after all the blobs, so that one highlight lies over the whole heap.
    gloss(f.cr, 42, 40, 18, 8, 0.8);
}

void shine(const Fx& f) {
    softEllipse(f.cr, 50, 50, 48, 48, f.c, 0.5);
    twinklePath(f.cr, 50, 50, 46);
    inkFill(f.cr, pal::white, 2.5, f.c);
}

using FxFn = void (*)(const Fx&);

struct FxDef {
    FxFn draw;
    Rgb color;
};

// The table is built on the first call and then kept. A new effect needs a row here; its colour is
// what drawEffect passes to colorParam with the entry.
const std::map<std::string, FxDef>& effects() {
    static const std::map<std::string, FxDef> m = {
        {"foam", {foam, pal::sky}},      {"bubble", {bubble, pal::sky}},
        {"drop", {drop, pal::sky}},      {"drops", {drops, pal::sky}},
        {"stream", {stream, pal::sky}},  {"dirt", {dirt, pal::wood}},
        {"pimple", {pimple, pal::red}},  {"clippings", {clippings, pal::hair}},
        {"mist", {mist, pal::skyLight}}, {"air", {air, pal::skyLight}},
        {"steam", {steam, pal::white}},  {"cream", {cream, pal::white}},
        {"shine", {shine, pal::sun}},
    };
    return m;
}

}  // namespace

bool drawEffect(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string kind = e.text("kind");
    auto it = effects().find(kind);
    if (it == effects().end()) {
        error = "unknown effect kind '" + kind + "'";
        return false;
    }
    Rgb c;
    if (!colorParam(e, "color", it->second.color, c, error)) return false;
    Rand rnd(e.file);
    // Shown at `squash` times its height (inside a character layer), so drawn that much taller.
    double squash = e.number("squash", 1.0);
    cairo_save(cr);
    cairo_scale(cr, 1, 1 / squash);
    beginNominalCanvas(cr, w, h * squash, 100, 100);
    // spot=X,Y,S: drawn S times its size about (X, Y) of the nominal box instead of its middle,
    // where the screen's fixed place for the sprite would put the effect off what it lies on.
    std::vector<double> spot = e.numbers("spot");
    if (e.has("spot")) {
        if (spot.size() != 3 || spot[2] <= 0) {
            cairo_restore(cr);
            cairo_restore(cr);
            error = "spot= needs X,Y,S with a positive S";
            return false;
        }
        cairo_translate(cr, spot[0], spot[1]);
        cairo_scale(cr, spot[2], spot[2]);
        cairo_translate(cr, -50, -50);
    }
    it->second.draw({cr, rnd, c, e.integer("frame", 1)});
    cairo_restore(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
