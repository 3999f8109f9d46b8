// The noodle kitchen on its real scene, driven headless: the pans' timings and burning, the
// topping table, the soup and custard makers, the counts from the upgrade levels, the dustbin and
// the extra rules, and the eight tutorials.
#include "tests/game/Truck3Player.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace kitchentest;

namespace {

// The unit of slack for the timing checks: they allow 3 * kFrame, 0.05 s, on either side of the
// expected time.
constexpr double kFrame = 1.0 / 60.0;

// Fixture that owns one running kitchen at a time. Nearly every helper reaches the kitchen through
// session_, so a test must call Boot before it taps, waits or looks at a pan or bowl.
class Truck3Test : public ::testing::Test {
protected:
    // Starts a fresh kitchen and returns a reference into the new session. A second Boot in the
    // same test destroys the first kitchen, so references taken from it must not be used
    // afterwards.
    Truck3& Boot(const LevelSetup& setup) {
        // Without this reset the assignment below would build the new session while the old one
        // still exists, since make_unique runs before the old pointer is released.
        session_.reset(); // one driver at a time
        session_ = std::make_unique<KitchenSession>(setup);
        EXPECT_TRUE(session_->booted());
        return *session_->kitchen<Truck3>();
    }
    // Shorthand for tests that need only a level and some saved appliance levels. The map goes
    // from appliance number to level, so {{5, 2}} sets appliance 5 to level 2; appliances left out
    // keep the defaults of LevelSetup.
    Truck3& Boot(int level, std::map<int, int> appliances = {}) {
        LevelSetup setup;
        setup.level = level;
        setup.appliances = std::move(appliances);
        return Boot(setup);
    }
    engine::testkit::Driver& D() { return session_->driver(); }
    Truck3& K() { return *session_->kitchen<Truck3>(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) { return D().runUntil(done, seconds); }
    // Seconds until `done` holds (-1 when it never does within the timeout).
    double TimeUntil(const std::function<bool()>& done, double timeout) {
        // Time is read from the driver's clock, not the wall clock, so the result does not depend
        // on how fast the test machine runs. The -1 of a timeout lies far outside the slack of
        // every expected time, so it fails the check that uses it.
        const double start = D().now();
        return RunUntil(done, timeout) ? D().now() - start : -1.0;
    }
    void Tap(const engine::Node* node) { TapNode(D(), node); }
    // Counts how often `file` was played since the audio calls were last read. Reading uses the
    // calls up, so tests also call this with the result ignored, to drop earlier sounds before the
    // step they measure.
    int Plays(const std::string& file) {
        int n = 0;
        for (const auto& call : D().newAudioCalls()) {
            if (call.op == engine::AudioOp::Play && call.file == file) ++n;
        }
        return n;
    }
    // Pans and bowls are numbered from 1 in the tests, and the number is used directly as the
    // index.
    Truck3::Pan& NoodlePan(int i) { return K().lines[Truck3::Noodle].pans[static_cast<std::size_t>(i)]; }
    Truck3::Bowl& Bowl(int line, int j) {
        return K().lines[static_cast<std::size_t>(line)].bowls[static_cast<std::size_t>(j)];
    }
    // Waits for `count` customers to be ordering and gives each the one-dish order `dish`.
    void Orders(int count, int dish) {
        // A failed ASSERT returns from this helper only, so the calling test goes on and its later
        // checks report failures too.
        ASSERT_TRUE(RunUntil(
            [this, count] {
                int n = 0;
                for (Customer* c : K().customers) n += c->isOrdering ? 1 : 0;
                return n >= count;
            },
            30.0));
        int given = 0;
        for (Customer* c : K().customers) {
            // Customers beyond `count`, and those not yet ordering, keep the orders they came
            // with.
            if (!c->isOrdering || given == count) continue;
            // The order, its served flags and its count have to agree: one dish in the first slot,
            // nothing in the second, nothing served yet and a count of 1.
            c->orderDishes = {dish, 0};
            c->dishServed = {false, false};
            c->dishCount = 1;
            ++given;
        }
    }
    // A ready noodle pan 1 (tapped from the supply and cooked).
    void CookNoodles() {
        // Needs pan 1 to be idle, since the wait below looks at that pan alone. Its 10 s limit
        // leaves room for the slowest case, 5.5 s at appliance level 0.
        Tap(K().lines[Truck3::Noodle].supply);
        ASSERT_TRUE(RunUntil([this] { return NoodlePan(1).node->getTag() == StationState::Ready; }, 10.0));
    }

    std::unique_ptr<KitchenSession> session_;
};

// ---- Pans -----------------------------------------------------------------------------------------------

TEST_F(Truck3Test, PanIsReadyAfterItsMakingTimeAndHalfASecondThenBurnsAfterFifteenAndAHalf) {
    struct Case {
        int appliance;
        bool instant;
        double ready;
    };
    // Ready times are the making time plus 0.5 s: 5 + 0.5 at level 0, 4 + 0.5 at level 1 and 2 +
    // 0.5 at level 3. Instant cooking drops the making time but keeps the half second.
    for (const Case c : {Case{0, false, 5.5}, Case{1, false, 4.5}, Case{3, false, 2.5}, Case{0, true, 0.5}}) {
        // Gives each case its own number in a failure message: 0, 10, 30 and 1 in the order of the
        // list.
        SCOPED_TRACE(c.appliance * 10 + c.instant);
        LevelSetup setup;
        setup.level = 62;
        setup.appliances[1] = c.appliance;
        setup.instantCook = c.instant;
        Boot(setup);
        // Drops the sounds made while booting, so that the calls read below begin with the tap.
        Plays("");
        Tap(K().lines[Truck3::Noodle].supply);
        EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Cooking);
        EXPECT_EQ(NoodlePan(2).node->getTag(), StationState::Idle);
        const std::vector<engine::AudioCall> calls = D().newAudioCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().file, "T2_Tikki.mp3"); // the noodle supply plays no tap sound of its own
        const double ready =
            TimeUntil([this] { return NoodlePan(1).node->getTag() == StationState::Ready; }, 10.0);
        EXPECT_NEAR(ready, c.ready, 3 * kFrame);
        EXPECT_EQ(NoodlePan(1).food->getImageName(), "T3_PanNdl2.png");
        // The previous wait ended when the pan became ready, so this measures the countdown alone.
        // At level 0 a pan left untouched burns 5.5 + 15.5 = 21 s after the supply is tapped.
        const double burnt =
            TimeUntil([this] { return NoodlePan(1).node->getTag() == StationState::Burnt; }, 20.0);
        EXPECT_NEAR(burnt, 15.5, 3 * kFrame);
        EXPECT_EQ(NoodlePan(1).food->getImageName(), "T3_PanNdl3.png");
        EXPECT_EQ(Plays("T2_FoodBurn.mp3"), 1);
    }
}

TEST_F(Truck3Test, NoBurnHoldsTheReadyPanAndTakingTheFoodEndsTheCountdown) {
    LevelSetup setup;
    setup.level = 62;
    setup.noBurn = true;
    Boot(setup);
    CookNoodles();
    // Far beyond the 15.5 s after which a ready pan would otherwise burn.
    D().advance(40.0);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Ready);

    Boot(62);
    CookNoodles();
    D().advance(10.0); // well into the burn countdown
    Tap(NoodlePan(1).food);
    // The bowl is claimed at the tap, before the food arrives, so it already counts as taken
    // during the flight.
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), PlateState::Incoming);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Ready); // until the food lands
    D().advance(0.4);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Idle);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), DishId::Noodles);
    EXPECT_TRUE(Bowl(Truck3::Noodle, 1).food->isVisible());
    // With the 10 s spent before the tap this passes the 15.5 s mark, so a countdown that outlived
    // the food would show up as a burnt pan.
    D().advance(20.0);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), DishId::Noodles);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Idle);
}

TEST_F(Truck3Test, SupplyWithEveryPanBusyAndReadyPanWithEveryBowlTakenChangeNothing) {
    Boot(62);
    CookNoodles();
    Plays("");
    Tap(K().lines[Truck3::Noodle].supply); // one pan at level 0, busy
    EXPECT_EQ(Plays("T2_wrongtap.mp3"), 1);
    EXPECT_TRUE(K().noSpaceSign->isVisible());
    D().advance(0.4);
    EXPECT_FALSE(K().noSpaceSign->isVisible());

    Tap(NoodlePan(1).food);
    D().advance(0.4);
    // This works only because the first noodles have landed: the pan turns idle on landing, not at
    // the tap.
    CookNoodles(); // the one bowl is taken now
    Tap(NoodlePan(1).food);
    // Long enough for a flight to land, so a pan that had wrongly sent its food off would no
    // longer be ready.
    D().advance(0.4);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Ready);
    EXPECT_TRUE(NoodlePan(1).food->isVisible());
}

TEST_F(Truck3Test, BurntPanNeedsTwoTapsWithinAThirdOfASecond) {
    Boot(62);
    CookNoodles();
    ASSERT_TRUE(RunUntil([this] { return NoodlePan(1).node->getTag() == StationState::Burnt; }, 20.0));
    Plays("");
    Tap(NoodlePan(1).food);
    // Outlasts the double-tap window, so the first tap is forgotten and the next one counts as a
    // first tap again.
    D().advance(0.5);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Burnt);
    Tap(NoodlePan(1).food);
    Tap(NoodlePan(1).food);
    // Every tap on the burnt pan makes this sound, the lone one as well as the two that throw the
    // food away.
    EXPECT_EQ(Plays("BreadTap.mp3"), 3);
    EXPECT_FALSE(NoodlePan(1).food->isVisible());
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Burnt); // until it lands in the bin
    D().advance(0.4);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Idle);
    EXPECT_EQ(Plays("DustbinUse.mp3"), 1);
    // Emptying a burnt pan is no failure here, as level 62 is played without a rule against it.
    EXPECT_EQ(K().failureState, 0);
}

// ---- Toppings -------------------------------------------------------------------------------------------

TEST_F(Truck3Test, ToppingTableTurnsOnlyTheDishesItNames) {
    struct Case {
        int topping;
        int from;
        int to;
    };
    // The pairs fix the order of toppings: vegetables must go on before cheese, as cheese noodles
    // take no vegetables, and pasta needs a sauce before its cheese. A result of 0 means the
    // topping is refused.
    const Case cases[] = {
        {Truck3::Veg, DishId::Noodles, DishId::VegNoodles},
        {Truck3::Veg, DishId::CheeseNoodles, 0},
        {Truck3::Veg, DishId::VegNoodles, 0},
        {Truck3::Veg, DishId::Pasta, 0},
        {Truck3::Cheese, DishId::Noodles, DishId::CheeseNoodles},
        {Truck3::Cheese, DishId::VegNoodles, DishId::VegCheeseNoodles},
        {Truck3::Cheese, DishId::CheeseNoodles, 0},
        {Truck3::Red, DishId::Pasta, DishId::RedSaucePasta},
        {Truck3::Red, DishId::WhiteSaucePasta, 0},
        {Truck3::White, DishId::Pasta, DishId::WhiteSaucePasta},
        {Truck3::White, DishId::RedSaucePasta, 0},
        {Truck3::PastaChs, DishId::Pasta, 0},
        {Truck3::PastaChs, DishId::RedSaucePasta, DishId::RedSauceCheesePasta},
        {Truck3::PastaChs, DishId::WhiteSaucePasta, DishId::WhiteSauceCheesePasta},
        {Truck3::PastaChs, PlateState::Empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.topping) + " on " + std::to_string(c.from));
        EXPECT_EQ(Truck3::ToppedDish(c.topping, c.from), c.to);
    }
}

TEST_F(Truck3Test, ToppingGoesToTheLowestBowlThatTakesItAndIsRefusedWhenNoneDoes) {
    // Level 89 has the toppings used below within reach, and appliance 5 at level 2 gives the
    // three bowls.
    Truck3& k = Boot(89, {{5, 2}});
    ASSERT_EQ(k.bowlCount, 3);
    for (int j : {1, 2}) {
        // Setting the tag puts a dish in the bowl without cooking it, as the toppings go by the
        // tag.
        Bowl(Truck3::Noodle, j).node->setTag(DishId::Noodles);
        Bowl(Truck3::Noodle, j).food->setVisible(true);
    }
    Bowl(Truck3::Noodle, 3).node->setTag(DishId::CheeseNoodles);
    Plays("");
    Tap(k.toppings[Truck3::Veg].node);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), DishId::VegNoodles);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).food->getImageName(), "T3_BwlNdl2.png");
    EXPECT_EQ(Bowl(Truck3::Noodle, 2).node->getTag(), DishId::Noodles);
    Tap(k.toppings[Truck3::Veg].node);
    EXPECT_EQ(Bowl(Truck3::Noodle, 2).node->getTag(), DishId::VegNoodles);
    // This count also clears the log, so the next check hears only the third tap.
    EXPECT_EQ(Plays("T2_AddVeg.mp3"), 2);

    Tap(k.toppings[Truck3::Veg].node); // 302, 302, 303: nobody takes vegetables
    EXPECT_EQ(Plays("T2_wrongtap.mp3"), 1);
    EXPECT_TRUE(k.blockSign->isVisible());
    EXPECT_EQ(k.blockSign->getPosition(), k.toppings[Truck3::Veg].node->getPosition());
    EXPECT_EQ(Bowl(Truck3::Noodle, 3).node->getTag(), DishId::CheeseNoodles);

    // Bowls 1 and 2 hold vegetable noodles and would both take cheese; the lower one gets it.
    Tap(k.toppings[Truck3::Cheese].node);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), DishId::VegCheeseNoodles);

    Tap(k.toppings[Truck3::PastaChs].node); // plain pasta or no pasta: refused
    EXPECT_EQ(Plays("T2_wrongtap.mp3"), 1);
    // Bowl 1 of the pasta line stays empty, so the toppings below have to pass over it to reach
    // bowl 2.
    Bowl(Truck3::PastaLine, 2).node->setTag(DishId::Pasta);
    Tap(k.toppings[Truck3::White].node);
    Tap(k.toppings[Truck3::PastaChs].node);
    EXPECT_EQ(Bowl(Truck3::PastaLine, 2).node->getTag(), DishId::WhiteSauceCheesePasta);
    Tap(k.toppings[Truck3::Red].node); // sauce on a sauced pasta
    EXPECT_EQ(Plays("T2_wrongtap.mp3"), 1);
}

TEST_F(Truck3Test, ToppingsAreOutOfReachBelowTheirLevels) {
    Truck3& k = Boot(70);
    EXPECT_TRUE(k.toppings[Truck3::Veg].unlocked);
    EXPECT_FALSE(k.toppings[Truck3::Red].unlocked);
    EXPECT_FALSE(k.toppings[Truck3::Cheese].unlocked);
    // A locked topping is not removed but moved to the parking spot, which keeps it away from the
    // player's taps.
    EXPECT_EQ(k.toppings[Truck3::Red].node->getPosition(), ParkPosition);
    // Plain pasta would take the red sauce, so a topping that could still be tapped would change
    // this tag.
    Bowl(Truck3::PastaLine, 1).node->setTag(DishId::Pasta);
    Plays("");
    // The driver taps in world coordinates, while the spot is given in the kitchen's own space.
    D().tap(k.convertToWorldSpace(engine::Vec2(352.0f, 65.0f))); // where the red sauce would stand
    EXPECT_EQ(Bowl(Truck3::PastaLine, 1).node->getTag(), DishId::Pasta);
    EXPECT_EQ(Plays("T2_Sauce.mp3") + Plays("T2_wrongtap.mp3"), 0);

    // This replaces the kitchen that `k` refers to, so only `early` may be used from here on.
    Truck3& early = Boot(63);
    EXPECT_FALSE(early.lines[Truck3::PastaLine].unlocked);
    EXPECT_EQ(early.lines[Truck3::PastaLine].supply->getPosition(), ParkPosition);
    EXPECT_EQ(early.custard.machine->getPosition(), ParkPosition);
}

// ---- Serving and the dustbin -------------------------------------------------------------------------

TEST_F(Truck3Test, BowlNobodyWantsWobblesAndASecondQuickTapThrowsItAway) {
    Boot(62);
    CookNoodles();
    Tap(NoodlePan(1).food);
    D().advance(0.4);
    Orders(1, DishId::TomatoSoup);
    Plays("");
    Tap(Bowl(Truck3::Noodle, 1).node);
    // The pick sound comes with the tap, even though nobody takes the bowl.
    EXPECT_EQ(Plays("ServePick.mp3"), 0 + 1);
    // Too long for a double tap, so the bowl survives and the pair of taps below starts afresh.
    D().advance(0.5);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), DishId::Noodles);
    Tap(Bowl(Truck3::Noodle, 1).node);
    Tap(Bowl(Truck3::Noodle, 1).node);
    EXPECT_FALSE(Bowl(Truck3::Noodle, 1).node->isVisible());
    D().advance(0.4);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), PlateState::Empty);
    EXPECT_TRUE(Bowl(Truck3::Noodle, 1).node->isVisible());
    EXPECT_FALSE(Bowl(Truck3::Noodle, 1).food->isVisible());
    // The same node serves the next dish, so it must come back from the throw at full size.
    EXPECT_FLOAT_EQ(Bowl(Truck3::Noodle, 1).node->getScale(), 1.0f);
}

TEST_F(Truck3Test, BowlGoesToTheCustomerWhoWantsItAndPays) {
    Boot(62);
    CookNoodles();
    Tap(NoodlePan(1).food);
    D().advance(0.4);
    Orders(1, DishId::Noodles);
    // Taken before serving, so that the check looks at the increase and not at a total that may
    // already hold something.
    const int row1 = Storage::GetTotalAchivement(1);
    Tap(Bowl(Truck3::Noodle, 1).node);
    EXPECT_FALSE(Bowl(Truck3::Noodle, 1).node->isVisible());
    // The achievement is counted at the tap, while the bowl is still on its way; the coins and the
    // served dish are checked after the flight.
    EXPECT_EQ(Storage::GetTotalAchivement(1), row1 + 1);
    D().advance(0.4);
    EXPECT_GT(K().levelCoins, 0);
    EXPECT_EQ(K().dishesServed, 1);
    EXPECT_EQ(Bowl(Truck3::Noodle, 1).node->getTag(), PlateState::Empty);
    EXPECT_TRUE(Bowl(Truck3::Noodle, 1).node->isVisible());
}

TEST_F(Truck3Test, ThrowingAwayOnANoDustbinLevelRaisesTheFailurePanelOverTheBin) {
    Truck3& k = Boot(77);
    ASSERT_TRUE(k.NoDustbin);
    Bowl(Truck3::Noodle, 1).node->setTag(DishId::Noodles);
    Tap(Bowl(Truck3::Noodle, 1).node);
    Tap(Bowl(Truck3::Noodle, 1).node);
    // The panel comes with the second tap, without waiting for the food to reach the bin.
    EXPECT_EQ(k.failureState, 1);
    EXPECT_EQ(k.intro.spotlight->getPosition(), k.dustbin->getPosition() + engine::Vec2(0.0f, 100.0f));
    EXPECT_EQ(k.intro.introPanel->getPosition(), engine::Vec2(150.0f, 300.0f));
    EXPECT_EQ(k.intro.introText->getString(), "you put the food in dustbin");
}

TEST_F(Truck3Test, BurnOnANoBurntFoodLevelRaisesThePanelAndTheSecondChanceEmptiesEveryBurntPan) {
    // Noodle pans at level 1 make two pans, which the test needs to show that more than the first
    // burnt pan is emptied.
    Truck3& k = Boot(70, {{1, 1}});
    ASSERT_TRUE(k.NoBurntFood);
    Tap(k.lines[Truck3::Noodle].supply);
    // The gap staggers the pans: when pan 1 burns, pan 2 still has about 0.2 s left and is only
    // ready.
    D().advance(0.2);
    Tap(k.lines[Truck3::Noodle].supply);
    ASSERT_TRUE(RunUntil([&k] { return k.failureState == 1; }, 30.0));
    EXPECT_EQ(k.intro.introText->getString(), "No food should be burn");
    EXPECT_EQ(k.intro.introPanel->getPosition(), engine::Vec2(870.0f, 300.0f)); // noodle pans: on the right
    // The tap that closes the panel is made only once the continue label shows.
    ASSERT_TRUE(RunUntil([&k] { return k.intro.continueLabel->isVisible(); }, 4.0));
    D().tap(engine::Vec2(512.0f, 600.0f));
    EXPECT_EQ(k.failureState, 2);
    EXPECT_EQ(k.popupLayer->popupType, PopupType::SecondChance);
    D().advance(20.0); // the kitchen is paused: the second pan's countdown stands still
    EXPECT_EQ(NoodlePan(2).node->getTag(), StationState::Ready);
    NoodlePan(2).node->setTag(StationState::Burnt); // both pans burnt when play resumes
    // Clearing the flag is all it takes to resume; the kitchen then empties the burnt pans and
    // resets the failure state by itself.
    IS_PAUSE = false;
    D().advance(0.1);
    EXPECT_EQ(k.failureState, 0);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Idle);
    EXPECT_EQ(NoodlePan(2).node->getTag(), StationState::Idle);
    EXPECT_FALSE(NoodlePan(1).food->isVisible());
}

// ---- Makers ---------------------------------------------------------------------------------------------

TEST_F(Truck3Test, SoupBowlsFillAtTheStartAndOnlyTheShownOnes) {
    Truck3& k = Boot(62);
    EXPECT_EQ(k.actionRunner->getImageName(), "T3_BgBck.png");
    EXPECT_EQ(k.actionRunner->getLocalZOrder(), 0);
    const double filled =
        TimeUntil([&k] { return k.soup.containers[1]->getTag() == PlateState::Full; }, 10.0);
    // The first batch starts without a tap and takes as long as a pan at level 0, 5 + 0.5 s.
    EXPECT_NEAR(filled, 5.5, 3 * kFrame);
    EXPECT_EQ(k.soup.containers[1]->getImageName(), "T3_SoupBwl.png");
    EXPECT_FALSE(k.soup.containers[2]->isVisible());
    EXPECT_EQ(k.soup.containers[2]->getTag(), PlateState::Empty);
    // The hidden second bowl is still tagged empty, yet it must not keep the maker running.
    EXPECT_TRUE(k.soup.IsIdle());

    LevelSetup setup;
    setup.level = 62;
    setup.instantCook = true;
    Truck3& fast = Boot(setup);
    EXPECT_NEAR(TimeUntil([&fast] { return fast.soup.containers[1]->getTag() == PlateState::Full; }, 10.0),
                0.5, 3 * kFrame);
}

TEST_F(Truck3Test, TwoQuickSoupServesStartOneBatchThatRefillsBoth) {
    Truck3& k = Boot(62, {{3, 1}});
    ASSERT_EQ(k.soup.count, 2);
    // Both conditions matter: with every bowl full and the maker idle, a batch seen later can only
    // come from the two serves.
    ASSERT_TRUE(RunUntil([&k] { return !k.soup.HasEmptyContainer() && k.soup.IsIdle(); }, 10.0));
    Orders(2, DishId::TomatoSoup);
    Plays("");
    Tap(k.soup.containers[1]);
    EXPECT_EQ(k.soup.containers[1]->getTag(), PlateState::Incoming);
    // Tapped while the first soup is still in flight, so both bowls become empty at nearly the
    // same time.
    Tap(k.soup.containers[2]);
    EXPECT_EQ(k.soup.containers[2]->getTag(), PlateState::Incoming);
    D().advance(0.4);
    EXPECT_EQ(k.dishesServed, 2);
    EXPECT_FALSE(k.soup.IsIdle());
    EXPECT_EQ(k.soup.containers[2]->getTag(), PlateState::Empty);
    D().advance(10.0);
    EXPECT_EQ(k.soup.containers[1]->getTag(), PlateState::Full);
    EXPECT_EQ(k.soup.containers[2]->getTag(), PlateState::Full);
    // One batch, one sound: if each serve had started a batch of its own, this would count two.
    EXPECT_EQ(Plays("JuiceReady.mp3"), 1);
}

TEST_F(Truck3Test, CustardMakerRunsOnlyOnATapAndStaysIdleAfterServing) {
    Truck3& k = Boot(79);
    // Longer than the 5.5 s in which the soup maker would have filled its bowl unasked.
    D().advance(8.0);
    EXPECT_EQ(k.custard.containers[1]->getTag(), PlateState::Empty); // no batch by itself
    Tap(k.custard.machine);
    EXPECT_FALSE(k.custard.IsIdle());
    ASSERT_TRUE(RunUntil([&k] { return k.custard.containers[1]->getTag() == PlateState::Full; }, 10.0));
    EXPECT_TRUE(k.custard.IsIdle());
    Tap(k.custard.machine); // every custard bowl is full: nothing
    EXPECT_TRUE(k.custard.IsIdle());

    Orders(1, DishId::CustardApple);
    const int row4 = Storage::GetTotalAchivement(4);
    Tap(k.custard.containers[1]);
    EXPECT_EQ(Storage::GetTotalAchivement(4), row4 + 1);
    D().advance(0.4);
    EXPECT_EQ(k.custard.containers[1]->getTag(), PlateState::Empty);
    EXPECT_EQ(k.custard.containers[1]->getImageName(), "T3_CustBowl1.png");
    // Unlike the soup maker, this one does not refill an emptied bowl; it waits for the next tap
    // on the machine.
    D().advance(10.0);
    EXPECT_TRUE(k.custard.IsIdle());
    EXPECT_EQ(k.custard.containers[1]->getTag(), PlateState::Empty);
}

TEST_F(Truck3Test, MachineBowlNobodyWantsWobblesBackToItsSize) {
    Truck3& k = Boot(62);
    ASSERT_TRUE(RunUntil([&k] { return k.soup.containers[1]->getTag() == PlateState::Full; }, 10.0));
    Orders(1, DishId::Noodles);
    Plays("");
    Tap(k.soup.containers[1]);
    // A machine's bowl answers an unwanted tap with the refusal sound, whereas a noodle bowl plays
    // its pick sound.
    EXPECT_EQ(Plays("T2_wrongtap.mp3"), 1);
    D().advance(0.5);
    EXPECT_EQ(k.soup.containers[1]->getTag(), PlateState::Full);
    // Both axes are checked, since a wobble that ended early could leave the bowl stretched in one
    // direction.
    EXPECT_FLOAT_EQ(k.soup.containers[1]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(k.soup.containers[1]->getScaleY(), 1.0f);
}

// ---- Counts -----------------------------------------------------------------------------------------------

TEST_F(Truck3Test, StationCountsFollowTheUpgradeLevelsAndNeverPassThree) {
    struct Case {
        int level; // the same saved level for appliances 1..5
        int count;
    };
    // The count is the level plus one, capped at three: level 1 gives 2, and level 3 would give 4
    // but stays at 3.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 3}}) {
        SCOPED_TRACE(c.level);
        Truck3& k = Boot(79, {{1, c.level}, {2, c.level}, {3, c.level}, {4, c.level}, {5, c.level}});
        EXPECT_EQ(k.bowlCount, c.count);
        // Counts the visible nodes among numbers 1 to 3. The generic parameter lets one lambda
        // serve pans, bowls and the makers' containers, whatever node type each returns.
        auto shown = [](auto&& nodeOf) {
            int n = 0;
            for (int i = 1; i <= 3; ++i) n += nodeOf(i)->isVisible() ? 1 : 0;
            return n;
        };
        EXPECT_EQ(
            shown([&k](int i) { return k.lines[Truck3::Noodle].pans[static_cast<std::size_t>(i)].node; }),
            c.count);
        EXPECT_EQ(
            shown([&k](int i) { return k.lines[Truck3::PastaLine].pans[static_cast<std::size_t>(i)].node; }),
            c.count);
        EXPECT_EQ(
            shown([&k](int i) { return k.lines[Truck3::Noodle].bowls[static_cast<std::size_t>(i)].node; }),
            c.count);
        EXPECT_EQ(
            shown([&k](int i) { return k.lines[Truck3::PastaLine].bowls[static_cast<std::size_t>(i)].node; }),
            c.count);
        EXPECT_EQ(shown([&k](int i) { return k.soup.containers[static_cast<std::size_t>(i)]; }), c.count);
        EXPECT_EQ(shown([&k](int i) { return k.custard.containers[static_cast<std::size_t>(i)]; }), c.count);
    }
}

// ---- Tutorials --------------------------------------------------------------------------------------------

TEST_F(Truck3Test, EachTutorialAsksForItsStepsInOrderAndEndsOnItsCode) {
    struct Case {
        int level;
        std::vector<int> codes;
    };
    // Topping steps sit between the pan and the bowl: level 68 runs supply 1, pan 2, topping 8,
    // bowl 3. Level 88 has two of them, 9 and then 14, because the sauce must come before the
    // cheese.
    const Case cases[] = {
        {61, {1, 2, 3, 4}},  {64, {5, 6, 7}}, {68, {1, 2, 8, 3}},  {72, {5, 6, 9, 7}},
        {75, {1, 2, 10, 3}}, {78, {11, 12}},  {83, {5, 6, 13, 7}}, {88, {5, 6, 9, 14, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Truck3& k = Boot(c.level);
        EXPECT_EQ(k.expectedTouchCode, 1111); // no step yet
        EXPECT_TRUE(IS_HINT);
        // Created after Boot, because it keeps using the session that Boot has just made.
        Truck3Player player(*session_);
        std::vector<int> seen;
        // At most 600 rounds of 5 frames, 3000 frames or 50 s at 60 frames a second, so a stuck
        // tutorial ends in a failed comparison and not in an endless loop.
        for (int i = 0; i < 600 && IS_HINT; ++i) {
            const int code = k.expectedTouchCode;
            // A step stays up for many rounds, so a code is noted only when it differs from the
            // last one; 1111 marks the gaps between steps.
            if (code != 1111 && (seen.empty() || seen.back() != code)) {
                seen.push_back(code);
                EXPECT_EQ(k.hintPointer->getPosition(), k.intro.spotlight->getPosition());
            }
            player.TutorialStep(k);
            D().advanceFrames(5);
        }
        EXPECT_EQ(seen, c.codes);
        EXPECT_FALSE(IS_HINT);
        EXPECT_EQ(k.expectedTouchCode, 1111);
        EXPECT_EQ(k.hintPointer->getPosition(), ParkPosition);
        EXPECT_EQ(k.intro.spotlight->getPosition(), ParkPosition);
        // Gives the dish of the last tap time to land, since it counts as served only then.
        D().advance(0.5);
        EXPECT_GE(k.dishesServed, 1); // the script's dish went to its customer in the end tap
    }
}

TEST_F(Truck3Test, TutorialRefusesEveryOtherTapAndHoldsTheReadyPan) {
    Truck3& k = Boot(68);
    Plays("");
    Tap(k.hud.pauseButton); // before step 1 nothing is accepted
    Tap(k.lines[Truck3::Noodle].supply);
    D().advance(1.0);
    // Neither tap got through: the pause popup stayed closed and the pan stayed idle.
    EXPECT_EQ(k.popupLayer->popupType, PopupType::None);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Idle);

    ASSERT_TRUE(RunUntil([&k] { return k.expectedTouchCode == Truck3::NoodleSupply; }, 10.0));
    EXPECT_EQ(k.intro.introText->getString(), "Tap on the noodle");
    Tap(k.toppings[Truck3::Veg].node); // not the step's code
    EXPECT_EQ(k.expectedTouchCode, Truck3::NoodleSupply);
    Tap(k.lines[Truck3::Noodle].supply);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Cooking);
    const double ready =
        TimeUntil([this] { return NoodlePan(1).node->getTag() == StationState::Ready; }, 5.0);
    // The usual half second is added here as well: 1 + 0.5 s instead of the 5.5 s of a normal
    // level 0 pan.
    EXPECT_NEAR(ready, 1.5, 3 * kFrame); // 1 s of tutorial cooking
    // The tutorial moves on to the pan step in the frame after the pan turns ready.
    D().advanceFrames(1);
    EXPECT_EQ(k.expectedTouchCode, Truck3::NoodlePan);
    D().advance(30.0);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Ready); // held while the tutorial lasts
}

TEST_F(Truck3Test, FirstTutorialAsksForTheSoupOnlyWhenTheSecondCustomerArrives) {
    Truck3& k = Boot(61);
    Truck3Player player(*session_);
    // The time limit ends the loop if the script gets stuck; the check after it then reports that
    // no dish was served.
    while (k.dishesServed == 0 && D().now() < 60.0) {
        player.TutorialStep(k);
        D().advanceFrames(5);
    }
    ASSERT_EQ(k.dishesServed, 1);
    EXPECT_TRUE(IS_HINT);
    EXPECT_EQ(k.soup.containers[1]->getTag(), PlateState::Full); // from the build-time batch
    EXPECT_EQ(k.calledCount, 1);
    ASSERT_TRUE(RunUntil([&k] { return k.expectedTouchCode == Truck3::SoupBowl; }, 30.0));
    EXPECT_EQ(k.calledCount, 2);
    EXPECT_EQ(k.intro.introText->getString(), "Tap on the tomato soup bowl");
    // The order is still popping: the step is not spent on a soup nobody can take yet.
    ASSERT_EQ(k.GetFoodCustomer(DishId::TomatoSoup), 0);
    // Tapped too early on purpose: the right bowl, but no customer can take it yet, so the
    // tutorial must stay on the same step.
    Tap(k.soup.containers[1]);
    EXPECT_TRUE(IS_HINT);
    ASSERT_TRUE(RunUntil([&k] { return k.GetFoodCustomer(DishId::TomatoSoup) != 0; }, 2.0));
    Tap(k.soup.containers[1]);
    EXPECT_FALSE(IS_HINT);
    D().advance(0.4);
    EXPECT_EQ(k.dishesServed, 2);
}

} // namespace

namespace {

TEST_F(Truck3Test, PauseFreezesThePansAndTheMakersUntilPlayResumes) {
    Truck3& k = Boot(79);
    Tap(k.lines[Truck3::Noodle].supply);
    Tap(k.custard.machine);
    D().advance(1.0);
    // Pausing takes the flag and the layer's own call, while resuming further down needs the flag
    // alone.
    IS_PAUSE = true;
    k.PuaseThisLayer();
    D().advance(20.0);
    EXPECT_EQ(NoodlePan(1).node->getTag(), StationState::Cooking);
    EXPECT_FALSE(k.custard.IsIdle());
    EXPECT_EQ(k.soup.containers[1]->getTag(), PlateState::Empty); // the build-time batch waits too
    IS_PAUSE = false;
    const double ready =
        TimeUntil([this] { return NoodlePan(1).node->getTag() == StationState::Ready; }, 10.0);
    // The pan had cooked for 1 s before the pause, so 5.5 - 1 = 4.5 s remain; the 20 s of pause
    // count for nothing.
    EXPECT_NEAR(ready, 4.5, 3 * kFrame);
    D().advance(0.1); // the custard maker was tapped a frame later
    EXPECT_TRUE(k.custard.IsIdle());
    EXPECT_EQ(k.custard.containers[1]->getTag(), PlateState::Full);
}

} // namespace

namespace {

TEST_F(Truck3Test, PastaLineCooksWithItsOwnTimeAndItsBurnPanelStandsOnTheLeft) {
    // The two pan levels differ so that a mix-up would show: the noodle pans' level 3 would make
    // the pasta ready after 2.5 s, not 4.5 s.
    Truck3& k = Boot(70, {{1, 3}, {2, 1}});
    Truck3::Pan& pan = k.lines[Truck3::PastaLine].pans[1];
    Plays("");
    Tap(k.lines[Truck3::PastaLine].supply);
    const std::vector<engine::AudioCall> calls = D().newAudioCalls();
    // Two sounds are needed before the last but one can be read by index below.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].file, "BreadTap.mp3"); // the pasta supply's own tap sound
    EXPECT_EQ(calls.back().file, "T2_Tikki.mp3");
    EXPECT_EQ(k.lines[Truck3::Noodle].pans[1].node->getTag(), StationState::Idle);
    const double ready = TimeUntil([&pan] { return pan.node->getTag() == StationState::Ready; }, 10.0);
    EXPECT_NEAR(ready, 4.5, 3 * kFrame); // pasta pans at level 1, whatever the noodle pans' level
    EXPECT_EQ(pan.food->getImageName(), "T3_PanPst2.png");
    // Level 70 forbids burnt food, so leaving the pasta on the pan is enough to raise the panel.
    ASSERT_TRUE(RunUntil([&k] { return k.failureState == 1; }, 20.0));
    EXPECT_EQ(pan.food->getImageName(), "T3_PanPst3.png");
    EXPECT_EQ(k.intro.spotlight->getPosition(), pan.node->getPosition());
    // At x = 150 the panel leaves the pasta pans in view; for the noodle pans it stands at x =
    // 870.
    EXPECT_EQ(k.intro.introPanel->getPosition(), engine::Vec2(150.0f, 300.0f));
}

} // namespace
