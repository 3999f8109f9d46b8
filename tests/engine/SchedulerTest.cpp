/*
 * Drives the director frame by frame and checks when interval callbacks, per-frame updates and
 * actions run, and in what order. The fixture puts one Ticker into a layer of the running scene,
 * because nodes off stage do not tick. In the expected numbers frames(60) makes one second, while
 * mainLoop() takes a step of any length. Callbacks write to local counters and logs, which the
 * tests compare once the frames are over.
 */
#include "EngineTestSupport.h"

#include "engine/core/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;
using enginetest::numbered;

namespace {

// Keeps the step of each update it receives, so the size of the list is the number of updates.
class Ticker : public Node {
public:
    std::vector<float> updates;
    void update(float dt) override { updates.push_back(dt); }
};

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
        node = make<Ticker>();
        layer->addChild(node);
    }
    Layer* layer = nullptr;
    Ticker* node = nullptr;
};

TEST_F(SchedulerTest, FirstCallOneIntervalAfterScheduling) {
    std::vector<uint64_t> at;
    node->schedule([&](float) { at.push_back(director()->getFrameCount()); }, 1.0f, "timer");
    frames(59);
    // Frame 59 is still a sixtieth of a second short of the interval, and scheduling by itself
    // makes no call.
    EXPECT_TRUE(at.empty());
    frames(1);
    EXPECT_EQ(at, std::vector<uint64_t>{60});
    frames(60);
    EXPECT_EQ(at, (std::vector<uint64_t>{60, 120}));
}

TEST_F(SchedulerTest, MissedIntervalsFireInOneFrameWithTheRemainderCarried) {
    std::vector<float> args;
    node->schedule([&](float dt) { args.push_back(dt); }, 1.0f, "timer");
    // A step of 3.5 s holds three whole intervals, so there are three calls, each given 1.0 and
    // not 3.5. The 0.5 s left over plus 0.4 makes 0.9, which is not enough for a fourth.
    director()->mainLoop(3.5);
    EXPECT_EQ(args, (std::vector<float>{1.0f, 1.0f, 1.0f}));
    director()->mainLoop(0.4);
    EXPECT_EQ(args.size(), 3u);
    director()->mainLoop(0.1); // 0.5 carried + 0.5
    EXPECT_EQ(args.size(), 4u);
}

TEST_F(SchedulerTest, EveryFrameOnceAndUnscheduleFromInside) {
    int every = 0, once = 0, self = 0;
    // An interval of 0 means a call in every frame.
    node->schedule([&](float) { ++every; }, 0.0f, "every");
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    node->schedule(
        [&](float) {
            // The second call comes at 0.5 s and ends the timer. Left alone it would have made
            // four calls in the 60 frames.
            if (++self == 2) node->unschedule("self");
        },
        0.25f, "self");
    frames(60);
    EXPECT_EQ(every, 60);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(self, 2);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_TRUE(node->isScheduled("every"));
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainOnlyChangesTheInterval) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "t");
    node->schedule([&](float) { calls += 100; }, 0.5f, "t");
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    frames(60);
    // Calls at 0.5 s and 1.0 s by the first callback give 2. A replaced callback would give 200,
    // and an unchanged interval 1.
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, PerFrameUpdateStartsNextFrame) {
    node->scheduleUpdate();
    // The second request adds nothing: three frames give three updates, not six.
    node->scheduleUpdate();
    frames(3);
    EXPECT_EQ(node->updates.size(), 3u);
    node->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(node->updates.size(), 3u);
}

TEST_F(SchedulerTest, PauseFreezesActionsAndSchedulesIncludingLaterOnesUntilResumed) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "early");
    node->scheduleUpdate();
    frames(15); // 0.25 s accumulated
    node->pause();
    node->schedule([&](float) { calls += 10; }, 0.5f, "late");
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    // Two seconds would be enough for the early timer to fire and for the move to finish if the
    // pause did not hold them.
    frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->updates.size(), 15u);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    node->resume();
    node->resume(); // idempotent
    frames(15);
    EXPECT_EQ(calls, 1); // the early timer resumes with its 0.25 s
    frames(15);
    // The early timer stands at 0.25 s again after its call at 0.5 s, so only the late one adds to
    // the count: 1 + 10.
    EXPECT_EQ(calls, 11); // the late one after its full 0.5 s
    EXPECT_EQ(node->getPositionX(), 10.0f);
    // 15 updates before the pause and 30 after it, with none made up for the 120 paused frames.
    EXPECT_EQ(node->updates.size(), 45u);

    // Not recursive: a paused parent leaves its child running.
    Node* child = Node::create();
    node->addChild(child);
    node->pause();
    child->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
    // Six frames are 0.1 s, the whole length of the child's move.
    frames(6);
    EXPECT_EQ(child->getPositionX(), 5.0f);
}

TEST_F(SchedulerTest, OneFrameRunsInputActionsUpdatesTimersThenSceneChange) {
    std::vector<std::string> order;
    struct Recorder : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    auto* rec = make<Recorder>();
    rec->order = &order;
    rec->setContentSize(Size(1024, 768));
    layer->addChild(rec);
    rec->scheduleUpdate();
    rec->schedule([&](float) { order.push_back("timer"); }, 0.0f, "t");
    rec->runAction(CallFunc::create([&] {
        order.push_back("action");
        director()->replaceScene(Scene::create());
        // A log of one entry means the replacement asked for just above has not happened yet. It
        // waits for the end of the frame, so the update and the timer below still run in the old
        // scene.
        order.push_back(director()->getSceneLog().size() == 1 ? "still old scene" : "changed early");
    }));
    auto listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](int) { order.push_back("input"); };
    director()->getEventDispatcher()->addListener(listener, rec);
    director()->queueKey(KeyCode::Back, true);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "action", "still old scene", "update", "timer"}));
    EXPECT_EQ(director()->getSceneLog().size(), 2u);
    EXPECT_EQ(director()->getSceneLog().back().kind, SceneChange::Kind::Replace);
}

TEST_F(SchedulerTest, NodesOffStageDoNotTick) {
    Node* loose = Node::create();
    // Holds the node while it has no parent. The matching release() comes only after the layer has
    // taken it.
    loose->retain();
    int calls = 0;
    loose->schedule([&](float) { ++calls; }, 0.0f, "t");
    frames(5);
    EXPECT_EQ(calls, 0);
    layer->addChild(loose);
    loose->release();
    frames(5);
    // Five calls and not ten, since frames spent off stage are not caught up on.
    EXPECT_EQ(calls, 5);
}

// Per-frame updates and interval callbacks leave in batches between frames and during them: the
// rest run in scheduling order, one scheduled anew runs last, and the counts stay right.
TEST_F(SchedulerTest, RemovalsInBatchesKeepTheSchedulingOrderOfTheRest) {
    // The onUpdate hook lets the test change the schedule in the middle of a frame's update pass.
    struct Named : Node {
        std::vector<std::string>* log = nullptr;
        std::string name;
        std::function<void()> onUpdate;
        void update(float) override {
            log->push_back(name + " update");
            if (onUpdate) onUpdate();
        }
    };
    Scheduler* scheduler = director()->getScheduler();
    std::vector<std::string> log;
    std::vector<Named*> nodes;
    for (int i = 0; i < 30; ++i) {
        auto* n = make<Named>();
        n->log = &log;
        n->name = numbered(i);
        layer->addChild(n);
        n->scheduleUpdate();
        n->schedule([&log, name = n->name](float) { log.push_back(name + " timer"); }, 0.0f, "t");
        nodes.push_back(n);
    }
    // Builds the lines of one frame, in which all updates come before the first timer.
    auto expected = [&](std::vector<int> updates, std::vector<int> timers) {
        std::vector<std::string> out;
        for (int i : updates) out.push_back(numbered(i, " update"));
        for (int i : timers) out.push_back(numbered(i, " timer"));
        return out;
    };
    frames(1);
    log.clear();

    // Between frames: all but every fifth go, by unscheduling or by cleanup; n3 comes back.
    for (int i = 0; i < 30; ++i) {
        if (i % 5 == 0) continue;
        // The even ones are unscheduled by hand and the odd ones go through cleanup(), which has
        // to drop both the update and the timer.
        if (i % 2 == 0) {
            nodes[static_cast<std::size_t>(i)]->unscheduleUpdate();
            nodes[static_cast<std::size_t>(i)]->unschedule("t");
        } else {
            nodes[static_cast<std::size_t>(i)]->cleanup();
        }
    }
    nodes[3]->scheduleUpdate();
    nodes[3]->schedule([&log](float) { log.push_back("n3 timer"); }, 0.0f, "t");
    // The six multiples of five, 0 to 25, and n3 make seven.
    EXPECT_EQ(scheduler->updateCount(), 7u);
    EXPECT_EQ(scheduler->timerCount(), 7u);
    frames(1);
    // n3 comes last although it was first scheduled before n5: coming back gives it a new place at
    // the end.
    EXPECT_EQ(log, expected({0, 5, 10, 15, 20, 25, 3}, {0, 5, 10, 15, 20, 25, 3}));

    // During the frame: n0's update takes the rest away, timers included, which then do not fire.
    nodes[0]->onUpdate = [&] {
        // n0 is first in the order, so none of these has run yet in this frame. In the second
        // frame the hook runs again with nothing left to remove, which must do no harm.
        for (int i : {5, 10, 15, 20, 25, 3}) {
            nodes[static_cast<std::size_t>(i)]->unscheduleUpdate();
            nodes[static_cast<std::size_t>(i)]->unscheduleAllCallbacks();
        }
    };
    log.clear();
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"n0 update", "n0 timer", "n0 update", "n0 timer"}));
    EXPECT_EQ(scheduler->updateCount(), 1u);
    EXPECT_EQ(scheduler->timerCount(), 1u);
}

// A callback unscheduled between frames lets go of what it holds at once; one that unschedules
// itself keeps it until the timer pass ends.
TEST_F(SchedulerTest, AnUnscheduledCallbackLetsGoOfWhatItHolds) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    node->schedule([held](float) {}, 0.5f, "outside");
    // From here the scheduled callback is the only owner, so watch shows whether the scheduler
    // still keeps it.
    held.reset();
    EXPECT_FALSE(watch.expired());
    node->unschedule("outside");
    EXPECT_TRUE(watch.expired());

    held = std::make_shared<int>(2);
    watch = held;
    bool aliveInside = false;
    node->schedule(
        [this, held, &watch, &aliveInside](float) {
            node->unschedule("self");
            // Reads its own capture after unscheduling itself. If the function were destroyed at
            // once, held would be gone while the call is still using it.
            aliveInside = !watch.expired() && *held == 2;
        },
        0.0f, "self");
    held.reset();
    frames(2);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(node->isScheduled("self"));
}

} // namespace
