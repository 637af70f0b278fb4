#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/media/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class SdlRenderer;

// An offscreen picture of width × height pixels that nodes are drawn into, mapped like the
// screen: the world (design) space of the director's window is stretched over the pixels.
// Drawing uses a software renderer, so it works headless and in the window host alike.
//
// As a node it shows its picture (as of the last render) over its content size, which is the
// world size; anchored at its centre, so placed at the window's centre it covers the window.
class RenderTexture : public Node {
public:
    // Null (one warning) when the offscreen target cannot be made. Sides are clamped to
    // 1..8192 pixels.
    static RenderTexture* create(int width, int height);
    using Node::init;  // the base's init() stays visible beside the overload below
    bool init(int width, int height);
    const char* className() const override { return "RenderTexture"; }

    int getPixelsWide() const;
    int getPixelsHigh() const;

    // Fills the picture with a colour (transparent black by default; a new picture is that).
    void clear(Color4B color = {0, 0, 0, 0});
    // Draws `node` with its visible children over the picture, where it appears in the world
    // (its parents' transforms included; opacity from the node down).
    void render(Node* node);
    // Draws what the director shows (the running scene, a fade included) over the picture.
    void renderScene();

    // Writes the picture into the writable directory (FileUtils::writablePath) as `name`: PNG,
    // or JPEG when the name ends in ".jpg"/".jpeg". Written safely: a new temporary file,
    // synced, then renamed over whatever stands at the name (a link there is replaced, what it
    // points to never written), so the file is whole or not there. False (one warning) when it
    // cannot be written or the name leaves the directory.
    bool saveToFile(const std::string& name);
    // The same at an explicit path.
    bool saveToPath(const std::string& path);
    // Like saveToFile for a PNG, but only the pixels are copied now: the picture is encoded and
    // written on a worker (BackgroundWork), and `done(saved)` runs on the director's thread at
    // the next frame boundary, once the file is whole and in place (or, with one warning, could
    // not be written). False, with one warning and no call of `done`, when the name leaves the
    // directory or the pixels cannot be copied.
    bool savePngInBackground(const std::string& name, std::function<void(bool saved)> done);

    // Renders the running scene into a fresh width × height picture and saves it as `name` in
    // the writable directory. Width or height 0: the director's frame size.
    static bool saveSceneToFile(const std::string& name, int width = 0, int height = 0);

    // The picture as a texture (a copy, made again on the first call after each change).
    Texture* getTexture() const;
    // The target surface itself (ARGB8888).
    SDL_Surface* getSurface() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              float displayedOpacity) override;

protected:
    ~RenderTexture() override;

private:
    void begin();
    void end();

    std::unique_ptr<SdlRenderer> target_;
    mutable RefPtr<Texture> texture_;
    mutable bool textureStale_ = true;
};

}  // namespace engine
