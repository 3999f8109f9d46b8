/*
 * Drives the engine's actions frame by frame and checks on which frame each callback fires and
 * what value each node ends with. The fixture supplies a running scene with one layer and one
 * node; a test starts actions, advances the loop with a counted number of frames and then
 * compares. The expectations treat 60 frames as one second, so 0.5 s means frame 30. An action
 * starts moving in the frame after it was started, and end values are mostly compared with exact
 * equality, since actions must land on their target without rounding residue.
 */
#include "EngineTestSupport.h"

#include "engine/core/Action.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;
using enginetest::Probe;

namespace {

class ActionTest : public EngineTest {
protected:
    // The base set-up has to come first, because the scene and layer are created on top of what it
    // prepares. Each test gets its own layer and node, so positions and running actions do not
    // carry over from one test to the next.
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
        node = Node::create();
        layer->addChild(node);
    }
    // Plain pointers that the fixture never deletes: the node hangs in the layer's tree, and tests
    // that add more nodes attach them to the same layer.
    Layer* layer = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, StartingDoesNothingUntilTheNextActionUpdate) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; })));
    node->runAction(MoveTo::create(0, Vec2(50, 60)));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getPosition(), Vec2());
    frames(1); // a 0-s delay means the next frame
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(50, 60));

    // Started from a callback during the action update: waits for the next frame too.
    int inner = 0;
    // The outer callback runs in the first frame and only queues the inner one, so inner is still
    // 0 after that frame and becomes 1 in the second. If a newly added action were stepped in the
    // same pass, a callback that restarts itself could keep one frame going forever.
    node->runAction(CallFunc::create([&] { node->runAction(CallFunc::create([&] { ++inner; })); }));
    frames(1);
    EXPECT_EQ(inner, 0);
    frames(1);
    EXPECT_EQ(inner, 1);
}

// The delayed call fires on the very frame the hand-written delay-then-call sequence does, for
// every delay and frame length (0 s: the next frame), also nested after other actions, and not at
// all once stopped.
TEST_F(ActionTest, ADelayedCallFiresWhenADelayThenACallWould) {
    // One delay and frame length with the frame the call must land on. The expected frame is
    // written out by hand, so the test would still fail if the delayed call and the hand-written
    // sequence were both late by the same amount.
    struct Case {
        float delay;
        double dt;
        uint64_t frame; // of the call, counted from the frame it was started in
    };
    // The frame is the first one at which the summed time reaches the delay: 0.5 s at 0.2 s a
    // frame gives 0.2, 0.4, 0.6, so frame 3. The case of 0.3 s at 1/30 s also needs a rounding
    // tolerance, since 0.3f is about 1e-8 above 0.3 and nine frames add up to only about 0.3, yet
    // frame 9 is expected.
    const Case cases[] = {{0.0f, 1.0 / 60.0, 1},   {1.0f / 60.0f, 1.0 / 60.0, 1},
                          {0.25f, 1.0 / 60.0, 15}, {1.0f, 1.0 / 60.0, 60},
                          {0.3f, 1.0 / 30.0, 9},   {0.5f, 0.2, 3},
                          {1.0f, 1.0 / 60.0f, 60}, {2.5f, 1.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", dt " << c.dt);
        Node* handWritten = Node::create();
        layer->addChild(handWritten);
        std::vector<uint64_t> calls, expected;
        const uint64_t start = director()->getFrameCount();
        // Builds a callback that records the current frame relative to the start of this case.
        // Both the vector and the start are held by reference, so the callbacks must finish within
        // this loop pass; the size check below confirms that all of them have fired on the shared
        // node.
        auto at = [&](std::vector<uint64_t>& out) {
            return [&] { out.push_back(director()->getFrameCount() - start); };
        };
        node->runAction(DelayedCall::create(c.delay, at(calls)));
        handWritten->runAction(Sequence::create(DelayTime::create(c.delay), CallFunc::create(at(expected))));
        // Nested: after a move, and as the body of a repeat.
        node->runAction(
            Sequence::create(MoveBy::create(0.5f, Vec2(1, 0)), DelayedCall::create(c.delay, at(calls))));
        handWritten->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(1, 0)), DelayTime::create(c.delay),
                                                CallFunc::create(at(expected))));
        node->runAction(Repeat::create(DelayedCall::create(c.delay, at(calls)), 3));
        handWritten->runAction(
            Repeat::create(Sequence::create(DelayTime::create(c.delay), CallFunc::create(at(expected))), 3));
        // Runs until the shared node is idle, with 400 frames as a limit so that an action that
        // never ends fails the checks instead of hanging. The slowest case is the 1 s delay
        // repeated three times at 1/60 s, about 180 frames.
        for (int i = 0; i < 400 && node->getNumberOfRunningActions() > 0; ++i) director()->mainLoop(c.dt);
        // Five calls: one from the plain delay, one after the move and three from the repeat. This
        // stops the test on failure because front() below needs a non-empty vector.
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls, expected);
        // The earliest recorded call belongs to the plain delay or the first round of the repeat,
        // which share the same frame; the call after the 0.5 s move cannot come before them.
        EXPECT_EQ(calls.front(), c.frame);
        EXPECT_EQ(handWritten->getNumberOfRunningActions(), 0);
        handWritten->removeFromParent();
    }

    // Stopped before its time, it never calls; a clone for a second node calls once there.
    int calls = 0;
    auto once = DelayedCall::create(0.5f, [&] { ++calls; });
    node->runAction(once);
    Node* other = Node::create();
    layer->addChild(other);
    other->runAction(once); // already running: cloned
    frames(10);
    // Ten frames are a sixth of a second, well short of the 0.5 s delay. Stopping the original
    // must not touch the clone on the other node, so the single call counted below comes from that
    // clone.
    node->stopAction(once);
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, LongSequencesCarryLeftoverTimeAndStayExactToTheFrame) {
    for (double dt : {1.0 / 60.0, static_cast<double>(1.0f / 60.0f)}) {
        SCOPED_TRACE(dt);
        std::vector<uint64_t> tickFrames;
        const uint64_t start = director()->getFrameCount();
        // Builds 120 steps, a one-second delay and a tick in turn. Time left over when a delay
        // ends has to pass through the instant tick into the next delay; if it were dropped, small
        // losses would add up and later ticks would slip by a frame.
        std::vector<FiniteTimeActionPtr> steps;
        for (int i = 0; i < 60; ++i) {
            steps.push_back(DelayTime::create(1.0f));
            steps.push_back(
                CallFunc::create([&] { tickFrames.push_back(director()->getFrameCount() - start); }));
        }
        node->runAction(Sequence::createWithVector(steps));
        frames(3600);
        ASSERT_EQ(tickFrames.size(), 60u);
        // Tick 0 is due at frame 60 and tick 59 at frame 3600, the last frame run. Checking every
        // tick and not just the last shows where a drift begins.
        for (int i = 0; i < 60; ++i) EXPECT_EQ(tickFrames[i], 60u * (i + 1)) << "tick " << i;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionTest, SpinWheelOf56StepsEndsOnItsExactAngle) {
    // Steps of 45 degrees with mixed durations, each running a rotation, a half wait and a tick.
    const std::pair<float, int> phases[] = {{0.0625f, 16}, {0.0937f, 8}, {0.125f, 8}, {0.18f, 8},
                                            {0.25f, 8},    {0.25f, 8},   {0.31f, 5}};
    int ticks = 0;
    double expectedTime = 0.0;
    std::vector<FiniteTimeActionPtr> steps;
    for (auto [d, n] : phases) {
        for (int i = 0; i < n; ++i) {
            // The spawn lasts as long as the rotation, its longest child; the half wait ends
            // earlier and must not shorten the step. The tick is instant and counts once for each
            // step.
            steps.push_back(Spawn::create(RotateBy::create(d, 45), DelayTime::create(d / 2),
                                          CallFunc::create([&] { ++ticks; })));
            expectedTime += d;
        }
    }
    bool done = false;
    node->runAction(
        Sequence::create(Sequence::createWithVector(steps), CallFunc::create([&] { done = true; })));
    // The sum times 60 is about 584.38, so the last step ends during frame 585: not done after 584
    // frames, done one frame later. The small subtraction keeps a total that lies a rounding error
    // above a whole frame from being rounded up to one frame too many.
    const int expectedFrames = static_cast<int>(std::ceil(expectedTime * 60 - 1e-6));
    frames(expectedFrames - 1);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(ticks, 61);
    // 61 turns of 45 degrees make 2745. Multiples of 45 of this size are exact in a float, so
    // equality holds only if each turn ends exactly on its target before the next begins.
    EXPECT_EQ(node->getRotation(), 2520.0f + 45.0f * 5); // exact, not normalised
}

TEST_F(ActionTest, IntervalActionsEndOnExactValues) {
    // The make function builds a fresh action for the case and check tests the node afterwards.
    // Cases that leave out the opacity start at 200, neither transparent nor opaque, so fading out
    // to 0 or to 254 is a real change; the fade-in cases start at 0 instead.
    struct Case {
        const char* what;
        std::function<FiniteTimeActionPtr()> make;
        std::function<void(Node*)> check;
        uint8_t startOpacity = 200;
    };
    // The third point is the end of the curve, which is why the check for this case expects 333.3
    // and 7.7. Neither has an exact binary form, so the node must receive the given floats
    // themselves and not a recomputed sum.
    const BezierTo::Config config{Vec2(10, 300), Vec2(300, 300), Vec2(333.3f, 7.7f)};
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(0.35f, Vec2(123.4f, -56.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(123.4f, -56.7f)); }},
        {"move by 0 s", [] { return MoveBy::create(0, Vec2(5, 6)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 26)); }},
        {"jump in place", [] { return JumpBy::create(0.5f, Vec2(), 80, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"jump to", [] { return JumpTo::create(0.45f, Vec2(400, 100), 50, 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(400, 100)); }},
        {"bezier to", [config] { return BezierTo::create(0.7f, config); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(333.3f, 7.7f)); }},
        {"scale x/y", [] { return ScaleTo::create(0.3f, -0.8f, 0.8f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), -0.8f);
             EXPECT_EQ(n->getScaleY(), 0.8f);
         }},
        {"rotate to", [] { return RotateTo::create(0.3f, -8); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -8.0f); }},
        {"fade in 0 s", [] { return FadeIn::create(0); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); },
         0},
        {"fade in", [] { return FadeIn::create(0.37f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); },
         0},
        {"fade out", [] { return FadeOut::create(0.37f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade to", [] { return FadeTo::create(0.2f, 254); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"place hide", [] { return Sequence::create(Place::create(Vec2(1, 2)), Hide::create()); },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(1, 2));
             EXPECT_FALSE(n->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one node, so each is put back to a known state first. Relative actions
        // depend on it: the zero-second move by (5, 6) must end at (15, 26) from the start (10,
        // 20), and the jump in place must come back to (10, 20).
        node->stopAllActions();
        node->setPosition(10, 20);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(c.startOpacity);
        node->setVisible(true);
        node->runAction(c.make());
        // Sixty frames outlast the longest case, the 0.7 s curve, so the checks see the final
        // value and the last one sees that the action has been removed.
        frames(60);
        c.check(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionTest, EasesKeepExactEndValues) {
    // The wrap function puts an ease around any interval action, so one case can serve both a
    // scale and a move. The mid value must be computed with the same parameters as the wrapper,
    // such as the period 0.3 for the elastic ease, or the halfway check compares two different
    // curves.
    struct Case {
        const char* what;
        std::function<ActionIntervalPtr(ActionIntervalPtr)> wrap;
        float mid; // progress at t = 0.5 (pure formula)
    };
    const Case cases[] = {
        {"back in", [](ActionIntervalPtr a) { return EaseBackIn::create(a); }, ease::backIn(0.5f)},
        {"back out", [](ActionIntervalPtr a) { return EaseBackOut::create(a); }, ease::backOut(0.5f)},
        {"elastic out", [](ActionIntervalPtr a) { return EaseElasticOut::create(a, 0.3f); },
         ease::elasticOut(0.5f, 0.3f)},
        {"bounce in", [](ActionIntervalPtr a) { return EaseBounceIn::create(a); }, ease::bounceIn(0.5f)},
        {"bounce out", [](ActionIntervalPtr a) { return EaseBounceOut::create(a); }, ease::bounceOut(0.5f)},
        {"bezier",
         [](ActionIntervalPtr a) {
             auto e = EaseBezierAction::create(a);
             e->setBezierParamer(0.5f, 0.5f, 1, 1);
             return e;
         },
         ease::cubicBezier(0.5f, 0.5f, 0.5f, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setScale(1);
        node->setPosition(0, 0);
        // Two eased actions with different lengths run together. The scale ends after 24 frames
        // and the move after 60, so frame 30 is exactly halfway through the move alone.
        node->runAction(c.wrap(ScaleTo::create(0.4f, 0.8f)));
        node->runAction(c.wrap(MoveTo::create(1.0f, Vec2(1000, 0))));
        frames(30);
        // A distance of 1000 turns progress into position, so a tolerance of 0.5 allows an error
        // of 0.0005 in the eased progress. Overshooting curves give positions outside 0 to 1000 on
        // the way, which is expected.
        EXPECT_NEAR(node->getPositionX(), 1000 * c.mid, 0.5f);
        frames(30);
        EXPECT_EQ(node->getScale(), 0.8f);
        // Exact equality, because an ease formula evaluated at its end can give a value just
        // beside 1; over a distance of 1000 that would leave the node visibly off its target in
        // this comparison.
        EXPECT_EQ(node->getPositionX(), 1000.0f);
    }
    // Shape checks that a wrong formula would fail.
    EXPECT_LT(ease::backIn(0.2f), 0.0f);
    EXPECT_GT(ease::backOut(0.8f), 1.0f);
    EXPECT_GT(ease::elasticOut(0.15f, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(ease::bounceOut(1.0f), 1.0f);
    // At progress 0 the curve returns its first control value, 0.5, and not 0: with these
    // parameters an eased action starts halfway along its path and still has to end at 1.
    EXPECT_FLOAT_EQ(ease::cubicBezier(0, 0.5f, 0.5f, 1, 1), 0.5f);
}

// The elastic curve takes a quicker road to its value; it must land on the very float the plain
// formula gives, over the whole range of progress (dense near 0, where floats are finest, and at the
// progress values of whole frames) and for other periods.
TEST(EaseFormula, ElasticOutIsThePlainFormulaExactly) {
    // The reference formula. The difference t - s is rounded as a float before it is widened,
    // while the rest is computed in double and narrowed once at the end. A faster version has to
    // reproduce that early rounding too, or the last bit can differ.
    auto plain = [](float t, float period) {
        if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
        const float s = period / 4.0f;
        const double twoPi = 2.0 * std::numbers::pi;
        return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - s) * twoPi / period) + 1.0);
    };
    std::vector<float> ts;
    // Dividing by a power of two is exact here, so these are 65535 evenly spaced floats strictly
    // between 0 and 1. The next loop grows by a factor of 1.37 to cover tiny values this grid
    // cannot reach.
    for (int k = 1; k < (1 << 16); ++k) ts.push_back(static_cast<float>(k) / 65536.0f);
    for (float t = 1e-30f; t < 1e-3f; t *= 1.37f) ts.push_back(t);
    // Where the quick road, unchecked, lands one float off with a period of 0.3.
    for (const float t : {0x1.5c3946p-18f, 0x1.faeaa6p-18f, 0x1.a40098p-17f, 0x1.3d62eep-16f, 0x1.125e96p-15f,
                          0x1.b997cp-15f, 0x1.13fc2ap-19f, 0x1.5d9fc8p-16f}) {
        ts.push_back(t);
    }
    // Fills the list up to 80000 values with neighbouring floats going down from 1.0, so the end
    // of the curve is tested without gaps. The value 1.0 itself is included and exercises the
    // boundary case.
    for (float t = 1.0f; ts.size() < 80000; t = std::nextafter(t, 0.0f)) ts.push_back(t);
    for (double duration = 0.05; duration < 2.0; duration += 0.05) {
        for (double elapsed = 1.0 / 60.0; elapsed < duration; elapsed += 1.0 / 60.0) {
            ts.push_back(static_cast<float>(elapsed / duration));
        }
    }
    for (const float period : {0.3f, 0.45f, 0.1f, 1.0f, 0.01f}) {
        SCOPED_TRACE(period);
        int different = 0;
        for (const float t : ts) {
            const float want = plain(t, period);
            const float got = ease::elasticOut(t, period);
            // Compares the bytes, which is stricter than ==: it also tells 0 from -0. The counter
            // rises only when the bytes differ, and the first three differences are printed, so a
            // broken formula does not flood the log with thousands of lines; the total is checked
            // afterwards.
            if (std::memcmp(&want, &got, sizeof want) != 0 && ++different <= 3) {
                ADD_FAILURE() << "t = " << t << ": " << got << " instead of " << want;
            }
        }
        EXPECT_EQ(different, 0);
    }
}

TEST_F(ActionTest, SpawnEndsWithItsLongestChild) {
    std::vector<uint64_t> at;
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(1.0f), ScaleTo::create(0.25f, 2)),
        CallFunc::create([&] { at.push_back(director()->getFrameCount()); })));
    frames(59);
    EXPECT_TRUE(at.empty());
    frames(1);
    // Compares the absolute frame count, so it relies on the action being started at frame 0. The
    // later parts of the test take a starting count first and add to it.
    EXPECT_EQ(at, std::vector<uint64_t>{60});
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getScale(), 2.0f);

    // A wide spawn: every child runs to its end, the longest (the sixth) sets the spawn's end.
    at.clear();
    std::vector<uint64_t> sixth;
    const uint64_t start = director()->getFrameCount();
    // The sixth child lasts 0.5 s and ends in a callback, so that callback and the one after the
    // spawn are both due 30 frames later, within the same frame. The relative move starts from x =
    // 10, left by the first part, which gives 13.
    node->runAction(Sequence::create(
        Spawn::create(FadeTo::create(0.1f, 40), RotateBy::create(0.15f, 20), DelayTime::create(0.05f),
                      ScaleTo::create(0.3f, 1.5f), DelayTime::create(0.2f),
                      Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                           sixth.push_back(director()->getFrameCount());
                                       })),
                      MoveBy::create(0.25f, Vec2(3, 9))),
        CallFunc::create([&] { at.push_back(director()->getFrameCount()); })));
    frames(29);
    EXPECT_TRUE(sixth.empty());
    frames(1);
    EXPECT_EQ(sixth, std::vector<uint64_t>{start + 30});
    EXPECT_EQ(at, std::vector<uint64_t>{start + 30});
    EXPECT_EQ(node->getPositionX(), 13.0f);
    EXPECT_EQ(node->getPositionY(), 9.0f);
    EXPECT_EQ(node->getOpacity(), 40);
    EXPECT_EQ(node->getRotation(), 20.0f);
    EXPECT_EQ(node->getScale(), 1.5f);

    // A narrow spawn whose child is a sequence: the sequence's callback comes on time.
    std::vector<uint64_t> mid;
    const uint64_t again = director()->getFrameCount();
    // The inner sequence lasts 0.3 s inside a spawn of 0.5 s, with its callback at 0.1 s, or frame
    // 6. The rotation goes on from 20 to 30 and must stay there while the move finishes.
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(1, 0)),
                                  Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                       mid.push_back(director()->getFrameCount());
                                                   }),
                                                   RotateBy::create(0.2f, 10))));
    frames(30);
    EXPECT_EQ(mid, std::vector<uint64_t>{again + 6});
    EXPECT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getPositionX(), 14.0f);
}

TEST_F(ActionTest, RepeatsCountAndRepeatForeverAfterAnIntro) {
    int repeated = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++repeated; })), 3));
    int intro = 0, loops = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { ++intro; }), DelayTime::create(1.0f),
                                     RepeatForever::create(Sequence::create(
                                         RotateBy::create(0.25f, 90), CallFunc::create([&] { ++loops; })))));
    // In 120 frames the repeat needs 90. The intro takes 60, which leaves one second for the
    // endless part: four rounds of 0.25 s, the fourth ending exactly on the last frame, with 4 x
    // 90 = 360 degrees kept and not wrapped to 0.
    frames(120);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(intro, 1);
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(node->getRotation(), 360.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1); // the forever one

    // An instant-only body runs once per frame.
    Node* other = Node::create();
    layer->addChild(other);
    int perFrame = 0;
    other->runAction(RepeatForever::create(CallFunc::create([&] { ++perFrame; })));
    frames(5);
    EXPECT_EQ(perFrame, 5);
}

TEST_F(ActionTest, StoppingOneLeavesTheOthersAndStopAllCancelsCallbacks) {
    int customerCalls = 0, resets = 0;
    auto reset = Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++resets; }));
    reset->setTag(7);
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++customerCalls; })));
    auto handle = node->runAction(reset);
    auto second =
        node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++resets; })));
    node->stopActionByTag(7);
    node->stopAction(second);
    frames(60);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(customerCalls, 1);

    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++customerCalls; })));
    // Ten of the thirty frames pass, so the sequence is stopped in the middle of its delay. The
    // count stays at 1 from the first half of the test.
    frames(10);
    node->stopAllActions();
    frames(60);
    EXPECT_EQ(customerCalls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, AnActionCountsWhileItsLastCallbackRuns) {
    // Two labels finishing in the same frame: exactly one sees the other as finished.
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    // The value -1 means the callback never ran, which keeps it apart from a real answer of 0.
    int aSawB = -1, bSawA = -1, aSelf = -1;
    a->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                      aSawB = b->getNumberOfRunningActions();
                                      aSelf = a->getNumberOfRunningActions();
                                  })));
    b->runAction(Sequence::create(DelayTime::create(0.5f),
                                  CallFunc::create([&] { bSawA = a->getNumberOfRunningActions(); })));
    // Both end on frame 30, and a steps first. Its action still counts as running during its own
    // callback, and b has not been stepped yet, so a sees 1 and 1. When b's callback runs, a's
    // action is already gone and b sees 0.
    frames(30);
    EXPECT_EQ(aSelf, 1);
    EXPECT_EQ(aSawB, 1);
    EXPECT_EQ(bSawA, 0);
}

TEST_F(ActionTest, StopAllFromInsideItsOwnRepeatForever) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] {
            ++calls;
            node->stopAllActions();
            node->runAction(MoveBy::create(0.1f, Vec2(1, 0))); // starting anew from the callback is fine
        }),
        CallFunc::create([&] { calls += 100; }))));
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 1.0f);

    // Restarting the very same sequence from its own callback starts it over cleanly.
    int first = 0, second = 0;
    // Declared before it is assigned because the callback refers to it while the sequence is still
    // being built. Capturing by reference matters: a copy would hold the null pointer of that
    // moment, and a copy taken later would make the sequence own itself.
    std::shared_ptr<Sequence> seq;
    seq = Sequence::create(CallFunc::create([&] { ++first; }), DelayTime::create(0.5f), CallFunc::create([&] {
                               if (++second == 1) {
                                   node->stopAllActions();
                                   node->runAction(seq);
                               }
                           }));
    node->runAction(seq);
    frames(120);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    seq.reset();
}

TEST_F(ActionTest, RemoveSelfInsideASequenceKeepsTheNodeUntilTheFrameEnds) {
    auto* probe = make<Probe>();
    layer->addChild(probe);
    bool after = false;
    probe->runAction(Sequence::create(DelayTime::create(0.1f),
                                      CallFunc::create([&] { probe->setOpacity(10); }), RemoveSelf::create(),
                                      CallFunc::create([&] { after = true; })));
    // The delay of 0.1 s ends on frame 6, so after five frames the probe is still there, and the
    // next frame runs the opacity change and the removal together.
    frames(5);
    EXPECT_EQ(Probe::alive, 1);
    frames(1);
    EXPECT_EQ(Probe::alive, 0); // freed at the end of the frame it was removed in
    EXPECT_FALSE(after);        // cleanup stopped the rest of its sequence
    EXPECT_EQ(layer->getChildren(), std::vector<Node*>{node});

    // Removing itself from its own callback, then touching it in the same callback.
    auto* other = make<Probe>();
    layer->addChild(other);
    other->runAction(CallFunc::create([other] {
        // The node must stay usable for the rest of the callback although it has left the tree.
        // The move started after the removal must not keep it alive either, as the count of living
        // probes is back to 0 two frames later.
        other->removeFromParent();
        other->setPosition(3, 3);
        other->runAction(MoveBy::create(1, Vec2(1, 1)));
    }));
    frames(2);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ActionTest, PausedNodesFreezeAlsoLaterActionsAndHiddenNodesRun) {
    node->pause();
    // A second pause does not nest: the single resume below is enough to get the node moving
    // again. The action is added while paused and has to wait as well, without collecting the 30
    // frames that pass.
    node->pause();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    node->resume();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->setVisible(false);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionTest, ActionsOnOneNodeRunInStartOrderLastWriterWins) {
    node->runAction(MoveTo::create(1, Vec2(100, 0)));
    node->runAction(MoveTo::create(1, Vec2(0, 100)));
    frames(60);
    // Both moves write the whole position each frame, so the first one's (100, 0) is overwritten
    // in the same frame and does not mix with the second.
    EXPECT_EQ(node->getPosition(), Vec2(0, 100));
}

// Nodes step in the order they first got an action; a node whose actions all ended joins the end
// when it gets a new one, and one stopped between frames keeps its place if it starts again at once.
TEST_F(ActionTest, NodesStepInTheOrderTheyFirstGotAnAction) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    layer->addChild(c);
    std::string order;
    auto tick = [&](Node* n, char name) {
        // The name is captured by copy because the callback outlives this helper call, while the
        // order string is shared by reference so that all nodes write to one record.
        return n->runAction(RepeatForever::create(CallFunc::create([&order, name] { order += name; })));
    };
    tick(b, 'b');
    tick(a, 'a');
    a->runAction(MoveBy::create(0.05f, Vec2(1, 0))); // a second action does not move the node
    tick(c, 'c');
    frames(1);
    EXPECT_EQ(order, "bac");

    b->stopAllActions(); // between frames, started again at once: same place
    tick(b, 'b');
    order.clear();
    frames(1);
    EXPECT_EQ(order, "bac");

    // a's actions all end during a frame: it is dropped and comes back last.
    a->stopAllActions();
    a->runAction(Sequence::create(CallFunc::create([&order] { order += 'a'; }), DelayTime::create(0.1f)));
    // The sequence needs six frames, so after ten the node has no action left and has lost its
    // place. The letter it wrote on the way is cleared before the order is read.
    frames(10);
    tick(a, 'a');
    order.clear();
    frames(1);
    EXPECT_EQ(order, "bca");
}

// The node is the only owner of its action: stopping it from one of its own callbacks (by tag, by
// handle, or all at once), then starting others on the node, keeps the stopped action valid until
// it returns (run under the address sanitizer).
TEST_F(ActionTest, AnActionStoppedFromItsOwnCallbackOutlivesTheCallback) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        int after = 0, started = 0;
        // A plain pointer, so the test itself does not keep the action alive. It is filled in
        // after the start, which is early enough because the callback reads it only once the 0.05
        // s delay is over.
        Action* self = nullptr;
        auto seq = Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                        if (way == 0) node->stopActionByTag(7);
                                        if (way == 1) node->stopAction(self);
                                        if (way == 2) node->stopAllActions();
                                        // Eight new actions are allocated while the stopped one is
                                        // still executing, so memory released too early would
                                        // probably be reused at once. They also grow the node's
                                        // list of actions while it is being stepped.
                                        for (int i = 0; i < 8; ++i)
                                            node->runAction(CallFunc::create([&] { ++started; }));
                                    }),
                                    CallFunc::create([&] { ++after; }));
        seq->setTag(7);
        // Moving the pointer leaves the node as owner, and the temporary handle that is returned
        // ends with this statement. The tag has to be set before, since seq is null afterwards.
        self = node->runAction(std::move(seq)).get();
        EXPECT_EQ(seq, nullptr);
        frames(10);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(started, 8);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionTest, ARunningActionObjectIsClonedForASecondNode) {
    Node* other = Node::create();
    layer->addChild(other);
    auto move = MoveBy::create(1, Vec2(10, 0));
    auto h1 = node->runAction(move);
    auto h2 = other->runAction(move);
    EXPECT_NE(h1, h2);
    frames(60);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 10.0f);
    // Created and never run: simply freed.
    auto unused = Sequence::create(MoveBy::create(1, Vec2()), CallFunc::create([] {}));
    EXPECT_EQ(unused->getDuration(), 1.0f);
}

} // namespace

// While the running leaf of a composite does not finish, the action manager steps that leaf alone and
// brings the levels above it up to date later. A node driven by the manager must end every frame
// exactly as one whose action is stepped level by level, with the same callbacks in the same frames,
// whatever the frame lengths (long frames carry time across several short steps).
TEST_F(ActionTest, ManagedActionsStepExactlyLikeTheActionItself) {
    using Log = std::vector<std::string>;
    // The log is held by reference, so it must outlive the action that writes to it. Only the
    // pointer to the text is kept, which works because the callers pass string literals.
    auto call = [](Log& log, const char* what) {
        return CallFunc::create([&log, what] { log.push_back(what); });
    };
    // A builder instead of a finished action, since every comparison needs two separate but
    // identical trees, each writing to its own log.
    struct Shape {
        const char* what;
        std::function<FiniteTimeActionPtr(Log&)> make;
    };
    const Shape shapes[] = {
        {"looping chain",
         [&](Log& log) {
             return RepeatForever::create(Sequence::create(
                 MoveBy::create(0.2f, Vec2(10, 0)), EaseBackOut::create(ScaleTo::create(0.25f, 1.2f)),
                 Spawn::create(RotateBy::create(0.3f, 45), FadeTo::create(0.15f, 100)),
                 EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f), call(log, "loop")));
         }},
        {"repeat of a sequence ending instant",
         [&](Log& log) {
             return Sequence::create(
                 Repeat::create(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.05f, Vec2(0, 3)),
                                                 call(log, "again")),
                                4),
                 call(log, "end"));
         }},
        {"spawn of a sequence and an instant",
         [&](Log& log) {
             return Sequence::create(Spawn::create(MoveBy::create(0.3f, Vec2(5, 5)),
                                                   Sequence::create(DelayTime::create(0.1f), call(log, "mid"),
                                                                    RotateBy::create(0.2f, 30)),
                                                   call(log, "at once")),
                                     call(log, "after"));
         }},
        {"eased sequence",
         [&](Log& log) {
             return Sequence::create(
                 EaseBounceOut::create(Sequence::create(MoveBy::create(0.2f, Vec2(40, 0)), call(log, "eased"),
                                                        MoveBy::create(0.2f, Vec2(0, 40)))),
                 call(log, "eased end"));
         }},
        {"nested with zero durations",
         [&](Log& log) {
             return Sequence::create(
                 DelayTime::create(0), MoveTo::create(0, Vec2(7, 7)),
                 Sequence::create(Sequence::create(ScaleTo::create(0.1f, 0.5f), DelayTime::create(0.05f)),
                                  call(log, "nested")),
                 Repeat::create(RotateBy::create(0.07f, 10), 5), FadeOut::create(0), call(log, "last"));
         }},
        {"forever delay and inner repeat",
         [&](Log& log) {
             // One round takes 0.05 + 2 x 0.03 = 0.11 s, so a single frame of 0.4 s passes through
             // three whole rounds and part of a fourth, with each inner callback in between still
             // due in order.
             return RepeatForever::create(Sequence::create(
                 DelayTime::create(0.05f),
                 Repeat::create(Sequence::create(MoveBy::create(0.03f, Vec2(1, 0)), call(log, "inner")), 2)));
         }},
        {"forever spawn",
         [&](Log&) {
             return RepeatForever::create(Spawn::create(RotateBy::create(0.1f, 5), DelayTime::create(0.05f),
                                                        ScaleBy::create(0.1f, 1.01f)));
         }},
        {"wide spawn",
         [&](Log& log) {
             return Sequence::create(
                 Spawn::create(MoveBy::create(0.2f, Vec2(3, 0)), FadeTo::create(0.1f, 40),
                               DelayTime::create(0.05f), RotateBy::create(0.15f, 20),
                               ScaleTo::create(0.3f, 1.5f),
                               EaseElasticOut::create(MoveBy::create(0.25f, Vec2(0, 9)), 0.3f),
                               Sequence::create(DelayTime::create(0.12f), call(log, "sixth"))),
                 call(log, "wide end"));
         }},
    };
    // The second pace repeats six uneven frames. The one of 0.4 s crosses several short steps at
    // once, and the one of 0.0 s must change nothing that the direct action does not change too.
    const std::vector<double> paces[] = {{1.0 / 60.0}, {0.016, 0.05, 0.0, 0.4, 0.007, 1.0 / 60.0}};
    for (const Shape& shape : shapes) {
        for (const auto& pace : paces) {
            SCOPED_TRACE(std::string(shape.what) + (pace.size() > 1 ? ", uneven frames" : ""));
            Log managedLog, directLog;
            Node* managed = Node::create();
            layer->addChild(managed);
            Node* direct = Node::create();
            layer->addChild(direct);
            auto handle = managed->runAction(shape.make(managedLog));
            FiniteTimeActionPtr action = shape.make(directLog);
            // This action is never handed to the node, so the manager does not step it. It is
            // started by hand and gets its first time only in the loop below, just as the managed
            // one waits for the next frame.
            action->startWithTarget(direct);
            for (int f = 0; f < 150; ++f) {
                const double dt = pace[static_cast<std::size_t>(f) % pace.size()];
                director()->mainLoop(dt);
                // Does by hand what the manager does for the other node: steps an unfinished
                // action and stops it once it is done. After the stop it is no longer active, so
                // later frames leave it alone.
                if (action->isActive() && !action->isDone()) {
                    action->step(dt);
                    if (action->isDone()) action->stop();
                }
                // Marks the end of each frame in both logs, so the final comparison also catches a
                // callback that comes in the right order but in the wrong frame.
                managedLog.push_back("frame");
                directLog.push_back("frame");
                // Stops at the first frame that differs, because every later frame would differ as
                // a consequence and hide where it began.
                ASSERT_EQ(managed->getPosition(), direct->getPosition()) << "frame " << f;
                ASSERT_EQ(managed->getScaleX(), direct->getScaleX()) << "frame " << f;
                ASSERT_EQ(managed->getScaleY(), direct->getScaleY()) << "frame " << f;
                ASSERT_EQ(managed->getRotation(), direct->getRotation()) << "frame " << f;
                ASSERT_EQ(managed->getOpacity(), direct->getOpacity()) << "frame " << f;
                ASSERT_EQ(managed->getNumberOfRunningActions(), action->isActive() ? 1 : 0) << "frame " << f;
            }
            EXPECT_EQ(managedLog, directLog);
            // Stopped, the composite's own clock has caught up with the time it ran.
            if (action->isActive()) {
                // The handle keeps the action alive after the node has let go of it, so this
                // pointer can still be read below. Only the endless shapes get here; the finite
                // ones have ended within the 150 frames.
                const auto* top = dynamic_cast<ActionInterval*>(handle.get());
                const double elapsed = dynamic_cast<ActionInterval*>(action.get())->getElapsed();
                // The stop has to come before the managed clock is read, since the upper levels
                // may lag behind while a leaf is stepped alone. The direct clock is read before
                // its own stop, and a tolerance is allowed because the two add up the time in
                // different portions.
                managed->stopAllActions();
                action->stop();
                ASSERT_NE(top, nullptr);
                EXPECT_NEAR(top->getElapsed(), elapsed, 1e-9);
            }
            managed->removeFromParent();
            direct->removeFromParent();
        }
    }
}

// A callback deep inside an eased part (stepped on its own while it runs) stops the whole action and
// starts another; what followed in the stopped action never runs.
TEST_F(ActionTest, ACallbackInsideAnEasedPartStopsTheWholeAction) {
    int after = 0, fresh = 0;
    node->runAction(Sequence::create(
        EaseBackIn::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                                                // The stop comes from two levels down, inside the
                                                // ease and its inner sequence, so both the remaining
                                                // move and the callback behind the ease are
                                                // cancelled. The action started right after it
                                                // belongs to the node anew and runs once, in the
                                                // next frame.
                                                node->stopAllActions();
                                                node->runAction(CallFunc::create([&] { ++fresh; }));
                                            }),
                                            MoveBy::create(0.2f, Vec2(50, 0)))),
        CallFunc::create([&] { ++after; })));
    frames(60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}
