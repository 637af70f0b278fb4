// Props: the small objects around the girl (salon tools, spa tools, make-up, clothes). Each is
// drawn in its own nominal box and scaled to fit the picture, centred.

#include <cmath>
#include <functional>
#include <map>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

struct PropDef {
    double w, h;                                                    // nominal box
    std::function<void(cairo_t*, const Entry&, Rgb, double)> draw;  // centred at the origin
};

void comb(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_rotate(cr, -12 * M_PI / 180);
    auto shape = [&] {
        roundRectPath(cr, -76, -30, 152, 26, 13);
        for (int i = 0; i < 14; ++i) roundRectPath(cr, -69 + i * 10.2, -10, 6, 36, 3);
    };
    shape();
    setColor(cr, pal::ink);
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

void scissors(cairo_t* cr, const Entry& e, Rgb c, double lw) {
    double open = e.text("open", "yes") == "no" ? 5 : 26;
    cairo_translate(cr, 14, 0);
    for (int side : {1, -1}) {
        cairo_save(cr);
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
    cairo_move_to(cr, -13, 38);
    cairo_curve_to(cr, -6, 42, 6, 42, 13, 38);
    cairo_curve_to(cr, 10, 50, 6, 56, 0, 58);
    cairo_curve_to(cr, -6, 56, -10, 50, -13, 38);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void drop(cairo_t* cr, double x, double y, double s, double lw) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.7, y - s * 0.1, x + s * 0.6, y + s * 0.7, x, y + s * 0.7);
    cairo_curve_to(cr, x - s * 0.6, y + s * 0.7, x - s * 0.7, y - s * 0.1, x, y - s);
    cairo_close_path(cr);
    inkFill(cr, pal::sky, lw * 0.6);
}

void shower(cairo_t* cr, const Entry&, Rgb c, double lw) {
    for (auto [x, y, s] : {std::tuple{-36.0, 18.0, 8.0},
                           {-20.0, 34.0, 7.0},
                           {-46.0, 40.0, 6.0},
                           {-8.0, 44.0, 6.0},
                           {-30.0, 50.0, 5.0}})
        drop(cr, x, y, s, lw);
    cairo_move_to(cr, 44, 46);
    cairo_line_to(cr, 4, 2);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 16 + lw * 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 44, 46);
    cairo_line_to(cr, 4, 2);
    setColor(cr, c);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, -10, -12);
    cairo_rotate(cr, -40 * M_PI / 180);
    ellipsePath(cr, 0, 0, 34, 22);
    inkFillGradient(cr, pal::white, pal::silver, -22, 22, lw);
    ellipsePath(cr, 0, 4, 26, 13);
    setColor(cr, pal::skyLight);
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i)
        for (int j = 0; j < 2; ++j) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, i * 9 + j * 4.5, j * 7, 2, 0, 2 * M_PI);
        }
    setColor(cr, pal::ocean);
    cairo_fill(cr);
    cairo_restore(cr);
}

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

void bag(cairo_t* cr, const Entry&, Rgb c, double lw) {
    cairo_new_sub_path(cr);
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
    fillGradientPreserve(cr, lighter(c, 0.3), c, -64, 100);
    cairo_save(cr);
    cairo_clip(cr);
    for (int row = 0; row < 5; ++row)
        for (int i = -3; i <= 3; ++i) {
            cairo_new_sub_path(cr);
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

const std::map<std::string, PropDef>& props() {
    static const std::map<std::string, PropDef> m = {
        {"comb", {170, 80, comb}},
        {"scissors", {200, 120, scissors}},
        {"mask-brush", {90, 110, maskBrush}},
        {"shower", {110, 110, shower}},
        {"lipstick-hand", {100, 120, lipstickHand}},
        {"bag", {84, 96, bag}},
        {"dress-hanger", {124, 204, dressHanger}},
    };
    return m;
}

Rgb defaultColor(const std::string& item) {
    if (item == "comb") return pal::pink;
    if (item == "scissors") return pal::teal;
    if (item == "mask-brush") return pal::coral;
    if (item == "shower") return pal::silver;
    if (item == "lipstick-hand") return pal::red;
    if (item == "bag") return pal::plum;
    return pal::coral;
}

}  // namespace

bool drawProp(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string item = e.text("item");
    auto it = props().find(item);
    if (it == props().end()) {
        error = "unknown prop item '" + item + "'";
        return false;
    }
    Rgb c;
    if (!colorParam(e, "color", defaultColor(item), c, error)) return false;
    const PropDef& def = it->second;
    double k = std::min(w / def.w, h / def.h);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, k, k);
    def.draw(cr, e, c, std::max(2.2, 1.2 / k));
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
