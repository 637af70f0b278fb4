// The cartoon girl as layers. Each layer is drawn in the girl's own units (GirlParts.h) and a
// registration maps those units onto the picture, so that every layer of the girl lands on the
// same pixels of the screen:
//
// - canvas registration (`view=`): the girl is fitted into the picture; every picture of a
//   family shares one size, view and squash and is shown at the same point;
// - figure registration (`figure=` with `at=`): the figure fixes where the girl stands in a
//   screen's character layer, and each picture names the point `at=` where the screen puts its
//   centre. Pictures of one figure line up whatever their sizes; a family (the pictures one
//   sprite swaps between) shares one size and one `at=`.

#include <cmath>
#include <map>
#include <set>

#include "Draw.h"
#include "GirlParts.h"
#include "Recipes.h"

namespace assetgen {

namespace girl {

void silhouette(cairo_t* cr, const std::vector<PathFn>& shapes, Rgb fill, double lw) {
    silhouetteGradient(cr, shapes, fill, fill, 0, 1, lw);
}

void silhouetteGradient(cairo_t* cr, const std::vector<PathFn>& shapes, Rgb top, Rgb bottom,
                        double y0, double y1, double lw) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& s : shapes) {
        s();
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, lw * 2);
        cairo_stroke(cr);
    }
    for (const auto& s : shapes) {
        s();
        fillGradientPreserve(cr, top, bottom, y0, y1);
        cairo_new_path(cr);
    }
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c, double lw) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeLine(cr, x0, y0, x1, y1, pal::ink, width + lw * 2);
    strokeLine(cr, x0, y0, x1, y1, c, width);
}

void pattern(cairo_t* cr, const std::string& kind, Rgb c, double alpha, double x0, double y0,
             double x1, double y1, double step) {
    if (kind.empty() || kind == "plain") return;
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    int row = 0;
    for (double y = y0; y <= y1; y += step, ++row) {
        if (kind == "stripes") {
            if (row % 2 == 0) cairo_rectangle(cr, x0, y, x1 - x0, step / 2);
            continue;
        }
        for (double x = x0 + (row % 2) * step / 2; x <= x1; x += step) {
            if (kind == "dots") {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, step * 0.17, 0, 2 * M_PI);
            } else if (kind == "hearts") {
                heartPath(cr, x, y, step * 0.42);
            } else if (kind == "stars") {
                starPath(cr, x, y, step * 0.26, step * 0.11, 5);
            } else if (kind == "flowers") {
                for (int p = 0; p < 5; ++p) {
                    double a = p * 2 * M_PI / 5;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x + step * 0.12 * std::cos(a), y + step * 0.12 * std::sin(a),
                              step * 0.09, 0, 2 * M_PI);
                }
            }
        }
    }
    setColor(cr, c, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void blob(cairo_t* cr, double cx, double cy, double r, double wobble, int seed) {
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 24; ++i) {
        double a = i * M_PI / 12, rr = r * (1 + wobble * std::sin(i * 1.7 + seed * 2.3));
        double x = cx + rr * 1.1 * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void bowAt(cairo_t* cr, double x, double y, double angleDeg, double s, Rgb c, double lw) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    cairo_scale(cr, s, s);
    auto loops = [&] {
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 18, -30, side * 50, -24, side * 48, 0);
            cairo_curve_to(cr, side * 50, 24, side * 18, 30, 0, 0);
            cairo_close_path(cr);
        }
    };
    silhouette(cr, {loops}, c, lw / s);
    for (int side : {-1, 1}) {
        strokeLine(cr, side * 10, 0, side * 32, -8, darker(c, 0.25), 3, 0.7);
        gloss(cr, side * 30, -10, 11, 6, 0.5);
    }
    ellipsePath(cr, 0, 0, 11, 13);
    inkFill(cr, lighter(c, 0.2), lw / s);
    cairo_restore(cr);
}

void beginGroupIn(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_push_group(cr);
}

void endGroup(cairo_t* cr, double alpha) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace girl

namespace {

using namespace girl;

// ---- variant tables ----------------------------------------------------------------------------

constexpr int kHairStyles = 6, kVariants = 10;

const Rgb kLensColors[kVariants] = {pal::iris, hex(0x4CAF50), pal::wood, pal::plum, pal::teal,
                                    pal::sky,  pal::pink,     pal::sun,  pal::grey, pal::lilac};

struct LipLook {
    Rgb c;
    double full;  // lip thickness
    bool sparkle;
};
const LipLook kLips[kVariants] = {
    {pal::lip, 1.0, false},    {pal::red, 1.1, false},      {pal::pink, 1.2, true},
    {pal::coral, 1.0, false},  {pal::plum, 1.15, false},    {pal::rose, 1.25, true},
    {pal::orange, 1.0, false}, {hex(0xD8436E), 1.3, false}, {pal::peach, 1.1, true},
    {pal::lilac, 1.2, true},
};

struct BrowLook {
    double thick, arch, tilt;
    Rgb c;
};
const BrowLook kBrows[kVariants] = {
    {5.5, 8, 0, hex(0x7A3E22)},  {7.5, 10, 2, hex(0x5C2E1A)}, {4, 12, -2, hex(0x7A3E22)},
    {6, 4, 4, hex(0x3B2A3F)},    {8.5, 9, 0, hex(0x3B2A3F)},  {5, 14, -4, hex(0xA8683A)},
    {6.5, 6, -3, hex(0xC9753F)}, {4.5, 10, 3, pal::plum},     {7, 12, 0, hex(0x8C5A3C)},
    {5.5, 7, 5, pal::ink},
};

struct LashLook {
    int count;
    double length, curl;
    Rgb c;
};
const LashLook kLashes[kVariants] = {
    {2, 10, 0.5, pal::ink}, {3, 12, 0.6, pal::ink},  {4, 13, 0.7, pal::ink},
    {5, 12, 0.8, pal::ink}, {3, 16, 0.9, pal::plum}, {4, 15, 0.5, pal::ocean},
    {5, 17, 1.0, pal::ink}, {3, 14, 1.1, pal::pink}, {4, 18, 0.8, pal::plum},
    {6, 14, 0.9, pal::ink},
};

struct Tint {
    Rgb c;
    bool sparkle;
};
const Tint kShadows[kVariants] = {
    {pal::lilac, false}, {pal::sky, false},   {pal::mint, true},  {pal::pink, false},
    {pal::sun, true},    {pal::coral, false}, {pal::plum, false}, {pal::teal, true},
    {pal::peach, false}, {pal::rose, true},
};
const Tint kBlushes[kVariants] = {
    {pal::cheek, false}, {pal::pink, false}, {pal::coral, false}, {pal::peach, false},
    {pal::rose, true},   {pal::red, false},  {pal::plum, false},  {pal::orange, true},
    {pal::lilac, true},  {pal::pink, true},
};

// ---- hair
// ----------------------------------------------------------------------------------------

Rgb hairColor(const Style& st) {
    Rgb c = st.hasColor ? st.color : pal::hair;
    return st.wet ? darker(c, 0.22) : c;
}

// The hair below the ears sways with the blower: a shear about the ear line.
void windShear(cairo_t* cr, const Style& st) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, st.wind * 0.3, 1, 0, 0);
    cairo_transform(cr, &m);
}

bool longStyle(const Style& st) { return st.style == 1 || st.style == 6; }

// The hair length below the ear line: cut hair ends above the shoulders.
double fallLength(const Style& st) { return st.cut && longStyle(st) ? 0.5 : 1.0; }

void crownPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -8, 122, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// The long fall of styles 1 and 6 (wavy when `wavy`), drawn with the current wind and length.
void fallPath(cairo_t* cr, const Style& st, bool wavy) {
    cairo_save(cr);
    windShear(cr, st);
    cairo_scale(cr, 1, fallLength(st));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -114, -30);
    if (wavy) {
        for (int i = 0; i < 4; ++i) {
            double y0 = -30 + i * 64;
            cairo_curve_to(cr, -150 - 10, y0 + 20, -132 + 10, y0 + 44, -150, y0 + 64);
        }
        for (int i = 0; i < 5; ++i) {
            double x0 = -150 + i * 60;
            cairo_curve_to(cr, x0 + 10, 250, x0 + 50, 250, x0 + 60, 226);
        }
        for (int i = 3; i >= 0; --i) {
            double y0 = -30 + i * 64;
            cairo_curve_to(cr, 150 - 10, y0 + 44, 132 + 10, y0 + 20, i == 0 ? 114 : 150, y0);
        }
    } else {
        cairo_curve_to(cr, -152, 40, -156, 140, -132, 222);
        cairo_curve_to(cr, -110, 238, -72, 236, -52, 214);
        cairo_curve_to(cr, -30, 196, 30, 196, 52, 214);
        cairo_curve_to(cr, 72, 236, 110, 238, 132, 222);
        cairo_curve_to(cr, 156, 140, 152, 40, 114, -30);
    }
    cairo_close_path(cr);
    cairo_restore(cr);
}

std::vector<PathFn> backShapes(cairo_t* cr, const Style& st) {
    std::vector<PathFn> s = {[cr] { crownPath(cr); }};
    switch (st.style) {
        case 1:
        case 6:
            s.push_back([cr, &st] { fallPath(cr, st, st.style == 6); });
            break;
        case 2:  // pigtails
            for (int side : {-1, 1})
                s.push_back([cr, &st, side] {
                    cairo_save(cr);
                    windShear(cr, st);
                    cairo_new_sub_path(cr);
                    cairo_move_to(cr, side * 104, -4);
                    cairo_curve_to(cr, side * 176, 20, side * 176, 130, side * 140, 190);
                    cairo_curve_to(cr, side * 128, 150, side * 112, 90, side * 100, 30);
                    cairo_close_path(cr);
                    cairo_restore(cr);
                });
            break;
        case 3:  // bob
            s.push_back([cr, &st] {
                cairo_save(cr);
                windShear(cr, st);
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -118, -30);
                cairo_curve_to(cr, -136, 20, -134, 80, -112, 104);
                cairo_curve_to(cr, -60, 118, 60, 118, 112, 104);
                cairo_curve_to(cr, 134, 80, 136, 20, 118, -30);
                cairo_close_path(cr);
                cairo_restore(cr);
            });
            break;
        case 4:  // high ponytail
            s.push_back([cr, &st] {
                cairo_save(cr);
                windShear(cr, st);
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 40, -118);
                cairo_curve_to(cr, 150, -150, 196, -40, 170, 60);
                cairo_curve_to(cr, 160, 110, 140, 150, 120, 170);
                cairo_curve_to(cr, 132, 100, 140, 0, 96, -60);
                cairo_close_path(cr);
                cairo_restore(cr);
            });
            break;
        case 5:  // bun
            s.push_back([cr] {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, -128, 52, 0, 2 * M_PI);
                cairo_close_path(cr);
            });
            break;
    }
    return s;
}

void strands(cairo_t* cr, const Style& st, Rgb c) {
    if (!longStyle(st)) return;
    cairo_save(cr);
    windShear(cr, st);
    cairo_scale(cr, 1, fallLength(st));
    for (int side : {-1, 1}) {
        cairo_move_to(cr, side * 118, 40);
        cairo_curve_to(cr, side * 130, 110, side * 124, 170, side * 110, 215);
    }
    cairo_restore(cr);
    setColor(cr, darker(c, 0.25), 0.6);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
}

void hairBack(cairo_t* cr, const Style& st) {
    Rgb c = hairColor(st);
    silhouetteGradient(cr, backShapes(cr, st), lighter(c, 0.12), darker(c, 0.1), -130, 240, st.lw);
    strands(cr, st, c);
    if (st.style == 5) gloss(cr, -14, -150, 26, 12, 0.4);
}

// The fringe edge from the right temple to the left one, by style.
void fringeEdge(cairo_t* cr, int style) {
    static const std::vector<std::pair<double, double>> straight = {
        {84, -14},  {66, -50},  {44, -30},  {24, -58},  {2, -36},
        {-20, -58}, {-42, -30}, {-64, -50}, {-84, -14}, {-104, 28}};
    static const std::vector<std::pair<double, double>> swept = {
        {80, -30}, {50, -56}, {20, -52}, {-10, -46}, {-40, -38}, {-70, -24}, {-92, -4}, {-104, 28}};
    static const std::vector<std::pair<double, double>> parted = {
        {80, -30}, {40, -60}, {8, -74}, {-8, -74}, {-40, -60}, {-80, -30}, {-104, 28}};
    static const std::vector<std::pair<double, double>> back = {{86, -40},  {50, -64},  {0, -72},
                                                                {-50, -64}, {-86, -40}, {-104, 28}};
    const auto& pts = style == 3 ? swept : style == 6 ? parted : style == 4 ? back : straight;
    double px = 104, py = 28;
    for (const auto& [x, y] : pts) {
        double mx = (px + x) / 2, my = (py + y) / 2;
        // Bow each edge slightly outwards for a soft, strand-like line.
        double nx = -(y - py), ny = x - px, len = std::hypot(nx, ny), b = 7;
        cairo_curve_to(cr, mx + nx / len * b, my + ny / len * b, mx + nx / len * b,
                       my + ny / len * b, x, y);
        px = x;
        py = y;
    }
}

void hairFront(cairo_t* cr, const Style& st) {
    Rgb c = hairColor(st);
    double lockEnd = st.style == 1 ? 172 : st.style == 6 ? 186 : st.style == 3 ? 84 : 40;
    if (st.cut && longStyle(st)) lockEnd = 96;
    auto locks = [&] {
        cairo_save(cr);
        windShear(cr, st);
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, side * 88, -10);
            cairo_curve_to(cr, side * 122, 50, side * 124, lockEnd - 50, side * 104, lockEnd);
            cairo_curve_to(cr, side * 96, lockEnd - 50, side * 92, 60, side * 78, 20);
            cairo_close_path(cr);
        }
        cairo_restore(cr);
    };
    auto cap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -104, 28);
        cairo_arc(cr, 0, 0, 108, 165 * M_PI / 180, 375 * M_PI / 180);
        fringeEdge(cr, st.style);
        cairo_close_path(cr);
    };
    silhouetteGradient(cr, {locks, cap}, lighter(c, 0.15), c, -110, lockEnd, st.lw);
    // Shine on the crown.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 88, 200 * M_PI / 180, 245 * M_PI / 180);
    setColor(cr, pal::white, st.wet ? 0.55 : 0.35);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 88, 258 * M_PI / 180, 268 * M_PI / 180);
    cairo_stroke(cr);
    if (st.wet) {
        // Wet hair clings in darker strands and drips.
        for (double x : {-70.0, -30.0, 20.0, 60.0}) {
            cairo_move_to(cr, x, -90);
            cairo_curve_to(cr, x - 6, -70, x + 6, -50, x, -30);
        }
        setColor(cr, darker(c, 0.3), 0.6);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        for (int side : {-1, 1}) {
            ellipsePath(cr, side * 106, lockEnd + 14, 5, 7);
            inkFill(cr, pal::skyLight, 1.5);
        }
    }
    // Style accessories.
    if (st.style == 2)
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, side * 108, 0, 13, 0, 2 * M_PI);
            inkFill(cr, pal::pink, st.lw * 0.8);
            gloss(cr, side * 108 - 3, -5, 7, 4, 0.6);
        }
    if (st.style == 4) {
        ellipsePath(cr, 92, -104, 18, 14);
        inkFill(cr, pal::sun, st.lw * 0.8);
    }
    if (st.style == 5) {
        roundRectPath(cr, -40, -92, 80, 14, 7);
        inkFill(cr, pal::mint, st.lw * 0.8);
    }
    if (st.bow) bowAt(cr, 66, -96, 22, 1.0, st.bowColor, st.lw);
}

// The part of the long hair the scissors take off, left (index 1) or right (index 2).
void clipping(cairo_t* cr, const Style& st) {
    Style full = st;
    full.cut = false;
    full.wind = 0;
    cairo_save(cr);
    double cutY = 0.5 * 222 - 10;
    cairo_rectangle(cr, st.index == 1 ? -200 : 0, cutY, 200, 300);
    cairo_clip(cr);
    silhouette(cr, {[&] { fallPath(cr, full, full.style == 6); }}, hairColor(st), st.lw);
    strands(cr, full, hairColor(st));
    cairo_restore(cr);
}

void towel(cairo_t* cr, const Style& st) {
    Rgb towelColor = st.hasColor ? st.color : pal::rose;
    auto wrap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -112, 6);
        cairo_curve_to(cr, -132, -90, -70, -142, 0, -142);
        cairo_curve_to(cr, 70, -142, 132, -90, 112, 6);
        cairo_curve_to(cr, 80, -30, 40, -44, 0, -44);
        cairo_curve_to(cr, -40, -44, -80, -30, -112, 6);
        cairo_close_path(cr);
    };
    auto knot = [&] { ellipsePath(cr, 70, -126, 36, 26); };
    silhouette(cr, {wrap, knot}, towelColor, st.lw);
    cairo_save(cr);
    wrap();
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        double y = -118 + i * 24;
        cairo_move_to(cr, -130, y + 30);
        cairo_curve_to(cr, -60, y - 8, 60, y - 8, 130, y + 30);
        setColor(cr, pal::white, 0.55);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_move_to(cr, 20, -140);
    cairo_curve_to(cr, 30, -110, 22, -80, 0, -50);
    setColor(cr, darker(towelColor, 0.3), 0.7);
    cairo_set_line_width(cr, st.lw * 1.2);
    cairo_stroke(cr);
    gloss(cr, -40, -112, 44, 16, 0.5);
}

// ---- body ------------------------------------------------------------------------------------

void eyeOpening(cairo_t* cr, int side) { ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx, kEyeRy); }

void torsoPath(cairo_t* cr, double hem) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -50, kShoulderY);
    cairo_curve_to(cr, -20, 128, 20, 128, 50, kShoulderY);
    cairo_curve_to(cr, 54, 150, 46, 176, 44, kWaistY);
    cairo_curve_to(cr, 50, 214, 56, 226, 56, hem);
    cairo_line_to(cr, -56, hem);
    cairo_curve_to(cr, -56, 226, -50, 214, -44, kWaistY);
    cairo_curve_to(cr, -46, 176, -54, 150, -50, kShoulderY);
    cairo_close_path(cr);
}

void head(cairo_t* cr, const Style& st) {
    auto ears = [&] {
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, side * kEarX, kEarY, 17, 0, 2 * M_PI);
        }
    };
    auto face = [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 100, 0, 2 * M_PI);
    };
    silhouette(cr, {ears, face}, pal::skin, st.lw);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * kEarX, kEarY, 8, 0, 2 * M_PI);
        setColor(cr, pal::skinShade);
        cairo_fill(cr);
    }
}

// Skin, a plain white vest and lilac shorts, with open eyes through which the eye white and the
// lens below show.
void body(cairo_t* cr, const Style& st) {
    double lw = st.lw;
    for (int side : {-1, 1}) limb(cr, side * kLegX, 260, side * 33, kAnkleY + 8, 27, pal::skin, lw);
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * 38, 428, 24, 14);
        inkFill(cr, pal::skin, lw);
    }
    // Arms first: the vest covers their tops.
    for (int side : {-1, 1}) {
        limb(cr, side * 56, 134, side * kHandX, kHandY - 10, 22, pal::skin, lw);
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * kHandX, kHandY, 15, 0, 2 * M_PI);
        inkFill(cr, pal::skin, lw);
    }
    torsoPath(cr, 280);
    inkFill(cr, lighter(pal::lilac, 0.2), lw);
    torsoPath(cr, 236);
    inkFillGradient(cr, pal::white, pal::lavender, kShoulderY, 236, lw);
    heartPath(cr, 0, 170, 22);
    inkFill(cr, pal::pink, lw * 0.6);
    strokeLine(cr, 0, 256, 0, 280, pal::ink, lw * 0.8, 0.6);
    roundRectPath(cr, -17, 80, 34, 44, 10);
    inkFill(cr, pal::skinShade, lw);
    head(cr, st);
    // Eye openings with their rims.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) {
        eyeOpening(cr, side);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (int side : {-1, 1}) {
        eyeOpening(cr, side);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, lw * 1.2);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, -5, 40);
    cairo_curve_to(cr, -2, 45, 2, 45, 5, 40);
    setColor(cr, pal::skinShade);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// A salon gown, a bath robe or the menu girls' party dress, over the body.
void wrap(cairo_t* cr, const Style& st, bool robe) {
    double lw = st.lw;
    Rgb c = robe ? pal::white : st.outfitColor;
    auto shape = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -34, 110);
        cairo_curve_to(cr, -90, 116, -150, 150, -160, 240);
        cairo_line_to(cr, -165, 460);
        cairo_line_to(cr, 165, 460);
        cairo_line_to(cr, 160, 240);
        cairo_curve_to(cr, 150, 150, 90, 116, 34, 110);
        cairo_curve_to(cr, 20, 122, -20, 122, -34, 110);
        cairo_close_path(cr);
    };
    silhouetteGradient(cr, {shape}, lighter(c, 0.3), robe ? pal::cream : c, 110, 300, lw);
    shape();
    cairo_save(cr);
    cairo_clip(cr);
    if (robe) {
        for (int side : {-1, 1}) {
            cairo_move_to(cr, side * 34, 108);
            cairo_curve_to(cr, side * 30, 170, side * 10, 210, 0, 260);
            setColor(cr, pal::mint);
            cairo_set_line_width(cr, 22);
            cairo_stroke(cr);
        }
        strokeLine(cr, 0, 250, 0, 470, pal::ink, lw, 0.35);
    } else {
        cairo_rectangle(cr, -170, 100, 340, 370);
        pattern(cr, "dots", pal::white, 0.6, -170, 150, 170, 460, 34);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -36, 106);
    cairo_curve_to(cr, -20, 126, 20, 126, 36, 106);
    cairo_curve_to(cr, 26, 134, -26, 134, -36, 106);
    cairo_close_path(cr);
    inkFill(cr, robe ? pal::mint : pal::white, lw * 0.8);
}

void outfit(cairo_t* cr, const Style& st, std::string& error) {
    if (st.outfit == "cape" || st.outfit == "robe") {
        wrap(cr, st, st.outfit == "robe");
    } else if (st.outfit == "dress") {
        Style d = st;
        d.layer = "dress";
        d.hasColor = true;
        d.color = st.outfitColor;
        drawWardrobe(cr, d, error);
        d.layer = "shoes";
        d.color = pal::pink;
        drawWardrobe(cr, d, error);
    }
}

// ---- eyes --------------------------------------------------------------------------------------

void eyeWhite(cairo_t* cr, const Style&) {
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx + 3, kEyeRy + 3);
        fillGradientPreserve(cr, hex(0xE6EEFF), pal::white, kEyeY - kEyeRy, kEyeY);
        cairo_new_path(cr);
    }
}

void lens(cairo_t* cr, const Style& st) {
    Rgb iris = st.hasColor ? st.color : kLensColors[st.variant - 1];
    for (int side : {-1, 1}) {
        double cx = side * kEyeX, cy = kEyeY + 3;
        ellipsePath(cr, cx, cy, 16, 19);
        setColor(cr, darker(iris, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        fillGradientPreserve(cr, darker(iris, 0.45), lighter(iris, 0.25), cy - 19, cy + 19);
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + 2, 8, 10);
        setColor(cr, darker(iris, 0.75));
        cairo_fill(cr);
        if (st.variant >= 7) {
            heartPath(cr, cx - 5, cy - 6, 12);
        } else {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx - 5, cy - 7, 5.5, 0, 2 * M_PI);
        }
        setColor(cr, pal::white);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 6, cy + 8, 2.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The upper arc of one eye opening, from the inner to the outer corner.
void upperArc(cairo_t* cr, int side, double grow, double from = 200, double to = 340) {
    cairo_save(cr);
    cairo_translate(cr, side * kEyeX, kEyeY);
    cairo_scale(cr, kEyeRx + grow, kEyeRy + grow);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, from * M_PI / 180, to * M_PI / 180);
    cairo_restore(cr);
}

void eyeUpper(cairo_t* cr, const Style& st) {
    for (int side : {-1, 1}) {
        upperArc(cr, side, 1, 190, 350);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, st.lw * 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        upperArc(cr, side, 10, 235, 305);
        setColor(cr, pal::skinShade);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void liner(cairo_t* cr, const Style& st) {
    Rgb c = st.hasColor ? st.color : pal::ink;
    for (int side : {-1, 1}) {
        upperArc(cr, side, 4, 205, 345);
        setColor(cr, c);
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // A little wing at the outer corner.
        double ox = side * (kEyeX + kEyeRx + 2), oy = kEyeY - 6;
        strokeLine(cr, ox, oy, ox + side * 8, oy - 6, c, 3.2);
    }
}

void lash(cairo_t* cr, const Style& st) {
    const LashLook& l = kLashes[st.variant - 1];
    Rgb c = st.hasColor ? st.color : l.c;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1})
        for (int i = 0; i < l.count; ++i) {
            // Lashes fan out along the outer half of the upper lid.
            double t = l.count == 1 ? 1 : static_cast<double>(i) / (l.count - 1);
            double a = (300 + 50 * t) * M_PI / 180;
            if (side < 0) a = M_PI - a;
            double x = side * kEyeX + (kEyeRx + 1) * std::cos(a);
            double y = kEyeY + (kEyeRy + 1) * std::sin(a);
            double dx = std::cos(a), dy = std::sin(a);
            double len = l.length * (0.75 + 0.35 * t);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + dx * len * 0.5, y + dy * len * 0.5,
                           x + dx * len + side * l.curl * 4, y + dy * len - l.curl * 3,
                           x + dx * len + side * l.curl * 6, y + dy * len - l.curl * 5);
            setColor(cr, c);
            cairo_set_line_width(cr, 3.6 - 1.2 * t);
            cairo_stroke(cr);
        }
}

void closedEye(cairo_t* cr, const Style& st) {
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx + st.lw * 1.3, kEyeRy + st.lw * 1.3);
        setColor(cr, pal::skin);
        cairo_fill(cr);
        double cx = side * kEyeX, cy = kEyeY + 6;
        cairo_move_to(cr, cx - 20, cy);
        cairo_curve_to(cr, cx - 10, cy + 14, cx + 10, cy + 14, cx + 20, cy);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, st.lw * 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        strokeLine(cr, cx + side * 20, cy, cx + side * 28, cy - 6, pal::ink, 4);
        strokeLine(cr, cx + side * 15, cy + 8, cx + side * 22, cy + 14, pal::ink, 3.5);
    }
}

void browPath(cairo_t* cr, const BrowLook& b, int side) {
    double x0 = side * 20, x1 = side * 74;
    cairo_move_to(cr, x0, kBrowY + b.tilt);
    cairo_curve_to(cr, side * 38, kBrowY - b.arch, side * 58, kBrowY - b.arch, x1,
                   kBrowY + 4 - b.tilt);
}

void brows(cairo_t* cr, const Style& st) {
    const BrowLook& b = kBrows[st.variant - 1];
    Rgb c = st.hasColor ? st.color : b.c;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        browPath(cr, b, side);
        setColor(cr, c);
        cairo_set_line_width(cr, b.thick);
        cairo_stroke(cr);
    }
}

// One stray hair sticking out of a brow, for the tweezers: index 1 to 3 from the outer end in.
void browHair(cairo_t* cr, const Style& st) {
    const BrowLook& b = kBrows[0];
    double t = 0.15 + 0.3 * (st.index - 1);
    double x = st.side * (74 - 54 * t), y = kBrowY - b.arch * 0.9 * std::sin(t * M_PI) + 2;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + st.side * 3, y - 8, x - st.side * 2, y - 14, x + st.side * 2, y - 20);
    setColor(cr, b.c);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// ---- mouth and cheeks --------------------------------------------------------------------------

void mouthOpening(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -20, kMouthY - 4);
    cairo_curve_to(cr, -12, kMouthY + 18, 12, kMouthY + 18, 20, kMouthY - 4);
    cairo_curve_to(cr, 8, kMouthY + 1, -8, kMouthY + 1, -20, kMouthY - 4);
    cairo_close_path(cr);
}

void lipsBack(cairo_t* cr, const Style& st) {
    mouthOpening(cr);
    inkFill(cr, hex(0xB8325A), st.lw * 0.6);
    ellipsePath(cr, 0, kMouthY + 10, 8, 4);
    setColor(cr, pal::rose);
    cairo_fill(cr);
    cairo_save(cr);
    mouthOpening(cr);
    cairo_clip(cr);
    roundRectPath(cr, -14, kMouthY - 4, 28, 6, 3);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_restore(cr);
}

void lips(cairo_t* cr, const Style& st) {
    const LipLook& l = kLips[st.variant - 1];
    Rgb c = st.hasColor ? st.color : l.c;
    double t = 4.5 * l.full;
    beginGroupIn(cr, -40, kMouthY - 30, 80, 70);
    auto outer = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -24, kMouthY - 5);
        cairo_curve_to(cr, -16, kMouthY - 8 - t, -6, kMouthY - 10 - t, 0, kMouthY - 5 - t);
        cairo_curve_to(cr, 6, kMouthY - 10 - t, 16, kMouthY - 8 - t, 24, kMouthY - 5);
        cairo_curve_to(cr, 16, kMouthY + 20 + t, -16, kMouthY + 20 + t, -24, kMouthY - 5);
        cairo_close_path(cr);
    };
    outer();
    inkFillGradient(cr, lighter(c, 0.15), darker(c, 0.12), kMouthY - 12, kMouthY + 22, st.lw * 0.6);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    mouthOpening(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    mouthOpening(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, st.lw * 0.6);
    cairo_stroke(cr);
    gloss(cr, 7, kMouthY + 14 + t * 0.5, 7, 2.5, 0.75);
    if (l.sparkle) {
        twinklePath(cr, -12, kMouthY + 14, 4);
        setColor(cr, pal::white, 0.95);
        cairo_fill(cr);
    }
    endGroup(cr, 1);
}

void blush(cairo_t* cr, const Style& st) {
    const Tint& b = kBlushes[st.variant - 1];
    Rgb c = st.hasColor ? st.color : b.c;
    for (int side : {-1, 1}) {
        if (st.variant == 10) {
            heartPath(cr, side * kCheekX, kCheekY, 26);
            setColor(cr, c, 0.55);
            cairo_fill(cr);
        } else {
            softEllipse(cr, side * kCheekX, kCheekY, 20 + st.variant % 3 * 2, 13, c, 0.7);
        }
        if (b.sparkle) {
            twinklePath(cr, side * (kCheekX + 10), kCheekY - 8, 5);
            setColor(cr, pal::white, 0.9);
            cairo_fill(cr);
        }
    }
}

// Colour on the lids, between the eye openings and the brows.
void shadow(cairo_t* cr, const Style& st) {
    const Tint& s = kShadows[st.variant - 1];
    Rgb c = st.hasColor ? st.color : s.c;
    beginGroupIn(cr, -90, kEyeY - 60, 180, 80);
    for (int side : {-1, 1}) {
        double cx = side * kEyeX;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - side * (kEyeRx + 4), kEyeY - 4);
        cairo_curve_to(cr, cx - side * kEyeRx, kEyeY - 46, cx + side * kEyeRx, kEyeY - 50,
                       cx + side * (kEyeRx + 14), kEyeY - 6);
        cairo_close_path(cr);
        fillGradientPreserve(cr, lighter(c, 0.35), c, kEyeY - 46, kEyeY);
        cairo_new_path(cr);
        if (s.sparkle)
            for (int i = 0; i < 3; ++i) {
                twinklePath(cr, cx - 10 + i * 10, kEyeY - 26 + (i % 2) * 5, 3.5);
                setColor(cr, pal::white, 0.9);
                cairo_fill(cr);
            }
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx + 2, kEyeRy + 2);
        cairo_fill(cr);
    }
    endGroup(cr, 0.9);
}

// ---- overlays: masks, dirt and spots on the face ---------------------------------------------

void maskMud(cairo_t* cr, const Style&) {
    Rgb mud = mix(pal::wood, pal::leaf, 0.3);
    const double spots[][3] = {
        {-62, 52, 17}, {-36, 78, 11}, {-70, 12, 10}, {-20, -2, 8}, {-8, 96, 9}};
    for (const auto& b : spots) {
        blob(cr, b[0], b[1], b[2], 0.1, static_cast<int>(b[0]));
        setColor(cr, darker(mud, 0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColor(cr, mud);
        cairo_fill(cr);
        ellipsePath(cr, b[0] - b[2] * 0.35, b[1] - b[2] * 0.35, b[2] * 0.3, b[2] * 0.2);
        setColor(cr, pal::white, 0.45);
        cairo_fill(cr);
    }
}

void maskClay(cairo_t* cr, const Style&) {
    auto half = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 4, -60);
        cairo_curve_to(cr, 60, -60, 97, -30, 97, 10);
        cairo_curve_to(cr, 97, 60, 60, 97, 4, 99);
        cairo_curve_to(cr, 12, 60, -4, 30, 8, 0);
        cairo_curve_to(cr, 16, -20, -2, -40, 4, -60);
        cairo_close_path(cr);
    };
    half();
    setColor(cr, lighter(pal::coral, 0.2), 0.95);
    cairo_fill(cr);
    cairo_save(cr);
    half();
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 0, -40 + i * 30);
        cairo_curve_to(cr, 30, -48 + i * 30, 60, -36 + i * 30, 100, -46 + i * 30);
        setColor(cr, pal::white, 0.25);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    ellipsePath(cr, kEyeX, kEyeY, kEyeRx + 6, kEyeRy + 6);
    cairo_fill(cr);
    ellipsePath(cr, 2, kMouthY + 6, 27, 17);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    half();
    setColor(cr, pal::coral);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A whole-face cream mask (color=), leaving the eyes and the mouth free.
void faceMask(cairo_t* cr, const Style& st) {
    Rgb c = st.hasColor ? st.color : pal::sky;
    beginGroupIn(cr, -100, -80, 200, 200);
    ellipsePath(cr, 0, 14, 90, 86);
    fillGradientPreserve(cr, lighter(c, 0.35), c, -72, 100);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, -100, -50 + i * 28);
        cairo_curve_to(cr, -40, -60 + i * 28, 40, -40 + i * 28, 100, -54 + i * 28);
    }
    setColor(cr, pal::white, 0.3);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx + 7, kEyeRy + 7);
        cairo_fill(cr);
    }
    ellipsePath(cr, 0, kMouthY + 6, 28, 18);
    cairo_fill(cr);
    endGroup(cr, 0.95);
}

// Grey-brown smudges all over the face, and the many little spots the pink mask takes away.
void dirt(cairo_t* cr, const Style&) {
    Rgb mud = mix(pal::wood, pal::grey, 0.45);
    // Smudges round the face: forehead, both cheeks, nose and chin.
    const double spots[][3] = {{-40, -56, 12}, {10, -64, 10}, {52, -50, 11}, {-76, 40, 13},
                               {-58, 66, 9},   {74, 44, 12},  {62, 70, 9},   {-14, 40, 8},
                               {20, 92, 9},    {-30, 88, 7},  {84, -10, 8},  {-86, -8, 8}};
    int seed = 0;
    for (const auto& s : spots) {
        blob(cr, s[0], s[1], s[2], 0.15, seed++);
        setColor(cr, mud, 0.55);
        cairo_fill(cr);
    }
}

void dots(cairo_t* cr, const Style&) {
    Rand rnd(std::string("dots"));
    for (int i = 0; i < 60; ++i) {
        double a = rnd.uniform(0, 2 * M_PI), r = rnd.uniform(20, 88);
        double x = r * std::cos(a), y = 12 + r * std::sin(a) * 0.85;
        if (std::hypot(std::fabs(x) - kEyeX, y - kEyeY) < 30 || std::hypot(x, y - kMouthY) < 26)
            continue;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, rnd.uniform(1.5, 3), 0, 2 * M_PI);
    }
    setColor(cr, hex(0x8C5A3C), 0.6);
    cairo_fill(cr);
}

void makeupOverlay(cairo_t* cr, const Style& st) {
    Style s = st;
    s.variant = 1;
    shadow(cr, s);
    s.variant = 2;
    blush(cr, s);
    s.variant = 2;
    lips(cr, s);
    starPath(cr, 70, -8, 9, 3.5, 4, -90);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
}

// ---- layers
// --------------------------------------------------------------------------------------

using LayerFn = void (*)(cairo_t*, const Style&);

struct LayerDef {
    LayerFn draw;
    int variants;  // 0: no variant=
};

void hairBoth(cairo_t* cr, const Style& st);
void everything(cairo_t* cr, const Style& st);

const std::map<std::string, LayerDef>& layers() {
    static const std::map<std::string, LayerDef> m = {
        {"hair-back", {hairBack, 0}},
        {"hair-front", {hairFront, 0}},
        {"hair", {hairBoth, 0}},
        {"clipping", {clipping, 0}},
        {"towel", {towel, 0}},
        {"body", {body, 0}},
        {"head", {head, 0}},
        {"eye-white", {eyeWhite, 0}},
        {"lens", {lens, kVariants}},
        {"eye-upper", {eyeUpper, 0}},
        {"liner", {liner, 0}},
        {"lash", {lash, kVariants}},
        {"closed-eye", {closedEye, 0}},
        {"brows", {brows, kVariants}},
        {"brow-hair", {browHair, 0}},
        {"lips-back", {lipsBack, 0}},
        {"lips", {lips, kVariants}},
        {"blush", {blush, kVariants}},
        {"shadow", {shadow, kVariants}},
        {"mask-mud", {maskMud, 0}},
        {"mask-clay", {maskClay, 0}},
        {"face-mask", {faceMask, 0}},
        {"dirt", {dirt, 0}},
        {"dots", {dots, 0}},
        {"makeup", {makeupOverlay, 0}},
        {"all", {everything, 0}},
    };
    return m;
}

// Front and back hair in one picture: the back hair only where the body does not cover it, for
// screens that show the hair as one sprite above the girl.
void hairBoth(cairo_t* cr, const Style& st) {
    beginGroupIn(cr, -260, -260, 520, 560);
    hairBack(cr, st);
    cairo_push_group(cr);
    body(cr, st);
    cairo_pattern_t* bodyMask = cairo_pop_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, bodyMask);
    cairo_pattern_destroy(bodyMask);
    // The eye openings are holes in the body; the head behind them is no hair either.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 100, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    hairFront(cr, st);
    endGroup(cr, 1);
}

// The whole girl, layers in the order the screens stack them.
void everything(cairo_t* cr, const Style& st) {
    if (!st.towel) hairBack(cr, st);
    eyeWhite(cr, st);
    Style plain = st;
    plain.hasColor = false;
    lens(cr, plain);
    // The body's open eyes are holes: drawn apart, so that they keep the eyes drawn below.
    beginGroupIn(cr, -300, -300, 600, 800);
    body(cr, st);
    std::string ignored;
    outfit(cr, st, ignored);
    endGroup(cr, 1);
    lipsBack(cr, st);
    lips(cr, plain);
    brows(cr, plain);
    if (st.eyesClosed) {
        closedEye(cr, st);
    } else {
        eyeUpper(cr, st);
        lash(cr, plain);
    }
    blush(cr, plain);
    if (st.towel)
        towel(cr, st);
    else
        hairFront(cr, st);
}

struct View {
    const char* name;
    double x0, y0, x1, y1;
    bool cutAtBottom;  // the body runs out of the picture's bottom edge
};

constexpr View kViews[] = {
    {"full", -160, -165, 160, 450, false},
    {"waist", -175, -165, 175, 285, true},
    {"bust", -155, -165, 155, 215, true},
    {"face", -140, -165, 140, 140, false},
};

struct Figure {
    const char* name;
    double x, y;  // the head centre, in the screen's character layer
    double unit;  // design points per girl unit
    double squash;
};

// Where the girl stands on each screen that shows her as layers. The character layers are all
// shown at 75 % height, so the pictures are drawn that much taller.
constexpr Figure kFigures[] = {
    {"closeup", 386, 617, 2.32, 0.75},  // hair salon and make-up: face and bust
    {"spa", 383, 694, 2.39, 0.75},      // spa: face and shoulders
    {"dressup", 376, 882, 1.30, 0.75},  // dress-up: the full figure
};

bool parseStyle(const Entry& e, Style& st, std::string& error) {
    st.layer = e.text("layer", "all");
    int variants = 0;
    if (auto it = layers().find(st.layer); it != layers().end()) {
        variants = it->second.variants;
    } else if (!(variants = wardrobeVariants(st.layer))) {
        error = "unknown girl layer '" + st.layer + "'";
        return false;
    }
    st.variant = e.integer("variant", 1);
    if (e.has("variant") && (variants == 0 || st.variant < 1 || st.variant > variants)) {
        error = variants
                    ? "variant must be 1 to " + std::to_string(variants) + " for layer " + st.layer
                    : "layer " + st.layer + " has no variants";
        return false;
    }
    st.style = e.integer("style", 1);
    if (st.style < 1 || st.style > kHairStyles) {
        error = "hair style must be 1 to " + std::to_string(kHairStyles);
        return false;
    }
    st.hasColor = e.has("color");
    if (!colorParam(e, "color", pal::hair, st.color, error)) return false;
    st.outfit = e.text("outfit", e.has("figure") || st.layer != "all" ? "none" : "dress");
    static const std::set<std::string> outfits = {"dress", "cape", "robe", "none"};
    if (!outfits.count(st.outfit)) {
        error = "unknown outfit '" + st.outfit + "' (dress, cape, robe, none)";
        return false;
    }
    if (!colorParam(e, "dress", pal::pink, st.outfitColor, error)) return false;
    st.bow = e.has("bow") ? e.text("bow") != "none" : !e.has("figure") && st.layer == "all";
    if (st.bow && !colorParam(e, "bow", pal::sky, st.bowColor, error)) return false;
    for (const char* key : {"wet", "cut"}) {
        std::string v = e.text(key, "no");
        if (v != "yes" && v != "no") {
            error = std::string(key) + "= must be yes or no";
            return false;
        }
    }
    st.wet = e.text("wet") == "yes";
    st.cut = e.text("cut") == "yes";
    st.wind = std::clamp(e.number("wind", 0), -1.0, 1.0);
    std::string side = e.text("side", "left");
    if (side != "left" && side != "right") {
        error = "side= must be left or right";
        return false;
    }
    st.side = side == "left" ? -1 : 1;
    st.oneSide = e.has("side");
    st.index = e.integer("index", 1);
    if (st.layer == "brow-hair" && (st.index < 1 || st.index > 3)) {
        error = "brow-hair index must be 1 to 3";
        return false;
    }
    if (st.layer == "clipping" && st.index != 1 && st.index != 2) {
        error = "clipping index must be 1 or 2";
        return false;
    }
    std::string eyes = e.text("eyes", "open");
    std::string hair = e.text("hair", "long");
    if ((eyes != "open" && eyes != "closed") || (hair != "long" && hair != "towel")) {
        error = "eyes= must be open or closed, hair= long or towel";
        return false;
    }
    st.eyesClosed = eyes == "closed";
    st.towel = hair == "towel";
    return true;
}

void drawLayer(cairo_t* cr, const Style& st, std::string& error) {
    if (auto it = layers().find(st.layer); it != layers().end())
        it->second.draw(cr, st);
    else
        drawWardrobe(cr, st, error);
    if (st.layer == "body") outfit(cr, st, error);
}

// Outlines stay at least 1.3 pixels wide however small the girl is drawn.
double outlineWidth(cairo_t* cr) {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    return std::max(3.0, 1.3 / dx);
}

// The edge of the picture that cuts the drawing, if any. Only the bottom edge may: the girl runs
// out of the bottom of close-ups.
const char* cutEdge(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    auto opaque = [&](int x, int y) {
        return (reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride)[x] >> 24) >
               24;
    };
    for (int x = 0; x < w; ++x)
        if (opaque(x, 0)) return "top";
    for (int y = 0; y < h; ++y) {
        if (opaque(0, y)) return "left";
        if (opaque(w - 1, y)) return "right";
    }
    return nullptr;
}

}  // namespace

bool drawGirlLayer(cairo_t* cr, const Entry& e, std::string& error) {
    girl::Style st;
    if (!parseStyle(e, st, error)) return false;
    st.lw = outlineWidth(cr);
    drawLayer(cr, st, error);
    return error.empty();
}

namespace {

// The box that a drawing covers, found on pixels (a painted group's extents would be its whole
// clip): `draw` is called with user space mapped so that the region (x, y, w, h) fills a raster
// at `scale` pixels per unit. False when it draws nothing there.
bool drawnBox(const std::function<void(cairo_t*)>& draw, double x, double y, double w, double h,
              double scale, double box[4]) {
    int pw = static_cast<int>(std::ceil(w * scale)), ph = static_cast<int>(std::ceil(h * scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -x, -y);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int x0 = pw, y0 = ph, x1 = -1, y1 = -1;
    for (int py = 0; py < ph; ++py) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(py) * stride);
        for (int px = 0; px < pw; ++px)
            if ((row[px] >> 24) > 8) {
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
            }
    }
    cairo_surface_destroy(s);
    if (x1 < 0) return false;
    box[0] = x + x0 / scale;
    box[1] = y + y0 / scale;
    box[2] = x + (x1 + 1) / scale;
    box[3] = y + (y1 + 1) / scale;
    return true;
}

}  // namespace

bool drawThumb(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    // One or more layers, joined by '+', drawn with the same choices.
    std::vector<Entry> parts;
    std::string list = e.text("layer", "all");
    for (size_t at = 0; at <= list.size();) {
        size_t plus = std::min(list.find('+', at), list.size());
        Entry part = e;
        part.params.erase("plate");
        part.params.erase("margin");
        part.params["layer"] = list.substr(at, plus - at);
        // variant= belongs to the layers that have variants (the lens, not the eye white).
        auto def = layers().find(part.params["layer"]);
        if (def != layers().end() && def->second.variants == 0) part.params.erase("variant");
        parts.push_back(std::move(part));
        at = plus + 1;
    }
    bool ok = true;
    double box[4];
    // The girl fits in 600 x 800 units round her head.
    bool drawn = drawnBox(
        [&](cairo_t* rc) {
            for (const Entry& part : parts) ok = ok && drawGirlLayer(rc, part, error);
        },
        -300, -300, 600, 800, 1, box);
    if (!ok) return false;
    if (!drawn) {
        error = "layer " + list + " draws nothing";
        return false;
    }
    double bx = box[0], by = box[1], bw = box[2] - box[0], bh = box[3] - box[1];
    if (e.has("plate")) {
        Rgb c;
        if (!colorParam(e, "plate", pal::white, c, error)) return false;
        itemPlate(cr, w, h, c);
    }
    double margin = std::clamp(e.number("margin", 0.1), 0.0, 0.4);
    double k = std::min(w * (1 - 2 * margin) / bw, h * (1 - 2 * margin) / bh);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -(bx + bw / 2), -(by + bh / 2));
    for (const Entry& part : parts) ok = ok && drawGirlLayer(cr, part, error);
    cairo_restore(cr);
    return ok;
}

bool checkGirl(const Entry& e, std::string& error) {
    girl::Style st;
    if (!parseStyle(e, st, error)) return false;
    if (e.has("figure")) {
        bool known = false;
        for (const auto& f : kFigures) known = known || e.text("figure") == f.name;
        if (!known) {
            error = "unknown figure '" + e.text("figure") + "' (closeup, spa, dressup)";
            return false;
        }
        if (e.numbers("at").size() != 2) {
            error = "a figure picture needs at=X,Y: where the screen puts its centre";
            return false;
        }
        if (e.has("view") || e.has("squash")) {
            error = "a figure fixes its own framing: no view= or squash=";
            return false;
        }
    } else {
        std::string viewName = e.text("view", "full");
        bool known = false;
        for (const auto& v : kViews) known = known || viewName == v.name;
        if (!known) {
            error = "unknown view '" + viewName + "' (full, waist, bust, face)";
            return false;
        }
    }
    return true;
}

double figureSquash(const std::string& figure) {
    for (const auto& f : kFigures)
        if (figure == f.name) return f.squash;
    return 1;
}

namespace {

// Maps girl units onto the picture: the figure's registration or the view's fit.
void registration(cairo_t* cr, double w, double h, const Entry& e) {
    double k, ky;
    if (e.has("figure")) {
        const Figure* f = &kFigures[0];
        for (const auto& fig : kFigures)
            if (e.text("figure") == fig.name) f = &fig;
        std::vector<double> at = e.numbers("at");
        double scale = e.number("scale", 1.0);
        // A layer point shows at the sprite's centre (at=) plus its offset times the scale.
        k = f->unit / scale;
        ky = k / f->squash;
        cairo_translate(cr, w / 2 + (f->x - at[0]) / scale, h / 2 - (f->y - at[1]) / scale);
    } else {
        const View* view = &kViews[0];
        for (const auto& v : kViews)
            if (e.text("view", "full") == v.name) view = &v;
        double squash = e.number("squash", 1.0);
        double vh = h * squash;  // drawn for display at `squash` times its height
        k = std::min(w / (view->x1 - view->x0), vh / (view->y1 - view->y0));
        ky = k / squash;
        double ty = view->cutAtBottom ? vh - k * view->y1 : vh / 2 - k * (view->y0 + view->y1) / 2;
        cairo_translate(cr, w / 2 - k * (view->x0 + view->x1) / 2, ty / squash);
    }
    cairo_scale(cr, k, ky);
}

// The smallest picture, centred where this one is, that holds the whole layer.
std::string neededSize(const Entry& e, const Style& st) {
    double w = e.width, h = e.height, box[4];
    std::string ignored;
    // Half a pixel is fine enough; the region reaches 1.5 pictures beyond every edge.
    drawnBox(
        [&](cairo_t* cr) {
            registration(cr, w, h, e);
            drawLayer(cr, st, ignored);
        },
        -1.5 * w, -1.5 * h, 4 * w, 4 * h, 0.5, box);
    int nw = static_cast<int>(std::ceil(2 * std::max(w / 2 - box[0], box[2] - w / 2))) + 4;
    int nh = static_cast<int>(std::ceil(2 * std::max(h / 2 - box[1], box[3] - h / 2))) + 4;
    return std::to_string(std::max(nw, e.width)) + "x" + std::to_string(std::max(nh, e.height));
}

}  // namespace

bool drawGirl(cairo_t* target, double w, double h, const Entry& e, std::string& error) {
    girl::Style st;
    if (!checkGirl(e, error) || !parseStyle(e, st, error)) return false;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = cairo_create(s);
    registration(cr, w, h, e);
    st.lw = outlineWidth(cr);
    drawLayer(cr, st, error);
    cairo_destroy(cr);
    const char* edge = error.empty() && e.has("figure") ? cutEdge(s) : nullptr;
    if (edge)
        error = "layer " + st.layer + " is cut by the picture's " + edge + " edge: it needs " +
                neededSize(e, st) + " at this at=";
    if (error.empty() && e.text("tone") == "grey") toGrey(s);
    if (error.empty()) {
        cairo_set_source_surface(target, s, 0, 0);
        cairo_paint(target);
    }
    cairo_surface_destroy(s);
    return error.empty();
}

}  // namespace assetgen
