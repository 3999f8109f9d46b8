/*
 * Tracks how long an effect has been emitting and, if asked, takes the node off its parent once
 * emission has stopped.
 */
#include "engine/nodes/ParticleSystem.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Action.h"

namespace engine {

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeInit<ParticleSystem>(plistFile);
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool ParticleSystem::init(const std::string& plistFile) {
    file_ = plistFile;
    AssetCatalogue::instance().hasParticle(plistFile);
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    // Auto-removal unschedules the update, so a node added again has to schedule it anew.
    if (!isUpdateScheduled()) scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

void ParticleSystem::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        // A negative duration never expires.
        if (duration_ < 0.0f || elapsed_ + kTimeEpsilon < duration_) return;
        stopSystem();
    }
    if (autoRemove_ && getParent() != nullptr) {
        unscheduleUpdate();
        // Must stay last: leaving the parent may destroy this object.
        removeFromParent(true);
    }
}

} // namespace engine
