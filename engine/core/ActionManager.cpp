#include "engine/core/ActionManager.h"

#include "engine/core/Action.h"

#include <iterator>

namespace engine {

void ActionManager::addTarget(Node* node) {
    if (!node) return;
    const auto slot = node->actionSlot_;
    if (slot >= 0 && static_cast<std::size_t>(slot) < targets_.size() && targets_[slot].node == node) return;
    node->actionSlot_ = static_cast<int>(targets_.size());
    targets_.push_back(Target{node, node, node, {node, node}});
}

void ActionManager::removeTarget(Node* node) {
    if (!node) return;
    const auto slot = node->actionSlot_;
    if (slot >= 0 && static_cast<std::size_t>(slot) < targets_.size() && targets_[slot].node == node) {
        targets_[slot] = Target{};
        dirty_ = true;
    }
    node->actionSlot_ = -1;
}

namespace {

// Steps one action of a node; returns false when it took the short way. While the action's
// running leaf does not finish in this step, the leaf alone is stepped and the composites above it
// catch up on their clocks later: nothing else could happen in them (a composite acts only when a
// child finishes), so the action cannot be done either.
bool stepEntry(Node::RunningAction& entry, double dt) {
    ActionInterval* leaf = entry.leaf;
    if (leaf && !leaf->finishesWithin(dt)) {
        entry.lag += dt;
        leaf->stepWithin(dt);
        return false;
    }
    Action* action = entry.action.get();
    if (entry.lag != 0.0) {
        action->catchUp(entry.lag);
        entry.lag = 0.0;
    }
    entry.leaf = nullptr;
    action->step(dt);
    return true;
}

// How far ahead of the loop the cache is warmed: stepping is mostly waiting on memory otherwise.
constexpr std::size_t kWarmAhead = 8;

// The cache lines holding bytes [From, To) of the object at p, wherever in a line it starts (one
// address in every 64 bytes of the span, and its last byte). Always inlined: a prefetch has no effect
// the compiler must keep, and a call to a function made only of prefetches may be dropped.
template <std::size_t From, std::size_t To> [[gnu::always_inline]] inline void warmBytes(const void* p) {
    const char* bytes = static_cast<const char*>(p);
    for (std::size_t at = From; at + 1 < To; at += 64) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + To - 1);
}

} // namespace

// Warms what stepping the node `kWarmAhead` places ahead will read, from the hints its last full
// step left (no load from the cold memory itself): the node, its action list, its running leaf and
// that leaf's companions.
[[gnu::always_inline]] inline void ActionManager::warm(std::size_t i) const {
    const Target& t = targets_[i];
    if (!t.node) return;
    warmBytes<0, 64>(t.node);          // the fields the manager and the leaves use come first
    warmBytes<24, 40>(t.entries);      // the first entry's leaf and lag
    warmBytes<0, 128>(t.leaf);         // an interval action with its own fields, an ease with its curve's
    warmBytes<0, 80>(t.companions[0]); // an inner action or a spawn's child: read from the front
    warmBytes<0, 80>(t.companions[1]);
}

// After a node's step that was not only its leaf's: where its next steps will go.
void ActionManager::noteHints(std::size_t i) {
    Target& t = targets_[i];
    const Node::RunningAction* entries = t.node->actions_.empty() ? nullptr : t.node->actions_.data();
    const ActionInterval* leaf = entries ? entries->leaf : nullptr;
    const auto companions = leaf ? leaf->getCompanions() : std::array<const void*, 2>{};
    // Where there is nothing, the node again: every hint can be warmed without a test.
    auto orNode = [&](const void* p) { return p ? p : t.node; };
    t.entries = orNode(entries);
    t.leaf = orNode(leaf);
    t.companions = {orNode(companions[0]), orNode(companions[1])};
}

void ActionManager::update(double dt, uint64_t frame) {
    if (updating_) return;
    updating_ = true;
    const std::size_t count = targets_.size(); // nodes that get their first action now wait a frame
    const std::size_t warmEnd = count > kWarmAhead ? count - kWarmAhead : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < warmEnd) warm(i + kWarmAhead);
        Node* node = targets_[i].node;
        if (!node || !(node->running_ & !node->paused_)) continue;
        // Most nodes run one action whose running leaf goes on: that leaf is all there is to step
        // (a leaf is only set once the action had its first step, and is cleared with the action).
        if (!node->actions_.empty() && std::next(node->actions_.begin()) == node->actions_.end()) {
            Node::RunningAction& entry = node->actions_.front();
            ActionInterval* leaf = entry.leaf;
            if (leaf && !leaf->finishesWithin(dt)) {
                node->steppingActions_ = true;
                entry.lag += dt;
                leaf->stepWithin(dt); // may start actions on the node, so `entry` is not used after
                node->steppingActions_ = false;
                if (node->actionHoles_) node->compactActions();
                continue;
            }
        }
        stepNode(i, dt, frame);
    }
    updating_ = false;
    retired_.clear();
    if (dirty_) compact();
}

// Every action of the running node in slot i, in start order. Kept out of the loop above, which
// then has its registers for the short path.
[[gnu::noinline]] void ActionManager::stepNode(std::size_t i, double dt, uint64_t frame) {
    Node* node = targets_[i].node;
    node->steppingActions_ = true;
    bool moved = false; // anything but a leaf stepped straight: the hints may be out of date
    const std::size_t actionCount = node->actions_.size();
    for (std::size_t j = 0; j < actionCount; ++j) {
        // Entries are never erased or replaced while the node is stepped (stopped ones are nulled,
        // new ones appended), and an action stopped during its own step is retired.
        Action* action = node->actions_[j].action.get();
        if (!action || node->actions_[j].startFrame >= frame) continue;
        const bool full = stepEntry(node->actions_[j], dt);
        moved = moved || full;
        // A callback may have started actions on the node (moving the list) or stopped this one.
        Node::RunningAction& entry = node->actions_[j];
        if (full && entry.action.get() == action) {
            if (action->isDone()) {
                const ActionPtr finished = entry.take();
                node->actionHoles_ = true;
                dirty_ = true;
                finished->stop();
            } else if (!entry.leaf) {
                entry.leaf = action->runningLeaf();
            }
        }
        // A callback may have paused the node or taken it off the stage.
        if (!node->running_ || node->paused_) break;
    }
    node->steppingActions_ = false;
    if (node->actionHoles_) node->compactActions();
    // A callback may have taken the node off the manager (its slot is empty then).
    if (moved && targets_[i].node == node) noteHints(i);
}

void ActionManager::compact() {
    dirty_ = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Node* node = targets_[i].node;
        if (!node) continue;
        if (node->actions_.empty()) {
            node->actionSlot_ = -1;
            continue;
        }
        node->actionSlot_ = static_cast<int>(out);
        targets_[out++] = targets_[i];
    }
    targets_.resize(out);
}

void ActionManager::clear() {
    for (const Target& t : targets_) {
        Node* node = t.node;
        if (!node) continue;
        node->actionSlot_ = -1;
        node->stopAllActions();
    }
    targets_.clear();
    retired_.clear();
    dirty_ = false;
}

std::size_t ActionManager::targetCount() const {
    std::size_t n = 0;
    for (const Target& t : targets_) n += t.node ? 1 : 0;
    return n;
}

std::size_t ActionManager::actionCount() const {
    std::size_t n = 0;
    for (const Target& t : targets_) {
        if (t.node) n += static_cast<std::size_t>(t.node->getNumberOfRunningActions());
    }
    return n;
}

} // namespace engine
