#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timers keyed by (node, name), fired in the order they were scheduled. A timer only advances
// while its node is running; a timer scheduled during an update starts counting in the next
// update. A once-timer is removed before its callback runs, so the callback may schedule the same
// key again. Unscheduling, or destroying nodes, from inside a callback is safe: cancelled timers
// are erased at the end of the next update.
class Scheduler {
public:
    using Callback = std::function<void(float elapsed)>;

    static Scheduler& shared();

    // `target` null: a timer of the engine itself, never paused.
    void schedule(Node* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    size_t timerCount(const Node* target) const;

    void update(float dt);
    void reset();

private:
    struct Timer {
        Node* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;  // further firings after the first
        float delay;
        double elapsed = 0;  // since the last firing (or since scheduling)
        unsigned fired = 0;
        unsigned long addedAtTick;
        bool cancelled = false;
    };
    Timer* find(const Node* target, const std::string& key) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    unsigned long tick_ = 0;
};

}  // namespace engine
