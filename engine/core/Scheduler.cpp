/*
 * Keeps two ordered lists, nodes wanting a per-frame update and shared interval timers, and walks
 * each in its own pass. Removal during a pass leaves a null slot or a dead timer, so indices stay
 * put while callbacks schedule and unschedule freely; the gaps are closed when the pass ends. Each
 * timer sits both in the scheduler's list, which sets the firing order, and in its owner's list,
 * which serves lookup by key. Entries are stamped with the director's frame count, and a pass
 * skips those whose stamp is not older than its frame.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

namespace {
uint64_t currentFrame() {
    return Director::getInstance()->getFrameCount();
}
} // namespace

// ---- Per-frame updates -----------------------------------------------------------------------------

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || node->updateScheduled_) return;
    node->updateScheduled_ = true;
    node->updateStartFrame_ = currentFrame();
    // The node remembers its index so that unscheduling needs no search; compaction must rewrite
    // it whenever entries move.
    node->updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    if (!node || !node->updateScheduled_) return;
    node->updateScheduled_ = false;
    const auto slot = node->updateSlot_;
    // The slot is cleared only if it still holds this node, so a stale index cannot remove another
    // node's entry.
    if (slot >= 0 && static_cast<std::size_t>(slot) < updates_.size() && updates_[slot] == node) {
        updates_[slot] = nullptr;
        ++updateHoles_;
    }
    node->updateSlot_ = -1;
    compactUpdatesIfSparse();
}

void Scheduler::updatePerFrame(double dt, uint64_t frame) {
    if (updatingPerFrame_) return;
    updatingPerFrame_ = true;
    // The count is fixed up front, so nodes appended by an update wait for a later pass. Access is
    // by index because such an append may reallocate the vector.
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = updates_[i];
        if (!node || !node->updateScheduled_ || !node->running_ || node->paused_) continue;
        // A node scheduled in frame 10 is skipped while frame is 10 and first updated in frame 11.
        if (node->updateStartFrame_ >= frame) continue;
        node->update(static_cast<float>(dt));
    }
    updatingPerFrame_ = false;
    compactUpdates();
}

void Scheduler::compactUpdates() {
    if (updateHoles_ == 0) return;
    std::size_t out = 0;
    // Compacts in place and keeps the order: out never passes the element being read, so no unread
    // entry is overwritten.
    for (Node* node : updates_) {
        if (!node) continue;
        node->updateSlot_ = static_cast<int>(out);
        updates_[out++] = node;
    }
    updates_.resize(out);
    updateHoles_ = 0;
}

// ---- Interval callbacks ----------------------------------------------------------------------------

void Scheduler::schedule(Node* node, SchedulerFunc callback, double interval, unsigned repeat, double delay,
                         const std::string& key) {
    if (!node || !callback) return;
    // A negative interval becomes 0, which means one call per frame.
    if (interval < 0.0) interval = 0.0;
    for (const auto& t : node->timers_) {
        if (!t->dead && t->key == key) {
            t->interval = interval; // already scheduled: only the interval changes
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->owner = node;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay > 0.0 ? delay : 0.0;
    t->useDelay = delay > 0.0;
    t->startFrame = currentFrame();
    node->timers_.push_back(t);
    timers_.push_back(std::move(t));
}

// Marks the timer dead. Outside the timer pass its callback goes at once (no callback can be
// running then); within it, the callback may be the one running and goes when the pass ends.
void Scheduler::bury(const std::shared_ptr<Timer>& timer) {
    timer->dead = true;
    ++deadTimers_;
    if (!updatingTimers_) SchedulerFunc().swap(timer->callback);
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    if (!node) return;
    for (auto it = node->timers_.begin(); it != node->timers_.end(); ++it) {
        if ((*it)->key == key) {
            // The timer leaves the owner's list before it is buried, so the key can be scheduled
            // afresh at once, even from the timer's own callback.
            const std::shared_ptr<Timer> timer = std::move(*it);
            node->timers_.erase(it);
            bury(timer);
            break;
        }
    }
    compactTimersIfSparse();
}

void Scheduler::unscheduleAll(Node* node) {
    if (!node) return;
    std::vector<std::shared_ptr<Timer>> timers;
    // The list is emptied first because destroying a callback can run destructors of captured
    // objects, which may reach this node's timers again.
    timers.swap(node->timers_);
    for (const auto& t : timers) bury(t);
    compactTimersIfSparse();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    if (!node) return false;
    return std::any_of(node->timers_.begin(), node->timers_.end(),
                       [&](const std::shared_ptr<Timer>& t) { return !t->dead && t->key == key; });
}

void Scheduler::forget(Node* node) {
    unscheduleAll(node);
    unscheduleUpdate(node);
}

void Scheduler::updateTimers(double dt, uint64_t frame) {
    if (updatingTimers_) return;
    updatingTimers_ = true;
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Timer> t = timers_[i]; // alive through its own callback
        if (t->dead || t->startFrame >= frame) continue;
        Node* owner = t->owner;
        if (!owner->running_ || owner->paused_) continue;

        t->elapsed += dt;
        auto fire = [&](double arg) {
            // Counted before the call, and repeat excludes the first call: with repeat 2 the timer
            // is unscheduled after the third, when 3 > 2.
            ++t->timesExecuted;
            t->callback(static_cast<float>(arg));
            if (!t->dead && t->repeat != kRepeatForever && t->timesExecuted > t->repeat)
                unschedule(owner, t->key);
        };

        if (t->useDelay) {
            if (t->elapsed < t->delay - kTimeEpsilon) continue;
            // Time beyond the delay counts towards the interval. With delay 1.0, interval 0.5 and
            // elapsed 1.6, this fires once with 1.0, then the loop below fires once with 0.5 and
            // leaves 0.1.
            t->elapsed -= t->delay;
            t->useDelay = false;
            fire(t->delay);
            if (t->dead || t->interval <= 0.0) continue;
        } else if (t->interval <= 0.0) {
            // Every frame: one call with the frame's time.
            const double arg = t->elapsed;
            t->elapsed = 0.0;
            fire(arg);
            continue;
        }
        // Missed intervals fire now, the remainder carries over.
        while (!t->dead && t->interval > 0.0 && t->elapsed >= t->interval - kTimeEpsilon) {
            // Copied because the callback may reschedule its key and change the interval; the loop
            // condition then uses the new value, and its test for a positive interval ends the
            // loop if that is 0.
            const double interval = t->interval;
            t->elapsed -= interval;
            fire(interval);
            // A callback that pauses or stops its node ends the catch-up; the unspent time stays
            // in elapsed.
            if (!owner->running_ || owner->paused_) break;
        }
    }
    updatingTimers_ = false;
    compactTimers();
}

void Scheduler::compactTimers() {
    if (deadTimers_ == 0) return;
    // Also frees the callbacks of timers buried during the pass, which bury() left in place.
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
    deadTimers_ = 0;
}

void Scheduler::clear() {
    for (Node* node : updates_) {
        if (!node) continue;
        node->updateScheduled_ = false;
        node->updateSlot_ = -1;
    }
    updates_.clear();
    for (const auto& t : timers_) {
        // A dead timer's owner may already be destroyed, since forget() leaves the pointer set, so
        // it must not be followed.
        if (t->dead) continue;
        t->dead = true;
        if (t->owner) t->owner->timers_.clear();
    }
    timers_.clear();
    updateHoles_ = deadTimers_ = 0;
}

// Outside a pass, once the gaps outnumber the entries (each pass closes them when it ends).
void Scheduler::compactUpdatesIfSparse() {
    // With 10 slots, 5 holes stay (10 > 10 fails) and the sixth triggers compaction.
    if (!updatingPerFrame_ && updateHoles_ * 2 > updates_.size()) compactUpdates();
}

void Scheduler::compactTimersIfSparse() {
    if (!updatingTimers_ && deadTimers_ * 2 > timers_.size()) compactTimers();
}

std::size_t Scheduler::updateCount() const {
    return updates_.size() - updateHoles_;
}

std::size_t Scheduler::timerCount() const {
    return timers_.size() - deadTimers_;
}

} // namespace engine
