#pragma once

#include "engine/core/ActionBase.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Actions made of others: sequences, spawns and repeats.
namespace engine {

namespace detail {
inline void collectActions(std::vector<FiniteTimeActionPtr>&) {}
template <class First, class... Rest>
void collectActions(std::vector<FiniteTimeActionPtr>& out, First&& first, Rest&&... rest) {
    FiniteTimeActionPtr a = std::forward<First>(first); // null / nullptr entries are skipped
    if (a) out.push_back(std::move(a));
    collectActions(out, std::forward<Rest>(rest)...);
}
} // namespace detail

// Runs its children one after another. Time left over when a child finishes goes to the next child
// in the same step, so long chains stay exact; instant children run when reached.
class Sequence : public ActionInterval {
public:
    template <class... A> static std::shared_ptr<Sequence> create(A&&... actions) {
        std::vector<FiniteTimeActionPtr> list;
        detail::collectActions(list, std::forward<A>(actions)...);
        return createWithVector(std::move(list));
    }
    static std::shared_ptr<Sequence> createWithVector(std::vector<FiniteTimeActionPtr> actions);
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    // Seeks forward to t * duration (used when eased).
    void update(float t) override;
    ActionPtr clone() const override;
    ActionInterval* runningLeaf() override;
    void catchUp(double lag) override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::size_t index_ = 0;
    FiniteTimeAction* current_ = nullptr; // actions_[index_], null past the end
    bool childStarted_ = false;
};

// A delay, then a call: the sequence of a `DelayTime` of `seconds` and a `CallFunc`, made in one go,
// so it steps, stops, clones and nests exactly as that sequence does (a 0-s delay calls on the next
// step; stopping it first means no call). `node->runAction(DelayedCall::create(0.5f, callback))`.
class DelayedCall {
public:
    static std::shared_ptr<Sequence> create(float seconds, std::function<void()> callback);
};

// Runs its children at the same time; finishes with its longest child.
class Spawn : public ActionInterval {
public:
    template <class... A> static std::shared_ptr<Spawn> create(A&&... actions) {
        std::vector<FiniteTimeActionPtr> list;
        detail::collectActions(list, std::forward<A>(actions)...);
        return createWithVector(std::move(list));
    }
    static std::shared_ptr<Spawn> createWithVector(std::vector<FiniteTimeActionPtr> actions);
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    void update(float t) override;
    ActionPtr clone() const override;
    // Itself when every child still running steps by its own clock and one of them is the longest:
    // they started with the spawn and took the same steps, so the spawn ends exactly when its own
    // clock reaches its duration.
    ActionInterval* runningLeaf() override;

private:
    FiniteTimeAction* child(std::size_t i) const { return i < kHeld ? held_[i] : actions_[i].get(); }
    double stepEach(double dt);

    std::vector<FiniteTimeActionPtr> actions_;
    // The first children again, inside the spawn itself: every step reads them, and this spares it
    // a trip to the list's memory.
    static constexpr std::size_t kHeld = 4;
    std::array<FiniteTimeAction*, kHeld> held_{};
    // All children are held and are leaf interval actions (they never override step()).
    bool leavesOnly_ = false;
};

// Runs its inner action `times` times back to back (time carried between runs).
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
    Repeat(FiniteTimeActionPtr action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    void update(float t) override;
    ActionPtr clone() const override;
    ActionInterval* runningLeaf() override;
    void catchUp(double lag) override;

private:
    FiniteTimeActionPtr inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
};

// Runs its inner action again and again; never finishes (it is never done). An inner action
// without duration runs once per step.
class RepeatForever : public ActionInterval {
public:
    static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr action);
    explicit RepeatForever(FiniteTimeActionPtr action);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    void update(float) override {}
    ActionPtr clone() const override;
    ActionInterval* runningLeaf() override;
    void catchUp(double lag) override;

private:
    FiniteTimeActionPtr inner_;
};

} // namespace engine
