/*
 * Steps a sprite through a list of image names in time with an interval action. An Animation holds
 * the names, delay and loop count, and Animate reads them in update() to pick the frame. The
 * running time is computed once, when the action is built, so later changes to the Animation do
 * not recompute it.
 */
#include "engine/nodes/Animation.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationPtr Animation::create() {
    return std::make_shared<Animation>();
}

AnimationPtr Animation::create(std::vector<std::string> frames, float delayPerUnit, unsigned loops) {
    auto animation = std::make_shared<Animation>();
    animation->frames_ = std::move(frames);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

namespace {
double totalDuration(const AnimationPtr& animation) {
    if (!animation) return 0.0;
    return static_cast<double>(animation->getDelayPerUnit()) *
           static_cast<double>(animation->getFrames().size()) * static_cast<double>(animation->getLoops());
}
} // namespace

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) {
    return std::make_shared<Animate>(std::move(animation));
}

// The base is initialised first, so the duration is read before the pointer is moved from.
Animate::Animate(AnimationPtr animation)
    : ActionInterval(totalDuration(animation)), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    currentFrame_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (sprite_ != nullptr) originalImage_ = sprite_->getImageName();
}

void Animate::stop() {
    // The image goes back before the base class stops, while getTarget() can still supply the
    // sprite.
    if (animation_ && animation_->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setTexture(originalImage_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = getTarget() != nullptr ? sprite_ : nullptr;
    if (sprite == nullptr || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const std::size_t count = frames.size();
    const std::size_t total = count * std::max(1u, animation_->getLoops());
    // The last frame is the answer at the end and for a zero delay, which must not reach the
    // division below.
    std::size_t shown = total - 1;
    const double delay = animation_->getDelayPerUnit();
    if (t < 1.0f && delay > 0.0) {
        // The elapsed time is exact; t (a float) is used only when an ease reshaped the progress.
        const double byProgress = static_cast<double>(t) * getDurationExact();
        const double time = std::abs(byProgress - getElapsed()) <= 1e-4 * std::max(1.0, getDurationExact())
                                ? getElapsed()
                                : byProgress;
        // The epsilon keeps a time a hair short of a boundary from showing the previous frame.
        // With 4 frames, 2 loops and a delay of 0.1, time 0.55 gives index 5, which is frame 1 of
        // the second loop.
        const double index = std::floor((std::max(0.0, time) + kTimeEpsilon) / delay);
        shown = std::min(total - 1, static_cast<std::size_t>(index));
    }
    const int frame = static_cast<int>(shown % count);
    // The same frame as last time shows already unless someone swapped the image since.
    if (frame != currentFrame_ ||
        (sprite->textureChanges() != seenChanges_ && sprite->getImageName() != frames[frame]))
        sprite->setTexture(frames[frame]);
    // Read after setTexture(), so that this action's own change is not taken for someone else's.
    seenChanges_ = sprite->textureChanges();
    currentFrame_ = frame;
}

ActionPtr Animate::clone() const {
    return std::make_shared<Animate>(*this);
}

} // namespace engine
