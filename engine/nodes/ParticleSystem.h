#pragma once

#include "engine/core/Node.h"

#include <string>

namespace engine {

// A particle effect from a property-list file. Headless, only its state is kept: no particles are
// simulated and the file need not exist (a name the asset catalogue does not list is recorded as
// missing, and the effect behaves as one from a file with an endless duration and free particles).
//
// An active system with a finite duration stops once that much virtual time has passed while it
// runs (not paused, on stage); a stopped system with auto-remove set removes itself from its parent
// (with cleanup) at that moment, or on its next update when it was stopped by stopSystem().
class ParticleSystem : public Node {
public:
    // How emitted particles follow the emitter.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1.0f;

    static ParticleSystem* create(const std::string& plistFile);

    ParticleSystem();
    using Node::init;
    const char* typeName() const override { return "ParticleSystem"; }
    bool init(const std::string& plistFile);
    void onEnter() override;
    void update(float dt) override;

    const std::string& getFile() const { return file_; }

    // Seconds of emission; kDurationInfinity (-1) for endless.
    void setDuration(float seconds) { duration_ = seconds < 0.0f ? kDurationInfinity : seconds; }
    float getDuration() const { return duration_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Starts emitting again from the beginning of its duration.
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    // Seconds emitted since the last reset.
    float getElapsed() const { return static_cast<float>(elapsed_); }

private:
    std::string file_;
    float duration_ = kDurationInfinity;
    PositionType positionType_ = PositionType::Free;
    bool autoRemove_ = false;
    bool active_ = true;
    double elapsed_ = 0.0;
};

// The usual engine spelling.
using ParticleSystemQuad = ParticleSystem;

} // namespace engine
