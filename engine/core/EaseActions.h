#pragma once

#include "engine/core/ActionBase.h"

#include <memory>

// Eases: an interval action run with its progress reshaped by a curve.
namespace engine {

// ---- Ease formulas (t in 0..1), shared with other engine code --------------------------------------
namespace ease {
float backIn(float t);
float backOut(float t);
float elasticOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float cubicBezier(float t, float p0, float p1, float p2, float p3);
} // namespace ease

// Wraps an interval action and reshapes its progress with a curve. At t == 1 the inner action always
// gets exactly 1 (its exact end value). Every ease is this class; the named eases below make it with
// their curve built in (a step then calls the curve directly rather than through the pointer).
class ActionEase : public ActionInterval {
public:
    // What a curve may read besides t: the elastic's period, the cubic's four values.
    struct Params {
        float period;
        float p0, p1, p2, p3;
    };
    static constexpr Params kDefaultParams{0.3f, 0.0f, 0.0f, 1.0f, 1.0f};
    // The reshaped progress for t in 0..1.
    using Curve = float (*)(float t, const Params& params);

    static std::shared_ptr<ActionEase> create(ActionIntervalPtr inner, Curve curve,
                                              const Params& params = kDefaultParams);
    ActionEase(ActionIntervalPtr inner, Curve curve, const Params& params);
    ActionEase(const ActionEase& other);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

    float ease(float t) const { return curve_ ? curve_(t, params_) : t; }
    ActionInterval* getInnerAction() const { return inner_.get(); }
    float getPeriod() const { return params_.period; }
    // The cubic's four values (EaseBezierAction).
    void setBezierParamer(float p0, float p1, float p2, float p3);
    void setBezierParameters(float p0, float p1, float p2, float p3) { setBezierParamer(p0, p1, p2, p3); }

protected:
    const Params& params() const { return params_; }

private:
    ActionIntervalPtr inner_;
    Curve curve_;
    Params params_;
};

// The eases by name. Back: overshoot 1.70158.
struct EaseBackIn {
    static std::shared_ptr<ActionEase> create(ActionIntervalPtr action);
};
struct EaseBackOut {
    static std::shared_ptr<ActionEase> create(ActionIntervalPtr action);
};
// A period of 0 or less is taken as 0.3.
struct EaseElasticOut {
    static std::shared_ptr<ActionEase> create(ActionIntervalPtr action, float period = 0.3f);
};
struct EaseBounceIn {
    static std::shared_ptr<ActionEase> create(ActionIntervalPtr action);
};
struct EaseBounceOut {
    static std::shared_ptr<ActionEase> create(ActionIntervalPtr action);
};
// Progress = the cubic (1-t)^3 p0 + 3 t (1-t)^2 p1 + 3 t^2 (1-t) p2 + t^3 p3 (so with p0 = 0.5 the
// progress is already 0.5 at t = 0); exactly 1 at the end. The values start as 0, 0, 1, 1 and are
// set with setBezierParamer.
struct EaseBezierAction {
    static std::shared_ptr<ActionEase> create(ActionIntervalPtr action);
};

} // namespace engine
