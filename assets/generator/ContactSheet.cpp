#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace assetgen {

namespace {

constexpr int kCell = 150, kImage = 134, kLabel = 30, kColumns = 12;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            double g = (i + j) % 2 ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Splits a long name into at most two lines that fit the cell.
std::vector<std::string> labelLines(cairo_t* cr, const std::string& name) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name.c_str(), &ext);
    if (ext.x_advance <= kCell - 6) return {name};
    for (size_t cut = name.size() - 1; cut > 0; --cut) {
        std::string a = name.substr(0, cut);
        cairo_text_extents(cr, a.c_str(), &ext);
        if (ext.x_advance <= kCell - 6) return {a, name.substr(cut)};
    }
    return {name};
}

}  // namespace

bool writeContactSheet(const Manifest& m, const std::string& dir, const std::string& path,
                       std::string& error) {
    std::vector<const Entry*> pictures;
    for (const auto& e : m.entries)
        if (e.kind == Kind::Picture) pictures.push_back(&e);
    int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    int W = kColumns * kCell, H = std::max(1, rows) * (kCell + kLabel);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);

    for (size_t i = 0; i < pictures.size(); ++i) {
        const Entry& e = *pictures[i];
        double x = (i % kColumns) * kCell, y = (i / kColumns) * (kCell + kLabel);
        double ix = x + (kCell - kImage) / 2.0, iy = y + 6;
        checker(cr, ix, iy, kImage, kImage);
        cairo_surface_t* img = cairo_image_surface_create_from_png((dir + "/" + e.file).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            double k = std::min(kImage / w, kImage / h);
            cairo_save(cr);
            cairo_translate(cr, ix + (kImage - w * k) / 2, iy + (kImage - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
            cairo_rectangle(cr, ix, iy, kImage, kImage);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 0.15, 0.1, 0.2);
        auto lines = labelLines(cr, e.file);
        for (size_t l = 0; l < lines.size(); ++l) {
            cairo_text_extents_t ext;
            cairo_text_extents(cr, lines[l].c_str(), &ext);
            cairo_move_to(cr, x + (kCell - ext.x_advance) / 2, iy + kImage + 13 + l * 13);
            cairo_show_text(cr, lines[l].c_str());
        }
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace assetgen
