/*
 * Implements the scene-graph node: its list of children, entering and leaving the stage,
 * coordinate transforms, and the actions and timers bound to it. Adding a child retains it and,
 * under a running parent, enters it at once; removal runs the exit and cleanup steps and then
 * gives that reference up through autorelease. Each node holds its own action list, while the
 * director's action manager, scheduler and event dispatcher are told of changes. Hooks may alter
 * the tree, so the stage and cleanup walks go over copies of the child list.
 */
#include "engine/core/Node.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// Shared by all nodes and starts at 1, so an arrival number of 0 marks a node that was never
// inserted under a parent.
uint64_t g_nextArrival = 1;
}

Node* Node::create() {
    return make<Node>();
}

Node::Node() = default;

// Takes the node out of the action manager, scheduler and event dispatcher, which would otherwise
// keep a pointer to a dead node, and only then lets go of the children.
Node::~Node() {
    Director* director = Director::getInstance();
    if (parent_) std::erase(parent_->children_, this); // only after an unbalanced release()
    for (RunningAction& r : actions_) {
        if (ActionPtr action = r.take()) action->stop();
    }
    actions_.clear();
    director->getActionManager()->removeTarget(this);
    director->getScheduler()->forget(this);
    if (!listeners_.empty()) director->getEventDispatcher()->removeListenersForNode(this);
    // The list is moved out and each parent link cleared before release(): a child destroyed by
    // that call then finds no parent and does not erase itself from the list being walked.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- Geometry --------------------------------------------------------------------------------------

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}
void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

// The division truncates at each level, so rounding adds up going down. Three nested nodes at 128
// give 128 * 128 / 255 = 64, then 64 * 128 / 255 = 32. The product never exceeds 255, so the final
// cast loses nothing.
uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) value = value * p->opacity_ / 255u;
    return static_cast<uint8_t>(value);
}

// Without a parent the value is just stored, and addChild(child) picks it up later as the z-order
// to insert with.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

// ---- Tree ------------------------------------------------------------------------------------------

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->orderOfArrival_ = g_nextArrival++;
    // Newest arrival: goes after every sibling with the same or a lower z.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->localZ_; });
    // With siblings at z 0, 0, 5, a child with z 0 goes in at index 2. Inserting this way keeps
    // the list sorted, so no separate sort is needed.
    children_.insert(at, child);
}

void Node::addChild(Node* child) {
    // A null child passes 0 here only to avoid the dereference; the overload called then rejects
    // it.
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that has a parent is refused, not moved. The descendant test walks up from this node
    // and stops an ancestor from being added below itself, which would make the parent walks
    // endless.
    if (!child || child->parent_ || child == this || isDescendantOf(child)) return;
    child->retain();
    insertChild(child, localZOrder);
    child->parent_ = this;
    // Comes last so that the child's onEnter already sees its parent and its place among the
    // siblings.
    if (running_) child->enterStage();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Tested before setTag so that a child already placed elsewhere keeps its old tag.
    if (!child || child->parent_) return;
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->parent_) return;
    child->setName(name);
    addChild(child, localZOrder);
}

// Only the position in the list changes: no retain or release, no stage hooks. Passing the current
// z still moves the child behind its equals.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, localZOrder);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

// The child leaves the list before its hooks run but keeps its parent link until they end. The
// closing autorelease balances the retain made in addChild.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // The parent link stays during the hooks; the node lives on until the end of the frame.
    if (child->running_) child->exitStage();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // Reached when a hook of a child being detached removes it again: the parent link still
    // matches, but the child is no longer in the list.
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

bool Node::isDescendantOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// ---- Stage -----------------------------------------------------------------------------------------

void Node::enterStage() {
    if (running_) return;
    // Set before the children are entered, so that a child added by one of their hooks is entered
    // by addChild itself.
    running_ = true;
    std::vector<Node*> children = children_;
    for (Node* c : children) {
        // A hook of an earlier sibling may have removed this child or already caused it to be
        // entered; both cases are skipped. A removed child's pointer stays usable because removal
        // only autoreleases it.
        if (c->parent_ == this && !c->running_) c->enterStage();
    }
    onEnter();
}

void Node::exitStage() {
    if (!running_) return;
    // Runs while this node and its children still count as running; the flag is cleared after the
    // children have exited.
    onExit();
    std::vector<Node*> children = children_;
    for (Node* c : children) {
        if (c->parent_ == this && c->running_) c->exitStage();
    }
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    if (!listeners_.empty()) Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
    std::vector<Node*> children = children_;
    for (Node* c : children) c->cleanup();
}

// ---- Transforms ------------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // The translation is chosen so that the anchor lands on the position. For size 100 x 100,
    // anchor (0.5, 0.5), scale 2, no rotation and position (200, 200), tx is 200 - 2 * 50 = 100.
    // With the anchor ignored, the position first becomes 250 and tx 150.
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchorForPosition_) pos += ap;
    // T(pos) R S T(-ap)
    AffineTransform rs = AffineTransform::rotation(rotation_) * AffineTransform::scaling(scaleX_, scaleY_);
    rs.tx = pos.x - (rs.a * ap.x + rs.c * ap.y);
    rs.ty = pos.y - (rs.b * ap.x + rs.d * ap.y);
    return rs;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is multiplied on the left, so a point goes through this node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Subtracted after the conversion, since the anchor offset is in node units. With size 100 x
    // 40 and anchor (0.5, 0.5), node point (50, 20) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

// ---- Actions ---------------------------------------------------------------------------------------

ActionPtr Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    // An active action is replaced by a clone, so callers must keep the returned handle:
    // stopAction compares pointers and would not find the clone through the object passed in.
    if (action->isActive()) action = action->clone();
    if (!action) return nullptr;
    Director* director = Director::getInstance();
    action->startWithTarget(this);
    RunningAction entry;
    entry.action = action;
    entry.startFrame = director->getFrameCount();
    actions_.push_back(std::move(entry));
    director->getActionManager()->addTarget(this);
    return action;
}

// Hands over the time still owed to the outer levels before the action leaves. Moving the pointer
// out leaves the entry null, which is the hole that the other methods test for.
ActionPtr Node::RunningAction::take() {
    if (action && lag != 0.0) action->catchUp(lag);
    lag = 0.0;
    leaf = nullptr;
    return std::move(action);
}

// During stepping the entry is only emptied, because erasing it would shift the entries behind it
// under the stepping loop.
void Node::stopActionAt(std::size_t index) {
    ActionPtr action = actions_[index].take();
    if (steppingActions_) {
        actionHoles_ = true;
    } else {
        actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    afterRemoval(std::move(action));
}

// An action taken off this node stops at once. While this node's actions are being stepped it may be
// the very action whose callback is running, so the action manager keeps it until its update ends.
void Node::afterRemoval(ActionPtr action) {
    ActionManager* manager = Director::getInstance()->getActionManager();
    manager->noteRemoval();
    if (!action) return;
    action->stop();
    if (steppingActions_) manager->retire(std::move(action));
}

void Node::compactActions() {
    // While stepping, the flag stays set, so a later call can still erase the holes.
    if (steppingActions_ || !actionHoles_) return;
    std::erase_if(actions_, [](const RunningAction& r) { return !r.action; });
    actionHoles_ = false;
}

// Empties all entries first and stops the actions afterwards, so stop() is never called while this
// loop is walking the list.
void Node::stopAllActions() {
    std::vector<ActionPtr> stopped;
    stopped.reserve(actions_.size());
    for (RunningAction& r : actions_) {
        if (r.action) stopped.push_back(r.take());
    }
    if (stopped.empty()) return;
    actionHoles_ = true;
    compactActions();
    for (ActionPtr& a : stopped) afterRemoval(std::move(a));
}

void Node::stopAction(Action* action) {
    if (!action) return;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].action.get() == action) {
            stopActionAt(i);
            return;
        }
    }
}

void Node::stopActionByTag(int tag) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // The null test must come first, as holes may be present during stepping.
        if (actions_[i].action && actions_[i].action->getTag() == tag) {
            stopActionAt(i);
            return;
        }
    }
}

void Node::stopAllActionsByTag(int tag) {
    std::vector<ActionPtr> stopped;
    for (RunningAction& r : actions_) {
        if (r.action && r.action->getTag() == tag) stopped.push_back(r.take());
    }
    if (stopped.empty()) return;
    actionHoles_ = true;
    compactActions();
    for (ActionPtr& a : stopped) afterRemoval(std::move(a));
}

ActionPtr Node::getActionByTag(int tag) const {
    for (const RunningAction& r : actions_) {
        if (r.action && r.action->getTag() == tag) return r.action;
    }
    return nullptr;
}

int Node::getNumberOfRunningActions() const {
    int n = 0;
    for (const RunningAction& r : actions_) n += r.action ? 1 : 0;
    return n;
}

int Node::getNumberOfRunningActionsByTag(int tag) const {
    int n = 0;
    for (const RunningAction& r : actions_) n += (r.action && r.action->getTag() == tag) ? 1 : 0;
    return n;
}

// ---- Scheduling ------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(SchedulerFunc callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(this, std::move(callback), interval, repeat, delay,
                                                      key);
}

void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
    // Interval 0 with repeat 0 means a single call with no extra ones.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (!timers_.empty()) Director::getInstance()->getScheduler()->unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::pause() {
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

// ---- Dump ------------------------------------------------------------------------------------------

namespace {
void dumpInto(const Node* n, int depth, std::string& out) {
    char line[256];
    // The width argument pads an empty string to make the indent, 6 spaces at depth 3. Output
    // beyond 255 characters is cut; the name is appended separately, so its length is not limited
    // by the buffer.
    std::snprintf(line, sizeof line, "%*s%s tag=%d pos=(%g,%g) z=%d scale=(%g,%g) rot=%g op=%u%s", depth * 2,
                  "", n->typeName(), n->getTag(), n->getPositionX(), n->getPositionY(), n->getLocalZOrder(),
                  n->getScaleX(), n->getScaleY(), n->getRotation(), static_cast<unsigned>(n->getOpacity()),
                  n->isVisible() ? "" : " hidden");
    out += line;
    if (!n->getName().empty()) out += " name=" + n->getName();
    out += '\n';
    for (const Node* c : n->getChildren()) dumpInto(c, depth + 1, out);
}
} // namespace

// A null root gives an empty string.
std::string dumpTree(const Node* root) {
    std::string out;
    if (root) dumpInto(root, 0, out);
    return out;
}

} // namespace engine
