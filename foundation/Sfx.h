#pragma once

#include <string>

// Sound effects, played at the player's effect volume (SOUND: 1 on, 0 off).
namespace sfx {

// Plays the effect; returns its track id (for stopping a looped one).
int Play(const std::string& file, bool loop = false);

} // namespace sfx
