/*
 * Converts node positions between coordinate spaces and delays callbacks through the action
 * system.
 */
#include "meta/MetaCommon.h"

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace meta {

engine::Vec2 PositionIn(const engine::Node* node, const engine::Node* space) {
    const engine::Node* parent = node->getParent();
    // A position is relative to the parent, so a node without one is taken as already in world
    // space.
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space ? space->convertToNodeSpace(world) : world;
}

void After(engine::Node* runner, float seconds, std::function<void()> callback) {
    using namespace engine;
    runner->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(callback))));
}

} // namespace meta
