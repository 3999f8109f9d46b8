/*
 * Keeps a percentage for a sprite and turns it into the visible bar rectangle or a sweep angle,
 * with two actions that animate it. The timer holds a counted reference to its sprite and copies
 * the sprite's content size whenever the sprite or image is set through it. The actions write
 * through setPercentage(), so its 0 to 100 limit covers them too, and they leave targets of other
 * types alone.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

namespace engine {

namespace {
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return makeInit<ProgressTimer>(sprite);
}

ProgressTimer* ProgressTimer::create(const std::string& imageName) {
    return create(Sprite::create(imageName));
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

ProgressTimer::~ProgressTimer() {
    if (sprite_ != nullptr) sprite_->release();
}

bool ProgressTimer::init(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // The new sprite is retained before the old one is released, in case letting go of the old one
    // would also drop the new one.
    if (sprite != nullptr) sprite->retain();
    if (sprite_ != nullptr) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite_ != nullptr ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setTexture(const std::string& imageName) {
    if (sprite_ == nullptr) {
        setSprite(Sprite::create(imageName));
        return;
    }
    sprite_->setTexture(imageName);
    // The new image may have another size, and getBarRect() scales by this node's content size.
    setContentSize(sprite_->getContentSize());
}

const std::string& ProgressTimer::getImageName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return sprite_ != nullptr ? sprite_->getImageName() : none;
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN reads as 0.
    percentage_ = percentage >= 0.0f ? std::min(percentage, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
}

// The rate says how much of an axis follows the percentage: at 0 the axis stays full, at 1 its
// length is the percentage itself. At 25% with rate 1 and midpoint 0, the span starts as -0.125 to
// 0.125 and is shifted to 0 to 0.25, which is 50 units of a 200-wide sprite. Shifting, rather than
// cutting, keeps the length right near an edge.
Rect ProgressTimer::getBarRect() const {
    const float p = percentage_ / 100.0f;
    auto span = [p](float mid, float rate, float& lo, float& hi) {
        const float length = (1.0f - rate) + p * rate;
        lo = mid - length * 0.5f;
        hi = mid + length * 0.5f;
        if (lo < 0.0f) {
            hi -= lo;
            lo = 0.0f;
        }
        if (hi > 1.0f) {
            lo -= hi - 1.0f;
            hi = 1.0f;
        }
        lo = clamp01(lo);
        hi = clamp01(hi);
    };
    float x0, x1, y0, y1;
    span(midpoint_.x, barChangeRate_.x, x0, x1);
    span(midpoint_.y, barChangeRate_.y, y0, y1);
    const Size& size = getContentSize();
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

float ProgressTimer::getSweepDegrees() const {
    // 3.6 degrees per percent makes 100% a full turn; 25% gives 90, or -90 when reversed.
    const float sweep = percentage_ * 3.6f;
    return reverse_ ? -sweep : sweep;
}

// ---- Actions ---------------------------------------------------------------------------------------

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float to) {
    return std::make_shared<ProgressTo>(duration, to);
}

ProgressTo::ProgressTo(float duration, float to) : ActionInterval(duration), to_(to) {}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start value is taken when the action starts, not when it is created, so the change
    // continues from whatever the timer shows then.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.5 gives 50. At the end to_ is used directly, so rounding cannot leave
    // the timer just short of it.
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget()))
        timer->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

ActionPtr ProgressTo::clone() const {
    return std::make_shared<ProgressTo>(*this);
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
    return std::make_shared<ProgressFromTo>(duration, from, to);
}

ProgressFromTo::ProgressFromTo(float duration, float from, float to)
    : ActionInterval(duration), from_(from), to_(to) {}

// The start value is the one given at construction, so the timer's current percentage is ignored
// and replaced on the first update.
void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget()))
        timer->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

ActionPtr ProgressFromTo::clone() const {
    return std::make_shared<ProgressFromTo>(*this);
}

} // namespace engine
