#pragma once

#include "engine/core/Types.h"
#include "foundation/Readout.h"

// Shared constants and helpers of the popup layer's source files.
namespace popup {

inline constexpr const char* kFont = "fonts/POETSENONE-REGULAR.ttf";
inline constexpr engine::Vec2 kCentre{512.0f, 384.0f};
// The brown of the popups' texts.
inline constexpr engine::Color3B kTextBrown{177, 93, 59};
// The darker brown of their numbers.
inline constexpr engine::Color3B kNumberBrown{140, 58, 25};

// printf-style text of one to three integers, and the fill of progress bars.
using readout::Format;
using readout::PercentOf;

} // namespace popup
