/*
 * One-shot actions whose whole effect lies in execute: they run a stored callback or change the
 * node in target_. The node actions do nothing without a target, and clone copies the whole
 * object, settings and base state included.
 */
#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> callback) {
    return std::make_shared<CallFunc>(std::move(callback));
}
void CallFunc::execute() {
    // Calling an empty std::function would throw, so an empty callback makes this a step that does
    // nothing.
    if (callback_) callback_();
}
ActionPtr CallFunc::clone() const {
    // The copy has its own callback object, but pointers and references captured in it still lead
    // to the same data.
    return std::make_shared<CallFunc>(*this);
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> callback) {
    return std::make_shared<CallFuncN>(std::move(callback));
}
void CallFuncN::execute() {
    // Unlike the node actions below, this runs even when target_ is null and passes the null on.
    if (callback_) callback_(target_);
}
ActionPtr CallFuncN::clone() const {
    return std::make_shared<CallFuncN>(*this);
}

std::shared_ptr<Place> Place::create(const Vec2& position) {
    return std::make_shared<Place>(position);
}
void Place::execute() {
    if (target_) target_->setPosition(position_);
}
ActionPtr Place::clone() const {
    return std::make_shared<Place>(*this);
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}
void Show::execute() {
    if (target_) target_->setVisible(true);
}
ActionPtr Show::clone() const {
    return std::make_shared<Show>(*this);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}
void Hide::execute() {
    if (target_) target_->setVisible(false);
}
ActionPtr Hide::clone() const {
    return std::make_shared<Hide>(*this);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::make_shared<RemoveSelf>(cleanup);
}
void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(cleanup_);
}
ActionPtr RemoveSelf::clone() const {
    return std::make_shared<RemoveSelf>(*this);
}

} // namespace engine
