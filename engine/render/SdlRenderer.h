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
//
// Mapping: exact fit, y up. World (x, y) lands on pixel (x × pixelW / worldW,
// (worldH − y) × pixelH / worldH). A frame is beginFrame(world size) → draw calls → endFrame.
// beginFrame does not clear (Director::drawScene fills the window first); clear() does.
//
// Quads take the cheapest exact path: a plain copy (SDL_RenderCopy) when the quad stays an
// axis-aligned rectangle on the target (scale, translation, mirror), a rotated copy
// (SDL_RenderCopyEx) when it is a rotated rectangle, and only when it is sheared (a non-uniform
// scale above a rotation, the window's stretch included) a parallelogram: on an offscreen target
// with the renderer's own nearest-neighbour affine blit (SDL 2.26's software triangles sample
// wrongly and crash on large quads; rotated quads far larger than the target go there too), on
// a window with SDL_RenderGeometry (in cells of at most 256 pixels and texels when that renderer
// is software). Tint and opacity are texture modulations, set only when they change; a fully
// opaque picture drawn opaque is copied without blending.
//
// Offscreen, draws are recorded and made when the pixels are needed: at endFrame, flush, or when
// they are read (savePNG, surface). Then a draw is left out when a later one
// overwrites every pixel it can change (an opaque fill, an opaque picture copied at full
// opacity and normal blending onto an axis-aligned rectangle); and a frame that begins by
// overwriting the whole target, following one that did too, is drawn only within a few
// rectangles around the draws that differ from that frame's (where they were and where they are).
// Both leave the pixels exactly as drawing every draw whole would. A frame the same as the last
// costs its recording.
//
// A draw costs only the pixels that can change: on the target, within the clip, showing the
// texture's visible (not wholly transparent) texels. Offscreen those pixels come out exactly as
// SDL draws them of the whole quad (parts of stretched, mirrored and rotated copies are sampled
// with SDL's own steps and blended with its blitters' arithmetic); on a window a quad is cut to the
// whole texels that can show, so no quad, however large, costs more than the target.
class SdlRenderer : public Renderer {
public:
    // An offscreen ARGB8888 surface of width × height pixels (each clamped to 1..8192); no
    // display needed. Null (one warning) when SDL cannot make it.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);
    // The accelerated renderer of a window (falls back to software when there is none). Null
    // (one warning) when neither can be made.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;

    // Sets the world size that is stretched over the target (the director's window size); a
    // size of 0 on either axis means the pixel size. Resets clipping and frees the uploads of
    // textures that died since the last frame.
    void beginFrame(Size worldSize);
    void endFrame();  // presents a window frame; flushes an offscreen one
    // Fills the whole target with `color` (no blending), clipping ignored.
    void clear(Color4B color = {0, 0, 0, 0});

    // The last frame as PNG; false (one warning) when it cannot be written. For a window
    // renderer call it before endFrame (after a present the back buffer is undefined).
    bool savePNG(const std::string& path);
    // The target's pixel size.
    int pixelWidth() const;
    int pixelHeight() const;
    Size worldSize() const;
    bool isSoftware() const;
    // The target surface of an offscreen renderer (null for a window), with every draw made.
    // Read it; draw into it only through the renderer (later frames keep what they did not
    // redraw).
    SDL_Surface* surface() const;
    // Makes the draws recorded so far (offscreen).
    void flush();
    // Offscreen: whether a frame is drawn only where it differs from the last (the default), or
    // whole (to measure what drawing a whole frame costs).
    void setDamageRegion(bool enabled);

    // After the host lost its rendering context: forget every upload so textures are made again.
    void invalidateUploads();
    // Textures currently uploaded (for tests and diagnostics).
    size_t uploadCount() const;

    // What the draw calls did since the last resetStats (for tests and benchmarks); offscreen,
    // what they did when they were made.
    struct Stats {
        long copies = 0;         // SDL_RenderCopy, axis-aligned (flipped ones included)
        long rotatedCopies = 0;  // SDL_RenderCopyEx with an angle
        long geometryQuads = 0;  // sheared quads (affine blit or SDL_RenderGeometry)
        long geometryCells = 0;  // cells they were drawn in (1 for an affine blit)
        long fills = 0;
        long skipped = 0;  // invisible, degenerate or clipped away
        // Target pixels the draws covered: a box around each, cut to the target and the clip
        // (the pixels an offscreen draw visits; transparent margins of pictures are left out).
        long long pixels = 0;
        // Offscreen draws left out: wholly overwritten by a later draw; or, in a frame drawn
        // only where it changed, with none of their pixels there.
        long occluded = 0;
        long unchanged = 0;
        // Offscreen draw lists made over the whole target, or only where the frame changed (an
        // unchanged frame too), and the target pixels they were made over.
        long wholeRedraws = 0;
        long partialRedraws = 0;
        long long damagedPixels = 0;
    };
    const Stats& stats() const;
    void resetStats();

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
