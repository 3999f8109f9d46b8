// The date-driven screens on the nights the clocks change. In Berlin summer time starts on
// 2026-03-29 (02:00 CET jumps to 03:00 CEST: the hour 02:00-03:00 is skipped, that day has 23
// hours) and ends on 2026-10-25 (03:00 CEST falls back to 02:00 CET: the hour 02:00-03:00 comes
// twice, that day has 25 hours); New York changes on 2026-03-08 and 2026-11-01 at its own 02:00.
// A reading in the skipped hour stands for the same reading an hour later (02:30 is 03:30);
// a reading in the repeated hour is the first pass unless the test picks the offset.
#include "DailyFixture.h"

#include "engine/nodes/Label.h"
#include "meta/SpinView.h"

#include <string>
#include <vector>

namespace {

class DaylightSavingTest : public DailyTest {};

// The daily reward follows the local date: a day of 23 or 25 hours is one day.
TEST_F(DaylightSavingTest, TheDailyRewardDayChangesAtLocalMidnight) {
    struct Case {
        const char* name;
        const char* zone;
        const char* lastClaim;
        LocalMoment wall;
        int utcOffset; // hours east of UTC of that reading
        bool passed;
    };
    const std::vector<Case> cases = {
        {"Berlin, 23-hour day: just after its midnight",
         "Europe/Berlin",
         "2026-3-28",
         {2026, 3, 29, 0, 0, 30},
         1,
         true},
        {"Berlin, 23-hour day: right after the skipped hour",
         "Europe/Berlin",
         "2026-3-29",
         {2026, 3, 29, 3, 0, 0},
         2,
         false},
        {"Berlin, 25-hour day: the second 02:30",
         "Europe/Berlin",
         "2026-10-25",
         {2026, 10, 25, 2, 30},
         1,
         false},
        {"Berlin, 25-hour day: its last second",
         "Europe/Berlin",
         "2026-10-25",
         {2026, 10, 25, 23, 59, 59},
         1,
         false},
        {"Berlin, after the 25-hour day", "Europe/Berlin", "2026-10-25", {2026, 10, 26, 0, 0, 0}, 1, true},
        {"New York, 23-hour day", "America/New_York", "2026-3-7", {2026, 3, 8, 3, 30}, -4, true},
        {"New York, the second 01:30", "America/New_York", "2026-11-1", {2026, 11, 1, 1, 30}, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetZone(c.zone);
        BootDailyAtEpoch(EpochAtOffset(c.wall, c.utcOffset), 2, c.lastClaim);
        EXPECT_EQ(Purchase::hasDayPassed(c.lastClaim), c.passed);
        Open(false);
        EXPECT_EQ(MarkerShown(), c.passed);
    }
}

// The lucky spin's cooldown counts readings of the local clock, not elapsed time: after a spin
// at 01:00 the countdown at 04:00 shows three hours gone, whether two (the skipped hour) or four
// (the repeated hour) have passed. It ends at local midnight either way.
TEST_F(DaylightSavingTest, TheSpinCooldownCountsTheLocalClocksReadings) {
    struct Case {
        const char* name;
        const char* zone;
        int spinDate;
        LocalMoment openAt;
        const char* countdown;
    };
    const std::vector<Case> cases = {
        {"Berlin, across the skipped hour", "Europe/Berlin", 20260329, {2026, 3, 29, 4}, "21:00:00"},
        {"Berlin, across the repeated hour", "Europe/Berlin", 20261025, {2026, 10, 25, 4}, "21:00:00"},
        {"New York, across the skipped hour", "America/New_York", 20260308, {2026, 3, 8, 4}, "21:00:00"},
        {"New York, across the repeated hour", "America/New_York", 20261101, {2026, 11, 1, 4}, "21:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetZone(c.zone);
        BootAt(c.openAt, [&c] {
            Store().setIntegerForKey("SpinDate", c.spinDate);
            Store().setIntegerForKey("SpinTime", 3600);
        });
        SpinView* view = Push<SpinView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->spinState, SpinView::SpinState::CoolingDown);
        EXPECT_EQ(view->countdownLabel->getString(), c.countdown);
    }
    // The next local day the spin is back, after 23 or 25 hours.
    SetZone("Europe/Berlin");
    BootAt({2026, 10, 26, 0, 0, 1}, [] {
        Store().setIntegerForKey("SpinDate", 20261025);
        Store().setIntegerForKey("SpinTime", 3600);
    });
    EXPECT_EQ(Push<SpinView>()->spinState, SpinView::SpinState::Available);
}

// The first run's login day is the local weekday, also when it starts in the skipped or the
// repeated hour (both nights fall on a Sunday, weekday 0).
TEST_F(DaylightSavingTest, TheFirstRunsLoginDayIsTheLocalWeekday) {
    const struct {
        const char* zone;
        LocalMoment at;
    } cases[] = {{"Europe/Berlin", {2026, 3, 29, 2, 30}},
                 {"Europe/Berlin", {2026, 10, 25, 2, 30}},
                 {"America/New_York", {2026, 11, 1, 1, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        SetZone(c.zone);
        BootAt(c.at);
        EXPECT_EQ(SavedInt("LoginDay"), 0);
    }
}

} // namespace
