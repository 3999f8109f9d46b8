#pragma once

#include "engine/core/Types.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Node;

// Key codes delivered to keyboard listeners.
namespace KeyCode {
inline constexpr int Back = 6; // the back key; the game acts on its release
inline constexpr int Menu = 15;
inline constexpr int Enter = 35;
inline constexpr int Escape = Back;
} // namespace KeyCode

// One touch. Locations are in design space (1024 x 768, y up).
class Touch {
public:
    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Engine side.
    void begin(int id, const Vec2& p) {
        id_ = id;
        location_ = previous_ = start_ = p;
    }
    void moveTo(const Vec2& p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

// Base of listeners. A listener is bound to one node with EventDispatcher::addListener and acts
// only while that node is running in the running scene (never in a covered scene or during a fade).
// Listeners are removed when their node is cleaned up or destroyed.
class EventListener {
public:
    enum class Type { TouchOneByOne, Keyboard };
    virtual ~EventListener() = default;

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    uint64_t order_ = 0;
    std::size_t slot_ = 0; // place in the dispatcher's list while registered
};

// Single-touch listener. onTouchBegan claims the touch by returning true; only claimers get
// moved / ended / cancelled. A swallowing claimer stops the touch from reaching listeners behind it;
// a non-swallowing claimer lets later listeners be asked too.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::shared_ptr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
    }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

// Keyboard listener; key events reach every keyboard listener (never swallowed).
class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::shared_ptr<EventListenerKeyboard>(new EventListenerKeyboard());
    }

    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

using EventListenerPtr = std::shared_ptr<EventListener>;

// Delivers input to listeners, front-most first: the reverse of drawing order (higher z, later
// sibling, children above their parent; children at negative z are behind their parent). Several
// listeners of one node are asked in the order they were added.
class EventDispatcher {
public:
    // Binds the listener to the node. A listener already bound is left as it is.
    void addListener(const EventListenerPtr& listener, Node* node);
    // Alias in the usual engine spelling.
    void addEventListenerWithSceneGraphPriority(const EventListenerPtr& listener, Node* node) {
        addListener(listener, node);
    }
    void removeListener(const EventListenerPtr& listener);
    void removeListenersForNode(Node* node, bool recursive = false);
    void removeAllListeners();
    std::size_t listenerCount() const;

    // Dispatch (design-space points). Began also cancels a touch still in progress.
    void dispatchTouchBegan(const Vec2& point);
    void dispatchTouchMoved(const Vec2& point);
    void dispatchTouchEnded(const Vec2& point);
    void dispatchTouchCancelled();
    void dispatchKey(int keyCode, bool pressed);
    // Sends cancelled to the claimers of the touch in progress, if any, and forgets it.
    void cancelActiveTouch();
    bool hasActiveTouch() const { return touchActive_; }

    // Root whose listeners may receive events (the running scene); null = none.
    void setActiveRoot(Node* root) { activeRoot_ = root; }
    Node* getActiveRoot() const { return activeRoot_; }

private:
    std::vector<EventListenerPtr> orderedListeners(EventListener::Type type);
    bool canReceive(const EventListener& listener) const;
    // Unbinds the listener and empties its slot, handing over the list's reference.
    EventListenerPtr unbind(EventListener& listener);
    void compact();
    // Ends the touch in progress: its claimers get `phase` (ended or cancelled).
    using TouchPhase = std::function<void(Touch&)> EventListenerTouchOneByOne::*;
    void finishTouch(TouchPhase phase);

    // In the order added. A removed listener leaves an empty slot; the gaps are closed in one pass
    // before a dispatch, or once they outnumber the listeners, so a teardown stays linear.
    std::vector<EventListenerPtr> listeners_;
    std::size_t holes_ = 0;
    std::vector<std::shared_ptr<EventListenerTouchOneByOne>> claimers_;
    Touch touch_;
    bool touchActive_ = false;
    int nextTouchId_ = 0;
    uint64_t nextOrder_ = 0;
    Node* activeRoot_ = nullptr;
};

} // namespace engine
