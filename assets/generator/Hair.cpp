// The girl's hair: six styles, each a back layer (behind her head and body) and a front layer
// (the fringe and the locks over her shoulders), wet, cut or blown about; and the towel the spa
// wraps it in.

#include <cmath>

#include "Draw.h"
#include "GirlParts.h"

namespace assetgen::girl {

// Wet darkens whichever colour was chosen, the style's own or the default, so callers derive their
// highlights and shadows from the result and need no wet case of their own.
Rgb hairColor(const Style& st) {
    Rgb c = st.hasColor ? st.color : pal::hair;
    return st.wet ? darker(c, 0.22) : c;
}

// The hair below the ears sways with the blower: a shear about the ear line.
void windShear(cairo_t* cr, const Style& st) {
    // Maps x to x + 0.3 * wind * y: at wind 1 a tip at y 200 moves 60 units sideways, y 0 stays
    // put, and points above it lean the other way. It changes the transform of `cr`, so call it
    // between cairo_save and cairo_restore.
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, st.wind * 0.3, 1, 0, 0);
    cairo_transform(cr, &m);
}

// These are the two styles that `cut` affects; fallLength, strands and hairFront all ask here, so
// back and front shorten together.
bool longStyle(const Style& st) { return st.style == 1 || st.style == 6; }

// The hair length below the ear line: cut hair ends above the shoulders.
double fallLength(const Style& st) { return st.cut && longStyle(st) ? 0.5 : 1.0; }

// Reaches from y -130 to 114. The new sub-path keeps cairo from joining the arc to a point left by
// an earlier shape.
void crownPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -8, 122, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// The long fall of styles 1 and 6 (wavy when `wavy`), drawn with the current wind and length.
void fallPath(cairo_t* cr, const Style& st, bool wavy) {
    // Cairo's save and restore cover the transform but not the path, so the sheared and scaled
    // outline survives the restore below.
    cairo_save(cr);
    windShear(cr, st);
    // Set after the shear, so it acts on the points first: a cut tip goes from y 222 to 111, and
    // the wind then moves it by its new, shorter height.
    cairo_scale(cr, 1, fallLength(st));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -114, -30);
    if (wavy) {
        // Four waves of 64 units take the left side from y -30 to 226, five scallops of 60 cross
        // from x -150 to 150, and the last loop climbs back in reverse. The counts and steps must
        // agree or the outline gets a jump.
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
            // The last wave ends at x 114 rather than 150, mirroring the starting point at -114.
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

// Returns path builders that paint nothing themselves. They hold `st` by reference, so the Style
// must outlive the returned list. The crown comes first for every style, and a style number
// without a case gets the crown alone.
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
                // The hem's control points at y 118 pull its middle down to 114.5, about level
                // with the shoulders at 112.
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
        case 7:  // two buns on top
            for (int side : {-1, 1})
                s.push_back([cr, side] {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, side * 78, -104, 42, 0, 2 * M_PI);
                    cairo_close_path(cr);
                });
            break;
        case 8:  // a braid over her right shoulder
            s.push_back([cr, &st] {
                cairo_save(cr);
                windShear(cr, st);
                // Plaits are 30 apart but 40 tall, so neighbours overlap by 10 and merge into one
                // silhouette, while narrowing from 24 to 19 towards the end.
                for (int i = 0; i < 6; ++i) ellipsePath(cr, 104 + i * 3, 40 + i * 30, 24 - i, 20);
                cairo_restore(cr);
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
    // The transform is restored before stroking so that the pen stays round and 4.5 wide; under
    // the cut hair's scale it would be squashed along with the path.
    cairo_restore(cr);
    setColor(cr, darker(c, 0.25), 0.6);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
}

void hairBack(cairo_t* cr, const Style& st) {
    Rgb c = hairColor(st);
    // The gradient starts at -130, the top of the crown, and runs to 240, below the tips of the
    // long hair.
    silhouetteGradient(cr, backShapes(cr, st), lighter(c, 0.12), darker(c, 0.1), -130, 240, st.lw);
    strands(cr, st, c);
    if (st.style == 5) gloss(cr, -14, -150, 26, 12, 0.4);
    if (st.style == 7)
        for (int side : {-1, 1}) gloss(cr, side * 78 - 10, -124, 18, 8, 0.4);
    if (st.style == 8) {
        // The plaits' crossings, and a bobble at the end.
        cairo_save(cr);
        // The same shear as the braid in backShapes, so the crossings and bobble stay on the
        // plaits. Each crossing's midpoint is its plait's centre, for example (104, 40) for the
        // first.
        windShear(cr, st);
        for (int i = 0; i < 6; ++i)
            strokeLine(cr, 92 + i * 3, 30 + i * 30, 116 + i * 3, 50 + i * 30,
                       darker(hairColor(st), 0.3), 3, 0.7);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 120, 212, 10, 0, 2 * M_PI);
        inkFill(cr, pal::pink, st.lw * 0.8);
        cairo_restore(cr);
    }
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
    const auto& pts = style == 3 || style == 8 ? swept
                      : style == 6             ? parted
                      : style == 4             ? back
                                               : straight;
    // Must match the end of the cap's arc, since the first edge's midpoint and normal are worked
    // out from it.
    double px = 104, py = 28;
    for (const auto& [x, y] : pts) {
        double mx = (px + x) / 2, my = (py + y) / 2;
        // Bow each edge slightly outwards for a soft, strand-like line.
        double nx = -(y - py), ny = x - px, len = std::hypot(nx, ny), b = 7;
        // Both control points coincide, so an edge bulges by three quarters of b, 5.25 units. From
        // (104, 28) to (84, -14) the midpoint (94, 7) gives a control point near (100.3, 4). Two
        // equal neighbours in a table would make len zero.
        cairo_curve_to(cr, mx + nx / len * b, my + ny / len * b, mx + nx / len * b,
                       my + ny / len * b, x, y);
        px = x;
        py = y;
    }
}

void hairFront(cairo_t* cr, const Style& st) {
    Rgb c = hairColor(st);
    // The y of the lock tips; styles not named here get short tufts ending at 40. It also places
    // the gradient's lower end and the wet drips.
    double lockEnd = st.style == 1 ? 172 : st.style == 6 ? 186 : st.style == 3 ? 84 : 40;
    // Ends the front locks at 96, a little above the cut back hair's 111 and clear of the
    // shoulders at 112.
    if (st.cut && longStyle(st)) lockEnd = 96;
    auto locks = [&] {
        cairo_save(cr);
        // The shear covers the locks but not the cap, so the fringe keeps still in the wind.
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
        // With y down, 165 to 375 degrees passes over the top of the head. It ends at about
        // (104.3, 28), where fringeEdge takes over to lead back to the start.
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
        cairo_save(cr);
        // Clipping to the cap stops the strands at the fringe: they run down to y -30, but the
        // fringe's edge rises to -58 and higher in places, and they would cross the forehead.
        cap();
        cairo_clip(cr);
        for (double x : {-70.0, -30.0, 20.0, 60.0}) {
            cairo_move_to(cr, x, -90);
            cairo_curve_to(cr, x - 6, -70, x + 6, -50, x, -30);
        }
        setColor(cr, darker(c, 0.3), 0.6);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
        for (int side : {-1, 1}) {
            ellipsePath(cr, side * 106, lockEnd + 14, 5, 7);
            inkFill(cr, pal::skyLight, 1.5);
        }
    }
    // Style accessories.
    if (st.style == 2)
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            // At y 0 the wind shear moves nothing, so the bobbles meet the pigtails' roots at any
            // wind.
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
    if (st.style == 7)
        for (int side : {-1, 1}) {
            // About 103 units from the head's centre, just inside the cap's rim of 108, so each
            // band covers the place where a bun meets the head.
            ellipsePath(cr, side * 62, -82, 16, 8);
            inkFill(cr, pal::sky, st.lw * 0.8);
        }
    if (st.bow) bowAt(cr, 66, -96, 22, 1.0, st.bowColor, st.lw);
}

// The part of the long hair the scissors take off, left (index 1) or right (index 2): the hair
// as it was, less the cut hair, on one side and below the cut, as the picture of both layers
// shows it (the back hair only beside the body).
void clipping(cairo_t* cr, const Style& st) {
    Style whole = st;
    whole.cut = false;
    // Both drawings hang straight and differ in `cut` alone, so what remains after the subtraction
    // is the hair taken off.
    whole.wind = 0;
    Style cut = whole;
    cut.cut = true;
    beginGroupIn(cr, -260, -260, 520, 560);
    hairBoth(cr, whole);
    // The inner group finishes the cut hair as one picture before it is subtracted; the operator
    // is changed after that, so the hair itself is still painted normally.
    cairo_push_group(cr);
    hairBoth(cr, cut);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_paint(cr);
    // Above the cut line the two hairs differ only in slivers along the locks' edges.
    cairo_rectangle(cr, -260, -260, 520, 260 + 0.4 * 222);
    // Index 1 erases the right half and keeps the left; other values do the reverse. Both
    // rectangles wind the same way, so their overlap is filled, and thus erased, too.
    cairo_rectangle(cr, st.index == 1 ? 0 : -260, -260, 260, 560);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    endGroup(cr, 1);
}

void towel(cairo_t* cr, const Style& st) {
    Rgb towelColor = st.hasColor ? st.color : pal::rose;
    auto wrap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -kTowelSideX, kTowelSideY);
        cairo_curve_to(cr, -132, -90, -70, -142, 0, -142);
        cairo_curve_to(cr, 70, -142, 132, -90, kTowelSideX, kTowelSideY);
        // The lower edge follows towelEdgeY closely rather than exactly: at x 59 it is at -32.5
        // against -30.1. The control points at x ±80 have a fixed y, so they do not follow a
        // change of the landmarks.
        cairo_curve_to(cr, 80, -30, 40, kTowelBrimY, 0, kTowelBrimY);
        cairo_curve_to(cr, -40, kTowelBrimY, -80, -30, -kTowelSideX, kTowelSideY);
        cairo_close_path(cr);
    };
    auto knot = [&] { ellipsePath(cr, 70, -126, 36, 26); };
    silhouette(cr, {wrap, knot}, towelColor, st.lw);
    cairo_save(cr);
    wrap();
    cairo_clip(cr);
    // The stripes run out to x ±130, past the towel's lower corners, and the clip trims them to
    // its outline.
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

}  // namespace assetgen::girl
