/*
 * Runs a scripted test driver against a small application: it boots it without a display, steps
 * its frames, sends touches and keys, and checks the nodes, logs and JSON dumps that come back.
 * The fixture only registers the application; the tests build and boot their own Driver, because
 * options have to be given before the boot. Effects are read from the application's globals in g,
 * from engine singletons such as the settings store, and from the driver itself. Those globals and
 * singletons are shared by the whole process, so tests rely on a boot to reset them and read
 * expected counts from that point.
 */
#include "TestApp.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/testkit/Driver.h"
#include "engine/testkit/PlatformAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

using namespace engine;
using namespace engine::testkit;
using testapp::g;
namespace fs = std::filesystem;

class DriverTest : public ::testing::Test {
protected:
    // Registration has to precede boot(), which returns false when no application is registered.
    void SetUp() override { testapp::registerAll(); }
    void TearDown() override { Registry::clear(); }

    // The lookups search again at each call instead of keeping a pointer, because a restart builds
    // a new scene and a push hides the old one from the search.
    static Node* button(Driver& d) { return d.findByTag(testapp::kTagButton); }
    static Node* link(Driver& d) { return d.findByTag(testapp::kTagLink); }
    // The exact reading has fractions of a second, so tests compare differences within a
    // tolerance; now() is compared as whole seconds.
    static double wallClock() { return WallClock::getInstance().nowExact(); }
};

// ---- Boot ------------------------------------------------------------------------------------------

TEST_F(DriverTest, BootLaunchesTheRegisteredApplicationHeadless) {
    Driver d;
    ASSERT_TRUE(d.boot());
    EXPECT_TRUE(d.launched());
    EXPECT_EQ(g.launches, 1);
    EXPECT_EQ(d.application(), ApplicationOwner::get());
    ASSERT_NE(d.runningScene(), nullptr);
    EXPECT_STREQ(d.runningScene()->typeName(), "MainScene");
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);
    // Frame size reaches both the platform and the view the application created.
    ASSERT_NE(Driver::director()->getView(), nullptr);
    EXPECT_EQ(Driver::director()->getView()->getFrameSize(), Size(1280, 720));
    EXPECT_EQ(platform_access::frameWidth(), 1280.0f);
    EXPECT_EQ(platform_access::frameHeight(), 720.0f);
    // Settings go to a fresh temporary folder.
    EXPECT_FALSE(d.saveFolder().empty());
    EXPECT_TRUE(fs::is_directory(d.saveFolder()));
    EXPECT_EQ(SettingsStore::getInstance().saveFolder(), d.saveFolder());
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), d.saveFolder());
    // Booting runs no frame.
    EXPECT_EQ(Driver::director()->getFrameCount(), 0u);
    // One track already plays although no frame has run: the music starts during the boot itself.
    // Later tests have to allow for this entry in the sound log.
    EXPECT_EQ(AudioEngine::getInstance().playingIds().size(), 1u);
}

TEST_F(DriverTest, OptionsSetFrameSeedClockAndFolders) {
    const fs::path data = fs::path(GALLEY_TEST_DATA);
    BootOptions options;
    // This size differs from the 1280 x 720 of a default boot, so the check below cannot pass on
    // defaults.
    options.frameWidth = 2048;
    options.frameHeight = 1536;
    options.seed = 42;
    // Built from local time and converted back to local time below, so the test does not depend on
    // the machine's time zone.
    options.clockStart = Driver::epochOfLocal(2024, 1, 15, 10, 30, 0);
    options.dataFolder = data.string();
    options.assetFolder = (data / "art").string();
    Driver d(options);
    ASSERT_TRUE(d.boot());
    EXPECT_EQ(Driver::director()->getView()->getFrameSize(), Size(2048, 1536));
    // File access and the asset catalogue hold the folders separately, so both have to be checked.
    EXPECT_EQ(FileUtils::getInstance().dataFolder(), options.dataFolder);
    EXPECT_EQ(FileUtils::getInstance().assetsFolder(), options.assetFolder);
    EXPECT_EQ(AssetCatalogue::instance().dataDirectory(), options.dataFolder);
    EXPECT_EQ(AssetCatalogue::instance().assetFolder(), options.assetFolder);
    // The clock is set before the application launches.
    const LocalTime local = WallClock::toLocalTime(g.launchClock);
    EXPECT_EQ(local.day, 15);
    EXPECT_EQ(local.hour, 10);
    EXPECT_EQ(local.minute, 30);
    // The same seed gives the same draws, boot after boot; booting again relaunches afresh.
    const int first = g.launchDraw;
    // Runs 60 frames so that the second boot has something to reset; otherwise a frame count of 0
    // afterwards would prove nothing.
    d.advance(1.0);
    ASSERT_TRUE(d.boot());
    EXPECT_EQ(g.launches, 1);
    EXPECT_EQ(g.launchDraw, first);
    EXPECT_EQ(Driver::director()->getFrameCount(), 0u);
    // The launch takes one number from the generator, so the reference discards one before
    // comparing. A second draw during boot, or another generator type, would make the next raw
    // values differ.
    std::mt19937 reference(42);
    reference();
    EXPECT_EQ(RandomGenerator::getInstance().nextRaw(), reference());
}

TEST_F(DriverTest, BootWithoutApplicationFailsCleanly) {
    // Undoes the registration made in SetUp, so the boot finds nothing to launch.
    Registry::clear();
    Driver d;
    EXPECT_FALSE(d.boot());
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.application(), nullptr);
    bool logged = false;
    // Only the tag is compared, which leaves the wording of the message free to change.
    for (const LogEntry& e : d.logLines()) logged |= e.tag == "driver";
    EXPECT_TRUE(logged);
}

TEST_F(DriverTest, TemporarySaveFolderGoesAwayAGivenOneStays) {
    std::string temp;
    {
        // The inner block ends the driver's life before the folder is checked; the path is copied
        // out because the driver is gone by then.
        Driver d;
        ASSERT_TRUE(d.boot());
        temp = d.saveFolder();
        ASSERT_TRUE(fs::is_directory(temp));
    }
    EXPECT_FALSE(fs::exists(temp));

    // The process id keeps test processes running at the same time apart, and the removal clears
    // what an earlier process with the same id may have left.
    const fs::path given = fs::temp_directory_path() / ("galley-given-" + std::to_string(::getpid()));
    fs::remove_all(given);
    {
        BootOptions options;
        // Neither this folder nor its parent exists yet, so both levels have to be created for the
        // save to appear.
        options.saveFolder = (given / "nested").string();
        Driver d(options);
        ASSERT_TRUE(d.boot());
        // The tap changes the saved count, so there is something to find in the file once the
        // driver has gone.
        d.tapNode(button(d));
    }
    EXPECT_TRUE(fs::exists(given / "nested" / SettingsStore::kFileName));
    fs::remove_all(given);
}

// ---- Time ------------------------------------------------------------------------------------------

TEST_F(DriverTest, AdvanceRunsExactSixtiethFrames) {
    Driver d;
    ASSERT_TRUE(d.boot());
    const double start = wallClock();
    // 4.0 s at 60 frames a second is 240 frames, and the return value is the number of frames run.
    EXPECT_EQ(d.advance(4.0), 240);
    EXPECT_EQ(Driver::director()->getFrameCount(), 240u);
    EXPECT_NEAR(d.now(), 4.0, 1e-9);
    // Exact equality holds because the step is a fixed value, not a measured time.
    EXPECT_EQ(Driver::director()->getDeltaTime(), static_cast<float>(1.0 / 60.0));
    EXPECT_NEAR(wallClock() - start, 4.0, 1e-6);
    EXPECT_EQ(WallClock::getInstance().now(), WallClock::kDefaultStart + 4);
    // The action fires every 0.5 s, so 4 s give 4 / 0.5 = 8 ticks, the last of them due right at
    // the end of the run.
    EXPECT_EQ(g.ticks, 8);
    // Audio times are the director's time: the tap's sound plays in frame 241.
    d.newAudioCalls();
    // The read just before this discards the music call from the boot, so the tap's sound is the
    // only new one.
    d.tapNode(button(d));
    const auto calls = d.newAudioCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].time, 241.0 / 60.0, 1e-9);
}

TEST_F(DriverTest, AdvanceRoundsToWholeFrames) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The frame count is seconds times 60, rounded to the nearest: 0.008 gives 0.48 and so 0,
    // 0.0084 gives 0.504 and so 1, 0.51 gives 30.6 and so 31. Zero, negative, NaN and infinite
    // times run no frame, so a bad value cannot loop without end.
    const struct {
        double seconds;
        int frames;
    } cases[] = {{0.0, 0},   {-1.0, 0},   {nan, 0},  {inf, 0},   {1.0 / 60.0, 1},
                 {0.008, 0}, {0.0084, 1}, {0.5, 30}, {0.51, 31}, {1.0 / 60.0 * 7.49, 7}};
    for (const auto& c : cases) {
        // A new driver for each case starts framesStepped() at 0, so the total can be compared
        // directly.
        Driver d;
        ASSERT_TRUE(d.boot());
        EXPECT_EQ(d.advance(c.seconds), c.frames) << c.seconds;
        EXPECT_EQ(d.framesStepped(), static_cast<std::uint64_t>(c.frames)) << c.seconds;
    }
}

TEST_F(DriverTest, RunUntilStopsAtTheFirstFrameThatSatisfiesOrAtTheTimeout) {
    Driver d;
    ASSERT_TRUE(d.boot());
    // The second tick comes at 2 x 0.5 s = 1 s, which is frame 60, long before the 5 s limit.
    EXPECT_TRUE(d.runUntil([] { return g.ticks >= 2; }, 5.0));
    EXPECT_EQ(Driver::director()->getFrameCount(), 60u);
    // Already true: no frame.
    EXPECT_TRUE(d.runUntil([] { return true; }, 5.0));
    EXPECT_EQ(Driver::director()->getFrameCount(), 60u);
    // A condition that never holds uses up the limit: 0.25 s is 15 frames, and 60 + 15 = 75.
    EXPECT_FALSE(d.runUntil([] { return false; }, 0.25));
    EXPECT_EQ(Driver::director()->getFrameCount(), 75u);
}

// ---- Input -----------------------------------------------------------------------------------------

TEST_F(DriverTest, TapReachesANodeThroughTheScaledRootLayer) {
    Driver d;
    ASSERT_TRUE(d.boot());
    Node* b = button(d);
    ASSERT_NE(b, nullptr);
    // The 64 x 64 sprite at (200, 150) in a layer scaled (1.25, 0.8) about (512, 384).
    const Rect box = worldBox(*b);
    // The centre is x = 512 + (200 - 512) x 1.25 = 122 and y = 384 + (150 - 384) x 0.8 = 196.8.
    // The size becomes 64 x 1.25 = 80 by 64 x 0.8 = 51.2, and taking half of it from the centre
    // gives the origin (82, 171.2).
    EXPECT_FLOAT_EQ(box.origin.x, 82.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 171.2f);
    EXPECT_FLOAT_EQ(box.size.width, 80.0f);
    EXPECT_FLOAT_EQ(box.size.height, 51.2f);

    // The y of 150 lies below the box, which starts at 171.2, and the x of 200 lies right of its
    // edge at 162.
    d.tap(Vec2(200, 150)); // the node's unscaled position misses
    EXPECT_EQ(g.taps, 0);
    EXPECT_TRUE(d.tapNode(b));
    EXPECT_EQ(g.taps, 1);
    d.tap(Vec2(122, 196.8f));
    EXPECT_EQ(g.taps, 2);
    // The same point in frame pixels, with y counted from the top: x = 122 x 1.25 = 152.5 and y =
    // 720 - 196.8 x 0.9375 = 535.5.
    d.tapPixel(Vec2(122 * 1280.0f / 1024.0f, 720 - 196.8f * 720.0f / 768.0f));
    EXPECT_EQ(g.taps, 3);
    EXPECT_FALSE(d.tapNode(nullptr));
    // One frame per tap, the null one included none.
    EXPECT_EQ(d.framesStepped(), 4u);
    // The saved count follows the three hits; the tap that missed used a frame but changed nothing
    // here.
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("taps"), 3);
}

TEST_F(DriverTest, DragDeliversOneEventPerFrame) {
    Driver d;
    ASSERT_TRUE(d.boot());
    const Vec2 from = worldCentre(*button(d));
    // One frame for the press, three for the moves and one for the release make 5. The drag ends
    // at x = 142, still inside the box that reaches to 162, and the release counts as a tap.
    d.drag(from, from + Vec2(20, 0), 3);
    EXPECT_EQ(d.framesStepped(), 5u);
    EXPECT_EQ(g.moves, 3);
    EXPECT_EQ(g.taps, 1);

    // Separate press and cancel calls allow a touch that never completes; the tap count has to
    // stay at the 1 left by the drag.
    d.touchBegan(from);
    d.touchCancelled();
    d.touchEnded(from); // the touch is over: no claimer
    EXPECT_EQ(g.taps, 1);
}

TEST_F(DriverTest, BackKeyPushesAndPopsScenes) {
    Driver d;
    ASSERT_TRUE(d.boot());
    // Discards the scene change made by the boot, so that the push is the only new entry.
    d.newSceneChanges();
    d.back();
    EXPECT_STREQ(d.runningScene()->typeName(), "OtherScene");
    EXPECT_EQ(d.sceneStack(), (std::vector<std::string>{"MainScene", "OtherScene"}));
    auto changes = d.newSceneChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, SceneChange::Kind::Push);
    // The key press runs one frame by itself, and the push is recorded in that frame.
    EXPECT_EQ(changes[0].frame, 1u);

    d.back();
    EXPECT_STREQ(d.runningScene()->typeName(), "MainScene");
    EXPECT_EQ(d.sceneStack(), std::vector<std::string>{"MainScene"});
    changes = d.newSceneChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, SceneChange::Kind::Pop);
}

TEST_F(DriverTest, SceneStackSurvivesAClearedSceneLog) {
    Driver d;
    ASSERT_TRUE(d.boot());
    d.back();
    // The log no longer holds the boot or the first push, yet both scenes have to stay in the
    // stack the driver reports. The next push goes straight to the director, bypassing the driver.
    Driver::director()->clearSceneLog();
    Driver::director()->pushScene(testapp::OtherScene::create());
    EXPECT_EQ(d.sceneStack(), (std::vector<std::string>{"MainScene", "OtherScene", "OtherScene"}));
    d.sceneStack();
    Driver::director()->clearSceneLog();
    Driver::director()->popScene();
    Driver::director()->clearSceneLog();
    Driver::director()->popScene();
    // Both pops went unseen: the depth and the top still come from the director.
    EXPECT_EQ(d.sceneStack(), std::vector<std::string>{"MainScene"});
}

// ---- Life cycle ------------------------------------------------------------------------------------

TEST_F(DriverTest, BackgroundSkipsFramesButTheWallClockRunsOn) {
    Driver d;
    ASSERT_TRUE(d.boot());
    // The music is the only track playing after the boot; its id is kept to follow the same track
    // through pause and resume.
    const int music = AudioEngine::getInstance().playingIds().at(0);
    d.advance(1.0);
    const double clock = wallClock();

    d.background();
    EXPECT_TRUE(d.isInBackground());
    EXPECT_EQ(AudioEngine::getInstance().track(music)->state, AudioState::Paused);
    EXPECT_EQ(d.advance(2.0), 0);
    // Steps are counted even when the director skips them: 60 before and 2 x 60 in the background
    // make 180. The return value of advance() and the director's own count cover only frames that
    // ran.
    EXPECT_EQ(d.framesStepped(), 180u);
    EXPECT_EQ(Driver::director()->getFrameCount(), 60u);
    EXPECT_NEAR(d.now(), 1.0, 1e-9);
    EXPECT_NEAR(wallClock() - clock, 2.0, 1e-6);
    // Still the two ticks from the first second: actions get no time in the background, although
    // the wall clock moved on by 2 s.
    EXPECT_EQ(g.ticks, 2);
    d.tapNode(button(d)); // queued; handled by the first frame back
    EXPECT_EQ(g.taps, 0);

    d.foreground();
    EXPECT_FALSE(d.isInBackground());
    EXPECT_EQ(AudioEngine::getInstance().track(music)->state, AudioState::Playing);
    EXPECT_EQ(d.advanceFrames(1), 1);
    EXPECT_EQ(g.taps, 1);
}

// The driver's own save folder is removed at the end, so nothing in it is synced in the
// background; a folder it is given keeps its background syncs.
TEST_F(DriverTest, OnlyAGivenSaveFolderIsSyncedInTheBackground) {
    using namespace std::chrono_literals;
    // Saves one tap, then waits for the synced copy to appear or the time limit to pass. A failed
    // ASSERT inside leaves only this lambda, not the test that calls it.
    const auto bookAndWait = [](Driver& d, bool expectSync) {
        SettingsStore& store = SettingsStore::getInstance();
        // With so short a delay, a sync that is going to happen comes well within the limits
        // below.
        store.setSyncDelay(1ms);
        d.tapNode(button(d));
        ASSERT_TRUE(store.flush());
        const fs::path synced =
            fs::path(d.saveFolder()) / (std::string(SettingsStore::kFileName) + SettingsStore::kSyncedSuffix);
        // The long limit costs nothing in practice, since the loop ends once the file exists. The
        // short one is waited out in full, because absence can only be shown by letting time pass.
        const auto deadline = std::chrono::steady_clock::now() + (expectSync ? 20s : 100ms);
        while (!fs::exists(synced) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(fs::exists(synced), expectSync);
        EXPECT_EQ(store.saveStatus().syncs, expectSync ? 1u : 0u);
    };
    {
        // This driver has to be gone before the next one boots, because both use the same settings
        // store.
        Driver d;
        ASSERT_TRUE(d.boot());
        bookAndWait(d, false);
    }
    const fs::path given = fs::temp_directory_path() / ("galley-synced-" + std::to_string(::getpid()));
    fs::remove_all(given);
    {
        BootOptions options;
        options.saveFolder = given.string();
        Driver d(options);
        ASSERT_TRUE(d.boot());
        bookAndWait(d, true);
    }
    fs::remove_all(given);
}

TEST_F(DriverTest, KillAndRestartKeepsTheSaveAndResetsGlobals) {
    Driver d;
    ASSERT_TRUE(d.boot());
    d.tapNode(button(d));
    d.tapNode(button(d));
    // Set without a flush, so the kill has to lose it, whereas the two taps were saved by the
    // application. The second advanced below does not write it either.
    SettingsStore::getInstance().setIntegerForKey("unflushed", 5);
    g.marker = 7;
    d.advance(1.0);
    // Read just before the kill, as the restart is expected to move the clock on by the 3600 s
    // passed as time away.
    const double clock = wallClock();
    const std::string folder = d.saveFolder();
    Scene* before = d.runningScene();
    (void)before;

    ASSERT_TRUE(d.killAndRestart(3600));
    EXPECT_EQ(d.saveFolder(), folder);
    EXPECT_EQ(g.taps, 0);
    // The tests alone set this field, so only a reset of the globals can bring it back to 0.
    EXPECT_EQ(g.marker, 0);
    EXPECT_EQ(g.launches, 1);
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("taps"), 2);
    EXPECT_FALSE(SettingsStore::getInstance().hasKey("unflushed"));
    EXPECT_NEAR(wallClock(), clock + 3600, 1e-6);
    EXPECT_EQ(Driver::director()->getFrameCount(), 0u);
    EXPECT_EQ(d.framesStepped(), 0u);
    EXPECT_STREQ(d.runningScene()->typeName(), "MainScene");
    // Logs start afresh with the new process.
    ASSERT_EQ(d.audioCalls().size(), 1u);
    EXPECT_EQ(d.audioCalls()[0].file, "music.mp3");
    // The restarted application works and keeps counting from the saved value.
    d.tapNode(button(d));
    // The saved 2 plus this tap give 3, while g.taps began again at 0 after the restart.
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("taps"), 3);
}

TEST_F(DriverTest, BeforeLaunchRunsAtEveryBoot) {
    // Declared ahead of the driver because the hook holds a reference to it and runs again at the
    // restart.
    int runs = 0;
    BootOptions options;
    options.beforeLaunch = [&runs](Driver&) {
        ++runs;
        EXPECT_EQ(g.launches, 0); // globals already reset, application not yet launched
        JavaBridge::getInstance().registerStaticMethod("org/example/Ads", "show", "()V",
                                                       [](const std::string&) { return 0; });
    };
    Driver d(options);
    ASSERT_TRUE(d.boot());
    d.tapNode(link(d));
    ASSERT_TRUE(d.killAndRestart());
    d.tapNode(link(d));
    // Once for the boot and once for the restart.
    EXPECT_EQ(runs, 2);
    // The Java side's handler is there again after the restart reset the bridge.
    ASSERT_EQ(d.bridgeCalls().size(), 1u);
    // The link was tapped in both runs, but the log holds one call because the restart began it
    // afresh.
    EXPECT_TRUE(d.bridgeCalls()[0].found);
}

TEST_F(DriverTest, FiresNativeEntryPointsByName) {
    Driver d;
    ASSERT_TRUE(d.boot());
    EXPECT_TRUE(d.fireNative(kPurchaseCompleted));
    EXPECT_TRUE(g.purchased); // with an environment and a `this`
    EXPECT_FALSE(g.rewarded);
    EXPECT_TRUE(d.fireNative("reward-completed"));
    EXPECT_TRUE(d.fireNative("reward-closed"));
    EXPECT_TRUE(g.rewarded);
    EXPECT_TRUE(g.closed);
    // An unknown name is reported by the return value, and nothing is called.
    EXPECT_FALSE(d.fireNative("reward-opened"));
    // Entry points are called at once instead of being queued for a frame, so their flags are set
    // with no frame stepped.
    EXPECT_EQ(d.framesStepped(), 0u);
    // The names are expected in alphabetical order.
    EXPECT_EQ(Registry::nativeEntryPointNames(),
              (std::vector<std::string>{"purchase-completed", "reward-closed", "reward-completed"}));
}

// ---- Finding nodes ---------------------------------------------------------------------------------

TEST_F(DriverTest, FindersSearchTheRunningSceneInDrawingOrder) {
    Driver d;
    ASSERT_TRUE(d.boot());
    std::vector<std::string> order;
    // The scene itself comes first and has no name, hence the empty entry at the head of the
    // expected list.
    for (Node* n : nodesInDrawingOrder(d.runningScene())) order.push_back(n->getName());
    // The background (z -1) draws before its layer, the shadow (z -1) before its button.
    EXPECT_EQ(order,
              (std::vector<std::string>{"", "bg", "root", "shadow", "button", "label", "link", "chef"}));

    // The optional index counts matches from 0 in drawing order: the button is 0 and the link 1.
    // An index past the end or below 0 gives null.
    EXPECT_EQ(d.findByImage("TapMe.png"), button(d));
    EXPECT_EQ(d.findByImage("TapMe.png", 1), link(d));
    EXPECT_EQ(d.findByImage("TapMe.png", 2), nullptr);
    EXPECT_EQ(d.findByImage("TapMe.png", -1), nullptr);
    EXPECT_EQ(d.findByImage("Missing.png"), nullptr);
    EXPECT_EQ(d.findByImage(""), nullptr);
    EXPECT_EQ(d.findByText("Hello"), d.findByTag(testapp::kTagLabel));
    EXPECT_EQ(d.findByText("Bye"), nullptr);
    ASSERT_NE(d.findBySkeleton("chef"), nullptr);
    EXPECT_STREQ(d.findBySkeleton("chef")->typeName(), "SkeletonNode");
    EXPECT_EQ(d.findByType("Sprite")->getName(), "bg");
    EXPECT_EQ(d.findByType("Sprite", 3), link(d));
    // The four are bg, shadow, button and link in drawing order, which is why index 3 above is the
    // link and index 1 below is the shadow.
    EXPECT_EQ(d.findAll(byType("Sprite")).size(), 4u);
    EXPECT_EQ(d.findByName("shadow"), d.findByImage("Shadow.png"));
    EXPECT_STREQ(d.findByType("Layer")->typeName(), "Layer");
    EXPECT_EQ(d.findAs<Sprite>(1), d.findByName("shadow"));
    EXPECT_EQ(d.findAs<Label>(1), nullptr);
    EXPECT_NE(d.runningSceneAs<testapp::MainScene>(), nullptr);
    EXPECT_EQ(d.runningSceneAs<testapp::OtherScene>(), nullptr);

    // After a push only the new running scene is searched.
    d.back();
    EXPECT_EQ(d.findByImage("TapMe.png"), nullptr);
}

// ---- Logs ------------------------------------------------------------------------------------------

TEST_F(DriverTest, LogsGiveEverythingOrWhatIsNewSinceTheLastRead) {
    Driver d;
    ASSERT_TRUE(d.boot());
    // Entries made during the boot count as new until the first read, and that read marks them as
    // seen.
    auto sounds = d.newAudioCalls();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].file, "music.mp3");
    EXPECT_TRUE(sounds[0].loop);
    auto skeleton = d.newSkeletonAnimations();
    ASSERT_EQ(skeleton.size(), 1u);
    EXPECT_EQ(skeleton[0].skeleton, "chef");
    EXPECT_EQ(skeleton[0].animation, "idle");
    EXPECT_EQ(skeleton[0].track, 1);
    // Drops the lines from the boot so that the search below covers only what the link tap logged.
    d.newLogLines();

    d.tapNode(link(d));
    EXPECT_EQ(d.newUrls(), std::vector<std::string>{testapp::kStoreUrl});
    EXPECT_TRUE(d.newUrls().empty());
    auto bridge = d.newBridgeCalls();
    ASSERT_EQ(bridge.size(), 1u);
    EXPECT_EQ(bridge[0].classPath, "org/example/Ads");
    EXPECT_EQ(bridge[0].method, "show");
    // No handler is registered in this test, yet the call is logged all the same, marked as not
    // found.
    EXPECT_FALSE(bridge[0].found);
    EXPECT_TRUE(d.newAudioCalls().empty());
    EXPECT_TRUE(d.newSkeletonAnimations().empty());
    auto lines = d.newLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogEntry& e) {
        return e.tag == "platform" && e.message.find(testapp::kStoreUrl) != std::string::npos;
    }));
    EXPECT_TRUE(d.newLogLines().empty());

    d.tapNode(link(d));
    // The full list keeps both openings, while the next read of new ones returns one, because the
    // first was already read above.
    EXPECT_EQ(d.urls().size(), 2u);
    EXPECT_EQ(d.bridgeCalls().size(), 2u);
    EXPECT_EQ(d.newUrls().size(), 1u);
    // Everything since boot stays readable.
    EXPECT_GE(d.logLines().size(), 2u);
    EXPECT_EQ(d.sceneLog().size(), 1u);
    EXPECT_EQ(d.skeletonLog().size(), 1u);
}

// ---- JSON ------------------------------------------------------------------------------------------

const nlohmann::json* findTagged(const nlohmann::json& node, int tag) {
    // Searches depth first, taking a node before its children. A node dumped without a tag counts
    // as kInvalidTag, so searching for that value would find the first untagged node.
    if (node.value("tag", kInvalidTag) == tag) return &node;
    // On a const JSON value this operator requires the key to exist, so nodes in the dump need a
    // children entry even when they have none.
    for (const auto& child : node["children"]) {
        // The result points into the dump passed in, so the caller has to keep that dump alive
        // while using it.
        if (const nlohmann::json* hit = findTagged(child, tag)) return hit;
    }
    return nullptr;
}

TEST_F(DriverTest, SceneDumpDescribesTheTree) {
    Driver d;
    ASSERT_TRUE(d.boot());
    const nlohmann::json scene = d.dumpScene();
    // The dump has to survive being written as text and parsed again with equal values.
    EXPECT_EQ(nlohmann::json::parse(scene.dump()), scene);
    EXPECT_EQ(scene["type"], "MainScene");
    const nlohmann::json& root = scene["children"].at(0);
    EXPECT_EQ(root["type"], "Layer");
    EXPECT_EQ(root["scaleX"], 1.25);
    EXPECT_EQ(root["scaleY"], 0.8); // written as the float reads, not 0.800000011920929
    EXPECT_EQ(root["children"].size(), 5u);

    const nlohmann::json* b = findTagged(scene, testapp::kTagButton);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)["type"], "Sprite");
    EXPECT_EQ((*b)["image"], "TapMe.png");
    // The position is local to the parent, while worldBox includes the layer's scale. JSON numbers
    // compare by value, so the integer 200 also matches 200.0.
    EXPECT_EQ((*b)["position"], (nlohmann::json{{"x", 200}, {"y", 150}}));
    EXPECT_EQ((*b)["worldBox"], (nlohmann::json{{"x", 82}, {"y", 171.2}, {"w", 80}, {"h", 51.2}}));
    EXPECT_EQ((*b)["opacity"], 255);
    EXPECT_EQ((*b)["visible"], true);
    EXPECT_EQ((*b)["z"], 0);
    EXPECT_EQ((*b)["rotation"], 0);
    EXPECT_EQ((*b)["children"].at(0)["image"], "Shadow.png");
    EXPECT_EQ((*findTagged(scene, testapp::kTagLabel))["text"], "Hello");
    EXPECT_FALSE(findTagged(scene, testapp::kTagLabel)->contains("image"));
    EXPECT_EQ(root["children"].at(4)["skeleton"], "chef");

    // With the registry empty the second driver cannot boot, and a driver without a scene dumps
    // null, not an empty object.
    Registry::clear();
    Driver none;
    EXPECT_FALSE(none.boot());
    EXPECT_TRUE(none.dumpScene().is_null());
}

TEST_F(DriverTest, LogDumpsGiveWhatCameSinceThePreviousDump) {
    Driver d;
    ASSERT_TRUE(d.boot());
    d.tapNode(button(d));
    d.tapNode(link(d));

    const nlohmann::json sounds = d.dumpSounds();
    // The two are the music from the boot and the button's sound; the link makes none.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], (nlohmann::json{{"time", 0.0},
                                         {"op", "play"},
                                         {"id", 1},
                                         {"file", "music.mp3"},
                                         {"loop", true},
                                         {"volume", 1.0}}));
    EXPECT_EQ(sounds[1]["file"], "tap.mp3");
    EXPECT_EQ(d.dumpSounds(), nlohmann::json::array());
    // Reading the log does not move the dump's place, nor the other way round.
    EXPECT_EQ(d.newAudioCalls().size(), 2u);

    const nlohmann::json bridge = d.dumpBridge();
    ASSERT_EQ(bridge.size(), 1u);
    // The signature takes no parameters, so the argument is written as null and not left out.
    EXPECT_EQ(bridge[0], (nlohmann::json{{"class", "org/example/Ads"},
                                         {"method", "show"},
                                         {"signature", "()V"},
                                         {"argument", nullptr},
                                         {"found", false}}));
    EXPECT_EQ(d.dumpBridge(), nlohmann::json::array());
    EXPECT_EQ(d.dumpUrls(), nlohmann::json::array({testapp::kStoreUrl}));
    EXPECT_EQ(d.dumpUrls(), nlohmann::json::array());

    // Unlike the log dumps, this one gives the whole store each time. The count is 1 because the
    // link tap is not counted.
    EXPECT_EQ(d.dumpSave(), (nlohmann::json{{"taps", 1}}));
    // Values show up without a flush and keep their own types: number, true or false, and text.
    SettingsStore::getInstance().setBoolForKey("isonce", true);
    SettingsStore::getInstance().setStringForKey("date", "2024-3-05");
    EXPECT_EQ(d.dumpSave(), (nlohmann::json{{"taps", 1}, {"isonce", true}, {"date", "2024-3-05"}}));
}

TEST_F(DriverTest, DirectorAndGlobalsDumps) {
    Driver d;
    ASSERT_TRUE(d.boot());
    nlohmann::json director = d.dumpDirector();
    EXPECT_EQ(director["stack"], nlohmann::json::array({"MainScene"}));
    EXPECT_EQ(director["depth"], 1);
    EXPECT_EQ(director["running"], "MainScene");
    ASSERT_EQ(director["transitions"].size(), 1u);
    // The first scene has nothing before it, so the from name is empty, and a change without a
    // fade gives null instead of 0.
    EXPECT_EQ(director["transitions"][0], (nlohmann::json{{"kind", toString(SceneChange::Kind::Run)},
                                                          {"from", ""},
                                                          {"to", "MainScene"},
                                                          {"fade", nullptr},
                                                          {"time", 0.0},
                                                          {"frame", 0}}));
    EXPECT_EQ(director["inTransition"], false);
    EXPECT_EQ(director["ended"], false);
    EXPECT_EQ(director["animating"], true);

    d.back();
    // Replaces only the top scene, turning MainScene, OtherScene into MainScene, MainScene. No
    // frame runs after it, so the fade is still under way and the frame number remains the 1 from
    // the key press.
    Driver::director()->replaceScene(testapp::MainScene::create(), 0.5f);
    director = d.dumpDirector();
    EXPECT_EQ(director["stack"], nlohmann::json::array({"MainScene", "MainScene"}));
    EXPECT_EQ(director["inTransition"], true);
    ASSERT_EQ(director["transitions"].size(), 2u);
    EXPECT_EQ(director["transitions"][1]["fade"], 0.5);
    EXPECT_EQ(director["frame"], 1);
    // Reading the transitions uses them up, so a second dump straight afterwards lists none.
    EXPECT_TRUE(d.dumpDirector()["transitions"].empty());

    // Set after the boot to show that the dump reads the globals when it is called.
    g.marker = 3;
    EXPECT_EQ(d.dumpGlobals(), (nlohmann::json{{"launches", 1}, {"taps", 0}, {"marker", 3}}));
    // An empty function takes the place of the registered dump, and the result is then an empty
    // object, not null.
    Registry::registerGlobalsDump({});
    EXPECT_EQ(d.dumpGlobals(), nlohmann::json::object());
}

} // namespace
