#pragma once

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

#include <memory>
#include <string>

namespace engine {

// A sprite shown in part: a bar that grows along an axis, or a radial sweep.
//
// Bar: with progress p = percentage / 100, each axis shows a span of length
// (1 - rate) + p * rate (rate = the bar change rate on that axis) placed around the midpoint and
// pushed inside 0..1. So midpoint (0, 0.5) and rate (1, 0) fill left to right, midpoint (0, 0) and
// rate (0, 1) from the bottom, midpoint (0, 1) and rate (0, 1) from the top.
// Radial: a sweep of p * 360 degrees about the midpoint, clockwise from twelve o'clock, or
// counter-clockwise when the direction is reversed.
//
// The percentage is a float clamped to 0..100. The content size is the sprite's; the anchor starts
// at the centre. The timer keeps its sprite (retained) but not as a child.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    // Convenience: a timer over a new sprite of the image.
    static ProgressTimer* create(const std::string& imageName);

    ProgressTimer();
    ~ProgressTimer() override;
    using Node::init;
    const char* typeName() const override { return "ProgressTimer"; }
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    // Swaps the sprite's image and takes its size.
    void setTexture(const std::string& imageName);
    void setSpriteFrame(const std::string& imageName) { setTexture(imageName); }
    const std::string& getImageName() const;

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    bool isReverseDirection() const { return reverse_; }

    // Bar type: the shown part of the content rectangle, in the node's own space.
    Rect getBarRect() const;
    // Radial type: the swept angle in degrees, positive clockwise (negative when reversed).
    float getSweepDegrees() const;

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

// Runs a progress timer's percentage from its value at start to `to`.
class ProgressTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressTo> create(float duration, float to);
    ProgressTo(float duration, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

protected:
    float from_ = 0.0f;
    float to_ = 0.0f;
};

// Runs a progress timer's percentage from `from` to `to`.
class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(float duration, float from, float to);
    ProgressFromTo(float duration, float from, float to);
    void update(float t) override;
    ActionPtr clone() const override;

private:
    float from_ = 0.0f;
    float to_ = 0.0f;
};

} // namespace engine
