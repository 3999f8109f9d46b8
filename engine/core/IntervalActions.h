#pragma once

#include "engine/core/ActionBase.h"

#include <cstdint>
#include <memory>

// Actions spread over their duration: moves, jumps, scales, turns, fades, Bezier paths, delays.
namespace engine {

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

} // namespace engine
