#pragma once

#include <string>

#include "engine/media/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A nine-slice sprite: a picture cut by its centre rectangle (the cap insets, in picture pixels,
// y down from the top-left corner) into corners, edges and centre, drawn at any size. Corners
// keep their size, the top and bottom edges stretch horizontally, the left and right edges
// vertically, the centre both ways. A size smaller than the two corners together squashes the
// corners in proportion (the edges and centre then vanish on that axis). An empty centre
// rectangle means the middle third of the picture. Anchored at its centre, like a sprite.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = {});
    static Scale9Sprite* createWithTexture(Texture* texture, const Rect& capInsets = {});
    bool init() override { return initWithTexture(nullptr, {}); }
    bool initWithTexture(Texture* texture, const Rect& capInsets);
    const char* className() const override { return "Scale9Sprite"; }

    Texture* getTexture() const { return texture_.get(); }
    Texture* drawnPicture() const override { return texture_.get(); }
    // The picture's own size.
    Size getOriginalSize() const;
    Rect getCapInsets() const { return capInsets_; }
    void setCapInsets(const Rect& capInsets);
    // The size drawn; the same as setContentSize.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(Size size) override;
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    // The pieces as drawn, in the node's space (for tests): up to 9 quads with their source
    // rectangles, bottom row first.
    struct Piece {
        Rect local;
        Rect source;
    };
    std::vector<Piece> pieces() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              float displayedOpacity) override;

private:
    RefPtr<Texture> texture_;
    Rect capInsets_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
