#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"
#include "foundation/Readout.h"

#include <functional>
#include <string>

// Small helpers shared by the pushed screens of the shop, the daily reward, the upgrades, the spin
// and the versus mode.
namespace meta {

inline constexpr const char* kFont = "fonts/POETSENONE-REGULAR.ttf";
// The brown of the screens' texts and counters.
inline constexpr engine::Color3B kTextBrown{177, 93, 59};

// printf-style text of one to three integers.
using readout::Format;

// The node's position converted into the space of `space` (through the world).
engine::Vec2 PositionIn(const engine::Node* node, const engine::Node* space);

// Runs `callback` after `seconds` as an action on `runner`.
void After(engine::Node* runner, float seconds, std::function<void()> callback);

// A tutorial step's spotlight: `spotlight` moves onto `at` (in `screen`'s space) and shrinks from
// four times its size in 0.2 s, then `target` is lit (opacity 255); the pointing hand shows on
// `at` after 0.2 s.
void ShowSpotlight(engine::Node* screen, engine::Sprite* spotlight, engine::Vec2 at, engine::Sprite* target);

} // namespace meta
