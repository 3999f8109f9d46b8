// The customer actor on the virtual clock: the headless driver boots a stage application whose
// scene has one layer hosting the customers, and records the sounds and skeleton animations played.

#include "foundation/Customer.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/RandomGenerator.h"
#include "engine/testkit/Driver.h"
#include "foundation/GameState.h"
#include "foundation/LevelManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::AudioCall;
using engine::AudioOp;
using engine::SkeletonLogEntry;
using engine::Vec2;
using engine::testkit::Driver;

namespace {

// WaitFor looks at its condition once per frame, so a measured moment can be late by up to this
// much even when the timeline is exact.
constexpr double kFrame = Driver::kFrameSeconds;
// Timeline steps start on the frame after the one that asked for them; a few frames of slack
// cover those hand-overs without hiding a wrong duration.
constexpr double kSlack = 3.5 * kFrame;

// Test orders (tests/game/data/customer/Truck1.plist), level 1: ordinal 1 = [1], 2 = [3, 9],
// 3 = [5, 5]; level 9 (a likes level): ordinal 1 = [2].
constexpr int kOneDish = 1;
constexpr int kTwoDishes = 2;
constexpr int kTwinDishes = 3;

// An application whose only scene is an empty stage layer.
class StageApp : public engine::Application {
public:
    // The layer has to be the scene's first child, because the fixture fetches it with
    // getChildren().at(0) after boot.
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class CustomerTest : public ::testing::Test {
protected:
    // The globals are set in the beforeLaunch hook, after ResetGameState, so that the reset cannot
    // overwrite the kitchen and level chosen here. A failed boot is fatal, and the test framework
    // then skips the test body, which would otherwise use a null layer_.
    void SetUp() override {
        engine::testkit::BootOptions options;
        options.application = [] { return std::make_unique<StageApp>(); };
        options.beforeLaunch = [](Driver&) {
            ResetGameState();
            engine::FileUtils::getInstance().setDataFolder(GALLEY_TEST_DATA "/customer");
            TRUCKNO = 1;
            LEVEL = 1;
        };
        driver_ = std::make_unique<Driver>(options);
        ASSERT_TRUE(driver_->boot());
        layer_ = driver_->runningScene()->getChildren().at(0);
    }

    // The driver is destroyed first, so the scene is gone before the globals it was run with are
    // reset. Some tests leave globals changed, SOUND = 0 for example, and rely on the reset here.
    void TearDown() override {
        driver_.reset();
        ResetGameState();
    }

    // A customer standing at its place with the order of `ordinal` (0: no order read).
    Customer* Spawn(int ordinal, int place = 1) {
        // The returned pointer is borrowed: the customer belongs to the layer once added, and must
        // not be used after removeFromParent or after the driver is gone.
        Customer* customer = Customer::create("KPW_boy_1");
        layer_->addChild(customer);
        customer->place = place;
        customer->setPosition(CustomerPlace::Position(place));
        // The order is looked up for the current LEVEL, so a test that wants another level must
        // set it before calling Spawn.
        if (ordinal > 0) customer->SetOrderCustomer(ordinal);
        return customer;
    }

    double Now() const { return driver_->now(); }
    void Advance(double seconds) { driver_->advance(seconds); }
    // Runs frames until the condition holds (checked after each frame); returns the time, or -1
    // when it did not hold within `limit` seconds.
    double WaitFor(const std::function<bool()>& condition, double limit) {
        // At least one frame runs even if the condition already holds, so the result is later than
        // the call. Callers compare with 0 to tell success from the -1 of a timeout.
        const double end = Now() + limit;
        while (Now() < end) {
            driver_->advanceFrames(1);
            if (condition()) return Now();
        }
        return -1.0;
    }
    // Customer ordering with a running countdown; returns the countdown's start time.
    double ArriveAndOrder(Customer* customer) {
        // Ordering begins about 1.5 s after Play_Idle, so the 3 s limit leaves ample room. If the
        // customer does not start ordering, the result is -1, not a time.
        customer->Play_Idle();
        return WaitFor([customer] { return customer->isOrdering; }, 3.0);
    }

    // Skeleton animation starts whose name begins with the prefix.
    std::vector<SkeletonLogEntry> Anims(const std::string& prefix) const {
        std::vector<SkeletonLogEntry> out;
        for (const auto& e : driver_->skeletonLog()) {
            // rfind from position 0 matches only at the start of the name, so "Sad_" finds Sad_3
            // but not Idle_eb_sad.
            if (e.animation.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }
    std::vector<AudioCall> Plays(const std::string& file) const {
        std::vector<AudioCall> out;
        for (const auto& c : driver_->audioCalls()) {
            if (c.op == AudioOp::Play && c.file == file) out.push_back(c);
        }
        return out;
    }
    // Both logs gather entries from every customer in the test. Tests that loop over cases clear
    // them first, or counts and "first entry" checks would see the previous customer.
    void ClearLogs() {
        engine::AudioEngine::getInstance().clearCalls();
        engine::SkeletonLog::clear();
    }

    std::unique_ptr<Driver> driver_;
    // Not owned: the scene holds the layer, so this pointer dangles once driver_ is reset.
    engine::Node* layer_ = nullptr;
};

TEST_F(CustomerTest, BuildsWalkingWithClosedBubbleAndFullBar) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "iPhone5" : "standard");
        // Set before Spawn because the skeleton's scale is chosen while the customer is built: 0.7
        // on the wide screen, 0.8 otherwise.
        iPhone5 = wide;
        ClearLogs();
        Customer* c = Spawn(0);

        ASSERT_NE(c->skeleton, nullptr);
        EXPECT_FLOAT_EQ(c->skeleton->getScale(), wide ? 0.7f : 0.8f);
        EXPECT_EQ(c->skeleton->getParent(), c);
        EXPECT_EQ(c->skeleton->getCurrentAnimationName(1), "Walk_normal");
        EXPECT_TRUE(c->skeleton->isCurrentLooping(1));

        // The parts form a chain: skeleton, bubble, patience back, then bar and type icon. Scaling
        // the bubble to 0 therefore closes it together with what hangs on it.
        EXPECT_EQ(c->orderBubble->getParent(), c->skeleton);
        EXPECT_EQ(c->orderBubble->getImageName(), "Customer_Pop.png");
        EXPECT_FLOAT_EQ(c->orderBubble->getScale(), 0.0f);
        EXPECT_EQ(c->orderBubble->getPosition(), Vec2(-30, 240));
        EXPECT_EQ(c->orderBubble->getAnchorPoint(), Vec2(0.95f, 0.2f));

        EXPECT_EQ(c->patienceBack->getParent(), c->orderBubble);
        EXPECT_EQ(c->patienceBack->getPosition(), Vec2(18, 120));
        EXPECT_EQ(c->patienceBar->getParent(), c->patienceBack);
        EXPECT_FLOAT_EQ(c->patienceBar->getPercentage(), 100.0f);
        EXPECT_EQ(c->patienceBar->getImageName(), "Cmn_CustomerProFrt1.png");
        EXPECT_EQ(c->patienceBar->getMidpoint(), Vec2(0, 0));
        EXPECT_EQ(c->typeIcon->getParent(), c->patienceBack);

        // Icon slots count from 1 while orderDishes and dishServed count from 0, so dishIcon[1]
        // shows orderDishes[0]. The icons stay null until an order is set.
        EXPECT_EQ(c->dishIcon[1], nullptr);
        EXPECT_EQ(c->dishIcon[2], nullptr);
        EXPECT_FALSE(c->isTimedOut || c->exited || c->isOrdering || c->typeIconSpent);
        for (int value : {c->serial, c->lastPercent, c->dishCount, c->receivedCount, c->receivedCoins,
                          c->versusState, c->orderDishes[0], c->orderDishes[1]}) {
            EXPECT_EQ(value, 0);
        }
        EXPECT_FALSE(c->dishServed[0] || c->dishServed[1]);
        ASSERT_FALSE(driver_->skeletonLog().empty());
        EXPECT_EQ(driver_->skeletonLog().back().animation, "Walk_normal");
        EXPECT_EQ(driver_->skeletonLog().back().track, 1);
        c->removeFromParent();
    }
}

TEST_F(CustomerTest, PlacesAndExitWalks) {
    struct Case {
        int place;
        float x, xWide, walk;
    };
    // The walk grows by half a second per place, 0.5 + 0.5 * place, so place 3 takes 2.0 s. The
    // positions depend on iPhone5 at the moment of the call, which is why the loop can switch the
    // flag between two checks.
    const Case cases[] = {{1, 132, 192, 1.0f}, {2, 372, 402, 1.5f}, {3, 652, 622, 2.0f}, {4, 892, 832, 2.5f}};
    for (const Case& k : cases) {
        iPhone5 = false;
        EXPECT_EQ(CustomerPlace::Position(k.place), Vec2(k.x, 350)) << k.place;
        iPhone5 = true;
        EXPECT_EQ(CustomerPlace::Position(k.place), Vec2(k.xWide, 350)) << k.place;
        EXPECT_FLOAT_EQ(CustomerPlace::ExitWalkSeconds(k.place), k.walk);
    }
    // Out of range reads as the nearest place.
    EXPECT_FLOAT_EQ(CustomerPlace::ExitWalkSeconds(0), 1.0f);
    EXPECT_FLOAT_EQ(CustomerPlace::ExitWalkSeconds(9), 2.5f);
}

TEST_F(CustomerTest, OrderIconsFollowTheOrderFile) {
    Customer* one = Spawn(kOneDish);
    EXPECT_EQ(one->dishCount, 1);
    EXPECT_EQ(one->orderDishes[0], 1);
    ASSERT_NE(one->dishIcon[1], nullptr);
    EXPECT_EQ(one->dishIcon[1]->getImageName(), "T1_OP_Bread1.png");
    EXPECT_EQ(one->dishIcon[1]->getParent(), one->orderBubble);
    // A single icon sits at height 120. A pair is spread 50 above and below that, at 170 and 70,
    // with the first dish on top.
    EXPECT_EQ(one->dishIcon[1]->getPosition(), Vec2(85, 120));
    EXPECT_EQ(one->dishIcon[2], nullptr);

    Customer* two = Spawn(kTwoDishes, 2);
    EXPECT_EQ(two->dishCount, 2);
    EXPECT_EQ(two->orderDishes[0], 3);
    EXPECT_EQ(two->orderDishes[1], 9);
    EXPECT_EQ(two->dishIcon[1]->getImageName(), "T1_OP_Bread2.png");
    EXPECT_EQ(two->dishIcon[1]->getPosition(), Vec2(85, 170));
    EXPECT_EQ(two->dishIcon[2]->getImageName(), "T1_OP_Juice.png");
    EXPECT_EQ(two->dishIcon[2]->getPosition(), Vec2(85, 70));
}

// The whole unserved life at 24 s of patience: arrival, pop, sad at 30 %, angry at 10 %, timeout,
// the bubble closing and the walk-off, with its sounds and animations.
TEST_F(CustomerTest, PatienceRunsOutOnItsTimeline) {
    // Each script answers the draws for one range in the listed order, which makes the animation
    // names predictable. Happy and angry share the range 1 to 5, so an extra happy would take the
    // 5 meant for the angry one and the test would fail.
    auto& random = engine::RandomGenerator::getInstance();
    random.scriptInt(1, 3, {2});             // Starting_2
    random.scriptInt(1, 5, {1, 2, 3, 4, 5}); // Happy_1..4 every 4 s, then Angry_5
    random.scriptInt(1, 4, {3});             // Sad_3
    Customer* c = Spawn(kOneDish, 3);
    // The moments below are worked out from 24 s of patience, so the test stops here if the
    // level's value differs.
    ASSERT_FLOAT_EQ(LevelManager::GetCustomerSpeed(LEVEL), 24.0f);

    const double arrival = Now();
    c->Play_Idle();
    EXPECT_EQ(c->getLocalZOrder(), 1);
    EXPECT_EQ(c->skeleton->getCurrentAnimationName(1), "Starting_2");

    const double start = WaitFor([c] { return c->isOrdering; }, 3.0);
    ASSERT_GT(start, 0.0);
    // The pop starts 1.0 s after arrival and takes half a second. The countdown begins only when
    // it ends, so later times are measured from start, not from arrival.
    EXPECT_NEAR(start - arrival, 1.5, kSlack);
    EXPECT_FLOAT_EQ(c->orderBubble->getScale(), 1.0f);
    auto pops = Plays("OrderPopup.mp3");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_NEAR(pops[0].time - arrival, 1.0, kSlack);
    EXPECT_FLOAT_EQ(pops[0].volume, 1.0f);

    const double timedOut = WaitFor([c] { return c->isTimedOut; }, 30.0);
    // The timeout flag rises half a second before the bar is empty: 23.5 s against 24.0 s. This
    // gap is the time in which a cupcake can still rescue the customer.
    EXPECT_NEAR(timedOut - start, 23.5, kSlack);
    EXPECT_FALSE(c->isOrdering);
    EXPECT_EQ(c->patienceBar->getImageName(), "Cmn_CustomerProFrt3.png");

    // The bar empties and the bubble starts closing.
    const double lost = WaitFor([c] { return c->patienceBar->getNumberOfRunningActions() == 0; }, 2.0);
    EXPECT_NEAR(lost - start, 24.0, kSlack);
    EXPECT_GT(c->orderBubble->getNumberOfRunningActions(), 0);
    // Customers leave to the left, so the first x below the place's own x marks the start of the
    // walk. It comes at 24.5 s because the bubble needs half a second to close first.
    const double walking = WaitFor([c] { return c->getPositionX() < CustomerPlace::Position(3).x; }, 2.0);
    EXPECT_NEAR(walking - start, 24.5, kSlack);
    EXPECT_FLOAT_EQ(c->orderBubble->getScale(), 0.0f);
    EXPECT_EQ(c->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(c->skeleton->getTimeScale(), 1.5f);
    EXPECT_EQ(c->skeleton->getCurrentAnimationName(1), "Walk_normal");
    const double gone = WaitFor([c] { return c->IsExited(); }, 5.0);
    EXPECT_NEAR(gone - walking, 2.0, kSlack);
    EXPECT_FLOAT_EQ(c->getPositionX(), -300.0f);
    EXPECT_FLOAT_EQ(c->getPositionY(), 350.0f);
    // An exited customer stays in the scene with its nodes paused. The owner sees it through
    // IsExited, and clears that flag itself.
    EXPECT_TRUE(c->isPaused() && c->skeleton->isPaused() && c->orderBubble->isPaused());
    EXPECT_TRUE(c->patienceBar->isPaused() && c->dishIcon[1]->isPaused());

    // Moods: one sad at the 30 % mark, one angry at the 10 % mark, happies only before the sad.
    const auto sad = Anims("Sad_");
    ASSERT_EQ(sad.size(), 1u);
    EXPECT_EQ(sad[0].animation, "Sad_3");
    // The percentage is cut to a whole number, so 30 is reached as soon as the bar drops below 31
    // %, at 24 * 0.69 = 16.56 s. The exact 30 % mark is 16.8 s, and either is accepted. The angry
    // bounds of 21.36 s and 21.6 s come from 11 % and 10 % in the same way.
    EXPECT_GE(sad[0].time - start, 16.56 - kFrame);
    EXPECT_LE(sad[0].time - start, 16.8 + kSlack);
    const auto angry = Anims("Angry_");
    ASSERT_EQ(angry.size(), 1u);
    EXPECT_EQ(angry[0].animation, "Angry_5");
    EXPECT_GE(angry[0].time - start, 21.36 - kFrame);
    EXPECT_LE(angry[0].time - start, 21.6 + kSlack);
    const auto happy = Anims("Happy_");
    // Happies come every 4 s after arrival, at 4, 8, 12 and 16 s. The sad mood comes at about 1.5
    // + 16.8 = 18.3 s, before a fifth one would be due at 20 s.
    ASSERT_EQ(happy.size(), 4u);
    for (std::size_t i = 0; i < happy.size(); ++i) {
        EXPECT_EQ(happy[i].animation, "Happy_" + std::to_string(i + 1));
        EXPECT_NEAR(happy[i].time - arrival, 4.0 * static_cast<double>(i + 1), kSlack);
    }
    const auto sadIdle = Anims("Idle_eb_sad");
    ASSERT_FALSE(sadIdle.empty());
    EXPECT_TRUE(sadIdle[0].loop);
    // The marker is spent even on a level where it is not shown, so this flag says nothing about
    // visibility.
    EXPECT_TRUE(c->typeIconSpent);
    EXPECT_FALSE(c->typeIcon->isVisible()); // not a likes level: hidden throughout
    EXPECT_EQ(c->lastPercent, 0);

    // The owner counts the exit once; nothing more happens afterwards.
    c->SetExited(false);
    Advance(30.0);
    EXPECT_FALSE(c->IsExited());
    EXPECT_EQ(Plays("OrderPopup.mp3").size(), 1u);
}

TEST_F(CustomerTest, BarImageFollowsPatience) {
    Customer* c = Spawn(kOneDish);
    const double start = ArriveAndOrder(c);
    struct Mark {
        double at; // seconds into the countdown (24 s)
        const char* image;
    };
    // 50 % at 12 s, 40 % at 14.4 s, 20 % at 19.2 s.
    const Mark marks[] = {{11.9, "Cmn_CustomerProFrt1.png"},
                          {12.2, "Cmn_CustomerProFrt1.png"},
                          {14.6, "Cmn_CustomerProFrt2.png"},
                          {19.0, "Cmn_CustomerProFrt2.png"},
                          {19.4, "Cmn_CustomerProFrt3.png"}};
    for (const Mark& m : marks) {
        // Advances to a moment counted from the start of the countdown, so rounding to whole
        // frames does not add up from one mark to the next.
        Advance(start + m.at - Now());
        EXPECT_EQ(c->patienceBar->getImageName(), m.image) << m.at;
        EXPECT_EQ(c->lastPercent, static_cast<int>(c->patienceBar->getPercentage()));
    }
}

TEST_F(CustomerTest, LikeMarkerShakesAwayBelowHalfOnLikesLevels) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case& k : {Case{9, true}, Case{1, false}}) {
        SCOPED_TRACE(k.level);
        // Must come before Spawn, since both the order and the marker's visibility depend on the
        // level.
        LEVEL = k.level;
        ASSERT_EQ(LevelManager::GetLevelType(LEVEL) == LevelType::Likes, k.shown);
        Customer* c = Spawn(1);
        EXPECT_EQ(c->typeIcon->isVisible(), k.shown);
        const double start = ArriveAndOrder(c);
        const double spent = WaitFor([c] { return c->typeIconSpent; }, 20.0);
        // Half of 24 s. The flag rises when the shake starts, so the marker is still visible at
        // this point on a likes level.
        EXPECT_NEAR(spent - start, 12.0, kSlack);
        EXPECT_LT(c->lastPercent, 50);
        EXPECT_EQ(c->typeIcon->isVisible(), k.shown);
        Advance(0.1);
        // The shake also runs on the hidden marker of a normal level, which is why rotation and
        // scale are checked for both cases. About 0.85 s after the mark it is over, with the
        // rotation back at 0 and the scale left at 1.2.
        EXPECT_LT(c->typeIcon->getRotation(), -7.0f);
        Advance(0.75);
        EXPECT_FALSE(c->typeIcon->isVisible());
        EXPECT_FLOAT_EQ(c->typeIcon->getScale(), 1.2f);
        EXPECT_FLOAT_EQ(c->typeIcon->getRotation(), 0.0f);
        c->removeFromParent();
    }
}

// A partial delivery refills the bar and restarts a full countdown after the pop; the last dish
// completes the order and the customer walks off from its place.
TEST_F(CustomerTest, PartialDeliveryRefillsThenCompletionExits) {
    struct Case {
        int place;
        double walk;
    };
    for (const Case& k : {Case{1, 1.0}, Case{2, 1.5}, Case{3, 2.0}, Case{4, 2.5}}) {
        SCOPED_TRACE(k.place);
        // Without this the Done_ entry of the previous place would satisfy the wait below at once.
        ClearLogs();
        engine::RandomGenerator::getInstance().scriptInt(1, 2, {2}); // Done_2
        Customer* c = Spawn(kTwoDishes, k.place);
        const double start = ArriveAndOrder(c);
        Advance(10.0);
        // After 10 of 24 s the bar is at about 58 %, low enough for the refill to 100 % to be
        // seen.
        ASSERT_LT(c->patienceBar->getPercentage(), 60.0f);

        // Delivery has two steps. SendOrder claims the slot when the dish sets off, and
        // RecevieOrder counts it and refills the bar when it lands, here 0.35 s later.
        c->SendOrder(9);
        EXPECT_TRUE(c->dishServed[1]);
        EXPECT_FALSE(c->dishServed[0]);
        Advance(0.35);
        const double landed = Now();
        c->RecevieOrder(9);
        EXPECT_EQ(c->receivedCount, 1);
        EXPECT_FALSE(c->IsOrderCompleted());
        EXPECT_FLOAT_EQ(c->patienceBar->getPercentage(), 100.0f);
        EXPECT_EQ(c->patienceBar->getImageName(), "Cmn_CustomerProFrt1.png");
        EXPECT_TRUE(c->isOrdering);
        ASSERT_EQ(Plays("T2_ReceiveFood.mp3").size(), 1u);

        Advance(0.7);
        EXPECT_FLOAT_EQ(c->dishIcon[2]->getScale(), 0.0f);       // sent icon shrunk away
        EXPECT_EQ(c->dishIcon[1]->getPosition(), Vec2(85, 120)); // the other slid to the middle
        ASSERT_EQ(Plays("OrderPopup.mp3").size(), 2u);
        EXPECT_NEAR(Plays("OrderPopup.mp3")[1].time - landed, 0.0, kSlack);

        // A new full countdown from the end of the pop: no timeout at the old moment.
        Advance(start + 23.6 - Now());
        EXPECT_FALSE(c->isTimedOut);
        // The new countdown starts half a second after landing. With the landing at about 10.35 s,
        // the check at 23.6 s is 12.75 s into it, so the bar should stand near 46.9 %. The old
        // countdown would have timed out at 23.5 s.
        EXPECT_NEAR(c->patienceBar->getPercentage(), 100.0f * (1.0f - (Now() - landed - 0.5) / 24.0f), 0.5f);

        c->SendOrder(3);
        Advance(0.35);
        const double completed = Now();
        c->RecevieOrder(3);
        EXPECT_TRUE(c->IsOrderCompleted());
        const double happy = WaitFor([this] { return !Anims("Done_").empty(); }, 2.0);
        EXPECT_NEAR(happy - completed, 0.5, kSlack);
        EXPECT_EQ(Anims("Done_")[0].animation, "Done_2");
        EXPECT_FALSE(c->isOrdering);
        const double walking =
            WaitFor([&] { return c->getPositionX() < CustomerPlace::Position(k.place).x; }, 3.0);
        // The happy animation starts half a second after completion and the walk 1.8 s after that.
        // Done_2 fills 1.2 s of this, and the happy idle covers the rest.
        EXPECT_NEAR(walking - completed, 0.5 + 1.8, kSlack);
        EXPECT_FLOAT_EQ(c->orderBubble->getScale(), 0.0f);
        const double gone = WaitFor([c] { return c->IsExited(); }, 4.0);
        EXPECT_NEAR(gone - walking, k.walk, kSlack);
        EXPECT_FALSE(c->isTimedOut);
        const auto idle = Anims("Idle_eb_happy");
        ASSERT_EQ(idle.size(), 1u);
        EXPECT_NEAR(idle[0].time - happy, 1.2, kSlack); // Done_2 lasts 1.2 s
        c->removeFromParent();
    }
}

TEST_F(CustomerTest, EqualDishesFillBothSlotsInTurn) {
    Customer* c = Spawn(kTwinDishes);
    ArriveAndOrder(c);
    // The first matching slot that is still unserved takes the dish, so the same number fills slot
    // 0 and then slot 1. A further send finds no open slot and has no effect.
    c->SendOrder(5);
    EXPECT_TRUE(c->dishServed[0]);
    EXPECT_FALSE(c->dishServed[1]);
    c->SendOrder(5);
    EXPECT_TRUE(c->dishServed[1]);
    c->SendOrder(5); // nothing left to fill
    c->SendOrder(7); // not ordered
    Advance(1.0);
    // No RecevieOrder is called in this test: sending alone is enough to shrink an icon away.
    EXPECT_FLOAT_EQ(c->dishIcon[1]->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(c->dishIcon[2]->getScale(), 0.0f);
}

// Both dishes landing within the half-second pop (the auto-serve booster serves them in one frame)
// must close the order for good: no ordering again, no countdown, one exit.
TEST_F(CustomerTest, QuickSecondDishClosesTheOrderForGood) {
    // All three gaps are shorter than the half-second pop that follows the first dish. The end of
    // that pop would normally start a new countdown, and the second dish has to prevent it.
    for (double gap : {0.0, 0.2, 0.45}) {
        SCOPED_TRACE(gap);
        Customer* c = Spawn(kTwoDishes, 2);
        ArriveAndOrder(c);
        c->isOrdering = false; // the booster takes the order
        c->SendOrder(3);
        c->RecevieOrder(3);
        Advance(gap);
        c->SendOrder(9);
        c->RecevieOrder(9);
        EXPECT_TRUE(c->IsOrderCompleted());

        double reopened = WaitFor([c] { return c->isOrdering; }, 1.0);
        // Here the -1 is the wanted result: within 1 s, well past the end of the pop, the order
        // has not opened again.
        EXPECT_LT(reopened, 0.0);
        const double gone = WaitFor([c] { return c->IsExited(); }, 6.0);
        ASSERT_GT(gone, 0.0);
        EXPECT_EQ(c->patienceBar->getNumberOfRunningActions(), 0);
        c->SetExited(false);
        // Resuming wakes the nodes that the exit paused, so a countdown or walk left behind would
        // run again. The 30 s that follow are longer than a full 24 s of patience and would bring
        // it to light.
        c->PuaseCharacter();
        c->ResumeCharacter();
        Advance(30.0);
        EXPECT_FALSE(c->isOrdering);
        EXPECT_FALSE(c->isTimedOut);
        EXPECT_FALSE(c->IsExited());
        EXPECT_FLOAT_EQ(c->getPositionX(), -300.0f);
        c->removeFromParent();
    }
}

TEST_F(CustomerTest, PauseFreezesEveryTimeline) {
    Customer* c = Spawn(kOneDish);
    const double start = ArriveAndOrder(c);
    Advance(5.0);
    const float percent = c->patienceBar->getPercentage();
    // The skeleton keeps its own track time, so it is compared separately from the bar.
    const float track = c->skeleton->getTrackTime(1);
    c->PuaseCharacter();
    Advance(20.0);
    EXPECT_FLOAT_EQ(c->patienceBar->getPercentage(), percent);
    EXPECT_FLOAT_EQ(c->skeleton->getTrackTime(1), track);
    EXPECT_FALSE(c->isTimedOut);
    c->ResumeCharacter();
    const double timedOut = WaitFor([c] { return c->isTimedOut; }, 30.0);
    // The 20 s pause moves the timeout by exactly its own length; the 5 s already used still
    // count.
    EXPECT_NEAR(timedOut - start, 23.5 + 20.0, kSlack);
}

TEST_F(CustomerTest, CupcakeRefillsWithoutReopeningTheOrder) {
    Customer* c = Spawn(kOneDish);
    const double start = ArriveAndOrder(c);
    WaitFor([c] { return c->isTimedOut; }, 30.0);
    ASSERT_FALSE(c->isOrdering);

    // The cupcake arrives right after the timeout, when about 2 % of the bar is left and the
    // customer has not yet been lost. The refill takes 0.1 s.
    c->CupCakeReceived();
    const double refilled = WaitFor([c] { return c->patienceBar->getPercentage() >= 100.0f; }, 1.0);
    EXPECT_NEAR(refilled - start, 23.5 + 0.1, kSlack);
    EXPECT_EQ(c->patienceBar->getImageName(), "Cmn_CustomerProFrt1.png");
    EXPECT_TRUE(c->isTimedOut); // the kitchen clears it
    EXPECT_FALSE(c->isOrdering);

    // Past the old end: still waiting, a new countdown of 24 s runs.
    Advance(2.0);
    EXPECT_FLOAT_EQ(c->orderBubble->getScale(), 1.0f);
    // Cleared by hand in place of the kitchen; otherwise the wait below would end on its first
    // frame with the old flag.
    c->isTimedOut = false;
    const double timedOut = WaitFor([c] { return c->isTimedOut; }, 30.0);
    EXPECT_NEAR(timedOut - refilled, 23.5, kSlack);
}

TEST_F(CustomerTest, CupcakeAfterTheOrderClosedChangesNothing) {
    Customer* c = Spawn(kOneDish);
    ArriveAndOrder(c);
    c->SendOrder(1);
    c->RecevieOrder(1);
    Advance(1.0); // the order is complete and the bubble closing
    c->CupCakeReceived();
    // From place 1 the exit is due about 3.3 s after completion: 0.5 + 1.8 s until the walk, then
    // 1.0 s of walking. A refill that took effect would keep the customer waiting instead.
    const double gone = WaitFor([c] { return c->IsExited(); }, 5.0);
    ASSERT_GT(gone, 0.0);
    c->SetExited(false);
    // A kitchen pause and continue wakes the customer again: nothing may still be counting.
    c->PuaseCharacter();
    c->ResumeCharacter();
    Advance(30.0);
    EXPECT_FALSE(c->isTimedOut);
    EXPECT_FALSE(c->IsExited());
}

TEST_F(CustomerTest, TutorialPatienceAndLowFreezeNeverRunOut) {
    IS_HINT = true;
    Customer* c = Spawn(kOneDish);
    ArriveAndOrder(c);
    // More than twice the normal patience of 24 s, yet the bar stays at 99 % or above, so no mood,
    // image change or timeout is triggered.
    Advance(60.0);
    EXPECT_GE(c->lastPercent, 99);
    EXPECT_EQ(c->patienceBar->getImageName(), "Cmn_CustomerProFrt1.png");
    EXPECT_TRUE(Anims("Sad_").empty());
    EXPECT_TRUE(Anims("Angry_").empty());
    EXPECT_FALSE(c->isTimedOut);

    c->SetCustLowProgress();
    // 35 % lies between the 40 % and 20 % switches, hence the second bar image.
    EXPECT_FLOAT_EQ(c->patienceBar->getPercentage(), 35.0f);
    EXPECT_EQ(c->patienceBar->getImageName(), "Cmn_CustomerProFrt2.png");
    // Turning the hint off shows that the bar is held by the low freeze itself and not by the
    // endless tutorial patience.
    IS_HINT = false;
    Advance(30.0);
    EXPECT_FLOAT_EQ(c->patienceBar->getPercentage(), 35.0f);
    EXPECT_EQ(c->patienceBar->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(c->isTimedOut);
    EXPECT_TRUE(c->isOrdering);
}

TEST_F(CustomerTest, SoundsPlayAtSoundVolume) {
    SOUND = 0;
    Customer* c = Spawn(kOneDish);
    ArriveAndOrder(c);
    c->SendOrder(1);
    c->RecevieOrder(1);
    for (const char* file : {"OrderPopup.mp3", "T2_ReceiveFood.mp3"}) {
        const auto plays = Plays(file);
        ASSERT_EQ(plays.size(), 1u) << file;
        // Muted sounds are still started, with volume 0, so the number of plays is the same as
        // with sound on.
        EXPECT_FLOAT_EQ(plays[0].volume, 0.0f) << file;
        EXPECT_FALSE(plays[0].loop);
    }
}

// Orders without icons (none, or more dishes than the bubble holds) go through pause, resume, loss
// and exit without touching an icon that was never made.
TEST_F(CustomerTest, OrdersWithoutIconsLiveAndLeave) {
    for (int count : {0, 3, 4}) {
        SCOPED_TRACE(count);
        Customer* c = Spawn(0, 4);
        // Set directly, without reading an order, so the count says 3 or 4 while both icons stay
        // null. Code that trusted the count alone would touch a null icon.
        c->dishCount = count;
        ArriveAndOrder(c);
        c->PuaseCharacter();
        Advance(1.0);
        c->ResumeCharacter();
        c->SendOrder(1);
        // A lost customer at place 4 needs about 24.5 s to start walking and 2.5 s to leave, 27 s
        // in all, which fits the limit.
        const double gone = WaitFor([c] { return c->IsExited(); }, 30.0);
        EXPECT_GT(gone, 0.0);
        EXPECT_EQ(c->dishIcon[1], nullptr);
        EXPECT_EQ(c->dishIcon[2], nullptr);
        EXPECT_TRUE(c->patienceBar->isPaused());
        EXPECT_FALSE(c->typeIcon->isPaused()); // the exit pauses the listed nodes only
        c->removeFromParent();
    }
}

TEST_F(CustomerTest, VersusOrderIsServedAndParked) {
    engine::RandomGenerator::getInstance().scriptInt(1, 2, {1}); // Done_1
    Customer* c = Spawn(0, 2);
    c->Set_MltOrder(3, 7);
    EXPECT_EQ(c->dishCount, 2);
    // A versus order counts down: receivedCount starts at the number of dishes and reaches 0 when
    // served. An ordinary order counts up from 0.
    EXPECT_EQ(c->receivedCount, 2);
    EXPECT_EQ(c->dishIcon[1]->getImageName(), "MltPopFood3.png");
    EXPECT_EQ(c->dishIcon[1]->getPosition(), Vec2(75, 180));
    EXPECT_EQ(c->dishIcon[2]->getImageName(), "MltPopFood7.png");
    EXPECT_EQ(c->dishIcon[2]->getPosition(), Vec2(75, 70));

    const double arrival = Now();
    c->Play_MltIdle();
    EXPECT_EQ(c->getLocalZOrder(), 1);
    EXPECT_FALSE(c->patienceBack->isVisible());
    const double ordering = WaitFor([c] { return c->isOrdering; }, 2.0);
    // There is no 1.0 s wait before the pop here, so ordering starts after the half-second pop
    // alone.
    EXPECT_NEAR(ordering - arrival, 0.5, kSlack);
    ASSERT_EQ(Plays("OrderPopup.mp3").size(), 1u);
    EXPECT_EQ(c->patienceBar->getNumberOfRunningActions(), 0); // no patience

    // The result is the slot that took the dish, counted from 1 like dishIcon, or 0 when no open
    // slot wants it.
    EXPECT_EQ(c->Send_MltOrder(7), 2);
    EXPECT_EQ(c->receivedCount, 1);
    EXPECT_TRUE(c->isOrdering);
    EXPECT_EQ(c->Send_MltOrder(7), 0); // already delivered
    Advance(0.4);
    EXPECT_FLOAT_EQ(c->dishIcon[2]->getScale(), 0.0f);
    // The remaining icon moves to the middle of the two heights, (180 + 70) / 2 = 125.
    EXPECT_EQ(c->dishIcon[1]->getPosition(), Vec2(75, 125));

    const double served = Now();
    EXPECT_EQ(c->Send_MltOrder(3), 1);
    EXPECT_EQ(c->receivedCount, 0);
    EXPECT_FALSE(c->isOrdering);
    EXPECT_EQ(c->skeleton->getCurrentAnimationName(1), "Done_1");
    const double parked = WaitFor([c] { return c->versusState == 1; }, 3.0);
    EXPECT_NEAR(parked - served, 1.3, kSlack);
    // A served versus customer does not walk off. It is put far outside the screen and reports
    // this through versusState, while IsExited stays false.
    EXPECT_EQ(c->getPosition(), Vec2(100000, 100000));
    EXPECT_FALSE(c->IsExited());
}

TEST_F(CustomerTest, VersusSingleAndTwinOrders) {
    Customer* one = Spawn(0, 1);
    // A second dish of 0 means an order of one, so only the first icon is made, already in the
    // middle.
    one->Set_MltOrder(5, 0);
    EXPECT_EQ(one->dishCount, 1);
    EXPECT_EQ(one->dishIcon[1]->getPosition(), Vec2(75, 125));
    EXPECT_EQ(one->dishIcon[2], nullptr);
    one->Play_MltIdle();
    WaitFor([one] { return one->isOrdering; }, 2.0);
    // A dish that was not ordered returns 0 and leaves the order open.
    EXPECT_EQ(one->Send_MltOrder(6), 0);
    EXPECT_TRUE(one->isOrdering);
    EXPECT_EQ(one->Send_MltOrder(5), 1);
    EXPECT_FALSE(one->isOrdering);

    Customer* twin = Spawn(0, 3);
    twin->Set_MltOrder(4, 4);
    twin->Play_MltIdle();
    WaitFor([twin] { return twin->isOrdering; }, 2.0);
    // Equal dishes are taken in slot order, 1 and then 2, as with an ordinary order. The second
    // one brings receivedCount to 0 and starts the parking.
    EXPECT_EQ(twin->Send_MltOrder(4), 1);
    EXPECT_EQ(twin->Send_MltOrder(4), 2);
    EXPECT_EQ(twin->receivedCount, 0);
    EXPECT_GT(WaitFor([twin] { return twin->versusState == 1; }, 3.0), 0.0);
}

} // namespace
