#pragma once

#include "engine/core/ActionBase.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

// Actions spread over their duration: moves, jumps, scales, turns, fades, Bezier paths, delays.
namespace engine {

// What an action over one property of its node reads when it starts and writes on every step.
struct PositionProperty {
    using Value = Vec2;
    static Vec2 get(const Node& node) { return node.getPosition(); }
    static void set(Node& node, const Vec2& position) { node.setPosition(position); }
};

// The x and y scales.
struct ScaleProperty {
    using Value = Vec2;
    static Vec2 get(const Node& node) { return {node.getScaleX(), node.getScaleY()}; }
    static void set(Node& node, const Vec2& scale) { node.setScale(scale.x, scale.y); }
};

struct RotationProperty {
    using Value = float;
    static float get(const Node& node) { return node.getRotation(); }
    static void set(Node& node, float degrees) { node.setRotation(degrees); }
};

// Carried as a float and truncated when written (floor of a value kept in 0..255).
struct OpacityProperty {
    using Value = float;
    static float get(const Node& node) { return static_cast<float>(node.getOpacity()); }
    static void set(Node& node, float opacity) {
        node.setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.0f, 255.0f)));
    }
};

// Where an action over a property ends: at the value given (To), the value given away from where
// it starts (By), or at its start value times the factors given, x and y apart (Times).
enum class Toward { To, By, Times };

// An interval action over one property of its node. On start it reads the property and finds its
// end (see Toward); each step writes `at(t)`, the straight line from start to end unless `Derived`
// hides `at` with a path of its own (jumps, curves), and exactly the end at t == 1. `Derived` is
// the action's own class, which create and clone make.
template <class Derived, class Property, Toward How> class PropertyAction : public ActionInterval {
public:
    using Value = typename Property::Value;

    static std::shared_ptr<Derived> create(float duration, const Value& value) {
        return std::make_shared<Derived>(duration, value);
    }
    PropertyAction(float duration, const Value& value) : ActionInterval(duration), given_(value) {}

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = Property::get(*target);
        if constexpr (How == Toward::To) {
            end_ = given_;
            delta_ = end_ - start_;
        } else if constexpr (How == Toward::By) {
            end_ = start_ + given_;
            delta_ = given_;
        } else {
            end_ = Value(start_.x * given_.x, start_.y * given_.y);
            delta_ = end_ - start_;
        }
    }
    void update(float t) override {
        if (!target_) return;
        Property::set(*target_, t == 1.0f ? end_ : static_cast<const Derived&>(*this).at(t));
    }
    ActionPtr clone() const override { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }

    // Where the action is at progress t short of its end (an ease may pass t outside 0..1).
    Value at(float t) const { return start_ + delta_ * t; }

protected:
    Value given_;
    Value start_{};
    Value end_{};
    Value delta_{};
};

class MoveTo : public PropertyAction<MoveTo, PositionProperty, Toward::To> {
public:
    using PropertyAction::PropertyAction;
};

class MoveBy : public PropertyAction<MoveBy, PositionProperty, Toward::By> {
public:
    using PropertyAction::PropertyAction;
};

// Parabolic jumps: `jumps` arcs of `height` while moving to the end point.
template <class Derived, Toward How>
class JumpAction : public PropertyAction<Derived, PositionProperty, How> {
public:
    static std::shared_ptr<Derived> create(float duration, const Vec2& value, float height, int jumps) {
        return std::make_shared<Derived>(duration, value, height, jumps);
    }
    JumpAction(float duration, const Vec2& value, float height, int jumps)
        : PropertyAction<Derived, PositionProperty, How>(duration, value), height_(height),
          jumps_(std::max(0, jumps)) {}

    Vec2 at(float t) const {
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float y = height_ * 4.0f * frac * (1.0f - frac) + this->delta_.y * t;
        return this->start_ + Vec2(this->delta_.x * t, y);
    }

protected:
    float height_ = 0.0f;
    int jumps_ = 1;
};

class JumpTo : public JumpAction<JumpTo, Toward::To> {
public:
    using JumpAction::JumpAction;
};

class JumpBy : public JumpAction<JumpBy, Toward::By> {
public:
    using JumpAction::JumpAction;
};

// Uniform or x / y apart.
template <class Derived, Toward How> class ScaleAction : public PropertyAction<Derived, ScaleProperty, How> {
public:
    static std::shared_ptr<Derived> create(float duration, float scale) {
        return std::make_shared<Derived>(duration, scale, scale);
    }
    static std::shared_ptr<Derived> create(float duration, float scaleX, float scaleY) {
        return std::make_shared<Derived>(duration, scaleX, scaleY);
    }
    ScaleAction(float duration, float scaleX, float scaleY)
        : PropertyAction<Derived, ScaleProperty, How>(duration, Vec2(scaleX, scaleY)) {}
};

class ScaleTo : public ScaleAction<ScaleTo, Toward::To> {
public:
    using ScaleAction::ScaleAction;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleAction<ScaleBy, Toward::Times> {
public:
    using ScaleAction::ScaleAction;
};

// Turns from the rotation at start to `degrees` by plain interpolation (no shortest path).
class RotateTo : public PropertyAction<RotateTo, RotationProperty, Toward::To> {
public:
    using PropertyAction::PropertyAction;
};

// Turns by `degrees` (positive clockwise); ends at exactly start + degrees.
class RotateBy : public PropertyAction<RotateBy, RotationProperty, Toward::By> {
public:
    using PropertyAction::PropertyAction;
};

// Truncated on the way: a fade in stays below 255 until it ends, a fade out leaves 255 on its first
// step.
class FadeTo : public PropertyAction<FadeTo, OpacityProperty, Toward::To> {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity) {
        return std::make_shared<FadeTo>(duration, opacity);
    }
    FadeTo(float duration, uint8_t opacity) : PropertyAction(duration, static_cast<float>(opacity)) {}
};

// Fades to exactly 255.
class FadeIn : public PropertyAction<FadeIn, OpacityProperty, Toward::To> {
public:
    static std::shared_ptr<FadeIn> create(float duration) { return std::make_shared<FadeIn>(duration); }
    explicit FadeIn(float duration) : PropertyAction(duration, 255.0f) {}
};

// Fades to exactly 0.
class FadeOut : public PropertyAction<FadeOut, OpacityProperty, Toward::To> {
public:
    static std::shared_ptr<FadeOut> create(float duration) { return std::make_shared<FadeOut>(duration); }
    explicit FadeOut(float duration) : PropertyAction(duration, 0.0f) {}
};

// Cubic Bezier path from the position at start through two control points to the end point
// (control points and end are absolute positions in the parent's space).
class BezierTo : public PropertyAction<BezierTo, PositionProperty, Toward::To> {
public:
    struct Config {
        Vec2 controlPoint1;
        Vec2 controlPoint2;
        Vec2 endPosition;
    };
    static std::shared_ptr<BezierTo> create(float duration, const Config& config) {
        return std::make_shared<BezierTo>(duration, config);
    }
    BezierTo(float duration, const Config& config)
        : PropertyAction(duration, config.endPosition), config_(config) {}
    Vec2 at(float t) const;

protected:
    Config config_;
};

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
    ActionPtr clone() const override;
};

} // namespace engine
