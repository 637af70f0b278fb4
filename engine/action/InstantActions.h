/*
 * Declares the actions that take effect in a single update: visibility, position, sprite flip and
 * a callback. A create function passes its arguments to init, and clone builds a fresh action from
 * the stored values, without the target of the original.
 */
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
    // Returns the base type because Hide is not yet declared here; the body is in the source file
    // for the same reason.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position) {
        position_ = position;
        return true;
    }
    void update(float t) override;
    Place* clone() const override { return create(position_); }

private:
    // Only the destination is kept; the node's earlier position is not recorded.
    Vec2 position_;
};

// Sets a sprite's horizontal or vertical flip.
class Flip : public ActionInstant {
public:
    static Flip* createX(bool flip);
    static Flip* createY(bool flip);
    bool init(bool horizontal, bool flip) {
        horizontal_ = horizontal;
        flip_ = flip;
        return true;
    }
    void update(float t) override;
    Flip* clone() const override { return horizontal_ ? createX(flip_) : createY(flip_); }
    // Sets the opposite flag on the same axis. It does not bring back what the sprite had before:
    // if it was already flipped, createX(true) and then its reverse leave it unflipped.
    Flip* reverse() const override { return horizontal_ ? createX(!flip_) : createY(!flip_); }

private:
    bool horizontal_ = true;
    bool flip_ = false;
};

// Calls a function; the node the action runs on is passed to it.
class CallFunc : public ActionInstant {
public:
    using Function = std::function<void(Node* target)>;
    static CallFunc* create(std::function<void()> function);
    static CallFunc* create(Function function);
    bool init(Function function) {
        function_ = std::move(function);
        return true;
    }
    void update(float t) override;
    CallFunc* clone() const override { return create(function_); }

private:
    // May be empty, in which case update does nothing.
    Function function_;
};

}  // namespace engine
