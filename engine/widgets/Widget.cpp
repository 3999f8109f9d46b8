/*
 * Decides whether a widget may answer a touch and whether the touch lies on it, walking the parent
 * chain afresh on each query, so no cached state can go stale. createTouchListener builds the one
 * listener that forwards the four phases to the virtual handlers. Binding is a separate step
 * because onEnter has to register that same listener again.
 */
#include "engine/widgets/Widget.h"

#include "engine/core/Director.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

Widget::Widget() = default;

// The walk starts at the widget itself, so its own visibility counts too.
bool Widget::isAncestorsVisible() const {
    for (const Node* node = this; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The walk starts at the parent: blocksDescendantTouches speaks only for what lies inside a
// widget, and canReceiveTouches tests the widget's own flag.
bool Widget::isAncestorsEnabled() const {
    for (const Node* node = getParent(); node != nullptr; node = node->getParent())
        if (const auto* widget = dynamic_cast<const Widget*>(node);
            widget != nullptr && widget->blocksDescendantTouches())
            return false;
    return true;
}

bool Widget::canReceiveTouches() const {
    return enabled_ && touchEnabled_ && isAncestorsVisible() && isAncestorsEnabled();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (!hitRect().containsPoint(convertToNodeSpace(worldPoint))) return false;
    for (const Node* node = getParent(); node != nullptr; node = node->getParent())
        if (const auto* view = dynamic_cast<const ScrollView*>(node);
            view != nullptr && !view->viewContains(worldPoint))
            return false;
    return true;
}

void Widget::createTouchListener() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch& touch) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch& touch) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch& touch) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch& touch) { onTouchCancelled(touch); };
    bindTouchListener();
}

void Widget::onEnter() {
    bindTouchListener();
}

void Widget::bindTouchListener() {
    // Entering after createTouchListener would otherwise add the listener twice.
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addListener(listener_, this);
}

Layout* Layout::create() {
    return makeInit<Layout>();
}

Layout* Layout::create(const Size& size) {
    Layout* layout = create();
    if (layout != nullptr) layout->setContentSize(size);
    return layout;
}

Layout::Layout() = default;

} // namespace engine
