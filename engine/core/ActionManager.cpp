#include "engine/core/ActionManager.h"

#include "engine/core/Action.h"

namespace engine {

void ActionManager::addTarget(Node* node) {
    if (!node) return;
    const auto slot = node->actionSlot_;
    if (slot >= 0 && static_cast<std::size_t>(slot) < targets_.size() && targets_[slot] == node) return;
    node->actionSlot_ = static_cast<int>(targets_.size());
    targets_.push_back(node);
}

void ActionManager::removeTarget(Node* node) {
    if (!node) return;
    const auto slot = node->actionSlot_;
    if (slot >= 0 && static_cast<std::size_t>(slot) < targets_.size() && targets_[slot] == node) {
        targets_[slot] = nullptr;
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
        leaf->step(dt);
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

// Warms the cache ahead of the loop (stepping is mostly waiting on memory): the node 16 places
// ahead, the action list of the one 8 ahead (read from its node, warmed on an earlier turn), the
// running leaf of the one 4 ahead (read from its list, warmed likewise) and what the leaf 2 ahead
// reads besides itself. Nodes and leaves may straddle two cache lines. Only for i + 16 < count.
constexpr std::size_t kWarmAhead = 16;
[[gnu::always_inline]] inline void warmAhead(Node* const* targets) {
    auto lines = [](const void* p) {
        __builtin_prefetch(p);
        __builtin_prefetch(static_cast<const char*>(p) + 63);
    };
    auto firstEntry = [](const Node* n) -> const Node::RunningAction* {
        return n ? n->actionEntries() : nullptr;
    };
    if (const Node* n = targets[kWarmAhead]) lines(n);
    if (const auto* e = firstEntry(targets[kWarmAhead / 2])) __builtin_prefetch(e);
    if (const auto* e = firstEntry(targets[kWarmAhead / 4]); e && e->leaf) lines(e->leaf);
    if (const auto* e = firstEntry(targets[kWarmAhead / 8]); e && e->leaf) {
        if (const void* c = e->leaf->getCompanion()) lines(c);
    }
}

} // namespace

void ActionManager::update(double dt, uint64_t frame) {
    if (updating_) return;
    updating_ = true;
    const std::size_t count = targets_.size(); // nodes that get their first action now wait a frame
    const std::size_t warmEnd = count > kWarmAhead ? count - kWarmAhead : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < warmEnd) warmAhead(targets_.data() + i);
        Node* node = targets_[i];
        if (!node || !node->running_ || node->paused_) continue;
        node->steppingActions_ = true;
        const std::size_t actionCount = node->actions_.size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            // Entries are never erased or replaced while the node is stepped (stopped ones are
            // nulled, new ones appended), and an action stopped during its own step is retired.
            Action* action = node->actions_[j].action.get();
            if (!action || node->actions_[j].startFrame >= frame) continue;
            const bool full = stepEntry(node->actions_[j], dt);
            // A callback may have started actions on the node (moving the list) or stopped this one.
            Node::RunningAction& entry = node->actions_[j];
            if (full && entry.action.get() == action) {
                if (action->isDone()) {
                    const ActionPtr finished = std::move(entry.action);
                    entry.leaf = nullptr;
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
    }
    updating_ = false;
    retired_.clear();
    if (dirty_) compact();
}

void ActionManager::compact() {
    dirty_ = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Node* node = targets_[i];
        if (!node) continue;
        if (node->actions_.empty()) {
            node->actionSlot_ = -1;
            continue;
        }
        node->actionSlot_ = static_cast<int>(out);
        targets_[out++] = node;
    }
    targets_.resize(out);
}

void ActionManager::clear() {
    for (Node* node : targets_) {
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
    for (Node* node : targets_) n += node ? 1 : 0;
    return n;
}

std::size_t ActionManager::actionCount() const {
    std::size_t n = 0;
    for (Node* node : targets_) {
        if (node) n += static_cast<std::size_t>(node->getNumberOfRunningActions());
    }
    return n;
}

} // namespace engine
