/*
 * Turns a texture and a source rectangle into one textured quad per draw. Creation from a file or
 * a texture ends in setTextureRect, which ties the content size to the rectangle, so the quad is
 * drawn at the size of the part it shows. Changing the picture later leaves that rectangle alone
 * unless the sprite was empty.
 */
#include "engine/scene/Sprite.h"

namespace engine {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    sprite->initWithFile(file);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(TextureCache::shared().addImage(file));
}

bool Sprite::initWithTexture(Texture* texture) {
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture;
    setTextureRect(
        texture ? Rect{0, 0, texture->getContentSize().width, texture->getContentSize().height}
                : Rect{});
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Read before the assignment, which would make an empty sprite look as if it already had a
    // rectangle worth keeping.
    bool hadTexture = static_cast<bool>(texture_);
    texture_ = texture;
    if (!hadTexture && texture)
        setTextureRect({0, 0, texture->getContentSize().width, texture->getContentSize().height});
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::shared().addImage(file));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(Texture* texture, const Rect& rect) {
    texture_ = texture;
    setTextureRect(rect);
}

const std::string& Sprite::getFileName() const {
    // Static, so the returned reference stays valid when there is no texture to lend a name.
    static const std::string none;
    return texture_ ? texture_->getName() : none;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float displayedOpacity) {
    if (!texture_ || displayedOpacity <= 0) return;
    TexturedQuad quad;
    quad.texture = texture_.get();
    quad.source = textureRect_;
    quad.size = getContentSize();
    quad.toWorld = nodeToWorld;
    quad.color = getColor();
    quad.opacity = displayedOpacity;
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    quad.blend = blend_;
    renderer.drawQuad(quad);
}

}  // namespace engine
