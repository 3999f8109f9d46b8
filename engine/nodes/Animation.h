#pragma once

#include "engine/core/Action.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation;
class Sprite;
using AnimationPtr = std::shared_ptr<Animation>;

// A frame animation: a list of image names shown one after another, `delay` seconds each, the
// whole list `loops` times.
class Animation {
public:
    static AnimationPtr create();
    static AnimationPtr create(std::vector<std::string> frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrameWithFile(const std::string& imageName) { frames_.push_back(imageName); }
    void addSpriteFrameWithFileName(const std::string& imageName) { addSpriteFrameWithFile(imageName); }
    const std::vector<std::string>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delay_ = seconds < 0.0f ? 0.0f : seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite gets back the image it had before the animation when the animation ends
    // or is stopped.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // One pass over the frames.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<std::string> frames_;
    float delay_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an Animation on a Sprite: at time t after its start the sprite shows frame
// floor(t / delay) (counted over all loops, each loop starting again at the first frame); at the
// end it shows the last frame. Any other target is left alone. Under RepeatForever it starts again
// at the first frame after the last one.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(AnimationPtr animation);
    explicit Animate(AnimationPtr animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

    const AnimationPtr& getAnimation() const { return animation_; }
    // Index into the animation's frames of the frame shown last (-1 before the first step).
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    AnimationPtr animation_;
    std::string originalImage_;
    int currentFrame_ = -1;
    // The target as a sprite (null for any other node), found once when the animation starts.
    Sprite* sprite_ = nullptr;
    // The sprite's texture changes when this animation last looked at it.
    std::uint64_t seenChanges_ = 0;
};

} // namespace engine
