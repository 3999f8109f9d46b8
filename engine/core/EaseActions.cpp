#include "engine/core/EaseActions.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

// ---- The ease action -------------------------------------------------------------------------------

ActionEase::ActionEase(ActionIntervalPtr inner, Curve curve, const Params& params)
    : ActionInterval(inner ? inner->getDurationExact() : 0.0), inner_(std::move(inner)), curve_(curve),
      params_(params) {
    companions_[0] = inner_.get();
}

ActionEase::ActionEase(const ActionEase& other)
    : ActionInterval(other), inner_(other.inner_ ? other.inner_->cloneInterval() : nullptr),
      curve_(other.curve_), params_(other.params_) {
    companions_[0] = inner_.get();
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

// An ease with its curve built in.
template <ActionEase::Curve C> class NamedEase final : public ActionEase {
public:
    NamedEase(ActionIntervalPtr inner, const Params& params) : ActionEase(std::move(inner), C, params) {}

    void update(float t) override {
        if (ActionInterval* inner = getInnerAction()) inner->update(t >= 1.0f ? 1.0f : C(t, params()));
    }
    ActionPtr clone() const override { return std::make_shared<NamedEase>(*this); }
};

template <ActionEase::Curve C>
std::shared_ptr<ActionEase> makeEase(ActionIntervalPtr action,
                                     const Params& params = ActionEase::kDefaultParams) {
    return std::make_shared<NamedEase<C>>(std::move(action), params);
}

} // namespace

std::shared_ptr<ActionEase> EaseBackIn::create(ActionIntervalPtr action) {
    return makeEase<&BackIn>(std::move(action));
}
std::shared_ptr<ActionEase> EaseBackOut::create(ActionIntervalPtr action) {
    return makeEase<&BackOut>(std::move(action));
}
std::shared_ptr<ActionEase> EaseElasticOut::create(ActionIntervalPtr action, float period) {
    Params params = ActionEase::kDefaultParams;
    params.period = period > 0.0f ? period : params.period;
    return makeEase<&ElasticOut>(std::move(action), params);
}
std::shared_ptr<ActionEase> EaseBounceIn::create(ActionIntervalPtr action) {
    return makeEase<&BounceIn>(std::move(action));
}
std::shared_ptr<ActionEase> EaseBounceOut::create(ActionIntervalPtr action) {
    return makeEase<&BounceOut>(std::move(action));
}
std::shared_ptr<ActionEase> EaseBezierAction::create(ActionIntervalPtr action) {
    return makeEase<&Cubic>(std::move(action));
}

// ---- Ease formulas ---------------------------------------------------------------------------------

namespace ease {

namespace {
constexpr float kBackOvershoot = 1.70158f;

// The Taylor series of sin(r) / r in z = r * r, lowest power first: (-1)^i / (2i + 1)! for i = 0 .. 10
// (up to r^21).
constexpr std::array<double, 11> kSinSeries = [] {
    std::array<double, 11> c{};
    double factorial = 1.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i > 0) factorial *= static_cast<double>((2 * i) * (2 * i + 1));
        c[i] = (i % 2 == 0 ? 1.0 : -1.0) / factorial;
    }
    return c;
}();

// sin(x) to within 1e-15 for |x| <= 1e6, for the elastic curve's quick path (not a general sine:
// elasticOut checks its result against a slack far wider than this error). x is brought to r in
// about [-pi/2, pi/2] by a whole multiple k of pi, taken in two parts of which the first has 33
// significant bits (k * it is exact for |k| < 2^20); sin(x) is sin(r) for an even k and -sin(r) for
// an odd one, and sin(r) comes from its Taylor series (the first term left out is below 3e-16),
// summed in pairs (Estrin's scheme) for a short chain of dependent steps.
double quickSin(double x) {
    if (!(std::fabs(x) <= 1e6)) return std::sin(x);
    constexpr double kPiHi = 0x1.921fb544p+1;
    constexpr double kPiLo = 0x1.0b4611a626331p-33;
    constexpr double kRound = 0x1.8p52; // adding and taking it away again rounds to a whole number
    const double k = (x * (1.0 / std::numbers::pi) + kRound) - kRound;
    const double r = (x - k * kPiHi) - k * kPiLo;
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const auto& c = kSinSeries;
    const double low = (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z);
    const double mid = (c[4] + c[5] * z) + z2 * (c[6] + c[7] * z);
    const double high = (c[8] + c[9] * z) + z2 * c[10];
    const double sinR = r * ((low + z4 * mid) + z8 * high);
    const double sign = 1.0 - 2.0 * static_cast<double>(static_cast<long long>(k) & 1);
    return sign * sinR;
}
} // namespace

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
    const double angle = (t - s) * twoPi / period;
    const double power = -10.0 * t;
    // The curve is pow(2, power) * sin(angle) + 1 rounded to a float. exp2 and quickSin give the
    // same factors several times faster, within a few units of a double's last place of pow and
    // within 1e-15 of sin (|each factor| <= 1), so the quick value is within about 2e-15 of the
    // library's, far inside kSlack: when everything within kSlack of the quick value rounds to one
    // float, so does the library's value, and that float is the answer. Otherwise (near a float's
    // rounding boundary, or a result so close to 0 that floats are finer than kSlack) the library's
    // own pow and sin decide.
    constexpr double kSlack = 0x1p-40;
    const double quick = std::exp2(power) * quickSin(angle) + 1.0;
    const float rounded = static_cast<float>(quick);
    if (static_cast<float>(quick - kSlack) == rounded && static_cast<float>(quick + kSlack) == rounded) {
        return rounded;
    }
    return static_cast<float>(std::pow(2.0, power) * std::sin(angle) + 1.0);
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
