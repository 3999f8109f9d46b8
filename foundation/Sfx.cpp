/*
 * Plays a sound effect through the audio engine, reading SOUND as the volume at each call.
 */
#include "foundation/Sfx.h"

#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"

namespace sfx {

int Play(const std::string& file, bool loop) {
    return engine::AudioEngine::getInstance().play(file, loop, static_cast<float>(SOUND));
}

} // namespace sfx
