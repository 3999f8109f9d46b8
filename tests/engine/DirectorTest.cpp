/*
 * Drives the director frame by frame and checks how scenes are stacked, swapped, faded and freed,
 * and how the view maps coordinates. The scenes under test write their entries and exits to a log
 * owned by the fixture and count their own ticks, so a test can compare order and tick counts
 * exactly. Time moves only through frames(), at 1/60 s a step, which makes the expected counts
 * plain arithmetic. Scene changes asked for between frames show at once, while those asked for
 * inside a callback show after the frame. The last test leaves the director aside and follows the
 * ownership of the application object.
 */
#include "EngineTestSupport.h"

#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/services/Platform.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A screen that logs its entries and exits and counts its own ticks.
class Screen : public Scene {
public:
    // Shared by all tests in the process and compared with absolute values, so a screen leaked by
    // one test would also upset the counts of later ones.
    static inline int alive = 0;
    static Screen* create(const char* name, std::vector<std::string>* log) {
        auto* s = make<Screen>(name, log);
        return s;
    }
    // Both pointers are kept as given, not copied: the name and the log must outlive the screen.
    Screen(const char* name, std::vector<std::string>* log) : name_(name), log_(log) {
        ++alive;
        // Built at creation: the actions and schedules start once the scene enters the stage.
        body = Node::create();
        addChild(body);
        // At 1/60 s a frame the 0.1 s delay takes 6 frames, so 60 frames give 10 action ticks.
        body->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { ++actionTicks; }))));
        // With an interval of 0 the timer fires on every frame the scene runs: 60 frames, 60
        // ticks.
        body->schedule([this](float) { ++timerTicks; }, 0.0f, "poll");
        scheduleUpdate();
    }
    ~Screen() override { --alive; }
    const char* typeName() const override { return name_; }
    void onEnter() override { log_->push_back(std::string("enter ") + name_); }
    void onExit() override { log_->push_back(std::string("exit ") + name_); }
    void update(float) override { ++updates; }

    Node* body = nullptr;
    int actionTicks = 0, timerTicks = 0, updates = 0;

private:
    const char* name_;
    std::vector<std::string>* log_;
};

class DirectorTest : public EngineTest {
protected:
    // The fixture's TearDown resets the director before this member is destroyed, so a screen that
    // logs its exit during that reset still has a vector to write to.
    std::vector<std::string> log;
};

TEST_F(DirectorTest, CoveredSceneIsFrozenWholeAndEntersAgainOnPop) {
    Screen* map = Screen::create("Map", &log);
    director()->runWithScene(map);
    EXPECT_EQ(director()->getRunningScene(), map);
    int mapKeys = 0;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int) { ++mapKeys; };
    // The listener is tied to a node of the map, so it should hear keys only while the map is the
    // scene on stage.
    director()->getEventDispatcher()->addListener(keys, map->body);
    frames(60);
    EXPECT_EQ(map->actionTicks, 10);
    EXPECT_EQ(map->timerTicks, 60);
    EXPECT_EQ(map->updates, 60);

    Screen* upgrade = Screen::create("Upgrade", &log);
    Screen* shop = Screen::create("Shop", &log);
    Screen* shop2 = Screen::create("Shop", &log);
    // Pushed with no frame in between: each push takes effect at once, which gives depth 4 and
    // leaves Upgrade without a single update.
    director()->pushScene(upgrade);
    director()->pushScene(shop);
    director()->pushScene(shop2);
    EXPECT_EQ(director()->getSceneStackDepth(), 4u);
    // Pressed and released while the second Shop is on top; mapKeys staying 0 below shows that the
    // covered map does not get the release.
    director()->queueKey(KeyCode::Back, true);
    director()->queueKey(KeyCode::Back, false);
    frames(120);
    EXPECT_EQ(map->actionTicks, 10);
    EXPECT_EQ(map->timerTicks, 60);
    EXPECT_EQ(map->updates, 60);
    EXPECT_EQ(upgrade->updates, 0);
    EXPECT_EQ(shop2->updates, 120);
    EXPECT_EQ(mapKeys, 0);

    // Forgets the entries of the pushes so that the comparison below sees only the three pops.
    log.clear();
    director()->popScene();
    director()->popScene();
    director()->popScene();
    // Each pop logs the exit of the top scene before the entry of the one beneath it.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Shop", "enter Shop", "exit Shop", "enter Upgrade",
                                             "exit Upgrade", "enter Map"}));
    frames(1); // popped scenes are freed at the end of the frame
    EXPECT_EQ(Screen::alive, 1);
    // With the frame above this makes 60 frames since the map came back, so its counts go from 10
    // to 20 and from 60 to 120: it resumed where it stopped, without catching up on the 120 frames
    // it was covered.
    frames(59);
    EXPECT_EQ(map->actionTicks, 20);
    EXPECT_EQ(map->timerTicks, 120);
    director()->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_EQ(mapKeys, 1);

    director()->popScene(); // nothing below: end
    EXPECT_TRUE(director()->isEnded());
    // Popping the last scene ends the director but leaves that scene in place as the running one.
    EXPECT_EQ(director()->getRunningScene(), map);
}

TEST_F(DirectorTest, ChangesFromCallbacksWaitForTheFrameBoundary) {
    Screen* menu = Screen::create("Menu", &log);
    director()->runWithScene(menu);
    Screen* next = Screen::create("Level", &log);
    bool stillRunning = false;
    // The callback captures locals by reference, which works because it fires inside the frames(1)
    // call below, while they still exist.
    menu->body->runAction(CallFunc::create([&] {
        director()->replaceScene(next);
        // The calling scene is intact until the frame ends.
        stillRunning = director()->getRunningScene() == menu && menu->body->isRunning();
        menu->body->setPosition(1, 1);
    }));
    frames(1);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(director()->getRunningScene(), next);
    // Menu is already freed when the frame returns, so the test must not touch `menu` from here
    // on.
    EXPECT_EQ(Screen::alive, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Menu", "exit Menu", "enter Level"}));
    const auto& entry = director()->getSceneLog().back();
    EXPECT_EQ(entry.kind, SceneChange::Kind::Replace);
    EXPECT_EQ(entry.from, "Menu");
    EXPECT_EQ(entry.to, "Level");
    // A change asked for without a fade is logged with a negative value, which keeps it apart from
    // an explicit fade of 0.
    EXPECT_LT(entry.fade, 0.0f);
    // The clock already includes the first step of 1/60 s when the change is logged.
    EXPECT_NEAR(entry.time, 1.0 / 60.0, 1e-9);
}

TEST_F(DirectorTest, FadeTicksBothScenesDropsInputAndDestroysTheOldAtItsEnd) {
    Screen* loading = Screen::create("Loading", &log);
    director()->runWithScene(loading);
    int touches = 0;
    Screen* menu = Screen::create("Menu", &log);
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch&) {
        ++touches;
        return true;
    };
    director()->getEventDispatcher()->addListener(listener, menu);
    // At 1/60 s a frame, 0.5 s lasts 30 frames: after 29 both scenes are still alive and ticking,
    // and the 30th ends the fade.
    director()->replaceScene(menu, 0.5f);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), menu);
    // Queued during the fade and aimed at the new scene. The count is still 0 after the fade, so
    // the touch was dropped, not held back for later.
    director()->queueTouchBegan(Vec2(10, 10));
    director()->queueTouchEnded(Vec2(10, 10));
    frames(29);
    EXPECT_EQ(loading->updates, 29);
    EXPECT_EQ(menu->updates, 29);
    EXPECT_EQ(Screen::alive, 2);
    frames(1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(Screen::alive, 1);
    EXPECT_EQ(touches, 0);
    // The old scene exits when the fade ends, hence after the new one has entered.
    EXPECT_EQ(log.back(), "exit Loading");
    director()->queueTouchBegan(Vec2(10, 10));
    frames(1);
    EXPECT_EQ(touches, 1);

    // A zero-second fade changes at once; a pushed scene under a fade survives it.
    Screen* spin = Screen::create("Spin", &log);
    // 0.3 s is 18 frames. The push only covers Menu, so the end of this fade must stop it without
    // freeing it.
    director()->pushScene(spin, 0.3f);
    frames(18);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_FALSE(menu->isRunning());
    Screen* other = Screen::create("Other", &log);
    director()->replaceScene(other, 0.0f);
    EXPECT_FALSE(director()->isInTransition());
    frames(1);
    EXPECT_EQ(Screen::alive, 2); // menu below, other on top
    director()->popScene();
    EXPECT_TRUE(menu->isRunning());
    const auto& entries = director()->getSceneLog();
    // Entry 0 is the runWithScene call, so the fades start at index 1. They are stored as passed
    // in, which is why floats can be compared exactly.
    EXPECT_EQ(entries[1].fade, 0.5f);
    EXPECT_EQ(entries[2].kind, SceneChange::Kind::Push);
    EXPECT_EQ(entries[2].fade, 0.3f);
}

TEST_F(DirectorTest, StoppedLoopDoesNothing) {
    Screen* s = Screen::create("S", &log);
    director()->runWithScene(s);
    frames(2);
    director()->stopAnimation();
    // While stopped, these ten calls add neither frames nor time: the count stays at 2 and the
    // clock at 2/60 s.
    frames(10);
    EXPECT_EQ(director()->getFrameCount(), 2u);
    EXPECT_NEAR(director()->getTotalTime(), 2.0 / 60.0, 1e-12);
    EXPECT_EQ(s->updates, 2);
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(s->updates, 3);
}

TEST_F(DirectorTest, ResetDestroysAllScenes) {
    director()->runWithScene(Screen::create("A", &log));
    director()->pushScene(Screen::create("B", &log));
    director()->pushScene(Screen::create("C", &log), 0.3f);
    // Only 3 of the 18 frames of the fade have passed, so the reset has to free the covered A, the
    // leaving B and the arriving C together.
    frames(3);
    Director::reset();
    EXPECT_EQ(Screen::alive, 0);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getFrameCount(), 0u);
    EXPECT_TRUE(director()->getSceneLog().empty());
}

TEST_F(DirectorTest, ViewStretchesEachAxisOnItsOwn) {
    director()->setView(View::create("GalleyMatic", Size(2048, 1080)));
    View* view = director()->getView();
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->getName(), "GalleyMatic");
    EXPECT_EQ(director()->getWinSize(), Size(1024, 768));
    // 2048 / 1024 = 2 across and 1080 / 768 = 1.40625 down: ExactFit gives up the aspect ratio to
    // fill the frame.
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1080.0f / 768.0f);
    // Pixels: origin top-left, y down.
    const Vec2 d = view->frameToDesign(Vec2(1024, 0));
    EXPECT_FLOAT_EQ(d.x, 512);
    EXPECT_FLOAT_EQ(d.y, 768);
    // The design's y runs up from the bottom: (768 - 192) * 1.40625 = 810 pixels from the top, and
    // 256 * 2 = 512 across.
    const Vec2 p = view->designToFrame(Vec2(256, 192));
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, 810);
}

// Adds one to the caller's counter when destroyed, so the counter must outlive the object.
class App : public Application {
public:
    explicit App(int* destroyed) : destroyed_(destroyed) {}
    ~App() override { ++*destroyed_; }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int* destroyed_;
};

TEST(ApplicationOwnerTest, SetGetReplace) {
    int destroyed = 0;
    ApplicationOwner::set(std::make_unique<App>(&destroyed));
    Application* first = ApplicationOwner::get();
    EXPECT_EQ(Application::getInstance(), first);
    // replace() hands the old application back to the caller, so it lives until previous.reset()
    // below; set() destroys the one it displaces.
    auto previous = ApplicationOwner::replace(std::make_unique<App>(&destroyed));
    EXPECT_EQ(previous.get(), first);
    EXPECT_NE(ApplicationOwner::get(), first);
    previous.reset();
    EXPECT_EQ(destroyed, 1);
    ApplicationOwner::set(std::make_unique<App>(&destroyed)); // replaces and destroys the second
    EXPECT_EQ(destroyed, 2);
    // Also needed for the test itself: the last App points at the local counter and must be gone
    // before the function returns.
    ApplicationOwner::reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(ApplicationOwner::get(), nullptr);
    EXPECT_EQ(Application::getTargetPlatform(), TargetPlatform::Android);
}

} // namespace
