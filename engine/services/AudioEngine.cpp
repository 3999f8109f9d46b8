/*
 * Models sound playback as a table of track states plus a numbered call log. Each operation is
 * logged first, then changes the tracks it concerns; those that can finish a track end by trimming
 * the finished ones. A track leaves the table only through that trimming, so ids listed in
 * effects_ can be looked up without a check.
 */
#include "engine/services/AudioEngine.h"

#include "engine/services/ServiceInstance.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

float clampVolume(float v) {
    // NaN needs its own test: it fails both comparisons and would otherwise be returned as it is.
    if (std::isnan(v) || v < 0) return 0;
    return v > 1 ? 1 : v;
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    return ServiceInstance<AudioEngine>::get([] { return new AudioEngine(); });
}

void AudioEngine::resetInstance() {
    ServiceInstance<AudioEngine>::reset([] { return new AudioEngine(); });
}

void AudioEngine::record(AudioOp op, int id, std::string file, bool loop, float volume) {
    if (calls_.size() >= kMaxCalls) {
        // Drop the oldest half at once, so that the log is trimmed once per kMaxCalls / 2 calls.
        const std::size_t drop = kMaxCalls / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(drop));
        // A call's number is firstCall_ plus its index, so raising firstCall_ by the 2048 dropped
        // calls keeps the numbers of the rest unchanged.
        firstCall_ += drop;
    }
    calls_.push_back(AudioCall{now(), op, id, std::move(file), loop, volume});
}

std::vector<AudioCall> AudioEngine::callsSince(std::size_t& next) const {
    // For example, a reader at 50 that finds only 3 calls after a clear goes back to the first
    // kept one.
    if (next > callCount()) next = firstCall_; // the log was cleared since
    if (next < firstCall_) {
        std::fprintf(stderr, "audio: %zu calls were dropped from the log before they were read\n",
                     firstCall_ - next);
        next = firstCall_;
    }
    // Turns a call number into an index: with firstCall_ at 2048, number 2050 is index 2.
    std::vector<AudioCall> out(calls_.begin() + static_cast<std::ptrdiff_t>(next - firstCall_), calls_.end());
    next = callCount();
    return out;
}

void AudioEngine::clearCalls() {
    calls_.clear();
    firstCall_ = 0;
}

// Does nothing for a stopped track, so stopAll and end can pass over the whole table without
// listing an id twice. It doesn't erase from tracks_, because those callers are iterating over it;
// forgetOldFinished does that afterwards.
void AudioEngine::finish(AudioTrack& track) {
    if (track.state == AudioState::Stopped) return;
    track.state = AudioState::Stopped;
    if (!track.loop) std::erase(effects_, track.id);
    (track.loop ? finishedLoops_ : finishedEffects_).push_back(track.id);
}

void AudioEngine::forgetOldFinished() {
    for (std::vector<int>* finished : {&finishedEffects_, &finishedLoops_}) {
        if (finished->size() <= kKeptFinished) continue;
        // With 35 ids in a list and 32 kept, the 3 at the front go, which are the ones that
        // finished first.
        const auto drop = static_cast<std::ptrdiff_t>(finished->size() - kKeptFinished);
        for (auto it = finished->begin(); it != finished->begin() + drop; ++it) tracks_.erase(*it);
        finished->erase(finished->begin(), finished->begin() + drop);
    }
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    int id = nextId_++;
    float v = clampVolume(volume);
    tracks_.emplace(id, AudioTrack{id, file, loop, v, AudioState::Playing, now()});
    record(AudioOp::Play, id, file, loop, v);
    if (!loop) {
        effects_.push_back(id);
        // The 33rd effect ends the oldest one, and finish takes that id out of effects_, bringing
        // it back to 32. Paused effects count towards the limit too.
        if (effects_.size() > kMaxEffects) finish(tracks_.at(effects_.front()));
    }
    forgetOldFinished();
    return id;
}

void AudioEngine::stop(int id) {
    record(AudioOp::Stop, id);
    auto it = tracks_.find(id);
    if (it != tracks_.end()) finish(it->second);
    forgetOldFinished();
}

void AudioEngine::stopAll() {
    record(AudioOp::StopAll);
    for (auto& [id, t] : tracks_) finish(t);
    forgetOldFinished();
}

void AudioEngine::pauseAll() {
    record(AudioOp::PauseAll);
    for (auto& [id, t] : tracks_) {
        if (t.state == AudioState::Playing) t.state = AudioState::Paused;
    }
}

void AudioEngine::resumeAll() {
    record(AudioOp::ResumeAll);
    for (auto& [id, t] : tracks_) {
        if (t.state == AudioState::Paused) t.state = AudioState::Playing;
    }
}

// Changes the tracks just as stopAll does; only the logged operation differs.
void AudioEngine::end() {
    record(AudioOp::End);
    for (auto& [id, t] : tracks_) finish(t);
    forgetOldFinished();
}

const AudioTrack* AudioEngine::track(int id) const {
    auto it = tracks_.find(id);
    return it == tracks_.end() ? nullptr : &it->second;
}

std::vector<int> AudioEngine::playingIds() const {
    std::vector<int> ids;
    for (const auto& [id, t] : tracks_) {
        if (t.state == AudioState::Playing) ids.push_back(id);
    }
    return ids;
}

const char* audioOpName(AudioOp op) {
    switch (op) {
    case AudioOp::Play:
        return "play";
    case AudioOp::Stop:
        return "stop";
    case AudioOp::StopAll:
        return "stopAll";
    case AudioOp::PauseAll:
        return "pauseAll";
    case AudioOp::ResumeAll:
        return "resumeAll";
    case AudioOp::End:
        return "end";
    }
    return "unknown";
}

} // namespace engine
