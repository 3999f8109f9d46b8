/*
 * Carries a node's position between spaces through world coordinates, delays callbacks as node
 * actions, and stages a spotlight step with its hand.
 */
#include "meta/MetaCommon.h"

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"

namespace meta {

engine::Vec2 PositionIn(const engine::Node* node, const engine::Node* space) {
    const engine::Node* parent = node->getParent();
    // A position is relative to the parent, so the parent converts it; without a parent it already
    // counts as world.
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space ? space->convertToNodeSpace(world) : world;
}

void After(engine::Node* runner, float seconds, std::function<void()> callback) {
    using namespace engine;
    runner->runAction(DelayedCall::create(seconds, std::move(callback)));
}

void ShowSpotlight(engine::Node* screen, engine::Sprite* spotlight, engine::Vec2 at, engine::Sprite* target) {
    using namespace engine;
    // A shrink left from an earlier step would otherwise run against the new one.
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    spotlight->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f),
                                          CallFunc::create([target] { target->setOpacity(255); })));
    Gen.SetScaleInstruction(screen, at, 0.2f);
}

} // namespace meta
