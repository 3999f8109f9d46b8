#include "engine/core/IntervalActions.h"

#include "engine/core/EaseActions.h"

namespace engine {

// The moves, jumps, scales, turns and fades are all PropertyAction (in the header).

Vec2 BezierTo::at(float t) const {
    const float x = ease::cubicBezier(t, start_.x, config_.controlPoint1.x, config_.controlPoint2.x,
                                      config_.endPosition.x);
    const float y = ease::cubicBezier(t, start_.y, config_.controlPoint1.y, config_.controlPoint2.y,
                                      config_.endPosition.y);
    return {x, y};
}

// Only the duration counts; no value of the target is read or written here.
std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}
ActionPtr DelayTime::clone() const {
    return std::make_shared<DelayTime>(*this);
}

} // namespace engine
