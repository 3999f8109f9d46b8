#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An interval callback of one node (see Node::schedule).
struct Timer {
    Node* owner = nullptr;
    std::string key;
    SchedulerFunc callback;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = kRepeatForever; // extra calls after the first
    unsigned timesExecuted = 0;
    double elapsed = 0.0;
    bool useDelay = false;
    bool dead = false;
    uint64_t startFrame = 0;
};

// Per-frame updates and interval callbacks. Per frame: all per-frame updates (in scheduling order),
// then all interval callbacks (in scheduling order). Both start in the frame after the one they
// were scheduled in, and skip nodes that are paused or not running (their time stands still).
class Scheduler {
public:
    void updatePerFrame(double dt, uint64_t frame);
    void updateTimers(double dt, uint64_t frame);

    std::size_t updateCount() const;
    std::size_t timerCount() const;

    // Node side.
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    void schedule(Node* node, SchedulerFunc callback, double interval, unsigned repeat, double delay,
                  const std::string& key);
    void unschedule(Node* node, const std::string& key);
    void unscheduleAll(Node* node);
    bool isScheduled(const Node* node, const std::string& key) const;
    // Drops every entry of a node being destroyed.
    void forget(Node* node);
    // Drops every update and timer (director reset).
    void clear();

private:
    void compactUpdates();
    void compactTimers();
    // Closes the gaps outside a pass once they outnumber the entries, so removing many one by one
    // (a teardown) stays linear; each pass closes them when it ends.
    void compactUpdatesIfSparse();
    void compactTimersIfSparse();
    void bury(const std::shared_ptr<Timer>& timer);
    // In scheduling order; an unscheduled update leaves a null slot, an unscheduled timer is
    // marked dead (`updateHoles_` and `deadTimers_` count them).
    std::vector<Node*> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::size_t updateHoles_ = 0;
    std::size_t deadTimers_ = 0;
    bool updatingPerFrame_ = false;
    bool updatingTimers_ = false;
};

} // namespace engine
