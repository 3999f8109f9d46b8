#include "engine/services/AudioEngine.h"

#include "engine/services/ServiceInstance.h"

#include <cmath>
#include <memory>

namespace engine {

namespace {

float clampVolume(float v) {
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
    calls_.push_back(AudioCall{now(), op, id, std::move(file), loop, volume});
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    int id = nextId_++;
    float v = clampVolume(volume);
    tracks_.emplace(id, AudioTrack{id, file, loop, v, AudioState::Playing, now()});
    record(AudioOp::Play, id, file, loop, v);
    return id;
}

void AudioEngine::stop(int id) {
    record(AudioOp::Stop, id);
    auto it = tracks_.find(id);
    if (it != tracks_.end()) it->second.state = AudioState::Stopped;
}

void AudioEngine::stopAll() {
    record(AudioOp::StopAll);
    for (auto& [id, t] : tracks_) t.state = AudioState::Stopped;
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

void AudioEngine::end() {
    record(AudioOp::End);
    for (auto& [id, t] : tracks_) t.state = AudioState::Stopped;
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
