/*
 * Shapes UTF-8 text into positioned glyphs and hands their outlines to cairo. The ShapedText
 * constructor decodes the text, lets fontconfig choose a font, opens it for both HarfBuzz and
 * FreeType, and stores the glyphs at the requested size with their cluster ranges; drawing and
 * measuring then work from those. Opened fonts sit in a process-wide cache guarded by one mutex.
 * Each ShapedText only borrows its font from there, so none may draw or measure after shutdownText
 * has emptied the cache.
 */
#include "Text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <mutex>

namespace assetgen {

namespace {

// Recursive because inkExtents and clusterCenter hold it while they call appendPath, which locks
// it again.
std::recursive_mutex g_mutex;
FT_Library g_ft = nullptr;

// Owned by g_fonts and freed only in shutdownText. `ft` has to outlive `cairoFace`, which draws
// through it.
struct Font {
    hb_font_t* hb = nullptr;  // shaping, in font units
    unsigned upem = 1000;
    FT_Face ft = nullptr;  // outlines, through cairo
    cairo_font_face_t* cairoFace = nullptr;
    std::string family;
};
// The index is part of the key because one font file can hold several faces.
std::map<std::string, Font*> g_fonts;  // by "file#index"

// The top bits of the first byte tell how many bytes follow, each adding six bits. "é" is C3 A9: 3
// shifted by six, plus 0x29, gives 0xE9. Nothing is validated; a sequence cut off by the end of
// the string yields the bits read so far.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1f;
            extra = 1;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
        out.push_back(cp);
    }
    return out;
}

// A single character in these ranges marks the whole text as joined. The last two ranges are the
// Hebrew and Arabic presentation forms.
bool isJoinedScript(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) ||  // Hebrew marks, Arabic, Syriac, Thaana, N'Ko
           (cp >= 0x0900 && cp <= 0x0DFF) ||  // Indic scripts
           (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Leaves out spaces, control characters and the zero-width joiners, so a font without glyphs for
// them can still count as covering the text. The caller must destroy the set.
FcCharSet* charsetOf(const std::vector<uint32_t>& cps) {
    FcCharSet* cs = FcCharSetCreate();
    for (uint32_t cp : cps)
        if (cp > 0x20 && cp != 0x200C && cp != 0x200D) FcCharSetAddChar(cs, cp);
    return cs;
}

// `have` belongs to the pattern and must not be destroyed here. An empty `need` is covered by any
// font that has a character set.
bool covers(FcPattern* font, FcCharSet* need) {
    FcCharSet* have = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &have) != FcResultMatch) return false;
    return FcCharSetIsSubset(need, have);
}

// Fonts tried first, in order; then whatever fontconfig ranks best for the characters.
const char* const kPreferred[] = {
    "Liberation Sans",    "Noto Sans Arabic",    "Noto Sans Devanagari", "Noto Sans Bengali",
    "Noto Sans Gurmukhi", "Noto Sans Tamil",     "Noto Sans Telugu",     "Noto Sans Kannada",
    "Noto Sans Thai",     "Noto Sans Hebrew",    "Noto Sans Georgian",   "DejaVu Sans",
    "NanumSquareRound",   "Droid Sans Fallback",
};

// The caller owns the returned pattern, which is null when fontconfig offers no font at all.
FcPattern* findFont(const std::vector<uint32_t>& cps, bool bold) {
    FcCharSet* need = charsetOf(cps);
    FcPattern* found = nullptr;
    for (const char* family : kPreferred) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        FcChar8* got = nullptr;
        // FcFontMatch returns its closest font even when the family is not installed, so the name
        // is compared before the match is accepted.
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(got)) == family && covers(match, need)) {
            found = match;
            break;
        }
        if (match) FcPatternDestroy(match);
    }
    if (!found) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddCharSet(pat, FC_CHARSET, need);
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
        if (set) {
            for (int i = 0; i < set->nfont && !found; ++i)
                if (covers(set->fonts[i], need))
                    found = FcFontRenderPrepare(nullptr, pat, set->fonts[i]);
            // No font has every character: take the best ranked one, and let the constructor
            // record the text as not covered.
            if (!found && set->nfont > 0) found = FcFontRenderPrepare(nullptr, pat, set->fonts[0]);
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pat);
    }
    FcCharSetDestroy(need);
    return found;
}

// Call with g_mutex held, as it changes the cache and the FreeType library handle. Returns null
// when the pattern names no file or FreeType cannot open it; failures are not cached.
Font* openFont(FcPattern* pattern) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    std::string key = std::string(reinterpret_cast<char*>(file)) + "#" + std::to_string(index);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;

    if (!g_ft && FT_Init_FreeType(&g_ft) != 0) return nullptr;
    auto* f = new Font;
    if (FT_New_Face(g_ft, reinterpret_cast<char*>(file), index, &f->ft) != 0) {
        delete f;
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file(reinterpret_cast<char*>(file));
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    f->upem = hb_face_get_upem(face);
    f->hb = hb_font_create(face);
    // A scale equal to the units per em makes HarfBuzz report positions in font units, which the
    // constructor converts to the text size.
    hb_font_set_scale(f->hb, static_cast<int>(f->upem), static_cast<int>(f->upem));
    // These calls drop only the local references; the HarfBuzz font keeps the face alive, and the
    // face its data.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    f->cairoFace = cairo_ft_font_face_create_for_ft_face(f->ft, FT_LOAD_NO_HINTING);
    // The string belongs to the pattern, which the constructor destroys soon after, hence the
    // copy.
    FcChar8* fam = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &fam) == FcResultMatch)
        f->family = reinterpret_cast<char*>(fam);
    g_fonts[key] = f;
    return f;
}

}  // namespace

// Null when no font could be opened; drawing then adds nothing and the extents are zero.
struct ShapedText::Impl {
    Font* font = nullptr;
};

ShapedText::ShapedText(const std::string& utf8, double size, bool bold)
    : impl_(std::make_unique<Impl>()), size_(size) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    FcInit();
    std::vector<uint32_t> cps = decodeUtf8(utf8);
    for (uint32_t cp : cps) joined_ = joined_ || isJoinedScript(cp);
    FcPattern* pattern = findFont(cps, bold);
    if (!pattern) return;
    {
        FcCharSet* need = charsetOf(cps);
        covered_ = covers(pattern, need);
        FcCharSetDestroy(need);
    }
    impl_->font = openFont(pattern);
    FcPatternDestroy(pattern);
    if (!impl_->font) {
        covered_ = false;
        return;
    }
    family_ = impl_->font->family;

    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, utf8.c_str(), -1, 0, -1);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(impl_->font->hb, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    // Converts font units to the text size: at size 50 with 1000 units per em, an advance of 600
    // becomes 30.
    double k = size / impl_->font->upem, x = 0;
    for (unsigned i = 0; i < n; ++i) {
        cairo_glyph_t g;
        g.index = info[i].codepoint;
        g.x = x + pos[i].x_offset * k;
        // HarfBuzz measures upwards and cairo downwards, hence the sign.
        g.y = -pos[i].y_offset * k;
        glyphs_.push_back(g);
        x += pos[i].x_advance * k;
        // Neighbouring glyphs with the same cluster value form one half-open range: values 0, 0, 2
        // give {0, 2} and {2, 3}. Glyphs come in visual order, so in right-to-left text the first
        // range is the leftmost.
        if (i == 0 || info[i].cluster != info[i - 1].cluster)
            clusters_.push_back({i, i + 1});
        else
            clusters_.back().second = i + 1;
    }
    hb_buffer_destroy(buf);
}

ShapedText::~ShapedText() = default;

// Adds outlines to the current path without painting them. A negative `cluster` means the whole
// text, and one past the end adds nothing. The shift is applied to a copy, so the stored glyphs
// stay reusable.
void ShapedText::appendPath(cairo_t* cr, int cluster, double dx, double dy) const {
    if (!impl_->font || glyphs_.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    size_t b = 0, e = glyphs_.size();
    if (cluster >= 0) {
        if (static_cast<size_t>(cluster) >= clusters_.size()) return;
        b = clusters_[cluster].first;
        e = clusters_[cluster].second;
    }
    std::vector<cairo_glyph_t> part(glyphs_.begin() + b, glyphs_.begin() + e);
    for (auto& g : part) {
        g.x += dx;
        g.y += dy;
    }
    cairo_save(cr);
    cairo_set_font_face(cr, impl_->font->cairoFace);
    cairo_set_font_size(cr, size_);
    cairo_glyph_path(cr, part.data(), static_cast<int>(part.size()));
    // Restores the caller's font settings; the path is not part of the saved state, so the
    // outlines remain.
    cairo_restore(cr);
}

void ShapedText::inkExtents(double& x0, double& y0, double& x1, double& y1) const {
    x0 = y0 = x1 = y1 = 0;
    if (!impl_->font) return;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // One pixel is enough, because path extents ignore the surface size and nothing is painted.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    appendPath(cr, -1);
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// The middle of the visible outline, not of the advance width, so side bearings do not shift it.
double ShapedText::clusterCenter(size_t i) const {
    if (i >= clusters_.size()) return 0;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    appendPath(cr, static_cast<int>(i));
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return (x0 + x1) / 2;
}

// Call once all drawing is done, as cairo's reset requires that none of its objects are still in
// use. The order matters: cairo's references go first, then the FreeType faces, then the library
// they came from.
void shutdownText() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto& [key, f] : g_fonts) {
        cairo_font_face_destroy(f->cairoFace);
        hb_font_destroy(f->hb);
    }
    // cairo keeps scaled fonts in caches that still point at the faces; drop them first.
    cairo_debug_reset_static_data();
    for (auto& [key, f] : g_fonts) {
        FT_Done_Face(f->ft);
        delete f;
    }
    g_fonts.clear();
    if (g_ft) FT_Done_FreeType(g_ft);
    // Lets a later openFont start FreeType again.
    g_ft = nullptr;
    FcFini();
}

}  // namespace assetgen
