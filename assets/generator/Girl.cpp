// The cartoon girl. She is drawn in her own units (head radius 100, head centre at the origin,
// y down) and a family's `view` fixes how those units map onto the canvas, so every layer of a
// family lands on the same pixels and a texture swap keeps her together.

#include <cmath>
#include <functional>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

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

struct Style {
    bool eyesClosed = false;
    std::string outfit = "dress";  // dress | cape | robe | none
    std::string hair = "long";     // long | towel | none
    Rgb dress = pal::pink;
    bool bow = true;
    Rgb bowColor = pal::sky;
    double lw = 3.4;  // outline width in girl units
};

using PathFn = std::function<void()>;

// Outlines every shape first and fills them afterwards, so that touching shapes read as one
// silhouette with a single outline.
void silhouette(cairo_t* cr, const std::vector<PathFn>& shapes, Rgb fill, double lw) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& s : shapes) {
        s();
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, lw * 2);
        cairo_stroke(cr);
    }
    for (const auto& s : shapes) {
        s();
        setColor(cr, fill);
        cairo_fill(cr);
    }
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c, double lw) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, width + lw * 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void polkaDots(cairo_t* cr, double x0, double y0, double x1, double y1, double step, double r,
               Rgb c, double alpha) {
    int row = 0;
    for (double y = y0; y <= y1; y += step, ++row)
        for (double x = x0 + (row % 2) * step / 2; x <= x1; x += step) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        }
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

// ---- hair, back layer ------------------------------------------------------------------------

void hairBack(cairo_t* cr, const Style& st) {
    if (st.hair != "long") return;
    // Two shapes, outlined together: the crown and the long fall down the back.
    auto crown = [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -8, 124, 0, 2 * M_PI);
        cairo_close_path(cr);
    };
    auto fall = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -116, -30);
        cairo_curve_to(cr, -152, 40, -156, 140, -132, 222);
        cairo_curve_to(cr, -110, 238, -72, 236, -52, 214);
        cairo_curve_to(cr, -30, 196, 30, 196, 52, 214);
        cairo_curve_to(cr, 72, 236, 110, 238, 132, 222);
        cairo_curve_to(cr, 156, 140, 152, 40, 116, -30);
        cairo_close_path(cr);
    };
    silhouette(cr, {crown, fall}, pal::hair, st.lw);
    // A few darker strands give the mass some depth.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, side * 118, 40);
        cairo_curve_to(cr, side * 130, 110, side * 124, 170, side * 110, 215);
        setColor(cr, darker(pal::hair, 0.25), 0.6);
        cairo_set_line_width(cr, st.lw * 1.4);
        cairo_stroke(cr);
    }
}

// ---- body --------------------------------------------------------------------------------------

void dressBody(cairo_t* cr, const Style& st) {
    double lw = st.lw;
    Rgb d = st.dress;
    // Legs and shoes first: the skirt covers their tops.
    limb(cr, -30, 300, -33, 418, 27, pal::skin, lw);
    limb(cr, 30, 300, 33, 418, 27, pal::skin, lw);
    for (int side : {-1, 1}) {
        roundRectPath(cr, side * 36 - 30, 410, 60, 30, 15);
        inkFill(cr, pal::pink, lw);
        gloss(cr, side * 36 - 6, 417, 14, 5, 0.5);
    }
    // Neck.
    roundRectPath(cr, -17, 80, 34, 46, 10);
    inkFill(cr, pal::skinShade, lw);
    // Bodice and skirt with a scalloped hem.
    auto body = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -50, 112);
        cairo_curve_to(cr, -20, 128, 20, 128, 50, 112);
        cairo_curve_to(cr, 52, 150, 46, 176, 42, 196);
        cairo_curve_to(cr, 80, 240, 104, 280, 114, 318);
        for (int i = 0; i < 5; ++i) {
            double x0 = 114 - i * 45.6, x1 = x0 - 45.6;
            cairo_curve_to(cr, x0 - 8, 340, x1 + 8, 340, x1, 318);
        }
        cairo_curve_to(cr, -104, 280, -80, 240, -42, 196);
        cairo_curve_to(cr, -46, 176, -52, 150, -50, 112);
        cairo_close_path(cr);
    };
    body();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    body();
    fillGradientPreserve(cr, lighter(d, 0.25), d, 110, 330);
    cairo_save(cr);
    cairo_clip(cr);
    polkaDots(cr, -120, 215, 120, 330, 30, 5, pal::white, 0.55);
    cairo_restore(cr);
    // Waist ribbon with a little bow.
    roundRectPath(cr, -46, 188, 92, 16, 8);
    inkFill(cr, pal::white, lw * 0.7);
    heartPath(cr, 0, 196, 20);
    inkFill(cr, pal::rose, lw * 0.6);
    // Arms hang beside the skirt; puffed sleeves cover their tops.
    limb(cr, -64, 150, -90, 248, 22, pal::skin, lw);
    limb(cr, 64, 150, 90, 248, 22, pal::skin, lw);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * 92, 256, 15, 0, 2 * M_PI);
        inkFill(cr, pal::skin, lw);
    }
    for (int side : {-1, 1}) {
        ellipsePath(cr, side * 60, 136, 30, 26);
        inkFill(cr, lighter(d, 0.35), lw);
        gloss(cr, side * 60, 126, 16, 9, 0.45);
    }
    // Round white collar.
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 120);
        cairo_curve_to(cr, side * 14, 142, side * 40, 138, side * 42, 114);
        cairo_curve_to(cr, side * 26, 124, side * 12, 124, 0, 120);
        cairo_close_path(cr);
        inkFill(cr, pal::white, lw * 0.8);
    }
}

// A salon gown or a bath robe: one wide shape over the shoulders.
void wrapBody(cairo_t* cr, const Style& st, bool robe) {
    double lw = st.lw;
    roundRectPath(cr, -17, 80, 34, 50, 10);
    inkFill(cr, pal::skinShade, lw);
    Rgb c = robe ? pal::white : st.dress;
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
    shape();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    shape();
    fillGradientPreserve(cr, lighter(c, 0.3), robe ? pal::cream : c, 110, 300);
    cairo_save(cr);
    cairo_clip(cr);
    if (robe) {
        // Lapels meeting in a V, with a mint trim.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, side * 34, 108);
            cairo_curve_to(cr, side * 30, 170, side * 10, 210, 0, 260);
            setColor(cr, pal::mint);
            cairo_set_line_width(cr, 22);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, 250);
        cairo_line_to(cr, 0, 470);
        setColor(cr, pal::ink, 0.35);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    } else {
        polkaDots(cr, -170, 150, 170, 460, 34, 6, pal::white, 0.6);
    }
    cairo_restore(cr);
    // The gown's neck band.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -36, 106);
    cairo_curve_to(cr, -20, 126, 20, 126, 36, 106);
    cairo_curve_to(cr, 26, 134, -26, 134, -36, 106);
    cairo_close_path(cr);
    inkFill(cr, robe ? pal::mint : pal::white, lw * 0.8);
}

void body(cairo_t* cr, const Style& st) {
    if (st.outfit == "dress")
        dressBody(cr, st);
    else if (st.outfit == "cape")
        wrapBody(cr, st, false);
    else if (st.outfit == "robe")
        wrapBody(cr, st, true);
}

// ---- head and face -----------------------------------------------------------------------------

void head(cairo_t* cr, const Style& st) {
    auto ears = [&] {
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, side * 97, 16, 17, 0, 2 * M_PI);
        }
    };
    auto face = [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 100, 0, 2 * M_PI);
    };
    silhouette(cr, {ears, face}, pal::skin, st.lw);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * 97, 16, 8, 0, 2 * M_PI);
        setColor(cr, pal::skinShade);
        cairo_fill(cr);
    }
}

void eyes(cairo_t* cr, const Style& st) {
    for (int side : {-1, 1}) {
        double cx = side * 38, cy = 20;
        if (st.eyesClosed) {
            cairo_move_to(cr, cx - 19, cy + 2);
            cairo_curve_to(cr, cx - 10, cy + 16, cx + 10, cy + 16, cx + 19, cy + 2);
            setColor(cr, pal::ink);
            cairo_set_line_width(cr, 5.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            strokeLine(cr, cx + side * 19, cy + 2, cx + side * 27, cy - 4, pal::ink, 4);
            strokeLine(cr, cx + side * 15, cy + 10, cx + side * 22, cy + 15, pal::ink, 3.5);
            continue;
        }
        ellipsePath(cr, cx, cy, 17, 23);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        fillGradientPreserve(cr, darker(pal::iris, 0.45), lighter(pal::iris, 0.2), cy - 23,
                             cy + 23);
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + 3, 9, 12);
        setColor(cr, darker(pal::iris, 0.75));
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - 6, cy - 9, 6.5, 0, 2 * M_PI);
        setColor(cr, pal::white);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 6, cy + 9, 3.2, 0, 2 * M_PI);
        cairo_fill(cr);
        // Upper lash line and two lashes at the outer corner.
        cairo_move_to(cr, cx - 21, cy - 5);
        cairo_curve_to(cr, cx - 13, cy - 28, cx + 13, cy - 28, cx + 21, cy - 5);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 5.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        strokeLine(cr, cx + side * 20, cy - 9, cx + side * 29, cy - 17, pal::ink, 4);
        strokeLine(cr, cx + side * 21, cy - 2, cx + side * 30, cy - 6, pal::ink, 3.5);
    }
}

void faceDetails(cairo_t* cr, const Style& st) {
    eyes(cr, st);
    for (int side : {-1, 1}) {
        double cx = side * 38;
        cairo_move_to(cr, cx - 14, -22);
        cairo_curve_to(cr, cx - 6, -30, cx + 6, -30, cx + 14, -23);
        setColor(cr, darker(pal::hair, 0.3));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        softEllipse(cr, side * 63, 52, 20, 13, pal::cheek, 0.65);
    }
    cairo_move_to(cr, -5, 44);
    cairo_curve_to(cr, -2, 49, 2, 49, 5, 44);
    setColor(cr, pal::skinShade);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Open smile.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -21, 60);
    cairo_curve_to(cr, -13, 84, 13, 84, 21, 60);
    cairo_curve_to(cr, 8, 66, -8, 66, -21, 60);
    cairo_close_path(cr);
    inkFill(cr, hex(0xD8436E), 2.2);
    ellipsePath(cr, 0, 73, 8, 4.5);
    setColor(cr, pal::rose);
    cairo_fill(cr);
}

// ---- hair, front layer -------------------------------------------------------------------------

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
        cairo_move_to(cr, side * 10, 0);
        cairo_line_to(cr, side * 32, side * 0 - 8);
        setColor(cr, darker(c, 0.25), 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, side * 30, -10, 11, 6, 0.5);
    }
    ellipsePath(cr, 0, 0, 11, 13);
    inkFill(cr, lighter(c, 0.2), lw / s);
    cairo_restore(cr);
}

void hairFront(cairo_t* cr, const Style& st) {
    double lw = st.lw;
    if (st.hair == "towel") {
        // A rose towel wrapped round the head, its end tucked in at the side.
        Rgb towelColor = pal::rose;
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
        silhouette(cr, {wrap, knot}, towelColor, lw);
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
        cairo_set_line_width(cr, lw * 1.2);
        cairo_stroke(cr);
        gloss(cr, -40, -112, 44, 16, 0.5);
        return;
    }
    if (st.hair != "long") return;
    // Side locks in front of the shoulders.
    auto locks = [&] {
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, side * 88, -10);
            cairo_curve_to(cr, side * 122, 50, side * 124, 120, side * 104, 172);
            cairo_curve_to(cr, side * 96, 120, side * 92, 60, side * 78, 20);
            cairo_close_path(cr);
        }
    };
    // The fringe: the top of the head down to a row of soft points over the forehead.
    auto fringe = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -104, 28);
        cairo_arc(cr, 0, 0, 108, 165 * M_PI / 180, 375 * M_PI / 180);
        const double pts[][2] = {{84, -14},  {66, -50},  {44, -30},  {24, -58},  {2, -36},
                                 {-20, -58}, {-42, -30}, {-64, -50}, {-84, -14}, {-104, 28}};
        double px = 104, py = 28;
        for (const auto& p : pts) {
            double mx = (px + p[0]) / 2, my = (py + p[1]) / 2;
            // Bow each edge slightly outwards for a soft, strand-like line.
            double nx = -(p[1] - py), ny = p[0] - px, len = std::hypot(nx, ny);
            double b = 7;
            cairo_curve_to(cr, mx + nx / len * b, my + ny / len * b, mx + nx / len * b,
                           my + ny / len * b, p[0], p[1]);
            px = p[0];
            py = p[1];
        }
        cairo_close_path(cr);
    };
    silhouette(cr, {locks, fringe}, pal::hair, lw);
    // Shine.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 88, 200 * M_PI / 180, 245 * M_PI / 180);
    setColor(cr, pal::white, 0.35);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 88, 258 * M_PI / 180, 268 * M_PI / 180);
    cairo_stroke(cr);
    if (st.bow) bowAt(cr, 66, -96, 22, 1.0, st.bowColor, lw);
}

// ---- overlays: separate pictures in the same registration -------------------------------------

// Cartoon smudges of mud on the left half of the face.
void maskMud(cairo_t* cr) {
    Rgb mud = mix(pal::wood, pal::leaf, 0.3);
    const double spots[][3] = {
        {-62, 52, 17}, {-36, 78, 11}, {-70, 12, 10}, {-20, -2, 8}, {-8, 96, 9}};
    for (const auto& b : spots) {
        cairo_new_sub_path(cr);
        for (int i = 0; i <= 24; ++i) {
            double a = i * M_PI / 12, r = b[2] * (1 + 0.1 * std::sin(i * 1.5 + b[0]));
            double x = b[0] + r * 1.15 * std::cos(a), y = b[1] + r * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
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

// A smooth coral clay mask over the right half of the face, leaving the eye and mouth free.
void maskClay(cairo_t* cr) {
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
    ellipsePath(cr, 38, 19, 27, 32);
    cairo_fill(cr);
    ellipsePath(cr, 2, 71, 27, 17);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    half();
    setColor(cr, pal::coral);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void makeupLayer(cairo_t* cr) {
    for (int side : {-1, 1}) {
        double cx = side * 38, cy = 20;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - 22, cy - 6);
        cairo_curve_to(cr, cx - 14, cy - 38, cx + 14, cy - 38, cx + 22, cy - 6);
        cairo_curve_to(cr, cx + 12, cy - 24, cx - 12, cy - 24, cx - 22, cy - 6);
        cairo_close_path(cr);
        setColor(cr, pal::plum, 0.6);
        cairo_fill(cr);
        softEllipse(cr, side * 63, 52, 22, 14, pal::pink, 0.6);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -22, 60);
    cairo_curve_to(cr, -13, 86, 13, 86, 22, 60);
    cairo_curve_to(cr, 8, 67, -8, 67, -22, 60);
    cairo_close_path(cr);
    setColor(cr, pal::red);
    cairo_fill(cr);
    gloss(cr, 6, 76, 7, 3, 0.7);
    starPath(cr, 70, -8, 9, 3.5, 4, -90);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
}

}  // namespace

bool drawGirl(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    const View* view = nullptr;
    std::string viewName = e.text("view", "full");
    for (const auto& v : kViews)
        if (viewName == v.name) view = &v;
    if (!view) {
        error = "unknown view '" + viewName + "' (full, waist, bust, face)";
        return false;
    }
    Style st;
    st.eyesClosed = e.text("eyes", "open") == "closed";
    st.outfit = e.text("outfit", "dress");
    st.hair = e.text("hair", "long");
    if (st.outfit != "dress" && st.outfit != "cape" && st.outfit != "robe" && st.outfit != "none") {
        error = "unknown outfit '" + st.outfit + "'";
        return false;
    }
    if (st.hair != "long" && st.hair != "towel" && st.hair != "none") {
        error = "unknown hair '" + st.hair + "'";
        return false;
    }
    if (!colorParam(e, "dress", pal::pink, st.dress, error)) return false;
    st.bow = e.text("bow", "sky") != "none";
    if (st.bow && !colorParam(e, "bow", pal::sky, st.bowColor, error)) return false;
    std::string layer = e.text("layer", "all");

    double squash = e.number("squash", 1.0);
    double vh = h * squash;  // drawn for display at `squash` times its height
    double sx = w / (view->x1 - view->x0), sy = vh / (view->y1 - view->y0);
    double k = std::min(sx, sy);
    double tx = w / 2 - k * (view->x0 + view->x1) / 2;
    double ty = view->cutAtBottom ? vh - k * view->y1 : vh / 2 - k * (view->y0 + view->y1) / 2;
    st.lw = std::max(3.4, 1.3 / k);

    cairo_save(cr);
    cairo_scale(cr, 1, 1 / squash);
    cairo_translate(cr, tx, ty);
    cairo_scale(cr, k, k);
    if (layer == "all") {
        hairBack(cr, st);
        body(cr, st);
        head(cr, st);
        faceDetails(cr, st);
        hairFront(cr, st);
    } else if (layer == "hair-back") {
        hairBack(cr, st);
    } else if (layer == "body") {
        body(cr, st);
    } else if (layer == "head") {
        head(cr, st);
    } else if (layer == "face") {
        faceDetails(cr, st);
    } else if (layer == "hair-front") {
        hairFront(cr, st);
    } else if (layer == "mask-mud") {
        maskMud(cr);
    } else if (layer == "mask-clay") {
        maskClay(cr);
    } else if (layer == "makeup") {
        makeupLayer(cr);
    } else {
        cairo_restore(cr);
        error = "unknown girl layer '" + layer + "'";
        return false;
    }
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
