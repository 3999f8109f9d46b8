#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <vector>

namespace engine {

// Steps the actions of every running, unpaused node once per frame. Nodes are visited in the order
// they first got an action; a node's actions run in start order. Actions started during frame N
// take their first step in frame N + 1. A finished action is removed right after its last step.
class ActionManager {
public:
    void update(double dt, uint64_t frame);
    // Number of nodes currently tracked (nodes with actions).
    std::size_t targetCount() const;
    // Total running actions over all nodes.
    std::size_t actionCount() const;

    // Node side.
    void addTarget(Node* node);
    void removeTarget(Node* node);
    // An action was taken off some node: nodes left without actions are dropped after the update.
    void noteRemoval() { dirty_ = true; }
    // Keeps an action taken off the node being stepped alive until the update ends (it may be the
    // action whose callback is running).
    void retire(ActionPtr action) { retired_.push_back(std::move(action)); }
    // Stops and forgets every tracked node's actions (director reset).
    void clear();

private:
    void compact();
    std::vector<Node*> targets_;
    std::vector<ActionPtr> retired_;
    bool updating_ = false;
    bool dirty_ = false;
};

} // namespace engine
