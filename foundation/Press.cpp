#include "foundation/Press.h"

#include "engine/core/Node.h"

#include <vector>

namespace press {

namespace {

// The pulse's two steps, for one flat sequence with whatever follows them.
std::vector<engine::FiniteTimeActionPtr> PulseSteps(float low, float high, float downTime, float backTime) {
    using namespace engine;
    std::vector<FiniteTimeActionPtr> steps;
    steps.push_back(ScaleTo::create(downTime, low));
    steps.push_back(EaseElasticOut::create(ScaleTo::create(backTime, high), 0.3f));
    return steps;
}

} // namespace

engine::FiniteTimeActionPtr PulseAction(float low, float high, float downTime, float backTime) {
    return engine::Sequence::createWithVector(PulseSteps(low, high, downTime, backTime));
}

void PressPulse(engine::Node* node, std::function<void()> then, float low, float high) {
    using namespace engine;
    if (node == nullptr) return;
    // An instant last step runs in the same frame as the scale that ends before it, so a pulse with
    // nothing to call ends exactly when one with a callback does.
    std::vector<FiniteTimeActionPtr> steps = PulseSteps(low, high, 0.2f, 0.4f);
    if (then) steps.push_back(CallFunc::create(std::move(then)));
    node->runAction(Sequence::createWithVector(std::move(steps)));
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
