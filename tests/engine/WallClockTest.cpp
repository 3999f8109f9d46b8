#include "engine/services/WallClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

using engine::LocalTime;
using engine::WallClock;

namespace {

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        WallClock::resetInstance();
    }
    void TearDown() override { WallClock::resetInstance(); }
    WallClock& clock() { return WallClock::getInstance(); }
};

constexpr std::int64_t kMarch5At0830 = 1709627400; // 2024-03-05 08:30:00 UTC, a Tuesday

TEST_F(WallClockTest, VirtualClockMovesOnlyWithFramesAndJumps) {
    EXPECT_EQ(clock().now(), WallClock::kDefaultStart);
    EXPECT_EQ(clock().localNow().weekday, 1) << "the default start is a Monday";

    for (int i = 0; i < 59; ++i) clock().advance(1.0 / 60);
    EXPECT_EQ(clock().now(), WallClock::kDefaultStart);
    clock().advance(1.0 / 60);
    EXPECT_EQ(clock().now(), WallClock::kDefaultStart + 1);

    // Thirty simulated minutes of frames land on the second.
    clock().setNow(static_cast<double>(kMarch5At0830));
    for (int i = 0; i < 30 * 60 * 60; ++i) clock().advance(1.0 / 60);
    EXPECT_EQ(clock().now(), kMarch5At0830 + 1800);

    clock().advance(-100);
    clock().advance(std::nan(""));
    EXPECT_EQ(clock().now(), kMarch5At0830 + 1800);
    clock().setNow(kMarch5At0830 + 3 * 86400.0); // the app was closed for three days
    EXPECT_EQ(clock().now(), kMarch5At0830 + 3 * 86400);
}

TEST_F(WallClockTest, SystemModeReadsTheSystemClock) {
    clock().setMode(WallClock::Mode::System);
    std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t now = clock().now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
    clock().advance(100000);
    EXPECT_LE(clock().now(), before + 5);
}

TEST_F(WallClockTest, LocalTimeFieldsAndSecondsOfDay) {
    LocalTime t = WallClock::toLocalTime(kMarch5At0830 + 15);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.hour, 8);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 15);
    EXPECT_EQ(t.weekday, 2);
    EXPECT_EQ(t.yearDay, 64);
    EXPECT_EQ(WallClock::secondsOfLocalDay(kMarch5At0830 + 15), 8 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(WallClock::fromLocalTime(t), kMarch5At0830 + 15);

    clock().setNow(static_cast<double>(kMarch5At0830));
    EXPECT_EQ(clock().secondsOfDay(), 30600);

    // Another zone, given as a rule so no zone database is needed.
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    EXPECT_EQ(WallClock::toLocalTime(kMarch5At0830).hour, 3);
    EXPECT_EQ(WallClock::secondsOfLocalDay(kMarch5At0830), 3 * 3600 + 30 * 60);
}

// Local readings in zones with daylight saving, on ordinary days and on the two nights a year the
// clocks change. The skipped hour (clocks go from 02:00 to 03:00) has no instant of its own: a
// reading in it is taken with the offset before the change, so 02:30 is 03:30 summer time. The
// repeated hour (03:00 summer time back to 02:00) has two instants for each reading: the first.
TEST_F(WallClockTest, LocalToEpochFollowsTheZonesDaylightSaving) {
    const struct {
        const char* zone;
        int year, month, day, hour, minute;
        std::int64_t epoch;
        int readsBackAsHour;
    } cases[] = {
        {"UTC", 2026, 7, 1, 10, 0, 1782900000, 10},
        {"Europe/Berlin", 2026, 7, 1, 10, 0, 1782900000 - 2 * 3600, 10},    // summer: UTC+2
        {"Europe/Berlin", 2026, 1, 15, 10, 0, 1768471200 - 3600, 10},       // winter: UTC+1
        {"Europe/Berlin", 2026, 3, 29, 1, 30, 1774746000 - 1800, 1},        // before the skipped hour
        {"Europe/Berlin", 2026, 3, 29, 2, 30, 1774746000 + 1800, 3},        // skipped: 03:30 CEST
        {"Europe/Berlin", 2026, 3, 29, 3, 30, 1774746000 + 1800, 3},        // the same instant
        {"Europe/Berlin", 2026, 10, 25, 2, 30, 1792888200, 2},              // repeated: the CEST one
        {"Europe/Berlin", 2026, 10, 25, 3, 30, 1792895400, 3},              // after it: CET
        {"America/New_York", 2026, 7, 1, 10, 0, 1782900000 + 4 * 3600, 10}, // summer: UTC-4
        {"America/New_York", 2026, 3, 8, 2, 30, 1772953200 + 1800, 3},      // skipped: 03:30 EDT
        {"America/New_York", 2026, 11, 1, 1, 30, 1793511000, 1},            // repeated: the EDT one
        {"EST5EDT,M3.2.0,M11.1.0", 2024, 7, 1, 0, 0, 1719792000 + 4 * 3600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
                     std::to_string(c.hour) + ":" + std::to_string(c.minute));
        ::setenv("TZ", c.zone, 1);
        LocalTime t;
        t.year = c.year;
        t.month = c.month;
        t.day = c.day;
        t.hour = c.hour;
        t.minute = c.minute;
        EXPECT_EQ(WallClock::fromLocalTime(t), c.epoch);
        const LocalTime back = WallClock::toLocalTime(c.epoch);
        EXPECT_EQ(back.hour, c.readsBackAsHour);
        EXPECT_EQ(back.minute, c.minute);
    }

    ::setenv("TZ", "Europe/Berlin", 1);
    LocalTime overflow;
    overflow.year = 2026;
    overflow.month = 6;
    overflow.day = 31; // normalised into July 1st
    overflow.hour = 10;
    EXPECT_EQ(WallClock::fromLocalTime(overflow), 1782900000 - 2 * 3600);
    overflow.month = 13; // January of the next year
    overflow.day = 1;
    EXPECT_EQ(WallClock::toLocalTime(WallClock::fromLocalTime(overflow)).year, 2027);
}

TEST_F(WallClockTest, DatesFormatAndParse) {
    LocalTime march5;
    march5.year = 2024;
    march5.month = 3;
    march5.day = 5;
    EXPECT_EQ(WallClock::formatDate(march5), "2024-03-05");
    EXPECT_EQ(WallClock::formatShortDate(march5), "2024-3-05");
    LocalTime dec25 = march5;
    dec25.month = 12;
    dec25.day = 25;
    EXPECT_EQ(WallClock::formatShortDate(dec25), "2024-12-25");

    const struct {
        const char* text;
        int year, month, day;
    } good[] = {{"2024-3-05", 2024, 3, 5},
                {"2024-3-5", 2024, 3, 5},
                {"2024-03-05", 2024, 3, 5},
                {"2024-12-31", 2024, 12, 31},
                {"2024-12-25 trailing", 2024, 12, 25}};
    for (const auto& g : good) {
        SCOPED_TRACE(g.text);
        auto parsed = WallClock::parseDate(g.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->year, g.year);
        EXPECT_EQ(parsed->month, g.month);
        EXPECT_EQ(parsed->day, g.day);
        EXPECT_EQ(parsed->hour + parsed->minute + parsed->second, 0);
    }
    for (const char* bad : {"", "hello", "2024-13-01", "2024-0-10", "2024-3", "2024/3/5", "2024-3-32"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WallClock::parseDate(bad).has_value());
    }

    // A date written with the short format reads back as midnight of that day.
    auto back = WallClock::parseDate(WallClock::formatShortDate(march5));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(WallClock::fromLocalTime(*back), kMarch5At0830 - 8 * 3600 - 30 * 60);
}

} // namespace
