#pragma once

#include "engine/core/ActionBase.h"

#include <functional>
#include <memory>

// Actions that act once and finish at once: callbacks, place, show, hide, remove.
namespace engine {

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> callback);
    explicit CallFunc(std::function<void()> callback) : callback_(std::move(callback)) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    std::function<void()> callback_;
};

// Same as CallFunc; the callback gets the target node.
class CallFuncN : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> callback);
    explicit CallFuncN(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    std::function<void(Node*)> callback_;
};

class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(const Vec2& position);
    explicit Place(const Vec2& position) : position_(position) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    void execute() override;
    ActionPtr clone() const override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    void execute() override;
    ActionPtr clone() const override;
};

// Removes the target from its parent (with cleanup by default). The node stays valid until the
// end of the frame.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    void execute() override;
    ActionPtr clone() const override;

private:
    bool cleanup_ = true;
};

} // namespace engine
