// The daily reward's track as built from saved progress and the clock: where the claim marker
// stands, which days look claimed, and the calendar-date test behind it.
#include "DailyFixture.h"

#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using DailyTrackTest = DailyTest;

// Boots once per row and compares the freshly built screen with it: the marker, the rays, and the
// image, check mark and label of all seven days. The screen is not left to settle, because nothing
// is tapped.
TEST_F(DailyTrackTest, SavedDayAndDateDecideTheMarker) {
    struct Case {
        const char* name;
        int claimDay; // kFirstRun: nothing saved
        const char* lastClaim;
        LocalMoment openAt;
        int markerDay; // 0: no marker
        int claimedDays;
    };
    // claimedDays is one less than the day after clamping to 1..8: a saved 99 reads as 8 and shows
    // 7 claimed days, a saved -7 reads as 1 and shows none. The marker stands at the clamped day
    // if the date has changed and the day is below 8.
    const std::vector<Case> cases = {
        {"first run", kFirstRun, "", {2024, 3, 5, 12}, 1, 0},
        {"claimed yesterday", 3, "2024-3-04", {2024, 3, 5, 12}, 3, 2},
        {"midnight opens the next claim", 3, "2024-3-04", {2024, 3, 5, 0, 0, 0}, 3, 2},
        {"last second of the claim's day", 3, "2024-3-04", {2024, 3, 4, 23, 59, 59}, 0, 2},
        {"stored 2024-3-05 is 5 March", 2, "2024-3-05", {2024, 3, 5, 23, 0}, 0, 1},
        {"zero-padded month reads too", 2, "2024-03-05", {2024, 3, 6, 1, 0}, 2, 1},
        {"a skipped week keeps the track", 4, "2024-3-05", {2024, 3, 15, 9}, 4, 3},
        {"across a year end", 5, "2024-12-31", {2025, 1, 1, 0, 0, 1}, 5, 4},
        {"malformed date counts as passed", 2, "yesterday", {2024, 3, 5, 12}, 2, 1},
        {"track done, same day", 8, "2024-3-05", {2024, 3, 5, 12}, 0, 7},
        {"track done, later day", 8, "2024-3-01", {2024, 3, 5, 12}, 0, 7},
        {"day below the track reads as 1", 0, "", {2024, 3, 5, 12}, 1, 0},
        {"negative day reads as 1", -7, "", {2024, 3, 5, 12}, 1, 0},
        {"day past the track reads as 8", 99, "2024-3-01", {2024, 3, 5, 12}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootDaily(c.openAt, c.claimDay, c.lastClaim);
        Purchase* daily = Open(false);
        ASSERT_NE(daily, nullptr);
        ASSERT_FALSE(daily->IsShop());
        // This uses the game's own clamp, so it cannot catch a wrong limit alone. The table's
        // markerDay and claimedDays are written out by hand and do that.
        const int expectedDay = c.claimDay == kFirstRun ? 1 : daily::ClampClaimDay(c.claimDay);
        EXPECT_EQ(daily->ClaimDay(), expectedDay);

        if (c.markerDay == 0) {
            EXPECT_FALSE(MarkerShown());
        } else {
            ASSERT_TRUE(MarkerShown());
            const engine::Sprite* item = N().dayItems[static_cast<std::size_t>(c.markerDay - 1)];
            // The marker's place is derived from the day's item, 80 units lower in y, so it has to
            // follow when an item moves.
            EXPECT_EQ(N().claimMarker->getPosition(),
                      engine::Vec2(item->getPositionX(), item->getPositionY() - 80.0f));
        }
        // Rays turn behind the day to claim; none once the track is done.
        if (expectedDay == 8) {
            EXPECT_EQ(N().rays, nullptr);
        } else {
            ASSERT_NE(N().rays, nullptr);
            EXPECT_EQ(N().rays->getParent(), N().dayItems[static_cast<std::size_t>(expectedDay - 1)]);
            // The rays hang on the next day's item even if that day cannot be claimed yet; they
            // are just hidden. With day 3 saved and claimed today, they sit invisibly on item 3.
            EXPECT_EQ(N().rays->isVisible(), c.markerDay != 0);
        }
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE(day);
            const bool claimed = day <= c.claimedDays;
            EXPECT_EQ(MarkerDayImage(day), claimed ? "DR_RewadItemO.png" : "DR_RewadItemD.png");
            EXPECT_EQ(N().checkMarks[static_cast<std::size_t>(day - 1)]->isVisible(), claimed);
            const engine::Label* label = N().dayLabels[static_cast<std::size_t>(day - 1)];
            EXPECT_EQ(label->getString(), "Day " + std::to_string(day));
            // The red channel is enough to tell the two outline colours apart: 177 for a claimed
            // day, 85 for an open one.
            EXPECT_EQ(label->getOutlineColor().r, claimed ? 177 : 85);
        }
    }
}

TEST_F(DailyTrackTest, DateTestComparesLocalCalendarDatesThroughDaylightSaving) {
    // New York: summer time from 10 March 2024 02:00 to 3 November 2024 02:00.
    struct Case {
        const char* name;
        const char* lastClaim;
        LocalMoment wall; // the local wall-clock reading
        int utcOffset;    // of that reading
        bool passed;
    };
    // The offset picks the instant where the wall reading is ambiguous: 01:30 on 3 November comes
    // first at -4 and again at -5. Midnight on 11 March comes only 23 hours after the one before,
    // so a test that waited for 86400 seconds would open the claim an hour late.
    const std::vector<Case> cases = {
        {"summer: just after midnight", "2024-7-01", {2024, 7, 2, 0, 0, 30}, -4, true},
        {"summer: last second of the day", "2024-7-01", {2024, 7, 1, 23, 59, 59}, -4, false},
        {"23-hour day: its midnight", "2024-3-09", {2024, 3, 10, 0, 0, 0}, -5, true},
        {"day after the 23-hour day", "2024-3-10", {2024, 3, 11, 0, 0, 0}, -4, true},
        {"late on the 23-hour day", "2024-3-10", {2024, 3, 10, 23, 59, 59}, -4, false},
        {"25-hour day: its midnight", "2024-11-02", {2024, 11, 3, 0, 0, 0}, -4, true},
        {"25-hour day: the second 01:30", "2024-11-03", {2024, 11, 3, 1, 30}, -5, false},
        {"after the 25-hour day", "2024-11-03", {2024, 11, 4, 0, 0, 0}, -5, true},
        {"winter", "2024-1-15", {2024, 1, 15, 23, 59, 59}, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A POSIX zone rule: five hours west of UTC, with summer time from the second Sunday in
        // March to the first Sunday in November, changing at 02:00 by default.
        SetZone("EST5EDT,M3.2.0,M11.1.0");
        BootDailyAtEpoch(EpochAtOffset(c.wall, c.utcOffset), 2, c.lastClaim);
        EXPECT_EQ(Purchase::hasDayPassed(c.lastClaim), c.passed);
        // With day 2 saved the track is not done, so the marker depends on the date alone and must
        // agree with hasDayPassed.
        Open(false);
        EXPECT_EQ(MarkerShown(), c.passed);
    }
}

TEST_F(DailyTrackTest, DayTableValuesAndKinds) {
    struct Day {
        int value;
        daily::Kind kind;
        const char* popup;
    };
    // The popup image follows the kind and not the day: Pop1 for diamonds, Pop2 for coins, Pop3
    // for the booster. Days count from 1, so day 7 is at index 6.
    const Day days[] = {{2, daily::Diamonds, "CMN_Claim_Pop1.png"}, {30, daily::Coins, "CMN_Claim_Pop2.png"},
                        {5, daily::Diamonds, "CMN_Claim_Pop1.png"}, {50, daily::Coins, "CMN_Claim_Pop2.png"},
                        {7, daily::Diamonds, "CMN_Claim_Pop1.png"}, {100, daily::Coins, "CMN_Claim_Pop2.png"},
                        {1, daily::NoBurn, "CMN_Claim_Pop3.png"}};
    for (int day = 1; day <= 7; ++day) {
        const Day& d = days[day - 1];
        EXPECT_EQ(Purchase::GetItemValue(day), d.value) << day;
        EXPECT_EQ(daily::DayKind(day), d.kind) << day;
        EXPECT_STREQ(daily::PopupImage(daily::DayKind(day)), d.popup) << day;
    }
    // Day 8 is a valid saved state once the track is done, so a value of 0 there keeps it from
    // paying anything.
    for (int outside : {-1, 0, 8, 9, 1000}) EXPECT_EQ(Purchase::GetItemValue(outside), 0) << outside;
}

TEST_F(DailyTrackTest, LoginDateFileStaysInsideTheWritableFolder) {
    BootDaily({2024, 3, 5, 12}, 1, "");
    const std::filesystem::path folder = engine::FileUtils::getInstance().getWritablePath();
    ASSERT_FALSE(folder.empty());

    ASSERT_TRUE(Purchase::updateLastLoginDate("login.txt"));
    std::ifstream in(folder / "login.txt");
    std::stringstream text;
    text << in.rdbuf();
    // This file pads the month to two digits, unlike the saved "LoginDayTime", which reads
    // 2024-3-05 for the same day.
    EXPECT_EQ(text.str(), "2024-03-05");

    // The "../escaped.txt" name and the absolute path both lead to this file, so one check at the
    // end covers both. It lies next to the writable folder, not in it.
    const std::filesystem::path outside = folder.parent_path() / "escaped.txt";
    for (const std::string& bad :
         {std::string(""), std::string("."), std::string(".."), std::string("../escaped.txt"),
          std::string("sub/login.txt"), std::string("sub\\login.txt"), outside.string()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Purchase::updateLastLoginDate(bad));
    }
    // A false return alone would not show that nothing was written, so the disk is checked too,
    // including for a folder made on the way to a refused name.
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub"));
}

} // namespace
