#pragma once

#include "engine/core/Director.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/Log.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/WallClock.h"
#include "engine/testkit/NodeQuery.h"
#include "engine/testkit/Registry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::testkit {

class Driver;

struct BootOptions {
    // Window frame in pixels (the platform's frame size and the size of views created by the
    // application).
    float frameWidth = 1280.0f;
    float frameHeight = 720.0f;
    // Where the settings file lives. Empty: a new temporary folder, removed with the driver. A
    // folder given here is created if needed and never removed.
    std::string saveFolder;
    std::uint32_t seed = RandomGenerator::kDefaultSeed;
    // Virtual wall clock at boot, in epoch seconds (see Driver::epochOfLocal for a local date).
    double clockStart = static_cast<double>(WallClock::kDefaultStart);
    // Replaces the game's data folder (file lookups and `<folder>/assets/catalogue.json`); empty
    // keeps the repository's data folder.
    std::string dataFolder;
    // Folder with real asset files, searched after the data folder; empty for none.
    std::string assetFolder;
    // Used instead of the registered application factory when set.
    ApplicationFactory application;
    // Runs at every boot (also after killAndRestart) once the engine is reset and configured and the
    // globals are reset, right before the application is created: the place to register Java-side
    // handlers, a URL handler or scripted random values.
    std::function<void(Driver&)> beforeLaunch;
};

// Runs an application headless on the virtual clock and plays the user.
//
// Time: the driver advances time in frames of exactly 1/60 s. Each frame first moves the wall clock
// on by 1/60 s, then runs Director::mainLoop(1/60) (queued input, actions, updates, timers, scene
// changes). While the director's loop is stopped (the application went to the background) the
// frame's mainLoop is skipped but the wall clock still moves: time passes while the app is away.
// The audio engine's times are the director's total time.
//
// Input: every gesture queues its events and then runs exactly one frame, so a tap is handled in
// that frame (touch began then ended, both in the frame's input step), and whatever the handler
// starts (actions, schedules) takes its first step in the frame after.
//
// Nothing of the game is mocked: the driver only calls the application, the director and the
// engine services the way a host would.
class Driver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Driver(BootOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Resets every engine singleton and the game's globals, configures frame size, save folder,
    // seed and clock, creates the application (installed in ApplicationOwner), calls
    // initGLContextAttrs and applicationDidFinishLaunching. Runs no frame. Returns the launch
    // result; false as well when no application factory is registered. Booting again first shuts
    // the running application down (as killAndRestart does, with the options' clock start).
    bool boot();
    bool isBooted() const { return booted_; }
    // What applicationDidFinishLaunching answered at the last boot.
    bool launched() const { return launched_; }
    const BootOptions& options() const { return options_; }
    const std::string& saveFolder() const { return saveFolder_; }

    // Simulates the process being killed and started again: destroys every scene and the
    // application, resets the engine singletons (unsaved settings are lost, the save folder on
    // disk stays), resets the game's globals and boots again on the same save folder, so the
    // settings store reloads from disk. The wall clock goes on from where it was, plus
    // `awaySeconds` (time the app was dead). Returns the launch result.
    bool killAndRestart(double awaySeconds = 0.0);
    // Destroys the application and scenes and resets the engine (also done by the destructor).
    void shutdown();

    // ---- Time ----------------------------------------------------------------------------------
    // round(seconds * 60) frames (none for negative or non-finite values). Returns how many
    // frames the director actually ran (skipped ones in the background do not count).
    int advance(double seconds);
    int advanceFrames(int frames);
    // Runs frames until `done` answers true, checking it before every frame and once after the
    // last; gives up after round(timeout * 60) frames. Returns the last answer.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Frames stepped since boot, skipped ones included.
    std::uint64_t framesStepped() const { return framesStepped_; }
    // The director's total time (virtual seconds of frames run).
    double now() const;
    // Moves only the wall clock (the app was closed, or the device clock changed).
    void jumpClock(double seconds);

    // ---- Input (each runs one frame) ----------------------------------------------------------
    void tap(const Vec2& designPoint);
    // Taps the centre of the node's world box; false (and no frame) for a null node.
    bool tapNode(const Node* node);
    // Taps a window pixel (top-left origin), converted through the view (ExactFit when none).
    void tapPixel(const Vec2& pixel);
    void touchBegan(const Vec2& designPoint);
    void touchMoved(const Vec2& designPoint);
    void touchEnded(const Vec2& designPoint);
    void touchCancelled();
    // Began at `from`, `steps` moves evenly to `to`, ended at `to`: steps + 2 frames.
    void drag(const Vec2& from, const Vec2& to, int steps = 5);
    // The back key (code 6) pressed and released in one frame.
    void back();
    void key(int keyCode);

    // ---- Life cycle -----------------------------------------------------------------------------
    // Calls the application's background / foreground hook (what they do is the application's).
    void background();
    void foreground();
    bool isInBackground() const { return inBackground_; }
    // Calls the native entry point registered under the name, as the Java side would (no frame is
    // run). False when no such name is registered.
    bool fireNative(std::string_view name);

    // ---- Finding nodes (over the running scene, in drawing order) -----------------------------
    // The scene stack of the director cannot be walked, so only the running scene is searched.
    Scene* runningScene() const;
    Node* find(const NodePredicate& match, int index = 0) const;
    std::vector<Node*> findAll(const NodePredicate& match) const;
    Node* findByImage(const std::string& image, int index = 0) const;
    Node* findByText(const std::string& text, int index = 0) const;
    Node* findBySkeleton(const std::string& skeleton, int index = 0) const;
    Node* findByTag(int tag, int index = 0) const;
    Node* findByType(const std::string& typeName, int index = 0) const;
    Node* findByName(const std::string& name, int index = 0) const;
    // The index-th node that is a T (dynamic type), or null; the running scene as a T, or null.
    template <class T> T* findAs(int index = 0) const {
        Node* n = find([](const Node& node) { return dynamic_cast<const T*>(&node) != nullptr; }, index);
        return dynamic_cast<T*>(n);
    }
    template <class T> T* runningSceneAs() const { return dynamic_cast<T*>(runningScene()); }
    // Type names of the scenes on the director's stack, bottom first (rebuilt from the scene log;
    // "?" for a scene below the top whose change was cleared from the log).
    std::vector<std::string> sceneStack();

    // ---- Logs: everything since boot, or what came since the previous read ---------------------
    const std::vector<AudioCall>& audioCalls() const;
    std::vector<AudioCall> newAudioCalls();
    const std::vector<JavaCall>& bridgeCalls() const;
    std::vector<JavaCall> newBridgeCalls();
    const std::vector<std::string>& urls() const;
    std::vector<std::string> newUrls();
    const std::vector<SceneChange>& sceneLog() const;
    std::vector<SceneChange> newSceneChanges();
    const std::vector<SkeletonLogEntry>& skeletonLog() const;
    std::vector<SkeletonLogEntry> newSkeletonAnimations();
    // Engine log lines. Reading moves the engine's kept lines into the driver (the engine log is
    // cleared), so lines are never lost to its capacity between reads.
    const std::vector<LogEntry>& logLines();
    std::vector<LogEntry> newLogLines();

    // ---- JSON dumps ----------------------------------------------------------------------------
    // The running scene's tree (see dumpNode); null without a scene.
    nlohmann::json dumpScene() const;
    // Every stored setting by key, with its JSON type (number, boolean, string).
    nlohmann::json dumpSave() const;
    // Log entries since the previous dump of the same log (arrays).
    nlohmann::json dumpSounds();
    nlohmann::json dumpBridge();
    nlohmann::json dumpUrls();
    // {"stack", "depth", "running", "transitions" (since the previous director dump),
    //  "inTransition", "ended", "animating", "frame", "time"}.
    nlohmann::json dumpDirector();
    // The registered globals dump, or an empty object.
    nlohmann::json dumpGlobals() const;

    // ---- Helpers -------------------------------------------------------------------------------
    static Director* director();
    Application* application() const;
    // Epoch seconds of a local calendar time in the process's zone (see WallClock::fromLocalTime),
    // for BootOptions::clockStart.
    static double epochOfLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static nlohmann::json toJson(const AudioCall& call);
    static nlohmann::json toJson(const JavaCall& call);
    static nlohmann::json toJson(const SceneChange& change);
    static nlohmann::json toJson(const SkeletonLogEntry& entry);

private:
    struct Cursors {
        std::size_t audio = 0, bridge = 0, urls = 0, scenes = 0, skeleton = 0, log = 0;
    };

    bool launch(double clockStart);
    void destroyApplication();
    static void resetEngine();
    void stepFrame();
    void queueAndStep(const std::function<void()>& queue);
    void drainEngineLog();
    void syncSceneStack();

    BootOptions options_;
    std::string saveFolder_;
    bool ownsSaveFolder_ = false;
    bool booted_ = false;
    bool launched_ = false;
    bool inBackground_ = false;
    std::uint64_t framesStepped_ = 0;

    Cursors reads_;
    Cursors dumps_;
    std::vector<LogEntry> logLines_;
    std::size_t stackCursor_ = 0;
    std::vector<std::string> stack_;
    // The `this` object handed to native entry points.
    JavaObject nativeThis_;
};

} // namespace engine::testkit
