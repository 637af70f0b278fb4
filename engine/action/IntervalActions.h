/*
 * Declares the actions that run over a duration. Relative actions store a change and reverse by
 * negating or inverting it; absolute ones store an end value, and their start is known only once
 * they have a target. Therefore clone copies just the creation parameters and gives an action that
 * has not started, and MoveTo and JumpTo return null from reverse. Subclasses share the start and
 * delta fields of their base, which are valid only after startWithTarget.
 */
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

// Has no update of its own: it only takes up time, so its reverse is simply another delay of equal
// length.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(getDuration()); }
    DelayTime* reverse() const override { return create(getDuration()); }
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(getDuration(), delta_); }
    MoveBy* reverse() const override { return create(getDuration(), -delta_); }

protected:
    // The whole distance to cover. MoveBy gets it at creation, MoveTo works it out on start.
    Vec2 delta_;
    // Where the node stood at the last start; means nothing before that.
    Vec2 start_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Must override the base version, which would copy a delta_ that depends on where this
    // action's node started.
    MoveTo* clone() const override { return create(getDuration(), end_); }
    // The way back depends on a start position that a new action cannot know. Callers have to
    // check for null.
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    bool init(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override { return create(getDuration(), delta_, height_, jumps_); }
    // Only the travel is negated; the arcs still go upwards.
    JumpBy* reverse() const override { return create(getDuration(), -delta_, height_, jumps_); }

protected:
    Vec2 delta_;
    float height_ = 0;
    // Kept at 1 or more by init.
    int jumps_ = 1;
    Vec2 start_;
};

// Reuses the update of JumpBy and differs only in finding delta_ on start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override { return create(getDuration(), end_, height_, jumps_); }
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(getDuration(), endX_, endY_); }

protected:
    // The end scales, which ScaleBy overwrites on each start.
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    // Copies the factors and not endX_ and endY_, which after a start hold scales of one
    // particular node.
    ScaleBy* clone() const override { return create(getDuration(), byX_, byY_); }
    ScaleBy* reverse() const override;

private:
    // The factors as given, never changed by a start, so the action can be cloned, reversed or
    // started again.
    float byX_ = 1, byY_ = 1;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(getDuration(), end_); }

private:
    // end_ is the requested angle; start_ and delta_ are set on start, and start_ + delta_ may
    // differ from end_ by a full turn.
    float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(getDuration(), delta_); }
    // Exact for any angle, since the delta is kept unwrapped.
    RotateBy* reverse() const override { return create(getDuration(), -delta_); }

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(getDuration(), end_); }

protected:
    // Opacity from 0 to 255, blended as float and rounded back to a byte in update.
    uint8_t end_ = 255, start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(getDuration()); }
    // Returns FadeTo because FadeOut is declared only further down.
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(getDuration()); }
    // The reverse fades to full opacity, not to the opacity the node had before fading out.
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(getDuration(), end_.r, end_.g, end_.b); }

private:
    // Colour only; the node's opacity is left to the fades.
    Color3B end_, start_;
};

}  // namespace engine
