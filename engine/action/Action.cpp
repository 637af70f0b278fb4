/*
 * Turns frame times into progress for timed actions and fires instant ones once; startWithTarget
 * resets their state, so a finished action can be run again.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The duration is tested first, so the division below has a positive divisor.
    if (duration_ <= 0 || elapsed_ >= duration_ - kTimeEpsilon) {
        update(1);
        return;
    }
    update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
