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

// The outfit on its own, for screens that dress the body with a sprite of its own.
void cloth(cairo_t* cr, const Style& st) {
    std::string ignored;
    outfit(cr, st, ignored);
}

// ---- layers ------------------------------------------------------------------------------------

struct LayerDef {
    LayerFn draw;
    int variants;  // 0: no variant=
};

void everything(cairo_t* cr, const Style& st);

const std::map<std::string, LayerDef>& layers() {
    static const std::map<std::string, LayerDef> m = {
        {"hair-back", {hairBack, 0}},
        {"hair-front", {hairFront, 0}},
        {"hair", {hairBoth, 0}},
        {"clipping", {clipping, 0}},
        {"towel", {towel, 0}},
        {"body", {body, 0}},
        {"cloth", {cloth, 0}},
        {"head", {head, 0}},
        {"eye-white", {eyeWhite, 0}},
        {"lens", {lens, kFaceVariants}},
        {"eye-upper", {eyeUpper, 0}},
        {"liner", {liner, 0}},
        {"lash", {lash, kFaceVariants}},
        {"closed-eye", {closedEye, 0}},
        {"brows", {brows, kFaceVariants}},
        {"brow-hair", {browHair, 0}},
        {"lips-back", {lipsBack, 0}},
        {"lips", {lips, kFaceVariants}},
        {"blush", {blush, kFaceVariants}},
        {"shadow", {shadow, kFaceVariants}},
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
    std::string byDefault = st.layer == "cloth"                    ? "cape"
                            : e.has("figure") || st.layer != "all" ? "none"
                                                                   : "dress";
    st.outfit = e.text("outfit", byDefault);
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

// Front and back hair in one picture: the back hair only where the body does not cover it, for
// screens that show the hair as one sprite above the girl.
void girl::hairBoth(cairo_t* cr, const Style& st) {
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
        part.params.erase("half");
        part.params["layer"] = list.substr(at, plus - at);
        // variant= belongs to the layers that have variants (the lens, not the eye white).
        auto def = layers().find(part.params["layer"]);
        if (def != layers().end() && def->second.variants == 0) part.params.erase("variant");
        parts.push_back(std::move(part));
        at = plus + 1;
    }
    // half=left|right: only that half of her (as the viewer sees her), so one eye fills an icon.
    std::string half = e.text("half", "");
    if (!half.empty() && half != "left" && half != "right") {
        error = "half= is left or right";
        return false;
    }
    bool ok = true;
    auto drawParts = [&](cairo_t* rc) {
        cairo_save(rc);
        if (!half.empty()) {
            cairo_rectangle(rc, half == "left" ? -300 : 0, -300, 300, 800);
            cairo_clip(rc);
        }
        for (const Entry& part : parts) ok = ok && drawGirlLayer(rc, part, error);
        cairo_restore(rc);
    };
    double box[4];
    // The girl fits in 600 x 800 units round her head.
    bool drawn = drawnBox(drawParts, -300, -300, 600, 800, 1, box);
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
    drawParts(cr);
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
        if (e.has("view") || e.has("squash") || e.has("below")) {
            error = "a figure fixes its own framing: no view=, squash= or below=";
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
        // drawn for display at `squash` times its height, above `below` points left clear
        double vh = std::max(1.0, h - e.number("below", 0)) * squash;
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
