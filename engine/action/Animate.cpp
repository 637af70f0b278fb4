/*
 * Holds picture frames in an Animation and shows them on a sprite through Animate, which turns
 * progress into a frame index. startWithTarget remembers the sprite's picture, update swaps frames
 * in, and stop can put the remembered picture back. Targets that aren't sprites are left alone.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::create(float delayPerUnit, unsigned loops) {
    return makeAutoreleased<Animation>(delayPerUnit, loops);
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops) {
    Animation* animation = create(delayPerUnit, loops);
    for (const std::string& file : files) animation->addFrameWithFile(file);
    return animation;
}

bool Animation::init(float delayPerUnit, unsigned loops) {
    delayPerUnit_ = std::max(0.0f, delayPerUnit);
    loops_ = loops;
    return true;
}

void Animation::addFrameWithFile(const std::string& file) {
    Texture* texture = TextureCache::shared().addImage(file);
    Rect rect = texture
                    ? Rect{0, 0, texture->getContentSize().width, texture->getContentSize().height}
                    : Rect{};
    addFrame(texture, rect, file);
}

void Animation::addFrame(Texture* texture, const Rect& rect, const std::string& file) {
    frames_.push_back({texture, rect, file});
}

Animate* Animate::create(Animation* animation) {
    return animation ? makeAutoreleased<Animate>(animation) : nullptr;
}

bool Animate::init(Animation* animation) {
    animation_ = animation;
    // The duration is taken once, here, so frames added to the animation later share the same time
    // instead of lengthening it.
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shownFrame_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        originalTexture_ = sprite->getTexture();
        originalRect_ = sprite->getTextureRect();
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    // Restoring comes before the base stop, which clears the target.
    if (sprite && animation_->getRestoreOriginalFrame())
        sprite->setDisplayFrame(originalTexture_.get(), originalRect_);
    originalTexture_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    size_t count = frames.size();
    unsigned loops = std::max(1u, animation_->getLoops());
    double position = std::clamp(static_cast<double>(t), 0.0, 1.0) * count * loops;
    // With 4 frames and 2 loops, t = 0.625 gives position 5 and so frame 1; the small addition
    // keeps a product rounded just below a whole number from showing the previous frame.
    size_t index = static_cast<size_t>(std::floor(position + 1e-6)) % count;
    // At t = 1 the position is a whole number of loops, which would wrap to frame 0.
    if (t >= 1) index = count - 1;
    if (static_cast<int>(index) == shownFrame_) return;
    shownFrame_ = static_cast<int>(index);
    const Animation::Frame& frame = frames[index];
    sprite->setDisplayFrame(frame.texture.get(), frame.rect);
}

}  // namespace engine
