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

void ActionManager::update(double dt, uint64_t frame) {
    if (updating_) return;
    updating_ = true;
    const std::size_t count = targets_.size(); // nodes that get their first action now wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = targets_[i];
        if (!node || !node->running_ || node->paused_) continue;
        node->steppingActions_ = true;
        const std::size_t actionCount = node->actions_.size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            // Entries are never erased or replaced while the node is stepped (stopped ones are
            // nulled, new ones appended), and an action stopped during its own step is retired.
            Action* action = node->actions_[j].action.get();
            if (!action || node->actions_[j].startFrame >= frame) continue;
            action->step(dt);
            if (action->isDone()) {
                Node::RunningAction& entry = node->actions_[j];
                if (entry.action.get() == action) {
                    const ActionPtr finished = std::move(entry.action);
                    node->actionHoles_ = true;
                    dirty_ = true;
                    finished->stop();
                }
            }
            // A callback may have paused the node or taken it off the stage.
            if (!node->running_ || node->paused_) break;
        }
        node->steppingActions_ = false;
        node->compactActions();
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
