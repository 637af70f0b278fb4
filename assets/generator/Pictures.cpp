// Picture recipes: scenes, buttons, hints, bars, particles and the other pieces the screens
// show. Every recipe draws into the entry's own size, so a size change in the manifest never
// needs a code change.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

namespace {

using Recipe = std::function<bool(cairo_t*, double, double, const Entry&, std::string&)>;

// The part of a stretched background that is actually on the screen, in drawing units.
struct Visible {
    // Both are y values that grow downwards, measured before background() scales the drawing by 1
    // / squash.
    double top, bottom;
};

// Takes the height already multiplied by squash and centres a band of 1024 × squash in it. With a
// picture height of 1364 and squash 1.2, vh is 1636.8 and the band starts at (1636.8 - 1228.8) / 2
// = 204, which is 170 in the finished picture, the same as with squash 1. If the band is taller
// than the drawing, all of it counts as visible.
Visible visibleBand(double vh, double squash) {
    double off = std::max(0.0, (vh - 1024 * std::max(1.0, squash)) / 2);
    return {off, vh - off};
}

// Each ray is a wedge as wide as the gap after it: 18 rays give wedges of 10 degrees every 20
// degrees. All wedges go into one path and are filled once, so the transparent colour doesn't
// build up where they meet.
void sunburst(cairo_t* cr, double cx, double cy, double r, int rays, Rgb c, double alpha) {
    for (int i = 0; i < rays; ++i) {
        double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void bunting(cairo_t* cr, double w, double y, double sag) {
    const Rgb flags[] = {pal::pink, pal::sun, pal::sky, pal::mint, pal::lilac, pal::coral};
    // The string starts and ends 20 units outside the picture, so its ends are not seen.
    cairo_move_to(cr, -20, y);
    cairo_curve_to(cr, w * 0.3, y + sag, w * 0.7, y + sag, w + 20, y);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    int count = 12;
    for (int i = 0; i < count; ++i) {
        double t = (i + 0.5) / count;
        // Points along the string (close enough to the curve drawn above).
        auto at = [&](double u) {
            double x = -20 + (w + 40) * u;
            // The curve's height at u is exactly 3u(1 - u) × sag, as both inner control points
            // hang at y + sag. A sag of 60 thus dips 45 in the middle. Only x is approximated, as
            // if it moved evenly along the string. Changing the curve above means changing this
            // formula too.
            double yy = y + sag * 3 * u * (1 - u) * 1.0;
            return std::pair{x, yy};
        };
        // A flag spans 0.056 of the string while the flags are 1/12, about 0.083, apart, which
        // leaves a gap between neighbours.
        auto [xa, ya] = at(t - 0.028);
        auto [xb, yb] = at(t + 0.028);
        auto [xm, ym] = at(t);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, xa, ya);
        cairo_line_to(cr, xb, yb);
        cairo_line_to(cr, xm, ym + 58);
        cairo_close_path(cr);
        inkFill(cr, flags[i % 6], 2.5);
    }
}

// Places and sizes are drawn from the caller's generator, so another count also shifts whatever
// the caller draws from it afterwards.
void scatterTwinkles(cairo_t* cr, Rand& rnd, int count, double x0, double y0, double x1, double y1,
                     double rmin, double rmax, Rgb c, double alpha) {
    for (int i = 0; i < count; ++i) {
        twinklePath(cr, rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax));
        setColor(cr, c, alpha);
        cairo_fill(cr);
    }
}

// The title screen's room: a pastel salon wall with a sunburst, bunting and a stage floor.
void titleRoom(cairo_t* cr, double w, double vh, Visible vis, const std::string& seed) {
    // The caller passes the entry's file name as the seed, so renaming a background can move its
    // twinkles.
    Rand rnd(seed);
    cairo_rectangle(cr, 0, 0, w, vh);
    // The rectangle covers the full height, but the gradient runs over the visible band, so the
    // whole change of colour falls on the screen.
    fillGradientPreserve(cr, pal::lavender, pal::blush, vis.top, vis.bottom);
    // The fill above keeps its path. Without this reset the rectangle would become part of the
    // sunburst's path and be filled with it.
    cairo_new_path(cr);
    double span = vis.bottom - vis.top;
    sunburst(cr, w / 2, vis.top + span * 0.45, vh, 18, pal::white, 0.18);
    // Wallpaper hearts.
    int row = 0;
    // Odd rows start 48 further right, half the spacing of 96, so the hearts stand in a staggered
    // pattern. Rows are counted from the top of the visible band.
    for (double y = vis.top + 40; y < vis.bottom; y += 96, ++row)
        for (double x = 40 + (row % 2) * 48; x < w; x += 96) {
            heartPath(cr, x, y, 22);
            setColor(cr, pal::white, 0.35);
            cairo_fill(cr);
        }
    scatterTwinkles(cr, rnd, 14, 20, vis.top + 30, w - 20, vis.top + span * 0.6, 8, 20, pal::white,
                    0.9);
    bunting(cr, w, vis.top + 8, 60);
    // Stage floor.
    double fy = vis.top + span * 0.8;
    // The ends lie at fy + 30 and both control points 42 higher. The curve reaches three quarters
    // of that, so the floor's edge peaks at about fy - 1.5. Below, the shape runs on to vh to fill
    // the part outside the visible band.
    cairo_move_to(cr, 0, fy + 30);
    cairo_curve_to(cr, w * 0.3, fy - 12, w * 0.7, fy - 12, w, fy + 30);
    cairo_line_to(cr, w, vh);
    cairo_line_to(cr, 0, vh);
    cairo_close_path(cr);
    fillGradientPreserve(cr, pal::rose, pal::pink, fy, vis.bottom);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The 25 board lines are 40 apart at the back and 140 apart at the front, which gives the
    // floor its depth. The clip ends them at the curved edge.
    for (int i = -12; i <= 12; ++i) {
        cairo_move_to(cr, w / 2 + i * 40, fy);
        cairo_line_to(cr, w / 2 + i * 140, vh);
    }
    setColor(cr, pal::white, 0.18);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The edge is built again after the restore because the stroke used up the path, and because
    // inside the clip the upper half of this line would be cut off.
    cairo_move_to(cr, 0, fy + 30);
    cairo_curve_to(cr, w * 0.3, fy - 12, w * 0.7, fy - 12, w, fy + 30);
    setColor(cr, pal::white, 0.7);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

// Draws four bumps side by side and closes the shape down to vh, so a hill drawn later covers the
// foot of an earlier one. The sine varies the control height between 0.4 and 1.0 of bump, and
// phase gives each hill line its own rhythm. The visible crest is three quarters of the control
// height.
void hill(cairo_t* cr, double w, double vh, double y, double bump, Rgb c, double phase) {
    cairo_move_to(cr, 0, vh);
    cairo_line_to(cr, 0, y);
    for (int i = 0; i < 4; ++i) {
        double x0 = w * i / 4.0, x1 = w * (i + 1) / 4.0;
        double up = bump * (0.7 + 0.3 * std::sin(i * 2.1 + phase));
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y - up, x0 + (x1 - x0) * 0.7, y - up, x1, y);
    }
    cairo_line_to(cr, w, vh);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// The hub's outdoors: sky, sun, hills and a flowery meadow.
void outdoors(cairo_t* cr, double w, double vh, Visible vis, const std::string& seed) {
    Rand rnd(seed);
    double span = vis.bottom - vis.top;
    cairo_rectangle(cr, 0, 0, w, vh);
    fillGradientPreserve(cr, pal::sky, pal::skyLight, vis.top, vis.top + span * 0.75);
    cairo_new_path(cr);
    double sx = w - 130, sy = vis.top + span * 0.2;
    sunburst(cr, sx, sy, 150, 14, pal::lemon, 0.35);
    cairo_new_sub_path(cr);
    cairo_arc(cr, sx, sy, 58, 0, 2 * M_PI);
    inkFill(cr, pal::sun, 3);
    gloss(cr, sx - 12, sy - 22, 30, 16, 0.5);
    scatterTwinkles(cr, rnd, 10, 20, vis.top + 20, w - 20, vis.top + span * 0.45, 6, 14, pal::white,
                    0.85);
    // Drawn from far to near, each layer starting lower than the last: far hills at 0.7 of the
    // band, near hills at 0.8, the meadow at 0.88. Another order would hide the nearer layers.
    hill(cr, w, vh, vis.top + span * 0.7, 70, lighter(pal::mint, 0.2), 0.3);
    hill(cr, w, vh, vis.top + span * 0.8, 60, pal::grass, 1.9);
    // The height of vh reaches past the bottom of the drawing, where the surface cuts it off; this
    // saves working out the exact remainder.
    cairo_rectangle(cr, 0, vis.top + span * 0.88, w, vh);
    fillGradientPreserve(cr, pal::grass, pal::leaf, vis.top + span * 0.88, vis.bottom);
    cairo_new_path(cr);
    const Rgb petals[] = {pal::white, pal::pink, pal::lemon, pal::lilac};
    for (int i = 0; i < 40; ++i) {
        // Flowers are spread down to vh - 10, not just to the band's lower edge, so the meadow is
        // also covered where a taller screen may show it.
        double x = rnd.uniform(10, w - 10), y = rnd.uniform(vis.top + span * 0.82, vh - 10);
        // Five circles of radius 4 around a centre 5 away form the petals. They share one path and
        // one fill; the yellow middle comes after them because it overlaps them.
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + 5 * std::cos(a), y + 5 * std::sin(a), 4, 0, 2 * M_PI);
        }
        setColor(cr, petals[i % 4]);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
        setColor(cr, pal::sun);
        cairo_fill(cr);
    }
}

// Scenes are drawn in a space squash times as high and then pressed back to the picture's height.
// With h = 1024 and squash = 1.25 the scene has 1280 units, and a circle 100 units high ends up 80
// pixels high, so stretching the picture by 1.25 makes it round again. Names not handled here go
// to drawRoom, whose false result means the scene is unknown.
bool background(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string scene = e.text("scene");
    double squash = e.number("squash", 1.0);
    double vh = h * squash;
    Visible vis = visibleBand(vh, squash);
    cairo_save(cr);
    cairo_scale(cr, 1, 1 / squash);
    if (scene == "title") {
        titleRoom(cr, w, vh, vis, e.file);
    } else if (scene == "levels") {
        outdoors(cr, w, vh, vis, e.file);
    } else if (scene == "splash") {
        titleRoom(cr, w, vh, vis, e.file);
        // The girl on the splash has no manifest entry, so one is made up with just the parameters
        // she needs. It goes straight to drawGirl and does not pass through checkPicture.
        Entry girl;
        girl.params = {{"view", "waist"}, {"bow", "sky"}};
        cairo_save(cr);
        cairo_translate(cr, w * 0.12, vh * 0.4);
        bool ok = drawGirl(cr, w * 0.76, vh * 0.6, girl, error);
        cairo_restore(cr);
        if (!ok) return false;
        // The logo takes 0.07 to 0.37 of the height, which ends just above the girl's box at 0.4.
        drawTitleLogo(cr, w * 0.08, vh * 0.07, w * 0.84, vh * 0.3, e.text("text", "Plumora"));
    } else if (!drawRoom(cr, w, vh, vis.top, vis.bottom, scene, e.file)) {
        cairo_restore(cr);
        error =
            "unknown scene '" + scene + "' (title, levels, splash, salon, spa, makeup, dressup)";
        return false;
    }
    cairo_restore(cr);
    return true;
}

// The dimming is a little weaker in the middle: with the default alpha of 0.6 it is 0.48 at the
// centre and rises to 0.6 at a distance of 0.7 × h. Beyond that radius cairo carries on with the
// last colour.
bool dim(cairo_t* cr, double w, double h, const Entry& e, std::string&) {
    double a = e.number("alpha", 0.6);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, h * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, pal::ink.r, pal::ink.g, pal::ink.b, a * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::ink.r, pal::ink.g, pal::ink.b, a);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return true;
}

// For the building's windows, x and y are the centre of the rectangle in design points with y
// pointing up, not its top left corner; building() converts them.
struct Rect {
    double x, y, w, h;
};

// "100,200,80,90;300,200,80,90" gives two rectangles. A part with a missing number or another
// separator fails the whole list, and so does an empty text. Blanks around numbers are skipped by
// the stream.
bool parseRects(const std::string& s, std::vector<Rect>& out) {
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ';')) {
        Rect r;
        char c1, c2, c3;
        std::stringstream ps(part);
        if (!(ps >> r.x >> c1 >> r.y >> c2 >> r.w >> c3 >> r.h) || c1 != ',' || c2 != ',' ||
            c3 != ',')
            return false;
        out.push_back(r);
    }
    return !out.empty();
}

// A candy-striped shop front with window holes where the hub's tiles show through.
bool building(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::vector<Rect> windows;
    if (!parseRects(e.text("windows"), windows)) {
        error = "windows= must be x,y,w,h;... (design centres, y up)";
        return false;
    }
    std::vector<double> at = e.numbers("at");
    // Without a usable pair in at=, the picture's centre is taken to lie at design point (384,
    // 512).
    if (at.size() != 2) at = {384, 512};
    double top = e.number("top", 860);
    // One design point is one pixel here; the two functions move the origin, and py also turns y
    // round. In a picture 1024 high centred on y = 512, design y 700 becomes 512 - 188 = 324.
    auto px = [&](double x) { return w / 2 + (x - at[0]); };
    auto py = [&](double y) { return h / 2 - (y - at[1]); };

    double fx0 = 46, fx1 = w - 46, fy = py(top);
    // The extra 40 units push the lower corners, rounded by 26, below the picture, so the front
    // meets the bottom edge with straight sides.
    roundRectPath(cr, fx0, fy, fx1 - fx0, h - fy + 40, 26);
    cairo_save(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 10);
    // The outline is stroked before the fill, which then covers its inner half; 5 of the 10 units
    // stay visible. The path is kept through both steps because the clip needs it as well.
    cairo_stroke_preserve(cr);
    setColor(cr, pal::cream);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (double x = fx0; x < fx1; x += 64) {
        cairo_rectangle(cr, x, fy, 32, h);
    }
    setColor(cr, pal::blush, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);

    // Window holes with white frames and flower boxes.
    for (const Rect& r : windows) {
        double x = px(r.x) - r.w / 2, y = py(r.y) - r.h / 2;
        // CLEAR erases the front that has just been painted, leaving the hole fully transparent.
        // The operator has to go back to OVER at once, or the frames and flowers below would erase
        // too.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        roundRectPath(cr, x, y, r.w, r.h, 22);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        roundRectPath(cr, x - 8, y - 8, r.w + 16, r.h + 16, 28);
        roundRectPath(cr, x, y, r.w, r.h, 22);
        // With the even-odd rule the area inside both rectangles stays unpainted, so the white
        // forms a ring and the hole remains open. The rule is set back afterwards for the shapes
        // that follow.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColor(cr, pal::white);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The value -8 widens the rectangle to the frame's outer edge and 0 gives the edge of the
        // hole, each with the corner radius used for the white ring.
        for (double d : {-8.0, 0.0}) {
            roundRectPath(cr, x + d, y + d, r.w - 2 * d, r.h - 2 * d, d < 0 ? 28 : 22);
            setColor(cr, pal::ink);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        // The flower box starts 6 above the hole's lower edge and is 24 high, so it hides the
        // lower part of the frame. It must be drawn after the frame.
        double by = y + r.h - 6;
        roundRectPath(cr, x + 20, by, r.w - 40, 24, 8);
        inkFill(cr, pal::pink, 2.5);
        const Rgb petals[] = {pal::white, pal::lemon, pal::lilac};
        for (int i = 0; i < 5; ++i) {
            // The five flowers divide the width less 40 at each end: in a window 240 wide they
            // stand at 40, 80, 120, 160 and 200.
            double fxc = x + 40 + i * (r.w - 80) / 4, fyc = by - 4;
            cairo_new_sub_path(cr);
            cairo_arc(cr, fxc, fyc, 9, 0, 2 * M_PI);
            inkFill(cr, petals[i % 3], 2);
            cairo_new_sub_path(cr);
            cairo_arc(cr, fxc, fyc, 3.5, 0, 2 * M_PI);
            setColor(cr, pal::sun);
            cairo_fill(cr);
        }
    }

    // Striped awning along the roof line, scalloped at its lower edge.
    double ay = fy - 64, ah = 78;
    // The awning is 78 high and starts 64 above the front, so it overlaps the front by 14 and
    // hides its upper edge.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, fx0 - 20, ay);
    cairo_line_to(cr, fx1 + 20, ay);
    cairo_line_to(cr, fx1 + 20, ay + ah);
    int scallops = 12;
    double sw = (fx1 - fx0 + 40) / scallops;
    // The scallops run from right to left because the path has just come down the right side. A
    // picture 772 wide gives an awning of 720 and 12 scallops of 60 each.
    for (int i = 0; i < scallops; ++i) {
        double x0 = fx1 + 20 - i * sw;
        cairo_curve_to(cr, x0 - sw * 0.1, ay + ah + 22, x0 - sw * 0.9, ay + ah + 22, x0 - sw,
                       ay + ah);
    }
    cairo_close_path(cr);
    cairo_save(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // The stripes use the same width as the scallops, so each colour covers whole scallops. They
    // are cut longer than the awning, and the clip gives them its curved lower edge.
    for (int i = 0; i < scallops; ++i)
        if (i % 2 == 0) {
            cairo_rectangle(cr, fx0 - 20 + i * sw, ay, sw, ah + 30);
        }
    setColor(cr, pal::pink);
    cairo_fill(cr);
    cairo_restore(cr);
    // The shop's sign: a heart in a round plaque above the awning.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, ay - 4, 46, 0, 2 * M_PI);
    inkFillGradient(cr, pal::lemon, pal::sun, ay - 50, ay + 42, 4);
    heartPath(cr, w / 2, ay - 2, 52);
    inkFill(cr, pal::pink, 3);
    gloss(cr, w / 2 - 10, ay - 24, 22, 10, 0.5);
    return true;
}

// One activity tile: a small room behind the girl, seen through a window of the building.
// shift=DX,DY (design points, y up) moves the room inside its picture, so that the four rooms
// line up in two rows and two columns with the building's windows although the tiles' places
// differ by a few points; the room is drawn that much smaller than the picture.
bool tile(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string scene = e.text("scene");
    Rand rnd(e.file);
    // A missing shift= means no shift, but one that can't be read gives an empty list, which the
    // size test below rejects. This tells the two cases apart.
    std::vector<double> shift = e.has("shift") ? e.numbers("shift") : std::vector<double>{0, 0};
    constexpr double kInset = 7;
    // The shift may not exceed the inset, which keeps the moved room inside the picture. With
    // shift=7,-3 the room starts at (14, 10); being 14 narrower than the picture, it then ends
    // exactly at the right edge.
    if (shift.size() != 2 || std::fabs(shift[0]) > kInset || std::fabs(shift[1]) > kInset) {
        error = "shift= needs DX,DY of at most 7 points each";
        return false;
    }
    cairo_translate(cr, kInset + shift[0], kInset - shift[1]);
    w -= 2 * kInset;
    h -= 2 * kInset;
    double r = std::min(w, h) * 0.1;
    roundRectPath(cr, 2, 2, w - 4, h - 4, r);
    cairo_save(cr);
    cairo_clip(cr);
    if (scene == "salon") {
        // These stripes only collect in the path. cairo_paint colours the whole clip without using
        // the path up, so the later fill still finds them and lays them over the wall colour.
        for (double x = 0; x < w; x += 36) {
            cairo_rectangle(cr, x, 0, 18, h);
        }
        setColor(cr, pal::lavender);
        cairo_paint(cr);
        setColor(cr, pal::lilac, 0.6);
        cairo_fill(cr);
        // A shelf of shampoo bottles high on the wall.
        strokeLine(cr, w * 0.08, h * 0.2, w * 0.92, h * 0.2, pal::wood, 7);
        const Rgb bottles[] = {pal::pink, pal::mint, pal::sun, pal::sky, pal::coral, pal::lilac};
        // Three heights, 0.08, 0.105 and 0.13 of the tile, repeat over the six bottles. They end 3
        // above the shelf's centre line, about at the top of its 7 unit stroke.
        for (int i = 0; i < 6; ++i) {
            double bx = w * (0.14 + i * 0.145), bh = h * (0.08 + 0.025 * (i % 3));
            roundRectPath(cr, bx - 9, h * 0.2 - 3 - bh, 18, bh, 6);
            inkFill(cr, bottles[i], 2);
            roundRectPath(cr, bx - 4, h * 0.2 - 9 - bh, 8, 8, 2);
            inkFill(cr, pal::white, 1.5);
        }
        scatterTwinkles(cr, rnd, 6, 10, h * 0.3, w - 10, h * 0.75, 5, 10, pal::white, 0.9);
        // The floor is a chequerboard of three rows; the parity of column plus row picks the
        // colour. The columns run on past the right edge, where the clip cuts them.
        for (int i = 0; i * 30 < w + 30; ++i)
            for (int j = 0; j < 3; ++j) {
                cairo_rectangle(cr, i * 30, h * 0.82 + j * 22, 30, 22);
                setColor(cr, (i + j) % 2 ? pal::white : pal::rose);
                cairo_fill(cr);
            }
    } else if (scene == "spa") {
        setColor(cr, pal::mint);
        cairo_paint(cr);
        for (double x = 0; x < w; x += 30) strokeLine(cr, x, 0, x, h, pal::white, 3, 0.7);
        for (double y = 0; y < h; y += 30) strokeLine(cr, 0, y, w, y, pal::white, 3, 0.7);
        for (int i = 0; i < 10; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, rnd.uniform(10, w - 10), rnd.uniform(10, h * 0.6), rnd.uniform(6, 16), 0,
                      2 * M_PI);
            setColor(cr, pal::white, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, 0, h * 0.84, w, h);
        setColor(cr, pal::teal);
        cairo_fill(cr);
    } else if (scene == "makeup") {
        setColor(cr, pal::blush);
        cairo_paint(cr);
        roundRectPath(cr, w * 0.14, h * 0.1, w * 0.72, h * 0.62, 30);
        inkFill(cr, pal::white, 4);
        roundRectPath(cr, w * 0.2, h * 0.15, w * 0.6, h * 0.52, 24);
        fillGradientPreserve(cr, pal::skyLight, pal::white, h * 0.15, h * 0.67);
        cairo_new_path(cr);
        // The bulbs are centred on the mirror frame's two side edges, from 0.14 to 0.66 of the
        // height, so they are drawn after the frame.
        for (int i = 0; i < 5; ++i)
            for (double x : {w * 0.14, w * 0.86}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, h * 0.14 + i * h * 0.13, 9, 0, 2 * M_PI);
                inkFill(cr, pal::lemon, 2.5);
            }
        cairo_rectangle(cr, 0, h * 0.8, w, h);
        fillGradientPreserve(cr, pal::white, pal::rose, h * 0.8, h);
        cairo_new_path(cr);
    } else if (scene == "dress") {
        setColor(cr, pal::peach);
        cairo_paint(cr);
        for (double y = 0; y < h; y += 40) strokeLine(cr, 0, y, w, y, pal::white, 2, 0.35);
        strokeLine(cr, 0, h * 0.12, w, h * 0.12, pal::wood, 8);
        const Rgb clothes[] = {pal::sky, pal::mint, pal::lilac, pal::lemon, pal::rose};
        // The clothes hang at 0.12 to 0.88 of the width in steps of 0.19, with equal space at both
        // sides. Each is a simple trapezium, 32 wide at the top and 44 at the bottom.
        for (int i = 0; i < 5; ++i) {
            double x = w * (0.12 + i * 0.19);
            cairo_move_to(cr, x - 16, h * 0.12 + 16);
            cairo_line_to(cr, x + 16, h * 0.12 + 16);
            cairo_line_to(cr, x + 22, h * 0.12 + 70);
            cairo_line_to(cr, x - 22, h * 0.12 + 70);
            cairo_close_path(cr);
            inkFill(cr, clothes[i], 2);
        }
        ellipsePath(cr, w / 2, h * 0.94, w * 0.45, h * 0.07);
        setColor(cr, pal::lilac);
        cairo_fill(cr);
    } else {
        cairo_restore(cr);
        error = "unknown tile scene '" + scene + "' (salon, spa, makeup, dress)";
        return false;
    }
    // A soft inner shade at the edges.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2,
                                                     h / 2, std::max(w, h) * 0.7);
    // Inside the inner circle of 0.35 of the shorter side the shade stays fully transparent; from
    // there it grows to a quarter of the ink's strength. It is painted before the restore, so the
    // rounded clip still holds it.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::ink.r, pal::ink.g, pal::ink.b, 0.25);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    roundRectPath(cr, 2, 2, w - 4, h - 4, r);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return true;
}

bool panel(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    Rgb c;
    if (!colorParam(e, "color", pal::pink, c, error)) return false;
    // The path lies lw inside the picture and is stroked 2 × lw wide, so the ink just reaches the
    // edge. At a height of 100, lw is 4: the stroke covers 0 to 8 and the fill hides it from 4
    // inwards.
    double lw = std::max(3.0, h * 0.04);
    roundRectPath(cr, lw, lw, w - 2 * lw, h - 2 * lw, (h - 2 * lw) / 2);
    cairo_save(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke_preserve(cr);
    fillGradientPreserve(cr, lighter(c, 0.35), c, lw, h - lw);
    cairo_clip(cr);
    gloss(cr, w / 2, h * 0.22, w * 0.46, h * 0.2, 0.4);
    cairo_restore(cr);
    double inset = lw + h * 0.1;
    roundRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2);
    double dash[] = {h * 0.09, h * 0.07};
    // The dashes follow the height, so the stitching keeps its look at other sizes. The pattern
    // belongs to the context and would affect later strokes, so it is taken off again at the end.
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, pal::white, 0.85);
    cairo_set_line_width(cr, std::max(2.0, h * 0.03));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return true;
}

bool button(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    Rgb c;
    if (!colorParam(e, "color", pal::pink, c, error)) return false;
    // A clear margin keeps the button off the window's edge or a neighbour where the screen
    // places its picture close to them; the picture keeps its size, so its box does too.
    double margin = std::clamp(e.number("margin", 0), 0.0, std::min(w, h) / 4);
    // From here on w and h mean the room left inside the margin. The shift is not undone in this
    // recipe, so the icon and the slash move with the button.
    cairo_translate(cr, margin, margin);
    w -= 2 * margin;
    h -= 2 * margin;
    std::string shape = e.text("shape", "circle");
    double s = std::min(w, h);
    double lw = std::max(2.5, s * 0.04);
    // The ink stroke reaches lw beyond the path, so this leaves 2 units clear at the edge. For a
    // side of 100, lw is 4 and the path starts at 6, with ink visible from 2 to 6.
    double m = lw + 2;
    if (shape == "circle") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2, h / 2, s / 2 - m, 0, 2 * M_PI);
    } else if (shape == "rounded") {
        roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, s * 0.26);
    } else {
        error = "unknown button shape '" + shape + "' (circle, rounded)";
        return false;
    }
    // Copied because the same outline is needed again for the rim after the current path has been
    // dropped. The copy belongs to this function and must be destroyed.
    cairo_path_t* outline = cairo_copy_path(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke_preserve(cr);
    fillGradientPreserve(cr, lighter(c, 0.4), darker(c, 0.08), m, h - m);
    cairo_new_path(cr);
    // A thin light rim inside the outline.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Shrinks the copied outline around the button's centre, by 1.1 × lw at each side of the box.
    // The matrix is restored before the stroke, since a line is otherwise scaled too and would
    // differ in width between the axes of an oblong button.
    cairo_scale(cr, 1 - 2.2 * lw / w, 1 - 2.2 * lw / h);
    cairo_translate(cr, -w / 2, -h / 2);
    cairo_append_path(cr, outline);
    cairo_restore(cr);
    setColor(cr, pal::white, 0.55);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
    gloss(cr, w / 2, h * 0.3, w * 0.32, h * 0.17, 0.45);

    std::string icon = e.text("icon");
    // No icon= gives a plain button; a name that drawIcon doesn't accept is an error. The icon
    // comes after the gloss, so the shine doesn't lie over it.
    if (!icon.empty() && !drawIcon(cr, icon, w / 2, h / 2 + s * 0.01, s * 0.56, lw * 0.9)) {
        error = "unknown icon '" + icon + "'";
        return false;
    }
    if (e.text("off", "no") == "yes") {
        // A red "off" slash with the house outline.
        double d = s * 0.24;
        // The ink line is 1.6 × lw wider than the red one drawn over it, which leaves a border of
        // 0.8 × lw on both sides.
        strokeLine(cr, w / 2 - d, h / 2 - d, w / 2 + d, h / 2 + d, pal::ink, s * 0.1 + lw * 1.6);
        strokeLine(cr, w / 2 - d, h / 2 - d, w / 2 + d, h / 2 + d, pal::red, s * 0.1);
    }
    return true;
}

bool shadow(cairo_t* cr, double w, double h, const Entry& e, std::string&) {
    softEllipse(cr, w / 2, h / 2, w / 2, h / 2, pal::ink, e.number("alpha", 0.4));
    return true;
}

bool handHint(cairo_t* cr, double w, double h, const Entry&, std::string&) {
    // Nominal 110 × 130 with the fingertip at the top centre.
    beginNominalCanvas(cr, w, h, 110, 130);
    // The shapes overlap, so stroking alone would show ink lines inside the hand. The same path is
    // therefore built twice: first stroked in ink, then filled with skin, which hides the inner
    // lines and leaves one outline around the whole.
    auto parts = [&] {
        roundRectPath(cr, 45, 14, 22, 70, 11);  // index finger
        roundRectPath(cr, 30, 58, 62, 56, 22);  // palm and curled fingers
        ellipsePath(cr, 32, 80, 12, 20);        // thumb
    };
    parts();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    parts();
    setColor(cr, pal::skin);
    cairo_fill(cr);
    for (double y : {70.0, 84.0, 98.0}) strokeLine(cr, 68, y, 88, y, pal::skinShade, 3.5);
    ellipsePath(cr, 56, 22, 6, 5);
    setColor(cr, pal::white, 0.8);
    cairo_fill(cr);
    // The cuff comes last of the larger shapes, so it covers the lower end of the palm.
    roundRectPath(cr, 28, 106, 66, 20, 7);
    inkFill(cr, pal::white, 3);
    // Little tap marks around the fingertip.
    strokeLine(cr, 36, 12, 28, 4, pal::sun, 4);
    strokeLine(cr, 76, 12, 84, 4, pal::sun, 4);
    cairo_restore(cr);
    return true;
}

bool ringHint(cairo_t* cr, double w, double h, const Entry&, std::string&) {
    double r = std::min(w, h) / 2;
    softEllipse(cr, w / 2, h / 2, r, r, pal::lemon, 0.5);
    // Three strokes on one circle, widest first, form the ring. With r = 50 the circle has radius
    // 39 and t is 7: ink 13 wide, white 7, yellow 2.45. That shows 3 units of ink on both sides
    // and ends at 45.5, within the glow.
    double rr = r * 0.78, t = r * 0.14;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h / 2, rr, 0, 2 * M_PI);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, t + 6);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h / 2, rr, 0, 2 * M_PI);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h / 2, rr, 0, 2 * M_PI);
    setColor(cr, pal::sun);
    cairo_set_line_width(cr, t * 0.35);
    cairo_stroke(cr);
    return true;
}

bool bar(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string orient = e.text("orient", "vertical");
    if (orient != "vertical" && orient != "horizontal") {
        error = "orient must be vertical or horizontal";
        return false;
    }
    // The half unit of inset puts the one unit wide border exactly on the outermost pixels. The
    // ends are rounded by half the shorter side, so the size decides the shape for both
    // orientations.
    roundRectPath(cr, 0.5, 0.5, w - 1, h - 1, std::min(w, h) / 2 - 0.5);
    setColor(cr, pal::plum, 0.85);
    cairo_fill_preserve(cr);
    setColor(cr, pal::white, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return true;
}

bool particle(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string shape = e.text("shape", "dot");
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    if (shape == "dot") {
        softEllipse(cr, cx, cy, r, r, pal::white, 1.0);
        return true;
    }
    // The shapes other than the dot, which is a soft spot by itself, lie on this faint glow. An
    // unknown shape is noticed after the glow has been painted, so the surface is not blank on
    // that error.
    softEllipse(cr, cx, cy, r, r, pal::white, 0.45);
    if (shape == "star") {
        starPath(cr, cx, cy, r * 0.9, r * 0.42, 5);
    } else if (shape == "sparkle") {
        twinklePath(cr, cx, cy, r * 0.98);
    } else if (shape == "heart") {
        heartPath(cr, cx, cy + r * 0.05, r * 1.7);
    } else if (shape == "drop") {  // water: showers, steam drips
        cairo_new_sub_path(cr);
        // The point is at the top, 0.95 × r above the centre, and the round end 0.7 × r below it.
        // The second curve mirrors the first.
        cairo_move_to(cr, cx, cy - r * 0.95);
        cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.1, cx + r * 0.55, cy + r * 0.7, cx,
                       cy + r * 0.7);
        cairo_curve_to(cr, cx - r * 0.55, cy + r * 0.7, cx - r * 0.6, cy - r * 0.1, cx,
                       cy - r * 0.95);
        cairo_close_path(cr);
    } else if (shape == "strand") {  // a plucked hair
        cairo_move_to(cr, cx - r * 0.3, cy + r * 0.85);
        cairo_curve_to(cr, cx + r * 0.4, cy + r * 0.3, cx - r * 0.4, cy - r * 0.3, cx + r * 0.3,
                       cy - r * 0.85);
        // A strand is an open line, so it is stroked here and returns early; the common fill at
        // the end would close it into a thin area.
        setColor(cr, pal::white);
        cairo_set_line_width(cr, r * 0.16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return true;
    } else {
        error = "unknown particle shape '" + shape + "' (dot, star, sparkle, heart, drop, strand)";
        return false;
    }
    setColor(cr, pal::white);
    cairo_fill(cr);
    return true;
}

bool cloud(cairo_t* cr, double w, double h, const Entry&, std::string&) {
    beginNominalCanvas(cr, w, h, 300, 150);
    // As with the hand, the overlapping puffs are drawn once as a stroke and once as a fill, so
    // that a single outline remains. The rounded bar gives the cloud its flat base.
    auto puffs = [&] {
        const double c[][3] = {{78, 92, 44}, {130, 66, 54}, {190, 62, 48}, {236, 92, 40}};
        for (const auto& p : c) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        }
        roundRectPath(cr, 36, 82, 236, 50, 25);
    };
    Rgb edge = mix(pal::ink, pal::sky, 0.55);
    puffs();
    setColor(cr, edge);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    puffs();
    fillGradientPreserve(cr, pal::white, mix(pal::white, pal::skyLight, 0.8), 20, 132);
    cairo_new_path(cr);
    gloss(cr, 130, 46, 30, 14, 0.6);
    cairo_restore(cr);
    return true;
}

// A slim poplar: the activity selection stands one at each side of the building, in front of it,
// and a narrow crown leaves the tiles beside it in view as it sways.
bool tree(cairo_t* cr, double w, double h, const Entry&, std::string&) {
    // Nominal 170 × 330, standing on the bottom edge.
    double k = std::min(w / 170, h / 330);
    cairo_save(cr);
    // One factor for both axes keeps the tree's proportions. The nominal width of 170 is centred
    // and the nominal bottom of 330 placed on the picture's bottom edge: a 340 × 330 picture gives
    // k = 1 and an offset of 85, 0.
    cairo_translate(cr, w / 2 - 85 * k, h - 330 * k);
    cairo_scale(cr, k, k);
    // The trunk ends at y = 230, and the lowest crown circle reaches 212 + 20 = 232, so the crown
    // drawn later covers the joint. Moving that circle up would open a gap.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 76, 326);
    cairo_curve_to(cr, 80, 290, 79, 260, 81, 230);
    cairo_line_to(cr, 89, 230);
    cairo_curve_to(cr, 91, 260, 90, 290, 94, 326);
    cairo_close_path(cr);
    inkFillGradient(cr, lighter(pal::wood, 0.2), pal::wood, 230, 326, 3.5);
    auto crown = [&] {
        const double c[][3] = {{85, 34, 17},  {82, 66, 22},  {88, 102, 24},
                               {82, 140, 24}, {88, 178, 23}, {85, 212, 20}};
        for (const auto& p : c) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        }
    };
    crown();
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    crown();
    fillGradientPreserve(cr, pal::grass, pal::leaf, 20, 230);
    cairo_new_path(cr);
    gloss(cr, 80, 46, 10, 16, 0.4);
    const double fruit[][2] = {{78, 90}, {92, 130}, {80, 168}, {90, 200}};
    for (const auto& f : fruit) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, f[0], f[1], 7, 0, 2 * M_PI);
        inkFill(cr, pal::pink, 2.5);
    }
    cairo_restore(cr);
    return true;
}

bool flag(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    // A missing or unreadable design= gives 0, which lies outside the range and so ends in the
    // same error as a wrong number.
    int design = e.integer("design", 0);
    if (design < 1 || design > 55) {
        error = "design must be 1 to 55";
        return false;
    }
    drawFlag(cr, w, h, design);
    return true;
}

bool plate(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    Rgb c;
    if (!colorParam(e, "color", pal::white, c, error)) return false;
    // The default radius depends on the margin: a plate 60 high with a margin of 5 has 50 left and
    // gets corners of 15. An explicit radius= replaces this.
    double m = e.number("margin", 5), r = e.number("radius", (h - 2 * m) * 0.3);
    roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, r);
    fillGradientPreserve(cr, c, mix(c, hex(0xB8C0D0), 0.25), m, h - m);
    // Stroked after the fill, unlike the ink outlines of the other recipes, so the full width of 3
    // shows.
    setColor(cr, mix(c, hex(0x8890A8), 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRectPath(cr, m + 8, m + 5, w - 2 * m - 16, (h - 2 * m) * 0.3, r * 0.6);
    setColor(cr, pal::white, 0.5);
    cairo_fill(cr);
    return true;
}

bool frame(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    Rgb c;
    if (!colorParam(e, "color", pal::pink, c, error)) return false;
    // b is the width of the coloured band and r its outer corner radius. A 400 × 300 picture gives
    // 18 and 27, and the cream field then starts at 8 + 18 = 26.
    double b = std::min(w, h) * 0.06, r = std::min(w, h) * 0.09;
    roundRectPath(cr, 8, 8, w - 16, h - 16, r);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.7);
    Rgb l = lighter(c, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundRectPath(cr, 8 + b, 8 + b, w - 16 - 2 * b, h - 16 - 2 * b, r * 0.6);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, pal::cream);
    cairo_fill(cr);
    // This line lies half a band width inside the outer edge, so the stitches run along the middle
    // of the coloured band. The corner twinkles below use the same offset and cover the corners of
    // the stitching.
    roundRectPath(cr, 8 + b * 0.5, 8 + b * 0.5, w - 16 - b, h - 16 - b, r * 0.8);
    double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, pal::white, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (auto [x, y] : {std::pair{8 + b * 0.5, 8 + b * 0.5},
                        {w - 8 - b * 0.5, 8 + b * 0.5},
                        {8 + b * 0.5, h - 8 - b * 0.5},
                        {w - 8 - b * 0.5, h - 8 - b * 0.5}}) {
        // Twinkles look the same after the quarter turn the popup gives the box.
        twinklePath(cr, x, y, b * 0.8);
        inkFill(cr, pal::lemon, 2.5);
    }
    return true;
}

bool title(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    std::string text = e.text("text");
    if (text.empty()) {
        error = "title needs text=";
        return false;
    }
    // Letters without a font cause a warning, not a failure, so the picture is still made. A
    // missing text= is the case that does stop this recipe.
    if (!drawTitleLogo(cr, 4, 4, w - 8, h - 8, text))
        warn(e.file + ": no installed font has every letter of \"" + text +
             "\"; the missing ones are drawn as boxes");
    return true;
}

bool girl(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    return drawGirl(cr, w, h, e, error);
}

bool prop(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    return drawProp(cr, w, h, e, error);
}

// Ties a recipe's name to its drawing function and to the parameters it accepts. The key list
// decides what the manifest may say: checkPicture refuses a key that is not in it.
struct RecipeDef {
    Recipe draw;
    std::set<std::string> keys;  // parameters the recipe reads
};

const std::map<std::string, RecipeDef>& recipes() {
    // Built on the first call and shared afterwards. A new recipe needs an entry here, and a new
    // parameter needs its key added, or manifests that use it are refused before anything is
    // drawn.
    static const std::map<std::string, RecipeDef> m = {
        {"background", {background, {"scene", "squash", "text"}}},
        {"dim", {dim, {"alpha"}}},
        {"building", {building, {"windows", "at", "top"}}},
        {"tile", {tile, {"scene", "shift"}}},
        {"panel", {panel, {"color"}}},
        {"button", {button, {"shape", "color", "icon", "off", "margin"}}},
        {"shadow", {shadow, {"alpha"}}},
        {"girl",
         {girl, {"family", "view",   "squash", "layer", "eyes",  "outfit",  "hair",  "dress",
                 "bow",    "figure", "at",     "scale", "style", "variant", "color", "tone",
                 "wet",    "cut",    "wind",   "side",  "index", "below"}}},
        {"prop",
         {prop, {"item", "color", "open", "plate", "anchor", "water", "squash", "scale", "spot"}}},
        {"thumb",
         {drawThumb,
          {"layer", "style", "variant", "color", "wet", "cut", "wind", "side", "index", "outfit",
           "dress", "bow", "plate", "margin", "half"}}},
        {"effect", {drawEffect, {"kind", "color", "frame", "squash", "spot"}}},
        {"title", {title, {"text", "lang"}}},
        {"hand", {handHint, {}}},
        {"ring", {ringHint, {}}},
        {"bar", {bar, {"orient", "slice"}}},
        {"particle", {particle, {"shape"}}},
        {"cloud", {cloud, {}}},
        {"tree", {tree, {}}},
        {"tree-shadow", {shadow, {"alpha"}}},
        {"flag", {flag, {"design"}}},
        {"plate", {plate, {"color", "margin", "radius"}}},
        {"frame", {frame, {"color"}}},
        {"app-icon", {drawAppIcon, {"face"}}},
    };
    return m;
}

}  // namespace

// A missing parameter is fine and gives the fallback. An unknown colour name also leaves the
// fallback in out, but returns false with an error, so a misspelt name stops the picture and does
// not quietly change its colour.
bool colorParam(const Entry& e, const std::string& key, Rgb fallback, Rgb& out,
                std::string& error) {
    if (!e.has(key)) {
        out = fallback;
        return true;
    }
    bool known = false;
    out = paletteColor(e.text(key), fallback, &known);
    if (!known) error = "unknown palette colour '" + e.text(key) + "' for " + key + "=";
    return known;
}

// Checks the recipe's name and keys without needing a surface, so an entry can be tested without
// drawing it. Values are mostly left to the recipes, which report a bad one while they draw.
bool checkPicture(const Entry& e, std::string& error) {
    auto it = recipes().find(e.recipe);
    if (it == recipes().end()) {
        error = "unknown picture recipe '" + e.recipe + "'";
        return false;
    }
    for (const auto& [key, value] : e.params)
        if (!it->second.keys.count(key)) {
            error = "recipe '" + e.recipe + "' has no parameter '" + key + "'";
            return false;
        }
    // The girl recipe has rules beyond its key names, so checkGirl has the last word on those
    // entries.
    if (e.recipe == "girl") return checkGirl(e, error);
    return true;
}

bool drawPicture(const Entry& e, cairo_t* cr, std::string& error) {
    if (!checkPicture(e, error)) return false;
    // The check above has already found the recipe, so at() cannot throw here. The entry's size is
    // passed on as the drawing area; the caller must supply a surface that matches it.
    return recipes().at(e.recipe).draw(cr, e.width, e.height, e, error);
}

}  // namespace assetgen
