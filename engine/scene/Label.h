#pragma once

#include <string>

#include "engine/media/Font.h"
#include "engine/media/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A text label (see Font for the font names). The text is rendered into a texture when the text,
// font, size, dimensions or alignment change — one line of text (no wrapping box) and a new colour
// when the label is next drawn or its texture asked for — and drawn like a sprite; its content
// size is that texture's size in points (1 pixel of text = 1 point). Anchored at its centre.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions, TextAlign align = TextAlign::Center);
    using Node::init;  // the base's init() stays visible beside the overload below
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextAlign align);
    const char* className() const override { return "Label"; }

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    const std::string& getFontName() const { return fontName_; }
    void setFontName(const std::string& fontName);
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size);  // rendered at the nearest whole size, at least 1
    // The line-wrapping box. Width > 0 breaks lines to fit it and makes the label exactly that
    // wide; height 0 makes the label as tall as its text, height > 0 that tall (text at the top,
    // cut below). (0, 0): one line per newline, as wide as the widest.
    Size getDimensions() const { return dimensions_; }
    void setDimensions(Size dimensions);
    TextAlign getHorizontalAlignment() const { return align_; }
    void setHorizontalAlignment(TextAlign align);
    // The text colour; changing it renders the text again.
    void setColor(Color3B color) override;

    // The text's size set on one line at the current font size, wrapping ignored.
    Size getLineSize() const;
    // The fit-the-width step: when the one-line width w exceeds `maxWidth`, the font size
    // becomes ⌊size × maxWidth / w⌋ (at least 1); otherwise it stays. Returns the font size.
    float fitToWidth(float maxWidth);

    // The rendered text; null when the text is empty (or no font exists).
    Texture* getTexture() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              float displayedOpacity) override;

protected:
    Size measureContentSize() const override;

private:
    int renderSize() const;
    void updateTexture();
    void renderText() const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlign align_ = TextAlign::Center;
    mutable RefPtr<Texture> texture_;
    mutable bool stale_ = false;  // texture_ does not hold the text as it now is
    bool initialised_ = false;
};

}  // namespace engine
