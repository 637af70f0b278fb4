#pragma once

#include <string>

#include "engine/media/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture on the scene graph. Its content size is the size of the part of the texture it shows
// (the texture rectangle); a missing picture gives an empty sprite (no texture, size 0 × 0).
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    bool init() override { return initWithTexture(nullptr); }
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    const char* className() const override { return "Sprite"; }

    Texture* getTexture() const { return texture_.get(); }
    Texture* drawnPicture() const override { return texture_.get(); }
    // Swaps the texture and keeps the texture rectangle (and so the sprite's size); a sprite
    // that had no texture takes the new texture's whole rectangle.
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Rect getTextureRect() const { return textureRect_; }
    void setTextureRect(const Rect& rect);
    // Shows `rect` of `texture` (a frame of an animation): texture and rectangle together.
    void setDisplayFrame(Texture* texture, const Rect& rect);
    // The file of the picture shown, empty when none.
    const std::string& getFileName() const;

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              float displayedOpacity) override;

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
