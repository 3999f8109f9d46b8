#include "foundation/Press.h"

#include "engine/core/Node.h"

namespace press {

engine::FiniteTimeActionPtr PulseAction(float low, float high) {
    using namespace engine;
    return Sequence::create(ScaleTo::create(0.2f, low),
                            EaseElasticOut::create(ScaleTo::create(0.4f, high), 0.3f));
}

void PressPulse(engine::Node* node, std::function<void()> then, float low, float high) {
    using namespace engine;
    if (node == nullptr) return;
    // An instant last step runs in the same frame as the scale that ends before it, so a pulse with
    // nothing to call ends exactly when one with a callback does.
    auto down = ScaleTo::create(0.2f, low);
    auto back = EaseElasticOut::create(ScaleTo::create(0.4f, high), 0.3f);
    if (then)
        node->runAction(Sequence::create(down, back, CallFunc::create(std::move(then))));
    else
        node->runAction(Sequence::create(down, back));
}

bool HitsInParent(const engine::Node* node, const engine::Vec2& pointInParent) {
    return node != nullptr && node->getBoundingBox().containsPoint(pointInParent);
}

bool Hits(const engine::Node* node, const engine::Vec2& worldPoint) {
    if (node == nullptr) return false;
    const engine::Node* parent = node->getParent();
    if (parent == nullptr) return false;
    return HitsInParent(node, parent->convertToNodeSpace(worldPoint));
}

} // namespace press
