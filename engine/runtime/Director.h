#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Touch.h"

namespace engine {

class Node;
class Renderer;
class Scene;

enum class ResolutionPolicy {
    ExactFit = 0,  // the design space stretched over the whole window, aspect ratio not kept
};

// The frame loop and the running scene.
//
// One frame, step(dt): the results of work done off the frame since the last step are handed
// back (BackgroundWork, waited for; the clock still at the last frame's time) → queued input is
// delivered (not during a transition) → actions step →
// timers fire → a pending scene replacement takes effect → the scene is drawn (when a renderer
// is set) → pictures queued to be read ahead are read for a fixed number of pixels (when drawn)
// → the autorelease pool is drained. So a scene passed to runWithScene or replaceScene
// is entered at the end of the frame in which it was passed, is drawn in that frame, and its
// actions and timers first advance in the following frame.
class Director {
public:
    static Director& shared();

    // ---- view --------------------------------------------------------------------------------
    bool hasView() const { return hasView_; }
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(Size design, ResolutionPolicy policy);
    // The design size once one is set, else the frame size.
    Size getWinSize() const;
    // Host pixels (y down, origin top-left) to world coordinates (y up).
    Vec2 convertToGL(Vec2 pixels) const;
    // World coordinates to host pixels.
    Vec2 convertToView(Vec2 world) const;

    // ---- scenes ------------------------------------------------------------------------------
    // While a fade runs, a replacement is refused (with a warning): the outgoing scene, still
    // running, cannot start a second one, and the fade always ends on the scene it began for.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Replaces through a fade: the old scene fades to `color` in the first half, the new one
    // fades in from it in the second. Both scenes run through the fade (actions, timers,
    // particles); the old one exits when it ends. No touch or back key is delivered until then.
    void replaceSceneWithFade(Scene* scene, float duration = 1.5f,
                              Color3B color = Color3B::black());
    // The scene that runs: during a fade, the incoming one.
    Scene* getRunningScene() const;
    // The scene fading out while a fade runs; null otherwise.
    Scene* getOutgoingScene() const;
    bool isInTransition() const;

    // ---- timing ------------------------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- input -------------------------------------------------------------------------------
    void queueTouch(TouchPhase phase, int id, Vec2 pixels);
    void queueBackKey();

    // ---- frame -------------------------------------------------------------------------------
    // The pixels of queued pictures (TextureCache::prefetch) read after each frame drawn: about
    // a quarter of a millisecond (under half a millisecond at most) on one core of the benchmark
    // machine, so a frame stays far within its budget, and the language popup's 1.7 million pixels
    // are read in 55 frames, within the fade into the activity selection or the title's entrance.
    static constexpr size_t kPrefetchPixelsPerFrame = 32768;
    // While a fade covers the outgoing scene: eight times as many. The incoming scene is first
    // drawn at the fade's middle; its pictures are read ahead meanwhile (about 2 ms a frame,
    // while nothing can be played with), so that middle frame decodes none of them.
    static constexpr size_t kFadePrefetchPixelsPerFrame = 8 * kPrefetchPixelsPerFrame;
    void step(double dt);
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene (and a transition) with `renderer`; changes nothing.
    void drawScene(Renderer& renderer) const;

    // Ends the running scene and forgets all engine state (timers, actions, input, view), as at
    // the start of the process. For hosts shutting down and for tests.
    void reset();

private:
    Director() = default;
    bool refusesReplacement(const Scene* scene) const;
    void applyPendingScene();
    void finishTransition();

    bool hasView_ = false;
    Size frameSize_;
    Size designSize_;
    bool hasDesignSize_ = false;

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    bool pendingFade_ = false;
    float pendingFadeDuration_ = 0;
    Color3B pendingFadeColor_;

    struct Fade {
        RefPtr<Scene> outgoing;
        double elapsed = 0;
        float duration = 0;
        Color3B color;
    };
    Fade fade_;
    bool fading_ = false;
    bool sceneLeft_ = false;  // a scene was let go this frame: memory is given back at its end

    bool paused_ = false;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
