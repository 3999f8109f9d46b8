#pragma once

#include "engine/core/Types.h"
#include "foundation/Readout.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

// Small helpers shared by the pushed screens of the shop, the daily reward, the upgrades, the spin
// and the versus mode.
namespace meta {

inline constexpr const char* kFont = "fonts/POETSENONE-REGULAR.ttf";
// The brown of the screens' texts and counters.
inline constexpr engine::Color3B kTextBrown{177, 93, 59};

// printf-style text of one or two integers.
using readout::Format;

// A sound effect at volume SOUND.
void PlayEffect(const std::string& file);

// Whether a design-space point lies inside the node's bounding box, tested in its parent's space.
// A node without a parent, or at scale 0, is never hit.
bool Hits(const engine::Node* node, const engine::Vec2& worldPoint);

// The node's position converted into the space of `space` (through the world).
engine::Vec2 PositionIn(const engine::Node* node, const engine::Node* space);

// The press pulse: scale to `low` over 0.2 s, elastic (period 0.3) back to 1 over 0.4 s, then `then`.
void PressPulse(engine::Node* node, std::function<void()> then = {}, float low = 0.8f);

// Runs `callback` after `seconds` as an action on `runner`.
void After(engine::Node* runner, float seconds, std::function<void()> callback);

} // namespace meta
