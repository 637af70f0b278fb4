#pragma once

#include "engine/action/Action.h"

namespace engine {

// Runs an inner action with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool init(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

// The easing curves; `rate` for the polynomial ones, `period` for the elastic one.
enum class EaseCurve { In, Out, InOut, ElasticOut, BackIn, BackOut, BounceOut };

class Ease : public ActionEase {
public:
    static Ease* create(EaseCurve curve, ActionInterval* inner, float parameter = 0);
    bool init(EaseCurve curve, ActionInterval* inner, float parameter);
    Ease* clone() const override;
    Ease* reverse() const override;
    EaseCurve getCurve() const { return curve_; }

    // The curve itself, for tests and custom uses.
    static float apply(EaseCurve curve, float t, float parameter);

protected:
    float ease(float t) const override { return apply(curve_, t, parameter_); }

private:
    EaseCurve curve_ = EaseCurve::In;
    float parameter_ = 0;
};

// The usual names.
inline Ease* EaseIn(ActionInterval* a, float rate) { return Ease::create(EaseCurve::In, a, rate); }
inline Ease* EaseOut(ActionInterval* a, float rate) {
    return Ease::create(EaseCurve::Out, a, rate);
}
inline Ease* EaseInOut(ActionInterval* a, float rate) {
    return Ease::create(EaseCurve::InOut, a, rate);
}
inline Ease* EaseElasticOut(ActionInterval* a, float period = 0.3f) {
    return Ease::create(EaseCurve::ElasticOut, a, period);
}
inline Ease* EaseBackIn(ActionInterval* a) { return Ease::create(EaseCurve::BackIn, a); }
inline Ease* EaseBackOut(ActionInterval* a) { return Ease::create(EaseCurve::BackOut, a); }
inline Ease* EaseBounceOut(ActionInterval* a) { return Ease::create(EaseCurve::BounceOut, a); }

}  // namespace engine
