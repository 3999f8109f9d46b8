/*
 * Starts and stops actions and turns elapsed time into progress, handing back the unused part of a
 * step.
 */
#include "engine/core/ActionBase.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    done_ = false;
    active_ = true;
    ++run_;
}

void Action::stop() {
    active_ = false;
    target_ = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

double ActionInterval::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        update(1.0f);
        // With duration 1 and elapsed 0.9, a dt of 0.25 returns 0.15; finishing just inside the
        // epsilon returns a tiny negative.
        return elapsed_ - duration_;
    }
    update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
    return 0.0;
}

double ActionInstant::step(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

} // namespace engine
