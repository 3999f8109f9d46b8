#include "engine/core/EaseActions.h"

#include <cmath>
#include <numbers>

namespace engine {

// ---- The ease action -------------------------------------------------------------------------------

ActionEase::ActionEase(ActionIntervalPtr inner, Curve curve, const Params& params)
    : ActionInterval(inner ? inner->getDurationExact() : 0.0), inner_(std::move(inner)), curve_(curve),
      params_(params) {
    companion_ = inner_.get();
}

ActionEase::ActionEase(const ActionEase& other)
    : ActionInterval(other), inner_(other.inner_ ? other.inner_->cloneInterval() : nullptr),
      curve_(other.curve_), params_(other.params_) {
    companion_ = inner_.get();
}

std::shared_ptr<ActionEase> ActionEase::create(ActionIntervalPtr inner, Curve curve, const Params& params) {
    return std::make_shared<ActionEase>(std::move(inner), curve, params);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->isActive()) inner_->stop();
    Action::stop();
}

void ActionEase::update(float t) {
    if (!inner_) return;
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

ActionPtr ActionEase::clone() const {
    return std::make_shared<ActionEase>(*this);
}

void ActionEase::setBezierParamer(float p0, float p1, float p2, float p3) {
    params_.p0 = p0;
    params_.p1 = p1;
    params_.p2 = p2;
    params_.p3 = p3;
}

// ---- The named eases -------------------------------------------------------------------------------

namespace {

using Params = ActionEase::Params;

float BackIn(float t, const Params&) {
    return ease::backIn(t);
}
float BackOut(float t, const Params&) {
    return ease::backOut(t);
}
float ElasticOut(float t, const Params& p) {
    return ease::elasticOut(t, p.period);
}
float BounceIn(float t, const Params&) {
    return ease::bounceIn(t);
}
float BounceOut(float t, const Params&) {
    return ease::bounceOut(t);
}
float Cubic(float t, const Params& p) {
    return ease::cubicBezier(t, p.p0, p.p1, p.p2, p.p3);
}

} // namespace

std::shared_ptr<ActionEase> EaseBackIn::create(ActionIntervalPtr action) {
    return ActionEase::create(std::move(action), &BackIn);
}
std::shared_ptr<ActionEase> EaseBackOut::create(ActionIntervalPtr action) {
    return ActionEase::create(std::move(action), &BackOut);
}
std::shared_ptr<ActionEase> EaseElasticOut::create(ActionIntervalPtr action, float period) {
    Params params = ActionEase::kDefaultParams;
    params.period = period > 0.0f ? period : params.period;
    return ActionEase::create(std::move(action), &ElasticOut, params);
}
std::shared_ptr<ActionEase> EaseBounceIn::create(ActionIntervalPtr action) {
    return ActionEase::create(std::move(action), &BounceIn);
}
std::shared_ptr<ActionEase> EaseBounceOut::create(ActionIntervalPtr action) {
    return ActionEase::create(std::move(action), &BounceOut);
}
std::shared_ptr<ActionEase> EaseBezierAction::create(ActionIntervalPtr action) {
    return ActionEase::create(std::move(action), &Cubic);
}

// ---- Ease formulas ---------------------------------------------------------------------------------

namespace ease {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float backIn(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float backOut(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float elasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float s = period / 4.0f;
    const double twoPi = 2.0 * std::numbers::pi;
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - s) * twoPi / period) + 1.0);
}

float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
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

float bounceIn(float t) {
    return 1.0f - bounceOut(1.0f - t);
}

float cubicBezier(float t, float p0, float p1, float p2, float p3) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

} // namespace ease

} // namespace engine
