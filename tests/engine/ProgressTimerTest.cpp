/*
 * Checks how a progress timer turns its percentage into a visible bar rectangle or a sweep angle,
 * and how actions drive that percentage over time. The geometry tests set values on a loose timer
 * and read the result straight back. The action test needs the timer in a running scene, because
 * its actions advance only as frames are stepped. The asset catalogue is shared state, so the
 * fixture resets it on both sides of each test.
 */
#include "EngineTestSupport.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Action.h"
#include "engine/nodes/ProgressTimer.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

class ProgressTimerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetCatalogue::reset();
    }
    void TearDown() override {
        AssetCatalogue::reset();
        EngineTest::TearDown();
    }
    ProgressTimer* timerOnStage(const std::string& image) {
        ProgressTimer* timer = ProgressTimer::create(image);
        runSceneWithLayer()->addChild(timer);
        return timer;
    }
};

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    ProgressTimer* timer = ProgressTimer::create("LoadBar.png");
    // NaN needs its own case: every ordered comparison with it is false, so a clamp built only on
    // comparisons could let it through. It must land on 0.
    const std::pair<float, float> cases[] = {
        {42.5f, 42.5f},
        {-5, 0},
        {150, 100},
        {100, 100},
        {0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 100},
    };
    for (const auto& [set, expected] : cases) {
        timer->setPercentage(set);
        EXPECT_EQ(timer->getPercentage(), expected) << set;
    }
}

TEST_F(ProgressTimerTest, BarFillsFromItsMidpointAlongItsRate) {
    // "LoadBar.png" is 580 x 36.
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percent;
        Rect expected;
    };
    // Rectangles read x, y, width, height. An axis with rate 1 shrinks to the percentage, one with
    // rate 0 keeps its full length, and the midpoint shares out the unfilled rest. From the top at
    // 25: height 36 * 0.25 = 9, y = (36 - 9) * 1 = 27, so y counts up from the bottom edge.
    const Case cases[] = {
        {"left to right", {0, 0.5f}, {1, 0}, 25, {0, 0, 145, 36}},
        {"left to right, full", {0, 0.5f}, {1, 0}, 100, {0, 0, 580, 36}},
        {"from the bottom", {0, 0}, {0, 1}, 50, {0, 0, 580, 18}},
        {"from the top", {0, 1}, {0, 1}, 25, {0, 27, 580, 9}},
        {"from the centre", {0.5f, 0.5f}, {1, 0}, 50, {145, 0, 290, 36}},
        {"empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 36}},
    };
    ProgressTimer* timer = ProgressTimer::create("LoadBar.png");
    timer->setType(ProgressTimer::Type::Bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        const Rect r = timer->getBarRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3f);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3f);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(ProgressTimerTest, RadialSweepAndSpriteSwap) {
    ProgressTimer* dial = ProgressTimer::create("Machn_ProbackGC.png");
    EXPECT_STREQ(dial->typeName(), "ProgressTimer");
    EXPECT_EQ(dial->getContentSize(), Size(60, 60));
    dial->setType(ProgressTimer::Type::Radial);
    dial->setPercentage(25);
    // A quarter of 360 degrees; reversing the direction changes only the sign.
    EXPECT_FLOAT_EQ(dial->getSweepDegrees(), 90);
    dial->setReverseDirection(true);
    EXPECT_FLOAT_EQ(dial->getSweepDegrees(), -90);

    // The customer's patience bar changes colour by swapping the image.
    ProgressTimer* patience = ProgressTimer::create("Cmn_CustomerProFrt1.png");
    patience->setTexture("Cmn_CustomerProFrt3.png");
    EXPECT_EQ(patience->getImageName(), "Cmn_CustomerProFrt3.png");
    patience->setTexture("LoadBar.png");
    // Swapping the image also takes over the new image's size.
    EXPECT_EQ(patience->getContentSize(), Size(580, 36));
}

TEST_F(ProgressTimerTest, ProgressActionsRunOnTheVirtualClock) {
    ProgressTimer* bar = timerOnStage("LoadBar.png");
    bar->setPercentage(100);
    bar->runAction(ProgressTo::create(1.0f, 0));
    // Sixty frames make one second, so 30 frames are half of the action: 100 down to 50.
    frames(30);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3f);
    frames(30);
    EXPECT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0);

    // From-to ignores the value at start; values past 100 are clamped on the way.
    bar->runAction(ProgressFromTo::create(0.5f, 20, 140));
    frames(15);
    // Halfway from 20 to 140 is 80. Clamping the target to 100 beforehand would give 60 here, so
    // the clamp must act on each value as it is set.
    EXPECT_NEAR(bar->getPercentage(), 80, 1e-3f);
    frames(15);
    EXPECT_EQ(bar->getPercentage(), 100);

    // In a sequence the exact end value is applied before the next step.
    float seen = -1;
    bar->runAction(Sequence::create(ProgressTo::create(0.3f, 35),
                                    CallFunc::create([&] { seen = bar->getPercentage(); })));
    // 0.3 s is 18 frames: the last progress step and the callback share the eighteenth.
    frames(18);
    EXPECT_EQ(seen, 35);

    // On a node that is not a progress timer they do nothing.
    Node* plain = Node::create();
    bar->getParent()->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    // Ten frames outlast the six that 0.1 s takes, so the action must still finish and be removed.
    frames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

} // namespace
