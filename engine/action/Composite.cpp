/*
 * Builds larger actions out of smaller ones. Sequence, Spawn and Repeat turn their own progress
 * back into seconds and pass each inner action its share through update, between its
 * startWithTarget and stop; RepeatForever has no end, so it passes frame times on through step.
 * Inner actions keep their own running state, so clone copies them instead of sharing them. A
 * callback may stop the parent in the middle of a step, which is why the target is checked again.
 */
#include "engine/action/Composite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}

}  // namespace

// ---- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;  // a failed create() leaves a hole; skip it rather than crash
        actions_.push_back(a);
        total += a->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentStart_ = 0;
}

void Sequence::update(float t) {
    Node* target = getTarget();
    double now = t * static_cast<double>(getDuration());
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        double end = currentStart_ + action->getDuration();
        // At t = 1 everything left is finished, whatever rounding the summed durations picked up.
        // Before that, with actions of 1 s and 2 s, t = 0.5 is 1.5 s: the first ends at 1 s and
        // the second gets (1.5 - 1) / 2 = 0.25.
        bool reachedEnd = t >= 1 || now >= end - kTimeEpsilon;
        if (!reachedEnd) {
            double d = action->getDuration();
            action->update(static_cast<float>(d > 0 ? (now - currentStart_) / d : 1));
            return;
        }
        action->update(1);
        action->stop();
        ++current_;
        currentStarted_ = false;
        // The next action starts at the planned end, not at the current time, so a late frame does
        // not push back the ones after it.
        currentStart_ = end;
        // The finished action's callback may have stopped this sequence.
        if (!getTarget()) return;
    }
}

void Sequence::stop() {
    // Only the running action needs stopping: update has stopped the earlier ones, and the later
    // ones have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const { return createWithArray(clones(actions_)); }

// Both the order and each action are turned round; an action with no opposite is played forwards
// as a clone.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        reversed.push_back(r ? r : (*it)->clone());
    }
    return createWithArray(reversed);
}

// ---- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    double now = t * static_cast<double>(getDuration());
    for (size_t i = 0; i < actions_.size() && getTarget(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        double d = a->getDuration();
        // With actions of 1 s and 3 s, t = 0.5 is 1.5 s: the first completes and the second gets
        // 0.5. A 0-second action lands here at once, so the division below has a positive divisor.
        if (t >= 1 || now >= d - kTimeEpsilon) {
            // Marked before update(1), so a callback that stops this spawn does not stop this
            // action a second time.
            finished_[i] = true;
            a->update(1);
            a->stop();
        } else {
            a->update(static_cast<float>(now / d));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

Spawn* Spawn::clone() const { return createWithArray(clones(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : actions_) {
        FiniteTimeAction* r = a->reverse();
        reversed.push_back(r ? r : a->clone());
    }
    return createWithArray(reversed);
}

// ---- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? makeAutoreleased<Repeat>(action, times) : nullptr;
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    // A 0-second action repeated n times runs n times in one step; a huge n would stall the
    // frame for minutes.
    if (action->getDuration() <= 0 && times > kMaxInstantRepeats) {
        Log::warning("Repeat: %u runs of a 0-second action cut to %u", times, kMaxInstantRepeats);
        times = kMaxInstantRepeats;
    }
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    Node* target = getTarget();
    double d = inner_->getDuration();
    double now = t * static_cast<double>(getDuration());
    while (completed_ < times_ && getTarget()) {
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        double start = completed_ * d;
        // With a 0.5 s action run 4 times, t = 0.6 is 1.2 s: two runs complete and the third gets
        // (1.2 - 1.0) / 0.5 = 0.4. A 0-second action skips this branch, so its runs all happen in
        // one call.
        if (t < 1 && now < start + d - kTimeEpsilon) {
            inner_->update(static_cast<float>((now - start) / d));
            return;
        }
        inner_->update(1);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
}

// Rounding can complete the last run just before the elapsed time reaches the total; the count
// ends the action then.
bool Repeat::isDone() const { return completed_ >= times_ || ActionInterval::isDone(); }

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return create(r ? r : inner_->clone(), times_);
}

// ---- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return action ? makeAutoreleased<RepeatForever>(action) : nullptr;
}

// The duration stays 0 and update is not overridden, so this has to be run on its own: the other
// three drive their inner actions through update, not step.
bool RepeatForever::init(ActionInterval* action) {
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    Node* target = getTarget();
    inner_->step(dt);
    // A callback in the step above may have stopped this action, and then the inner one must not
    // start again.
    if (!getTarget() || !inner_->isDone()) return;
    // Read before the restart, which clears the elapsed time. A 1 s action stepped to 1.03 s
    // begins its next run 0.03 s in.
    double overshoot = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target);
    if (inner_->getDuration() > 0 && overshoot > kTimeEpsilon)
        inner_->step(static_cast<float>(overshoot));
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return create(r ? r : inner_->clone());
}

}  // namespace engine
