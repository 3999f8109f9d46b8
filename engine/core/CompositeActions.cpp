/*
 * Builds larger actions out of finite ones by passing each step's time down to children and acting
 * on the part that comes back unused. The chaining composites feed that leftover to the next child
 * or the next run, while the spawn gives every running child the same dt. A step remembers the run
 * number it began with and compares it after a child has stepped, because a callback may have
 * stopped or restarted the composite. When a leaf is stepped directly, the composites above it
 * fall behind, and catchUp must repair their clocks before their own step runs again.
 */
#include "engine/core/CompositeActions.h"

#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"

#include <algorithm>

namespace engine {

namespace {
// Children hold their own clocks and done flags, so a clone needs its own copies: two composites
// sharing a child would advance the same state.
std::vector<FiniteTimeActionPtr> cloneAll(const std::vector<FiniteTimeActionPtr>& actions) {
    std::vector<FiniteTimeActionPtr> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(a->cloneFinite());
    return out;
}
double sumDurations(const std::vector<FiniteTimeActionPtr>& actions) {
    double d = 0.0;
    for (const auto& a : actions) d += a->getDurationExact();
    return d;
}
double maxDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    double d = 0.0;
    for (const auto& a : actions) d = std::max(d, a->getDurationExact());
    return d;
}
} // namespace

std::shared_ptr<Sequence> Sequence::createWithVector(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}
// The base is initialised before actions_, so the durations are summed while the parameter still
// holds the list. current_ is declared after actions_ and can therefore read the moved-in vector.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(sumDurations(actions)), actions_(std::move(actions)),
      current_(actions_.empty() ? nullptr : actions_.front().get()) {
    ownStep_ = true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    current_ = actions_.empty() ? nullptr : actions_.front().get();
    childStarted_ = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped as they finished, and later
    // ones have not been started.
    if (childStarted_ && current_ && current_->isActive()) current_->stop();
    childStarted_ = false;
    Action::stop();
}

double Sequence::step(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    double remaining = dt;
    while (current_) {
        FiniteTimeAction* child = current_;
        // A child is started when it is reached, not with the sequence, so stopping early leaves
        // the later children untouched.
        if (!childStarted_) {
            childStarted_ = true;
            child->startWithTarget(target_);
        }
        // With a 0.5 s delay followed by a callback, a first step of 0.6 s leaves 0.1 s after the
        // delay. The callback runs in the same pass and hands back the 0.1 s, which the sequence
        // returns to its caller.
        const double left = child->step(remaining);
        if (!stillRunning(run)) return 0.0; // stopped from inside a callback
        if (!child->isDone()) return 0.0;
        child->stop();
        childStarted_ = false;
        ++index_;
        current_ = index_ < actions_.size() ? actions_[index_].get() : nullptr;
        remaining = left;
    }
    // Reached once no child is left. An empty sequence gets here on its first step and returns all
    // of dt.
    done_ = true;
    return remaining;
}

void Sequence::update(float t) {
    if (done_) return;
    const double goal = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double delta = goal - elapsed_;
    // With a duration of 2 s and 0.5 s elapsed, t = 0.5 gives a goal of 1 s and a step of 0.5 s. A
    // smaller t than before is ignored, as children cannot run backwards. At t = 1 a step is made
    // even with no time left, so that instant children at the end still run.
    if (delta > 0.0 || t >= 1.0f) step(std::max(delta, 0.0));
}

ActionInterval* Sequence::runningLeaf() {
    // Before the first child has started there is no leaf, which forces the full step that starts
    // it.
    if (!active_ || done_ || !childStarted_ || !current_) return nullptr;
    return current_->runningLeaf();
}

void Sequence::catchUp(double lag) {
    elapsed_ += lag;
    // Only clocks move here. The leaf already counted this time itself, and its catchUp is the
    // base's empty one.
    if (childStarted_ && current_) current_->catchUp(lag);
}

ActionPtr Sequence::clone() const {
    auto s = std::make_shared<Sequence>(cloneAll(actions_));
    s->setTag(tag_);
    return s;
}

std::shared_ptr<Sequence> DelayedCall::create(float seconds, std::function<void()> callback) {
    return Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(callback)));
}

std::shared_ptr<Spawn> Spawn::createWithVector(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}
Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(maxDuration(actions)), actions_(std::move(actions)) {
    ownStep_ = true;
    // The short path in step() casts held_ entries to ActionInterval without a check, so one
    // instant child, one composite child or a fifth child turns it off for the whole spawn.
    leavesOnly_ = !actions_.empty() && actions_.size() <= kHeld;
    for (std::size_t i = 0; i < actions_.size() && i < kHeld; ++i) {
        held_[i] = actions_[i].get();
        const auto* interval = dynamic_cast<const ActionInterval*>(held_[i]);
        leavesOnly_ = leavesOnly_ && interval && !interval->stepsItself();
    }
    for (std::size_t i = 0; i < companions_.size() && i < actions_.size(); ++i) companions_[i] = held_[i];
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (const auto& a : actions_) {
        // Children that finished earlier were already stopped in stepEach, so they are skipped.
        if (a->isActive()) a->stop();
    }
    Action::stop();
}

double Spawn::step(double dt) {
    if (leavesOnly_) {
        // Leaf children of which none ends in this step each take the time the short way (what
        // their own step does then), and the spawn goes on.
        const std::size_t count = actions_.size();
        // This pass must come before any child is stepped, because stepWithin neither marks a
        // child done nor reports leftover time. With children of 0.2 s and 0.5 s, the step that
        // brings the clock to 0.2 s goes through stepEach, and later ones take the short way
        // again.
        bool ends = false;
        for (std::size_t i = 0; i < count; ++i) {
            const auto* leaf = static_cast<const ActionInterval*>(held_[i]);
            ends = ends || (!leaf->isDone() && leaf->finishesWithin(dt));
        }
        if (!ends) {
            const unsigned run = run_;
            elapsed_ += dt;
            for (std::size_t i = 0; i < count; ++i) {
                auto* leaf = static_cast<ActionInterval*>(held_[i]);
                if (leaf->isDone()) continue;
                leaf->stepWithin(dt);
                if (!stillRunning(run)) return 0.0;
            }
            return 0.0;
        }
    }
    return stepEach(dt);
}

// Every running child steps; the spawn ends when the last of them does.
[[gnu::noinline]] double Spawn::stepEach(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    bool all = true;
    double left = dt;
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = child(i);
        if (a->isDone()) continue;
        const double l = a->step(dt);
        if (!stillRunning(run)) return 0.0;
        if (a->isDone()) {
            a->stop();
            // The smallest leftover belongs to the child that ended last. If children of 0.3 s and
            // 0.5 s stand at 0.25 s, a step of 0.3 s leaves 0.25 s and 0.05 s, and the spawn
            // returns 0.05 s. An empty spawn returns all of dt.
            left = std::min(left, l);
        } else {
            all = false;
        }
    }
    if (!all) return 0.0;
    done_ = true;
    return left;
}

void Spawn::update(float t) {
    if (done_) return;
    const double goal = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double delta = goal - elapsed_;
    if (delta > 0.0 || t >= 1.0f) step(std::max(delta, 0.0));
}

ActionInterval* Spawn::runningLeaf() {
    if (!active_ || done_) return nullptr;
    bool longest = false;
    for (const auto& a : actions_) {
        if (a->isDone()) continue;
        // A sequence child answers with its inner leaf, and an instant child that has not run
        // answers null. Either one means the spawn needs full steps.
        if (a->runningLeaf() != a.get()) return nullptr;
        // Exact comparison works because duration_ was copied from one of the children, not
        // computed.
        longest = longest || a->getDurationExact() == duration_;
    }
    return longest ? this : nullptr;
}

ActionPtr Spawn::clone() const {
    auto s = std::make_shared<Spawn>(cloneAll(actions_));
    s->setTag(tag_);
    return s;
}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}
// The base reads the action's duration before the pointer is moved into inner_. A null action
// gives a duration of 0.
Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action ? action->getDurationExact() * times : 0.0), inner_(std::move(action)),
      times_(times) {
    ownStep_ = true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_ && inner_->isActive()) inner_->stop();
    Action::stop();
}

double Repeat::step(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    // With nothing to repeat, the action finishes on its first step and uses no time.
    if (!inner_ || times_ == 0) {
        done_ = true;
        return dt;
    }
    double remaining = dt;
    for (;;) {
        // With an inner action of 0.4 s repeated 3 times, a step of 1 s completes two runs and
        // puts the remaining 0.2 s into the third. An inner action without duration uses up all
        // its runs in one step.
        const double left = inner_->step(remaining);
        if (!stillRunning(run)) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->startWithTarget(target_);
        remaining = left;
    }
}

void Repeat::update(float t) {
    if (done_) return;
    const double goal = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double delta = goal - elapsed_;
    if (delta > 0.0 || t >= 1.0f) step(std::max(delta, 0.0));
}

ActionInterval* Repeat::runningLeaf() {
    if (!active_ || done_ || !inner_ || times_ == 0) return nullptr;
    return inner_->runningLeaf();
}

void Repeat::catchUp(double lag) {
    elapsed_ += lag;
    if (inner_) inner_->catchUp(lag);
}

ActionPtr Repeat::clone() const {
    auto r = std::make_shared<Repeat>(inner_ ? inner_->cloneFinite() : nullptr, times_);
    r->setTag(tag_);
    return r;
}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr action) {
    return std::make_shared<RepeatForever>(std::move(action));
}
// The duration of 0 means a parent sequence adds nothing for this child to its total, yet it will
// not get past it, since done_ stays false.
RepeatForever::RepeatForever(FiniteTimeActionPtr action) : ActionInterval(0.0), inner_(std::move(action)) {
    ownStep_ = true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->isActive()) inner_->stop();
    Action::stop();
}

double RepeatForever::step(double dt) {
    const unsigned run = run_;
    if (!inner_) return 0.0;
    elapsed_ += dt;
    double remaining = dt;
    for (;;) {
        const double left = inner_->step(remaining);
        if (!stillRunning(run)) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        // The restart comes before the check below, so the inner action is ready for the next step
        // whichever way the loop goes on. Without that check, an inner action that uses no time
        // would hand back the same leftover and the loop would not end.
        inner_->startWithTarget(target_);
        // A run that takes no time happens once per step.
        if (inner_->getDurationExact() <= kTimeEpsilon) return 0.0;
        remaining = left;
    }
}

ActionInterval* RepeatForever::runningLeaf() {
    if (!active_ || !inner_) return nullptr;
    return inner_->runningLeaf();
}

void RepeatForever::catchUp(double lag) {
    elapsed_ += lag;
    if (inner_) inner_->catchUp(lag);
}

ActionPtr RepeatForever::clone() const {
    auto r = std::make_shared<RepeatForever>(inner_ ? inner_->cloneFinite() : nullptr);
    r->setTag(tag_);
    return r;
}

} // namespace engine
