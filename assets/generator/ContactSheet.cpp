/*
 * Lays a manifest out on one sheet and writes it as a PNG: first the looks, each stacked from its
 * pictures on a reduced design screen, then a grid with one cell per picture entry.
 * writeContactSheet sizes the sheet, sets the font that the label helpers measure with, and hands
 * each look to drawLook, which passes its layers to paintLayer. Pictures are read back from disk,
 * so they have to be written before this runs. An unreadable picture does not stop the sheet; only
 * a failure to write the result is reported.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "Recipes.h"

namespace assetgen {

namespace {

constexpr int kCell = 150, kImage = 134, kLabel = 30, kColumns = 12;
// Looks show the whole design screen, five to a row.
constexpr int kLookW = 360, kLookH = 480 + kLabel;
constexpr double kScreenW = 768, kScreenH = 1024;
// A character layer is shown at its squash about the screen's middle line.
constexpr double kMiddle = 512;

// Tiles are 10 units wide and start at the corner, so the clip trims the last ones: 134 units take
// 14 tiles, of which the last shows 4.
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
    // Shortens from the end until the first line fits, which keeps that line as long as possible.
    // An empty name has already returned above, so size() - 1 cannot wrap round here.
    for (size_t cut = name.size() - 1; cut > 0; --cut) {
        std::string a = name.substr(0, cut);
        cairo_text_extents(cr, a.c_str(), &ext);
        if (ext.x_advance <= kCell - 6) return {a, name.substr(cut)};
    }
    return {name};
}

void label(cairo_t* cr, const std::string& text, double x, double y, double w) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.2);
    cairo_move_to(cr, x + (w - ext.x_advance) / 2, y);
    cairo_show_text(cr, text.c_str());
}

// Paints one picture of a look: a figure picture centred on its at= point of the character
// layer (or on the point `place` names), anything else as a backdrop over the whole screen.
void paintLayer(cairo_t* cr, const Entry& e, const std::string& place, double squash,
                cairo_surface_t* img) {
    double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    cairo_save(cr);
    // A throwaway entry lets the text in `place` go through the same number parsing as a
    // manifest's own at= value.
    Entry placed;
    placed.params["at"] = place;
    std::vector<double> at = place.empty() ? e.numbers("at") : placed.numbers("at");
    if (at.size() == 2) {
        // With at y 512, height 200, scale 1 and squash 0.5, the top comes to 562 and the picture
        // covers screen rows 462 to 562, still centred on the middle line.
        double s = e.number("scale", 1.0);
        // Layer point (x, y), y up, shows at screen (x, middle + (y - middle) squash).
        double top = kMiddle + (at[1] + h * s / 2 - kMiddle) * squash;
        cairo_translate(cr, at[0] - w * s / 2, kScreenH - top);
        cairo_scale(cr, s, s * squash);
    } else {
        cairo_scale(cr, kScreenW / w, kScreenH / h);
    }
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawLook(cairo_t* cr, const Manifest& m, const Look& look, const std::string& dir, double x,
              double y) {
    // The smaller ratio wins: 348 / 768 = 0.453 against 474 / 1024 = 0.463, so a look is drawn 348
    // by 464 with 6 units free on either side.
    double k = std::min((kLookW - 12) / kScreenW, (kLookH - kLabel - 6) / kScreenH);
    double ox = x + (kLookW - kScreenW * k) / 2, oy = y + 6;
    checker(cr, ox, oy, kScreenW * k, kScreenH * k);
    cairo_save(cr);
    // Layers may reach past the design screen; the clip keeps them out of the neighbouring looks.
    cairo_rectangle(cr, ox, oy, kScreenW * k, kScreenH * k);
    cairo_clip(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    double squash = 1;
    // The squash is settled before anything is painted, because layers listed ahead of the figure
    // need it too. If several items have a figure, the last one decides.
    for (const auto& item : look.files)
        if (const Entry* e = m.find(item); e && e->has("figure"))
            squash = figureSquash(e->text("figure"));
    for (const auto& item : look.files) {
        // An item is a file name, optionally followed by '@' and a point that overrides the
        // entry's at=.
        size_t at = item.find('@');
        std::string file = item.substr(0, at);
        std::string place = at == std::string::npos ? "" : item.substr(at + 1);
        cairo_surface_t* img = cairo_image_surface_create_from_png((dir + "/" + file).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS)
            paintLayer(cr, *m.find(file), place, squash, img);
        cairo_surface_destroy(img);
    }
    cairo_restore(cr);
    label(cr, look.name, x, oy + kScreenH * k + 16, kLookW);
}

}  // namespace

bool writeContactSheet(const Manifest& m, const std::string& dir, const std::string& path,
                       std::string& error) {
    std::vector<const Entry*> pictures;
    for (const auto& e : m.entries)
        if (e.kind == Kind::Picture) pictures.push_back(&e);
    // Rounds up, so 13 pictures take two rows of 12.
    int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    const int lookColumns = kColumns * kCell / kLookW;
    int lookRows = (static_cast<int>(m.looks.size()) + lookColumns - 1) / lookColumns;
    int lookSpace = lookRows * kLookH;
    // At least one row is reserved, so the sheet has a height even when the manifest has neither
    // looks nor pictures.
    int W = kColumns * kCell, H = std::max(1, rows) * (kCell + kLabel) + lookSpace;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The font must be chosen before any label is drawn, since the text extents used for splitting
    // and centring depend on it.
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);

    for (size_t i = 0; i < m.looks.size(); ++i)
        drawLook(cr, m, m.looks[i], dir, (i % lookColumns) * kLookW, (i / lookColumns) * kLookH);

    for (size_t i = 0; i < pictures.size(); ++i) {
        const Entry& e = *pictures[i];
        double x = (i % kColumns) * kCell, y = lookSpace + (i / kColumns) * (kCell + kLabel);
        double ix = x + (kCell - kImage) / 2.0, iy = y + 6;
        checker(cr, ix, iy, kImage, kImage);
        // On failure cairo returns a surface in an error state rather than null, so the status
        // tells the cases apart and the destroy below fits both.
        cairo_surface_t* img = cairo_image_surface_create_from_png((dir + "/" + e.file).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Small pictures are enlarged as well: 268 by 134 gets 0.5 and 67 by 67 gets 2. The
            // spare length is split evenly by the translate.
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
        auto lines = labelLines(cr, e.file);
        for (size_t l = 0; l < lines.size(); ++l)
            label(cr, lines[l], x, iy + kImage + 13 + l * 13, kCell);
    }
    // The sheet has its own reference, so it outlives the context and can still be written.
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
