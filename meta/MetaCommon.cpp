#include "meta/MetaCommon.h"

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "foundation/Sfx.h"

namespace meta {

void PlayEffect(const std::string& file) {
    sfx::Play(file);
}

bool Hits(const engine::Node* node, const engine::Vec2& worldPoint) {
    if (node == nullptr) return false;
    const engine::Node* parent = node->getParent();
    if (parent == nullptr) return false;
    return node->getBoundingBox().containsPoint(parent->convertToNodeSpace(worldPoint));
}

engine::Vec2 PositionIn(const engine::Node* node, const engine::Node* space) {
    const engine::Node* parent = node->getParent();
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space ? space->convertToNodeSpace(world) : world;
}

void PressPulse(engine::Node* node, std::function<void()> then, float low) {
    using namespace engine;
    auto back = EaseElasticOut::create(ScaleTo::create(0.4f, 1.0f), 0.3f);
    if (then)
        node->runAction(
            Sequence::create(ScaleTo::create(0.2f, low), back, CallFunc::create(std::move(then))));
    else
        node->runAction(Sequence::create(ScaleTo::create(0.2f, low), back));
}

void After(engine::Node* runner, float seconds, std::function<void()> callback) {
    using namespace engine;
    runner->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(callback))));
}

} // namespace meta
