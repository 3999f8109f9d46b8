/*
 * Turns the audio engine's logged calls into SDL2_mixer channels. sync() walks the new calls in
 * order; a play resolves its name to a file, opens the device if needed, takes the decoded sound
 * from a cache and starts it on a free channel. Two maps, id to channel and channel to id, let a
 * later stop reach the right channel after channels have been reused.
 */
#include "engine/desktop/SoundPlayer.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::desktop {

namespace {
constexpr int kChannels = 32;
}

SoundPlayer::SoundPlayer(std::string assetFolder) : assetFolder_(std::move(assetFolder)) {
    // Calls made before the player existed are history, not requests.
    seen_ = AudioEngine::getInstance().callCount();
}

// Channels are halted before their chunks are freed, as the mixer reads a chunk while it plays.
// The cache may hold null entries for files that failed to load, hence the check.
SoundPlayer::~SoundPlayer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tries the name as given, then its last part alone: with folder "assets", "sfx/hit.ogg" is looked
// for as assets/sfx/hit.ogg and then as assets/hit.ogg. The error code overload keeps an
// unreadable path from throwing.
std::string SoundPlayer::pathFor(const std::string& name) const {
    if (assetFolder_.empty() || name.empty()) return "";
    std::error_code ec;
    const std::string full = assetFolder_ + "/" + name;
    if (std::filesystem::is_regular_file(full, ec)) return full;
    const std::string bare = assetFolder_ + "/" + std::filesystem::path(name).filename().string();
    if (std::filesystem::is_regular_file(bare, ec)) return bare;
    return "";
}

bool SoundPlayer::openDevice() {
    if (open_) return true;
    // One failure is final for this player, so a machine without audio is warned about once and
    // not at each sound.
    if (failed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("sound", std::string("no audio: ") + SDL_GetError());
        failed_ = true;
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning("sound", std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

Mix_Chunk* SoundPlayer::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) Log::warning("sound", "cannot play " + path + ": " + Mix_GetError());
    // A failed load is cached as null too, so a broken file is read and reported once.
    chunks_[path] = c;
    return c;
}

void SoundPlayer::sync() {
    for (const AudioCall& call : AudioEngine::getInstance().callsSince(seen_)) {
        switch (call.op) {
        case AudioOp::Play:
            play(call.id, call.file, call.loop, call.volume);
            break;
        case AudioOp::Stop:
            stop(call.id);
            break;
        case AudioOp::StopAll:
        case AudioOp::End:
            // The device stays open even after End, so a later play can start without opening it
            // again.
            if (open_) Mix_HaltChannel(-1);
            channels_.clear();
            owners_.clear();
            break;
        case AudioOp::PauseAll:
            if (open_) Mix_Pause(-1);
            break;
        case AudioOp::ResumeAll:
            if (open_) Mix_Resume(-1);
            break;
        }
    }
}

void SoundPlayer::play(int id, const std::string& file, bool loop, float volume) {
    const std::string path = pathFor(file);
    if (path.empty() || !openDevice()) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // With all channels busy the mixer returns -1 and the new sound is dropped; none is cut off
    // for it.
    if (channel < 0) return;
    // Set once the channel is known, since a channel keeps the volume of its previous sound. On
    // the mixer's scale of 0 to 128, 0.5 becomes 64 and 1.7 is clamped to 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A free channel may still be listed under a sound that ended by itself; that id must no
    // longer reach it.
    if (auto it = owners_.find(channel); it != owners_.end()) channels_.erase(it->second);
    channels_[id] = channel;
    owners_[channel] = id;
}

void SoundPlayer::stop(int id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    const int channel = it->second;
    // The channel may have moved on to another sound since.
    if (auto owner = owners_.find(channel); owner != owners_.end() && owner->second == id) {
        if (open_) Mix_HaltChannel(channel);
        owners_.erase(owner);
    }
    channels_.erase(it);
}

int SoundPlayer::playingCount() const {
    return open_ ? Mix_Playing(-1) : 0;
}

} // namespace engine::desktop
