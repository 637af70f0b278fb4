#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

// The SDL2 backend of Renderer: draws world (design) space stretched over its target.
// Two targets, one code path: an offscreen software surface (headless host, tests: the same
// pixels run after run) or a window's accelerated renderer.
class SdlRenderer : public Renderer {
public:
    // An offscreen ARGB8888 surface of width × height pixels; no display needed.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);
    // The accelerated renderer of a window (falls back to software when there is none).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;

    // Sets the world size that is stretched over the target (the director's window size).
    void beginFrame(Size worldSize);
    void endFrame();  // presents a window frame; flushes an offscreen one

    // The last frame as PNG; false (one warning) when it cannot be written.
    bool savePNG(const std::string& path);
    // The target's pixel size.
    int pixelWidth() const;
    int pixelHeight() const;
    // The target surface of an offscreen renderer (null for a window).
    SDL_Surface* surface() const;

    // After the host lost its rendering context: forget every upload so textures are made again.
    void invalidateUploads();

    void drawQuad(const TexturedQuad& quad) override;
    void fillRect(const Rect& world, Color4B color) override;
    void pushClip(const Rect& world) override;
    void popClip() override;

private:
    struct Impl;
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
