#pragma once

#include "engine/core/Types.h"

#include <functional>
#include <memory>
#include <vector>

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

    // Between startWithTarget and stop.
    bool isActive() const { return active_; }
    Node* getTarget() const { return target_; }
    // The node the action was originally started on (kept after stop).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Action(const Action& other) : tag_(other.tag_) {}

    // For composites: true while the run that started with `run` goes on (not stopped, not
    // restarted from inside one of its own callbacks).
    bool stillRunning(unsigned run) const { return active_ && run_ == run; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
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
    double getElapsed() const { return elapsed_; }
    ActionIntervalPtr cloneInterval() const { return std::static_pointer_cast<ActionInterval>(clone()); }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    ActionInterval(const ActionInterval&) = default;

    double elapsed_ = 0.0;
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

// ---- Interval actions ----------------------------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, const Vec2& position);
    MoveTo(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    Vec2 start_;
    Vec2 end_;
    Vec2 delta_;
    bool relative_ = false;
};

class MoveBy : public MoveTo {
public:
    static std::shared_ptr<MoveBy> create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& delta);
    ActionPtr clone() const override;
};

// Parabolic jumps: `jumps` arcs of `height` while moving to the end point.
class JumpTo : public ActionInterval {
public:
    static std::shared_ptr<JumpTo> create(float duration, const Vec2& position, float height, int jumps);
    JumpTo(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    Vec2 start_;
    Vec2 end_;
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    bool relative_ = false;
};

class JumpBy : public JumpTo {
public:
    static std::shared_ptr<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy(float duration, const Vec2& delta, float height, int jumps);
    ActionPtr clone() const override;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_ = 1.0f, endY_ = 1.0f;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float scale);
    static std::shared_ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
    ScaleBy(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ActionPtr clone() const override;

private:
    float byX_ = 1.0f, byY_ = 1.0f;
};

// Turns from the rotation at start to `degrees` by plain interpolation (no shortest path).
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    float start_ = 0.0f;
    float end_ = 0.0f;
    float delta_ = 0.0f;
    bool relative_ = false;
};

// Turns by `degrees` (positive clockwise); ends at exactly start + degrees.
class RotateBy : public RotateTo {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    ActionPtr clone() const override;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

// Fades to exactly 255.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    ActionPtr clone() const override;
};

// Fades to exactly 0.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    ActionPtr clone() const override;
};

// Cubic Bezier path from the position at start through two control points to the end point
// (control points and end are absolute positions in the parent's space).
class BezierTo : public ActionInterval {
public:
    struct Config {
        Vec2 controlPoint1;
        Vec2 controlPoint2;
        Vec2 endPosition;
    };
    static std::shared_ptr<BezierTo> create(float duration, const Config& config);
    BezierTo(float duration, const Config& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    Config config_;
    Vec2 start_;
};

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
    ActionPtr clone() const override;
};

// ---- Instant actions -----------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> callback);
    explicit CallFunc(std::function<void()> callback) : callback_(std::move(callback)) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    std::function<void()> callback_;
};

// Same as CallFunc; the callback gets the target node.
class CallFuncN : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> callback);
    explicit CallFuncN(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    std::function<void(Node*)> callback_;
};

class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(const Vec2& position);
    explicit Place(const Vec2& position) : position_(position) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    void execute() override;
    ActionPtr clone() const override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    void execute() override;
    ActionPtr clone() const override;
};

// Removes the target from its parent (with cleanup by default). The node stays valid until the
// end of the frame.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    bool cleanup_ = true;
};

// ---- Composites ----------------------------------------------------------------------------------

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

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::size_t index_ = 0;
    FiniteTimeAction* current_ = nullptr; // actions_[index_], null past the end
    bool childStarted_ = false;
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

private:
    std::vector<FiniteTimeActionPtr> actions_;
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

private:
    FiniteTimeActionPtr inner_;
};

// ---- Eases ---------------------------------------------------------------------------------------

// Wraps an interval action and reshapes its progress. At t == 1 the inner action always gets
// exactly 1 (its exact end value).
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reshaped progress for t in 0..1.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionIntervalPtr inner);
    ActionEase(const ActionEase& other);

    ActionIntervalPtr inner_;
};

class EaseBackIn : public ActionEase {
public:
    static std::shared_ptr<EaseBackIn> create(ActionIntervalPtr action);
    explicit EaseBackIn(ActionIntervalPtr action) : ActionEase(std::move(action)) {}
    float ease(float t) const override;
    ActionPtr clone() const override;
};

class EaseBackOut : public ActionEase {
public:
    static std::shared_ptr<EaseBackOut> create(ActionIntervalPtr action);
    explicit EaseBackOut(ActionIntervalPtr action) : ActionEase(std::move(action)) {}
    float ease(float t) const override;
    ActionPtr clone() const override;
};

class EaseElasticOut : public ActionEase {
public:
    static std::shared_ptr<EaseElasticOut> create(ActionIntervalPtr action, float period = 0.3f);
    EaseElasticOut(ActionIntervalPtr action, float period);
    float ease(float t) const override;
    ActionPtr clone() const override;
    float getPeriod() const { return period_; }

private:
    float period_ = 0.3f;
};

class EaseBounceIn : public ActionEase {
public:
    static std::shared_ptr<EaseBounceIn> create(ActionIntervalPtr action);
    explicit EaseBounceIn(ActionIntervalPtr action) : ActionEase(std::move(action)) {}
    float ease(float t) const override;
    ActionPtr clone() const override;
};

class EaseBounceOut : public ActionEase {
public:
    static std::shared_ptr<EaseBounceOut> create(ActionIntervalPtr action);
    explicit EaseBounceOut(ActionIntervalPtr action) : ActionEase(std::move(action)) {}
    float ease(float t) const override;
    ActionPtr clone() const override;
};

// Progress = the cubic (1-t)^3 p0 + 3 t (1-t)^2 p1 + 3 t^2 (1-t) p2 + t^3 p3 (so with p0 = 0.5 the
// progress is already 0.5 at t = 0); exactly 1 at the end.
class EaseBezierAction : public ActionEase {
public:
    static std::shared_ptr<EaseBezierAction> create(ActionIntervalPtr action);
    explicit EaseBezierAction(ActionIntervalPtr action) : ActionEase(std::move(action)) {}
    void setBezierParamer(float p0, float p1, float p2, float p3);
    void setBezierParameters(float p0, float p1, float p2, float p3) { setBezierParamer(p0, p1, p2, p3); }
    float ease(float t) const override;
    ActionPtr clone() const override;

private:
    float p0_ = 0.0f, p1_ = 0.0f, p2_ = 1.0f, p3_ = 1.0f;
};

// ---- Ease formulas (t in 0..1), shared with other engine code --------------------------------------
namespace ease {
float backIn(float t);
float backOut(float t);
float elasticOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float cubicBezier(float t, float p0, float p1, float p2, float p3);
} // namespace ease

} // namespace engine
