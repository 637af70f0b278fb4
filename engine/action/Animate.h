#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"
#include "engine/media/Texture.h"

namespace engine {

// A list of picture frames shown for `delayPerUnit` seconds each, `loops` times.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<Texture> texture;  // null for a missing picture: the sprite shows nothing
        Rect rect;
        std::string file;
    };

    static Animation* create(float delayPerUnit, unsigned loops = 1);
    // One frame per file, each the whole picture.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops = 1);
    bool init(float delayPerUnit, unsigned loops);

    void addFrameWithFile(const std::string& file);
    void addFrame(Texture* texture, const Rect& rect, const std::string& file);
    const std::vector<Frame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delayPerUnit_ * frames_.size() * loops_; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Shows an animation's frames on a sprite; frame i from time i × delay on.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    int shownFrame_ = -1;
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
};

}  // namespace engine
