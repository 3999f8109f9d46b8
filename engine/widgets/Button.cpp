/*
 * Turns a touch into button callbacks and works out the image and scale to show meanwhile. A
 * claimed touch runs from onTouchBegan through its moves to onTouchEnded or onTouchCancelled,
 * where release() clears the state. The nearest enclosing scroll view, if it can receive touches,
 * is told of the same touch from the start. Once it reports a drag, the callback gets Cancelled
 * and later events go to the view alone.
 */
#include "engine/widgets/Button.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

Button* Button::create() {
    return makeInit<Button>();
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    return makeInit<Button>(normalImage, pressedImage, disabledImage);
}

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    touchEnabled_ = true;
}

bool Button::init() {
    return init("", "", "");
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage) {
    loadTextures(normalImage, pressedImage, disabledImage);
    createTouchListener();
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage) {
    loadTextureNormal(normalImage);
    pressedImage_ = pressedImage;
    disabledImage_ = disabledImage;
}

void Button::loadTextureNormal(const std::string& image) {
    normalImage_ = image;
    // No image means a zero size, without a catalogue lookup.
    setContentSize(image.empty() ? Size() : AssetCatalogue::instance().imageSize(image));
}

const std::string& Button::getCurrentImage() const {
    if (!enabled_ && !disabledImage_.empty()) return disabledImage_;
    if (enabled_ && isHighlighted() && !pressedImage_.empty()) return pressedImage_;
    return normalImage_;
}

ScrollView* Button::enclosingView() const {
    for (Node* node = getParent(); node != nullptr; node = node->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(node)) return view;
    return nullptr;
}

void Button::setHighlighted(bool inside) {
    inside_ = inside;
    if (!zoomOnPress_) return;
    // onTouchMoved comes here on each movement, so zoomed_ makes the zoom apply once: with
    // zoomScale_ 0.1 a scale of 1 becomes 1.1 and stays there, where a second pass would give
    // 1.21.
    if (inside && !zoomed_) {
        baseScaleX_ = getScaleX();
        baseScaleY_ = getScaleY();
        setScale(baseScaleX_ * (1.0f + zoomScale_), baseScaleY_ * (1.0f + zoomScale_));
        zoomed_ = true;
    } else if (!inside && zoomed_) {
        setScale(baseScaleX_, baseScaleY_);
        zoomed_ = false;
    }
}

void Button::release() {
    setHighlighted(false);
    pressed_ = false;
    view_ = nullptr;
    takenOver_ = false;
}

void Button::notify(TouchEventType type) {
    if (callback_) callback_(this, type);
}

bool Button::onTouchBegan(Touch& touch) {
    if (!canReceiveTouches() || !hitTest(touch.getLocation())) return false;
    pressed_ = true;
    takenOver_ = false;
    setHighlighted(true);
    view_ = enclosingView();
    if (view_ != nullptr && view_->canReceiveTouches()) {
        view_->interceptTouchBegan(touch);
    } else {
        view_ = nullptr;
    }
    notify(TouchEventType::Began);
    return true;
}

void Button::onTouchMoved(Touch& touch) {
    if (!pressed_) return;
    if (takenOver_) {
        // takenOver_ is set only where view_ is not null, so view_ needs no check here.
        view_->interceptTouchMoved(touch);
        return;
    }
    if (view_ != nullptr && view_->interceptTouchMoved(touch)) {
        takenOver_ = true;
        setHighlighted(false);
        notify(TouchEventType::Cancelled);
        return;
    }
    setHighlighted(hitTest(touch.getLocation()));
    notify(TouchEventType::Moved);
}

void Button::onTouchEnded(Touch& touch) {
    if (!pressed_) return;
    // Read these before release(), which clears view_ and takenOver_; the hit test also has to run
    // before the zoom is undone.
    ScrollView* view = view_;
    const bool takenOver = takenOver_;
    const bool inside = hitTest(touch.getLocation());
    release();
    if (view != nullptr) view->interceptTouchEnded(touch);
    // A drag that was taken over has already sent Cancelled, so no second closing event follows.
    if (!takenOver) notify(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::onTouchCancelled(Touch& touch) {
    if (!pressed_) return;
    ScrollView* view = view_;
    const bool takenOver = takenOver_;
    release();
    if (view != nullptr) view->interceptTouchCancelled(touch);
    if (!takenOver) notify(TouchEventType::Cancelled);
}

} // namespace engine
