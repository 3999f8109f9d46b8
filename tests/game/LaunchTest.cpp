// Start-up as the player meets it: the saved progress of a first run, the window, the music and
// the first scene, the UI scale, and going to the background and back.
#include "GameDriverFixture.h"

#include "engine/core/View.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/testkit/NodeQuery.h"
#include "tests/engine/TempFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::testkit::BootOptions;
using engine::testkit::Driver;
using nlohmann::json;

// 2024-01-15 was a Monday.
const double kMonday = Driver::epochOfLocal(2024, 1, 15, 10, 30, 0);

// Each inner pair starts with a string, so the braces build a JSON object and not an array. It is
// compared as a whole: a missing key fails, and so does an extra one. The hints are stored as
// explicit booleans, and false does not equal 0 in this comparison.
const json kFirstRunSave = {
    {"isonce", 1},           {"Life", 5},
    {"TotalCoins", 100},     {"TotalDiamonds", 50},
    {"UnlockTruck", 2},      {"BoostAdCustomer", 1},
    {"BoostAdTime", 1},      {"BoostDoubleCoin", 2},
    {"BoostInstaCook", 2},   {"BoostNoBurn", 2},
    {"BoostAutoServe", 2},   {"BoostCupCake", 2},
    {"BoostExtChance", 1},   {"BoostSecondChance", 1},
    {"LoginDay", 1},         {"ClaimDay", 1},
    {"HINT_UPGRADE", false}, {"HINT_BOOST1", false},
    {"HINT_BOOST2", false},  {"HINT_BOOST3", false},
    {"HINT_SHOP", false},    {"HINT_DAILY", false},
    {"HINT_SPIN", false},    {"HINT_ACHIVE", false},
};

// Reads the text from disk and not through the store, so a comparison also notices a value that
// was changed only in memory or a file that was rewritten differently.
std::string SavedFile(Driver& d) {
    return readText((std::filesystem::path(d.saveFolder()) / engine::SettingsStore::kFileName).string());
}

using LaunchTest = GameDriverTest;

// The clock start is fixed so that the days are known. The restart comes 3 * 86400 = 259200
// seconds later on the same save, and LoginDay and ClaimDay must still be 1: launching on a later
// day does not move them by itself.
TEST_F(LaunchTest, FreshLaunchSeedsExactlyTheFirstRunValuesAndASecondLaunchChangesNothing) {
    BootOptions options;
    options.clockStart = kMonday;
    Driver& d = Boot(options);
    EXPECT_EQ(d.dumpSave(), kFirstRunSave);
    const std::string file = SavedFile(d);
    EXPECT_FALSE(file.empty()); // flushed, not only in memory

    // Three days later (a Thursday) the game starts again on the same save: nothing is seeded.
    d.advance(1.0);
    ASSERT_TRUE(d.killAndRestart(3 * 86400.0));
    EXPECT_EQ(d.dumpSave(), kFirstRunSave);
    EXPECT_EQ(SavedFile(d), file);
}

TEST_F(LaunchTest, LaunchSetsTheViewMusicAndFirstScene) {
    Driver& d = Boot();
    engine::View* view = Director()->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "GalleyMatic");
    EXPECT_EQ(view->getFrameSize(), engine::Size(1280, 720));
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1024, 768));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_FALSE(view->isFrameStatsShown());
    EXPECT_FALSE(Director()->isDisplayStats());

    const std::vector<engine::AudioCall>& calls = d.audioCalls();
    // The log covers everything since boot, so a size of 1 also proves that no other sound was
    // started. The assert stops the test before an empty list is indexed.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, engine::AudioOp::Play);
    EXPECT_EQ(calls[0].file, "BGMUSIC.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_FLOAT_EQ(calls[0].volume, 1.0f);

    const std::vector<engine::SceneChange>& scenes = d.sceneLog();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].kind, engine::SceneChange::Kind::Run);
    EXPECT_EQ(scenes[0].to, "LoadingScreen");
    EXPECT_LT(scenes[0].fade, 0.0f); // no transition
    EXPECT_EQ(ScreenType(), "LoadingScreen");

    // One line under "main" from the start hook.
    int mainLines = 0;
    for (const engine::LogEntry& line : d.logLines()) {
        if (line.tag == "main") {
            ++mainLines;
            EXPECT_EQ(line.level, engine::LogLevel::Debug);
        }
    }
    EXPECT_EQ(mainLines, 1);
}

// The hook prepares the view and the switch before the launch code runs, so launch has to find
// them and not replace them. With MUSIC at 0 the track is still started, only at volume 0, which
// is why a Play call is expected here too.
TEST_F(LaunchTest, ExistingViewIsKeptAndMusicFollowsTheMusicSwitch) {
    Boot({}, [](Driver&) {
        MUSIC = 0;
        Director()->setView(engine::View::create("HostWindow", engine::Size(1600, 900)));
    });
    EXPECT_EQ(Director()->getView()->getName(), "HostWindow");
    EXPECT_EQ(Director()->getView()->getDesignResolutionSize(), engine::Size(1024, 768));
    EXPECT_EQ(SCALE_TYPE, 1); // the host window's 1600 pixels decide
    ASSERT_FALSE(D().audioCalls().empty());
    EXPECT_EQ(D().audioCalls()[0].file, "BGMUSIC.mp3");
    EXPECT_FLOAT_EQ(D().audioCalls()[0].volume, 0.0f);
}

TEST_F(LaunchTest, UiScaleByPlatformAndWidth) {
    // One row holds a platform and frame width, then the globals expected from them. deviceScale
    // is also the loading layer's horizontal scale and layerScaleY its vertical one; change is the
    // value of both ChangeX and ChangeY.
    struct Case {
        engine::TargetPlatform platform;
        float width;
        bool wideLayout;
        int scaleType;
        float deviceScale;
        float layerScaleY;
        int change;
    };
    // On the two mobile platforms the width decides: 1799.9 still gives type 1 and 1800 gives type
    // 2, so the limit is inclusive and the width must not be rounded up first. The desktop rows
    // expect the same values at 1280 and 2048, with both axes scaled by 0.8 where the wide layout
    // shrinks only the horizontal one.
    const std::vector<Case> cases = {
        {engine::TargetPlatform::Android, 1280.0f, true, 1, 0.8f, 1.0f, 0},
        {engine::TargetPlatform::Android, 1799.0f, true, 1, 0.8f, 1.0f, 0},
        {engine::TargetPlatform::Android, 1799.9f, true, 1, 0.8f, 1.0f, 0},
        {engine::TargetPlatform::Android, 1800.0f, true, 2, 0.7f, 1.0f, 0},
        {engine::TargetPlatform::IOS, 2048.0f, true, 2, 0.7f, 1.0f, 0},
        {engine::TargetPlatform::Linux, 2048.0f, false, 0, 0.8f, 0.8f, 100},
        {engine::TargetPlatform::Windows, 1280.0f, false, 0, 0.8f, 0.8f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::targetPlatformName(c.platform)) + " " + std::to_string(c.width));
        BootOptions options;
        options.frameWidth = c.width;
        // Keeps every frame at 16:9, for example 1280 by 720 or 2048 by 1152, so that the shape
        // does not vary between cases.
        options.frameHeight = c.width * 0.5625f;
        // The platform has to be set in the hook, because the scale is chosen during launch and a
        // later change would come too late.
        Driver& d =
            Boot(options, [&](Driver&) { engine::Platform::getInstance().setTargetPlatform(c.platform); });
        const json globals = d.dumpGlobals();
        EXPECT_EQ(globals["iPhone5"], c.wideLayout);
        EXPECT_EQ(globals["SCALE_TYPE"], c.scaleType);
        // 0.8f widened to a double is not exactly 0.8, so the expected number goes through tidy to
        // match the dump.
        EXPECT_EQ(globals["DeviceScale"], engine::testkit::tidy(c.deviceScale));
        EXPECT_EQ(globals["ChangeX"], c.change);
        EXPECT_EQ(globals["ChangeY"], c.change);

        // What the player sees: the loading screen's layer, and the 580-point bar on it.
        engine::Node* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->getScaleX(), c.deviceScale);
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.layerScaleY);
        engine::Node* bar = d.findByImage("LoadBar.png");
        ASSERT_NE(bar, nullptr);
        // The bar measures 580 * 0.8 = 464 points, or 580 * 0.7 = 406 for type 2. Its centre stays
        // at 512, half of the 1024 design width, whatever the scale.
        EXPECT_NEAR(engine::testkit::worldBox(*bar).size.width, 580.0f * c.deviceScale, 0.01f);
        EXPECT_NEAR(engine::testkit::worldCentre(*bar).x, 512.0f, 0.01f);
    }
}

TEST_F(LaunchTest, BackgroundStopsFramesAndAudioAndWritesNothing) {
    Driver& d = Boot();
    d.advance(1.0);
    // The bar belongs to the loading screen, so the pointer is read only while that scene is still
    // running.
    auto* bar = dynamic_cast<engine::ProgressTimer*>(d.findByImage("LoadBar.png"));
    ASSERT_NE(bar, nullptr);
    const float before = bar->getPercentage();
    const std::string file = SavedFile(d);
    const json save = d.dumpSave();
    // The result is dropped on purpose: this uses up the calls made so far, so that the next read
    // holds only what going to the background caused.
    d.newAudioCalls();

    d.background();
    EXPECT_FALSE(Director()->isAnimating());
    std::vector<engine::AudioCall> calls = d.newAudioCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, engine::AudioOp::PauseAll);
    // The full log still begins with the Play call from launch, and its id finds the music track
    // again before and after the pause.
    const int music = d.audioCalls()[0].id;
    EXPECT_EQ(engine::AudioEngine::getInstance().track(music)->state, engine::AudioState::Paused);

    // Ten seconds away: no frame runs, the bar stands still, the screen stays.
    EXPECT_EQ(d.advance(10.0), 0);
    EXPECT_FLOAT_EQ(bar->getPercentage(), before);
    EXPECT_EQ(ScreenType(), "LoadingScreen");

    d.foreground();
    EXPECT_TRUE(Director()->isAnimating());
    calls = d.newAudioCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, engine::AudioOp::ResumeAll);
    EXPECT_EQ(engine::AudioEngine::getInstance().track(music)->state, engine::AudioState::Playing);

    // The loading goes on where it stopped: 3 more seconds to the hand-over.
    d.advance(2.9);
    // One second ran before the pause, so this is 3.9 seconds of loading and the first scene must
    // still be alone in the log. The next 0.1 reaches 4.0 and brings the second one. Had the ten
    // seconds away counted, the change would have come earlier.
    EXPECT_EQ(d.sceneLog().size(), 1u);
    d.advance(0.1);
    EXPECT_EQ(d.sceneLog().size(), 2u);

    // Compared after the hand-over, so the pause, the return and the scene change together must
    // leave both the stored values and the file's text untouched.
    EXPECT_EQ(d.dumpSave(), save);
    EXPECT_EQ(SavedFile(d), file);
}

} // namespace
