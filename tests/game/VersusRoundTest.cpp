// The versus round: intro, table lay-outs by stage, customers called and replaced, a scripted player
// serving by reading the orders, the wrong-tap penalty near the end, and the end of the round.
#include "VersusFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using engine::AudioCall;
using engine::Sprite;
using engine::Vec2;

class VersusRoundTest : public VersusTest {
protected:
    Multiplayer* StartRound() {
        Multiplayer* m = Enter(VersusPhase::VersusRound);
        start_ = D().now();
        return m;
    }
    // The moment the round's clock starts.
    double S() const { return start_ + Multiplayer::kIntroSeconds; }
    void AdvanceTo(double t) { D().advance(t - D().now()); }

    // Plays as the scripted player until the predicate holds (checked before each frame).
    int PlayUntil(Multiplayer* m, const std::function<bool()>& done, int maxFrames = 5000) {
        int taps = 0;
        for (int i = 0; i < maxFrames && !done(); ++i) taps += PlayerStep(m) ? 1 : 0;
        return taps;
    }

    static Vec2 InLayer(Multiplayer* m, Sprite* icon) {
        return m->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    }

    // The flying copy of a table dish (z 6), or null.
    Sprite* FlyingDish(int dish) {
        const std::string image = "MltTablFood" + std::to_string(dish) + ".png";
        for (engine::Node* n : D().findAll(engine::testkit::byImage(image))) {
            if (n->getLocalZOrder() == 6) return dynamic_cast<Sprite*>(n);
        }
        return nullptr;
    }

    // Customers still at their places, and places marked taken.
    static int Standing(Multiplayer* m) {
        int n = 0;
        for (const Customer* c : m->customers) n += c->versusState == 0 ? 1 : 0;
        return n;
    }
    static int Taken(Multiplayer* m) {
        return static_cast<int>(std::count(m->placeTaken.begin() + 1, m->placeTaken.end(), true));
    }

    double start_ = 0;
};

TEST_F(VersusRoundTest, IntroSlidesTheFacesInAndOutBeforeTheClockStarts) {
    Boot();
    MULT_RANDOMC_NO = 4;
    Multiplayer* m = Show(VersusPhase::VersusRound);
    start_ = D().now();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->opponentIcon->getImageName(), "MltIconC4.png");
    EXPECT_EQ(m->roundTimeLabel->getString(), "60s");
    EXPECT_EQ(m->servedLabel->getString(), "00");
    EXPECT_EQ(m->roundDim->getOpacity(), 0);

    AdvanceTo(start_ + 1.2);
    EXPECT_EQ(m->roundDim->getOpacity(), 255);
    EXPECT_EQ(m->playerIcon->getPosition(), Vec2(312.0f, 484.0f));
    EXPECT_EQ(m->opponentIcon->getPosition(), Vec2(712.0f, 284.0f));
    EXPECT_FALSE(m->playerTrail->isVisible());
    EXPECT_EQ(Plays(D().audioCalls(), "MltVsScreen.mp3").size(), 1u);

    AdvanceTo(start_ + 3.7);
    EXPECT_EQ(m->playerIcon->getPosition(), Vec2(-688.0f, 484.0f));
    EXPECT_EQ(m->opponentIcon->getPosition(), Vec2(1712.0f, 284.0f));
    EXPECT_EQ(m->playerTrail->getImageName(), "Mlt_Vs_EffectR.png");
    EXPECT_EQ(m->opponentTrail->getImageName(), "Mlt_Vs_EffectL.png");
    EXPECT_TRUE(m->playerTrail->isVisible());

    // The clock starts at 3.8 s and the first tick comes one second later.
    AdvanceTo(S());
    EXPECT_EQ(m->roundDim->getOpacity(), 0);
    EXPECT_EQ(m->tableStage, 0);
    AdvanceTo(S() + 1.0 - 1.0 / 60);
    EXPECT_EQ(m->timeLeft, 60);
    D().advanceFrames(1);
    EXPECT_EQ(m->timeLeft, 59);
    EXPECT_EQ(m->roundTimeLabel->getString(), "59s");
    EXPECT_EQ(m->tableStage, 1);
}

TEST_F(VersusRoundTest, TheTableGrowsFromFourToTenDishesEveryEightSecondsOnTheGrid) {
    Multiplayer* m = StartRound();
    // Columns of the table by stage, two rows at y 360 and 220.
    const std::vector<std::vector<float>> columns = {{432, 592},
                                                     {352, 512, 672},
                                                     {272, 432, 592, 752},
                                                     {192, 352, 512, 672, 832},
                                                     {192, 352, 512, 672, 832}};
    for (int layout = 0; layout < 5; ++layout) {
        SCOPED_TRACE(layout);
        const double at = S() + 1.0 + 8.0 * layout;
        AdvanceTo(at);
        const int stage = std::min(layout + 1, 4);
        EXPECT_EQ(m->tableStage, stage);
        ASSERT_EQ(m->dishCount, 2 * stage + 2);
        EXPECT_FALSE(m->tapsOn);

        std::set<std::pair<float, float>> expected, shown, slots;
        for (float x : columns[static_cast<std::size_t>(layout)]) {
            expected.insert({x, 360.0f});
            expected.insert({x, 220.0f});
        }
        std::set<int> slotSet;
        for (int d = 1; d <= m->dishCount; ++d) {
            Sprite* dish = m->tableDishes[d - 1];
            EXPECT_EQ(dish->getTag(), d);
            EXPECT_EQ(dish->getImageName(), "MltTablFood" + std::to_string(d) + ".png");
            EXPECT_EQ(dish->getPosition(), Multiplayer::DishGridPoint(stage, m->dishSlot[d]));
            shown.insert({dish->getPositionX(), dish->getPositionY()});
            slotSet.insert(m->dishSlot[d]);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(static_cast<int>(slotSet.size()), m->dishCount);
        for (int d = m->dishCount + 1; d <= Multiplayer::kMaxDishes; ++d) {
            EXPECT_EQ(m->tableDishes[d - 1]->getPosition(), ParkPosition);
        }

        // Taps come back when the last dish has popped in, 0.3 s later.
        AdvanceTo(at + 0.3 - 1.0 / 60);
        EXPECT_FALSE(m->tapsOn);
        D().advanceFrames(1);
        EXPECT_TRUE(m->tapsOn);
        EXPECT_FLOAT_EQ(m->tableDishes[0]->getScale(), 1.0f);
    }
}

TEST_F(VersusRoundTest, FourCustomersComeToFreePlacesWithSingleDishOrdersAtTheFirstStage) {
    Multiplayer* m = StartRound();
    const double calls[4] = {2.0, 4.5, 7.0, 9.5};
    std::set<int> places;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        AdvanceTo(S() + calls[i] - 1.0 / 60);
        EXPECT_EQ(m->calledCount, i);
        D().advanceFrames(1);
        ASSERT_EQ(m->calledCount, i + 1);
        Customer* c = m->customers[static_cast<std::size_t>(i)];
        EXPECT_EQ(c->serial, i + 1);
        EXPECT_EQ(c->skeleton->getSkeletonName(),
                  Multiplayer::CharacterName[m->characterOrder[static_cast<std::size_t>(i + 1)]]);
        places.insert(c->place);
        if (i < 3) {
            EXPECT_EQ(c->dishCount, 1);
            EXPECT_GE(c->orderDishes[0], 1);
            EXPECT_LE(c->orderDishes[0], 4);
        }
        D().advanceFrames(1);
        EXPECT_EQ(c->getPosition(), CustomerPlace::Position(c->place));
        EXPECT_FALSE(c->isOrdering);
        D().advance(0.5);
        EXPECT_TRUE(c->isOrdering);
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
    // Nobody is served, so nobody else comes.
    AdvanceTo(S() + 30.0);
    EXPECT_EQ(m->calledCount, 4);
}

TEST_F(VersusRoundTest, TheScriptedPlayerServesTheWholeRoundAndTheResultsFollowWithoutFade) {
    Boot();
    MUSIC = 0; // the clock ticks follow the music switch
    SOUND = 1;
    Multiplayer* m = Show(VersusPhase::VersusRound);
    start_ = D().now();
    D().newAudioCalls();
    D().newSceneChanges();

    AdvanceTo(S());
    int taps = PlayUntil(m, [m] { return m->served >= 1; });
    EXPECT_EQ(m->servedLabel->getString(), "1");
    // The served customer's place was filled in the same frame.
    Customer* first = m->customers.front();
    EXPECT_EQ(first->versusState, 2);
    EXPECT_EQ(first->getPosition(), ParkPosition);
    EXPECT_EQ(m->calledCount, 2); // one call of the start (2 s) and the replacement (3.8 s)
    EXPECT_EQ(m->customers.back()->serial, 2);
    EXPECT_TRUE(m->placeTaken[static_cast<std::size_t>(m->customers.back()->place)]);
    EXPECT_EQ(Standing(m), Taken(m));
    taps += PlayUntil(m, [m] { return m->roundOver; });

    EXPECT_NEAR(D().now(), S() + 60.0, 1e-6); // no wrong tap: the whole minute
    EXPECT_EQ(m->timeLeft, 0);
    EXPECT_EQ(m->roundTimeLabel->getString(), "00s");
    EXPECT_EQ(MULT_DISH_NO, taps);
    EXPECT_GT(m->served, 10);
    int counted = 0;
    for (const Customer* c : m->customers) counted += c->versusState == 2 ? 1 : 0;
    EXPECT_EQ(counted, m->served);
    EXPECT_EQ(m->calledCount, 4 + m->served);
    EXPECT_EQ(Standing(m), 4);
    EXPECT_EQ(Taken(m), 4);
    EXPECT_EQ(MULT_CUSTOMER_NO, m->served);
    EXPECT_EQ(m->servedLabel->getString(), std::to_string(m->served));
    EXPECT_TRUE(m->touchLock);
    EXPECT_FALSE(m->tapsOn);
    EXPECT_EQ(m->tableStage, 4);

    std::vector<AudioCall> audio = D().newAudioCalls();
    std::vector<AudioCall> ticks = Plays(audio, "MltClock.mp3");
    ASSERT_EQ(ticks.size(), 6u); // on 5, 4, 3, 2, 1 and 0
    for (const AudioCall& tick : ticks) EXPECT_EQ(tick.volume, 0.0f);
    EXPECT_NEAR(ticks.front().time, S() + 55.0, 1e-6);
    EXPECT_EQ(Plays(audio, "T2_wrongtap.mp3").size(), 0u);
    std::vector<AudioCall> served = Plays(audio, "BreadTap.mp3");
    ASSERT_EQ(static_cast<int>(served.size()), taps);
    EXPECT_EQ(served[0].volume, 1.0f);

    const int dishes = MULT_DISH_NO;
    const int customers = MULT_CUSTOMER_NO;
    AdvanceTo(S() + 62.4 - 1.0 / 60);
    EXPECT_TRUE(D().newSceneChanges().empty());
    EXPECT_FLOAT_EQ(m->timeUpSign->getScale(), 1.0f);
    D().advanceFrames(1);
    std::vector<engine::SceneChange> changes = D().newSceneChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].to, "Multiplayer");
    EXPECT_FLOAT_EQ(changes[0].fade, 0.0f);
    EXPECT_EQ(MULTIPLAYER_NO, 3);
    Multiplayer* results = Versus();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->phase, VersusPhase::VersusResults);
    EXPECT_EQ(MULT_DISH_NO, dishes);
    EXPECT_EQ(MULT_CUSTOMER_NO, customers);
}

TEST_F(VersusRoundTest, AWrongTapCostsTwoSecondsAndEndsTheRoundWhenTimeRunsOut) {
    struct Case {
        int left;          // seconds left at the tap
        int after;         // seconds left right after it
        bool endsNow;      // the tap itself ends the round
        const char* label; // the clock right after it
    };
    for (const Case c : {Case{3, 1, false, "01s"}, Case{2, 0, true, "00s"}, Case{1, 0, true, "00s"}}) {
        SCOPED_TRACE(c.left);
        Multiplayer* m = StartRound();
        ASSERT_TRUE(D().runUntil([m, c] { return m->timeLeft == c.left && m->tapsOn; }, 70.0));
        const int dish = UnwantedDish(m);
        ASSERT_NE(dish, 0);
        D().newAudioCalls();
        D().newSceneChanges();
        const int dishes = MULT_DISH_NO;

        ASSERT_TRUE(D().tapNode(TableDish(m, dish)));
        const double tapped = D().now();
        EXPECT_EQ(m->timeLeft, c.after);
        EXPECT_EQ(m->roundTimeLabel->getString(), c.label);
        EXPECT_EQ(m->roundOver, c.endsNow);
        EXPECT_NE(D().findByText("-2sec"), nullptr);
        std::vector<AudioCall> wrong = Plays(D().newAudioCalls(), "T2_wrongtap.mp3");
        ASSERT_EQ(wrong.size(), 1u);
        EXPECT_EQ(wrong[0].volume, 1.0f);

        double end = tapped;
        if (!c.endsNow) {
            D().runUntil([m] { return m->roundOver; }, 1.5);
            EXPECT_TRUE(m->roundOver);
            end = D().now();
            EXPECT_LT(end - tapped, 1.0);
            EXPECT_EQ(m->roundTimeLabel->getString(), "00s");
        }
        EXPECT_EQ(m->timeLeft, 0);
        EXPECT_EQ(MULT_CUSTOMER_NO, m->served);

        // After the end the table takes no taps and the clock is still.
        D().advanceFrames(31);
        EXPECT_EQ(D().findByText("-2sec"), nullptr); // gone after 0.5 s
        const int wanted = WantedDish(m);
        if (wanted != 0) D().tapNode(TableDish(m, wanted));
        D().tapNode(TableDish(m, dish));
        EXPECT_EQ(MULT_DISH_NO, dishes);
        EXPECT_EQ(m->timeLeft, 0);
        EXPECT_TRUE(Plays(D().newAudioCalls(), "T2_wrongtap.mp3").empty());

        // The results replace the round 2.4 s after the end, without a fade.
        AdvanceTo(end + 2.4);
        std::vector<engine::SceneChange> changes = D().newSceneChanges();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_NEAR(changes[0].time, end + 2.4, 1e-6);
        EXPECT_FLOAT_EQ(changes[0].fade, 0.0f);
        driver_.reset();
        ResetGameState();
    }
}

TEST_F(VersusRoundTest, EarlyTapsDoNothingUntilTheTableIsUpAndThenCostTimeWhileNobodyOrders) {
    Multiplayer* m = StartRound();
    D().newAudioCalls();
    // During the intro and before the first lay-out.
    D().tap(Vec2(512.0f, 300.0f));
    AdvanceTo(S() + 0.5);
    D().tap(Vec2(512.0f, 300.0f));
    // During the first pop-in.
    AdvanceTo(S() + 1.0);
    ASSERT_EQ(m->tableStage, 1);
    D().advanceFrames(2);
    ASSERT_FALSE(m->tapsOn);
    D().tapNode(m->tableDishes[0]);
    EXPECT_EQ(m->timeLeft, 59);
    EXPECT_TRUE(Plays(D().newAudioCalls(), "T2_wrongtap.mp3").empty());

    // Laid out, nobody ordering yet: a wrong tap.
    AdvanceTo(S() + 1.5);
    ASSERT_TRUE(m->tapsOn);
    D().tapNode(m->tableDishes[0]);
    EXPECT_EQ(m->timeLeft, 57);
    EXPECT_EQ(m->tableDishes[0]->getOpacity(), 254);
    // Tapped again while still pressed: nothing. A tap beside the table: nothing.
    D().tapNode(m->tableDishes[0]);
    D().tap(Vec2(512.0f, 700.0f));
    EXPECT_EQ(m->timeLeft, 57);
    EXPECT_EQ(Plays(D().newAudioCalls(), "T2_wrongtap.mp3").size(), 1u);
    D().advance(0.25);
    EXPECT_EQ(m->tableDishes[0]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(m->tableDishes[0]->getScale(), 1.0f);
}

TEST_F(VersusRoundTest, TheEarlierCustomerIsServedFirstAndADoubleOrderTakesTwoTaps) {
    Multiplayer* m = StartRound();
    // First lay-out: dish d in slot d; the first three customers order 2, 2 and 3.
    Random().scriptInt(1, 4, {1, 2, 3, 4, 2, 2, 3});
    AdvanceTo(S() + 5.0);
    ASSERT_EQ(m->calledCount, 2);
    Customer* first = m->customers[0];
    Customer* second = m->customers[1];
    ASSERT_TRUE(first->isOrdering && second->isOrdering);
    EXPECT_EQ(first->orderDishes[0], 2);
    EXPECT_EQ(second->orderDishes[0], 2);

    EXPECT_EQ(m->GetFoodCustomer(2), 1);
    D().tapNode(TableDish(m, 2));
    EXPECT_TRUE(first->dishServed[0]);
    EXPECT_FALSE(second->dishServed[0]);
    EXPECT_FALSE(first->isOrdering);
    EXPECT_EQ(MULT_DISH_NO, 1);
    D().advance(0.25);
    EXPECT_EQ(m->GetFoodCustomer(2), 2);
    D().tapNode(TableDish(m, 2));
    EXPECT_TRUE(second->dishServed[0]);
    EXPECT_EQ(MULT_DISH_NO, 2);

    // Both leave and are replaced once each, in the frame they are parked.
    AdvanceTo(S() + 8.0);
    EXPECT_EQ(m->served, 2);
    EXPECT_EQ(first->versusState, 2);
    EXPECT_EQ(m->customers[2]->orderDishes[0], 3);
    EXPECT_EQ(m->calledCount, 5); // two replacements and the third call of the start

    // Second lay-out: dish d in slot d; the customer called at 9.5 s orders dish 5 twice.
    Random().scriptInt(1, 6, {1, 2, 3, 4, 5, 6, 5, 5});
    Random().scriptInt(1, 2, {2});
    AdvanceTo(S() + 10.1);
    Customer* twice = m->customers.back();
    ASSERT_EQ(twice->serial, 6);
    ASSERT_TRUE(twice->isOrdering);
    ASSERT_EQ(twice->dishCount, 2);
    EXPECT_EQ(twice->orderDishes[0], 5);
    EXPECT_EQ(twice->orderDishes[1], 5);

    const Vec2 upper = InLayer(m, twice->dishIcon[1]);
    D().tapNode(TableDish(m, 5));
    EXPECT_TRUE(twice->dishServed[0]);
    EXPECT_TRUE(twice->isOrdering);
    D().advanceFrames(18); // the flight's jump takes 0.3 s
    ASSERT_NE(FlyingDish(5), nullptr);
    EXPECT_EQ(FlyingDish(5)->getPosition(), upper);
    EXPECT_FLOAT_EQ(FlyingDish(5)->getScale(), 0.5f);

    D().advance(0.2); // the remaining icon has slid to the middle
    const Vec2 middle = InLayer(m, twice->dishIcon[2]);
    EXPECT_NE(middle, upper);
    D().tapNode(TableDish(m, 5));
    EXPECT_TRUE(twice->dishServed[1]);
    EXPECT_FALSE(twice->isOrdering);
    D().advanceFrames(18);
    ASSERT_NE(FlyingDish(5), nullptr);
    EXPECT_EQ(FlyingDish(5)->getPosition(), middle);
    D().advanceFrames(3);
    EXPECT_EQ(FlyingDish(5), nullptr);
    EXPECT_EQ(MULT_DISH_NO, 4);
}

TEST_F(VersusRoundTest, ACustomerCompletedInTheLastSecondIsNeitherCountedNorReplaced) {
    Multiplayer* m = StartRound();
    AdvanceTo(S());
    PlayUntil(m, [m] { return m->timeLeft == 1 && m->tapsOn && WantedDish(m) != 0; });
    ASSERT_EQ(m->timeLeft, 1);

    // Complete the first ordering customer's order in the last second.
    Customer* last = nullptr;
    for (Customer* c : m->customers) {
        if (c->isOrdering) {
            last = c;
            break;
        }
    }
    ASSERT_NE(last, nullptr);
    PlayUntil(
        m, [last] { return !last->isOrdering; }, 40);
    ASSERT_FALSE(last->isOrdering);
    ASSERT_FALSE(m->roundOver);

    // The customer parks 1.3 s later, after the end: the results keep what was counted at the end.
    ASSERT_TRUE(D().runUntil([m] { return m->roundOver; }, 1.0));
    EXPECT_EQ(last->versusState, 0);
    const int served = m->served;
    const int called = m->calledCount;
    const int dishes = MULT_DISH_NO;
    const std::string label = m->servedLabel->getString();
    EXPECT_EQ(MULT_CUSTOMER_NO, served);
    ASSERT_TRUE(D().runUntil([last] { return last->versusState != 0; }, 1.5));
    D().advanceFrames(2);
    EXPECT_EQ(last->versusState, 1);
    EXPECT_EQ(m->served, served);
    EXPECT_EQ(m->calledCount, called);
    EXPECT_EQ(m->servedLabel->getString(), label);
    EXPECT_EQ(MULT_CUSTOMER_NO, served);
    EXPECT_EQ(MULT_DISH_NO, dishes);
}

} // namespace
