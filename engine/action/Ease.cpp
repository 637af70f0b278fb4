/*
 * Wraps an inner interval action and reshapes its progress. The wrapper takes over the inner
 * action's duration, starts and stops it together with itself, and on update hands it an eased t
 * in place of its own. The formulas sit in a static function of curve, t and parameter alone. Back
 * and elastic curves leave the range 0..1 on the way, so the inner action's update has to accept
 * such values.
 */
#include "engine/action/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness that meet at height 1. The second bottoms out at 0.75 when t =
// 1.5/2.75 and is back at 1 when t = 2/2.75, since 7.5625 * (0.5/2.75)^2 = 0.25.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

Ease* Ease::create(EaseCurve curve, ActionInterval* inner, float parameter) {
    return makeAutoreleased<Ease>(curve, inner, parameter);
}

bool Ease::init(EaseCurve curve, ActionInterval* inner, float parameter) {
    curve_ = curve;
    parameter_ = parameter;
    return ActionEase::init(inner);
}

Ease* Ease::clone() const { return create(curve_, inner_->clone(), parameter_); }

Ease* Ease::reverse() const {
    ActionInterval* inner = inner_->reverse();
    // A MoveTo, for one, has no reverse and returns null, and then neither has its eased form.
    if (!inner) return nullptr;
    EaseCurve curve = curve_;
    float parameter = parameter_;
    switch (curve_) {
        case EaseCurve::In:
            curve = EaseCurve::Out;
            break;
        case EaseCurve::Out:
            curve = EaseCurve::In;
            break;
        case EaseCurve::BackIn:
            curve = EaseCurve::BackOut;
            break;
        case EaseCurve::BackOut:
            curve = EaseCurve::BackIn;
            break;
        default:
            break;  // no mirrored curve of its own: keep it
    }
    return create(curve, inner, parameter);
}

float Ease::apply(EaseCurve curve, float t, float parameter) {
    switch (curve) {
        case EaseCurve::In:
            return std::pow(t, parameter);
        case EaseCurve::Out:
            return std::pow(t, 1 / parameter);
        case EaseCurve::InOut: {
            t *= 2;
            if (t < 1) return 0.5f * std::pow(t, parameter);
            return 1 - 0.5f * std::pow(2 - t, parameter);
        }
        case EaseCurve::ElasticOut: {
            // At t = 1 the formula would still be about 2^-10 off, so both ends are returned
            // exactly.
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            float period = parameter > 0 ? parameter : 0.3f;
            float s = period / 4;
            return std::pow(2.0f, -10 * t) *
                       std::sin((t - s) * 2 * static_cast<float>(M_PI) / period) +
                   1;
        }
        case EaseCurve::BackIn:
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case EaseCurve::BackOut:
            // BackIn turned about the centre: at t = 0.5 BackIn gives about -0.088 and this gives
            // 1.088.
            t -= 1;
            return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
        case EaseCurve::BounceOut:
            return bounceOut(t);
    }
    return t;
}

}  // namespace engine
