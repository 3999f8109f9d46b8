#pragma once

#include "app/Script.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace galley {

struct WindowOptions {
    // Real PNG images, fonts and sounds ("" for placeholders, system fonts and silence).
    std::string assets;
    // The game's data folder (catalogue and order files), found and checked by the caller.
    std::string dataFolder;
    // Where the saved progress lives; "" for the player's data folder ($XDG_DATA_HOME/galley).
    std::string saveDir;
    std::uint32_t seed = 5489;
    // Close the window after this many seconds (0: when the player closes it or the game ends).
    double seconds = 0.0;
    // Also save the last frame as a PNG here ("" for none).
    std::string screenshot;
    // A galley script, read and checked, played in the window before the player takes over
    // (none: the player plays at once); see RunWindow. `scriptName` is how messages call it.
    std::optional<std::vector<ScriptCommand>> script;
    std::string scriptName;
    // The script's waits draw their frames as fast as they can and show only the last of each
    // (for tests; the waits are the same frames of game time).
    bool unpaced = false;
};

// Plays the game in a 1280 x 768 desktop window (see engine::desktop::WindowHost): real time, the
// system clock, mouse as touches, Escape / Backspace as the back key, a test store for ads and
// purchases. Without a display it says so, points to the headless screenshot mode and returns 2;
// a save folder galley cannot write into (see PrepareSaveFolder) also returns 2, before the window
// opens. Returns 1 when the game does not launch, else 0 once the window closes.
//
// With a script, its lines run in the window first: `wait` runs that many real frames (drawn and
// shown) of 1/60 s of game time each, `tap` and `back` become mouse and key events pushed into the
// window's event queue at the window pixel over the design point, `screenshot` saves what the
// window shows and prints "screenshot saved to FILE (W x H, N colours)"; the other lines act as in
// the headless mode; `unpaced`, a wait's frames are not held to the display's rate and only its
// last is shown. Then the window closes, or runs on for `seconds` when they are set. A bad
// line stops it with the line's number and returns 1.
// (Loads the drawing module, see app/DrawModule.h; 1 with a message when it cannot be loaded.)
int RunWindow(const WindowOptions& options);

} // namespace galley
