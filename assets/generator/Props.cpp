// Props: the small objects around the girl (salon tools, spa tools, make-up, clothes). Each is
// drawn in its own nominal box and scaled to fit the picture, centred.

#include <cmath>
#include <functional>
#include <map>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

// One entry of the prop table. The draw function paints round the origin in the units of the w by
// h box, y growing downwards, and drawProp does the scaling. It receives the manifest entry for
// extra keys such as open=, the main colour, and the outline width in the same box units. The box
// only sets the scale and does not clip: a box larger than the artwork gives a smaller picture,
// and one that is too small lets the artwork run past the edge.
struct PropDef {
    double w, h;                                                    // nominal box
    std::function<void(cairo_t*, const Entry&, Rgb, double)> draw;  // centred at the origin
};

// The spine and the 14 teeth are one path, stroked as a whole and then filled as a whole, so no
// ink line shows where a tooth enters the spine. The teeth start at y -10, inside the spine that
// ends at -4. They are 6 wide at a step of 10.2, which leaves gaps of 4.2; two outlines of at
// least 2.2 each close such a gap, so it reads as a dark line.
void comb(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_rotate(cr, -12 * M_PI / 180);
    auto shape = [&] {
        roundRectPath(cr, -76, -30, 152, 26, 13);
        for (int i = 0; i < 14; ++i) roundRectPath(cr, -69 + i * 10.2, -10, 6, 36, 3);
    };
    shape();
    setColor(cr, pal::ink);
    // The stroke is centred on the path, so twice the wanted width is needed: the fill that
    // follows covers the inner half and leaves lw showing outside. The path has to be built again
    // for that fill because cairo_stroke clears it.
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    shape();
    setColor(cr, c);
    cairo_fill(cr);
    gloss(cr, -10, -22, 60, 6, 0.55);
    heartPath(cr, 58, -17, 14);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
}

// Draws two mirrored halves that cross at the pivot. With side 1 the blade swings up and the ring
// sits below; with side -1 it is the other way round, and that half lies on top. Anything but
// open=no gives open blades.
void scissors(cairo_t* cr, const Entry& e, Rgb c, double lw) {
    double open = e.text("open", "yes") == "no" ? 5 : 26;
    // The blades reach 92 to the left of the pivot and the rings only about 70 to the right, so
    // the pivot is moved right to bring the whole near the middle of the box.
    cairo_translate(cr, 14, 0);
    for (int side : {1, -1}) {
        cairo_save(cr);
        // Each half takes half of the opening angle: 26 degrees become 13 up and 13 down. The save
        // and restore round the loop body keep the second half from starting in the first one's
        // rotation.
        cairo_rotate(cr, side * open / 2 * M_PI / 180);
        // Blade pointing left from the pivot.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 8, side * 4);
        cairo_curve_to(cr, -20, side * -14, -60, side * -12, -92, 0);
        cairo_curve_to(cr, -60, side * 6, -20, side * 10, 8, side * 4);
        cairo_close_path(cr);
        inkFillGradient(cr, pal::white, pal::silver, -14, 14, lw);
        // Handle ring on the far side of the pivot.
        cairo_move_to(cr, 4, 0);
        cairo_line_to(cr, 30, side * 14);
        setColor(cr, pal::ink);
        // Bar and ring are both inked before either is coloured. Finishing one before the other
        // would leave an ink line across the joint.
        cairo_set_line_width(cr, 10 + lw * 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 46, side * 22, 17, 0, 2 * M_PI);
        cairo_set_line_width(cr, 11 + lw * 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 4, 0);
        cairo_line_to(cr, 30, side * 14);
        setColor(cr, c);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 46, side * 22, 17, 0, 2 * M_PI);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
    inkFill(cr, pal::sun, lw * 0.8);
}

// Painted from the handle towards the tip, each part overlapping the one before: the metal band
// hides the handle's end, and the bristles start at y 22, inside the band that ends at 24. The
// entry's colour goes only to the dipped tip, while wood, metal and bristles keep fixed colours.
void maskBrush(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_rotate(cr, 35 * M_PI / 180);
    roundRectPath(cr, -8, -54, 16, 66, 8);
    inkFillGradient(cr, lighter(pal::wood, 0.3), pal::wood, -54, 12, lw);
    roundRectPath(cr, -11, 8, 22, 16, 3);
    inkFillGradient(cr, pal::white, pal::silver, 8, 24, lw);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -12, 22);
    cairo_line_to(cr, 12, 22);
    cairo_curve_to(cr, 16, 40, 10, 54, 0, 58);
    cairo_curve_to(cr, -10, 54, -16, 40, -12, 22);
    cairo_close_path(cr);
    inkFill(cr, pal::cream, lw);
    cairo_new_sub_path(cr);
    // The dipped part begins about as wide as the bristles are at y 38 and ends at their point, y
    // 58. It is filled without an outline of its own, so it reads as a coating on the bristles and
    // not as another piece.
    cairo_move_to(cr, -13, 38);
    cairo_curve_to(cr, -6, 42, 6, 42, 13, 38);
    cairo_curve_to(cr, 10, 50, 6, 56, 0, 58);
    cairo_curve_to(cr, -6, 56, -10, 50, -13, 38);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// A water drop with its point at y - s and its round bottom at y + 0.7 s, so s = 8 at y = 18 spans
// 10 to 23.6. The colour is fixed to sky and does not follow the shower's colour.
void drop(cairo_t* cr, double x, double y, double s, double lw) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.7, y - s * 0.1, x + s * 0.6, y + s * 0.7, x, y + s * 0.7);
    cairo_curve_to(cr, x - s * 0.6, y + s * 0.7, x - s * 0.7, y - s * 0.1, x, y - s);
    cairo_close_path(cr);
    inkFill(cr, pal::sky, lw * 0.6);
}

// A shower handle from (x0, y0) to (x1, y1).
void showerHandle(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double lw) {
    // The first pass lays the ink, the second the colour on top, narrower by lw on each side.
    // Stroking a line twice gives the round ends an even outline without building a closed shape.
    for (bool ink : {true, false}) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        setColor(cr, ink ? pal::ink : c);
        cairo_set_line_width(cr, ink ? 16 + lw * 2 : 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// The shower head at the origin, its face (where the water comes out) on the lower side.
void showerHead(cairo_t* cr, double lw) {
    ellipsePath(cr, 0, 0, 34, 22);
    inkFillGradient(cr, pal::white, pal::silver, -22, 22, lw);
    ellipsePath(cr, 0, 4, 26, 13);
    setColor(cr, pal::skyLight);
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // Without a new sub-path cairo_arc would join each hole to the previous one with a
            // straight line, and the fill would turn the dots into wedges. The second row is
            // shifted by 4.5, half the step of 9, which staggers the holes.
            cairo_new_sub_path(cr);
            cairo_arc(cr, i * 9 + j * 4.5, j * 7, 2, 0, 2 * M_PI);
        }
    setColor(cr, pal::ocean);
    cairo_fill(cr);
}

// The order is drops, handle, head, so the head covers the handle's upper end: the point 4,2 falls
// inside the head's ellipse, which is centred at -10,-12. The entry's colour tints the handle
// only.
void shower(cairo_t* cr, const Entry&, Rgb c, double lw) {
    for (auto [x, y, s] : {std::tuple{-36.0, 18.0, 8.0},
                           {-20.0, 34.0, 7.0},
                           {-46.0, 40.0, 6.0},
                           {-8.0, 44.0, 6.0},
                           {-30.0, 50.0, 5.0}})
        drop(cr, x, y, s, lw);
    showerHandle(cr, 44, 46, 4, 2, c, lw);
    cairo_save(cr);
    cairo_translate(cr, -10, -12);
    cairo_rotate(cr, -40 * M_PI / 180);
    showerHead(cr, lw);
    cairo_restore(cr);
}

// The shower in the hand, placed for the screen rather than centred: the finger holds the end of
// the handle at anchor= (fractions of the box from its bottom-left corner, as sprites anchor),
// and the water the screen lets fall water=X,Y points right of and above that point starts at
// the head's face. The screen shows the picture at squash= of its height, so the head's height
// above the grip is drawn that much taller; scale= draws the shower that many times its size.
bool heldShower(cairo_t* cr, double w, double h, const Entry& e, Rgb c, std::string& error) {
    // Used by drawProp in place of the table's shower when water= is given. It works in picture
    // coordinates from the top-left corner and takes its size from scale=, not from the nominal
    // box. All checks come before the first drawing call, so a rejected entry leaves the surface
    // untouched.
    std::vector<double> anchor = e.numbers("anchor"), water = e.numbers("water");
    double squash = e.number("squash", 1), scale = e.number("scale", 1);
    if (anchor.size() != 2 || water.size() != 2 || squash <= 0 || scale <= 0) {
        error = "a held shower needs anchor=X,Y water=X,Y and a positive squash= and scale=";
        return false;
    }
    const double k = 1.8 * scale, lw = 2.2;
    // The anchor counts upwards from the bottom while cairo counts downwards, hence the 1 - Y.
    // With h = 200, an anchor Y of 0.25 puts the grip at 150.
    double gripX = anchor[0] * w, gripY = (1 - anchor[1]) * h;
    // Dividing by squash cancels the flattening on screen: water Y = 100 at squash 0.5 is drawn
    // 200 above the grip and is seen 100 above it.
    double waterX = gripX + water[0], waterY = gripY - water[1] / squash;
    // The face's lower rim sits on the water's start.
    double headX = waterX, headY = waterY - 17 * k;
    // The limits follow from showerHead. Its lower rim lies 17 units below its centre (4 + 13),
    // and its top 22 above plus the outline, about 42 units in all; sideways it takes 34 plus the
    // outline, about 36. At scale 1 the 20 on the left leaves room for the handle's half width, (8
    // + 2.2) * 1.8 = 18.4. Changing the head's ellipses means changing these numbers and the 17
    // above.
    if (gripX < 20 || waterY - 42 * k < 0 || headX + 36 * k > w || gripY > h) {
        error = "the held shower does not fit its box";
        return false;
    }
    cairo_save(cr);
    cairo_scale(cr, k, k);
    // The matrix is already scaled by k, so picture positions are divided by k. The handle ends 8
    // left of and 4 below the head's centre, where the head, drawn next, hides its end.
    showerHandle(cr, gripX / k, gripY / k, headX / k - 8, headY / k + 4, c, lw);
    cairo_translate(cr, headX / k, headY / k);
    cairo_rotate(cr, -8 * M_PI / 180);
    showerHead(cr, lw);
    cairo_restore(cr);
    return true;
}

// Only the tube is tilted; the restore brings the hand back upright. The hand is drawn last so
// that it covers the lower part of the case, and the cuff in turn covers the bottom of the fist.
void lipstickHand(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_save(cr);
    cairo_rotate(cr, 28 * M_PI / 180);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -9, -10);
    cairo_line_to(cr, -9, -40);
    cairo_line_to(cr, 9, -52);
    cairo_line_to(cr, 9, -10);
    cairo_close_path(cr);
    inkFill(cr, c, lw);
    roundRectPath(cr, -13, -14, 26, 16, 3);
    inkFillGradient(cr, pal::lemon, pal::sun, -14, 2, lw);
    roundRectPath(cr, -12, 0, 24, 40, 4);
    inkFillGradient(cr, pal::rose, pal::pink, 0, 40, lw);
    cairo_restore(cr);
    // The hand closes round the tube from below.
    auto fist = [&] {
        roundRectPath(cr, -26, 10, 50, 40, 18);
        ellipsePath(cr, -24, 14, 11, 15);
    };
    // Palm and thumb are stroked together and then filled together, which removes the ink line
    // where they overlap. The finger lines are added afterwards in the skin's shade.
    fist();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    fist();
    setColor(cr, pal::skin);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) strokeLine(cr, -8 + i * 11, 16, -8 + i * 11, 28, pal::skinShade, 3);
    roundRectPath(cr, -30, 40, 58, 14, 6);
    inkFill(cr, pal::white, lw);
}

// Built from back to front: the handle first, so that the body, starting at y -14, hides its ends
// at y -12, then the body, the flap and the clasp. One colour gives all the shades: the handle is
// darker, the flap lighter than the body.
void bag(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from pi to two pi run over the top, so this is the upper
    // half circle.
    cairo_arc(cr, 0, -12, 22, M_PI, 2 * M_PI);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 7 + lw * 2);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -12, 22, M_PI, 2 * M_PI);
    setColor(cr, darker(c, 0.15));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -28, -14);
    cairo_line_to(cr, 28, -14);
    cairo_line_to(cr, 36, 38);
    cairo_curve_to(cr, 20, 44, -20, 44, -36, 38);
    cairo_close_path(cr);
    inkFillGradient(cr, lighter(c, 0.3), c, -14, 42, lw);
    cairo_new_sub_path(cr);
    // The flap shares the body's top edge and is 30 wide to each side at y 6, where the body is
    // about 31, so it stays within the sides. Its lower edge sags to y 12 in the middle, and the
    // clasp at y 9 with radius 5 sits across it.
    cairo_move_to(cr, -28, -14);
    cairo_line_to(cr, 28, -14);
    cairo_line_to(cr, 30, 6);
    cairo_curve_to(cr, 10, 14, -10, 14, -30, 6);
    cairo_close_path(cr);
    inkFill(cr, lighter(c, 0.45), lw * 0.8);
    heartPath(cr, 0, 24, 16);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 9, 5, 0, 2 * M_PI);
    inkFill(cr, pal::sun, lw * 0.6);
}

// The hook and the wooden bar go first; the dress hangs over them, and the bar's ends at 46 stay
// visible beyond the shoulders at 28.
void dressHanger(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -84, 10, M_PI, 2.2 * M_PI);
    cairo_move_to(cr, 0, -74);
    cairo_line_to(cr, 0, -70);
    setColor(cr, pal::grey);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, -46, -58);
    cairo_line_to(cr, 0, -72);
    cairo_line_to(cr, 46, -58);
    setColor(cr, pal::wood);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    auto dress = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -28, -64);
        cairo_curve_to(cr, -12, -50, 12, -50, 28, -64);
        cairo_line_to(cr, 24, -8);
        cairo_curve_to(cr, 40, 20, 54, 56, 58, 90);
        // The hem is four scallops of 29 each, running from 58 back to -58. The count and the step
        // must keep adding up to 116, or the left side of the skirt would start from the wrong
        // place.
        for (int i = 0; i < 4; ++i) {
            double x0 = 58 - i * 29, x1 = x0 - 29;
            cairo_curve_to(cr, x0 - 6, 102, x1 + 6, 102, x1, 90);
        }
        cairo_curve_to(cr, -54, 56, -40, 20, -24, -8);
        cairo_close_path(cr);
    };
    dress();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    dress();
    // The path is kept after this fill because the clip below uses it to hold the dots inside the
    // dress. A cairo clip can only be narrowed, so the save and restore are what let the belt and
    // the twinkle be drawn unclipped.
    fillGradientPreserve(cr, lighter(c, 0.3), c, -64, 100);
    cairo_save(cr);
    cairo_clip(cr);
    for (int row = 0; row < 5; ++row)
        for (int i = -3; i <= 3; ++i) {
            cairo_new_sub_path(cr);
            // Odd rows move by 11, half the step of 22, so the dots alternate. The rows are wider
            // than the skirt on purpose; the clip cuts off what lies outside.
            cairo_arc(cr, i * 22 + (row % 2) * 11, 10 + row * 20, 4, 0, 2 * M_PI);
        }
    setColor(cr, pal::white, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    roundRectPath(cr, -27, -16, 54, 12, 6);
    inkFill(cr, pal::white, lw * 0.7);
    twinklePath(cr, 34, -40, 10);
    setColor(cr, pal::sun);
    cairo_fill(cr);
}

// A vertical bottle with a cap, centred; `neck` narrows the top.
void bottle(cairo_t* cr, double w, double h, double neck, Rgb c, Rgb cap, double lw) {
    // The shoulder takes 34 units below the top and the rounded base 12 above the bottom, so h
    // must be at least 46, and w at least 32, for the outline not to cross itself. The cap rises
    // 18 above h / 2, which callers have to count in: a height of 120 reaches from -78 to 60.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -neck / 2, -h / 2);
    cairo_line_to(cr, neck / 2, -h / 2);
    cairo_curve_to(cr, neck / 2, -h / 2 + 16, w / 2, -h / 2 + 14, w / 2, -h / 2 + 34);
    cairo_line_to(cr, w / 2, h / 2 - 12);
    cairo_curve_to(cr, w / 2, h / 2, w / 2 - 12, h / 2, w / 2 - 16, h / 2);
    cairo_line_to(cr, -w / 2 + 16, h / 2);
    cairo_curve_to(cr, -w / 2 + 12, h / 2, -w / 2, h / 2, -w / 2, h / 2 - 12);
    cairo_line_to(cr, -w / 2, -h / 2 + 34);
    cairo_curve_to(cr, -w / 2, -h / 2 + 14, -neck / 2, -h / 2 + 16, -neck / 2, -h / 2);
    cairo_close_path(cr);
    inkFillGradient(cr, lighter(c, 0.35), c, -h / 2, h / 2, lw);
    roundRectPath(cr, -neck / 2 - 3, -h / 2 - 18, neck + 6, 20, 5);
    inkFillGradient(cr, lighter(cap, 0.3), cap, -h / 2 - 18, -h / 2, lw);
    gloss(cr, -w * 0.2, 0, w * 0.12, h * 0.3, 0.5);
}

// A white label centred on x = 0 and on the given y. The heart takes its size from the label's
// height, so a wide label does not stretch it.
void heartLabel(cairo_t* cr, double y, double w, double h, double lw) {
    roundRectPath(cr, -w / 2, y - h / 2, w, h, 8);
    inkFill(cr, pal::white, lw * 0.7);
    heartPath(cr, 0, y, h * 0.6);
    setColor(cr, pal::pink);
    cairo_fill(cr);
}

// Outlines the shapes together, then fills them with one gradient.
void outlined(cairo_t* cr, const std::function<void()>& shapes, Rgb top, Rgb bottom, double y0,
              double y1, double lw) {
    // The callback runs twice, since the stroke clears the path, so it may only add to the path
    // and must not paint. Outlining everything before filling makes overlapping parts look like
    // one piece.
    shapes();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    shapes();
    fillGradientPreserve(cr, top, bottom, y0, y1);
    // The fill keeps its path; dropping it here stops the next shape from being joined to this
    // one.
    cairo_new_path(cr);
}

// The pump is drawn before the bottle, so the cap, which starts at y -78, covers the foot of the
// pump's stem, which reaches down to -70.
void shampoo(cairo_t* cr, const Entry&, Rgb c, double lw) {
    roundRectPath(cr, -6, -86, 12, 16, 3);
    inkFill(cr, pal::white, lw);
    roundRectPath(cr, -6, -96, 36, 12, 5);
    inkFill(cr, pal::white, lw);
    bottle(cr, 70, 120, 26, c, pal::white, lw);
    heartLabel(cr, 14, 50, 34, lw);
}

// The ellipse on the jar's top edge shows the cream from above. The three swirls are 18 apart with
// a radius of 12, so they overlap and fill as one white mass without lines between them.
void creamJar(cairo_t* cr, const Entry&, Rgb c, double lw) {
    roundRectPath(cr, -60, -20, 120, 56, 16);
    inkFillGradient(cr, lighter(c, 0.3), c, -20, 36, lw);
    ellipsePath(cr, 0, -20, 60, 16);
    inkFill(cr, pal::cream, lw);
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, -18 + i * 18, -24 + (i % 2) * 4, 12, 0, 2 * M_PI);
    }
    setColor(cr, pal::white);
    cairo_fill(cr);
    heartLabel(cr, 12, 60, 26, lw);
}

// The barrel and the handle go through outlined as one silhouette, then the nozzle covers the
// barrel's right end. The three bars of the vent are short enough to stay inside its circle of
// radius 18.
void blowDryer(cairo_t* cr, const Entry&, Rgb c, double lw) {
    outlined(
        cr,
        [&] {
            roundRectPath(cr, -70, -36, 110, 60, 30);
            // The save and restore undo only the matrix. Points already added to a cairo path stay
            // where they were placed, so the tilted handle remains part of the silhouette after
            // the restore.
            cairo_save(cr);
            cairo_translate(cr, 0, 20);
            cairo_rotate(cr, 0.25);
            roundRectPath(cr, -14, -6, 28, 70, 12);
            cairo_restore(cr);
        },
        lighter(c, 0.35), c, -36, 90, lw);
    roundRectPath(cr, 30, -30, 28, 48, 10);
    inkFill(cr, pal::silver, lw);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -40, -6, 18, 0, 2 * M_PI);
    inkFill(cr, pal::white, lw * 0.8);
    for (int i = 0; i < 3; ++i) strokeLine(cr, -50 + i * 10, -16, -50 + i * 10, 4, pal::grey, 3);
    gloss(cr, -20, -26, 34, 7, 0.55);
}

// The parts run from the top down, each covering the lower edge of the one before. sprayCan draws
// this same can and places its mist by the spout's opening at -27,-74.5, so moving the spout means
// moving the mist as well.
void hairSpray(cairo_t* cr, const Entry&, Rgb c, double lw) {
    // The pump button with its spout pointing left, where the mist comes out.
    roundRectPath(cr, -30, -80, 24, 11, 3);
    inkFill(cr, pal::silver, lw);
    roundRectPath(cr, -10, -86, 20, 22, 4);
    inkFill(cr, pal::silver, lw);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -27, -74.5, 2.6, 0, 2 * M_PI);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    roundRectPath(cr, -26, -66, 52, 24, 8);
    inkFill(cr, pal::white, lw);
    roundRectPath(cr, -32, -46, 64, 124, 16);
    inkFillGradient(cr, lighter(c, 0.35), c, -46, 78, lw);
    starPath(cr, 0, 16, 20, 9, 5);
    inkFill(cr, pal::white, lw * 0.6);
    gloss(cr, -14, 10, 8, 40, 0.5);
}

// The handle is drawn first and reaches up to y 10, under the head that ends at y 16, so the joint
// is hidden. The white pad is inset by 10 all round and leaves a rim in the entry's colour.
void hairBrush(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_rotate(cr, -0.5);
    roundRectPath(cr, -12, 10, 24, 80, 12);
    inkFillGradient(cr, lighter(c, 0.3), c, 10, 90, lw);
    ellipsePath(cr, 0, -34, 40, 50);
    inkFill(cr, c, lw);
    ellipsePath(cr, 0, -34, 30, 40);
    inkFill(cr, pal::white, lw * 0.6);
    for (int i = -2; i <= 2; ++i)
        for (int j = -3; j <= 3; ++j) {
            if (i * i * 16 + j * j * 9 > 200) continue;
            cairo_new_sub_path(cr);
            cairo_arc(cr, i * 10, -34 + j * 10, 2.5, 0, 2 * M_PI);
        }
    setColor(cr, pal::ink, 0.6);
    cairo_fill(cr);
}

// An open hand, palm towards the viewer, as if rubbing.
void rubHand(cairo_t* cr, const Entry&, Rgb c, double lw) {
    outlined(
        cr,
        [&] {
            // The distance from 1.5 shortens the outer fingers: the offsets are 12, 4, 4 and 12,
            // which puts the tips at -48, -56, -56 and -48. The nail highlights below repeat the
            // formula and must change with it. The gaps of 2 between fingers are narrower than
            // their outlines, so they become single ink lines.
            for (int i = 0; i < 4; ++i)
                roundRectPath(cr, -39 + i * 20, -60 + std::fabs(i - 1.5) * 8, 18, 60, 9);
            cairo_save(cr);
            cairo_translate(cr, -46, 10);
            cairo_rotate(cr, -0.7);
            roundRectPath(cr, -10, -30, 20, 50, 10);
            cairo_restore(cr);
            roundRectPath(cr, -42, -16, 84, 70, 26);
        },
        c, c, 0, 1, lw);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, -30 + i * 20, -52 + std::fabs(i - 1.5) * 8, 5, 4);
        setColor(cr, pal::white, 0.7);
        cairo_fill(cr);
    }
    roundRectPath(cr, -40, 50, 80, 20, 8);
    inkFill(cr, pal::white, lw);
}

// The opening is two ellipses on the line y -10: a white rim and, 10 further in at the sides, the
// mixture. The entry's colour goes to the mixture and the heart, while the bowl itself stays white
// to lavender.
void maskBowl(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -66, -10);
    cairo_line_to(cr, 66, -10);
    cairo_curve_to(cr, 62, 40, 30, 52, 0, 52);
    cairo_curve_to(cr, -30, 52, -62, 40, -66, -10);
    cairo_close_path(cr);
    inkFillGradient(cr, pal::white, pal::lavender, -10, 52, lw);
    ellipsePath(cr, 0, -10, 66, 16);
    inkFill(cr, pal::white, lw);
    ellipsePath(cr, 0, -10, 56, 11);
    fillGradientPreserve(cr, lighter(c, 0.3), c, -20, 0);
    cairo_new_path(cr);
    gloss(cr, -14, -14, 26, 4, 0.6);
    heartPath(cr, 0, 24, 22);
    setColor(cr, c);
    cairo_fill(cr);
}

// Counts down so that the lower fold is painted first and the upper one, ending at y 6, lies over
// its top edge at y 4.
void towel(cairo_t* cr, const Entry&, Rgb c, double lw) {
    for (int i = 1; i >= 0; --i) {
        roundRectPath(cr, -70, -30 + i * 34, 140, 36, 14);
        inkFillGradient(cr, lighter(c, 0.3), c, -30 + i * 34, 6 + i * 34, lw);
        strokeLine(cr, -60, -4 + i * 34, 60, -4 + i * 34, pal::white, 5, 0.7);
    }
}

// The spout and its nozzle come first, so the body covers the open foot of the spout at y -10. Of
// the three knobs only the middle one is red.
void steamer(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -20, -10);
    cairo_curve_to(cr, -20, -40, 10, -50, 40, -60);
    cairo_line_to(cr, 50, -44);
    cairo_curve_to(cr, 24, -34, 10, -26, 14, -10);
    cairo_close_path(cr);
    inkFill(cr, pal::white, lw);
    ellipsePath(cr, 46, -54, 14, 18);
    inkFill(cr, pal::silver, lw);
    roundRectPath(cr, -50, -10, 100, 70, 18);
    inkFillGradient(cr, lighter(c, 0.35), c, -10, 60, lw);
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, -28 + i * 28, 30, 7, 0, 2 * M_PI);
        inkFill(cr, i == 1 ? pal::red : pal::white, lw * 0.6);
    }
    gloss(cr, -10, 2, 30, 6, 0.5);
}

// All sizes except the outline are fractions of r, so the single slice and the small ones on the
// plate share this code. The eight seeds stand 45 degrees apart at 0.48 r: for r = 50 the second
// one lies about 17 right of and 17 below the centre.
void cucumberSlice(cairo_t* cr, double cx, double cy, double r, double lw) {
    ellipsePath(cr, cx, cy, r, r);
    inkFill(cr, pal::leaf, lw);
    ellipsePath(cr, cx, cy, r * 0.84, r * 0.84);
    setColor(cr, lighter(pal::grass, 0.45));
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        ellipsePath(cr, cx + r * 0.48 * std::cos(a), cy + r * 0.48 * std::sin(a), r * 0.08,
                    r * 0.12);
        setColor(cr, pal::cream);
        cairo_fill(cr);
    }
    gloss(cr, cx - r * 0.24, cy - r * 0.44, r * 0.4, r * 0.16, 0.5);
}

// The colour parameter has no name because a cucumber always keeps its greens; color= has no
// effect on the picture.
void cucumber(cairo_t* cr, const Entry&, Rgb, double lw) { cucumberSlice(cr, 0, 0, 50, lw); }

void cucumberPlate(cairo_t* cr, const Entry&, Rgb c, double lw) {
    ellipsePath(cr, 0, 10, 96, 34);
    inkFill(cr, c, lw);
    ellipsePath(cr, 0, 6, 76, 24);
    setColor(cr, pal::white);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Squeezing the height to 0.55 turns the round slice into one lying on the plate. The
        // centres are 40 apart and the radius is 24, so each slice covers a little of the one to
        // its left.
        cairo_save(cr);
        cairo_translate(cr, -40 + i * 40, 2);
        cairo_scale(cr, 1, 0.55);
        cucumberSlice(cr, 0, 0, 24, lw);
        cairo_restore(cr);
    }
}

// Closed unless open=yes, the opposite default to the scissors. Only the tips move: their inner
// corners stand at 4 from the middle when closed and at 14 when open. The upper ends stay together
// under the pink cap.
void tweezers(cairo_t* cr, const Entry& e, Rgb c, double lw) {
    double open = e.text("open", "no") == "yes" ? 12 : 2;
    cairo_rotate(cr, 0.6);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, side * 6, -70);
        cairo_line_to(cr, side * (open + 8), 50);
        cairo_line_to(cr, side * (open + 2), 66);
        cairo_line_to(cr, side * 1, -70);
        cairo_close_path(cr);
        inkFillGradient(cr, lighter(c, 0.4), c, -70, 66, lw);
    }
    roundRectPath(cr, -9, -80, 18, 18, 5);
    inkFill(cr, pal::pink, lw);
}

// The wire loop is stroked twice, ink and then silver. Its bottom at y -52 overlaps the rod's top
// at -54, so the two look joined. The entry's colour is used for the grip alone.
void pimpleRemover(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_rotate(cr, 0.5);
    roundRectPath(cr, -7, -54, 14, 104, 7);
    inkFillGradient(cr, pal::white, pal::silver, -54, 50, lw);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -64, 12, 0, 2 * M_PI);
        setColor(cr, pass ? pal::silver : pal::ink);
        cairo_set_line_width(cr, pass ? 5 : 5 + lw * 2);
        cairo_stroke(cr);
    }
    roundRectPath(cr, -10, 6, 20, 48, 8);
    inkFill(cr, c, lw);
}

// Unlike the tube in lipstickHand, the case takes paler shades of the lipstick's own colour, so
// one color= sets the whole item. The collar hides the foot of the stick, and the case hides the
// foot of the collar.
void lipstick(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -14, -20);
    cairo_line_to(cr, -14, -50);
    cairo_line_to(cr, 14, -66);
    cairo_line_to(cr, 14, -20);
    cairo_close_path(cr);
    inkFill(cr, c, lw);
    gloss(cr, -6, -40, 4, 14, 0.6);
    roundRectPath(cr, -20, -24, 40, 20, 4);
    inkFillGradient(cr, pal::lemon, pal::sun, -24, -4, lw);
    roundRectPath(cr, -20, -6, 40, 70, 6);
    inkFillGradient(cr, lighter(c, 0.5), lighter(c, 0.15), -6, 64, lw);
    heartPath(cr, 0, 30, 18);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
}

// The handle carries the entry's colour; the tuft is always cream to rose. The band is painted
// over the handle's top, and the tuft over the band's upper edge.
void makeupBrush(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_rotate(cr, 0.6);
    roundRectPath(cr, -7, 0, 14, 80, 7);
    inkFillGradient(cr, lighter(c, 0.3), c, 0, 80, lw);
    roundRectPath(cr, -10, -14, 20, 18, 3);
    inkFillGradient(cr, pal::white, pal::silver, -14, 4, lw);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -10, -12);
    cairo_curve_to(cr, -22, -40, -10, -70, 0, -74);
    cairo_curve_to(cr, 10, -70, 22, -40, 10, -12);
    cairo_close_path(cr);
    inkFillGradient(cr, pal::cream, pal::rose, -74, -12, lw);
}

// A white bottle (a tint colours it) with little bubbles on its label.
void dyeBottle(cairo_t* cr, const Entry&, Rgb c, double lw) {
    bottle(cr, 64, 110, 30, c, c, lw);
    roundRectPath(cr, -22, -10, 44, 40, 10);
    setColor(cr, pal::white, 0.7);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, -12 + i * 12, 10, 4, 0, 2 * M_PI);
    }
    // The bubbles are a darker shade of the bottle's colour, which keeps them visible even on the
    // default white.
    setColor(cr, darker(c, 0.15));
    cairo_fill(cr);
}

// The cap as a separate piece. The grooves are darker shades of the same colour, so they still
// show on the default white.
void dyeCap(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -24, 28);
    cairo_line_to(cr, -24, -6);
    cairo_curve_to(cr, -24, -34, 24, -34, 24, -6);
    cairo_line_to(cr, 24, 28);
    cairo_close_path(cr);
    inkFillGradient(cr, lighter(c, 0.3), c, -30, 28, lw);
    for (int i = -1; i <= 1; ++i) strokeLine(cr, i * 12, -4, i * 12, 20, darker(c, 0.12), 3);
    gloss(cr, -8, -16, 8, 6, 0.6);
}

// Adds mist to the complete hairSpray drawing. The puffs reach about 60 to the left, so this
// prop's box is 120 wide against 80 for the plain can. The height of 176 is the same, which gives
// both cans the same size wherever height is the limit.
void sprayCan(cairo_t* cr, const Entry& e, Rgb c, double lw) {
    hairSpray(cr, e, c, lw);
    // A puff of mist fanning out of the spout.
    for (auto [x, y, r] : {std::tuple{-40.0, -75.0, 5.0},
                           {-50.0, -84.0, 4.5},
                           {-52.0, -68.0, 4.5},
                           {-57.0, -77.0, 3.5}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        inkFill(cr, lighter(c, 0.5), lw * 0.5);
    }
}

// Concentric circles: a gold case of radius 60 and the powder of radius 46 in the entry's colour.
// The heart is a paler, partly transparent shade, so it looks pressed into the powder.
void compact(cairo_t* cr, const Entry&, Rgb c, double lw) {
    ellipsePath(cr, 0, 0, 60, 60);
    inkFillGradient(cr, pal::lemon, pal::sun, -60, 60, lw);
    ellipsePath(cr, 0, 0, 46, 46);
    inkFillGradient(cr, lighter(c, 0.3), c, -46, 46, lw * 0.6);
    heartPath(cr, 0, 2, 40);
    setColor(cr, lighter(c, 0.5), 0.8);
    cairo_fill(cr);
    gloss(cr, -14, -24, 18, 8, 0.5);
}

// The round pan of one eye-shadow colour in a white case, or a plain backing under an item.
void pan(cairo_t* cr, const Entry&, Rgb c, double lw) {
    roundRectPath(cr, -60, -60, 120, 120, 30);
    inkFill(cr, pal::white, lw);
    ellipsePath(cr, 0, 0, 44, 44);
    inkFillGradient(cr, lighter(c, 0.35), c, -44, 44, lw * 0.6);
    gloss(cr, -10, -20, 18, 8, 0.5);
}

// A little stand for earrings on show.
// A jewellery cradle: a base with a post at each end. The make-up draws it over its earring
// icons, so it keeps to their edges and leaves the earring between the posts in view.
void stand(cairo_t* cr, const Entry&, Rgb c, double lw) {
    for (int side : {-1, 1}) {
        // The rectangle starts at its left edge, so 5 is subtracted for both sides instead of
        // being mirrored. The posts then stand centred at -42 and 42 and leave 74 units between
        // them for the earring.
        roundRectPath(cr, side * 42 - 5, -16, 10, 62, 5);
        inkFill(cr, lighter(c, 0.3), lw);
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * 42, -18, 7, 0, 2 * M_PI);
        inkFill(cr, c, lw);
    }
    roundRectPath(cr, -48, 42, 96, 12, 6);
    inkFill(cr, c, lw);
}

// A bust stand for showing hairstyles: a face-less head on a neck.
void bustStand(cairo_t* cr, const Entry&, Rgb c, double lw) {
    // The neck is the longest piece and is drawn first; the base then covers its foot and the head
    // its top, so neither joint shows.
    roundRectPath(cr, -16, 20, 32, 54, 10);
    inkFill(cr, lighter(c, 0.4), lw);
    roundRectPath(cr, -50, 70, 100, 24, 10);
    inkFill(cr, c, lw);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -20, 50, 0, 2 * M_PI);
    inkFill(cr, lighter(c, 0.55), lw);
}

// Maps the item= text to its box and drawing function, and is built once at the first call. A new
// prop needs an entry here and, unless coral suits it, one in defaultColor.
const std::map<std::string, PropDef>& props() {
    static const std::map<std::string, PropDef> m = {
        {"comb", {170, 80, comb}},
        {"scissors", {200, 120, scissors}},
        {"mask-brush", {90, 110, maskBrush}},
        {"shower", {110, 110, shower}},
        {"lipstick-hand", {100, 120, lipstickHand}},
        {"bag", {84, 96, bag}},
        {"dress-hanger", {124, 204, dressHanger}},
        {"shampoo", {100, 210, shampoo}},
        {"cream-jar", {136, 96, creamJar}},
        {"blow-dryer", {150, 150, blowDryer}},
        {"hair-spray", {80, 176, hairSpray}},
        {"hairbrush", {130, 170, hairBrush}},
        {"rub-hand", {110, 150, rubHand}},
        {"mask-bowl", {150, 80, maskBowl}},
        {"towel", {160, 90, towel}},
        {"steamer", {130, 140, steamer}},
        {"cucumber", {110, 110, cucumber}},
        {"cucumber-plate", {210, 80, cucumberPlate}},
        {"tweezers", {130, 160, tweezers}},
        {"pimple-remover", {110, 160, pimpleRemover}},
        {"lipstick", {50, 140, lipstick}},
        {"makeup-brush", {120, 160, makeupBrush}},
        {"dye-bottle", {80, 150, dyeBottle}},
        {"dye-cap", {56, 68, dyeCap}},
        {"spray-can", {120, 176, sprayCan}},
        {"compact", {130, 130, compact}},
        {"pan", {130, 130, pan}},
        {"stand", {130, 110, stand}},
        {"bust-stand", {110, 200, bustStand}},
    };
    return m;
}

// The colour used when the entry gives no color=. Items not listed, such as dress-hanger, get
// coral. The cucumber is missing too, but it does not use the colour.
Rgb defaultColor(const std::string& item) {
    static const std::map<std::string, Rgb> colors = {
        {"comb", pal::pink},          {"scissors", pal::teal},     {"mask-brush", pal::coral},
        {"shower", pal::silver},      {"lipstick-hand", pal::red}, {"bag", pal::plum},
        {"shampoo", pal::sky},        {"cream-jar", pal::rose},    {"blow-dryer", pal::pink},
        {"hair-spray", pal::lilac},   {"hairbrush", pal::mint},    {"rub-hand", pal::skin},
        {"mask-bowl", pal::sky},      {"towel", pal::rose},        {"steamer", pal::mint},
        {"cucumber-plate", pal::sky}, {"tweezers", pal::silver},   {"pimple-remover", pal::teal},
        {"lipstick", pal::red},       {"makeup-brush", pal::plum}, {"dye-bottle", pal::white},
        {"dye-cap", pal::white},      {"spray-can", pal::sky},     {"compact", pal::pink},
        {"pan", pal::lilac},          {"stand", pal::wood},        {"bust-stand", pal::lilac},
    };
    auto it = colors.find(item);
    return it == colors.end() ? pal::coral : it->second;
}

}  // namespace

// Looks up the item, settles its colour, then works out one scale from the box, the plate and the
// spot, and runs the drawing function under it. Returns false with a message for an unknown item
// or a bad parameter.
bool drawProp(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string item = e.text("item");
    auto it = props().find(item);
    if (it == props().end()) {
        error = "unknown prop item '" + item + "'";
        return false;
    }
    Rgb c;
    if (!colorParam(e, "color", defaultColor(item), c, error)) return false;
    // Leaves before the scaling below, so plate= and spot= have no effect on a held shower.
    if (item == "shower" && e.has("water")) return heldShower(cr, w, h, e, c, error);
    const PropDef& def = it->second;
    // The smaller ratio keeps the proportions and fits both ways: the comb's 170 x 80 box in a 340
    // x 240 picture gives min(2, 3) = 2.
    double k = std::min(w / def.w, h / def.h);
    if (e.has("plate")) {
        // On a plate: a panel icon, drawn a little smaller inside it.
        Rgb plate;
        if (!colorParam(e, "plate", pal::white, plate, error)) return false;
        itemPlate(cr, w, h, plate);
        k *= 0.78;
    }
    // spot=X,Y,S: drawn S times its size about the point X,Y of a 100 x 100 box over the
    // picture rather than about its middle, leaving the rest of its box clear.
    std::vector<double> spot = e.has("spot") ? e.numbers("spot") : std::vector<double>{50, 50, 1};
    if (spot.size() != 3 || spot[2] <= 0) {
        error = "spot= needs X,Y,S with a positive S";
        return false;
    }
    k *= spot[2];
    // The drawing functions rotate and shift the matrix without undoing it, so this save and
    // restore is what protects the caller's state.
    cairo_save(cr);
    // Here Y counts from the top, unlike anchor=. In a 200 x 100 picture spot=75,25,0.5 draws the
    // prop at half size round the point 150,25.
    cairo_translate(cr, w * spot[0] / 100, h * spot[1] / 100);
    cairo_scale(cr, k, k);
    // The width is in box units and shrinks with the prop, so 1.2 / k sets a floor of 1.2 on the
    // picture. It takes over below a k of about 0.55: at 0.3 the width is 4, drawn as 1.2. At 2
    // the plain 2.2 is drawn as 4.4.
    def.draw(cr, e, c, std::max(2.2, 1.2 / k));
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
