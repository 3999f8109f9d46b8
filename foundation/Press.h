#pragma once

#include "engine/Forward.h"
#include "engine/core/Action.h"
#include "engine/core/Types.h"

#include <functional>

// How a button answers a press: the press pulse it plays and the hit test of a touch.
namespace press {

// The press pulse as an action: scale to `low` over `downTime` (0.2 s), then elastic (period 0.3) to
// `high` over `backTime` (0.4 s). For callers that chain their own steps after it; the kitchens'
// wobble of a station nobody takes from is the same pulse coming back over 0.5 s.
engine::FiniteTimeActionPtr PulseAction(float low = 0.8f, float high = 1.0f, float downTime = 0.2f,
                                        float backTime = 0.4f);

// Runs the press pulse on `node`, then `then` (if any) on the frame the pulse ends. The whole pulse
// is one running action on the node.
void PressPulse(engine::Node* node, std::function<void()> then = {}, float low = 0.8f, float high = 1.0f);

// Whether a point given in the node's parent space lies inside the node's bounding box. A null node,
// or one at scale 0, is never hit.
bool HitsInParent(const engine::Node* node, const engine::Vec2& pointInParent);

// The same test for a world (design-space) point, converted into the node's parent space. A null
// node, or one without a parent, is never hit.
bool Hits(const engine::Node* node, const engine::Vec2& worldPoint);

} // namespace press
