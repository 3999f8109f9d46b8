// The burger kitchen on its real scene: cooking and burning times, the topping table, the fries
// machine, the coke refill, the station counts by upgrade level, the tutorials and the two booster
// lessons.
#include "tests/game/KitchenHarness.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Customer.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace kitchentest;

namespace {

class Truck2Test : public ::testing::Test {
protected:
    Truck2& Start(const LevelSetup& setup) {
        session_.reset(); // one driver at a time
        session_ = std::make_unique<KitchenSession>(setup);
        EXPECT_TRUE(session_->booted());
        return *K();
    }
    Truck2& Start(int level) {
        LevelSetup setup;
        setup.level = level;
        return Start(setup);
    }
    Truck2* K() const { return session_->kitchen<Truck2>(); }
    engine::testkit::Driver& D() { return session_->driver(); }
    void Tap(const engine::Node* node) { D().tapNode(node); }
    void Seconds(double s) { D().advance(s); }
    // Files played since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : D().newAudioCalls()) {
            if (call.op == engine::AudioOp::Play) files.push_back(call.file);
        }
        return files;
    }
    static bool Contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    int StoveState(int s) const { return K()->stoves[static_cast<std::size_t>(s)].node->getTag(); }
    int BurgerPlate(int p) const { return K()->burgerPlates[static_cast<std::size_t>(p)].node->getTag(); }
    int HotdogPlate(int p) const { return K()->hotdogPlates[static_cast<std::size_t>(p)].node->getTag(); }
    int Box(int b) const { return K()->friesBoxes[static_cast<std::size_t>(b)]->getTag(); }
    int Glass(int m) const { return K()->cokeMachines[static_cast<std::size_t>(m)].glass->getTag(); }
    // Waits until the first customer shows its order (at most 10 s).
    Customer* FirstOrdering() {
        D().runUntil([this] { return !K()->customers.empty() && K()->customers.front()->isOrdering; }, 10.0);
        return K()->customers.empty() ? nullptr : K()->customers.front();
    }

    std::unique_ptr<KitchenSession> session_;
};

// A tikki is ready 0.5 s after its making time and burns 15.5 s later; a pause freezes both clocks.
TEST_F(Truck2Test, TikkiCooksThenBurnsAndAPauseStopsTheClock) {
    struct Case {
        int stoveLevel;
        double ready; // seconds after the tray tap
        double pause; // seconds of pause during the burn countdown
    };
    for (const Case c : {Case{0, 5.5, 0.0}, Case{3, 2.5, 0.0}, Case{0, 5.5, 7.0}}) {
        SCOPED_TRACE(c.stoveLevel * 100 + static_cast<int>(c.pause));
        LevelSetup setup;
        setup.level = 23;
        setup.appliances[1] = c.stoveLevel;
        Truck2& k = Start(setup);
        Tap(k.tikkiTrayArea);
        EXPECT_EQ(StoveState(1), StationState::Cooking);
        EXPECT_TRUE(Contains(Played(), "T2_Tikki.mp3"));
        Seconds(c.ready - 0.05);
        EXPECT_EQ(StoveState(1), StationState::Cooking);
        Seconds(0.1);
        EXPECT_EQ(StoveState(1), StationState::Ready);
        EXPECT_EQ(k.stoves[1].item->getImageName(), "T2_StoveTikki2.png");
        EXPECT_EQ(k.stoves[1].dial.back->getImageName(), "Machn_ProbackRB.png");

        Seconds(5.0);
        if (c.pause > 0) {
            IS_PAUSE = true;
            k.PuaseThisLayer();
            Seconds(c.pause);
            EXPECT_EQ(StoveState(1), StationState::Ready);
            IS_PAUSE = false;
            D().advanceFrames(1);
            EXPECT_FALSE(k.touchLock);
        }
        Seconds(15.5 - 5.0 - 0.1 - 0.05);
        EXPECT_EQ(StoveState(1), StationState::Ready);
        Seconds(0.2);
        EXPECT_EQ(StoveState(1), StationState::Burnt);
        EXPECT_EQ(k.stoves[1].item->getImageName(), "T2_StoveTikki3.png");
        EXPECT_TRUE(Contains(Played(), "T2_FoodBurn.mp3"));
    }
}

// Bun, tikki, plate: the ready tikki flies onto the bare bun and cancels its burn countdown; a
// second tray tap with the only stove busy shows the no-space sign.
TEST_F(Truck2Test, ReadyTikkiGoesOntoTheBunAndStopsBurning) {
    Truck2& k = Start(23);
    Tap(k.burgerBunArea);
    EXPECT_EQ(BurgerPlate(1), Truck2::kBurgerBun);
    Tap(k.burgerBunArea);
    EXPECT_TRUE(Contains(Played(), "T2_wrongtap.mp3"));
    EXPECT_TRUE(k.noSpace->isVisible());

    Tap(k.tikkiTrayArea);
    Tap(k.tikkiTrayArea);
    EXPECT_TRUE(Contains(Played(), "T2_wrongtap.mp3"));
    EXPECT_EQ(k.noSpace->getPosition(), engine::Vec2(-27.0f, 96.0f));
    Seconds(6.0);
    Tap(k.stoves[1].item);
    EXPECT_EQ(BurgerPlate(1), PlateState::Incoming);
    EXPECT_EQ(StoveState(1), StationState::Ready); // while the tikki flies
    Seconds(0.4);
    EXPECT_EQ(BurgerPlate(1), DishId::Burger);
    EXPECT_EQ(StoveState(1), StationState::Idle);
    Seconds(20.0);
    EXPECT_EQ(StoveState(1), StationState::Idle);
    EXPECT_EQ(BurgerPlate(1), DishId::Burger);
}

// Each topping lands on the first plate whose dish the table takes; anything else is refused with
// the wrong-tap sound and the block sign.
TEST_F(Truck2Test, ToppingsFollowTheirTable) {
    struct Case {
        int code; // TouchCode of the topping tapped
        bool hotdog;
        std::array<int, 3> before;
        std::array<int, 3> after;
    };
    const int bun = Truck2::kBurgerBun;
    const std::vector<Case> cases = {
        {Truck2::Cheese, false, {bun, 102, 102}, {bun, 103, 102}},
        {Truck2::Cheese, false, {bun, 104, 21}, {bun, 104, 21}},
        {Truck2::Cheese, false, {103, 105, 21}, {103, 105, 21}},
        {Truck2::Tomato, false, {103, 102, 21}, {105, 102, 21}},
        {Truck2::Tomato, false, {104, 102, 21}, {104, 104, 21}},
        {Truck2::Cabbage, true, {114, 112, 21}, {114, 113, 21}},
        {Truck2::Cabbage, true, {113, 115, 21}, {113, 115, 21}},
        {Truck2::Sauce, true, {113, 112, 21}, {116, 112, 21}},
        {Truck2::Sauce, true, {114, 116, 117}, {114, 116, 117}},
        {Truck2::Sauce + 100, true, {112, 113, 21}, {115, 113, 21}},
    };
    LevelSetup setup;
    setup.level = 51;
    setup.appliances[3] = 2; // three plates of each line
    Truck2& k = Start(setup);
    ASSERT_EQ(k.plateCount, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 1000 + c.before[0]);
        auto& plates = c.hotdog ? k.hotdogPlates : k.burgerPlates;
        for (int p = 1; p <= 3; ++p)
            plates[static_cast<std::size_t>(p)].node->setTag(c.before[static_cast<std::size_t>(p - 1)]);
        Played();
        const engine::Node* source = c.code == Truck2::Cheese
                                         ? static_cast<const engine::Node*>(k.cheesePlate)
                                     : c.code == Truck2::Tomato  ? k.tomatoArea
                                     : c.code == Truck2::Cabbage ? k.cabbageArea
                                     : c.code == Truck2::Sauce   ? k.sauce1
                                                                 : k.sauce2;
        Tap(source);
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(plates[static_cast<std::size_t>(p)].node->getTag(),
                      c.after[static_cast<std::size_t>(p - 1)])
                << p;
        const bool refused = c.before == c.after;
        EXPECT_EQ(k.toppingApplied, !refused);
        EXPECT_EQ(Contains(Played(), "T2_wrongtap.mp3"), refused);
        EXPECT_EQ(k.blockSign->isVisible(), refused);
        Seconds(0.4);
        EXPECT_FALSE(k.blockSign->isVisible());
    }
    EXPECT_EQ(ToppedDish(Truck2::ToppingRules(), Truck2::ToppingCheese, DishId::TomatoBurger), 0);
}

// A batch fills every empty box; with every box full it waits, red, and burns after 15.3 s unless
// a box is served first; with the no-burn booster it waits for ever.
TEST_F(Truck2Test, FriesMachineWithFullBoxes) {
    struct Case {
        bool noBurn;
        bool serve;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.noBurn * 10 + c.serve);
        LevelSetup setup;
        setup.level = 46; // the first customer orders fries and a hotdog
        setup.appliances[5] = 2;
        setup.noBurn = c.noBurn;
        Truck2& k = Start(setup);
        ASSERT_EQ(k.boxCount, 3);
        k.friesBoxes[2]->setTag(PlateState::Full);
        Tap(k.friesArea);
        EXPECT_EQ(k.friesMachine->getTag(), StationState::Cooking);
        Seconds(5.6);
        EXPECT_EQ(k.friesMachine->getTag(), StationState::Idle);
        EXPECT_EQ(Box(1), PlateState::Full);
        EXPECT_EQ(Box(3), PlateState::Full);

        Tap(k.friesArea);
        Seconds(5.6);
        EXPECT_EQ(k.friesMachine->getTag(), StationState::Ready);
        EXPECT_EQ(k.friesDial.back->getImageName(), c.noBurn ? "Machn_ProbackGB.png" : "Machn_ProbackRB.png");
        if (c.serve) {
            ASSERT_NE(FirstOrdering(), nullptr);
            Tap(k.friesBoxes[1]);
            EXPECT_EQ(Box(1), PlateState::Incoming);
            Seconds(0.4);
            EXPECT_EQ(Box(1), PlateState::Full); // filled again at once from the waiting batch
            EXPECT_EQ(k.friesMachine->getTag(), StationState::Idle);
            EXPECT_EQ(Storage::GetTotalAchivement(4), 1);
        }
        Seconds(16.0);
        const int expected = c.serve    ? StationState::Idle
                             : c.noBurn ? StationState::Ready
                                        : StationState::Burnt;
        EXPECT_EQ(k.friesMachine->getTag(), expected);
        if (expected == StationState::Burnt) {
            EXPECT_EQ(k.friesBasket->getImageName(), "T2_FFMachnF3.png");
            Tap(k.friesArea);
            Tap(k.friesArea);
            Seconds(0.4);
            EXPECT_EQ(k.friesMachine->getTag(), StationState::Idle);
            EXPECT_TRUE(Contains(Played(), "DustbinUse.mp3"));
        }
    }
}

// The coke machines start 0.5 s after the build; a served glass refills at once, and a tap while
// it fills only plays the pick sound.
TEST_F(Truck2Test, CokeFillsAndRefillsAfterServing) {
    LevelSetup setup;
    setup.level = 23; // the first customer orders a coke
    Truck2& k = Start(setup);
    EXPECT_FALSE(k.cokeMachines[1].node->isVisible());
    Seconds(0.55);
    EXPECT_TRUE(k.cokeMachines[1].node->isVisible());
    EXPECT_EQ(Glass(1), PlateState::Empty);
    Seconds(4.9);
    EXPECT_EQ(Glass(1), PlateState::Empty);
    Seconds(0.1);
    EXPECT_EQ(Glass(1), PlateState::Full);

    Customer* first = FirstOrdering();
    ASSERT_NE(first, nullptr);
    const int coinsBefore = k.levelCoins;
    Tap(k.cokeMachines[1].glass);
    EXPECT_EQ(Storage::GetTotalAchivement(2), 1); // counted at the hand-over
    EXPECT_EQ(k.levelCoins, coinsBefore);         // paid at landing
    EXPECT_FALSE(k.cokeMachines[1].glass->isVisible());
    Seconds(0.4);
    EXPECT_GT(k.levelCoins, coinsBefore);
    EXPECT_TRUE(first->IsOrderCompleted());
    EXPECT_EQ(Glass(1), PlateState::Empty);
    EXPECT_TRUE(k.cokeMachines[1].glass->isVisible());
    Played();
    Seconds(1.0);
    Tap(k.cokeMachines[1].glass);
    EXPECT_TRUE(Contains(Played(), "ServePick.mp3"));
    EXPECT_EQ(Glass(1), PlateState::Empty);
    Seconds(4.1);
    EXPECT_EQ(Glass(1), PlateState::Full);
}

// Station counts follow the upgrade levels (never more than three); locked lines stay hidden.
TEST_F(Truck2Test, CountsByUpgradeLevelAndUnlocks) {
    for (int upgrade = 0; upgrade <= 3; ++upgrade) {
        SCOPED_TRACE(upgrade);
        LevelSetup setup;
        setup.level = 51;
        for (int a = 1; a <= 5; ++a) setup.appliances[a] = upgrade;
        Truck2& k = Start(setup);
        const int count = std::min(upgrade + 1, 3);
        EXPECT_EQ(k.stoveCount, count);
        EXPECT_EQ(k.glassCount, count);
        EXPECT_EQ(k.plateCount, count);
        EXPECT_EQ(k.panCount, count);
        EXPECT_EQ(k.boxCount, count);
        EXPECT_EQ(k.actionRunner->getImageName(), "T2_BgB.png");
        EXPECT_EQ(k.actionRunner->getLocalZOrder(), -500);
        EXPECT_FLOAT_EQ(k.GetTikkiMakingTime(), MakingTimeTable[upgrade]);
        Seconds(0.6);
        for (int i = 1; i <= 3; ++i) {
            const auto at = static_cast<std::size_t>(i);
            EXPECT_EQ(k.stoves[at].placeholder->isVisible(), i > count) << i;
            EXPECT_EQ(k.pans[at].node->isVisible(), i <= count) << i;
            EXPECT_EQ(k.burgerPlates[at].node->isVisible(), i <= count) << i;
            EXPECT_EQ(k.hotdogPlates[at].node->isVisible(), i <= count) << i;
            EXPECT_EQ(k.friesBoxes[at]->isVisible(), i <= count) << i;
            EXPECT_EQ(k.cokeMachines[at].node->isVisible(), i <= count) << i;
        }
        for (int i = 0; i < 3; ++i) Tap(k.tikkiTrayArea);
        int cooking = 0;
        for (int s = 1; s <= 3; ++s) cooking += StoveState(s) == StationState::Cooking ? 1 : 0;
        EXPECT_EQ(cooking, count);
    }

    Truck2& k = Start(21);
    EXPECT_FALSE(k.hotdogUnlocked || k.cheeseUnlocked || k.friesUnlocked || k.sauce1Unlocked);
    EXPECT_FALSE(k.hotdogPlates[1].node->isVisible());
    EXPECT_FALSE(k.pans[1].node->isVisible());
    EXPECT_TRUE(k.pans[1].placeholder->isVisible());
    EXPECT_FALSE(k.friesMachine->isVisible());
    EXPECT_FALSE(k.cheesePlate->isVisible());
    EXPECT_EQ(k.sauce1->getPosition(), ParkPosition);
    EXPECT_EQ(k.hud.cupcakeButton->getOpacity(), 254);

    Truck2& k48 = Start(48);
    EXPECT_TRUE(k48.sauce1Unlocked);
    EXPECT_FALSE(k48.sauce2Unlocked);
    EXPECT_EQ(k48.sauce2->getPosition(), ParkPosition);
    EXPECT_EQ(k48.hud.autoServeButton->getOpacity(), 255);
}

// A burn on a no-burnt-food level raises the failure panel; a double tap in the dustbin on a
// no-dustbin level does too, while the item is still flying.
TEST_F(Truck2Test, ExtraRulesRaiseTheFailurePanel) {
    Truck2& k = Start(30); // no burnt food
    Tap(k.tikkiTrayArea);
    Seconds(21.2);
    EXPECT_EQ(StoveState(1), StationState::Burnt);
    EXPECT_EQ(k.failureState, 1);
    EXPECT_EQ(k.intro.introText->getString(), "No food should be burn");
    EXPECT_TRUE(IS_PAUSE);
    Seconds(3.1);
    EXPECT_TRUE(k.intro.continueLabel->isVisible());

    Truck2& k35 = Start(35); // no dustbin
    Tap(k35.burgerBunArea);
    Tap(k35.burgerPlates[1].node);
    Tap(k35.burgerPlates[1].node);
    EXPECT_EQ(k35.failureState, 1);
    EXPECT_EQ(k35.intro.introText->getString(), "you put the food in dustbin");
    EXPECT_EQ(k35.intro.introPanel->getPosition(), engine::Vec2(150.0f, 300.0f));
    Seconds(0.4);
    EXPECT_EQ(BurgerPlate(1), PlateState::Empty);
}

// At the level end the kitchen stops its cooking sounds; handles never started are left alone.
TEST_F(Truck2Test, LevelEndStopsTheCookingSounds) {
    Truck2& k = Start(23);
    Tap(k.tikkiTrayArea);
    Seconds(0.6);
    const int sizzle = k.stoves[1].sound;
    const int pour = k.cokeMachines[1].sound;
    ASSERT_NE(sizzle, 0);
    ASSERT_NE(pour, 0);
    D().newAudioCalls();
    k.CheckTargetComplete();
    std::vector<int> stopped;
    for (const engine::AudioCall& call : D().newAudioCalls()) {
        if (call.op == engine::AudioOp::Stop) stopped.push_back(call.id);
    }
    EXPECT_EQ(stopped, (std::vector<int>{sizzle, pour}));
    EXPECT_EQ(k.stoves[1].sound, 0);
}

// Level 21: nothing passes before the first step; the ready tikki waits while the tutorial runs;
// the coke tap of the second customer ends tutorial mode.
TEST_F(Truck2Test, BurgerTutorialOfLevel21) {
    Truck2& k = Start(21);
    EXPECT_TRUE(IS_HINT);
    Tap(k.burgerBunArea);
    Tap(k.tikkiTrayArea);
    Tap(k.hud.pauseButton);
    EXPECT_EQ(BurgerPlate(1), PlateState::Empty);
    EXPECT_EQ(StoveState(1), StationState::Idle);
    D().runUntil([&] { return k.expectedTouchCode == Truck2::BurgerBuns; }, 10.0);
    EXPECT_EQ(k.intro.introText->getString(), "Tap on the Bun");
    EXPECT_EQ(k.pointer->getPosition(), engine::Vec2(380.0f, 90.0f));
    Tap(k.tikkiTrayArea); // not the awaited tap
    EXPECT_EQ(StoveState(1), StationState::Idle);
    Tap(k.burgerBunArea);
    EXPECT_EQ(k.pointer->getPosition(), ParkPosition);
    D().advanceFrames(2);
    EXPECT_EQ(k.expectedTouchCode, Truck2::TikkiTray);
    Tap(k.tikkiTrayArea);
    D().advanceFrames(2);
    EXPECT_EQ(k.intro.introText->getString(), "Wait while your tikki is processing");
    // The bare bun shares the hint pointer's tag; the accepted taps leave its plate alone.
    EXPECT_EQ(BurgerPlate(1), Truck2::kBurgerBun);
    Seconds(1.6);
    EXPECT_EQ(StoveState(1), StationState::Ready);
    EXPECT_EQ(k.expectedTouchCode, Truck2::StoveTikki);
    Seconds(30.0);
    EXPECT_EQ(StoveState(1), StationState::Ready);
    Tap(k.stoves[1].item);
    Seconds(0.5);
    EXPECT_EQ(k.expectedTouchCode, Truck2::BurgerPlateCode);
    Tap(k.burgerPlates[1].node);
    EXPECT_TRUE(IS_HINT);
    D().runUntil([&] { return k.expectedTouchCode == Truck2::CokeGlass; }, 20.0);
    EXPECT_EQ(k.calledCount, 2);
    EXPECT_EQ(k.intro.introText->getString(), "Tap on the coke");
    Seconds(0.5); // the order shows 1.5 s after the arrival
    Tap(k.cokeMachines[1].glass);
    EXPECT_FALSE(IS_HINT);
    Seconds(0.4);
    EXPECT_TRUE(k.customers[1]->IsOrderCompleted());
}

// The tikki tap of level 28 leads to the cheese step, and the hotdog levels teach their topping
// before the plate.
TEST_F(Truck2Test, ToppingTutorialsShowTheirStep) {
    struct Case {
        int level;
        int toppingCode;
        const char* text;
    };
    for (const Case c :
         {Case{28, Truck2::Cheese, "Tap on the cheese"}, Case{42, Truck2::Tomato, "Tap on the tomato"},
          Case{32, Truck2::Cabbage, "Tap on the cabbage"}, Case{48, Truck2::Sauce, "Tap on the sauce"}}) {
        SCOPED_TRACE(c.level);
        Truck2& k = Start(c.level);
        const bool hotdog = c.level == 32 || c.level == 48;
        D().runUntil([&] { return k.expectedTouchCode != 0 && k.expectedTouchCode != 1111; }, 10.0);
        Tap(hotdog ? k.hotdogBunArea : k.burgerBunArea);
        Seconds(0.1);
        Tap(hotdog ? k.sausageTrayArea : k.tikkiTrayArea);
        Seconds(1.7);
        Tap(hotdog ? static_cast<const engine::Node*>(k.pans[1].node) : k.stoves[1].item);
        Seconds(0.5);
        EXPECT_EQ(k.expectedTouchCode, c.toppingCode);
        EXPECT_EQ(k.intro.introText->getString(), c.text);
        Seconds(0.1);
    }
}

// Level 38: the batch takes 1 s in tutorial mode, the box step shows as the boxes fill, and the
// box tap ends tutorial mode and serves the fries.
TEST_F(Truck2Test, FriesTutorialOfLevel38) {
    Truck2& k = Start(38);
    D().runUntil([&] { return k.expectedTouchCode == Truck2::FriesMachine; }, 10.0);
    EXPECT_EQ(k.intro.introText->getString(), "Tap on the Fries Machine");
    Tap(k.friesArea);
    D().advanceFrames(2);
    EXPECT_EQ(k.intro.introText->getString(), "Wait while your fries is being ready");
    Seconds(1.4);
    EXPECT_EQ(k.friesMachine->getTag(), StationState::Cooking);
    Seconds(0.2);
    EXPECT_EQ(k.friesMachine->getTag(), StationState::Idle);
    EXPECT_EQ(Box(1), PlateState::Full);
    EXPECT_EQ(k.expectedTouchCode, Truck2::FriesBox);
    Tap(k.friesBoxes[1]);
    EXPECT_FALSE(IS_HINT);
    Seconds(0.4);
    EXPECT_TRUE(k.customers.front()->IsOrderCompleted());
}

// Level 22 teaches the cupcake on a customer whose patience is fixed low: owning one, the tap
// refills it, saves the key and calls three customers; owning none, it opens the shop and the key
// stays unsaved. Level 25 does the same with auto-serve.
TEST_F(Truck2Test, BoosterLessonsWithAndWithoutBoosters) {
    struct Case {
        int level;
        int owned;
    };
    for (const Case c : {Case{22, 1}, Case{22, 0}, Case{25, 1}, Case{25, 0}}) {
        SCOPED_TRACE(c.level * 10 + c.owned);
        const bool cupcake = c.level == 22;
        LevelSetup setup;
        setup.level = c.level;
        (cupcake ? setup.cupcakes : setup.autoServes) = c.owned;
        Truck2& k = Start(setup);
        const char* key = cupcake ? "HINTCUPCAKE" : "HINTASERVE";
        EXPECT_TRUE(cupcake ? k.cupcakeTutorial : k.autoServeTutorial);
        EXPECT_EQ(k.pendingSpawns, 0);
        D().runUntil([&] { return k.expectedTouchCode == (cupcake ? 101 : 102); }, 12.0);
        ASSERT_EQ(k.expectedTouchCode, cupcake ? 101 : 102);
        Customer* first = k.customers.front();
        if (cupcake) {
            EXPECT_EQ(k.intro.introText->getString(),
                      "Give cupcake to customers and refill their patient level");
            EXPECT_LE(first->lastPercent, 35);
        }
        Seconds(0.5); // the order shows 1.5 s after the arrival
        Tap(cupcake ? k.hud.cupcakeButton : k.hud.autoServeButton);
        EXPECT_FALSE(IS_HINT);
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        // The spent booster ends the lesson within the tap itself.
        EXPECT_EQ(store.getBoolForKey(key), c.owned > 0);
        EXPECT_EQ(cupcake ? k.cupcakeTutorial : k.autoServeTutorial, c.owned == 0);
        Seconds(1.0);
        if (c.owned > 0) {
            EXPECT_TRUE(store.getBoolForKey(key));
            EXPECT_FALSE(cupcake ? k.cupcakeTutorial : k.autoServeTutorial);
            if (cupcake) {
                EXPECT_GT(first->lastPercent, 90);
            } else {
                EXPECT_TRUE(first->IsOrderCompleted());
            }
            Seconds(10.0);
            EXPECT_GE(k.calledCount, 4); // the lesson's three, and replacements once the first leaves
        } else {
            EXPECT_FALSE(store.getBoolForKey(key));
            EXPECT_TRUE(cupcake ? k.cupcakeTutorial : k.autoServeTutorial);
            EXPECT_EQ(D().sceneStack(), (std::vector<std::string>{"Truck2", "Purchase"}));
        }
    }

    // Once learnt, level 22 starts normally with one extra start call.
    LevelSetup again;
    again.level = 22;
    again.cupcakeLessonDone = true;
    Truck2& k = Start(again);
    EXPECT_FALSE(IS_HINT);
    Seconds(4.0);
    EXPECT_EQ(k.calledCount, 2);
    Seconds(10.0);
    EXPECT_EQ(k.calledCount, 2);
}

} // namespace
