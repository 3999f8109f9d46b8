#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AudioState { Playing, Paused, Stopped };

// One sound started by play().
struct AudioTrack {
    int id = 0;
    std::string file;
    bool loop = false;
    float volume = 1.0f;
    AudioState state = AudioState::Playing;
    double startTime = 0; // on the time source
};

enum class AudioOp { Play, Stop, StopAll, PauseAll, ResumeAll, End };

// One call made to the engine, as logged.
struct AudioCall {
    double time = 0; // on the time source
    AudioOp op = AudioOp::Play;
    int id = 0;       // the id returned (play) or passed (stop); 0 otherwise
    std::string file; // play only
    bool loop = false;
    float volume = 0;
};

// Sound playback. Headless it plays nothing: it tracks each sound's state and logs every call
// with the time given by the time source (the host's virtual clock).
class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Forgets every track and call, restarts ids at 1 and drops the time source.
    static void resetInstance();

    // Starts a sound and returns its id (> 0, increasing, never reused). Volume is clamped to
    // 0..1; a sound at volume 0 is still played. A play after pauseAll() plays.
    int play(const std::string& file, bool loop = false, float volume = 1.0f);
    // Stops one sound; 0 or an unknown id does nothing (but is logged).
    void stop(int id);
    void stopAll();
    // Pauses every playing sound; resumeAll() resumes exactly the paused ones.
    void pauseAll();
    void resumeAll();
    // Stops everything (the application is closing). Later plays work again.
    void end();

    // Where call times come from; without one every time is 0.
    void setTimeSource(std::function<double()> source) { timeSource_ = std::move(source); }

    // The track with this id, or nullptr.
    const AudioTrack* track(int id) const;
    // Every track, by id.
    const std::map<int, AudioTrack>& tracks() const { return tracks_; }
    // Ids of the tracks now playing, in order.
    std::vector<int> playingIds() const;

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    AudioEngine() = default;
    double now() const { return timeSource_ ? timeSource_() : 0.0; }
    void record(AudioOp op, int id = 0, std::string file = {}, bool loop = false, float volume = 0);

    std::function<double()> timeSource_;
    std::map<int, AudioTrack> tracks_;
    std::vector<AudioCall> calls_;
    int nextId_ = 1;
};

const char* audioOpName(AudioOp op);

} // namespace engine
