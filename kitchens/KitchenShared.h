#pragma once

// Names the skeleton's source files share (the KitchenBase files, KitchenHud.cpp, IntroPanel.cpp).
namespace kitchenshared {

inline constexpr const char* kFont = "fonts/POETSENONE-REGULAR.ttf";
// The schedule key of the level clock.
inline constexpr const char* kTimerKey = "Timer";

} // namespace kitchenshared
