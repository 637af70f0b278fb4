#include "engine/scene/Label.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, {}, TextAlign::Center);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     Size dimensions, TextAlign align) {
    return makeAutoreleased<Label>(text, fontName, fontSize, dimensions, align);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize,
                 Size dimensions, TextAlign align) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontName_ = fontName;
    fontSize_ = std::isfinite(fontSize) ? std::max(1.0f, fontSize) : 12.0f;
    dimensions_ = {std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height)};
    align_ = align;
    initialised_ = true;
    updateTexture();
    return true;
}

int Label::renderSize() const { return std::max(1, static_cast<int>(std::lround(fontSize_))); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    updateTexture();
}

void Label::setFontSize(float size) {
    if (!std::isfinite(size)) return;
    size = std::max(1.0f, size);
    if (size == fontSize_) return;
    int before = renderSize();
    fontSize_ = size;
    if (renderSize() != before) updateTexture();
}

void Label::setDimensions(Size dimensions) {
    dimensions = {std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height)};
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    updateTexture();
}

void Label::setHorizontalAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    updateTexture();
}

void Label::setColor(Color3B color) {
    if (color == getColor()) return;
    Node::setColor(color);
    // The colour leaves the text's size as it is, so the text is rendered again only when it is
    // next drawn or asked for: a label made and then coloured is rendered once.
    if (texture_) stale_ = true;
}

Size Label::getLineSize() const { return Font::measure(fontName_, renderSize(), text_); }

float Label::fitToWidth(float maxWidth) {
    float width = getLineSize().width;
    if (width > 0 && maxWidth > 0 && width > maxWidth) {
        float fitted = std::floor(fontSize_ * maxWidth / width);
        setFontSize(std::max(1.0f, fitted));
    }
    return fontSize_;
}

void Label::renderText() const {
    int wrap = dimensions_.width > 0 ? static_cast<int>(std::lround(dimensions_.width)) : 0;
    SDL_Surface* surface = Font::render(fontName_, renderSize(), text_, getColor(), wrap, align_);
    texture_ = surface ? Texture::createWithSurface(surface, "label:" + text_) : nullptr;
    stale_ = false;
}

Texture* Label::getTexture() const {
    if (stale_) renderText();
    return texture_.get();
}

void Label::updateTexture() {
    if (!initialised_) return;
    if (text_.empty()) {
        texture_ = nullptr;
        stale_ = false;
        setContentSize(dimensions_);
    } else if (dimensions_.width <= 0 && text_.find('\n') == std::string::npos) {
        // One line renders to exactly the size measured, so it is measured only when its size
        // is first needed and rendered only when it is first drawn or asked for: a label that is
        // never on screen (a list's row out of view, a hidden node) costs neither. The font is
        // looked up now, so that a missing one is reported where the label is made.
        Font::pathFor(fontName_);
        texture_ = nullptr;
        stale_ = true;
        deferContentSize();
    } else {
        renderText();
        Size text = texture_ ? texture_->getContentSize() : Size{};
        setContentSize({dimensions_.width > 0 ? dimensions_.width : text.width,
                        dimensions_.height > 0 ? dimensions_.height : text.height});
    }
}

Size Label::measureContentSize() const {
    Size text = Font::measure(fontName_, renderSize(), text_);
    if (!(text.width > 0)) text = {};
    return {text.width, dimensions_.height > 0 ? dimensions_.height : text.height};
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float displayedOpacity) {
    Texture* texture = displayedOpacity > 0 ? getTexture() : nullptr;
    if (!texture) return;
    Size box = getContentSize();
    Size text = texture->getContentSize();
    float shownHeight = dimensions_.height > 0 ? std::min(text.height, box.height) : text.height;
    if (shownHeight <= 0 || text.width <= 0) return;
    TexturedQuad quad;
    quad.texture = texture;
    quad.source = {0, 0, text.width, shownHeight};
    quad.size = {text.width, shownHeight};
    // The text sits at the top of its box.
    quad.toWorld = nodeToWorld.after({1, 0, 0, 1, 0, box.height - shownHeight});
    quad.opacity = displayedOpacity;
    renderer.drawQuad(quad);
}

}  // namespace engine
