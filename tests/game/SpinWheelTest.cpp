// The lucky spin's wheel: a scripted draw for every segment, the wheel's run and its sounds, the
// reward booked at the tap and shown at the stop, the close and back keys, and the tutorial.
#include "SetClockFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "meta/SpinView.h"

#include <string>
#include <vector>

namespace {

using State = SpinView::SpinState;

// The wheel's whole run for a drawn segment: 48 quick steps (6.1896 s), 8 of 0.25 s, r of 0.31 s.
double RunSeconds(int segment) {
    // Segment 1 gives 8.4996 s and segment 8 gives 10.6696 s. The tests step to just before or
    // just after this moment, so a change to the wheel's step times has to be made here as well.
    return 6.1896 + 2.0 + 0.31 * segment;
}

// A snapshot of eight saved balances. The field order is a contract: Now, the subtraction and the
// gain rows in the segment table fill the struct by position, so a swapped pair would compile and
// compare the wrong balances.
struct Totals {
    int coins, diamonds, cupCake, instaCook, noBurn, autoServe, timer, addCustomer;
    static Totals Now() {
        return {Storage::GetTotalCoin(),      Storage::GetTotalDiamond(),    Storage::GetBoostCupCake(),
                Storage::GetBoostInstaCook(), Storage::GetBoostNoBurn(),     Storage::GetBoostAutoServe(),
                Storage::GetBoostTimer(),     Storage::GetBoostAddCustomer()};
    }
    Totals operator-(const Totals& o) const {
        return {coins - o.coins,   diamonds - o.diamonds,   cupCake - o.cupCake, instaCook - o.instaCook,
                noBurn - o.noBurn, autoServe - o.autoServe, timer - o.timer,     addCustomer - o.addCustomer};
    }
    // Compares all eight balances, so a spin that also changed a balance it should have left alone
    // fails the test too.
    bool operator==(const Totals&) const = default;
};

class SpinWheelTest : public SetClockTest {
protected:
    // A fresh game at 10:00 on 5 March, the spin open and its close button usable.
    SpinView* Open() {
        BootAt({2024, 3, 5, 10});
        SpinView* view = Push<SpinView>();
        // The close button still ignores taps at 1.0 s and takes them at 1.6 s, so tests that
        // start here can tap it at once.
        D().advance(1.6);
        return view;
    }
    void Spin(SpinView* view, int segment) {
        // The draw has to be scripted before the tap, because the tap itself books the reward for
        // the drawn segment.
        engine::RandomGenerator::getInstance().scriptInt(1, 8, {segment});
        D().tapNode(view->spinButton);
    }
};

TEST_F(SpinWheelTest, EverySegmentBooksAtTheTapAndTheWheelStopsOnIt) {
    struct Case {
        int segment;
        // The expected change of the balances in the field order of Totals; segment 5, for
        // example, adds 2 to autoServe and nothing else.
        Totals gain;
        const char* shown; // the image that shows the reward at the stop
        // Coins and diamonds appear as three flying images with one sound for each, while a
        // booster shows a single icon with one sound.
        int shownCount;
        const char* sound;
        int soundCount;
    };
    const std::vector<Case> cases = {
        {1, {100, 0, 0, 0, 0, 0, 0, 0}, "Cmn_EffectC.png", 3, "coin_effect_5.mp3", 3},
        {2, {0, 0, 1, 0, 0, 0, 0, 0}, "CMN_Spin_Item2.png", 1, "spin_itemget.mp3", 1},
        {3, {0, 0, 0, 1, 0, 0, 0, 0}, "CMN_Spin_Item3.png", 1, "spin_itemget.mp3", 1},
        {4, {0, 0, 0, 0, 1, 0, 0, 0}, "CMN_Spin_Item4.png", 1, "spin_itemget.mp3", 1},
        {5, {0, 0, 0, 0, 0, 2, 0, 0}, "CMN_Spin_Item5.png", 1, "spin_itemget.mp3", 1},
        {6, {0, 5, 0, 0, 0, 0, 0, 0}, "Cmn_EffectD.png", 3, "diamond_effect_3.mp3", 3},
        {7, {0, 0, 0, 0, 0, 0, 1, 0}, "CMN_Spin_Item7.png", 1, "spin_itemget.mp3", 1},
        {8, {0, 0, 0, 0, 0, 0, 0, 2}, "CMN_Spin_Item8.png", 1, "spin_itemget.mp3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        // Each pass boots again, which the exact sound counts below rely on: plays left over from
        // the previous segment would add to them.
        SpinView* view = Open();
        // Taken after the boot, so balances the game starts with drop out of the difference.
        const Totals before = Totals::Now();
        Spin(view, c.segment);

        // Booked with the cooldown, before the wheel has moved.
        EXPECT_EQ(Totals::Now() - before, c.gain);
        EXPECT_EQ(SavedInt("SpinDate"), 20240305);
        // The tap comes 1.6 s after 10:00:00, which is stored as whole seconds since midnight:
        // 36001.
        EXPECT_EQ(SavedInt("SpinTime"), 10 * 3600 + 1);
        EXPECT_EQ(view->spinState, State::Spinning);
        // The same dimmed opacity is expected during the run, after the reward and in a cooldown.
        EXPECT_EQ(view->spinButton->getOpacity(), 150);

        // The two advances bracket the stop: for segment 1 the clock is first at 8.4496 s, still
        // locked, and then at 8.5496 s, released. A run that is 0.05 s too short or too long fails
        // on one side.
        D().advance(RunSeconds(c.segment) - 0.05);
        EXPECT_TRUE(view->touchLock);
        EXPECT_EQ(CountImage(c.shown), 0);
        D().advance(0.1);
        EXPECT_FALSE(view->touchLock);
        EXPECT_EQ(view->spinState, State::Granted);
        EXPECT_FLOAT_EQ(view->wheel->getRotation(), SpinView::FinalRotation(c.segment));
        // One roll sound for each step of the wheel, so segment 3 gives 48 + 8 + 3 = 59.
        EXPECT_EQ(PlaysOf("SpinRoll.mp3"), 48 + 8 + c.segment);

        D().advance(0.3);
        EXPECT_EQ(CountImage(c.shown), c.shownCount);
        EXPECT_EQ(PlaysOf(c.sound), c.soundCount);
        D().advance(2.0);
        EXPECT_EQ(CountImage(c.shown), 0); // flights and icons are gone
        // The same difference as right after the tap, which shows that the display at the stop
        // does not book the reward a second time.
        EXPECT_EQ(Totals::Now() - before, c.gain);
        EXPECT_EQ(view->spinButton->getOpacity(), 150); // one spin per opening
        EXPECT_FALSE(view->timePanel->isVisible());
    }
}

TEST_F(SpinWheelTest, BoosterIconCarriesItsCountAndRisesAway) {
    SpinView* view = Open();
    Spin(view, 8);
    D().advance(RunSeconds(8) + 0.05);
    // The cast gives null both when no node has the image and when the node is not a Sprite; the
    // assertion covers both before the pointer is used.
    auto* icon = dynamic_cast<engine::Sprite*>(D().findByImage("CMN_Spin_Item8.png"));
    ASSERT_NE(icon, nullptr);
    const auto* label = dynamic_cast<engine::Label*>(D().findByText("+2"));
    ASSERT_NE(label, nullptr);
    // As a child of the icon, the label moves and vanishes with it and needs no animation of its
    // own.
    EXPECT_EQ(label->getParent(), icon);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(512, 384));
    // The icon is checked at 0.25 s after the stop, when it has reached full size, and at 1.05 s,
    // when it has been removed.
    D().advance(0.2);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);
    D().advance(0.8);
    EXPECT_EQ(D().findByImage("CMN_Spin_Item8.png"), nullptr);
}

TEST_F(SpinWheelTest, CoinLabelFollowsTheFlightWhileTheSaveIsAlreadyPaid) {
    SpinView* view = Open();
    const int coins = Storage::GetTotalCoin();
    // The text before the spin is kept because the label lags behind the saved total: it still
    // shows this just after the stop, though the 100 coins were booked at the tap.
    const std::string shown = view->coinLabel->getString();
    Spin(view, 1);
    D().advance(RunSeconds(1) + 0.05);
    EXPECT_EQ(view->coinLabel->getString(), shown);
    EXPECT_EQ(Storage::GetTotalCoin(), coins + 100);
    D().advance(0.8);
    EXPECT_EQ(view->coinLabel->getString(), std::to_string(coins + 100));
    // The label is raised once for the whole flight, not once for each of the three coins.
    EXPECT_EQ(PlaysOf("coin_add.mp3"), 1);
}

TEST_F(SpinWheelTest, KillDuringTheRunOrTheFlightNeitherLosesNorRepeatsTheReward) {
    // The three moments fall in the quick steps, in the slow steps between 6.1896 s and 8.1896 s,
    // and in the diamonds' flight, 0.3 s after the stop at 10.0496 s.
    for (double killAfter : {0.5, 7.0, RunSeconds(6) + 0.3}) {
        SCOPED_TRACE(killAfter);
        SpinView* view = Open();
        const int diamonds = Storage::GetTotalDiamond();
        Spin(view, 6);
        D().advance(killAfter);
        // What follows must come from the save, as the state in memory goes with the process. The
        // old view pointer is not used past this point.
        D().killAndRestart(60);
        EXPECT_EQ(Storage::GetTotalDiamond(), diamonds + 5);

        // The cooldown survived too: no second spin today.
        view = Push<SpinView>();
        EXPECT_EQ(view->spinState, State::CoolingDown);
        // Gives the reopened view time to run, so a reward paid late on opening would show up in
        // the total.
        D().advance(2.0);
        EXPECT_EQ(Storage::GetTotalDiamond(), diamonds + 5);
    }
}

TEST_F(SpinWheelTest, QuickCloseDuringTheFlightKeepsTheReward) {
    SpinView* view = Open();
    const int coins = Storage::GetTotalCoin();
    Spin(view, 1);
    // 0.05 s after the stop the touch lock is off but the coins are still on their way, so the
    // close cuts their flight short.
    D().advance(RunSeconds(1) + 0.05);
    D().tapNode(view->closeButton);
    D().advance(1.0);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(Storage::GetTotalCoin(), coins + 100);
}

TEST_F(SpinWheelTest, CloseAndBackWaitForTheWheel) {
    SpinView* view = Open();
    Spin(view, 4);
    D().advance(1.0);
    D().tapNode(view->closeButton);
    D().back();
    D().advance(1.0);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    // The tag tells the close button's state: 0 while it grows in, 1 when it can be tapped, 2 once
    // a tap is taken. Staying at 1 means the tap during the run was dropped, not kept for later.
    EXPECT_EQ(view->closeButton->getTag(), 1);

    // The spin has already run for 2.0 s, so this ends 2.0 s past the stop, with the lock
    // released.
    D().advance(RunSeconds(4));
    D().back();
    D().advance(0.15);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    D().back(); // locked already: one pop only
    // The view goes within 0.25 s of the first back key. The second press at 0.15 s neither
    // restarts that delay nor pops LoadingScreen as well.
    D().advance(0.1);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
    // The sound belongs to the close button; leaving by the back key is silent.
    EXPECT_EQ(PlaysOf("ClosePop.mp3"), 0);
}

TEST_F(SpinWheelTest, CloseButtonComesInAfterASecondAndPopsAfterItsPulse) {
    BootAt({2024, 3, 5, 10});
    SpinView* view = Push<SpinView>();
    D().advance(1.0);
    D().tapNode(view->closeButton); // still growing
    EXPECT_EQ(view->closeButton->getTag(), 0);
    D().advance(0.6);
    ASSERT_EQ(view->closeButton->getTag(), 1);
    D().tapNode(view->closeButton);
    EXPECT_EQ(view->closeButton->getTag(), 2);
    EXPECT_EQ(PlaysOf("ClosePop.mp3"), 1);
    // The tap locks the button at once, but the scene is popped later, between 0.55 s and 0.65 s
    // after it.
    D().advance(0.55);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    D().advance(0.1);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(SpinWheelTest, PointerSwingsOnEveryStep) {
    SpinView* view = Open();
    Spin(view, 2);
    // Two frames are enough to catch the pointer in the middle of a swing; half a second after the
    // stop it must be back at rest.
    D().advanceFrames(2);
    EXPECT_GT(view->wheelPointer->getRotation(), 0.0f);
    D().advance(RunSeconds(2) + 0.5);
    EXPECT_FLOAT_EQ(view->wheelPointer->getRotation(), 0.0f);
}

class SpinTutorialTest : public SpinWheelTest {
protected:
    // The saved spin and the hint flag are set during the boot, before the view is built, since
    // the view takes its first state from them. Unlike Open, this does not advance the clock, so a
    // test can follow the tutorial from its start.
    SpinView* OpenTutorial(int spinDate, int spinTime) {
        BootAt(
            {2024, 3, 5, 10},
            [spinDate, spinTime] {
                Store().setIntegerForKey("SpinDate", spinDate);
                Store().setIntegerForKey("SpinTime", spinTime);
            },
            [](engine::testkit::Driver&) { HINT_SPIN_SHOW = true; });
        return Push<SpinView>();
    }
};

TEST_F(SpinTutorialTest, PointsAtTheSpinThenAtTheClose) {
    SpinView* view = OpenTutorial(0, 0);
    // An opacity of 254 marks a button the tutorial has dimmed and 255 one it has lit, which looks
    // almost the same on screen but is easy to tell apart here.
    EXPECT_EQ(view->spinButton->getOpacity(), 254);
    EXPECT_EQ(view->closeButton->getOpacity(), 254);
    D().advance(0.45);
    EXPECT_EQ(view->hintStage, 0);
    D().advance(0.3);
    EXPECT_EQ(view->hintStage, 1);
    EXPECT_EQ(view->spotlight->getPosition(), view->spinButton->getPosition());
    EXPECT_EQ(view->spinButton->getOpacity(), 255);
    EXPECT_NE(view->getChildByTag(101), nullptr);

    D().advance(1.0);
    D().back(); // ignored during the tutorial
    D().advance(0.5);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    // By now the button has grown in, at 2.25 s after opening, so it is the tutorial that turns
    // this tap away.
    D().tapNode(view->closeButton); // dimmed
    EXPECT_EQ(view->closeButton->getTag(), 1);

    Spin(view, 5);
    // The hint is recorded as done at the tap on the spin, not when the tutorial closes.
    EXPECT_TRUE(Store().getBoolForKey("HINT_SPIN"));
    EXPECT_EQ(view->spotlight->getPosition(), ParkPosition);
    // The second hint waits until the reward has been shown: it comes between 0.9 s and 1.3 s
    // after the stop.
    D().advance(RunSeconds(5) + 0.9);
    EXPECT_EQ(view->hintStage, 1);
    D().advance(0.4);
    EXPECT_EQ(view->hintStage, 2);
    EXPECT_EQ(view->spotlight->getPosition(), view->closeButton->getPosition());
    EXPECT_EQ(view->closeButton->getOpacity(), 255);

    D().tapNode(view->closeButton);
    EXPECT_FALSE(HINT_SPIN_SHOW);
    D().advance(0.7);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(SpinTutorialTest, DuringACooldownItGivesNoSpinAndLetsThePlayerLeave) {
    // A spin at 8:00 on the same day, two hours before the boot time, is still cooling down. The
    // tutorial then skips stage 1 and points straight at the close button.
    SpinView* view = OpenTutorial(20240305, 8 * 3600);
    EXPECT_EQ(view->spinButton->getOpacity(), 150);
    D().advance(1.0);
    EXPECT_EQ(view->hintStage, 2);
    EXPECT_EQ(view->spinButton->getOpacity(), 150);
    EXPECT_EQ(view->spotlight->getPosition(), view->closeButton->getPosition());
    D().tapNode(view->spinButton);
    EXPECT_EQ(view->spinState, State::CoolingDown);
    // Without a spin the hint stays unrecorded, although the close below still clears
    // HINT_SPIN_SHOW.
    EXPECT_FALSE(Store().getBoolForKey("HINT_SPIN"));

    D().advance(0.6);
    D().tapNode(view->closeButton);
    EXPECT_FALSE(HINT_SPIN_SHOW);
    D().advance(0.7);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(SpinWheelTest, LayoutFollowsTheScaleClass) {
    struct Case {
        bool wide;
        int scaleType;
        float layerScaleX, layerScaleY;
        engine::Vec2 close, coinPanel;
    };
    // Scale class 2 moves the close button 40 to the right and the coin panel 40 to the left of
    // class 1. The narrow row keeps a layer scale of 1 although DeviceScale is 0.8 in all three.
    const std::vector<Case> cases = {
        {true, 1, 0.8f, 1.0f, {1100, 710}, {0, 730}},
        {true, 2, 0.8f, 1.0f, {1140, 710}, {-40, 730}},
        {false, 1, 1.0f, 1.0f, {950, 710}, {100, 730}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleType);
        BootAt({2024, 3, 5, 10}, {}, [](engine::testkit::Driver&) {});
        // These globals are set after the boot and before Push, because the view reads them while
        // it lays itself out.
        iPhone5 = c.wide;
        SCALE_TYPE = c.scaleType;
        DeviceScale = 0.8f;
        SpinView* view = Push<SpinView>();
        EXPECT_FLOAT_EQ(view->getScaleX(), c.layerScaleX);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.layerScaleY);
        EXPECT_EQ(view->closeButton->getPosition(), c.close);
        EXPECT_EQ(view->coinPanel->getPosition(), c.coinPanel);
        EXPECT_EQ(ChangeX, c.wide ? 0 : 100);
    }
}

} // namespace
