/*
 * Draws a picture stretched to any size while its borders keep theirs, by cutting it into a 3 x 3
 * grid. capInsets_ holds the centre cell in picture coordinates, and the caps are whatever lies
 * around it. pieces() pairs each source cell with its place in the node, and draw() sends one quad
 * per pair. The pairs are computed anew on every draw, so size and inset changes need no other
 * update.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

namespace engine {
namespace {

// Lengths of the three slices of one axis: the two caps at their size, the middle taking the
// rest; when there is not enough room the caps share it in proportion.
void slices(float total, float lowCap, float highCap, float out[3]) {
    // With caps 20 and 30, a total of 100 gives 20, 50, 30; a total of 25 scales the caps by 0.5
    // and gives 10, 0, 15.
    total = std::max(0.0f, total);
    float caps = lowCap + highCap;
    if (caps <= total) {
        out[0] = lowCap;
        out[1] = total - caps;
        out[2] = highCap;
    } else {
        float k = caps > 0 ? total / caps : 0;
        out[0] = lowCap * k;
        out[1] = 0;
        out[2] = highCap * k;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createWithTexture(TextureCache::shared().addImage(file), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture* texture, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    sprite->initWithTexture(texture, capInsets);
    sprite->autorelease();
    return sprite;
}

bool Scale9Sprite::initWithTexture(Texture* texture, const Rect& capInsets) {
    setAnchorPoint({0.5f, 0.5f});
    // Must come before setCapInsets() and getOriginalSize(), which both read the texture's size.
    texture_ = texture;
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

Size Scale9Sprite::getOriginalSize() const {
    return texture_ ? texture_->getContentSize() : Size{};
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    Size original = getOriginalSize();
    Rect centre = capInsets;
    // An empty rectangle selects the middle third: a 30 x 30 picture gets a centre of 10 x 10 at
    // (10, 10).
    if (centre.size.width <= 0 || centre.size.height <= 0)
        centre = {original.width / 3, original.height / 3, original.width / 3, original.height / 3};
    // Keep the centre inside the picture.
    float x0 = std::clamp(centre.minX(), 0.0f, original.width);
    // The lower bound x0 keeps the width from going negative. In a picture 30 wide, a centre at 20
    // with width 40 is cut to 20..30, leaving no right cap.
    float x1 = std::clamp(centre.maxX(), x0, original.width);
    float y0 = std::clamp(centre.minY(), 0.0f, original.height);
    float y1 = std::clamp(centre.maxY(), y0, original.height);
    capInsets_ = {x0, y0, x1 - x0, y1 - y0};
}

void Scale9Sprite::setContentSize(Size size) {
    Node::setContentSize({std::max(0.0f, size.width), std::max(0.0f, size.height)});
}

std::vector<Scale9Sprite::Piece> Scale9Sprite::pieces() const {
    std::vector<Piece> out;
    if (!texture_) return out;
    Size original = getOriginalSize();
    Size size = getContentSize();
    // Source slices: x left to right; y top to bottom (picture rows).
    float srcX[4] = {0, capInsets_.minX(), capInsets_.maxX(), original.width};
    float srcY[4] = {0, capInsets_.minY(), capInsets_.maxY(), original.height};
    float w[3], h[3];
    slices(size.width, srcX[1], original.width - srcX[2], w);
    // Rows of the node from the bottom up: the picture's bottom row first.
    slices(size.height, original.height - srcY[2], srcY[1], h);
    float y = 0;
    for (int row = 0; row < 3; ++row) {
        // Node rows count upwards and picture rows downwards, so row 0 takes source row 2.
        int srcRow = 2 - row;
        float x = 0;
        for (int col = 0; col < 3; ++col) {
            Rect source{srcX[col], srcY[srcRow], srcX[col + 1] - srcX[col],
                        srcY[srcRow + 1] - srcY[srcRow]};
            // Skips empty cells, such as the middle ones when the caps use up all the room. The
            // offsets still advance, so the later cells keep their places.
            if (w[col] > 0 && h[row] > 0 && source.size.width > 0 && source.size.height > 0)
                out.push_back({{x, y, w[col], h[row]}, source});
            x += w[col];
        }
        y += h[row];
    }
    return out;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                        float displayedOpacity) {
    if (!texture_ || displayedOpacity <= 0) return;
    for (const Piece& piece : pieces()) {
        TexturedQuad quad;
        quad.texture = texture_.get();
        quad.source = piece.source;
        quad.size = piece.local.size;
        // Moves the piece to its place within the node before the node's own transform applies, so
        // all pieces turn and scale as one.
        quad.toWorld = nodeToWorld.after({1, 0, 0, 1, piece.local.minX(), piece.local.minY()});
        quad.color = getColor();
        quad.opacity = displayedOpacity;
        quad.blend = blend_;
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
