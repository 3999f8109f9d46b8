#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionInterval;
class EventListener;
struct Timer;
using ActionPtr = std::shared_ptr<Action>;
using SchedulerFunc = std::function<void(float dt)>;

// Tag of a node or action that has none.
inline constexpr int kInvalidTag = -1;
// Repeat count meaning "for ever" in Node::schedule.
inline constexpr unsigned kRepeatForever = 0xffffffffu;

// The scene-graph node.
//
// Geometry: the local transform is T(position) R(rotation) S(scale) T(-anchor * contentSize), so a
// child's coordinates start at its parent's content bottom-left whatever the parent's anchor.
// Rotation is in degrees, positive clockwise, never normalised. Scale x and y are separate and may
// be negative (mirror). When `ignoreAnchorPointForPosition` is set (layers and scenes), the position
// is the bottom-left corner but scaling and rotation still happen about the anchor:
// T(position + anchor * size) R S T(-anchor * size).
//
// Opacity is stored exactly per node (0..255) and never changed by a parent; getDisplayedOpacity()
// gives the product down the tree for drawing.
//
// Ownership: parents retain children (see Ref). Removing a node (with or without cleanup) never frees
// it before the end of the current frame.
//
// Stage: a node "is running" between the engine entering it (it joined the running scene, or its scene
// became the running scene again) and exiting it. Actions, schedules and listeners of a node only act
// while it is running and not paused.
class Node : public Ref {
public:
    static Node* create();

    Node();
    ~Node() override;

    // Type name used by dumps and logs; subclasses return their class name.
    virtual const char* typeName() const { return "Node"; }
    // Build hook for makeInit<T>(); returns success.
    virtual bool init() { return true; }

    // ---- Geometry ------------------------------------------------------------------------------
    void setPosition(const Vec2& position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    // Anchor in points: anchor * content size.
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Half the content size: the centre in the node's own space.
    Vec2 getCenter() const { return {contentSize_.width * 0.5f, contentSize_.height * 0.5f}; }

    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale (equal to y for uniformly scaled nodes).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, positive clockwise, not normalised.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Opacity multiplied down from the root (for drawing); never stored back.
    uint8_t getDisplayedOpacity() const;

    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Changes the z-order among siblings; like reorderChild, the node then comes last among its
    // equals.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }

    // ---- Tree ----------------------------------------------------------------------------------
    Node* getParent() const { return parent_; }
    // Children sorted by local z-order, ties by insertion (reorder) order: the drawing order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }

    // Adding null or a node that already has a parent does nothing.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void reorderChild(Node* child, int localZOrder);

    // First child in drawing order with the tag / name; nullptr if none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    // cleanup = stop the removed node's actions, schedules and listeners, recursively.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    void removeAllChildren(bool cleanup = true);
    void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }

    // True when `ancestor` is this node or one of its ancestors.
    bool isDescendantOf(const Node* ancestor) const;
    // The topmost ancestor (the scene for attached nodes).
    Node* getRoot();

    // ---- Stage ---------------------------------------------------------------------------------
    // Hooks. The engine has already entered every child when onEnter runs (children first, then
    // this node), and runs onExit before exiting the children. Overrides need not call the base,
    // and calling it is harmless.
    virtual void onEnter() {}
    virtual void onExit() {}
    bool isRunning() const { return running_; }
    // Stops this node's actions, schedules and listeners and those of all descendants.
    virtual void cleanup();

    // ---- Transforms ----------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // World (root space, i.e. the scene's design space) <-> this node's own space.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, with node coordinates measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    virtual Rect getBoundingBox() const;

    // ---- Actions -------------------------------------------------------------------------------
    // Starts the action on this node; its first step is the next action update. An action object that
    // is already running somewhere is cloned. Returns the handle of the running action (null for a
    // null action).
    ActionPtr runAction(ActionPtr action);
    // Stops every action; pending callbacks of stopped sequences never run.
    void stopAllActions();
    void stopAction(const ActionPtr& action) { stopAction(action.get()); }
    void stopAction(Action* action);
    // Stops the first running action with the tag / all of them.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    ActionPtr getActionByTag(int tag) const;
    // Actions started and not yet finished or stopped (an action still counts while its last
    // callback runs).
    int getNumberOfRunningActions() const;
    int getNumberOfRunningActionsByTag(int tag) const;

    // ---- Scheduling ----------------------------------------------------------------------------
    // Per-frame update(dt) after the action update of every frame, from the next frame on.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt) { (void)dt; }

    // Interval callback named `key`: first call one interval after scheduling (interval 0: every
    // frame), missed intervals of a long frame fire in that frame with the remainder carried.
    // `repeat` extra calls after the first (kRepeatForever for ever), first call after `delay`
    // instead of one interval when delay > 0. Scheduling a key that is already scheduled on this node
    // only updates its interval.
    void schedule(SchedulerFunc callback, float interval, const std::string& key);
    void schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Every frame (interval 0).
    void schedule(SchedulerFunc callback, const std::string& key) {
        schedule(std::move(callback), 0.0f, key);
    }
    // One call after `delay` seconds.
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key);
    // Safe from inside the callback itself.
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Freezes this node's actions and schedules (also ones added later) until resume(). Not
    // recursive; both idempotent.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Engine-internal entry points (also used by the director and tests).
    void enterStage();
    void exitStage();

    // One action started on the node (engine-internal, for the action manager).
    struct RunningAction {
        ActionPtr action;
        uint64_t startFrame = 0;
        // What the action's next steps go straight to while it does not finish (see
        // Action::runningLeaf), and the time given to it that way, not yet added to the levels
        // above it.
        ActionInterval* leaf = nullptr;
        double lag = 0.0;
        // Takes the action out of the entry with its levels' clocks brought up to date.
        ActionPtr take();
    };

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;

    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void stopActionAt(std::size_t index);
    void compactActions();
    void afterRemoval(ActionPtr action);

    // Read by the action manager for every node every frame: kept together at the front.
    bool running_ = false;
    bool paused_ = false;
    bool steppingActions_ = false;
    // Entries nulled while the node's actions were being stepped, erased right after.
    bool actionHoles_ = false;
    // Actions in start order.
    std::vector<RunningAction> actions_;

    // What actions write most (with the fields above, one cache line).
    Vec2 position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    Vec2 anchor_;
    Size contentSize_;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZ_ = 0;
    uint64_t orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int actionSlot_ = -1;

    bool updateScheduled_ = false;
    int updateSlot_ = -1;
    uint64_t updateStartFrame_ = 0;
    std::vector<std::shared_ptr<Timer>> timers_;

    // Listeners bound to the node, in the order they were added (owned by the event dispatcher).
    std::vector<EventListener*> listeners_;
};

// One line per node, indented by depth, children in drawing order: type name, tag, name, position,
// z, scale, rotation, opacity, visibility. For logs and test failure messages.
std::string dumpTree(const Node* root);

} // namespace engine
