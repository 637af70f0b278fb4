// The girl's face layers: eyes (white, lens, lids, liner, lashes, closed), brows, mouth and lips,
// blush and eye shadow with their ten variants each, and what the spa puts on and takes off her
// face (masks, dirt, spots).

#include <algorithm>
#include <cmath>
#include <string>

#include "Draw.h"
#include "GirlParts.h"

namespace assetgen::girl {

namespace {

// ---- variant tables ----------------------------------------------------------------------------

const Rgb kLensColors[kFaceVariants] = {pal::iris, hex(0x4CAF50), pal::wood, pal::plum, pal::teal,
                                        pal::sky,  pal::pink,     pal::sun,  pal::grey, pal::lilac};

// The variant picks the row as variant - 1, so variants count from 1 to kFaceVariants. A colour
// given in the style replaces only c; thickness and sparkle still come from the row.
struct LipLook {
    Rgb c;
    double full;  // lip thickness
    bool sparkle;
};
const LipLook kLips[kFaceVariants] = {
    {pal::lip, 1.0, false},    {pal::red, 1.1, false},      {pal::pink, 1.2, true},
    {pal::coral, 1.0, false},  {pal::plum, 1.15, false},    {pal::rose, 1.25, true},
    {pal::orange, 1.0, false}, {hex(0xD8436E), 1.3, false}, {pal::peach, 1.1, true},
    {pal::lilac, 1.2, true},
};

// Sizes are in drawing units with y growing downwards. thick is the stroke width, arch lifts the
// two middle control points above kBrowY, and a positive tilt lowers the inner end and raises the
// outer one by the same amount.
struct BrowLook {
    double thick, arch, tilt;
    Rgb c;
};
const BrowLook kBrows[kFaceVariants] = {
    {5.5, 8, 0, hex(0x7A3E22)},  {7.5, 10, 2, hex(0x5C2E1A)}, {4, 12, -2, hex(0x7A3E22)},
    {6, 4, 4, hex(0x3B2A3F)},    {8.5, 9, 0, hex(0x3B2A3F)},  {5, 14, -4, hex(0xA8683A)},
    {6.5, 6, -3, hex(0xC9753F)}, {4.5, 10, 3, pal::plum},     {7, 12, 0, hex(0x8C5A3C)},
    {5.5, 7, 5, pal::ink},
};

// count is the number of lashes on each eye, and length is scaled by 0.75 to 1.1 along the lid.
// Each unit of curl moves a lash's tip 6 units outwards and 5 upwards.
struct LashLook {
    int count;
    double length, curl;
    Rgb c;
};
const LashLook kLashes[kFaceVariants] = {
    {2, 10, 0.5, pal::ink}, {3, 12, 0.6, pal::ink},  {4, 13, 0.7, pal::ink},
    {5, 12, 0.8, pal::ink}, {3, 16, 0.9, pal::plum}, {4, 15, 0.5, pal::ocean},
    {5, 17, 1.0, pal::ink}, {3, 14, 1.1, pal::pink}, {4, 18, 0.8, pal::plum},
    {6, 14, 0.9, pal::ink},
};

// Shared by eye shadow and blush. A style colour overrides c, while sparkle, which adds white
// twinkles, always follows the variant.
struct Tint {
    Rgb c;
    bool sparkle;
};
const Tint kShadows[kFaceVariants] = {
    {pal::lilac, false}, {pal::sky, false},   {pal::mint, true},  {pal::pink, false},
    {pal::sun, true},    {pal::coral, false}, {pal::plum, false}, {pal::teal, true},
    {pal::peach, false}, {pal::rose, true},
};
const Tint kBlushes[kFaceVariants] = {
    {pal::cheek, false}, {pal::pink, false}, {pal::coral, false}, {pal::peach, false},
    {pal::rose, true},   {pal::red, false},  {pal::plum, false},  {pal::orange, true},
    {pal::lilac, true},  {pal::pink, true},
};

}  // namespace

// ---- eyes --------------------------------------------------------------------------------------

void eyeWhite(cairo_t* cr, const Style&) {
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx + 3, kEyeRy + 3);
        // The bluish shade at the top turns white by the eye's centre line, and the lower half
        // stays white because a cairo gradient carries on its last colour.
        fillGradientPreserve(cr, hex(0xE6EEFF), pal::white, kEyeY - kEyeRy, kEyeY);
        // The gradient fill keeps its path, so it has to be dropped before the next shape is
        // drawn.
        cairo_new_path(cr);
    }
}

void lens(cairo_t* cr, const Style& st) {
    // The table is read only when no colour was given, but the variant still chooses the
    // highlight's shape further down.
    Rgb iris = st.hasColor ? st.color : kLensColors[st.variant - 1];
    for (int side : {-1, 1}) {
        double cx = side * kEyeX, cy = kEyeY + 3;
        ellipsePath(cr, cx, cy, 16, 19);
        setColor(cr, darker(iris, 0.5));
        cairo_set_line_width(cr, 3);
        // The rim is stroked before the fill, which then covers its inner half: of the 3 units,
        // 1.5 remain visible outside the iris.
        cairo_stroke_preserve(cr);
        fillGradientPreserve(cr, darker(iris, 0.45), lighter(iris, 0.25), cy - 19, cy + 19);
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + 2, 8, 10);
        setColor(cr, darker(iris, 0.75));
        cairo_fill(cr);
        // Variants 7 and up get a heart as the main highlight, the lower ones a round spot,
        // whatever the iris colour.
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
    // A unit circle is scaled into the eye's ellipse, grow units larger than the opening. The path
    // outlives the restore, so the caller strokes it with an even pen instead of a stretched one.
    // Angles run clockwise on screen with 270 at the top; side moves only the centre and leaves
    // them unmirrored.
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
        // The crease sits 10 units outside the opening and spans 35 degrees either side of the
        // top. closedEye paints over this same arc, so the two must change together.
        upperArc(cr, side, 10, 235, 305);
        setColor(cr, pal::skinShade);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void liner(cairo_t* cr, const Style& st) {
    Rgb c = st.hasColor ? st.color : pal::ink;
    for (int side : {-1, 1}) {
        // This line runs 4 units outside the opening, beyond the lid line that eyeUpper centres 1
        // unit outside it.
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
            // t runs from 0 near the top of the lid (300 degrees) to 1 near the outer corner (350
            // degrees); a lone lash takes t = 1, which also avoids dividing by zero. Variant 1 has
            // two lashes of length 10, so they stand at 300 and 350 degrees and measure 7.5 and 11
            // before curling.
            double a = (300 + 50 * t) * M_PI / 180;
            // Reflecting the angle flips the cosine and keeps the sine, which mirrors the fan for
            // the left eye.
            if (side < 0) a = M_PI - a;
            double x = side * kEyeX + (kEyeRx + 1) * std::cos(a);
            double y = kEyeY + (kEyeRy + 1) * std::sin(a);
            double dx = std::cos(a), dy = std::sin(a);
            double len = l.length * (0.75 + 0.35 * t);
            cairo_move_to(cr, x, y);
            // The lash leaves the lid straight outwards from the eye's centre; curl enters only in
            // the last two points, so it bends the tip and not the root.
            cairo_curve_to(cr, x + dx * len * 0.5, y + dy * len * 0.5,
                           x + dx * len + side * l.curl * 4, y + dy * len - l.curl * 3,
                           x + dx * len + side * l.curl * 6, y + dy * len - l.curl * 5);
            setColor(cr, c);
            // Lashes thin from 3.6 to 2.4 units towards the outer corner, while they grow longer.
            cairo_set_line_width(cr, 3.6 - 1.2 * t);
            cairo_stroke(cr);
        }
}

// The closed lids are skin over everything the open eye shows: the opening with its rim, the
// upper lid's line and the crease above it (the eye-upper layer stays shown under them).
void closedEye(cairo_t* cr, const Style& st) {
    for (int side : {-1, 1}) {
        // The margin has to exceed the reach of eyeUpper's lid line, which is 1 + 1.1 × lw outside
        // the opening. With an lw of 2 that is 3.2 units against a margin of 6.
        ellipsePath(cr, side * kEyeX, kEyeY, kEyeRx + 3 * st.lw, kEyeRy + 3 * st.lw);
        setColor(cr, pal::skin);
        cairo_fill(cr);
        // Still in the skin colour, this covers the crease from eyeUpper: the same radius, 10
        // degrees longer at each end, and 8 units wide against 2.5.
        upperArc(cr, side, 10, 225, 315);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        // The lid line is placed 6 units below the eye's centre, and its middle sags another 10.5,
        // three quarters of the control points' 14.
        double cx = side * kEyeX, cy = kEyeY + 6;
        cairo_move_to(cr, cx - 20, cy);
        cairo_curve_to(cr, cx - 10, cy + 14, cx + 10, cy + 14, cx + 20, cy);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, st.lw * 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // Two short lashes at the outer corner; side turns them outwards on both eyes.
        strokeLine(cr, cx + side * 20, cy, cx + side * 28, cy - 6, pal::ink, 4);
        strokeLine(cr, cx + side * 15, cy + 8, cx + side * 22, cy + 14, pal::ink, 3.5);
    }
}

// Leaves an open path from the inner end at 20 to the outer end at 74 for the caller to stroke.
// Tilt cancels out at the curve's midpoint, which lies at kBrowY + (4 - 6 × arch) / 8: an arch of
// 8 puts it 5.5 units above kBrowY.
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
    // The hair is fitted to the first brow variant and takes its colour, whatever variant or
    // colour the style holds.
    const BrowLook& b = kBrows[0];
    // Index 1, 2 and 3 give t = 0.15, 0.45 and 0.75, which puts the roots 65.9, 49.7 and 33.5
    // units from the face's middle. The 74 and 54 follow the brow's outer end and its length in
    // browPath.
    double t = 0.15 + 0.3 * (st.index - 1);
    // The sine only approximates the brow's curve, and the added 2 sinks the root into the stroke.
    // side must be -1 or 1, as it both picks the brow and sets the lean.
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
    // Builds the path only. lipsBack fills it and lips cuts it out as a hole, so sharing it keeps
    // the two layers aligned.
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
    // inkFill has consumed the opening's path, so it is built again as a clip that keeps the white
    // teeth bar from spilling over the mouth's edge.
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
    // Extra height of both lips: the upper control points rise and the lower ones drop by t, so
    // full 1.0 gives 4.5 and full 1.3 gives 5.85. The corners stay where they are.
    double t = 4.5 * l.full;
    // The hole below is cut with the CLEAR operator, which erases whatever its target holds, so
    // the lips are drawn as a group of their own.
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
    // Clearing the opening lets the inside of the mouth show between the lips. OVER must be set
    // again before the outline, which would otherwise erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    mouthOpening(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    mouthOpening(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, st.lw * 0.6);
    cairo_stroke(cr);
    // The highlight moves down by half of t, so that it stays on the lower lip as that gets
    // fuller.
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
        // Only variant 10 draws hearts. The others get soft ovals whose half-width cycles through
        // 22, 24 and 20 with the variant: variant 5 gives 20 + 2 × 2 = 24.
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
        // Multiplying by side runs the shape from the inner corner to the outer one on both eyes.
        // It reaches 4 units past the opening on the inside and 14 on the outside, which makes the
        // wing.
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
    // The colour is painted across the eyes first and then cut out with a 2 unit margin, so its
    // lower edge follows the opening exactly.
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
    // Each row is x, y and radius. The outline goes on before the fill, which hides its inner
    // half, and the highlight's size and offset scale with the radius.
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
    // The right half of the face with a wavy inner edge. It is built three times because the fill,
    // the clip and the final outline each use up the path.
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
    // No group is opened here, so clearing the eye and mouth holes also removes anything drawn
    // earlier on the current target at those places.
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

namespace {

// The face's skin as the spa shows it: inside the head's outline, under the head towel and
// outside the eye openings, each by `margin`.
bool onFaceSkin(double x, double y, double margin) {
    constexpr double kSkinRadius = 98;  // inside the head's outline
    // y grows downwards, so a smaller y than the towel's edge means under the towel. A margin of 5
    // narrows the allowed circle from 98 to 93 units.
    if (std::hypot(x, y) > kSkinRadius - margin || y < towelEdgeY(x) + margin) return false;
    // Taking the absolute x folds both eyes onto one, so a single ellipse test serves the pair; a
    // sum above 1 lies outside the opening.
    double ex = (std::fabs(x) - kEyeX) / (kEyeRx + 2 + margin);
    double ey = (y - kEyeY) / (kEyeRy + 2 + margin);
    return ex * ex + ey * ey > 1;
}

// The face below the head towel, the path kept (to clip or fill).
void faceUnderTowelPath(cairo_t* cr, double radius, double gap) {
    cairo_new_path(cr);
    // Walks the top edge from left to right, taking whichever is lower on screen, the towel's edge
    // plus gap or the circle. x never passes the radius, so the square root stays real.
    for (double x = -radius; x <= radius; x += 4) {
        double y = std::max(towelEdgeY(x) + gap, -std::sqrt(radius * radius - x * x));
        if (x == -radius)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    // The arc runs through the chin back to the left end. cairo joins it to the last sample with a
    // line, which matters when the steps of 4 miss the right end: a radius of 95 stops at 93.
    cairo_arc(cr, 0, 0, radius, 0, M_PI);
    cairo_close_path(cr);
}

}  // namespace

// A whole-face cream mask (color=) from the towel's edge to the chin and across both cheeks,
// leaving the eyes and the mouth free.
void faceMask(cairo_t* cr, const Style& st) {
    Rgb c = st.hasColor ? st.color : pal::sky;
    beginGroupIn(cr, -100, -80, 200, 200);
    faceUnderTowelPath(cr, 95, 4);
    fillGradientPreserve(cr, lighter(c, 0.35), c, -44, 95);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, -100, -30 + i * 24);
        cairo_curve_to(cr, -40, -40 + i * 24, 40, -20 + i * 24, 100, -34 + i * 24);
    }
    // All six waves are stroked as one path, so the translucent white would not build up where
    // strokes meet.
    setColor(cr, pal::white, 0.3);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The clip is lifted before the holes are cut, so they get their full size even where they
    // might cross the mask's edge.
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

// Grey-brown smudges all over the face below the towel, and the many little spots the pink
// mask takes away.
void dirt(cairo_t* cr, const Style&) {
    Rgb mud = mix(pal::wood, pal::grey, 0.45);
    // Smudges round the face: forehead, temples, both cheeks, nose and chin.
    const double spots[][3] = {{0, -24, 8},  {-86, 6, 7}, {86, 4, 7},   {-66, 52, 10}, {68, 50, 9},
                               {-14, 40, 8}, {46, 74, 8}, {-44, 76, 8}, {-40, 60, 6},  {0, 12, 6}};
    int seed = 0;
    for (const auto& s : spots) {
        blob(cr, s[0], s[1], s[2], 0.15, seed++);
        setColor(cr, mud, 0.55);
        cairo_fill(cr);
    }
}

void dots(cairo_t* cr, const Style&) {
    // The fixed seed gives the same spots on every run.
    Rand rnd(std::string("dots"));
    // These are 60 attempts: a spot that fails the test is skipped, not replaced. Its random
    // numbers are all drawn before the test, so changing the test leaves the other spots in place.
    for (int i = 0; i < 60; ++i) {
        double a = rnd.uniform(0, 2 * M_PI), r = rnd.uniform(20, 88);
        double x = r * std::cos(a), y = 12 + r * std::sin(a) * 0.85;
        double size = rnd.uniform(1.5, 3);
        // The mouth's ellipse of 34 by 24 is 6 units larger each way than the hole faceMask
        // leaves, so no spot sits at that hole's rim.
        double mx = x / 34, my = (y - kMouthY - 6) / 24;  // clear of the masks' mouth hole
        if (!onFaceSkin(x, y, size + 3) || mx * mx + my * my < 1) continue;
        // Starts each circle afresh; without it cairo would link neighbouring spots with lines.
        // The single fill afterwards keeps overlapping spots from darkening.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
    }
    setColor(cr, hex(0x8C5A3C), 0.6);
    cairo_fill(cr);
}

void makeupOverlay(cairo_t* cr, const Style& st) {
    // Works on a copy so that each layer can have its own variant: lilac shadow, pink blush and
    // red lips of fullness 1.1. A colour set in the style carries over and tints all three alike.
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

}  // namespace assetgen::girl
