/*
 * Runs timed and instant changes on a Node. An action is started with startWithTarget() and then
 * fed time through step(), which returns the time left over once the action is done. Interval
 * actions turn elapsed time into progress and apply it in update(); eases bend that progress
 * before passing it to the action they hold. Composites drive their children through the same
 * start, step and stop calls, handing leftover time on, and use run_ to notice that a callback has
 * stopped or restarted them in the middle of a step.
 */
#include "engine/core/Action.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// ---- Bases -----------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    done_ = false;
    active_ = true;
    // A new number for each start, so a composite that saved the old one in step() can tell that
    // it was restarted.
    ++run_;
}

// Leaves done_ as it is. Spawn needs this: it stops a finished child and skips it by isDone() in
// later steps.
void Action::stop() {
    active_ = false;
    target_ = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

// Returns the time past the end: with a duration of 1.0, 0.9 elapsed and dt 0.25, that is 0.15. It
// can be a hair below zero, since kTimeEpsilon lets a run end slightly early. A duration of 0 ends
// on the first step, before the division is reached.
double ActionInterval::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        // Exactly 1.0f, because update() methods compare with it to land on their end value
        // without rounding error.
        update(1.0f);
        return elapsed_ - duration_;
    }
    update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
    return 0.0;
}

// Takes no time, so all of dt goes back to the caller. done_ is set before execute() because a
// callback may restart the action, and setting it afterwards would mark the new run as done.
double ActionInstant::step(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

// ---- Interval actions ------------------------------------------------------------------------------

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
} // namespace

std::shared_ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return std::make_shared<MoveTo>(duration, position);
}
MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}
// The start is read here and not at creation, so the move begins wherever the node is by then. A
// relative move works out its end on each start, so a repeated one carries on: by 10 from 0 goes
// to 10, then to 20.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    if (relative_) {
        end_ = start_ + delta_;
    } else {
        delta_ = end_ - start_;
    }
}
// Positions are worked out from start_, so a change made to the node by others during the run is
// overwritten. An ease may pass t below 0 or above 1, which takes the node beyond its path.
void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t == 1.0f ? end_ : start_ + delta_ * t);
}
ActionPtr MoveTo::clone() const {
    return std::make_shared<MoveTo>(*this);
}

std::shared_ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return std::make_shared<MoveBy>(duration, delta);
}
MoveBy::MoveBy(float duration, const Vec2& delta) : MoveTo(duration, Vec2()) {
    delta_ = delta;
    relative_ = true;
}
ActionPtr MoveBy::clone() const {
    return std::make_shared<MoveBy>(*this);
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return std::make_shared<JumpTo>(duration, position, height, jumps);
}
JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : ActionInterval(duration), end_(position), height_(height), jumps_(std::max(0, jumps)) {}
void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    if (relative_) {
        end_ = start_ + delta_;
    } else {
        delta_ = end_ - start_;
    }
}
void JumpTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(end_);
        return;
    }
    // Each hop is the parabola 4 * frac * (1 - frac), added to the straight path. With 2 jumps and
    // height 100, t = 0.25 gives frac 0.5 and a lift of 100; t = 0.5 gives frac 0 and no lift.
    // With 0 jumps the node just slides.
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}
ActionPtr JumpTo::clone() const {
    return std::make_shared<JumpTo>(*this);
}

std::shared_ptr<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, delta, height, jumps);
}
JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : JumpTo(duration, Vec2(), height, jumps) {
    delta_ = delta;
    relative_ = true;
}
ActionPtr JumpBy::clone() const {
    return std::make_shared<JumpBy>(*this);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }
}
ActionPtr ScaleTo::clone() const {
    return std::make_shared<ScaleTo>(*this);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scale) {
    return std::make_shared<ScaleBy>(duration, scale, scale);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleBy>(duration, scaleX, scaleY);
}
ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ScaleTo(duration, scaleX, scaleY), byX_(scaleX), byY_(scaleY) {}
// The base call comes first because it reads the current scale that the factors apply to. Started
// twice in a row, a factor of 2 takes a scale of 1 to 2 and then to 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
ActionPtr ScaleBy::clone() const {
    return std::make_shared<ScaleBy>(*this);
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}
RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
// Takes the plain difference, not the shorter way round: from 350 to 10 turns by -340 degrees.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    if (relative_) {
        end_ = start_ + delta_;
    } else {
        delta_ = end_ - start_;
    }
}
void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t == 1.0f ? end_ : start_ + delta_ * t);
}
ActionPtr RotateTo::clone() const {
    return std::make_shared<RotateTo>(*this);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}
RotateBy::RotateBy(float duration, float degrees) : RotateTo(duration, 0.0f) {
    delta_ = degrees;
    relative_ = true;
}
ActionPtr RotateBy::clone() const {
    return std::make_shared<RotateBy>(*this);
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}
FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setOpacity(end_);
        return;
    }
    // Truncated: a fade in stays below 255 until it ends, a fade out leaves 255 on its first step.
    const float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // An ease can overshoot: 0 to 255 at t = 1.1 gives 280.5. The clamp must come before the cast,
    // as converting a float that does not fit uint8_t is undefined.
    target_->setOpacity(static_cast<uint8_t>(std::floor(std::clamp(v, 0.0f, 255.0f))));
}
ActionPtr FadeTo::clone() const {
    return std::make_shared<FadeTo>(*this);
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) {
    return std::make_shared<FadeIn>(duration);
}
ActionPtr FadeIn::clone() const {
    return std::make_shared<FadeIn>(*this);
}
std::shared_ptr<FadeOut> FadeOut::create(float duration) {
    return std::make_shared<FadeOut>(duration);
}
ActionPtr FadeOut::clone() const {
    return std::make_shared<FadeOut>(*this);
}

std::shared_ptr<BezierTo> BezierTo::create(float duration, const Config& config) {
    return std::make_shared<BezierTo>(duration, config);
}
BezierTo::BezierTo(float duration, const Config& config) : ActionInterval(duration), config_(config) {}
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void BezierTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(config_.endPosition);
        return;
    }
    // The control points and the end are absolute positions, not offsets from start_.
    const float x = ease::cubicBezier(t, start_.x, config_.controlPoint1.x, config_.controlPoint2.x,
                                      config_.endPosition.x);
    const float y = ease::cubicBezier(t, start_.y, config_.controlPoint1.y, config_.controlPoint2.y,
                                      config_.endPosition.y);
    target_->setPosition(x, y);
}
ActionPtr BezierTo::clone() const {
    return std::make_shared<BezierTo>(*this);
}

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}
ActionPtr DelayTime::clone() const {
    return std::make_shared<DelayTime>(*this);
}

// ---- Instant actions -------------------------------------------------------------------------------

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> callback) {
    return std::make_shared<CallFunc>(std::move(callback));
}
// Calling an empty std::function throws, so an action without a callback does nothing instead.
void CallFunc::execute() {
    if (callback_) callback_();
}
ActionPtr CallFunc::clone() const {
    return std::make_shared<CallFunc>(*this);
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> callback) {
    return std::make_shared<CallFuncN>(std::move(callback));
}
void CallFuncN::execute() {
    if (callback_) callback_(target_);
}
ActionPtr CallFuncN::clone() const {
    return std::make_shared<CallFuncN>(*this);
}

std::shared_ptr<Place> Place::create(const Vec2& position) {
    return std::make_shared<Place>(position);
}
void Place::execute() {
    if (target_) target_->setPosition(position_);
}
ActionPtr Place::clone() const {
    return std::make_shared<Place>(*this);
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}
void Show::execute() {
    if (target_) target_->setVisible(true);
}
ActionPtr Show::clone() const {
    return std::make_shared<Show>(*this);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}
void Hide::execute() {
    if (target_) target_->setVisible(false);
}
ActionPtr Hide::clone() const {
    return std::make_shared<Hide>(*this);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::make_shared<RemoveSelf>(cleanup);
}
void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(cleanup_);
}
ActionPtr RemoveSelf::clone() const {
    return std::make_shared<RemoveSelf>(*this);
}

// ---- Composites ------------------------------------------------------------------------------------

namespace {
// Children hold run state such as target and elapsed time, so a cloned composite needs its own;
// shared ones would be driven by two parents. Entries must not be null, here and in the two
// helpers below.
std::vector<FiniteTimeActionPtr> cloneAll(const std::vector<FiniteTimeActionPtr>& actions) {
    std::vector<FiniteTimeActionPtr> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(a->cloneFinite());
    return out;
}
double sumDurations(const std::vector<FiniteTimeActionPtr>& actions) {
    double d = 0.0;
    for (const auto& a : actions) d += a->getDurationExact();
    return d;
}
double maxDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    double d = 0.0;
    for (const auto& a : actions) d = std::max(d, a->getDurationExact());
    return d;
}
} // namespace

std::shared_ptr<Sequence> Sequence::createWithVector(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}
// The base is initialised before the members, so the durations are summed while the argument still
// holds its list. Spawn and Repeat rely on the same order.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(sumDurations(actions)), actions_(std::move(actions)),
      current_(actions_.empty() ? nullptr : actions_.front().get()) {}

// Does not start the first child: step() starts each one when its turn comes, so that it reads the
// node as the earlier children left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    current_ = actions_.empty() ? nullptr : actions_.front().get();
    childStarted_ = false;
}

void Sequence::stop() {
    if (childStarted_ && current_ && current_->isActive()) current_->stop();
    childStarted_ = false;
    Action::stop();
}

double Sequence::step(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    double remaining = dt;
    while (current_) {
        FiniteTimeAction* child = current_;
        if (!childStarted_) {
            childStarted_ = true;
            child->startWithTarget(target_);
        }
        const double left = child->step(remaining);
        // Must come before the members are used again: after a restart index_ is 0, and the
        // increment below would skip the first child.
        if (!stillRunning(run)) return 0.0; // stopped from inside a callback
        if (!child->isDone()) return 0.0;
        child->stop();
        childStarted_ = false;
        ++index_;
        current_ = index_ < actions_.size() ? actions_[index_].get() : nullptr;
        remaining = left;
    }
    done_ = true;
    return remaining;
}

// Lets an ease drive the sequence by turning progress into a step: with duration 2, t = 0.5 and
// 0.75 elapsed, it steps 0.25. Time does not run back, so when t falls the children wait until it
// passes elapsed_ again. At t = 1 it steps even by 0, so that the last children, instant ones
// included, still finish.
void Sequence::update(float t) {
    if (done_) return;
    const double goal = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double delta = goal - elapsed_;
    if (delta > 0.0 || t >= 1.0f) step(std::max(delta, 0.0));
}

// Built by the constructor from cloned children, so no run state comes along and the tag has to be
// set separately.
ActionPtr Sequence::clone() const {
    auto s = std::make_shared<Sequence>(cloneAll(actions_));
    s->setTag(tag_);
    return s;
}

std::shared_ptr<Spawn> Spawn::createWithVector(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}
Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(maxDuration(actions)), actions_(std::move(actions)) {}

// Unlike Sequence, starts the children together, so they read the node's state before the first
// step changes it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (const auto& a : actions_) {
        if (a->isActive()) a->stop();
    }
    Action::stop();
}

// Gives the full dt to every child still running. The time left over is the smallest remainder,
// that of the child that ended last: with children of 0.3 and 0.5 s, a step of 0.6 leaves 0.3 and
// 0.1, so 0.1 is returned. With no children it is done at once.
double Spawn::step(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    bool all = true;
    double left = dt;
    for (const auto& a : actions_) {
        if (a->isDone()) continue;
        const double l = a->step(dt);
        if (!stillRunning(run)) return 0.0;
        if (a->isDone()) {
            a->stop();
            left = std::min(left, l);
        } else {
            all = false;
        }
    }
    if (!all) return 0.0;
    done_ = true;
    return left;
}

// Forward only, as in Sequence::update(), with the same final step at t = 1.
void Spawn::update(float t) {
    if (done_) return;
    const double goal = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double delta = goal - elapsed_;
    if (delta > 0.0 || t >= 1.0f) step(std::max(delta, 0.0));
}

ActionPtr Spawn::clone() const {
    auto s = std::make_shared<Spawn>(cloneAll(actions_));
    s->setTag(tag_);
    return s;
}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}
Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action ? action->getDurationExact() * times : 0.0), inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_ && inner_->isActive()) inner_->stop();
    Action::stop();
}

// Carries the remainder of one run into the next: an action of 0.4 s under a step of 1.0 ends
// twice, and its third run gets 0.2. The count is checked before the restart, so the last run is
// not followed by another start. Without an action or with times_ 0, it is done at once.
double Repeat::step(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    if (!inner_ || times_ == 0) {
        done_ = true;
        return dt;
    }
    double remaining = dt;
    for (;;) {
        const double left = inner_->step(remaining);
        if (!stillRunning(run)) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->startWithTarget(target_);
        remaining = left;
    }
}

void Repeat::update(float t) {
    if (done_) return;
    const double goal = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double delta = goal - elapsed_;
    if (delta > 0.0 || t >= 1.0f) step(std::max(delta, 0.0));
}

ActionPtr Repeat::clone() const {
    auto r = std::make_shared<Repeat>(inner_ ? inner_->cloneFinite() : nullptr, times_);
    r->setTag(tag_);
    return r;
}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr action) {
    return std::make_shared<RepeatForever>(std::move(action));
}
RepeatForever::RepeatForever(FiniteTimeActionPtr action) : ActionInterval(0.0), inner_(std::move(action)) {}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->isActive()) inner_->stop();
    Action::stop();
}

// Does not set done_, so a Sequence that holds one stays on it. A step of 1.0 completes four runs
// of a 0.25 s action and leaves it started for the next step. An action of no duration must leave
// the loop early, as its remainder would never shrink.
double RepeatForever::step(double dt) {
    const unsigned run = run_;
    if (!inner_) return 0.0;
    elapsed_ += dt;
    double remaining = dt;
    for (;;) {
        const double left = inner_->step(remaining);
        if (!stillRunning(run)) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        inner_->startWithTarget(target_);
        // A run that takes no time happens once per step.
        if (inner_->getDurationExact() <= kTimeEpsilon) return 0.0;
        remaining = left;
    }
}

ActionPtr RepeatForever::clone() const {
    auto r = std::make_shared<RepeatForever>(inner_ ? inner_->cloneFinite() : nullptr);
    r->setTag(tag_);
    return r;
}

// ---- Eases -----------------------------------------------------------------------------------------

ActionEase::ActionEase(ActionIntervalPtr inner)
    : ActionInterval(inner ? inner->getDurationExact() : 0.0), inner_(std::move(inner)) {}

// The clone() methods of the eases below copy through this constructor. A plain copy would share
// inner_, and two eases would drive one action.
ActionEase::ActionEase(const ActionEase& other)
    : ActionInterval(other), inner_(other.inner_ ? other.inner_->cloneInterval() : nullptr) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->isActive()) inner_->stop();
    Action::stop();
}

// inner_ gets update() and not step(), so a simple action's own clock plays no part, while a
// Sequence turns t back into steps. From 1 on it gets exactly 1.0f, whatever the curve gives
// there, so it lands on its end value.
void ActionEase::update(float t) {
    if (!inner_) return;
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

std::shared_ptr<EaseBackIn> EaseBackIn::create(ActionIntervalPtr action) {
    return std::make_shared<EaseBackIn>(std::move(action));
}
float EaseBackIn::ease(float t) const {
    return ease::backIn(t);
}
ActionPtr EaseBackIn::clone() const {
    return std::make_shared<EaseBackIn>(*this);
}

std::shared_ptr<EaseBackOut> EaseBackOut::create(ActionIntervalPtr action) {
    return std::make_shared<EaseBackOut>(std::move(action));
}
float EaseBackOut::ease(float t) const {
    return ease::backOut(t);
}
ActionPtr EaseBackOut::clone() const {
    return std::make_shared<EaseBackOut>(*this);
}

std::shared_ptr<EaseElasticOut> EaseElasticOut::create(ActionIntervalPtr action, float period) {
    return std::make_shared<EaseElasticOut>(std::move(action), period);
}
// elasticOut() divides by the period, so 0 or less is replaced by 0.3.
EaseElasticOut::EaseElasticOut(ActionIntervalPtr action, float period)
    : ActionEase(std::move(action)), period_(period > 0.0f ? period : 0.3f) {}
float EaseElasticOut::ease(float t) const {
    return ease::elasticOut(t, period_);
}
ActionPtr EaseElasticOut::clone() const {
    return std::make_shared<EaseElasticOut>(*this);
}

std::shared_ptr<EaseBounceIn> EaseBounceIn::create(ActionIntervalPtr action) {
    return std::make_shared<EaseBounceIn>(std::move(action));
}
float EaseBounceIn::ease(float t) const {
    return ease::bounceIn(t);
}
ActionPtr EaseBounceIn::clone() const {
    return std::make_shared<EaseBounceIn>(*this);
}

std::shared_ptr<EaseBounceOut> EaseBounceOut::create(ActionIntervalPtr action) {
    return std::make_shared<EaseBounceOut>(std::move(action));
}
float EaseBounceOut::ease(float t) const {
    return ease::bounceOut(t);
}
ActionPtr EaseBounceOut::clone() const {
    return std::make_shared<EaseBounceOut>(*this);
}

std::shared_ptr<EaseBezierAction> EaseBezierAction::create(ActionIntervalPtr action) {
    return std::make_shared<EaseBezierAction>(std::move(action));
}
void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    p0_ = p0;
    p1_ = p1;
    p2_ = p2;
    p3_ = p3;
}
// t goes in directly as the curve's parameter, and the four values are progress values: 0, 0, 1, 1
// gives 0.5 at t = 0.5 and about 0.16 at t = 0.25.
float EaseBezierAction::ease(float t) const {
    return ease::cubicBezier(t, p0_, p1_, p2_, p3_);
}
ActionPtr EaseBezierAction::clone() const {
    return std::make_shared<EaseBezierAction>(*this);
}

namespace ease {

namespace {
// Sets how far the back eases pass their limits: about 10% of the change at this value.
constexpr float kBackOvershoot = 1.70158f;
}

// Dips below 0 before going forward: about -0.09 at t = 0.5.
float backIn(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

// backIn() turned round: t is shifted to run from -1 to 0, and the result passes 1 before settling
// on it, about 1.09 at t = 0.5.
float backOut(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float elasticOut(float t, float period) {
    // The ends are fixed because the fading wave has not quite died out at t = 1. In between, the
    // shift s of a quarter period makes the curve rise from 0; with period 0.3, t = 0.15 gives
    // about 1.35.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float s = period / 4.0f;
    const double twoPi = 2.0 * std::numbers::pi;
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - s) * twoPi / period) + 1.0);
}

// Four parabolas of the same steepness that meet at 1, where the motion hits its end. Each shift
// of t centres an arc on its low point, and the lows 0.75, 0.9375 and 0.984375 come ever closer to
// 1. At t = 0.5 the second arc gives about 0.77, so bounceIn() gives about 0.23 there.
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

// The four weights add up to 1; t = 0 gives p0 and t = 1 gives p3. BezierTo calls this once per
// axis, EaseBezierAction once for the progress.
float cubicBezier(float t, float p0, float p1, float p2, float p3) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

} // namespace ease

} // namespace engine
