/*
 * Converts between window pixels and design units under a resolution policy. The scale getters
 * reduce the frame-to-design ratios to one scale per axis, and the visible area and both point
 * conversions are computed from those on each call, so a new frame size or policy takes effect at
 * once. The design area is centred in the frame.
 */
#include "engine/core/View.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
Size g_defaultFrameSize(kDesignWidth, kDesignHeight);
}

std::unique_ptr<View> View::create(const std::string& name) {
    return create(name, g_defaultFrameSize);
}

std::unique_ptr<View> View::create(const std::string& name, const Size& frameSize) {
    return std::make_unique<View>(name, frameSize);
}

void View::setDefaultFrameSize(const Size& size) {
    // Views copy the size when created, so existing ones keep theirs.
    g_defaultFrameSize = size;
}
Size View::getDefaultFrameSize() {
    return g_defaultFrameSize;
}

View::View(std::string name, const Size& frameSize)
    : name_(std::move(name)), frameSize_(frameSize), designSize_(kDesignWidth, kDesignHeight) {}

void View::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A rejected size leaves both the old design size and the old policy in place.
    if (width <= 0.0f || height <= 0.0f) return;
    designSize_ = Size(width, height);
    policy_ = policy;
}

namespace {
// One axis's scale under the policy, from the frame-to-design ratios of both axes: ExactFit
// stretches each axis on its own, NoBorder fills the frame (the larger ratio), ShowAll fits in it
// (the smaller).
float PolicyScale(ResolutionPolicy policy, float own, float sx, float sy) {
    switch (policy) {
    case ResolutionPolicy::ExactFit:
        return own;
    case ResolutionPolicy::NoBorder:
        return std::max(sx, sy);
    case ResolutionPolicy::ShowAll:
        return std::min(sx, sy);
    }
    return own;
}
} // namespace

float View::getScaleX() const {
    if (designSize_.width <= 0.0f) return 1.0f;
    const float sx = frameSize_.width / designSize_.width;
    return PolicyScale(policy_, sx, sx, frameSize_.height / designSize_.height);
}

float View::getScaleY() const {
    if (designSize_.height <= 0.0f) return 1.0f;
    const float sy = frameSize_.height / designSize_.height;
    return PolicyScale(policy_, sy, frameSize_.width / designSize_.width, sy);
}

Size View::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    // A 1920 x 1080 frame over a 1024 x 768 design scales by 1.875, so 1024 x 576 units are
    // visible.
    return Size(std::min(designSize_.width, frameSize_.width / getScaleX()),
                std::min(designSize_.height, frameSize_.height / getScaleY()));
}

Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    // The cropped part is split evenly: 576 visible units of 768 put the origin at y = 96.
    return Vec2((designSize_.width - visible.width) * 0.5f, (designSize_.height - visible.height) * 0.5f);
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    const float sx = getScaleX(), sy = getScaleY();
    // A frame without width or height can give a zero scale, which must not reach the division
    // below.
    if (sx == 0.0f || sy == 0.0f) return Vec2();
    // Letterbox offsets (zero for ExactFit).
    const float ox = (frameSize_.width - designSize_.width * sx) * 0.5f;
    // Offsets are negative where NoBorder crops: 1080 - 768 * 1.875 = -360, so oy is -180. ShowAll
    // scales the same frame by 1.40625 and gets ox = 240.
    const float oy = (frameSize_.height - designSize_.height * sy) * 0.5f;
    // Subtracting from the frame height flips y: in the NoBorder case, pixel y 1080 gives 180 /
    // 1.875 = 96, the visible bottom.
    return Vec2((pixel.x - ox) / sx, (frameSize_.height - pixel.y - oy) / sy);
}

Vec2 View::designToFrame(const Vec2& design) const {
    const float sx = getScaleX(), sy = getScaleY();
    const float ox = (frameSize_.width - designSize_.width * sx) * 0.5f;
    const float oy = (frameSize_.height - designSize_.height * sy) * 0.5f;
    return Vec2(design.x * sx + ox, frameSize_.height - (design.y * sy + oy));
}

} // namespace engine
