/*
 * Formats integers through printf patterns into a fixed buffer and turns progress into a bar
 * percentage.
 */
#include "foundation/Readout.h"

#include <cstdio>

namespace readout {

std::string Format(const char* pattern, int value) {
    char text[96];
    // The pattern may ask for one int at most: a second conversion would read an argument that was
    // not passed.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string Format(const char* pattern, int first, int second) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
}

std::string Format(const char* pattern, int first, int second, int third) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, first, second, third);
    return text;
}

float PercentOf(int progress, int target) {
    if (target <= 0) return 0.0f;
    // Doubles avoid integer division and overflow: 3 of 4 gives 100 / 4 * 3 = 75.
    const double percent = 100.0 / static_cast<double>(target) * static_cast<double>(progress);
    if (!(percent > 0.0)) return 0.0f;
    return percent >= 100.0 ? 100.0f : static_cast<float>(percent);
}

} // namespace readout
