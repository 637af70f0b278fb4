// The browser page's app icons: the girl's face on the game's plum, drawn full bleed so that a
// launcher can cut the square to its own shape, her shoulders running out of the bottom edge.
// `face=F` is the share of the side her picture takes: a maskable icon keeps her face inside the
// middle circle every mask leaves.
#include <string>

#include "Draw.h"
#include "Recipes.h"

namespace assetgen {

bool drawAppIcon(cairo_t* cr, double w, double h, const Entry& e, std::string& error) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * 0.45, 0, w / 2, h / 2, h * 0.75);
    Rgb centre = lighter(pal::plum, 0.35);
    Rgb edge = mix(pal::plum, pal::ink, 0.45);
    cairo_pattern_add_color_stop_rgb(glow, 0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    double face = e.number("face", 0.8);
    if (face <= 0 || face > 1) {
        error = "face= must lie in (0, 1]";
        return false;
    }
    int side = static_cast<int>(w < h ? w * face : h * face);
    Entry girl;
    girl.params = {{"view", "face"}, {"bow", "sky"}};
    cairo_save(cr);
    cairo_translate(cr, static_cast<int>((w - side) / 2), static_cast<int>(h - side));
    bool ok = drawGirl(cr, side, side, girl, error);
    cairo_restore(cr);
    return ok;
}

}  // namespace assetgen
