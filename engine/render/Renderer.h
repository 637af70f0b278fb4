#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive };

// One textured quad as the scene graph hands it to a renderer. The quad is the local rectangle
// (0, 0, size) mapped by `toWorld` into world (design) space, y up. `source` is the part of the
// texture shown, in texture pixels with y down from the top-left corner.
struct TexturedQuad {
    const Texture* texture = nullptr;
    Rect source;
    Size size;
    AffineTransform toWorld;
    Color3B color;
    float opacity = 1;  // 0..1
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

// What the scene graph draws with. Backends turn world (design) space into their target's
// pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawQuad(const TexturedQuad& quad) = 0;
    // A filled axis-aligned rectangle in world space (colour layers, transitions).
    virtual void fillRect(const Rect& world, Color4B color) = 0;
    // Clipping nests: the effective clip is the intersection of every pushed rectangle.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
