#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) return; // already queued for deletion
    if (--refs_ == 0) AutoreleasePool::instance().bury(this);
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects still pooled at exit stay reachable.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) pooled_.push_back(object);
}

void AutoreleasePool::bury(Ref* object) {
    dead_.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(pooled_.begin(), pooled_.end(), object) != pooled_.end() ||
           std::find(dead_.begin(), dead_.end(), object) != dead_.end();
}

void AutoreleasePool::drain() {
    if (draining_) return;
    draining_ = true;
    while (!pooled_.empty() || !dead_.empty()) {
        std::vector<Ref*> pooled;
        pooled.swap(pooled_);
        for (Ref* r : pooled) r->release();
        std::vector<Ref*> dead;
        dead.swap(dead_);
        for (Ref* r : dead) {
            // Retained again after reaching zero cannot happen through the public API (a zero
            // count object is unreachable), but stay safe.
            if (r->refs_ == 0) delete r;
        }
    }
    draining_ = false;
}

} // namespace engine
