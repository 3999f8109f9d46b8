#pragma once

#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

namespace engine {

// Phases reported to a widget's touch-event callback.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

// Base of the UI widgets (buttons, containers).
//
// Touch rules shared by all widgets: a widget answers a touch only while it is enabled,
// touch-enabled and visible together with all its ancestors, and no enclosing widget blocks it
// (a disabled container blocks everything inside; a scroll or page view with touch disabled does
// too). A widget is hit when the touch lies on its content rectangle and inside the view of every
// enclosing scroll or page view.
class Widget : public Node {
public:
    Widget();
    const char* typeName() const override { return "Widget"; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // Whether this widget keeps the widgets inside it from answering touches.
    virtual bool blocksDescendantTouches() const { return !enabled_; }
    // Whether a touch at this world point lies on the widget (see the class comment).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Enabled, touch-enabled, visible with its ancestors, and not blocked by an enclosing widget.
    bool canReceiveTouches() const;
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;

    // Binds the touch listener again (cleanup unbinds a node's listeners).
    void onEnter() override;

    // The widget's own touch listener (null for widgets that take no touches).
    const std::shared_ptr<EventListenerTouchOneByOne>& getTouchListener() const { return listener_; }

protected:
    // Content rectangle in the widget's own space used by hitTest.
    virtual Rect hitRect() const { return Rect(Vec2(), getContentSize()); }

    // Gives the widget a swallowing touch listener that sends every phase to the handlers below,
    // and binds it. Call from init.
    void createTouchListener();
    virtual bool onTouchBegan(Touch&) { return false; }
    virtual void onTouchMoved(Touch&) {}
    virtual void onTouchEnded(Touch&) {}
    virtual void onTouchCancelled(Touch&) {}

    bool enabled_ = true;
    bool touchEnabled_ = false;

private:
    void bindTouchListener();

    std::shared_ptr<EventListenerTouchOneByOne> listener_;
};

// A plain container with a content size.
class Layout : public Widget {
public:
    static Layout* create();
    static Layout* create(const Size& size);
    Layout();
    const char* typeName() const override { return "Layout"; }
};

} // namespace engine
