#pragma once

#include <cstddef>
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
//
// A long session stays small: the track table keeps every looping sound still playing or paused,
// the kMaxEffects most recent effects (sounds that do not loop) still playing — starting one more
// finishes the oldest, as a device with that many channels would — and the kKeptFinished most
// recently finished effects and as many finished looping sounds; older tracks are forgotten
// (track() gives nullptr). The call log keeps
// at most kMaxCalls calls: every call has a number (0, 1, ... since the start or the last
// clearCalls()), and a reader that keeps the number of the next call it wants (callsSince) gets
// every call it has not seen, as long as it reads before kMaxCalls newer ones were made; calls
// dropped unread are reported on stderr.
class AudioEngine {
public:
    static constexpr std::size_t kMaxEffects = 32;
    static constexpr std::size_t kKeptFinished = 32;
    static constexpr std::size_t kMaxCalls = 4096;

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

    // The track with this id, or nullptr (never started, or forgotten).
    const AudioTrack* track(int id) const;
    // Every track kept, by id.
    const std::map<int, AudioTrack>& tracks() const { return tracks_; }
    // Ids of the tracks now playing, in order.
    std::vector<int> playingIds() const;

    // The calls kept, oldest first: numbers firstCallNumber() .. callCount() - 1.
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::size_t firstCallNumber() const { return firstCall_; }
    // Number of the next call (calls made since the start or the last clearCalls()).
    std::size_t callCount() const { return firstCall_ + calls_.size(); }
    // The calls from number `next` on, moving `next` past them. A number beyond the log means the
    // log was cleared since: every kept call is new.
    std::vector<AudioCall> callsSince(std::size_t& next) const;
    void clearCalls();

private:
    AudioEngine() = default;
    double now() const { return timeSource_ ? timeSource_() : 0.0; }
    void record(AudioOp op, int id = 0, std::string file = {}, bool loop = false, float volume = 0);
    // A track stopped or finished: kept among the recent finished ones, older ones forgotten.
    void finish(AudioTrack& track);
    void forgetOldFinished();

    std::function<double()> timeSource_;
    std::map<int, AudioTrack> tracks_;
    std::vector<int> finishedEffects_; // ids of the kept finished tracks, oldest first
    std::vector<int> finishedLoops_;
    std::vector<int> effects_; // ids of the effects still playing or paused, oldest first
    std::vector<AudioCall> calls_;
    std::size_t firstCall_ = 0;
    int nextId_ = 1;
};

const char* audioOpName(AudioOp op);

} // namespace engine
