#pragma once

#include "engine/core/Node.h"

#include <array>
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
    // A tracked node with where its stepping went last frame: the action list, the running leaf and
    // what that leaf reads besides itself (the node itself where there is none). Only ever used to
    // warm the cache ahead of the loop, never read through, so a stale or dangling hint costs nothing
    // but a wasted prefetch.
    struct Target {
        Node* node = nullptr;
        const void* entries = nullptr;
        const void* leaf = nullptr;
        std::array<const void*, 2> companions{};
    };
    void compact();
    void warm(std::size_t i) const;
    void noteHints(std::size_t i);
    void stepNode(std::size_t i, double dt, uint64_t frame);
    std::vector<Target> targets_;
    std::vector<ActionPtr> retired_;
    bool updating_ = false;
    bool dirty_ = false;
};

} // namespace engine
