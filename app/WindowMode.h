#pragma once

#include <cstdint>
#include <string>

namespace galley {

struct WindowOptions {
    // Real PNG images, fonts and sounds ("" for placeholders, system fonts and silence).
    std::string assets;
    // Where the saved progress lives; "" for the player's data folder ($XDG_DATA_HOME/galley).
    std::string saveDir;
    std::uint32_t seed = 5489;
    // Close the window after this many seconds (0: when the player closes it or the game ends).
    double seconds = 0.0;
    // Also save the last frame as a PNG here ("" for none).
    std::string screenshot;
};

// Plays the game in a 1024 x 768 desktop window (see engine::desktop::WindowHost): real time, the
// system clock, mouse as touches, Escape / Backspace as the back key, a test store for ads and
// purchases. Without a display it says so, points to the headless screenshot mode and returns 2.
// Returns 1 when the game does not launch, else 0 once the window closes.
int RunWindow(const WindowOptions& options);

} // namespace galley
