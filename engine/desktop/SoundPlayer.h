#pragma once

#include <cstddef>
#include <map>
#include <string>

struct Mix_Chunk;

namespace engine::desktop {

// Plays what the game asks of the audio engine through SDL2_mixer, for sounds whose file exists
// in the asset folder; every other sound stays silent. The audio engine itself stays as it is
// headless: the player follows its call log (sync() once per frame). The audio device is opened
// only when the first playable file comes up, so a machine without sound hardware, or a game
// without sound files, never touches it.
class SoundPlayer {
public:
    explicit SoundPlayer(std::string assetFolder = "");
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void setAssetFolder(std::string folder) { assetFolder_ = std::move(folder); }
    const std::string& assetFolder() const { return assetFolder_; }

    // Acts on the calls the audio engine logged since the last sync.
    void sync();

    // The file a sound name plays from; "" when it is not in the asset folder.
    std::string pathFor(const std::string& name) const;
    bool isDeviceOpen() const { return open_; }
    // Channels playing now.
    int playingCount() const;

private:
    bool openDevice();
    Mix_Chunk* chunk(const std::string& path);
    void play(int id, const std::string& file, bool loop, float volume);
    void stop(int id);

    std::string assetFolder_;
    bool open_ = false;
    bool failed_ = false;
    std::size_t seen_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Engine sound id -> channel, and which id each channel plays now.
    std::map<int, int> channels_;
    std::map<int, int> owners_;
};

} // namespace engine::desktop
