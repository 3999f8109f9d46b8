/*
 * Runs the engine frame by frame and keeps the stack of scenes. mainLoop() passes input and time
 * to the managers, while scene changes asked for meanwhile collect in pending_ until
 * applyPending() hands them to apply(). References to scenes are counted by hand: request()
 * retains, the stack takes that reference over, and retire() gives it up. A fade holds one
 * reference to the outgoing scene until finishFade() or teardown() returns it.
 */
#include "engine/core/Director.h"

#include "engine/core/Action.h"

#include <cmath>

namespace engine {

const char* toString(SceneChange::Kind kind) {
    switch (kind) {
    case SceneChange::Kind::Run:
        return "run";
    case SceneChange::Kind::Replace:
        return "replace";
    case SceneChange::Kind::Push:
        return "push";
    case SceneChange::Kind::Pop:
        return "pop";
    case SceneChange::Kind::End:
        return "end";
    }
    // Reached only by a value outside the enum.
    return "?";
}

Director* Director::getInstance() {
    // Never destroyed, so node destructors running at exit still find it.
    static Director* director = new Director();
    return director;
}

Director::~Director() = default;

void Director::reset() {
    getInstance()->teardown();
}

namespace {
// Takes a scene off the stage for good: exit, stop everything, drop the reference.
void retire(Scene* scene) {
    if (!scene) return;
    scene->exitStage();
    scene->cleanup();
    // Comes last because it may destroy the scene.
    scene->release();
}
} // namespace

void Director::teardown() {
    events_.cancelActiveTouch();
    for (Request& r : pending_) {
        // Gives back the reference request() took; a pop carries no scene.
        if (r.scene) r.scene->release();
    }
    pending_.clear();
    if (fading_) {
        fading_ = false;
        Scene* out = fadeOut_;
        fadeOut_ = nullptr;
        if (fadeOutDestroy_) {
            retire(out);
        } else {
            out->release(); // the fade's own reference; the stack holds the other
        }
    }
    while (!stack_.empty()) {
        Scene* s = stack_.back();
        // Popped before it is retired, so getRunningScene() does not return a scene that is being
        // taken down.
        stack_.pop_back();
        retire(s);
    }
    events_.setActiveRoot(nullptr);
    input_.clear();
    AutoreleasePool::instance().drain();
    // Whatever survives (nodes retained by their owners) loses its engine state.
    actions_.clear();
    scheduler_.clear();
    events_.removeAllListeners();
    // Catches what clearing the managers may have put in the pool.
    AutoreleasePool::instance().drain();

    // The managers are assigned in place, so pointers from getActionManager() and its siblings
    // keep pointing to them after a reset.
    actions_ = ActionManager();
    scheduler_ = Scheduler();
    events_ = EventDispatcher();
    view_.reset();
    sceneLog_.clear();
    fadeOutDestroy_ = false;
    fadeDuration_ = fadeElapsed_ = 0.0;
    totalTime_ = deltaTime_ = 0.0;
    frames_ = 0;
    inFrame_ = applying_ = false;
    animating_ = true;
    ended_ = false;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60.0;
}

// ---- Frame loop ------------------------------------------------------------------------------------

void Director::mainLoop(double dt) {
    // A call from inside a running frame is ignored too, so the clock cannot advance twice.
    if (!animating_ || inFrame_) return;
    // A NaN, infinite or negative dt becomes a frame of zero length; a NaN added to totalTime_
    // would stay there for good.
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    inFrame_ = true;
    ++frames_;
    deltaTime_ = dt;
    totalTime_ += dt;

    processInput();
    actions_.update(dt, frames_);
    scheduler_.updatePerFrame(dt, frames_);
    scheduler_.updateTimers(dt, frames_);
    // Runs before applyPending(), so a fade that starts in this frame gets its first time in the
    // next one.
    advanceFade(dt);
    applyPending();

    // Cleared before the drain, so a scene change requested by a destructor running there is
    // applied at once.
    inFrame_ = false;
    AutoreleasePool::instance().drain();
}

void Director::processInput() {
    std::vector<InputEvent> events;
    // Events queued by a handler land in the emptied queue and wait for the next frame. Swapping
    // before the fade check is what discards input that arrived during a fade.
    events.swap(input_);
    if (fading_) return; // no input during a fade
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::TouchBegan:
            events_.dispatchTouchBegan(e.point);
            break;
        case InputEvent::Kind::TouchMoved:
            events_.dispatchTouchMoved(e.point);
            break;
        case InputEvent::Kind::TouchEnded:
            events_.dispatchTouchEnded(e.point);
            break;
        case InputEvent::Kind::TouchCancelled:
            events_.dispatchTouchCancelled();
            break;
        case InputEvent::Kind::KeyPressed:
            events_.dispatchKey(e.keyCode, true);
            break;
        case InputEvent::Kind::KeyReleased:
            events_.dispatchKey(e.keyCode, false);
            break;
        }
    }
}

void Director::queueTouchBegan(const Vec2& p) {
    input_.push_back({InputEvent::Kind::TouchBegan, p, 0});
}
void Director::queueTouchMoved(const Vec2& p) {
    input_.push_back({InputEvent::Kind::TouchMoved, p, 0});
}
void Director::queueTouchEnded(const Vec2& p) {
    input_.push_back({InputEvent::Kind::TouchEnded, p, 0});
}
void Director::queueTouchCancelled() {
    input_.push_back({InputEvent::Kind::TouchCancelled, Vec2(), 0});
}
void Director::queueKey(int keyCode, bool pressed) {
    input_.push_back(
        {pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased, Vec2(), keyCode});
}

// ---- Scenes ----------------------------------------------------------------------------------------

Scene* Director::getRunningScene() const {
    return stack_.empty() ? nullptr : stack_.back();
}

void Director::runWithScene(Scene* scene) {
    request(SceneChange::Kind::Run, scene, -1.0f);
}
void Director::replaceScene(Scene* scene) {
    request(SceneChange::Kind::Replace, scene, -1.0f);
}
void Director::replaceScene(Scene* scene, float fadeSeconds) {
    // Clamped because a negative fade means no transition. A fade of 0 still goes through
    // startFade(), and apply() finishes it straight away.
    request(SceneChange::Kind::Replace, scene, std::max(0.0f, fadeSeconds));
}
void Director::pushScene(Scene* scene) {
    request(SceneChange::Kind::Push, scene, -1.0f);
}
void Director::pushScene(Scene* scene, float fadeSeconds) {
    request(SceneChange::Kind::Push, scene, std::max(0.0f, fadeSeconds));
}
void Director::popScene() {
    request(SceneChange::Kind::Pop, nullptr, -1.0f);
}

// Takes effect at once, even inside a frame, and leaves the stack and the loop as they are; the
// host learns of it through isEnded().
void Director::end() {
    ended_ = true;
    log(SceneChange::Kind::End, getRunningScene(), nullptr, -1.0f);
}

void Director::request(SceneChange::Kind kind, Scene* scene, float fade) {
    if (kind != SceneChange::Kind::Pop && !scene) return;
    if (scene) scene->retain();
    pending_.push_back({kind, scene, fade});
    // Outside a frame the change is done when the call returns. Inside one, or while other changes
    // are being applied, it stays queued.
    if (!inFrame_ && !applying_) applyPending();
}

void Director::applyPending() {
    if (applying_) return;
    applying_ = true;
    // Requests made while these take effect (e.g. from onEnter) wait for the next boundary.
    std::vector<Request> requests;
    requests.swap(pending_);
    for (const Request& r : requests) apply(r);
    applying_ = false;
}

void Director::apply(const Request& r) {
    // There is room for one outgoing scene only, and startFade() would overwrite it without
    // releasing it.
    if (fading_) finishFade();
    events_.cancelActiveTouch();
    Scene* old = getRunningScene();
    switch (r.kind) {
    case SceneChange::Kind::Run:
    case SceneChange::Kind::Replace: {
        // The kind logged follows the stack, not the call: replacing on an empty stack counts as
        // Run, and running over a scene as Replace.
        const SceneChange::Kind kind = old ? SceneChange::Kind::Replace : SceneChange::Kind::Run;
        if (old == r.scene) { // replacing a scene by itself changes nothing
            // The stack already holds its own reference, so the extra one from request() goes
            // back.
            r.scene->release();
            break;
        }
        if (!old) {
            stack_.push_back(r.scene);
            r.scene->enterStage();
        } else {
            // The new scene takes its place before any callback runs, so getRunningScene() already
            // returns it there.
            stack_.back() = r.scene;
            if (r.fade < 0.0f) {
                retire(old);
                r.scene->enterStage();
            } else {
                r.scene->enterStage();
                // The old scene's stack reference passes to the fade. Both scenes are on stage
                // from here until finishFade().
                startFade(old, true, r.fade);
            }
        }
        log(kind, old, r.scene, old ? r.fade : -1.0f);
        break;
    }
    case SceneChange::Kind::Push: {
        stack_.push_back(r.scene);
        if (!old) {
            r.scene->enterStage();
        } else if (r.fade < 0.0f) {
            old->exitStage(); // covered: frozen until popped back to
            r.scene->enterStage();
        } else {
            old->retain(); // held by the fade too
            r.scene->enterStage();
            // Passing false means the covered scene will only exit the stage; without cleanup() it
            // can go on when popped back to.
            startFade(old, false, r.fade);
        }
        log(SceneChange::Kind::Push, old, r.scene, r.fade);
        break;
    }
    case SceneChange::Kind::Pop: {
        if (stack_.size() <= 1) {
            // The last scene stays on the stack and keeps running.
            end();
            break;
        }
        stack_.pop_back();
        Scene* below = stack_.back();
        retire(old);
        // The scene below left the stage when it was covered, so it has to enter again. The
        // finishFade() at the top ensures this even when the pop cuts a fade short.
        below->enterStage();
        log(SceneChange::Kind::Pop, old, below, -1.0f);
        break;
    }
    case SceneChange::Kind::End:
        end();
        break;
    }
    updateActiveRoot();
    // A fade of no length ends within the same change, so the new scene has entered before the old
    // one exits.
    if (fading_ && fadeDuration_ <= 0.0) finishFade();
}

void Director::startFade(Scene* outgoing, bool destroyOutgoing, float seconds) {
    fading_ = true;
    fadeOut_ = outgoing;
    fadeOutDestroy_ = destroyOutgoing;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0.0;
}

void Director::advanceFade(double dt) {
    if (!fading_) return;
    fadeElapsed_ += dt;
    // Many small steps can add up to slightly less than the duration: ten of 0.1 give just under
    // 1.0. The margin keeps such a gap from costing an extra frame.
    if (fadeElapsed_ >= fadeDuration_ - kTimeEpsilon) finishFade();
}

void Director::finishFade() {
    if (!fading_) return;
    // Cleared before the scene exits, so code run by the exit sees no fade and a nested call
    // returns at once.
    fading_ = false;
    Scene* out = fadeOut_;
    fadeOut_ = nullptr;
    if (out) {
        if (fadeOutDestroy_) {
            retire(out);
        } else {
            out->exitStage(); // stays on the stack below, frozen
            out->release();
        }
    }
    updateActiveRoot();
}

void Director::updateActiveRoot() {
    // During a fade there is no active root; finishFade() calls this again to set the running
    // scene.
    events_.setActiveRoot(fading_ ? nullptr : getRunningScene());
}

void Director::log(SceneChange::Kind kind, const Scene* from, const Scene* to, float fade) {
    SceneChange c;
    c.kind = kind;
    // The names are stored as strings, so entries outlive the scenes they describe. The log grows
    // until clearSceneLog() or a reset.
    c.from = from ? from->typeName() : "";
    c.to = to ? to->typeName() : "";
    c.fade = fade;
    c.time = totalTime_;
    c.frame = frames_;
    sceneLog_.push_back(std::move(c));
}

// ---- View ------------------------------------------------------------------------------------------

void Director::setView(std::unique_ptr<View> view) {
    // The former view is destroyed, so pointers from getView() go stale. Passing null brings back
    // the defaults below.
    view_ = std::move(view);
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size(kDesignWidth, kDesignHeight);
}

Size Director::getVisibleSize() const {
    // Without a view the whole design area counts as visible.
    return view_ ? view_->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

} // namespace engine
