#pragma once

#include <string>

// How the game turns its numbers into what the player reads: counters, labels, image names and
// saved keys written from printf patterns, and the fill of progress bars.
namespace readout {

// printf-style text of one, two or three integers ("%.2d", "Up_T%dA%d.png", "%.2d:%.2d:%.2d");
// cut at 95 characters.
std::string Format(const char* pattern, int value);
std::string Format(const char* pattern, int first, int second);
std::string Format(const char* pattern, int first, int second, int third);

// How far `progress` got toward `target`, in percent: floating point and never outside 0..100 (a
// target of 0 or less reads as an empty bar).
float PercentOf(int progress, int target);

} // namespace readout
