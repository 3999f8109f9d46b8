#include "engine/core/EventListener.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <utility>

namespace engine {

void EventDispatcher::addListener(const EventListenerPtr& listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->registered_ = true;
    listener->node_ = node;
    listener->order_ = nextOrder_++;
    ++node->listenerCount_;
    listeners_.push_back(listener);
}

void EventDispatcher::unbind(EventListener& listener) {
    if (!listener.registered_) return;
    listener.registered_ = false;
    if (listener.node_) --listener.node_->listenerCount_;
    listener.node_ = nullptr;
}

void EventDispatcher::removeListener(const EventListenerPtr& listener) {
    if (!listener || !listener->registered_) return;
    unbind(*listener);
    std::erase(listeners_, listener);
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    if (node->listenerCount_ > 0) {
        std::erase_if(listeners_, [&](const EventListenerPtr& l) {
            if (l->node_ != node) return false;
            unbind(*l);
            return true;
        });
    }
    if (recursive) {
        for (Node* c : node->getChildren()) removeListenersForNode(c, true);
    }
}

void EventDispatcher::removeAllListeners() {
    for (const auto& l : listeners_) unbind(*l);
    listeners_.clear();
    claimers_.clear();
    touchActive_ = false;
}

std::size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

bool EventDispatcher::canReceive(const EventListener& l) const {
    return l.registered_ && l.enabled_ && l.node_ && l.node_->isRunning() && activeRoot_ &&
           l.node_->isDescendantOf(activeRoot_);
}

void EventDispatcher::rankListenerNodes(const Node* node, int& counter,
                                        std::vector<std::pair<const Node*, int>>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankListenerNodes(children[i], counter, out);
    if (node->listenerCount_ > 0) out.emplace_back(node, counter);
    ++counter;
    for (; i < children.size(); ++i) rankListenerNodes(children[i], counter, out);
}

std::vector<EventListenerPtr> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListenerPtr> out;
    if (!activeRoot_) return out;
    for (const auto& l : listeners_) {
        if (l->getType() == type && canReceive(*l)) out.push_back(l);
    }
    if (out.size() < 2) return out;
    std::vector<std::pair<const Node*, int>> order;
    int counter = 0;
    rankListenerNodes(activeRoot_, counter, order);
    std::sort(order.begin(), order.end());
    auto rank = [&order](const Node* node) {
        const auto it = std::lower_bound(order.begin(), order.end(), std::pair<const Node*, int>(node, 0));
        return it != order.end() && it->first == node ? it->second : 0;
    };
    std::vector<std::pair<int, EventListenerPtr>> ranked;
    ranked.reserve(out.size());
    for (auto& l : out) ranked.emplace_back(rank(l->node_), std::move(l));
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first; // front-most first
        return a.second->order_ < b.second->order_;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i) out[i] = std::move(ranked[i].second);
    return out;
}

void EventDispatcher::dispatchTouchBegan(const Vec2& point) {
    if (touchActive_) cancelActiveTouch();
    touch_.begin(nextTouchId_, point);
    touchActive_ = true;
    claimers_.clear();
    for (const auto& l : orderedListeners(EventListener::Type::TouchOneByOne)) {
        auto touch = std::static_pointer_cast<EventListenerTouchOneByOne>(l);
        if (!canReceive(*touch) || !touch->onTouchBegan) continue;
        Touch t = touch_;
        if (!touch->onTouchBegan(t)) continue;
        claimers_.push_back(touch);
        if (touch->isSwallowTouches()) break;
    }
}

void EventDispatcher::dispatchTouchMoved(const Vec2& point) {
    if (!touchActive_) return;
    touch_.moveTo(point);
    auto claimers = claimers_;
    for (const auto& l : claimers) {
        if (!canReceive(*l) || !l->onTouchMoved) continue;
        Touch t = touch_;
        l->onTouchMoved(t);
    }
}

void EventDispatcher::dispatchTouchEnded(const Vec2& point) {
    if (!touchActive_) return;
    touch_.moveTo(point);
    touchActive_ = false;
    ++nextTouchId_;
    auto claimers = std::move(claimers_);
    claimers_.clear();
    for (const auto& l : claimers) {
        if (!canReceive(*l) || !l->onTouchEnded) continue;
        Touch t = touch_;
        l->onTouchEnded(t);
    }
}

void EventDispatcher::dispatchTouchCancelled() {
    cancelActiveTouch();
}

void EventDispatcher::cancelActiveTouch() {
    if (!touchActive_) return;
    touchActive_ = false;
    ++nextTouchId_;
    auto claimers = std::move(claimers_);
    claimers_.clear();
    for (const auto& l : claimers) {
        if (!canReceive(*l) || !l->onTouchCancelled) continue;
        Touch t = touch_;
        l->onTouchCancelled(t);
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    for (const auto& l : orderedListeners(EventListener::Type::Keyboard)) {
        auto key = std::static_pointer_cast<EventListenerKeyboard>(l);
        if (!canReceive(*key)) continue;
        if (pressed && key->onKeyPressed) key->onKeyPressed(keyCode);
        if (!pressed && key->onKeyReleased) key->onKeyReleased(keyCode);
    }
}

} // namespace engine
