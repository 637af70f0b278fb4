#pragma once

// Text for pictures: shaped with HarfBuzz (so that joined scripts such as Arabic and Devanagari
// come out right) in the first installed font that covers every character, found through
// fontconfig. All calls are serialised internally: FreeType faces are not shared across threads.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace assetgen {

class ShapedText {
public:
    // Shapes `utf8` at `size` pixels, preferring a bold face. ok() is false when no installed
    // font covers the text; what could be covered is still shaped (missing glyphs are boxes).
    ShapedText(const std::string& utf8, double size, bool bold = true);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    bool ok() const { return covered_; }
    const std::string& fontFamily() const { return family_; }
    // True for scripts whose letters join (Arabic, Indic): drawn as one run, never letter by
    // letter.
    bool joined() const { return joined_; }

    // The ink box of the whole text at the origin, in pixels.
    void inkExtents(double& x0, double& y0, double& x1, double& y1) const;

    // Glyph clusters (one letter, or a letter with its marks), in visual order.
    size_t clusterCount() const { return clusters_.size(); }
    // Appends the outline of cluster `i` (or of everything with -1) to the current path,
    // shifted by (dx, dy) in user space.
    void appendPath(cairo_t* cr, int cluster, double dx = 0, double dy = 0) const;
    // The horizontal centre of cluster `i` (for per-letter effects).
    double clusterCenter(size_t i) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<std::pair<size_t, size_t>> clusters_;  // [begin, end) into glyphs_
    double size_ = 0;
    bool covered_ = false;
    bool joined_ = false;
    std::string family_;
};

// Releases the font machinery at exit (keeps leak checkers quiet).
void shutdownText();

}  // namespace assetgen
