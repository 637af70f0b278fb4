/*
 * Drives the program frame by frame: a step lands background work, advances the clock, delivers
 * input, updates actions and timers, swaps scenes, draws, and drains the autorelease pool. Scene
 * replacements are only recorded when asked for and applied at one point of a step, after the
 * updates. During a fade two scenes are held, the incoming one as the running scene and the
 * outgoing one in the fade state, and further replacements are refused. Pausing skips updates,
 * fade progress and scene swaps, but drawing goes on.
 */
#include "engine/runtime/Director.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/media/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/ActionManager.h"
#include "engine/core/BackgroundWork.h"
#include "engine/runtime/InputDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The pictures the visible nodes of `node`'s tree draw themselves from.
void collectShownPictures(const Node& node, std::vector<Texture*>& into) {
    // Returning here skips the children too, so a visible child of an invisible node is not
    // collected.
    if (!node.isVisible()) return;
    if (Texture* picture = node.drawnPicture()) into.push_back(picture);
    for (const Node* child : node.getChildren()) collectShownPictures(*child, into);
}

}  // namespace

Director& Director::shared() {
    // Never destroyed: scenes still alive at exit must find it there.
    static Director* director = new Director();
    return *director;
}

void Director::setFrameSize(Size pixels) {
    // At least 1 on each axis, so the conversions do not divide by zero once a size is set; after
    // reset() it is zero again, which their own checks catch.
    frameSize_ = {std::max(1.0f, pixels.width), std::max(1.0f, pixels.height)};
    hasView_ = true;
}

void Director::setDesignResolutionSize(Size design, ResolutionPolicy) {
    // A zero or negative axis leaves the earlier design size in force.
    if (design.width <= 0 || design.height <= 0) return;
    designSize_ = design;
    hasDesignSize_ = true;
}

Size Director::getWinSize() const { return hasDesignSize_ ? designSize_ : frameSize_; }

Vec2 Director::convertToGL(Vec2 pixels) const {
    Size win = getWinSize();
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return {};
    // With an 800 × 600 frame and a 400 × 300 design, pixel (200, 150) gives x = 200 × 400 / 800 =
    // 100 and y = 300 − 150 × 300 / 600 = 225.
    return {pixels.x * win.width / frameSize_.width,
            win.height - pixels.y * win.height / frameSize_.height};
}

Vec2 Director::convertToView(Vec2 world) const {
    Size win = getWinSize();
    if (win.width <= 0 || win.height <= 0) return {};
    return {world.x * frameSize_.width / win.width,
            (win.height - world.y) * frameSize_.height / win.height};
}

void Director::runWithScene(Scene* scene) {
    if (running_ || pending_)
        replaceScene(scene);
    else
        pending_ = scene;
}

bool Director::refusesReplacement(const Scene* scene) const {
    if (!scene) return true;
    if (!fading_) return false;
    Log::warning("scene replacement asked for during a fade transition; refused");
    return true;
}

void Director::replaceScene(Scene* scene) {
    if (refusesReplacement(scene)) return;
    // The last request before the swap wins. Clearing the fade flag keeps an earlier fade request
    // from applying to this scene.
    pending_ = scene;
    pendingFade_ = false;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, Color3B color) {
    if (refusesReplacement(scene)) return;
    pending_ = scene;
    // A duration of zero or less becomes a plain replacement, so drawScene never divides by a zero
    // half duration.
    pendingFade_ = duration > 0;
    pendingFadeDuration_ = duration;
    pendingFadeColor_ = color;
}

Scene* Director::getRunningScene() const { return running_.get(); }

Scene* Director::getOutgoingScene() const { return fading_ ? fade_.outgoing.get() : nullptr; }

bool Director::isInTransition() const { return fading_; }

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::queueTouch(TouchPhase phase, int id, Vec2 pixels) {
    InputDispatcher::shared().queueTouch(phase, id, convertToGL(pixels));
}

void Director::queueBackKey() { InputDispatcher::shared().queueBackKey(); }

void Director::step(double dt) {
    // The boundary with the last frame: what was done off the frame since lands here.
    BackgroundWork::shared().finishAll();
    FrameClock::advance(dt);
    if (paused_) {
        // Input that arrives while paused is dropped; nothing advances.
        InputDispatcher::shared().dispatch(nullptr, false);
    } else {
        InputDispatcher::shared().dispatch(running_.get(), !fading_);
        float frameDt = static_cast<float>(dt);
        ActionManager::shared().update(frameDt);
        Scheduler::shared().update(frameDt);
        if (fading_) {
            fade_.elapsed += dt;
            // The epsilon absorbs rounding in the summed frame times, which could otherwise cost
            // the fade one more frame.
            if (fade_.elapsed >= fade_.duration - kTimeEpsilon) finishTransition();
        }
        // Runs after the fade check, so a new fade is first drawn at elapsed 0 and gets its first
        // dt in the next step.
        applyPendingScene();
    }
    if (renderer_) {
        drawScene(*renderer_);
        // Headless sessions that draw nothing decode nothing either: they read no pixels.
        const bool coveringOutgoing = fading_ && fade_.elapsed < fade_.duration / 2;
        TextureCache::shared().advancePrefetch(coveringOutgoing ? kFadePrefetchPixelsPerFrame
                                                                : kPrefetchPixelsPerFrame);
    }
    AutoreleasePool::shared().drain();
    if (sceneLeft_) {
        // The scene left is gone by now (the pool held its last references).
        sceneLeft_ = false;
        giveBackFreeMemory();
    }
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // The request is taken out before any scene callback runs, so a replacement asked for in
    // onExit or onEnter is kept for a later step, or refused if a fade has begun.
    RefPtr<Scene> next = std::move(pending_);
    pending_.reset();
    bool withFade = pendingFade_;
    pendingFade_ = false;
    // Fingers in progress end in the scene they began in, while its layers still listen.
    InputDispatcher::shared().cancelTouches();
    // Replacing the running scene with itself neither exits nor re-enters it, though its touches
    // are still cancelled.
    if (next.get() == running_.get()) return;
    RefPtr<Scene> previous = std::move(running_);
    running_ = next;
    if (previous && withFade) {
        // The outgoing scene keeps running until the fade ends (its presses, bursts and timers
        // play out), but no input is delivered and no other replacement is taken meanwhile.
        fade_ = {previous, 0, pendingFadeDuration_, pendingFadeColor_};
        fading_ = true;
        std::vector<Texture*> pictures;
        collectShownPictures(*running_, pictures);
        TextureCache::shared().prefetchPictures(pictures);
    } else if (previous) {
        previous->onExit();
        previous->cleanup();
        sceneLeft_ = true;
    }
    // In a fade the incoming scene enters at the start, not at the midpoint where it is first
    // shown.
    running_->onEnter();
}

void Director::finishTransition() {
    // Cleared before the callbacks, so a replacement asked for in the outgoing scene's onExit is
    // accepted; within step() it is applied right afterwards.
    fading_ = false;
    RefPtr<Scene> outgoing = std::move(fade_.outgoing);
    fade_ = {};
    if (!outgoing) return;
    outgoing->onExit();
    outgoing->cleanup();
    sceneLeft_ = true;
}

void Director::drawScene(Renderer& renderer) const {
    Size win = getWinSize();
    Rect full{0, 0, win.width, win.height};
    renderer.fillRect(full, {0, 0, 0, 255});
    if (!fading_) {
        if (running_) running_->visit(renderer, AffineTransform::identity(), 1);
        return;
    }
    double half = fade_.duration / 2;
    bool firstHalf = fade_.elapsed < half;
    Scene* shown = firstHalf ? fade_.outgoing.get() : running_.get();
    if (shown) shown->visit(renderer, AffineTransform::identity(), 1);
    // The cover rises to opaque at the midpoint, where the scenes switch, then falls. For a 2
    // second fade, elapsed 0.5 and 1.5 both give 0.5, an alpha of 128.
    double cover = firstHalf ? fade_.elapsed / half : 1 - (fade_.elapsed - half) / half;
    cover = std::clamp(cover, 0.0, 1.0);
    renderer.fillRect(full, {fade_.color.r, fade_.color.g, fade_.color.b,
                             static_cast<uint8_t>(cover * 255 + 0.5)});
}

void Director::reset() {
    BackgroundWork::shared().reset();
    pending_.reset();
    // Ends the outgoing scene before the running one. Both exit while the scheduler, action
    // manager and input dispatcher still hold their state.
    if (fading_) finishTransition();
    if (running_) {
        RefPtr<Scene> scene = std::move(running_);
        running_.reset();
        scene->onExit();
        scene->cleanup();
    }
    AutoreleasePool::shared().drain();
    Scheduler::shared().reset();
    ActionManager::shared().reset();
    InputDispatcher::shared().reset();
    // finishTransition may have set this; left on, the next step would give back memory for a
    // scene that went here.
    sceneLeft_ = false;
    hasView_ = false;
    frameSize_ = {};
    designSize_ = {};
    hasDesignSize_ = false;
    paused_ = false;
    animationInterval_ = 1.0 / 60;
    displayStats_ = false;
    renderer_ = nullptr;
}

}  // namespace engine
