/*
 * Keeps a list of timers and, on each update, advances them and calls those that are due.
 * Cancelling only marks a timer, and compact() erases the marked ones after the loop, so callbacks
 * can schedule and unschedule freely while update() walks the list. Lookups ignore marked timers,
 * which frees their key at once.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

Scheduler& Scheduler::shared() {
    // Never destroyed: scenes still alive at exit must find it there.
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& timer : timers_)
        if (!timer->cancelled && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay) {
    // A key already in use keeps its old timer, with the old callback and interval; unschedule it
    // first to change them.
    if (!callback || find(target, key)) return;
    // Storing the current tick is what makes update() pass over a timer added during that same
    // update.
    auto timer =
        std::make_unique<Timer>(Timer{target, key, std::move(callback), std::max(0.0f, interval),
                                      repeat, std::max(0.0f, delay), 0, 0, tick_, false});
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* timer = find(target, key)) timer->cancelled = true;
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->cancelled = true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::timerCount(const Node* target) const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [&](const auto& t) {
        return !t->cancelled && t->target == target;
    }));
}

void Scheduler::update(float dt) {
    ++tick_;
    // Callbacks may append and make the vector reallocate, but each Timer is allocated separately,
    // so the pointer held in the loop stays valid.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = timers_[i].get();
        if (timer->cancelled || timer->addedAtTick == tick_) continue;
        if (timer->target && !timer->target->isRunning()) continue;
        timer->elapsed += dt;
        // A delay replaces the interval for the first firing only: delay 2 and interval 0.5 fire
        // at 2, 2.5 and 3 seconds. With interval 0 the timer fires on every update.
        float due = (timer->fired == 0 && timer->delay > 0) ? timer->delay : timer->interval;
        if (timer->elapsed < due - kTimeEpsilon) continue;
        // A timer fires at most once per update. With interval 0.1 and a dt of 0.25, the callback
        // receives 0.25, and 0.15 is carried into the next update.
        float elapsed = static_cast<float>(timer->elapsed);
        // Keep the remainder so an interval timer does not drift.
        timer->elapsed = due > 0 ? std::max(0.0, timer->elapsed - due) : 0;
        ++timer->fired;
        // With repeat 2 the third firing is the last, since 3 > 2.
        bool last = timer->repeat != Node::kRepeatForever && timer->fired > timer->repeat;
        if (last) timer->cancelled = true;
        Node* target = timer->target;
        if (target) target->retain();
        // Cancelled timers are only erased after the loop, so the function outlives its call.
        timer->callback(elapsed);
        if (target) target->release();
    }
    compact();
}

void Scheduler::compact() {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
        timers_.end());
}

// Frees the timers at once instead of marking them, so it must run outside update().
void Scheduler::reset() { timers_.clear(); }

}  // namespace engine
