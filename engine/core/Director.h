#pragma once

#include "engine/core/ActionManager.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One recorded scene change.
struct SceneChange {
    enum class Kind { Run, Replace, Push, Pop, End };
    Kind kind = Kind::Run;
    std::string from;  // type name of the scene left (empty if none)
    std::string to;    // type name of the scene shown (empty if none)
    float fade = 0.0f; // fade seconds; negative when there is no transition
    double time = 0.0; // virtual time when the change took effect
    uint64_t frame = 0;
};

const char* toString(SceneChange::Kind kind);

// The director: owns the scene stack, the frame loop on a virtual clock, the input queue and the
// engine's managers.
//
// One frame, mainLoop(dt), runs in this order:
//   1. queued input (dropped during a fade),
//   2. actions,
//   3. per-frame updates,
//   4. interval callbacks,
//   5. the fade in progress advances; pending scene changes take effect,
//   6. the end-of-frame release of removed and unowned nodes.
// While the loop is stopped (stopAnimation) mainLoop does nothing at all.
//
// Scene changes requested during a frame take effect at step 5 of that frame, in the order asked.
// Requested between frames (host code, tests) they take effect at once. A scene's onEnter runs when
// it becomes the running scene; a covered scene (pushed over) exits the stage and is frozen whole
// until popped back to, when it enters again. During a fade both scenes tick and no input is
// dispatched; at the fade's end the old scene exits and is cleaned up (and destroyed unless it
// stays on the stack below a pushed scene).
class Director {
public:
    static Director* getInstance();
    // Destroys all scenes, listeners, schedules and queued input, drains the autorelease pool and
    // starts afresh (time 0, frame 0, no view). For tests and the headless driver.
    static void reset();

    // ---- Frame loop ----------------------------------------------------------------------------
    void mainLoop(double dt);
    double getTotalTime() const { return totalTime_; }
    uint64_t getFrameCount() const { return frames_; }
    float getDeltaTime() const { return static_cast<float>(deltaTime_); }
    bool isInFrame() const { return inFrame_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // ---- Scenes --------------------------------------------------------------------------------
    // Scenes are retained by the director while on the stack. Null scenes are ignored.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, float fadeSeconds);
    void pushScene(Scene* scene);
    void pushScene(Scene* scene, float fadeSeconds);
    // Back to the scene below; with none below, end().
    void popScene();
    // Records that the application asked to end (never exits the process).
    void end();
    bool isEnded() const { return ended_; }

    // The scene on top of the stack (the incoming one during a fade).
    Scene* getRunningScene() const;
    std::size_t getSceneStackDepth() const { return stack_.size(); }
    // The scene stack, bottom first (the running scene last).
    const std::vector<Scene*>& getSceneStack() const { return stack_; }
    bool isInTransition() const { return fading_; }
    // During a fade: the scene being faded out (drawn under the incoming one) and how far the fade
    // has come, 0..1. Null and 0 when no fade runs.
    Scene* getOutgoingScene() const { return fading_ ? fadeOut_ : nullptr; }
    float getTransitionProgress() const {
        if (!fading_ || fadeDuration_ <= 0.0) return 0.0f;
        const double p = fadeElapsed_ / fadeDuration_;
        return static_cast<float>(p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p));
    }
    // Requests still waiting for the frame boundary.
    std::size_t pendingSceneChanges() const { return pending_.size(); }
    const std::vector<SceneChange>& getSceneLog() const { return sceneLog_; }
    void clearSceneLog() { sceneLog_.clear(); }

    // ---- View ----------------------------------------------------------------------------------
    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // Design size (1024 x 768 unless the view says otherwise).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- Input queue (processed at the start of the next mainLoop) ----------------------------
    void queueTouchBegan(const Vec2& designPoint);
    void queueTouchMoved(const Vec2& designPoint);
    void queueTouchEnded(const Vec2& designPoint);
    void queueTouchCancelled();
    void queueKey(int keyCode, bool pressed);
    std::size_t queuedInputCount() const { return input_.size(); }

    // ---- Managers ------------------------------------------------------------------------------
    ActionManager* getActionManager() { return &actions_; }
    Scheduler* getScheduler() { return &scheduler_; }
    EventDispatcher* getEventDispatcher() { return &events_; }

private:
    Director() = default;
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    struct Request {
        SceneChange::Kind kind;
        Scene* scene; // retained while pending
        float fade;   // < 0: no transition
    };
    struct InputEvent {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
        Kind kind;
        Vec2 point;
        int keyCode = 0;
    };

    void teardown();
    void request(SceneChange::Kind kind, Scene* scene, float fade);
    void apply(const Request& r);
    void applyPending();
    void startFade(Scene* outgoing, bool destroyOutgoing, float seconds);
    void finishFade();
    void advanceFade(double dt);
    void processInput();
    void updateActiveRoot();
    void log(SceneChange::Kind kind, const Scene* from, const Scene* to, float fade);

    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;
    std::unique_ptr<View> view_;

    std::vector<Scene*> stack_;
    std::vector<Request> pending_;
    std::vector<SceneChange> sceneLog_;
    std::vector<InputEvent> input_;

    // Fade in progress.
    bool fading_ = false;
    Scene* fadeOut_ = nullptr; // retained during the fade
    bool fadeOutDestroy_ = false;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;

    double totalTime_ = 0.0;
    double deltaTime_ = 0.0;
    uint64_t frames_ = 0;
    bool inFrame_ = false;
    bool applying_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
};

} // namespace engine
