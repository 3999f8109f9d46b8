#pragma once

#include "engine/core/Types.h"

#include <algorithm>
#include <array>
#include <memory>

// The bases of every timed action: Action, FiniteTimeAction, ActionInterval, ActionInstant.
// The concrete actions are in IntervalActions.h, InstantActions.h, CompositeActions.h and
// EaseActions.h; engine/core/Action.h includes them all.
namespace engine {

class Node;
class Action;
class FiniteTimeAction;
class ActionInterval;
using ActionPtr = std::shared_ptr<Action>;
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

// Time tolerance of the action and scheduler clocks: an action whose elapsed time is within this of
// its duration is finished (sums of 1/60 s frames land on whole seconds).
inline constexpr double kTimeEpsilon = 1e-6;

// Base of every action.
//
// Lifecycle (driven by Node::runAction and the action manager, or by a composite action):
// startWithTarget(target) once, then step(dt) once per action update until isDone(), then stop().
// A stopped action may be started again (repeats do that with their inner action).
//
// Actions are shared objects created by factories (`MoveTo::create(...)`); an action created and
// never run is simply freed. One action object runs on one node at a time: Node::runAction clones
// an action that is already running.
class Action {
public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target);
    // Ends the action (early or after it finished). Composites stop their running child.
    virtual void stop();
    // Advances by dt seconds. Returns the time left over when the action finished during this step
    // (the part of dt it did not use), 0 otherwise.
    virtual double step(double dt) = 0;
    bool isDone() const { return done_; }
    // A fresh copy that has not started.
    virtual ActionPtr clone() const = 0;

    // The innermost running action that this action's next steps go straight to, as long as that
    // action does not finish (see ActionInterval::finishesWithin); null when there is none. The
    // action manager then steps that action alone and hands the time to the levels above it later,
    // with catchUp. Composites that pass their time to one child at a time answer with that child's
    // answer; an action that steps by its own clock answers itself.
    virtual ActionInterval* runningLeaf() { return nullptr; }
    // Time the action manager gave straight to runningLeaf(): the composites between this action
    // and that leaf add it to their own clocks.
    virtual void catchUp(double lag) { (void)lag; }

    // Between startWithTarget and stop.
    bool isActive() const { return active_; }
    Node* getTarget() const { return target_; }
    // The node the action was originally started on (kept after stop).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Other objects every step of this action reads (an ease's inner action, a spawn's first two
    // children), or nulls: the action manager warms them ahead.
    const std::array<const void*, 2>& getCompanions() const { return companions_; }

protected:
    Action() = default;
    Action(const Action& other) : tag_(other.tag_) {}

    // For composites: true while the run that started with `run` goes on (not stopped, not
    // restarted from inside one of its own callbacks).
    bool stillRunning(unsigned run) const { return active_ && run_ == run; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    std::array<const void*, 2> companions_{};
    bool done_ = false;
    bool active_ = false;
    int tag_ = -1;
    unsigned run_ = 0;
};

// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }
    double getDurationExact() const { return duration_; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    FiniteTimeAction() = default;
    explicit FiniteTimeAction(double duration) : duration_(duration < 0.0 ? 0.0 : duration) {}
    FiniteTimeAction(const FiniteTimeAction&) = default;

    double duration_ = 0.0;
};

// An action spread over its duration. Subclasses implement update(t) with t the progress in 0..1
// (ease wrappers may pass values outside it); at t == 1 they must apply their exact end value.
// step() accumulates time, calls update(elapsed / duration) and finishes with update(1) exactly
// once the duration is reached (a zero duration finishes on its first step).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    virtual void update(float t) = 0;
    ActionInterval* runningLeaf() override { return active_ && !done_ ? this : nullptr; }
    // True when a step of dt ends this action (the same test step() makes).
    bool finishesWithin(double dt) const { return elapsed_ + dt >= duration_ - kTimeEpsilon; }
    // A step of dt that does not end this action (finishesWithin(dt) is false), for straight steps
    // of a running leaf (by the action manager, or by a spawn of leaves): what step() does then,
    // without the call for a leaf action.
    void stepWithin(double dt) {
        if (ownStep_) {
            step(dt);
            return;
        }
        elapsed_ += dt;
        update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
    }
    double getElapsed() const { return elapsed_; }
    // True for a composite that overrides step() (see ownStep_).
    bool stepsItself() const { return ownStep_; }
    ActionIntervalPtr cloneInterval() const { return std::static_pointer_cast<ActionInterval>(clone()); }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    ActionInterval(const ActionInterval&) = default;

    double elapsed_ = 0.0;
    // Set by every action that overrides step() (the composites; leaf actions never do):
    // stepWithin() then goes through its step().
    bool ownStep_ = false;
};

// An action that acts once, on its first step, and finishes at once (all of dt is left over).
class ActionInstant : public FiniteTimeAction {
public:
    double step(double dt) override;
    virtual void execute() = 0;

protected:
    ActionInstant() = default;
    ActionInstant(const ActionInstant&) = default;
};

} // namespace engine
