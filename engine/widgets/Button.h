#pragma once

#include "engine/widgets/Widget.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class ScrollView;

// A push button with a normal, an optional pressed and an optional disabled image.
//
// The content size is the normal image's size (asset catalogue); the anchor is the centre. It shows
// the disabled image while it is not enabled (the normal one when it has no disabled image), and
// the pressed image while it is held down inside (if it has one).
//
// Touches: the button registers its own one-by-one touch listener, which swallows the touches it
// claims. It claims a touch that begins on it while it can receive touches (Widget rules: enabled,
// touch-enabled, visible, no disabling container). The callback then gets Began; Moved for each
// movement; at the release Ended when the touch is released on the button, Cancelled when it is
// released off it or the touch is cancelled. With zoom-on-press the button is scaled up by
// (1 + zoom scale) while the touch is down on it and goes back to its scale when the touch leaves
// it or ends.
//
// Inside a scroll or page view, a drag that starts on a button and moves past the view's drag
// threshold along its scroll direction is taken over by the view: the button gets Cancelled and the
// view scrolls.
class Button : public Widget {
public:
    using TouchCallback = std::function<void(Button*, TouchEventType)>;

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");

    Button();
    const char* typeName() const override { return "Button"; }
    bool init() override;
    bool init(const std::string& normalImage, const std::string& pressedImage,
              const std::string& disabledImage);

    void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                      const std::string& disabledImage);
    // Sets the normal image and takes its size as the content size.
    void loadTextureNormal(const std::string& image);
    void loadTexturePressed(const std::string& image) { pressedImage_ = image; }
    void loadTextureDisabled(const std::string& image) { disabledImage_ = image; }
    const std::string& getNormalImage() const { return normalImage_; }
    const std::string& getPressedImage() const { return pressedImage_; }
    const std::string& getDisabledImage() const { return disabledImage_; }
    // The image on show now.
    const std::string& getCurrentImage() const;

    void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    // A touch is down on the button and inside it.
    bool isHighlighted() const { return pressed_ && inside_; }
    // A touch claimed by the button is in progress.
    bool isPressed() const { return pressed_; }

private:
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void setHighlighted(bool inside);
    void release();
    void notify(TouchEventType type);
    ScrollView* enclosingView() const;

    std::string normalImage_;
    std::string pressedImage_;
    std::string disabledImage_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    TouchCallback callback_;

    bool pressed_ = false;
    bool inside_ = false;
    bool zoomed_ = false;
    float baseScaleX_ = 1.0f;
    float baseScaleY_ = 1.0f;
    // The view that may take the drag over, and whether it did.
    ScrollView* view_ = nullptr;
    bool takenOver_ = false;
};

} // namespace engine
