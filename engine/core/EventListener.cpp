/*
 * Holds the input listeners in one slot list and delivers touches and keys to those that may
 * receive under the active root. Binding runs both ways: the list owns the listener, while its
 * node keeps a plain pointer, so removal has to undo both sides. The listeners that claim a touch
 * when it begins are the ones offered its moves and its end or cancellation. Callbacks may change
 * the listeners, so dispatch walks separate copies and asks canReceive again before each call.
 */
#include "engine/core/EventListener.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <compare>
#include <utility>

namespace engine {

void EventDispatcher::addListener(const EventListenerPtr& listener, Node* node) {
    // A bound listener must be removed before it can go to another node; otherwise it would occupy
    // two slots.
    if (!listener || !node || listener->registered_) return;
    listener->registered_ = true;
    listener->node_ = node;
    // order_ stays fixed for the whole binding and breaks ties when sorting, whereas slot_ is
    // rewritten whenever the list is compacted.
    listener->order_ = nextOrder_++;
    listener->slot_ = listeners_.size();
    node->listeners_.push_back(listener.get());
    listeners_.push_back(listener);
}

// Moving the pointer out is what leaves the slot null. The node's own list isn't touched here, so
// callers clear that entry themselves.
EventListenerPtr EventDispatcher::unbind(EventListener& listener) {
    listener.registered_ = false;
    listener.node_ = nullptr;
    ++holes_;
    return std::move(listeners_[listener.slot_]);
}

void EventDispatcher::compact() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    // Survivors slide down in order and learn their new slot: with A, null, C, the last goes to
    // slot 1 and the size becomes 2.
    for (auto& l : listeners_) {
        if (!l) continue;
        l->slot_ = out;
        listeners_[out++] = std::move(l);
    }
    listeners_.resize(out);
    holes_ = 0;
}

void EventDispatcher::removeListener(const EventListenerPtr& listener) {
    if (!listener || !listener->registered_) return;
    std::erase(listener->node_->listeners_, listener.get());
    // Keeps the listener alive past the compaction, so whatever its destruction runs finds the
    // list in order.
    const EventListenerPtr held = unbind(*listener);
    // With 5 slots, 3 holes trigger compaction (6 > 5) but 2 do not.
    if (holes_ * 2 > listeners_.size()) compact();
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    if (!node->listeners_.empty()) {
        std::vector<EventListener*> bound;
        // Emptied first, so the node no longer lists listeners that are being released below.
        bound.swap(node->listeners_);
        // Dropped in the order they were added, each as its slot empties.
        for (EventListener* l : bound) EventListenerPtr held = unbind(*l);
        if (holes_ * 2 > listeners_.size()) compact();
    }
    if (recursive) {
        for (Node* c : node->getChildren()) removeListenersForNode(c, true);
    }
}

// Listeners held elsewhere are marked unbound and can be added again. A touch in progress is
// dropped without a cancelled call.
void EventDispatcher::removeAllListeners() {
    for (const auto& l : listeners_) {
        if (!l) continue;
        l->registered_ = false;
        l->node_->listeners_.clear();
        l->node_ = nullptr;
    }
    listeners_.clear();
    holes_ = 0;
    claimers_.clear();
    touchActive_ = false;
}

std::size_t EventDispatcher::listenerCount() const {
    return listeners_.size() - holes_;
}

bool EventDispatcher::canReceive(const EventListener& l) const {
    return l.registered_ && l.enabled_ && l.node_ && l.node_->isRunning() && activeRoot_ &&
           l.node_->isDescendantOf(activeRoot_);
}

namespace {

// One step down the tree towards a listener's node, as the drawing order counts it: children at
// negative z are drawn before their parent, the parent itself next, its other children after;
// siblings are drawn by z, then in the order they arrived (reordering counts as arriving anew).
struct DrawStep {
    // The defaulted comparison goes by member order, so side outweighs z and z outweighs arrival.
    int side; // 0: behind the parent, 1: the node itself, 2: in front of the parent
    int z;
    uint64_t arrival;
    auto operator<=>(const DrawStep&) const = default;
};

} // namespace

std::vector<EventListenerPtr> EventDispatcher::orderedListeners(EventListener::Type type) {
    std::vector<EventListenerPtr> out;
    if (!activeRoot_) return out;
    // Closes the holes, so the loop below can dereference every slot.
    compact();
    for (const auto& l : listeners_) {
        if (l->getType() == type && canReceive(*l)) out.push_back(l);
    }
    if (out.size() < 2) return out;
    // Each listener's place in the drawing order is the path of steps from the root down to its
    // node (every node here is under the root), compared step by step.
    struct Ranked {
        // Offsets, since steps may reallocate while it grows.
        std::size_t begin, end;
        EventListenerPtr listener;
    };
    std::vector<DrawStep> steps;
    std::vector<Ranked> ranked;
    ranked.reserve(out.size());
    for (auto& l : out) {
        const std::size_t begin = steps.size();
        // Stands for the node itself and ends its path after the reversal. A parent's {1, 0, 0}
        // thus sorts between a child at z -1, {0, -1, n}, and one at z 3, {2, 3, n}.
        steps.push_back({1, 0, 0});
        for (const Node* n = l->node_; n != activeRoot_; n = n->parent_)
            steps.push_back({n->localZ_ < 0 ? 0 : 2, n->localZ_, n->orderOfArrival_});
        std::reverse(steps.begin() + static_cast<std::ptrdiff_t>(begin), steps.end());
        ranked.push_back({begin, steps.size(), std::move(l)});
    }
    auto path = [&steps](const Ranked& r) {
        return std::pair(steps.begin() + static_cast<std::ptrdiff_t>(r.begin),
                         steps.begin() + static_cast<std::ptrdiff_t>(r.end));
    };
    std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        const auto [a0, a1] = path(a);
        const auto [b0, b1] = path(b);
        const auto drawn = std::lexicographical_compare_three_way(a0, a1, b0, b1);
        if (drawn != 0) return drawn > 0; // drawn later is front-most: asked first
        return a.listener->order_ < b.listener->order_;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i) out[i] = std::move(ranked[i].listener);
    return out;
}

void EventDispatcher::dispatchTouchBegan(const Vec2& point) {
    // Finishing the old touch also advances the id, so the new one gets its own.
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
    // Copied because a callback may end the touch or start another, which changes claimers_.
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
    finishTouch(&EventListenerTouchOneByOne::onTouchEnded);
}

void EventDispatcher::dispatchTouchCancelled() {
    cancelActiveTouch();
}

void EventDispatcher::cancelActiveTouch() {
    if (!touchActive_) return;
    finishTouch(&EventListenerTouchOneByOne::onTouchCancelled);
}

// The touch is closed before any callback runs, so a nested cancel finds nothing to do and no
// claimer is told twice.
void EventDispatcher::finishTouch(TouchPhase phase) {
    touchActive_ = false;
    ++nextTouchId_;
    auto claimers = std::move(claimers_);
    claimers_.clear();
    for (const auto& l : claimers) {
        if (!canReceive(*l) || !((*l).*phase)) continue;
        Touch t = touch_;
        ((*l).*phase)(t);
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    // The list is settled before the first callback, so a listener added by one isn't asked about
    // this key.
    for (const auto& l : orderedListeners(EventListener::Type::Keyboard)) {
        auto key = std::static_pointer_cast<EventListenerKeyboard>(l);
        if (!canReceive(*key)) continue;
        if (pressed && key->onKeyPressed) key->onKeyPressed(keyCode);
        if (!pressed && key->onKeyReleased) key->onKeyReleased(keyCode);
    }
}

} // namespace engine
