// The activity rooms: full-screen backgrounds behind the girl. The girl stands in the middle,
// the tool panels cover the bottom (or the sides in the dress-up), so the decoration lives on the
// upper corners and the floor, and the middle stays calm.

#include <cmath>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

// Paints the base over the whole surface, so it has to run before anything else in the room. All
// stripes are gathered into one path and filled once. Each is half a step wide: a step of 48 gives
// bars 24 wide at x = 0, 48, 96 and so on.
void wallStripes(cairo_t* cr, double w, double vh, Rgb base, Rgb stripe, double step) {
    setColor(cr, base);
    cairo_paint(cr);
    for (double x = 0; x < w; x += step) cairo_rectangle(cr, x, 0, step / 2, vh);
    setColor(cr, stripe, 0.55);
    cairo_fill(cr);
}

// The box limits the positions handed to twinklePath, not the extent of the stars, so one may
// stick out past an edge. Every star advances the caller's `rnd`, which shifts whatever is taken
// from it afterwards.
void twinkles(cairo_t* cr, Rand& rnd, int n, double x0, double y0, double x1, double y1, Rgb c) {
    for (int i = 0; i < n; ++i) {
        twinklePath(cr, rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(7, 16));
        setColor(cr, c, 0.85);
        cairo_fill(cr);
    }
}

// The rectangle runs 200 units past `bottom`, so the floor continues below the visible band, while
// the gradient is spread over the visible part alone.
void floorBand(cairo_t* cr, double w, double y, double bottom, Rgb a, Rgb b, bool checks) {
    cairo_rectangle(cr, 0, y, w, bottom - y + 200);
    fillGradientPreserve(cr, a, b, y, bottom);
    // The gradient fill keeps its path. Without clearing it, the first check would be filled
    // together with the whole band.
    cairo_new_path(cr);
    if (checks)
        for (int i = 0; i * 48 < w; ++i)
            for (int j = 0; y + j * 40 < bottom + 40; ++j)
                if ((i + j) % 2) {
                    // Tiles with an odd i + j are whitened: (1, 0) and (0, 1) are, (0, 0) and (1,
                    // 1) keep the gradient. The last row starts above bottom + 40, so the lowest
                    // part of the overrun stays plain.
                    cairo_rectangle(cr, i * 48, y + j * 40, 48, 40);
                    setColor(cr, pal::white, 0.45);
                    cairo_fill(cr);
                }
    // Drawn last, so it covers the seam; half of its width of 8 lies over the wall.
    strokeLine(cr, 0, y, w, y, pal::white, 8, 0.8);
}

// A shelf of bottles and jars at (x, y), `n` items.
void shelf(cairo_t* cr, double x, double y, double width, int n) {
    const Rgb colors[] = {pal::pink, pal::mint, pal::sun, pal::sky, pal::coral, pal::lilac};
    roundRectPath(cr, x, y, width, 14, 7);
    inkFill(cr, pal::wood, 3);
    for (int i = 0; i < n; ++i) {
        // Centres the items in n equal slots. With width 200 and n = 4 they stand at x + 25, 75,
        // 125 and 175, and are 40, 54, 68 and 40 tall.
        double bx = x + width * (i + 0.5) / n, bh = 40 + 14 * (i % 3);
        roundRectPath(cr, bx - 14, y - bh, 28, bh, 9);
        inkFillGradient(cr, lighter(colors[i % 6], 0.3), colors[i % 6], y - bh, y, 3);
        // The neck starts 12 above the body but is 13 tall, so it overlaps by one unit and leaves
        // no gap.
        roundRectPath(cr, bx - 6, y - bh - 12, 12, 13, 3);
        inkFill(cr, pal::white, 2.5);
        gloss(cr, bx - 4, y - bh + 12, 5, 10, 0.6);
    }
}

// Five leaves fan out round a point 40 above `y`, about 20 degrees apart. Their lower tips reach
// just below that point, and the pot, drawn afterwards with its rim at y - 44, hides them.
void plant(cairo_t* cr, double x, double y) {
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, x, y - 40);
        cairo_rotate(cr, i * 0.35);
        ellipsePath(cr, 0, -44, 16, 46);
        // The path survives the restore, so the leaf stays rotated while inkFill works in the
        // room's own coordinates.
        cairo_restore(cr);
        // For i = -1 the remainder is -1, which still counts as true, so the colours alternate on
        // both sides of the middle.
        inkFill(cr, i % 2 ? pal::leaf : pal::grass, 3);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - 38, y - 44);
    cairo_line_to(cr, x + 38, y - 44);
    cairo_line_to(cr, x + 28, y + 20);
    cairo_line_to(cr, x - 28, y + 20);
    cairo_close_path(cr);
    inkFillGradient(cr, pal::coral, darker(pal::coral, 0.15), y - 44, y + 20, 3.5);
}

// A round mirror framed with light bulbs, centred at (cx, cy).
void vanityMirror(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipsePath(cr, cx, cy, rx + 30, ry + 30);
    inkFill(cr, pal::white, 5);
    ellipsePath(cr, cx, cy, rx, ry);
    inkFillGradient(cr, pal::skyLight, pal::white, cy - ry, cy + ry, 4);
    for (int i = 0; i < 14; ++i) {
        // Bulbs sit 15 outside the glass, in the middle of the 30-wide frame. With radius 11 they
        // stay inside it.
        double a = i * 2 * M_PI / 14;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + (rx + 15) * std::cos(a), cy + (ry + 15) * std::sin(a), 11, 0, 2 * M_PI);
        inkFill(cr, pal::lemon, 2.5);
    }
    cairo_move_to(cr, cx - rx * 0.5, cy - ry * 0.3);
    cairo_line_to(cr, cx - rx * 0.2, cy - ry * 0.6);
    setColor(cr, pal::white, 0.9);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
}

// `side` is 1 for a curtain hanging from the left edge and -1 for the right; it mirrors every x
// offset. The cloth is 120 wide at the top and drawn in to 40 at the bottom.
void curtain(cairo_t* cr, double x, double top, double bottom, int side, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + side * 120, top);
    cairo_curve_to(cr, x + side * 60, top + (bottom - top) * 0.4, x + side * 90,
                   top + (bottom - top) * 0.7, x + side * 40, bottom);
    cairo_line_to(cr, x, bottom);
    cairo_close_path(cr);
    inkFillGradient(cr, lighter(c, 0.2), c, top, bottom, 4);
    for (int i = 1; i < 4; ++i) {
        double fx = x + side * i * 26;
        strokeLine(cr, fx, top + 10, fx + side * 4, bottom - 40, darker(c, 0.2), 4, 0.5);
    }
}

void hangingClothes(cairo_t* cr, double w, double y) {
    strokeLine(cr, 30, y, w - 30, y, pal::wood, 10);
    const Rgb colors[] = {pal::sky, pal::mint, pal::lilac, pal::lemon, pal::rose, pal::coral};
    // Must not exceed the number of colours, because `i` indexes them directly.
    int n = 6;
    for (int i = 0; i < n; ++i) {
        double x = w * (i + 0.5) / n;
        cairo_new_sub_path(cr);
        // With y pointing down, π to 2π is the upper half of the circle: a hook whose top, at y -
        // 2, lies on the rail.
        cairo_arc(cr, x, y + 6, 8, M_PI, 2 * M_PI);
        setColor(cr, pal::grey);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 22, y + 16);
        cairo_line_to(cr, x + 22, y + 16);
        cairo_line_to(cr, x + 40, y + 110);
        cairo_line_to(cr, x - 40, y + 110);
        cairo_close_path(cr);
        inkFillGradient(cr, lighter(colors[i], 0.3), colors[i], y + 16, y + 110, 3);
    }
}

}  // namespace

// Every room paints its wall over the whole surface first and lays later parts on top, so the call
// order decides what covers what. An unknown scene returns false before anything is painted.
bool drawRoom(cairo_t* cr, double w, double vh, double top, double bottom, const std::string& scene,
              const std::string& seed) {
    Rand rnd(seed);
    // Heights are fractions of the visible band, so the decoration follows it: top 100 and bottom
    // 1100 put a shelf at 0.2 at y = 300. Walls use `vh` instead, to fill the canvas beyond the
    // band.
    double span = bottom - top;
    if (scene == "salon") {
        wallStripes(cr, w, vh, pal::lavender, pal::lilac, 48);
        shelf(cr, 30, top + span * 0.2, 200, 4);
        shelf(cr, w - 230, top + span * 0.2, 200, 4);
        twinkles(cr, rnd, 10, 20, top + 20, w - 20, top + span * 0.5, pal::white);
        plant(cr, 70, top + span * 0.78);
        plant(cr, w - 70, top + span * 0.78);
        floorBand(cr, w, top + span * 0.82, bottom, pal::rose, pal::pink, true);
    } else if (scene == "spa") {
        setColor(cr, pal::mint);
        cairo_paint(cr);
        for (double x = 0; x < w; x += 64) strokeLine(cr, x, 0, x, vh, pal::white, 4, 0.6);
        for (double y = 0; y < vh; y += 64) strokeLine(cr, 0, y, w, y, pal::white, 4, 0.6);
        for (int i = 0; i < 18; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, rnd.uniform(20, w - 20), rnd.uniform(top + 20, top + span * 0.6),
                      rnd.uniform(10, 30), 0, 2 * M_PI);
            setColor(cr, pal::white, 0.85);
            cairo_set_line_width(cr, 5);
            // Keeps the circle for the fill that follows, which also tints the inner half of the
            // ring.
            cairo_stroke_preserve(cr);
            setColor(cr, pal::skyLight, 0.3);
            cairo_fill(cr);
        }
        // Rolled towels and a candle on the side shelves.
        for (double x : {40.0, w - 190}) {
            roundRectPath(cr, x, top + span * 0.26, 150, 14, 7);
            inkFill(cr, pal::wood, 3);
            for (int i = 0; i < 3; ++i) {
                cairo_new_sub_path(cr);
                // A radius of 20, centred 20 above the shelf, makes each roll rest on it; a
                // spacing of 44 leaves 4 between rolls.
                cairo_arc(cr, x + 30 + i * 44, top + span * 0.26 - 20, 20, 0, 2 * M_PI);
                inkFill(cr, i % 2 ? pal::white : pal::rose, 3);
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + 30 + i * 44, top + span * 0.26 - 20, 8, 0, 2 * M_PI);
                setColor(cr, pal::ink, 0.25);
                cairo_fill(cr);
            }
        }
        plant(cr, 70, top + span * 0.8);
        plant(cr, w - 70, top + span * 0.8);
        floorBand(cr, w, top + span * 0.84, bottom, pal::teal, darker(pal::teal, 0.15), false);
    } else if (scene == "makeup") {
        setColor(cr, pal::blush);
        cairo_paint(cr);
        int row = 0;
        for (double y = 30; y < vh; y += 90, ++row)
            for (double x = 40 + (row % 2) * 45; x < w; x += 90) {
                // Odd rows shift by half the spacing of 90: x starts at 40, then 85, then 40
                // again.
                heartPath(cr, x, y, 24);
                setColor(cr, pal::white, 0.5);
                cairo_fill(cr);
            }
        vanityMirror(cr, w / 2, top + span * 0.42, w * 0.36, span * 0.3);
        twinkles(cr, rnd, 8, 20, top + 20, w - 20, top + span * 0.3, pal::white);
        floorBand(cr, w, top + span * 0.8, bottom, pal::white, pal::rose, false);
    } else if (scene == "dressup") {
        setColor(cr, pal::peach);
        cairo_paint(cr);
        for (double y = 0; y < vh; y += 56) strokeLine(cr, 0, y, w, y, pal::white, 3, 0.35);
        hangingClothes(cr, w, top + 30);
        // The curtains come after the clothes so that they cover the ends of the rail.
        curtain(cr, 0, top, top + span * 0.72, 1, pal::pink);
        curtain(cr, w, top, top + span * 0.72, -1, pal::pink);
        // Starts 30 below the hems, which hang at top + 140, and keeps in by the curtains' top
        // width of 120.
        twinkles(cr, rnd, 12, 120, top + 170, w - 120, top + span * 0.6, pal::white);
        // She stands on the rug: her feet are about 78 % down the screen.
        floorBand(cr, w, top + span * 0.72, bottom, pal::lilac, pal::plum, false);
        // The rug spans 0.74 to 0.84 of the band, so it lies wholly on the floor that begins at
        // 0.72 and must be drawn after it.
        ellipsePath(cr, w / 2, top + span * 0.79, w * 0.34, span * 0.05);
        inkFill(cr, pal::rose, 4);
        gloss(cr, w / 2, top + span * 0.775, w * 0.26, span * 0.02, 0.5);
    } else {
        return false;
    }
    return true;
}

}  // namespace assetgen
