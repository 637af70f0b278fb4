// The girl's wardrobe: clothes and accessories drawn over her body, on the same landmarks, so
// any item sits on her whatever else she wears. Ten variants per item: five shapes in two sets
// of colours and patterns; color= recolours any of them.

#include <cmath>
#include <map>

#include "Draw.h"
#include "GirlParts.h"
#include "Recipes.h"

namespace assetgen::girl {

namespace {

// This is the length of both tables below and also the count that wardrobeVariants reports, so all
// three change together.
constexpr int kItems = 10;

const Rgb kColors[kItems] = {pal::pink,  pal::sky,  pal::mint, pal::lilac, pal::sun,
                             pal::coral, pal::teal, pal::rose, pal::lemon, pal::plum};
const char* const kPatterns[kItems] = {"dots",    "plain", "hearts", "stripes", "stars",
                                       "flowers", "dots",  "plain",  "stars",   "hearts"};

// One variant with its choices settled by itemOf; the drawing functions read their shape and cloth
// colour from here rather than from the Style.
struct Item {
    int shape;  // 0 … 4
    Rgb c;
    std::string pattern;
    // The base outline width, which most small parts scale down by a factor.
    double lw;
};

// Variants count from 1 and must stay within 1 to 10, because kPatterns is indexed without a
// modulo. A variant and the one five above it share a shape. `colorShift` makes garments of the
// same variant number differ in colour: variant 8 of the top (shift 3) gives v = 7, so shape 2,
// colour (7 + 3) % 10 = 0, which is pink, and pattern "plain". A colour in the style replaces only
// the table colour, not the shape or the pattern.
Item itemOf(const Style& st, int colorShift) {
    int v = st.variant - 1;
    return {v % 5, st.hasColor ? st.color : kColors[(v + colorShift) % kItems], kPatterns[v],
            st.lw};
}

// Fills the current path with the item's colour, pattern and outline; consumes the path.
void cloth(cairo_t* cr, const Item& it, double y0, double y1) {
    // cairo_stroke clears the path, so a copy is kept for the fill that follows.
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, pal::ink);
    // The stroke is centred on the edge and the fill then covers its inner half, so doubling the
    // width leaves `lw` showing outside: with lw 3, a stroke of 6 leaves a rim of 3.
    cairo_set_line_width(cr, it.lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    fillGradientPreserve(cr, lighter(it.c, 0.25), it.c, y0, y1);
    // Stripes are a paler tint of the cloth itself; the other patterns are marked in white.
    Rgb mark = it.pattern == "stripes" ? lighter(it.c, 0.55) : pal::white;
    pattern(cr, it.pattern, mark, 0.6, -180, y0 - 20, 180, y1 + 20, 28);
    // The path is still current after the gradient and the pattern, and would otherwise join
    // whatever is drawn next.
    cairo_new_path(cr);
    cairo_path_destroy(p);
}

// Called after the bodice has been filled, so the puffs lie over its shoulder edges.
void puffSleeves(cairo_t* cr, const Item& it) {
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * 60, 136, 30, 26);
        inkFill(cr, lighter(it.c, 0.35), it.lw);
        gloss(cr, side * 60, 126, 16, 9, 0.45);
    }
}

// Shoulder straps instead of sleeves: the bodice's shoulders are cut away.
void straps(cairo_t* cr, const Item& it) {
    for (int side : {-1, 1}) {
        // CLEAR erases everything already drawn on the current target, so this must run inside a
        // group that holds only the bodice. Outside one it would cut holes in the body and the
        // clothes below. The operator goes back to OVER before the strap is drawn, or the strap
        // would erase as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The two cuts mirror each other: x from 14 to 60 on one side and -60 to -14 on the other.
        // They end at kShoulderY + 20, where the strap begins, so the strap meets the remaining
        // cloth.
        cairo_rectangle(cr, side > 0 ? 14 : -60, kShoulderY - 6, 46, 26);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        limb(cr, side * 34, kShoulderY + 20, side * 40, kShoulderY - 2, 8, it.c, it.lw * 0.8);
    }
}

// Only builds the path: along the neckline from left to right, down one side, across the hem and
// up the other. The caller fills it with cloth(). The half-width is 46 at the waist and 58 at the
// hem.
void bodice(cairo_t* cr, double hem) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -52, kShoulderY);
    cairo_curve_to(cr, -20, 128, 20, 128, 52, kShoulderY);
    cairo_curve_to(cr, 56, 150, 48, 176, 46, kWaistY);
    cairo_curve_to(cr, 52, 212, 58, 224, 58, hem);
    cairo_line_to(cr, -58, hem);
    cairo_curve_to(cr, -58, 224, -52, 212, -46, kWaistY);
    cairo_curve_to(cr, -48, 176, -56, 150, -52, kShoulderY);
    cairo_close_path(cr);
}

// A skirt from the waist, `flare` wide at the hem `hem`, with `scallops` bumps (0: straight).
void skirt(cairo_t* cr, double top, double hem, double flare, int scallops, double bump) {
    // `flare` is measured from the centre line, so the hem spans twice that. `bump` is how far the
    // control points lie below the hem, and a curve reaches only three quarters of it: a bump of
    // 22 hangs 16.5 pixels down.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -46, top);
    cairo_line_to(cr, 46, top);
    cairo_curve_to(cr, 70, top + 40, flare - 10, hem - 40, flare, hem);
    if (scallops == 0) {
        cairo_curve_to(cr, flare * 0.4, hem + bump, -flare * 0.4, hem + bump, -flare, hem);
    } else {
        // The scallops run from right to left, continuing from the right side of the skirt. With
        // flare 114 and 5 scallops the step is 45.6, so the first goes from 114 to 68.4 and the
        // last ends at -114, where the left side takes over.
        double step = 2 * flare / scallops;
        for (int i = 0; i < scallops; ++i) {
            double x0 = flare - i * step, x1 = x0 - step;
            cairo_curve_to(cr, x0 - step * 0.15, hem + bump, x1 + step * 0.15, hem + bump, x1, hem);
        }
    }
    cairo_curve_to(cr, -flare + 10, hem - 40, -70, top + 40, -46, top);
    cairo_close_path(cr);
}

// Drawn after skirt and bodice to hide their seam: the band covers kWaistY - 8 to kWaistY + 8,
// while the dress's skirt starts at kWaistY - 4 and its bodice ends at kWaistY + 6.
void ribbon(cairo_t* cr, const Item& it, Rgb c) {
    roundRectPath(cr, -47, kWaistY - 8, 94, 16, 8);
    inkFill(cr, pal::white, it.lw * 0.7);
    heartPath(cr, 0, kWaistY, 20);
    inkFill(cr, c, it.lw * 0.6);
}

// Layers go from the bottom up: skirt, tier lines, bodice with sleeves or straps, ribbon, then the
// collar. Shape 4 is the one with straps.
void dress(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 0);
    switch (it.shape) {
        case 0:  // party dress with a scalloped hem
            skirt(cr, kWaistY - 4, 318, 114, 5, 22);
            break;
        case 1:  // ball gown
            skirt(cr, kWaistY - 4, 360, 140, 7, 16);
            break;
        case 2:  // straight shift
            skirt(cr, kWaistY - 4, 300, 76, 0, 10);
            break;
        case 3:  // tiered
            skirt(cr, kWaistY - 4, 330, 120, 9, 14);
            break;
        default:  // sundress
            skirt(cr, kWaistY - 4, 310, 100, 0, 18);
    }
    cloth(cr, it, kWaistY, 340);
    if (it.shape == 3)
        for (double y : {250.0, 290.0}) {
            // The tier lines widen with the skirt: the half-width is 75 at y 250 and 87 at y 290.
            cairo_move_to(cr, -90 * (y / 300), y);
            cairo_curve_to(cr, -30, y + 12, 30, y + 12, 90 * (y / 300), y);
            setColor(cr, pal::white, 0.8);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    // In a group of its own: the straps cut the bodice, not what lies below.
    beginGroupIn(cr, -200, 0, 400, 300);
    // The bodice runs 6 pixels past the waist, so it overlaps the skirt and leaves no gap.
    bodice(cr, kWaistY + 6);
    cloth(cr, it, kShoulderY, kWaistY);
    if (it.shape == 4)
        straps(cr, it);
    else
        puffSleeves(cr, it);
    endGroup(cr, 1);
    ribbon(cr, it, it.shape == 0 ? pal::rose : lighter(it.c, 0.4));
    if (it.shape == 0)
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 120);
            cairo_curve_to(cr, side * 14, 142, side * 40, 138, side * 42, 114);
            cairo_curve_to(cr, side * 26, 124, side * 12, 124, 0, 120);
            cairo_close_path(cr);
            inkFill(cr, pal::white, it.lw * 0.8);
        }
}

// Shape 0 has short sleeves and a star, 1 has short sleeves, a collar and buttons, 2 has long
// sleeves, 3 has straps, and 4 is cropped and has a bow.
void top(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 3);
    double hem = it.shape == 4 ? 206 : 240;
    // Long sleeves are drawn before the bodice, so that it covers their upper ends.
    if (it.shape == 2)
        for (int side : {-1, 1})
            limb(cr, side * 60, 138, side * (kHandX - 2), kWristY - 4, 26, it.c, it.lw);
    // The group confines the erasing done by straps() to the bodice; without it shape 3 would also
    // erase what was drawn earlier.
    beginGroupIn(cr, -200, 0, 400, 300);
    bodice(cr, hem);
    cloth(cr, it, kShoulderY, hem);
    if (it.shape == 3) straps(cr, it);
    endGroup(cr, 1);
    if (it.shape == 0 || it.shape == 1)
        for (int side : {-1, 1}) {
            // Cairo stores path points already transformed, so the sleeve stays tilted after the
            // restore, while the fill and outline are done with the normal axes.
            cairo_save(cr);
            cairo_translate(cr, side * 64, 140);
            cairo_rotate(cr, side * 0.5);
            roundRectPath(cr, -18, -18, 36, 40, 12);
            cairo_restore(cr);
            inkFill(cr, lighter(it.c, 0.2), it.lw);
        }
    if (it.shape == 1) {
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 122);
            cairo_line_to(cr, side * 30, 146);
            cairo_line_to(cr, side * 40, 112);
            cairo_close_path(cr);
            inkFill(cr, pal::white, it.lw * 0.8);
        }
        for (double y : {160.0, 190.0, 220.0}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, y, 4, 0, 2 * M_PI);
            inkFill(cr, pal::white, 1.5);
        }
    }
    if (it.shape == 4) bowAt(cr, 0, 132, 0, 0.5, lighter(it.c, 0.4), it.lw);
    if (it.shape == 0) {
        starPath(cr, 0, 176, 22, 10, 5);
        inkFill(cr, pal::white, it.lw * 0.6);
    }
}

void bottom(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 6);
    switch (it.shape) {
        case 0:  // flared skirt
            skirt(cr, kWaistY + 4, 300, 96, 0, 14);
            cloth(cr, it, kWaistY, 300);
            break;
        case 1:  // shorts
        case 2:  // trousers
        {
            double hem = it.shape == 1 ? 284 : kAnkleY - 2;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -48, kWaistY + 4);
            cairo_line_to(cr, 48, kWaistY + 4);
            cairo_curve_to(cr, 58, 230, 58, 250, 56, hem);
            cairo_line_to(cr, 6, hem);
            // The hem line rises to this point between the legs, which splits one path into two
            // legs with a gap of 12 pixels at the hem.
            cairo_line_to(cr, 0, 262);
            cairo_line_to(cr, -6, hem);
            cairo_line_to(cr, -56, hem);
            cairo_curve_to(cr, -58, 250, -58, 230, -48, kWaistY + 4);
            cairo_close_path(cr);
            cloth(cr, it, kWaistY, hem);
            break;
        }
        case 3:  // tutu
            // The second layer is drawn over the first and is longer but narrower: the hem goes
            // from 272 to 286 and the flare from 120 to 106, so the wider first layer still shows
            // at the sides.
            for (int layer = 0; layer < 2; ++layer) {
                skirt(cr, kWaistY + 4, 272 + layer * 14, 120 - layer * 14, 12, 10);
                // A copy is changed, because the waistband below still needs the original colour.
                Item t = it;
                t.c = layer ? lighter(it.c, 0.3) : it.c;
                t.pattern = layer ? "dots" : "plain";
                cloth(cr, t, kWaistY, 290);
            }
            break;
        default:  // pleated skirt
            skirt(cr, kWaistY + 4, 306, 92, 6, 8);
            cloth(cr, it, kWaistY, 306);
            // The pleats fan out downwards: the outermost starts 32 pixels from the centre and
            // ends 68 away.
            for (int i = -2; i <= 2; ++i)
                strokeLine(cr, i * 16, kWaistY + 14, i * 34, 300, darker(it.c, 0.2), 2.5, 0.7);
    }
    // The waistband goes on last for every shape and covers the raw top edge, which lies at
    // kWaistY + 4, inside the band.
    roundRectPath(cr, -50, kWaistY, 100, 14, 6);
    inkFill(cr, darker(it.c, 0.15), it.lw * 0.8);
}

void shoes(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 1);
    for (int side : {-1, 1}) {
        double cx = side * 38;
        // The boot shaft comes before the shoe, so that the shoe covers its lower end.
        if (it.shape == 2) {  // boots
            roundRectPath(cr, cx - 18, kAnkleY - 40, 36, 56, 10);
            inkFill(cr, it.c, it.lw);
        }
        cairo_new_sub_path(cr);
        // Heel inwards, toe outwards.
        cairo_move_to(cr, cx - side * 24, kSoleY - 4);
        cairo_curve_to(cr, cx - side * 26, 412, cx - side * 14, 406, cx, 406);
        cairo_curve_to(cr, cx + side * 18, 406, cx + side * 30, 416, cx + side * 30, kSoleY - 4);
        cairo_curve_to(cr, cx + side * 20, kSoleY + 2, cx - side * 18, kSoleY + 2, cx - side * 24,
                       kSoleY - 4);
        cairo_close_path(cr);
        inkFillGradient(cr, lighter(it.c, 0.3), it.c, 406, kSoleY, it.lw);
        if (it.shape == 1) {  // sneakers: white sole and laces
            roundRectPath(cr, cx - 28, kSoleY - 8, 58, 10, 5);
            inkFill(cr, pal::white, it.lw * 0.7);
            for (int i = 0; i < 3; ++i)
                strokeLine(cr, cx - 8 + i * 6, 412, cx - 2 + i * 6, 420, pal::white, 3);
        }
        if (it.shape == 0 || it.shape == 4)
            strokeLine(cr, cx - 16, 408, cx + 16, 408, darker(it.c, 0.2), 4);
        if (it.shape == 4) bowAt(cr, cx + side * 6, 418, 0, 0.28, pal::white, it.lw);
        if (it.shape == 3)  // sandals: straps over bare toes
            for (double y : {414.0, 426.0}) strokeLine(cr, cx - 22, y, cx + 22, y, pal::white, 4);
        gloss(cr, cx - side * 6, 414, 12, 4, 0.5);
    }
}

void socks(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 4);
    // Shapes 0 and 4 are ankle socks, 1 and 2 reach the knee, and 3 goes up to 262, which is
    // higher than the shorts hem at 284.
    double topY = it.shape == 0 || it.shape == 4 ? 386 : it.shape == 3 ? 262 : kKneeY;
    for (int side : {-1, 1}) {
        limb(cr, side * 31, topY, side * 33, kAnkleY + 8, 29, it.c, it.lw * 0.8);
        ellipsePath(cr, side * 38, 428, 25, 15);
        inkFill(cr, it.c, it.lw * 0.8);
        // Stripes start 10 pixels below the top and repeat every 18, stopping before the ankle so
        // that the foot stays plain.
        if (it.shape == 2)
            for (double y = topY + 10; y < kAnkleY; y += 18)
                strokeLine(cr, side * 31 - 13, y, side * 32 + 13, y, pal::white, 6);
        if (it.shape == 4) {
            heartPath(cr, side * 32, 398, 12);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
        // A cuff hides the top edge of the sock; the longest shape goes without one.
        if (it.shape != 3) {
            roundRectPath(cr, side * 31 - 17, topY - 6, 34, 12, 6);
            inkFill(cr, lighter(it.c, 0.45), it.lw * 0.7);
        }
    }
}

// A bag hanging from her right hand (on the viewer's right).
void bag(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 2);
    double hx = kHandX, hy = kHandY;
    // The bag is placed relative to the hand, so moving the hand landmark moves the handle, body
    // and clasp together.
    double bx = hx + 18, by = hy + 52;
    // The handle is stroked twice, wide in ink and then 6 wide in colour, which leaves a rim of
    // `lw` on each side. The path is built again because the first stroke consumes it. Its ends
    // lie at hy + 28 and its control points at hy - 16, so the top of the curve is at hy - 5, just
    // above the hand.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, bx - 20, by - 24);
    cairo_curve_to(cr, bx - 22, hy - 16, bx + 22, hy - 16, bx + 20, by - 24);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 6 + it.lw * 2);
    cairo_stroke(cr);
    cairo_move_to(cr, bx - 20, by - 24);
    cairo_curve_to(cr, bx - 22, hy - 16, bx + 22, hy - 16, bx + 20, by - 24);
    setColor(cr, darker(it.c, 0.2));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    switch (it.shape) {
        case 1:
            heartPath(cr, bx, by + 4, 78);
            break;
        case 2:
            cairo_new_sub_path(cr);
            cairo_arc(cr, bx, by + 6, 32, 0, 2 * M_PI);
            break;
        case 3:
            starPath(cr, bx, by + 6, 42, 22, 5);
            break;
        // Shapes 0 and 4 share this body and differ only in colour and pattern.
        default:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, bx - 30, by - 26);
            cairo_line_to(cr, bx + 30, by - 26);
            cairo_line_to(cr, bx + 38, by + 30);
            cairo_curve_to(cr, bx + 20, by + 36, bx - 20, by + 36, bx - 38, by + 30);
            cairo_close_path(cr);
    }
    cloth(cr, it, by - 30, by + 40);
    gloss(cr, bx - 8, by - 10, 14, 6, 0.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx, by - 6, 5, 0, 2 * M_PI);
    inkFill(cr, pal::sun, it.lw * 0.6);
}

void necklace(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 5);
    const double cy = 118, r = 38, drop = 22;
    // The chain is a parabola: at(0) is its lowest point, (0, 140), at(0.5) is (19, 134.5), and
    // the ends lie at (-38, 118) and (38, 118).
    auto at = [&](double t) {  // along the chain, t from -1 (left) to 1
        return std::pair{t * r, cy + drop * (1 - t * t)};
    };
    if (it.shape == 0 || it.shape == 3) {
        for (int i = -6; i <= 6; ++i) {
            // Dividing by 6.5 instead of 6 keeps the outer beads short of the chain's ends, at x
            // of about 35 instead of 38.
            auto [x, y] = at(i / 6.5);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, it.shape == 3 ? 5.5 : 4.5, 0, 2 * M_PI);
            // In C++ a negative odd number % 2 is -1, which still counts as true, so the colours
            // alternate evenly on both sides of the middle bead.
            inkFill(cr, it.shape == 3 ? pal::white : (i % 2 ? it.c : pal::white), 1.5);
        }
        // Bead necklaces have neither a chain line nor a pendant.
        return;
    }
    cairo_move_to(cr, -r, cy);
    for (int i = -9; i <= 9; ++i) {
        auto [x, y] = at(i / 9.0);
        cairo_line_to(cr, x, y);
    }
    setColor(cr, it.shape == 4 ? it.c : pal::sun);
    cairo_set_line_width(cr, it.shape == 4 ? 7 : 3);
    cairo_stroke(cr);
    double py = cy + drop + 10;
    // Just one of these three shapes applies here, and its path is left for the shared inkFill
    // below. The flower of shape 4 is five overlapping circles around the chain's lowest point,
    // while the heart and the star hang 10 pixels lower.
    if (it.shape == 1) heartPath(cr, 0, py, 24);
    if (it.shape == 2) starPath(cr, 0, py, 13, 6, 5);
    if (it.shape == 4)
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5;
            cairo_new_sub_path(cr);
            cairo_arc(cr, 6 * std::cos(a), cy + drop + 6 * std::sin(a), 5, 0, 2 * M_PI);
        }
    inkFill(cr, it.shape == 4 ? pal::white : it.c, 2);
    gloss(cr, -3, py - 4, 5, 3, 0.7);
}

// Bangles on her right wrist.
void bracelet(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 7);
    double cx = kHandX - 5, cy = kWristY - 2;
    // Shape 3 wears a second ring 9 pixels above the first.
    int rings = it.shape == 3 ? 2 : 1;
    for (int i = 0; i < rings; ++i) {
        ellipsePath(cr, cx, cy - i * 9, 17, 6);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 6 + it.lw * 2);
        cairo_stroke(cr);
        ellipsePath(cr, cx, cy - i * 9, 17, 6);
        setColor(cr, it.c);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    if (it.shape == 1)
        for (int i = 0; i < 5; ++i) {
            cairo_new_sub_path(cr);
            // The beads follow the front curve of the ring: the middle one sits at cy + 5 and the
            // outer two at cy + 3.
            cairo_arc(cr, cx - 12 + i * 6, cy + 5 - std::fabs(i - 2.0), 3.5, 0, 2 * M_PI);
            inkFill(cr, pal::white, 1.2);
        }
    if (it.shape == 2) {
        heartPath(cr, cx, cy + 12, 14);
        inkFill(cr, pal::sun, 1.5);
    }
    if (it.shape == 4) {
        starPath(cr, cx, cy + 6, 8, 4, 5);
        inkFill(cr, pal::white, 1.5);
    }
}

void earrings(cairo_t* cr, const Style& st) {
    Item it = itemOf(st, 8);
    for (int side : {-1, 1}) {
        // With `oneSide` set, only the ear named by `side` gets an earring.
        if (st.oneSide && side != st.side) continue;
        double x = side * (kEarX + 2), y = kEarY + 14;
        switch (it.shape) {
            case 0:
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
                inkFill(cr, it.c, 1.8);
                break;
            case 1:
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y + 12, 12, 0, 2 * M_PI);
                setColor(cr, pal::ink);
                cairo_set_line_width(cr, 7);
                cairo_stroke(cr);
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y + 12, 12, 0, 2 * M_PI);
                setColor(cr, it.c);
                cairo_set_line_width(cr, 3.5);
                cairo_stroke(cr);
                break;
            // Shapes 2 to 4 hang from a short wire, drawn first so that the pendant covers its
            // lower end.
            default:
                strokeLine(cr, x, y, x, y + 10, pal::sun, 2.5);
                if (it.shape == 2) heartPath(cr, x, y + 18, 16);
                if (it.shape == 3) starPath(cr, x, y + 18, 10, 4.5, 5);
                if (it.shape == 4) ellipsePath(cr, x, y + 18, 6.5, 8);
                inkFill(cr, it.shape == 4 ? pal::white : it.c, 1.8);
        }
        // The glint moves down 16 pixels for pendants; on studs and hoops it stays near the ear.
        gloss(cr, x - 2, y - 2 + (it.shape >= 2 ? 16 : 0), 3, 2, 0.8);
    }
}

using ItemFn = void (*)(cairo_t*, const Style&);

// The one list of item names, used by both functions below, so an item added here is counted and
// drawn. The map is built on the first call, and C++ guarantees that simultaneous first calls
// build it once.
const std::map<std::string, ItemFn>& items() {
    static const std::map<std::string, ItemFn> m = {
        {"dress", dress},       {"top", top},           {"bottom", bottom},
        {"shoes", shoes},       {"socks", socks},       {"bag", bag},
        {"necklace", necklace}, {"bracelet", bracelet}, {"earrings", earrings},
    };
    return m;
}

}  // namespace

// A result of 0 tells the caller that no such item exists.
int wardrobeVariants(const std::string& layer) { return items().count(layer) ? kItems : 0; }

// An unknown layer draws nothing and fills `error`; otherwise `error` is left as it was.
bool drawWardrobe(cairo_t* cr, const Style& st, std::string& error) {
    auto it = items().find(st.layer);
    if (it == items().end()) {
        error = "unknown wardrobe item '" + st.layer + "'";
        return false;
    }
    it->second(cr, st);
    return true;
}

}  // namespace assetgen::girl
