#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Durations are compared with this tolerance, so that n frames of 1/60 s complete an
// n/60-second action on frame n exactly despite rounding in the sum of the frame times.
inline constexpr double kTimeEpsilon = 1e-6;

// An action changes a node over time. The action manager calls startWithTarget when the action
// is run, step(dt) once per frame from the next frame's update on, and stop() when the action is
// done or stopped early.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    virtual void step(float dt) = 0;
    // Progress t in [0, 1] (easings may overshoot).
    virtual void update(float t) { (void)t; }
    // A new action of the same kind and settings, not started. Never null for engine actions.
    virtual Action* clone() const = 0;
    // The opposite action, or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = kInvalidTag;
    unsigned long addedAtTick_ = 0;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0;
};

// An action that runs for its duration; step(dt) adds dt to the elapsed time and calls
// update(elapsed / duration). Done once the elapsed time reaches the duration; a 0-second
// interval action completes with update(1) in its first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    bool initWithDuration(float duration) {
        setDuration(duration);
        return true;
    }
    double elapsed_ = 0;
};

// An action that happens at once: done after its first step, which calls update(1).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

private:
    bool done_ = false;
};

}  // namespace engine
