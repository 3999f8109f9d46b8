#pragma once

#include "engine/core/Types.h"

#include <cstdio>
#include <string>

// Shared constants and helpers of the popup layer's source files.
namespace popup {

inline constexpr const char* kFont = "fonts/POETSENONE-REGULAR.ttf";
inline constexpr engine::Vec2 kCentre{512.0f, 384.0f};
// The brown of the popups' texts.
inline constexpr engine::Color3B kTextBrown{177, 93, 59};
// The darker brown of their numbers.
inline constexpr engine::Color3B kNumberBrown{140, 58, 25};

// printf-style text of one integer.
inline std::string Format(const char* pattern, int value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

inline std::string Format(const char* pattern, int first, int second) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
}

// How far `progress` got toward `target`, in percent: floating point, and never outside 0..100
// (a target of 0 or less shows an empty bar).
inline float PercentOf(int progress, int target) {
    if (target <= 0) return 0.0f;
    const double percent = 100.0 / static_cast<double>(target) * static_cast<double>(progress);
    if (!(percent > 0.0)) return 0.0f;
    return percent >= 100.0 ? 100.0f : static_cast<float>(percent);
}

} // namespace popup
