#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// Eyes drawn as one sprite whose picture changes, blinking on a timer of their owner: every
// `every` seconds the eye shows `closed` for kClosedSeconds, then `open` again. Each change of
// picture stops the eye sprite's other actions. Unlike Blink, which shows and hides separate
// nodes, this keeps one node and swaps its picture.
class PictureBlink {
public:
    static constexpr float kClosedSeconds = 0.3f;

    PictureBlink() = default;
    PictureBlink(engine::Node* owner, const char* timerKey, engine::Sprite* eye, const char* open,
                 const char* closed)
        : owner_(owner), timerKey_(timerKey), eye_(eye), open_(open), closed_(closed) {}

    // Blinks every `every` seconds from now on, in place of a timer still pending.
    void start(float every);
    // One blink now, ending open; the timer goes on as it was.
    void blink();
    // The eyes shut, and no blink comes until start.
    void close();

private:
    engine::Node* owner_ = nullptr;
    const char* timerKey_ = nullptr;
    engine::Sprite* eye_ = nullptr;
    const char* open_ = nullptr;
    const char* closed_ = nullptr;
};

}  // namespace plumora
