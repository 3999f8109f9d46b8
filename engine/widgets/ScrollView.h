#pragma once

#include "engine/widgets/Widget.h"

#include <memory>

namespace engine {

// A scrolling view: a fixed view rectangle (its content size) over a larger inner container.
//
// The inner container (a Layout, getInnerContainer()) holds the scrolled content; addChild on the
// view adds to the inner container (through a Node pointer, Node::addChild adds to the view itself).
// Its position is its bottom-left corner in the view's space. Along a scrolled axis it ranges over
// [view - inner, 0]; an inner container smaller than the view stays at the top (vertical) or left
// (horizontal). It starts at the top-left.
//
// Dragging: the view registers a swallowing one-by-one touch listener and claims touches that begin
// inside its view rectangle while it can receive touches (Widget rules; its touch is enabled from
// the start). The container follows the drag along the scroll direction. Without bounce it stays in
// range; with bounce it may be dragged up to half a view past the ends and slides back over 0.3 s
// after the release. Buttons inside hand a drag over to the view once it moves more than
// kDragThreshold along the scroll direction (see Button).
//
// Disabling the view or its touch (setEnabled / setTouchEnabled false) stops dragging and blocks
// every widget inside it.
class ScrollView : public Widget {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    static constexpr float kDragThreshold = 10.0f;
    static constexpr float kBounceBackSeconds = 0.3f;

    static ScrollView* create();

    ScrollView();
    const char* typeName() const override { return "ScrollView"; }
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // The view size.
    void setContentSize(const Size& size) override;
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_; }
    // Bottom-left of the inner container in the view's space (clamped into range unless bouncing).
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Moves the inner container to the position over the time (0: at once).
    void scrollTo(const Vec2& position, float seconds);
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    // Adds to the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);

    bool blocksDescendantTouches() const override { return !enabled_ || !touchEnabled_; }
    // Whether the world point lies inside the view rectangle.
    bool viewContains(const Vec2& worldPoint) const;

    // Touches begun on a widget inside the view (called by Button). interceptTouchMoved returns
    // true once the view takes the drag over.
    void interceptTouchBegan(const Touch& touch);
    bool interceptTouchMoved(const Touch& touch);
    void interceptTouchEnded(const Touch& touch);
    void interceptTouchCancelled(const Touch& touch);

protected:
    // Range of the inner container's position.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampToRange(const Vec2& position) const;
    // Called when a drag ends (released or cancelled); the default slides back into range.
    virtual void onDragEnded(const Vec2& dragDelta, double dragSeconds);
    virtual void onInnerContainerSizeChanged() {}
    void stopAutoScroll() { autoScrolling_ = false; }

private:
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void beginDrag(const Touch& touch);
    void followDrag(const Touch& touch);
    void endDrag(const Touch& touch);
    Vec2 alongDirection(const Vec2& delta) const;

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool scrollBar_ = true;

    // Drag in progress.
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 containerStart_;
    double touchStartTime_ = 0.0;

    // Auto-scroll in progress.
    bool autoScrolling_ = false;
    Vec2 scrollFrom_;
    Vec2 scrollTo_;
    double scrollSeconds_ = 0.0;
    double scrollElapsed_ = 0.0;
};

} // namespace engine
