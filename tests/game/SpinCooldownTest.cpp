// The lucky spin's cooldown: what the screen decides at build from the saved spin date and second
// of the day, and how its countdown runs down to the spin coming back.
#include "SetClockFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "meta/SpinView.h"

#include <string>
#include <vector>

namespace {

using State = SpinView::SpinState;

// Seeds the two saved values at boot and only then pushes the screen, because the view reads them
// while it is built. Values written after the push would not change its decision.
class SpinCooldownTest : public SetClockTest {
protected:
    SpinView* OpenWith(const LocalMoment& at, int spinDate, int spinTime) {
        BootAt(at, [spinDate, spinTime] {
            Store().setIntegerForKey("SpinDate", spinDate);
            Store().setIntegerForKey("SpinTime", spinTime);
        });
        return Push<SpinView>();
    }
};

// The date decides whether the spin is blocked, and the second of the day only how much time is
// shown. The countdown is 86400 minus the distance to the spin: 10:00 to 16:00 is 21600 seconds,
// which leaves 18:00:00. A new date releases the spin even if that time has not run out.
TEST_F(SpinCooldownTest, SavedSpinDecidesAvailabilityAndCountdown) {
    struct Case {
        const char* name;
        int spinDate;
        int spinTime;
        LocalMoment openAt;
        const char* countdown; // null: the spin is available
    };
    // Dates are year, month and day in one number, so the older saves 31 and 5 lie far before
    // today and count as over, while a date ahead of the clock still blocks. Seconds outside the
    // day are limited to 0 and 86399: at 12:00 the value 999999 is 43199 seconds away and leaves
    // 12:00:01.
    const std::vector<Case> cases = {
        {"never spun", 0, 0, {2024, 3, 5, 12}, nullptr},
        {"same day, six hours later", 20240305, 10 * 3600, {2024, 3, 5, 16}, "18:00:00"},
        {"next day releases", 20240305, 10 * 3600, {2024, 3, 6, 0, 0, 0}, nullptr},
        {"last second of the day", 20240305, 10 * 3600, {2024, 3, 5, 23, 59, 59}, "10:00:01"},
        {"late spin, just after midnight", 20240312, 23 * 3600 + 1800, {2024, 3, 13, 0, 10}, nullptr},
        {"month end: the 31st, then the 1st", 20240131, 20 * 3600, {2024, 2, 1, 10}, nullptr},
        {"year end", 20241231, 23 * 3600, {2025, 1, 1, 0, 0, 1}, nullptr},
        {"spin at midnight keeps a cooldown", 20240305, 0, {2024, 3, 5, 0, 0, 10}, "23:59:50"},
        {"midnight spin at the day's end", 20240305, 0, {2024, 3, 5, 23, 59, 59}, "00:00:01"},
        {"older save: day of the month 31", 31, 20 * 3600, {2024, 2, 1, 10}, nullptr},
        {"older save: today's day of the month", 5, 10 * 3600, {2024, 3, 5, 11}, nullptr},
        {"second of the day too large", 20240305, 999999, {2024, 3, 5, 12}, "12:00:01"},
        {"negative second of the day", 20240305, -50000, {2024, 3, 5, 12}, "12:00:00"},
        {"date ahead of the clock", 20991231, 3600, {2024, 3, 5, 2}, "23:00:00"},
        {"time without a date", 0, 5000, {2024, 3, 5, 2}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpinView* view = OpenWith(c.openAt, c.spinDate, c.spinTime);
        ASSERT_NE(view, nullptr);
        if (c.countdown == nullptr) {
            EXPECT_EQ(view->spinState, State::Available);
            EXPECT_EQ(view->spinButton->getOpacity(), 255);
            EXPECT_FALSE(view->timePanel->isVisible());
            // A cooldown that is over is forgotten.
            if (c.spinDate != 0) {
                EXPECT_EQ(SavedInt("SpinDate"), 0);
                EXPECT_EQ(SavedInt("SpinTime"), 0);
            }
        } else {
            EXPECT_EQ(view->spinState, State::CoolingDown);
            EXPECT_EQ(view->spinButton->getOpacity(), 150);
            EXPECT_TRUE(view->timePanel->isVisible());
            EXPECT_EQ(view->countdownLabel->getString(), c.countdown);
            // Building the view must not erase or rewrite a cooldown that is still running.
            EXPECT_EQ(SavedInt("SpinDate"), c.spinDate);
        }
    }
}

// Second 0 is a real spin time and must not be taken for "never spun"; a date of 0 says that. Half
// a second after midnight the saved second is still 0, and an hour later 23 hours are left.
TEST_F(SpinCooldownTest, SpinAtMidnightStartsACooldownSeenAtTheNextOpening) {
    BootAt({2024, 3, 5, 0, 0, 0});
    SpinView* view = Push<SpinView>();
    D().advance(0.5);
    engine::RandomGenerator::getInstance().scriptInt(1, 8, {3});
    D().tapNode(view->spinButton);
    EXPECT_EQ(SavedInt("SpinDate"), 20240305);
    EXPECT_EQ(SavedInt("SpinTime"), 0);

    D().killAndRestart(3600);
    view = Push<SpinView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->spinState, State::CoolingDown);
    EXPECT_EQ(view->countdownLabel->getString(), "23:00:00");
}

TEST_F(SpinCooldownTest, CountdownTicksEverySecondAndBorrowsAcrossUnits) {
    // Spun at 00:00:00, opened at 22:59:00: 01:01:00 left.
    SpinView* view = OpenWith({2024, 3, 5, 22, 59, 0}, 20240305, 0);
    ASSERT_EQ(view->countdownLabel->getString(), "01:01:00");

    struct Tick {
        double after; // seconds since the previous row
        const char* shows;
    };
    // The waits add up to 3660 seconds, the whole 01:01:00. The first half second changes nothing,
    // the second completes a tick, and the 59 seconds take 01:00:58 to 00:59:59, borrowing from
    // both minutes and hours.
    const std::vector<Tick> ticks = {
        {0.5, "01:01:00"}, {0.5, "01:00:59"}, {1.0, "01:00:58"}, {59.0, "00:59:59"}, {3599.0, "00:00:00"}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.shows);
        D().advance(t.after);
        EXPECT_EQ(view->countdownLabel->getString(), t.shows);
    }
    // The last tick ended the cooldown.
    EXPECT_EQ(view->spinState, State::Available);
    EXPECT_FALSE(view->timePanel->isVisible());
    EXPECT_EQ(view->spinButton->getOpacity(), 255);
    EXPECT_EQ(SavedInt("SpinDate"), 0);
    EXPECT_EQ(SavedInt("SpinTime"), 0);
    // The timer has to be stopped as well, or it would go on ticking below zero.
    EXPECT_FALSE(view->isScheduled("SpinView::Timer"));
}

TEST_F(SpinCooldownTest, LastSecondEndsOnTheNextTickAndTheSpinWorksAgain) {
    SpinView* view = OpenWith({2024, 3, 5, 23, 59, 59}, 20240305, 0);
    ASSERT_EQ(view->countdownLabel->getString(), "00:00:01");
    D().advance(0.9);
    EXPECT_EQ(view->spinState, State::CoolingDown);
    D().tapNode(view->spinButton); // still cooling: nothing
    EXPECT_EQ(view->spinState, State::CoolingDown);
    // 1.1 seconds have now passed, so the one tick that was left has run and the clock has crossed
    // midnight into the 6th.
    D().advance(0.2);
    EXPECT_EQ(view->spinState, State::Available);
    EXPECT_EQ(view->countdownLabel->getString(), "00:00:00");

    engine::RandomGenerator::getInstance().scriptInt(1, 8, {6});
    D().tapNode(view->spinButton);
    EXPECT_EQ(view->spinState, State::Spinning);
    // The tap came after midnight: the new cooldown is the new day's.
    EXPECT_EQ(SavedInt("SpinDate"), 20240306);
}

TEST_F(SpinCooldownTest, ReopeningDuringTheCooldownRecomputesFromTheClock) {
    SpinView* view = OpenWith({2024, 3, 5, 16}, 20240305, 10 * 3600);
    D().advance(10.0);
    EXPECT_EQ(view->countdownLabel->getString(), "17:59:50");
    D().back();
    D().advance(0.5);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});

    // Takes the clock to about 18:00:10, which is 28810 seconds after the spin at 10:00 and leaves
    // 57590, shown as 15:59:50. Carrying on from the old label would show about 17:59:50.
    D().jumpClock(2 * 3600);
    view = Push<SpinView>();
    // 16:00:10.5 + 2 h: 12 hours and 9 seconds and a bit since the spin.
    EXPECT_EQ(view->countdownLabel->getString(), "15:59:50");
}

// Half an hour after a 23:00 spin 23:30:00 must be left. Judged by the UTC date it would already
// be the next day and the spin would be free.
TEST_F(SpinCooldownTest, LocalDateDecidesUnderAnotherTimeZone) {
    // 23:30 local on the 12th in New York is 04:30 UTC on the 13th: still the 12th for the game.
    SetZone("EST5EDT,M3.2.0,M11.1.0");
    // Opened after the zone is set, because the local opening time is turned into an epoch under
    // the zone in force at that moment.
    SpinView* view = OpenWith({2024, 1, 12, 23, 30}, 20240112, 23 * 3600);
    EXPECT_EQ(view->spinState, State::CoolingDown);
    EXPECT_EQ(view->countdownLabel->getString(), "23:30:00");
}

} // namespace
