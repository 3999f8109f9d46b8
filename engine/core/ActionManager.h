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
    // Stops and forgets every tracked node's actions (director reset).
    void clear();

private:
    void compact();
    std::vector<Node*> targets_;
    bool updating_ = false;
};

} // namespace engine
