// The first kitchen on its real scene, driven headless: scoring, stations, the dustbin, the extra
// rules with their failure panel and second chance, extensions, pause and the tutorials.
#include "tests/game/ScriptedPlayer.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

using namespace kitchentest;

namespace {

// Boots the first kitchen through a KitchenSession, taps its nodes, advances the session's driver
// by seconds or single frames, and reads the kitchen's state back. Each test starts with Boot,
// which replaces the session, so a Truck1 or Customer reference taken earlier must not be used
// after the next Boot. Several tests skip slow play by writing tags or lastPercent directly, or by
// calling kitchen methods such as CoinEffect with a customer's serial. The kitchen also talks
// through globals (IS_PAUSE, IS_HINT, the Storage values), and the tests both read and set these.
// PutDish and AwaitedCodes stand outside the fixture and are handed the kitchen or session they
// work on.
class Truck1Test : public ::testing::Test {
protected:
    Truck1& Boot(const LevelSetup& setup) {
        session_.reset(); // one driver at a time: the old one goes first
        // make_unique finishes building the new session before the assignment destroys the old
        // one, so without the reset above two drivers would overlap for a moment.
        session_ = std::make_unique<KitchenSession>(setup);
        EXPECT_TRUE(session_->booted());
        return *session_->kitchen();
    }
    Truck1& Boot(int level) {
        LevelSetup setup;
        setup.level = level;
        return Boot(setup);
    }
    engine::testkit::Driver& D() { return session_->driver(); }
    Truck1& K() { return *session_->kitchen(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) { return D().runUntil(done, seconds); }
    void Tap(const engine::Node* node) { TapNode(D(), node); }
    // The popup layer lets play resume (what its continue and accept buttons do).
    void Resume() {
        // Clearing the flag changes nothing by itself; the kitchen reacts on a later frame. Tests
        // read failureState, timeLeft or calledCount straight after Resume, so the two frames have
        // to run here.
        IS_PAUSE = false;
        D().advanceFrames(2);
    }
    std::unique_ptr<KitchenSession> session_;
};

// A plate holds `dish` at once (as if a toast had landed and been topped).
void PutDish(Truck1& k, int plate, int dish) {
    // Plates, machines and glasses are numbered from 1 in these arrays, while k.customers is a
    // vector counted from 0.
    auto& p = k.plates[static_cast<std::size_t>(plate)];
    // A plate keeps two separate states: the node's tag says Full or Empty, the toast's tag says
    // which dish lies there, 0 meaning none. Setting just one would leave a plate that contradicts
    // itself.
    p.node->setTag(PlateState::Full);
    p.toast->setTag(dish);
    p.toast->setVisible(true);
}

// ---- Scoring ----------------------------------------------------------------------------------------

TEST_F(Truck1Test, PayIsThePriceLessThePatiencePenaltyDoubledThenTheComboAdded) {
    struct Case {
        int percent;
        bool doubleCoin;
        int first;  // pay of a first item (combo 0)
        int second; // the same item right after (combo 1 added after doubling)
    };
    // The pairs 40/39 and 20/19 pin the penalty steps: nothing lost from 40 up, 1 coin from 20 to
    // 39, 2 coins below 20. With 39 and double coin, bread at 5 pays (5 - 1) * 2 = 8, then the
    // second pays 8 + 1 = 9; adding the combo before doubling would give 10.
    const Case cases[] = {{100, false, 5, 6}, {40, false, 5, 6}, {39, false, 4, 5}, {20, false, 4, 5},
                          {19, false, 3, 4},  {0, false, 3, 4},  {39, true, 8, 9},  {19, true, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "percent " << c.percent << " double " << c.doubleCoin);
        LevelSetup setup;
        setup.level = 5;
        setup.doubleCoin = c.doubleCoin;
        Truck1& k = Boot(setup);
        Customer* customer = k.customers.at(0);
        customer->lastPercent = c.percent;
        // The first argument is the customer's serial, which counts from 1, so serial 1 is
        // customers.at(0).
        k.CoinEffect(1, DishId::Bread);
        EXPECT_EQ(k.levelCoins, c.first);
        customer->lastPercent = c.percent;
        k.CoinEffect(1, DishId::Bread);
        EXPECT_EQ(k.levelCoins, c.first + c.second);
        EXPECT_EQ(k.dishesServed, 2);
        EXPECT_EQ(customer->GetReceived_Coins(), c.first * 2); // the combo goes to the level only
    }
}

TEST_F(Truck1Test, ComboCountsUpToFiveInTheWindowTheFirstItemStarted) {
    Truck1& k = Boot(5);
    Customer* customer = k.customers.at(0);
    std::vector<int> bonuses;
    for (int i = 0; i < 6; ++i) {
        customer->lastPercent = 100;
        const int before = k.levelCoins;
        k.CoinEffect(1, DishId::Bread);
        // Bread at full patience pays 5 here, so what remains after taking 5 off is the combo
        // bonus alone.
        bonuses.push_back(k.levelCoins - before - 5);
        // There is no wait after the sixth item, so the frames counted below start right at it:
        // five gaps of 30 make 150 frames since the first.
        if (i < 5) D().advanceFrames(30);
    }
    EXPECT_EQ(bonuses, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    D().advanceFrames(25);
    // Six items have been paid, yet the count stands at 5, which shows the cap. 150 + 25 = 175
    // frames is still inside the 3 s window, 180 frames at 60 a second.
    EXPECT_EQ(k.comboCount, 5);
    // 175 + 6 = 181 frames since the first item but just 31 since the last. A window renewed by
    // each item would still be open here, so the drop to 0 proves that later items do not extend
    // it.
    D().advanceFrames(6); // the window of the first item ends 3 s after it
    EXPECT_EQ(k.comboCount, 0);
    EXPECT_EQ(k.hud.comboLabel->getString(), "0");
    customer->lastPercent = 100;
    const int before = k.levelCoins;
    k.CoinEffect(1, DishId::Bread);
    EXPECT_EQ(k.levelCoins - before, 5);
    EXPECT_EQ(k.comboCount, 1);
}

TEST_F(Truck1Test, ALikeNeedsPatienceAboveHalfAndCountsOncePerCustomer) {
    Truck1& k = Boot(9); // likes level
    // Both cases below need a customer with an order, and serial 2 is the later of the two to
    // arrive.
    ASSERT_TRUE(RunUntil([&] { return k.customers.size() >= 2 && k.customers[1]->isOrdering; }, 10.0));
    struct Case {
        int serial;
        int percent;
        int likes;
    };
    // Both cases run in the same kitchen, so the expected likes are a running total: 50 percent
    // adds none, 51 adds the first. The limit itself does not earn a like.
    for (const Case& c : {Case{1, 50, 0}, Case{2, 51, 1}}) {
        Customer* customer = k.CustomerBySerial(c.serial);
        const int dish = customer->orderDishes[0];
        customer->SendOrder(dish);
        customer->RecevieOrder(dish);
        // One dish sent and received has to finish the order, so the case rests on these two
        // customers wanting a single dish each. Stopping here keeps a changed level from looking
        // like a fault in the likes.
        ASSERT_TRUE(customer->IsOrderCompleted());
        customer->lastPercent = c.percent;
        k.CoinEffect(c.serial, dish);
        EXPECT_EQ(k.likeCount, c.likes);
    }
    k.ReceiveEffect(2, 0); // a second completion effect of the same customer is no new like
    EXPECT_EQ(k.likeCount, 1);
    // Two dishes have been paid by now, so a Progress of 1 shows that this level measures likes
    // and not coins.
    EXPECT_EQ(k.Progress(), 1);
}

TEST_F(Truck1Test, ProgressBarIsAClampedPercentOfTheTarget) {
    Truck1& k = Boot(5); // target 65
    Customer* customer = k.customers.at(0);
    // No frame passes inside the loop, so the combo window stays open: 20 * 5 coins plus bonuses
    // of 0+1+2+3+4 and fifteen times 5 make 185. Against a target of 65 an unclamped bar would
    // read about 285 percent.
    for (int i = 0; i < 20; ++i) {
        customer->lastPercent = 100;
        k.CoinEffect(1, DishId::Bread);
    }
    D().advance(0.5);
    EXPECT_GT(k.levelCoins, k.levelTarget);
    EXPECT_FLOAT_EQ(k.hud.progressBar->getPercentage(), 100.0f);
}

// ---- Stations ---------------------------------------------------------------------------------------

TEST_F(Truck1Test, StationCountsFollowTheUpgradesAndCapAtTheBuiltNodes) {
    struct Case {
        int plates, machines, glasses; // appliance levels
        int plateCount, machineCount, glassCount;
    };
    // The count is the appliance level plus one until the nodes run out: plate level 3 gives 4
    // plates, while machine level 2 already gives 3 and level 3 adds none.
    for (const Case& c : {Case{0, 0, 0, 1, 1, 1}, Case{3, 3, 3, 4, 3, 3}, Case{1, 2, 1, 2, 3, 2}}) {
        LevelSetup setup;
        setup.level = 5;
        setup.appliances = {{1, c.plates}, {2, c.machines}, {3, c.glasses}};
        Truck1& k = Boot(setup);
        EXPECT_EQ(k.plateCount, c.plateCount);
        EXPECT_EQ(k.machineCount, c.machineCount);
        EXPECT_EQ(k.glassCount, c.glassCount);
        // Plates that are not unlocked still exist as nodes; they are moved to ParkPosition
        // instead, so position is what tells them apart.
        for (int p = c.plateCount + 1; p <= 4; ++p)
            EXPECT_EQ(k.plates[static_cast<std::size_t>(p)].node->getPosition(), ParkPosition);
        // Every idle machine takes a toast; the next tap finds none and shows the no-space sign.
        for (int i = 0; i < c.machineCount; ++i) Tap(k.breadTapArea);
        // 0 means that no machine is free. It cannot be mistaken for a machine because they are
        // numbered from 1.
        EXPECT_EQ(k.GetEmptyBreadMachine(), 0);
        EXPECT_FALSE(k.breadNoSpace->isVisible());
        Tap(k.breadTapArea);
        EXPECT_TRUE(k.breadNoSpace->isVisible());
        // The surplus tap must not put a toast into a machine that has not been unlocked, so those
        // have to be Idle still.
        for (int m = c.machineCount + 1; m <= 3; ++m)
            EXPECT_EQ(k.machines[static_cast<std::size_t>(m)].node->getTag(), StationState::Idle);
    }
}

// A damaged save: an appliance level past the top builds what the top builds, one below 0 what
// level 0 builds (the upgrade screen reads them the same way).
TEST_F(Truck1Test, ADamagedApplianceLevelBuildsTheStationsOfTheNearestLevel) {
    struct Case {
        int saved;
        int plateCount, machineCount, glassCount;
    };
    // 4 and -1 sit one step outside the range 0 to 3. INT_MAX and INT_MIN also catch arithmetic
    // done on the raw value before it is limited, such as adding one to INT_MAX.
    for (const Case& c :
         {Case{INT_MAX, 4, 3, 3}, Case{4, 4, 3, 3}, Case{-1, 1, 1, 1}, Case{INT_MIN, 1, 1, 1}}) {
        SCOPED_TRACE(c.saved);
        LevelSetup setup;
        setup.level = 5;
        // The keys are written directly, so the kitchen meets the raw out-of-range number when it
        // is built.
        setup.before = [saved = c.saved] {
            for (const char* key : {"Upgrade_T1App1", "Upgrade_T1App2", "Upgrade_T1App3"})
                engine::SettingsStore::getInstance().setIntegerForKey(key, saved);
        };
        Truck1& k = Boot(setup);
        EXPECT_EQ(k.plateCount, c.plateCount);
        EXPECT_EQ(k.machineCount, c.machineCount);
        EXPECT_EQ(k.glassCount, c.glassCount);
        // The cooking time reads the same saved level, so it has to be limited too: a saved 4 must
        // cook like level 3 and a saved -1 like level 0. Otherwise the station count and the speed
        // would disagree.
        EXPECT_FLOAT_EQ(KitchenBase::ApplianceMakingTime(2), KitchenBase::MakingTime(c.saved < 0 ? 0 : 3));
    }
}

TEST_F(Truck1Test, ToppingsLandOnTheFirstPlateThatTakesThem) {
    struct Case {
        const char* name;
        std::vector<int> before; // dishes on plates 1..4 (0 empty)
        int topping;
        std::vector<int> after;
        bool blocked;
    };
    // The numbers are dish ids: 1 plain toast, 2 chutney, 3 chocolate jam, 4 pineapple jam. Salad
    // turns 1 into 5 and 2 into 6, fruits turn 4 into 8. In the pineapple case the chocolate toast
    // on plate 3 would qualify as well, but the search stops at plate 2.
    const std::vector<Case> cases = {
        {"jam tops only the first plain toast", {1, 1, 0, 0}, Truck1::ToppingChocolate, {3, 1, 0, 0}, false},
        {"salad takes the first of plain or chutney",
         {2, 1, 0, 0},
         Truck1::ToppingSalad,
         {6, 1, 0, 0},
         false},
        {"salad skips jam toast", {3, 1, 0, 0}, Truck1::ToppingSalad, {3, 5, 0, 0}, false},
        {"fruits need a jam toast", {1, 2, 5, 0}, Truck1::ToppingFruits, {1, 2, 5, 0}, true},
        {"fruits on pineapple jam", {1, 4, 3, 0}, Truck1::ToppingFruits, {1, 8, 3, 0}, false},
        {"chutney on nothing", {0, 0, 0, 0}, Truck1::ToppingChutney, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        setup.level = 16; // every topping, no tutorial
        // Plate level 3 unlocks all four plates, so each column of the table stands for a plate in
        // play.
        setup.appliances = {{1, 3}};
        Truck1& k = Boot(setup);
        for (int p = 1; p <= 4; ++p) {
            if (c.before[static_cast<std::size_t>(p - 1)] != 0)
                PutDish(k, p, c.before[static_cast<std::size_t>(p - 1)]);
        }
        Tap(k.toppings[static_cast<std::size_t>(c.topping)].node);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(k.plates[static_cast<std::size_t>(p)].toast->getTag(),
                      c.after[static_cast<std::size_t>(p - 1)]);
        // The block sign belongs to the refused topping and must stay hidden when a plate accepted
        // it, not just appear when none did.
        EXPECT_EQ(k.toppings[static_cast<std::size_t>(c.topping)].block->isVisible(), c.blocked);
    }
}

TEST_F(Truck1Test, ServingAPlateMovesAWaitingToastOntoIt) {
    LevelSetup setup;
    setup.level = 5; // customer 1 orders two chocolate jam toasts
    // Two machines but one free plate: the first toast lands on it and the second has to wait in
    // machine 2, which is the situation under test.
    setup.appliances = {{2, 1}};
    setup.instantCook = true;
    Truck1& k = Boot(setup);
    Tap(k.breadTapArea);
    Tap(k.breadTapArea);
    D().advance(1.5);
    EXPECT_EQ(k.plates[1].toast->getTag(), DishId::Bread);
    EXPECT_EQ(k.machines[2].node->getTag(), StationState::Ready);
    ASSERT_TRUE(RunUntil([&] { return k.customers[0]->isOrdering; }, 6.0));
    Tap(k.toppings[Truck1::ToppingChocolate].node);
    Tap(k.plates[1].node);
    // The plate gives up its dish at the tap, while receivedCount rises when the dish arrives. In
    // between, the dish is counted in neither place.
    EXPECT_EQ(k.plates[1].toast->getTag(), 0); // on its way
    D().advance(0.4);
    EXPECT_EQ(k.customers[0]->receivedCount, 1);
    // Handing lies between Ready and Idle: the toast has left for the plate but the machine is not
    // yet free. Both the plate and the machine settle within the next 0.4 s.
    EXPECT_EQ(k.machines[2].node->getTag(), StationState::Handing);
    D().advance(0.4);
    EXPECT_EQ(k.plates[1].node->getTag(), PlateState::Full);
    EXPECT_EQ(k.plates[1].toast->getTag(), DishId::Bread);
    EXPECT_EQ(k.machines[2].node->getTag(), StationState::Idle);
    EXPECT_EQ(Storage::GetTotalAchivement(3), 1);
}

TEST_F(Truck1Test, AToastWithNoFreePlateBurnsAfterFifteenSecondsButNotOnTheFirstTwoLevels) {
    for (int level : {5, 2}) {
        SCOPED_TRACE(level);
        LevelSetup setup;
        setup.level = level;
        setup.appliances = {{2, 1}};
        setup.instantCook = true;
        Truck1& k = Boot(setup);
        Tap(k.breadTapArea);
        Tap(k.breadTapArea);
        D().advance(1.5);
        ASSERT_EQ(k.machines[2].node->getTag(), StationState::Ready);
        // This check falls 15.5 s after the taps and the next one at 17 s. A burn timer started by
        // the tap would have fired already, so the 15 s run from the moment the toast is ready.
        D().advance(14.0);
        EXPECT_EQ(k.machines[2].node->getTag(), StationState::Ready);
        D().advance(1.5);
        EXPECT_EQ(k.machines[2].node->getTag(), level == 5 ? StationState::Burnt : StationState::Ready);
    }
}

TEST_F(Truck1Test, JuiceRunFillsEveryEmptyGlassAndTheBowlWaitsForTheMachine) {
    LevelSetup setup;
    setup.level = 5;
    setup.appliances = {{3, 2}};
    Truck1& k = Boot(setup);
    Tap(k.strawberryBowl);
    EXPECT_EQ(k.juiceMachine->getTag(), 1);
    D().advance(0.5);
    Tap(k.strawberryBowl); // running: nothing happens
    // A tap during a run is ignored without a sign; the no-space sign is kept for the case where
    // every glass is full, checked at the end.
    EXPECT_FALSE(k.bowlNoSpace->isVisible());
    // Glass level 2 gives three glasses, and a single run has to fill all of them rather than one
    // per tap.
    D().advance(4.0); // 3 s at appliance level 2
    for (int g = 1; g <= 3; ++g)
        EXPECT_EQ(k.glasses[static_cast<std::size_t>(g)].node->getTag(), PlateState::Full);
    EXPECT_EQ(k.juiceMachine->getTag(), 0);
    Tap(k.strawberryBowl); // every glass full
    EXPECT_TRUE(k.bowlNoSpace->isVisible());
    EXPECT_EQ(k.juiceMachine->getTag(), 0);
}

// ---- Dustbin ----------------------------------------------------------------------------------------

TEST_F(Truck1Test, OnlyTwoTapsOnTheSameItemWithinTheWindowThrowIt) {
    struct Case {
        const char* name;
        int secondPlate;
        int framesBetween;
        bool thrown;
    };
    // 16 and 17 frames sit on either side of the double-tap window. The wait is counted in frames
    // because a step in seconds could not hit the edge reliably.
    const Case cases[] = {{"same plate at once", 1, 0, true},
                          {"same plate 0.28 s later", 1, 16, true},
                          {"same plate 0.3 s later", 1, 17, false},
                          {"two plates", 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        setup.level = 5;
        setup.appliances = {{1, 1}};
        Truck1& k = Boot(setup);
        PutDish(k, 1, DishId::PineappleJamBread); // nobody orders it
        // Both plates hold a dish that no customer wants, so a tap cannot serve it and counts
        // purely towards throwing it away.
        PutDish(k, 2, DishId::PineappleJamBread);
        const int calls = k.calledCount;
        Tap(k.plates[1].node);
        D().advanceFrames(c.framesBetween);
        Tap(k.plates[static_cast<std::size_t>(c.secondPlate)].node);
        D().advance(0.5);
        EXPECT_EQ(k.plates[1].node->getTag(), c.thrown ? PlateState::Empty : PlateState::Full);
        // In the two-plate case the tap on plate 2 must not complete the pair begun on plate 1,
        // nor throw its own dish: a change of item starts a new count.
        EXPECT_EQ(k.plates[2].node->getTag(), PlateState::Full);
        EXPECT_EQ(k.calledCount, calls); // the customer schedule is untouched
    }
}

TEST_F(Truck1Test, BurntToastGoesToTheDustbinWithADoubleTap) {
    Truck1& k = Boot(5);
    // Setting the tag skips the wait for a real burn; the tap handling goes by the machine's tag.
    k.machines[1].node->setTag(StationState::Burnt);
    Tap(k.machines[1].node);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Burnt);
    Tap(k.machines[1].node);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Idle);
    // The machine is free as soon as the second tap lands, but the dustbin shows its second
    // picture only later and is back to the first by 0.62 s.
    D().advance(0.32);
    EXPECT_EQ(k.dustbin->getTexture(), "T1_Dustbin2.png");
    D().advance(0.3);
    EXPECT_EQ(k.dustbin->getTexture(), "T1_Dustbin1.png");
}

// ---- Extra rules, failure panel, second chance --------------------------------------------------------

TEST_F(Truck1Test, BurntFoodOnANoBurnLevelRaisesThePanelAndTheSecondChanceEmptiesTheMachine) {
    LevelSetup setup;
    setup.level = 11; // no burnt food
    setup.appliances = {{2, 1}};
    setup.instantCook = true;
    Truck1& k = Boot(setup);
    Tap(k.breadTapArea);
    Tap(k.breadTapArea);
    ASSERT_TRUE(RunUntil([&] { return k.machines[2].node->getTag() == StationState::Burnt; }, 20.0));
    // failureState walks through the failure: 1 while the panel explains it, 2 once a tap has
    // opened the second-chance popup, and 0 again when play resumes.
    EXPECT_EQ(k.failureState, 1);
    EXPECT_TRUE(IS_PAUSE);
    EXPECT_EQ(k.intro.introText->getString(), "No food should be burn");
    EXPECT_EQ(k.intro.spotlight->getPosition(), k.machines[2].node->getPosition());
    // 2.9 s and then 3.1 s enclose the 3 s delay before the continue label appears.
    D().advance(2.9);
    EXPECT_FALSE(k.intro.continueLabel->isVisible());
    D().advance(0.2); // the 3-s delay runs although the kitchen is paused
    EXPECT_TRUE(k.intro.continueLabel->isVisible());
    // The tap goes to a bare screen point, not to a button, and the other panel tests use a
    // different point.
    D().tap({100.0f, 700.0f});
    EXPECT_EQ(k.failureState, 2);
    EXPECT_EQ(k.popupLayer->popupType, PopupType::SecondChance);
    EXPECT_EQ(k.intro.spotlight->getPosition(), ParkPosition);
    Resume();
    EXPECT_EQ(k.failureState, 0);
    EXPECT_EQ(k.machines[2].node->getTag(), StationState::Idle);
    EXPECT_FALSE(k.touchLock);
}

TEST_F(Truck1Test, LostCustomerSecondChanceKeepsThatCustomerOrderingWithAFullBar) {
    Truck1& k = Boot(17); // no lost customer
    ASSERT_TRUE(RunUntil([&] { return k.failureState == 1; }, 60.0));
    // The serial is read while the panel is up, and 0 would mean that no customer was lost. The
    // customer is looked up by it because any of those present may be the one who ran out.
    const int lost = k.lostCustomerSerial;
    ASSERT_NE(lost, 0);
    Customer* customer = k.CustomerBySerial(lost);
    EXPECT_EQ(k.intro.introText->getString(), "Customer loose their patient level");
    EXPECT_EQ(k.intro.spotlight->getPosition(), customer->getPosition() + engine::Vec2(-80.0f, 210.0f));
    D().advance(3.1);
    D().tap({512.0f, 600.0f});
    ASSERT_EQ(k.failureState, 2);
    Resume();
    EXPECT_EQ(k.failureState, 0);
    EXPECT_TRUE(customer->isOrdering);
    D().advance(5.0);
    EXPECT_TRUE(customer->isOrdering);
    EXPECT_GT(customer->lastPercent, 50); // refilled: it had run out before the panel
    // The saved customer must not have been counted out when the panel came up, or the level would
    // end one customer short.
    EXPECT_EQ(k.customersLeft, k.totalCustomers);
}

TEST_F(Truck1Test, DustbinOnANoDustbinLevelRaisesThePanelAndTheSecondChanceClearsIt) {
    Truck1& k = Boot(14); // no dustbin
    PutDish(k, 1, DishId::Bread);
    Tap(k.plates[1].node);
    Tap(k.plates[1].node);
    // Throwing the food raises the panel within the second tap itself; no time is advanced before
    // this check.
    EXPECT_EQ(k.failureState, 1);
    EXPECT_EQ(k.intro.introText->getString(), "you put the food in dustbin");
    EXPECT_EQ(k.intro.spotlight->getPosition(), k.dustbin->getPosition() + engine::Vec2(0.0f, 100.0f));
    D().advance(3.1);
    D().tap({512.0f, 600.0f});
    Resume();
    EXPECT_EQ(k.failureState, 0);
    EXPECT_FALSE(IS_PAUSE);
}

// ---- Level end and extensions -----------------------------------------------------------------------

TEST_F(Truck1Test, CustomerExtensionBringsThreeRandomCustomersAndEndsAgain) {
    Truck1& k = Boot(5); // nothing is served: every customer leaves
    ASSERT_TRUE(RunUntil([&] { return k.popupLayer->popupType == PopupType::CustomerExtension; }, 200.0));
    EXPECT_EQ(k.customersLeft, 0);
    EXPECT_EQ(k.calledCount, 9);
    EXPECT_TRUE(IS_PAUSE);
    EXPECT_EQ(k.popupLayer->levelProgress, 0);
    Resume();
    EXPECT_EQ(k.totalCustomers, 3);
    EXPECT_EQ(k.hud.customersLabel->getString(), "03");
    std::vector<double> calledAt;
    const double start = D().now();
    // Stepping one frame at a time gives each call its own time. Larger steps would blur the times
    // beyond the 0.05 s tolerance, which also has to absorb the two frames already run by Resume.
    while (D().now() - start < 6.0) {
        const int before = k.calledCount;
        D().advanceFrames(1);
        if (k.calledCount != before) calledAt.push_back(D().now() - start);
    }
    // This must stop the test on a mismatch, because the three lines below index calledAt without
    // checking.
    ASSERT_EQ(calledAt.size(), 3u);
    EXPECT_NEAR(calledAt[0], 1.0, 0.05);
    EXPECT_NEAR(calledAt[1], 3.0, 0.05);
    EXPECT_NEAR(calledAt[2], 5.0, 0.05);
    const int popups = 0;
    (void)popups;
    // popupType still holds CustomerExtension from the first popup, so the type alone would be
    // true at once. IS_PAUSE, cleared by Resume, tells the second popup from the first.
    ASSERT_TRUE(
        RunUntil([&] { return k.popupLayer->popupType == PopupType::CustomerExtension && IS_PAUSE; }, 60.0));
    // The level's own 9 calls plus the 3 of the extension.
    EXPECT_EQ(k.calledCount, 12); // no replacement follows the extension customers
    EXPECT_EQ(k.customersLeft, 0);
}

TEST_F(Truck1Test, TimeExtensionGivesThirtySecondsAndTheLevelEndsByTimeAgain) {
    Truck1& k = Boot(6); // 45 s
    ASSERT_TRUE(RunUntil([&] { return k.popupLayer->popupType == PopupType::TimeExtension; }, 50.0));
    EXPECT_NEAR(D().now(), 46.0, 0.1); // the timer ran out at 45 s, the popup 1 s later
    EXPECT_TRUE(k.timeUp);
    EXPECT_EQ(k.timeLeft, 0);
    Resume();
    EXPECT_EQ(k.timeLeft, 30);
    EXPECT_EQ(k.hud.timeLabel->getString(), "30");
    EXPECT_FALSE(k.timeUp);
    D().advance(10.0);
    EXPECT_EQ(k.timeLeft, 20);
    // Resuming leaves the old popup type in place, so it is cleared by hand; otherwise the wait
    // below would end before the second popup exists.
    k.popupLayer->popupType = PopupType::None;
    // 20 s are left and the popup follows the end of the timer by 1 s, so about 21 s are needed.
    ASSERT_TRUE(RunUntil([&] { return k.popupLayer->popupType != PopupType::None; }, 25.0));
    EXPECT_EQ(k.popupLayer->popupType, PopupType::TimeExtension);
}

TEST_F(Truck1Test, ReachingTheTargetEndsWithLevelCompleteAndTheRewards) {
    Truck1& k = Boot(2);
    ScriptedPlayer player(*session_);
    // Taken before play, since the coins are checked as a difference: the level's coins have to be
    // added to the total exactly once. The diamond and the key are compared with 1, which relies
    // on starting without either.
    const int coinsBefore = Storage::GetTotalCoin();
    PlayResult result = player.Play(300.0);
    ASSERT_EQ(result.outcome, Outcome::Won);
    EXPECT_GE(k.Progress(), k.levelTarget);
    EXPECT_TRUE(IS_PAUSE);
    EXPECT_EQ(Storage::GetTotalCoin(), coinsBefore + k.levelCoins);
    EXPECT_EQ(Storage::GetTotalDiamond(), 1);
    EXPECT_EQ(Storage::GetTruckKey(1), 1);
}

// ---- Pause ------------------------------------------------------------------------------------------

TEST_F(Truck1Test, PauseFreezesStationsAndCustomersUntilThePopupLetsPlayResume) {
    Truck1& k = Boot(5);
    D().advance(4.0);
    Tap(k.breadTapArea);
    D().advance(1.0);
    Tap(k.hud.pauseButton);
    D().advance(0.7); // press pulse, then the pause popup
    ASSERT_TRUE(IS_PAUSE);
    ASSERT_TRUE(k.touchLock);
    // The snapshots are taken once the pause is in force; read before the button tap they would
    // include the 0.7 s in which the kitchen still ran.
    const float dial = k.machines[1].dial.timer->getPercentage();
    const engine::Vec2 walker = k.customers.back()->getPosition();
    const int pending = k.pendingSpawns;
    const int calls = k.calledCount;
    D().advance(5.0);
    EXPECT_FLOAT_EQ(k.machines[1].dial.timer->getPercentage(), dial);
    EXPECT_EQ(k.customers.back()->getPosition(), walker);
    EXPECT_EQ(k.calledCount, calls); // start spawns wait too
    Tap(k.breadTapArea);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Cooking);
    EXPECT_EQ(k.GetEmptyBreadMachine(), 0);

    // This test presses the popup's own button instead of calling Resume, so the real way out of a
    // pause is covered too.
    engine::Node* cont = D().findByImage("CMN_PS_Cont.png");
    ASSERT_NE(cont, nullptr);
    Tap(cont);
    ASSERT_TRUE(RunUntil([&] { return !IS_PAUSE; }, 2.0));
    D().advanceFrames(2);
    EXPECT_FALSE(k.touchLock);
    // The pause itself must not add or lose an owed customer, so the number is compared before any
    // more play time passes.
    EXPECT_EQ(k.pendingSpawns, pending);
    D().advance(6.0);
    // The dial counts down, so a lower percentage means that cooking went on from where it
    // stopped.
    EXPECT_LT(k.machines[1].dial.timer->getPercentage(), dial);
    EXPECT_GT(k.calledCount, calls);
}

TEST_F(Truck1Test, ACustomerThatLeftIsCountedOnceAndStaysGoneAcrossAPause) {
    Truck1& k = Boot(5);
    ASSERT_TRUE(RunUntil([&] { return k.customers[0]->isOrdering; }, 5.0));
    k.CheckAutoServe(); // customer 1 completes its order and walks off
    ASSERT_TRUE(RunUntil([&] { return k.exitCounted[0]; }, 10.0));
    const int left = k.customersLeft;
    const engine::Vec2 parked = k.customers[0]->getPosition();
    Tap(k.hud.pauseButton);
    D().advance(1.0);
    ASSERT_TRUE(IS_PAUSE);
    Resume();
    D().advance(3.0);
    EXPECT_EQ(k.customers[0]->getPosition(), parked);
    // exitCounted[0] was seen true above, yet the exited flag reads false: the exit has been dealt
    // with. If the pause raised the flag again, the same customer could be counted out twice.
    EXPECT_FALSE(k.customers[0]->IsExited());
    EXPECT_LE(k.customersLeft, left);
    EXPECT_GE(k.customersLeft, left - 1); // at most one of the others left meanwhile
}

TEST_F(Truck1Test, ReplacementsOwedDuringAPauseAreCalledWhenPlayResumes) {
    Truck1& k = Boot(5);
    ASSERT_TRUE(RunUntil([&] { return k.calledCount == 4 && k.customers[3]->isOrdering; }, 15.0));
    Tap(k.hud.pauseButton);
    D().advance(1.0);
    ASSERT_TRUE(IS_PAUSE);
    // A customer's exit is reported while the kitchen is paused.
    k.customers[0]->SetExited(true);
    D().advanceFrames(2);
    // The exit is taken note of during the pause as one owed customer, and calling the replacement
    // is what has to wait.
    EXPECT_EQ(k.pendingSpawns, 1);
    EXPECT_EQ(k.calledCount, 4); // nobody is called while paused
    Resume();
    EXPECT_EQ(k.calledCount, 5);
    EXPECT_EQ(k.pendingSpawns, 0);
    EXPECT_TRUE(k.spawnLock);
}

TEST_F(Truck1Test, FourCustomersAtMostAndNoPlaceIsDrawnFromAnEmptyRange) {
    Truck1& k = Boot(5);
    ASSERT_TRUE(RunUntil([&] { return k.calledCount == 4; }, 15.0));
    // Places are numbered 1 to 4, so 0 stands for no free place, and CallCustomer has to give up
    // on it before picking one at random.
    EXPECT_EQ(k.GetEmptyPlace(), 0);
    k.CallCustomer(); // every place is taken: nobody comes in
    EXPECT_EQ(k.calledCount, 4);
    std::vector<int> places;
    for (Customer* c : k.customers) places.push_back(c->place);
    // Who gets which place may vary, so the list is sorted; equality then proves that no place is
    // taken twice.
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Truck1Test, CupcakeAndAutoServeStayLockedInThisKitchen) {
    LevelSetup setup;
    setup.level = 5;
    setup.before = [] {
        Storage::SetBoostCupCake(2);
        Storage::SetBoostAutoServe(2);
    };
    Truck1& k = Boot(setup);
    // With an order open, a wrongly unlocked auto-serve would have something to serve and would
    // show up in isOrdering and levelCoins below.
    ASSERT_TRUE(RunUntil([&] { return k.customers[0]->isOrdering; }, 5.0));
    for (engine::Sprite* button : {k.hud.cupcakeButton, k.hud.autoServeButton}) {
        EXPECT_EQ(button->getOpacity(), 254);
        Tap(button);
    }
    EXPECT_TRUE(k.hud.cupcakeLock->isVisible());
    EXPECT_TRUE(k.hud.autoServeLock->isVisible());
    EXPECT_EQ(Storage::GetBoostCupCake(), 2);
    EXPECT_EQ(Storage::GetBoostAutoServe(), 2);
    EXPECT_EQ(k.hud.cupcakeCount->getString(), "2");
    EXPECT_TRUE(k.customers[0]->isOrdering);
    EXPECT_EQ(k.levelCoins, 0);
}

// The in-level boosters' rules are the skeleton's (their buttons unlock in the later kitchens).
TEST_F(Truck1Test, CupcakeGoesToTheLeastPatientOrderingCustomerTheEarlierOnATie) {
    Truck1& k = Boot(5);
    ASSERT_TRUE(RunUntil([&] { return k.calledCount == 4 && k.customers[3]->isOrdering; }, 15.0));
    // The two values of 30 belong to serials 2 and 3. CheckCupCake returns a serial, so the tie
    // gives 2, which is customers[1].
    const int values[4] = {60, 30, 30, 80};
    for (int i = 0; i < 4; ++i) k.customers[static_cast<std::size_t>(i)]->lastPercent = values[i];
    EXPECT_EQ(k.CheckCupCake(), 2);
    // With serial 2 no longer ordering, its 30 must be passed over although it is still among the
    // lowest, which leaves serial 3.
    k.customers[1]->isOrdering = false;
    EXPECT_EQ(k.CheckCupCake(), 3);
}

TEST_F(Truck1Test, AutoServePaysOnlyTheDishesTheFirstOrderingCustomerStillMisses) {
    Truck1& k = Boot(5); // customer 1 orders two chocolate jam toasts
    ASSERT_TRUE(RunUntil([&] { return k.customers[0]->isOrdering; }, 5.0));
    Customer* first = k.customers[0];
    ASSERT_EQ(first->dishCount, 2);
    first->SendOrder(first->orderDishes[0]);
    // Marking one dish as received without CoinEffect brings in no coins and no combo, so what is
    // counted afterwards comes from CheckAutoServe alone.
    first->RecevieOrder(first->orderDishes[0]);
    first->lastPercent = 100;
    k.CheckAutoServe();
    EXPECT_FALSE(first->isOrdering);
    EXPECT_TRUE(first->IsOrderCompleted());
    EXPECT_EQ(k.dishesServed, 1);
    // Paying for both dishes would give 6 + 7 = 13 with the combo and a dishesServed of 2.
    EXPECT_EQ(k.levelCoins, 6); // chocolate jam toast at level 0: 5 + 1
}

TEST_F(Truck1Test, StartBoostersAreSpentAtTheBuildAndCountedAsAchievements) {
    LevelSetup setup;
    setup.level = 5;
    setup.noBurn = setup.instantCook = setup.doubleCoin = true;
    Truck1& k = Boot(setup);
    EXPECT_EQ(Storage::GetBoostNoBurn(), 0);
    EXPECT_EQ(Storage::GetBoostInstaCook(), 0);
    EXPECT_EQ(Storage::GetBoostDoubleCoin(), 0);
    // One count for each of the three boosters spent.
    EXPECT_EQ(Storage::GetTotalAchivement(2), 3);
    D().advance(1.2);
    for (engine::Sprite* icon : k.hud.boosterIndicator) EXPECT_GT(icon->getScale(), 0.5f);
    // Level 1 gets no-burn for free: nothing is spent.
    Boot(1);
    // k belongs to the session that Boot(1) has just closed, so just globals and Storage are read
    // from here on.
    EXPECT_TRUE(IS_NoBurn);
    EXPECT_EQ(Storage::GetBoostNoBurn(), 0);
}

// ---- Tutorials --------------------------------------------------------------------------------------

// Plays a tutorial level with the scripted player and records every awaited code in turn.
std::vector<int> AwaitedCodes(KitchenSession& session, double seconds) {
    ScriptedPlayer player(session);
    // Starting with the current code keeps codes from being empty, which codes.back() below
    // depends on. It also records the opening 0 of each script.
    std::vector<int> codes{session.kitchen()->expectedTouchCode};
    engine::testkit::Driver& d = session.driver();
    const double start = d.now();
    while (d.now() - start < seconds && IS_HINT) {
        player.Step();
        // Only changes are recorded, so a wait code that holds for many frames appears once. A tap
        // can change the code inside Step, hence this check before any frame runs.
        if (session.kitchen()->expectedTouchCode != codes.back())
            codes.push_back(session.kitchen()->expectedTouchCode);
        // The code is looked at after every single frame, since advancing all five at once could
        // jump over a code that lasts just a frame or two.
        for (int i = 0; i < 5; ++i) {
            d.advanceFrames(1);
            const int code = session.kitchen()->expectedTouchCode;
            if (code != codes.back()) codes.push_back(code);
        }
    }
    return codes;
}

TEST_F(Truck1Test, TutorialScriptsAwaitTheirTapsInOrderAndEndOnTheLastOne) {
    struct Case {
        int level;
        std::vector<int> codes;
    };
    // 100 is the wait step between taps. Level 4, for instance, awaits the bread table (1), a
    // topping (4) and the plate (8), with a 100 after each. Level 1 goes on after the plate with 2
    // and 9.
    const std::vector<Case> cases = {
        {1, {0, 1, 100, 8, 100, 2, 100, 9, 100}},  {4, {0, 1, 100, 4, 100, 8, 100}},
        {7, {0, 1, 100, 5, 100, 8, 100}},          {10, {0, 1, 100, 3, 100, 8, 100}},
        {12, {0, 1, 100, 3, 100, 6, 100, 8, 100}}, {15, {0, 1, 100, 4, 100, 7, 100, 8, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Truck1& k = Boot(c.level);
        EXPECT_TRUE(IS_HINT);
        // One customer is present during the script; the others are held back until it ends.
        EXPECT_EQ(k.calledCount, 1);
        EXPECT_EQ(AwaitedCodes(*session_, 120.0), c.codes);
        EXPECT_FALSE(IS_HINT);
        // The replacements owed then follow.
        ASSERT_TRUE(RunUntil([&] { return k.calledCount >= 3; }, 40.0));
    }
}

TEST_F(Truck1Test, DuringAWaitStepEveryTapIsRefusedAndThePlateTapOfLevelOneKeepsTutorialMode) {
    Truck1& k = Boot(1);
    ASSERT_TRUE(RunUntil([&] { return k.expectedTouchCode == Truck1::BreadTable; }, 10.0));
    EXPECT_NE(D().findByImage("Indication.png"), nullptr);
    Tap(k.strawberryBowl); // not the awaited tap
    EXPECT_EQ(k.juiceMachine->getTag(), 0);
    Tap(k.breadTapArea);
    EXPECT_EQ(k.expectedTouchCode, 100);
    EXPECT_EQ(k.intro.introText->getString(), "wait till your bread is ready");
    Tap(k.hud.pauseButton);
    Tap(k.breadTapArea);
    // A pause popup would need about 0.7 s to come up, so waiting 0.8 s shows that the pause
    // button was refused and is not merely slow.
    D().advance(0.8);
    EXPECT_FALSE(IS_PAUSE);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Cooking);
    ASSERT_TRUE(RunUntil([&] { return k.expectedTouchCode == Truck1::PlateCode; }, 5.0));
    Tap(k.plates[1].node);
    // On the other scripted levels the plate is the last awaited tap and ends tutorial mode. Level
    // 1 still has its juice steps to come, so the same tap must leave it on.
    EXPECT_TRUE(IS_HINT);
    EXPECT_EQ(k.expectedTouchCode, 100);
}

TEST_F(Truck1Test, BurntFoodHintWaitsForTheDoubleTapThenStartsTheCustomers) {
    Truck1& k = Boot(3);
    EXPECT_EQ(k.calledCount, 0);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Burnt);
    ASSERT_TRUE(RunUntil([&] { return k.expectedTouchCode == Truck1::BurntMachine; }, 2.0));
    Tap(k.machines[1].node);
    EXPECT_TRUE(IS_HINT);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Burnt);
    EXPECT_EQ(D().findByImage("Indication.png"), nullptr);
    // Lets the double-tap window of about 0.3 s run out, so the two taps below form a fresh pair
    // instead of the first one completing the earlier tap.
    D().advance(0.5);
    Tap(k.machines[1].node);
    Tap(k.machines[1].node);
    EXPECT_EQ(k.machines[1].node->getTag(), StationState::Idle);
    EXPECT_FALSE(IS_HINT);
    EXPECT_EQ(k.calledCount, 1);
    D().advance(11.0);
    EXPECT_EQ(k.calledCount, 4);
}

TEST_F(Truck1Test, BoosterFoodDemoShowsAToastThenStartsTheLevelOnATap) {
    LevelSetup setup;
    setup.level = 8;
    setup.noBurn = true;
    setup.boosterFoodHint = true;
    Truck1& k = Boot(setup);
    EXPECT_TRUE(IS_HINT);
    EXPECT_EQ(k.calledCount, 0);
    D().advance(0.6);
    EXPECT_EQ(k.intro.introText->getString(), "The food is not burn anymore");
    // 11 marks the demo as finished and waiting for a tap; the tap moves it to 12 and starts the
    // level in the same step.
    ASSERT_TRUE(RunUntil([&] { return k.failureState == 11; }, 6.0));
    EXPECT_TRUE(k.intro.continueLabel->isVisible());
    // The demo's toast is not on the plate while the tap is awaited; it lands there within half a
    // second of the level's start.
    EXPECT_EQ(k.plates[1].node->getTag(), PlateState::Empty);
    D().tap({512.0f, 600.0f});
    EXPECT_EQ(k.failureState, 12);
    EXPECT_FALSE(IS_HINT);
    EXPECT_FALSE(HINT_BOOSTERFOOD_SHOW);
    EXPECT_EQ(k.calledCount, 1);
    D().advance(0.5);
    EXPECT_EQ(k.plates[1].toast->getTag(), DishId::Bread);
    D().advance(11.0);
    EXPECT_EQ(k.calledCount, 4);

    // Without the hint the level starts at once.
    Truck1& plain = Boot(14);
    EXPECT_FALSE(IS_HINT);
    EXPECT_EQ(plain.calledCount, 1);
    D().advance(10.6);
    EXPECT_EQ(plain.calledCount, 4);
}

TEST_F(Truck1Test, TheFirstEightCustomersAreEightDifferentCharacters) {
    Truck1& k = Boot(5);
    // Entry 0 is skipped because the order counts from 1. Once sorted, equality with 1 to 8 rules
    // out both a repeated and a missing character.
    std::vector<int> seen(k.seats.characterOrder.begin() + 1, k.seats.characterOrder.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
