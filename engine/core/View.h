#pragma once

#include "engine/core/Types.h"

#include <memory>
#include <string>

namespace engine {

enum class ResolutionPolicy {
    ExactFit, // each axis stretched on its own to fill the frame
    NoBorder,
    ShowAll,
};

// The window (or its headless stand-in): a name, a frame size in pixels and a design resolution.
// Frame pixels have their origin at the top-left, y down; design space has its origin at the
// bottom-left, y up. With ExactFit, design x = pixel x * designWidth / frameWidth and design y =
// (frameHeight - pixel y) * designHeight / frameHeight.
class View {
public:
    static std::unique_ptr<View> create(const std::string& name);
    static std::unique_ptr<View> create(const std::string& name, const Size& frameSize);
    // Frame size that views created without one get (a host setting; 1024 x 768 by default).
    static void setDefaultFrameSize(const Size& size);
    static Size getDefaultFrameSize();

    View(std::string name, const Size& frameSize);

    const std::string& getName() const { return name_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Pixels per design unit on each axis.
    float getScaleX() const;
    float getScaleY() const;
    // Visible part of design space (all of it for ExactFit).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Vec2 frameToDesign(const Vec2& pixel) const;
    Vec2 designToFrame(const Vec2& design) const;

    void setFrameStatsShown(bool shown) { statsShown_ = shown; }
    bool isFrameStatsShown() const { return statsShown_; }

private:
    std::string name_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    bool statsShown_ = false;
};

} // namespace engine
