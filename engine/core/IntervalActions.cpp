/*
 * Actions that change a node's position, scale, rotation or opacity over time. startWithTarget
 * must come first: it records the node's present value and, for the relative kinds, works out the
 * end from it. update(t) then computes the value from that start rather than from the last step,
 * so other changes to the same property during the run are overwritten. At t == 1 the stored end
 * is written directly, which keeps rounding out of the final value.
 */
#include "engine/core/IntervalActions.h"

#include "engine/core/EaseActions.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Does not clamp t: an eased progress beyond 1 or below 0 carries the result past b or a. With
// rounding, t = 1 need not give exactly b.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
} // namespace

std::shared_ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return std::make_shared<MoveTo>(duration, position);
}
MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}
// Fills in whichever of end_ and delta_ is not fixed. From (10, 0), a MoveBy of (5, 0) gets the
// end (15, 0), while a MoveTo to (15, 0) gets the delta (5, 0). Started again at (15, 0), the
// first moves on to (20, 0) and the second stays put. The target is read at once, so it must not
// be null.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    if (relative_) {
        end_ = start_ + delta_;
    } else {
        delta_ = end_ - start_;
    }
}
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
// delta_ and relative_ belong to MoveTo, so they are set in the body, not in the initializer list.
// The end passed up is replaced at each start.
MoveBy::MoveBy(float duration, const Vec2& delta) : MoveTo(duration, Vec2()) {
    delta_ = delta;
    relative_ = true;
}
// Overridden so that the copy is a MoveBy; the inherited clone would return a plain MoveTo.
ActionPtr MoveBy::clone() const {
    return std::make_shared<MoveBy>(*this);
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return std::make_shared<JumpTo>(duration, position, height, jumps);
}
// A negative jump count becomes 0, which leaves a straight move without arcs.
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
    // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that
    // is 0 at both ends and 1 in the middle. With 2 jumps and height 100, t = 0.25 gives frac 0.5
    // and a lift of 100; t = 0.5 gives frac 0 and a lift of 0, the landing between the jumps. The
    // delta_.y part is added on top, so the arcs ride on the straight line to the end.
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
// The factors are kept apart in byX_ and byY_ because each start overwrites endX_ and endY_.
ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ScaleTo(duration, scaleX, scaleY), byX_(scaleX), byY_(scaleY) {}
void ScaleBy::startWithTarget(Node* target) {
    // Has to run first, as the ends are computed from the startX_ and startY_ it reads. A scale of
    // 2 with factor 1.5 ends at 3; a second run from there ends at 4.5.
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
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    if (relative_) {
        end_ = start_ + delta_;
    } else {
        // The plain difference, not the shorter way round: a start_ of 350 and an end_ of 10 give
        // -340, nearly a full turn back.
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
    // The clamp is needed because an overshooting ease can push v out of range, and converting
    // such a float to uint8_t is undefined. From 0 to 255, t = 1.1 gives 280.5, which is held at
    // 255.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f))); // truncates: floor of v >= 0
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
// The path is one cubic per axis, beginning at start_ and ending at endPosition. The control
// points are used as given, in the same coordinates as the position and not as offsets from the
// start. They pull the path towards them without it having to pass through them. Equal steps of t
// need not cover equal distances.
void BezierTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(config_.endPosition);
        return;
    }
    const float x = ease::cubicBezier(t, start_.x, config_.controlPoint1.x, config_.controlPoint2.x,
                                      config_.endPosition.x);
    const float y = ease::cubicBezier(t, start_.y, config_.controlPoint1.y, config_.controlPoint2.y,
                                      config_.endPosition.y);
    target_->setPosition(x, y);
}
ActionPtr BezierTo::clone() const {
    return std::make_shared<BezierTo>(*this);
}

// Only the duration counts; no value of the target is read or written here.
std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}
ActionPtr DelayTime::clone() const {
    return std::make_shared<DelayTime>(*this);
}

} // namespace engine
