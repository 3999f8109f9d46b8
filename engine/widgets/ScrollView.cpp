/*
 * Moves an inner container behind a fixed view rectangle, either by a drag or by a timed scroll
 * that update() advances. Touches arrive from the view's own listener or, through the intercept
 * methods, from a button inside; both routes share beginDrag, followDrag and endDrag and the same
 * drag state. tracking_ means a touch is being watched, dragging_ that it has moved the container.
 * Starting a drag stops a timed scroll, and ending one calls onDragEnded, which may start another.
 */
#include "engine/widgets/ScrollView.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

ScrollView* ScrollView::create() {
    return makeInit<ScrollView>();
}

ScrollView::ScrollView() {
    touchEnabled_ = true;
}

bool ScrollView::init() {
    inner_ = Layout::create();
    // The qualified call is needed: inner_ is already set, so this class's own addChild would try
    // to add the container to itself.
    Node::addChild(inner_);
    createTouchListener();
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    Widget::onEnter();
    // Timed scrolling moves only through update(), so it must be scheduled whenever the view
    // enters the scene.
    if (!isUpdateScheduled()) scheduleUpdate();
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (inner_ != nullptr) {
        // Keep the content at least as large as the view, aligned to the top.
        setInnerContainerSize(getInnerContainerSize());
    }
}

// Raises the size to at least the view's on both axes and returns the content to its top-left, so
// a scroll position held before the call is lost.
void ScrollView::setInnerContainerSize(const Size& size) {
    if (inner_ == nullptr) return;
    const Size view = getContentSize();
    inner_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    inner_->setPosition(Vec2(0.0f, view.height - inner_->getContentSize().height));
    onInnerContainerSizeChanged();
}

Size ScrollView::getInnerContainerSize() const {
    return inner_ != nullptr ? inner_->getContentSize() : Size();
}

// With a view 600 high and an inner container 1000 high, y runs from -400 (top in view) to 0
// (bottom in view). If the container is only 100 high, both this and maxPosition give 500, which
// pins it to the top; on the x axis both give 0, which pins it to the left.
Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize();
    const Size inner = getInnerContainerSize();
    return Vec2(std::min(0.0f, view.width - inner.width), view.height - inner.height);
}

Vec2 ScrollView::maxPosition() const {
    const Size view = getContentSize();
    const Size inner = getInnerContainerSize();
    return Vec2(0.0f, std::max(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    return Vec2(std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (inner_ == nullptr) return;
    if (!bounce_) {
        inner_->setPosition(clampToRange(position));
        return;
    }
    // Bounce widens the range by half a view at each end: -400 to 0 with a view 600 high becomes
    // -700 to 300.
    const Vec2 lo = minPosition() - getContentSize().asVec2() * 0.5f;
    const Vec2 hi = maxPosition() + getContentSize().asVec2() * 0.5f;
    inner_->setPosition(Vec2(std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y)));
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_ != nullptr ? inner_->getPosition() : Vec2();
}

void ScrollView::jumpToTop() {
    stopAutoScroll();
    // y grows upwards, so the lowest container position is the one that shows the top of the
    // content.
    inner_->setPosition(Vec2(getInnerContainerPosition().x, minPosition().y));
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    inner_->setPosition(Vec2(getInnerContainerPosition().x, maxPosition().y));
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    inner_->setPosition(Vec2(maxPosition().x, getInnerContainerPosition().y));
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    inner_->setPosition(Vec2(minPosition().x, getInnerContainerPosition().y));
}

// The target is not clamped; callers pass a position that is already in range. The scroll starts
// from wherever the container is now, replacing one in progress.
void ScrollView::scrollTo(const Vec2& position, float seconds) {
    if (inner_ == nullptr) return;
    if (seconds <= 0.0f) {
        autoScrolling_ = false;
        inner_->setPosition(position);
        return;
    }
    autoScrolling_ = true;
    scrollFrom_ = inner_->getPosition();
    scrollTo_ = position;
    scrollSeconds_ = seconds;
    scrollElapsed_ = 0.0;
}

void ScrollView::update(float dt) {
    if (!autoScrolling_ || inner_ == nullptr) return;
    scrollElapsed_ += dt;
    // The epsilon lets a sum of frame times that falls just short of the duration still finish,
    // and the exact target is set so that no rounding error remains.
    if (scrollElapsed_ + kTimeEpsilon >= scrollSeconds_) {
        autoScrolling_ = false;
        inner_->setPosition(scrollTo_);
        return;
    }
    const float t = static_cast<float>(scrollElapsed_ / scrollSeconds_);
    inner_->setPosition(scrollFrom_ + (scrollTo_ - scrollFrom_) * t);
}

void ScrollView::addChild(Node* child) {
    if (inner_ != nullptr) inner_->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (inner_ != nullptr) inner_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (inner_ != nullptr) inner_->addChild(child, localZOrder, tag);
}

bool ScrollView::viewContains(const Vec2& worldPoint) const {
    return Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

Vec2 ScrollView::alongDirection(const Vec2& delta) const {
    switch (direction_) {
    case Direction::Vertical:
        return Vec2(0.0f, delta.y);
    case Direction::Horizontal:
        return Vec2(delta.x, 0.0f);
    case Direction::Both:
        return delta;
    default:
        // Direction None yields no movement, so a drag leaves the container in place and never
        // passes the threshold for taking a touch from a button.
        return Vec2();
    }
}

// ---- Dragging --------------------------------------------------------------------------------------

void ScrollView::beginDrag(const Touch& touch) {
    tracking_ = true;
    dragging_ = false;
    stopAutoScroll();
    // Measured in the view's own space, which does not shift as the container moves under the
    // finger.
    touchStart_ = convertToNodeSpace(touch.getLocation());
    containerStart_ = getInnerContainerPosition();
    touchStartTime_ = Director::getInstance()->getTotalTime();
}

void ScrollView::followDrag(const Touch& touch) {
    dragging_ = true;
    const Vec2 delta = alongDirection(convertToNodeSpace(touch.getLocation()) - touchStart_);
    // Adds the whole movement since the touch began to the starting position, not step by step.
    // Movement cut off by the clamp therefore does not pile up, and the container meets the finger
    // again on the way back.
    setInnerContainerPosition(containerStart_ + delta);
}

void ScrollView::endDrag(const Touch& touch) {
    const bool dragged = dragging_;
    // The flags are cleared before the hook runs, so onDragEnded sees the drag as over; a touch
    // that never moved the container skips the hook.
    tracking_ = false;
    dragging_ = false;
    const Vec2 delta = alongDirection(convertToNodeSpace(touch.getLocation()) - touchStart_);
    const double seconds = Director::getInstance()->getTotalTime() - touchStartTime_;
    if (dragged) onDragEnded(delta, seconds);
}

void ScrollView::onDragEnded(const Vec2&, double) {
    const Vec2 inRange = clampToRange(getInnerContainerPosition());
    if (!(inRange == getInnerContainerPosition())) scrollTo(inRange, kBounceBackSeconds);
}

bool ScrollView::onTouchBegan(Touch& touch) {
    if (!canReceiveTouches() || !hitTest(touch.getLocation())) return false;
    beginDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    if (!tracking_) return;
    if (!canReceiveTouches()) return;
    // A touch on the view itself has no threshold to pass, unlike one that began on a button.
    followDrag(touch);
}

void ScrollView::onTouchEnded(Touch& touch) {
    if (tracking_) endDrag(touch);
}

void ScrollView::onTouchCancelled(Touch& touch) {
    // A cancelled touch ends like a release, so content pulled out of range still slides back.
    if (tracking_) endDrag(touch);
}

void ScrollView::interceptTouchBegan(const Touch& touch) {
    beginDrag(touch);
}

bool ScrollView::interceptTouchMoved(const Touch& touch) {
    if (!tracking_ || !canReceiveTouches()) return false;
    if (!dragging_) {
        const Vec2 delta = alongDirection(convertToNodeSpace(touch.getLocation()) - touchStart_);
        // Only movement along the scroll direction counts: in a vertical view (25, 8) measures 8
        // and stays with the button, while (3, -12) measures 12 and is taken over. Once dragging_
        // is set this test is skipped, so moving back towards the start does not return the touch
        // to the button.
        if (delta.length() <= kDragThreshold) return false;
    }
    followDrag(touch);
    return true;
}

void ScrollView::interceptTouchEnded(const Touch& touch) {
    // Also reached when the button kept the touch; endDrag then just stops the tracking.
    if (tracking_) endDrag(touch);
}

void ScrollView::interceptTouchCancelled(const Touch& touch) {
    if (tracking_) endDrag(touch);
}

} // namespace engine
