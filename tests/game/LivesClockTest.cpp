// The lives refill clock of the level map (one life every 30 minutes up to 5, counted from the
// period's start in saved progress on the wall clock) and the free-diamonds payout.
#include "LevelMapFixture.h"

#include "engine/nodes/Sprite.h"
#include "engine/services/WallClock.h"
#include "engine/widgets/PageView.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::testkit::BootOptions;
using engine::testkit::Driver;

constexpr int kPeriod = 1800;

class LivesClockTest : public LevelMapTest {
protected:
    // Boots at a local time of day and leaves the loading screen running underneath the tests' maps.
    Driver& BootAt(int hour, int minute, int second = 0) {
        BootOptions options;
        options.clockStart = Driver::epochOfLocal(2024, 3, 5, hour, minute, second);
        return Boot(options);
    }
    static std::int64_t Now() { return engine::WallClock::getInstance().now(); }
    static int Lives() { return Store().getIntegerForKey("Life"); }
    static bool Running() { return Store().getBoolForKey("isrunning"); }
    static std::int64_t SaveTime() { return Store().getIntegerForKey("SaveTime"); }
    bool TimerRuns() { return Map()->isScheduled("LevelScreen::Timer"); }
    // Three keys put every side button on screen.
    LevelScreen* ShowLevelPage() {
        SetKeys(3);
        HintsSeen();
        return ShowLevels(1);
    }
};

TEST_F(LivesClockTest, EnteringTheMapCatchesUpOnTheLivesEarnedMeanwhile) {
    struct Case {
        const char* name;
        int lives;
        bool running;
        // Start of the period: seconds before now, or a second of the day as older saves wrote it.
        std::int64_t agoSeconds;
        int legacySecondOfDay; // >= 0: stored as this second of the day instead
        int livesAfter;
        const char* clock;
        bool runningAfter;
    };
    // Now is 10:30:00 local time.
    const std::vector<Case> cases = {
        {"full", 5, false, 0, -1, 5, "FULL", false},
        {"full with a stale period", 5, true, 600, -1, 5, "FULL", false},
        {"no period yet", 4, false, 0, -1, 4, "30:00", true},
        {"just started", 4, true, 0, -1, 4, "30:00", true},
        {"ten minutes", 4, true, 600, -1, 4, "20:00", true},
        {"two periods and five minutes", 2, true, 3900, -1, 4, "25:00", true},
        {"fills up", 3, true, 3900, -1, 5, "FULL", false},
        {"three days away", 0, true, 3 * 86400, -1, 5, "FULL", false},
        {"clock moved back", 3, true, -900, -1, 3, "30:00", true},
        {"older save, same day", 3, true, 0, 10 * 3600 + 20 * 60, 3, "20:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootAt(10, 30);
        SetLives(c.lives);
        const std::int64_t now = Now();
        if (c.running)
            SetRefillPeriod(true, c.legacySecondOfDay >= 0 ? c.legacySecondOfDay : now - c.agoSeconds);
        LevelScreen* map = ShowTrucks();
        EXPECT_EQ(Lives(), c.livesAfter);
        EXPECT_EQ(Text(map->livesLabel), std::to_string(c.livesAfter));
        EXPECT_EQ(Text(map->clockLabel), c.clock);
        EXPECT_EQ(Running(), c.runningAfter);
        EXPECT_EQ(TimerRuns(), c.livesAfter < 5);
        if (!c.runningAfter) {
            EXPECT_EQ(SaveTime(), 0);
        }
    }
}

TEST_F(LivesClockTest, PeriodStartReadsEpochSecondsAndOlderSecondsOfTheDay) {
    BootAt(0, 10);
    const std::int64_t now = Now();
    const std::int64_t midnight = now - 600;
    EXPECT_EQ(LevelScreen::PeriodStart(now - 100, now), now - 100);
    // A period that started at 00:00:00 is still a period.
    EXPECT_EQ(LevelScreen::PeriodStart(0, now), midnight);
    EXPECT_EQ(LevelScreen::PeriodStart(300, now), midnight + 300);
    // Later in the day than now: it was yesterday.
    EXPECT_EQ(LevelScreen::PeriodStart(23 * 3600 + 50 * 60, now), midnight - 600);
    // Moved on past the end of the day by refills late in the day.
    EXPECT_EQ(LevelScreen::PeriodStart(86400 + 120, now), midnight + 120);
}

TEST_F(LivesClockTest, APeriodOfAnOlderSaveRunsAcrossMidnight) {
    // Started at 23:50 as a second of the day; it is now 00:10.
    BootAt(0, 10);
    SetLives(3);
    SetRefillPeriod(true, 23 * 3600 + 50 * 60);
    LevelScreen* map = ShowTrucks();
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(Text(map->clockLabel), "10:00");
    // Rewritten as the epoch second it stands for.
    EXPECT_EQ(SaveTime(), Now() - 20 * 60);
}

TEST_F(LivesClockTest, ThePeriodCountsDownOnScreenAndRefillsTheFifthLife) {
    BootAt(9, 0);
    SetLives(4);
    LevelScreen* map = ShowTrucks();
    const std::int64_t start = Now();
    EXPECT_EQ(SaveTime(), start);
    EXPECT_EQ(Text(map->clockLabel), "30:00");
    D().advance(1.0);
    EXPECT_EQ(Text(map->clockLabel), "29:59");
    EXPECT_EQ(Text(map->popupLayer->energyTimerLabel), "29:59");
    D().advance(kPeriod - 1.0);
    EXPECT_EQ(Text(map->clockLabel), "00:00");
    EXPECT_EQ(Lives(), 4);
    D().advance(1.0);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Text(map->livesLabel), "5");
    EXPECT_EQ(Text(map->clockLabel), "FULL");
    EXPECT_FALSE(TimerRuns());
    EXPECT_FALSE(Running());
    EXPECT_EQ(SaveTime(), 0);
    EXPECT_EQ(map->popupLayer->energyVideoButton->getOpacity(), 200);
    EXPECT_EQ(map->popupLayer->energyRefillButton->getOpacity(), 200);
}

TEST_F(LivesClockTest, AnotherLifeStartsTheNextPeriodOnTheSpot) {
    BootAt(9, 0);
    SetLives(2);
    SetRefillPeriod(true, Now() - kPeriod + 3);
    LevelScreen* map = ShowTrucks();
    EXPECT_EQ(Text(map->clockLabel), "00:03");
    D().advance(4.0);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(Text(map->livesLabel), "3");
    D().advance(1.0);
    EXPECT_EQ(Text(map->clockLabel), "29:59");
    EXPECT_TRUE(Running());
}

TEST_F(LivesClockTest, TheClockCatchesUpAcrossARestart) {
    BootAt(20, 0);
    SetLives(3);
    ShowTrucks();
    const std::int64_t start = SaveTime();
    ASSERT_EQ(start, Now());
    // Away for 40 minutes: one life, and ten minutes of the next period gone.
    ASSERT_TRUE(D().killAndRestart(40 * 60));
    LevelScreen* map = ShowTrucks();
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(SaveTime(), start + kPeriod);
    const int elapsed = static_cast<int>(Now() - start - kPeriod);
    const int remaining = kPeriod - elapsed;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2d:%.2d", remaining / 60, remaining % 60);
    EXPECT_EQ(Text(map->clockLabel), expected);
}

TEST_F(LivesClockTest, APushedScreenForAnHourCannotGiveASixthLife) {
    BootAt(12, 0);
    SetLives(4);
    SetKeys(3);
    HintsSeen();
    SetRefillPeriod(true, Now() - kPeriod + 5);
    LevelScreen* map = ShowLevels(1);
    ASSERT_EQ(Text(map->clockLabel), "00:05");
    ASSERT_TRUE(TimerRuns());

    ASSERT_TRUE(D().tapNode(map->sideButtons[LevelScreen::Shop]));
    D().advance(1.0);
    ASSERT_EQ(ScreenType(), "Purchase");
    D().jumpClock(3600);
    D().advance(2.0);
    D().back();
    D().advance(0.5);
    ASSERT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Text(map->clockLabel), "FULL");
    EXPECT_FALSE(TimerRuns());
    D().advance(40.0);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Text(map->livesLabel), "5");
    EXPECT_FALSE(Running());
}

TEST_F(LivesClockTest, TenMinutesInTheShopShowOnTheClockWhenItPops) {
    BootAt(12, 0);
    SetLives(3);
    SetKeys(3);
    HintsSeen();
    LevelScreen* map = ShowLevels(1);
    ASSERT_EQ(Text(map->clockLabel), "30:00");
    ASSERT_TRUE(D().tapNode(map->coinsPanel));
    D().advance(1.0);
    ASSERT_EQ(ScreenType(), "Purchase");
    D().advance(600.0 - 1.0);
    D().back();
    D().advance(0.25);
    ASSERT_EQ(ScreenType(), "LevelScreen");
    // Recomputed from the period's start on the wall clock when the map came back.
    const std::string clock = Text(map->clockLabel);
    const int shown = std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2));
    EXPECT_EQ(shown, kPeriod - static_cast<int>(Now() - SaveTime())) << clock;
    EXPECT_NEAR(shown, kPeriod - 600, 1) << clock;
    EXPECT_EQ(Lives(), 3);
}

TEST_F(LivesClockTest, LivesWonInTheEnergyPopupShowOnTheMap) {
    BootAt(12, 0);
    SetLives(3);
    LevelScreen* map = ShowLevelPage();
    PopupManager* popups = map->popupLayer;

    // A video's life.
    popups->ShowEnergyPop();
    D().advance(1.0);
    ASSERT_TRUE(D().tapNode(popups->energyVideoButton));
    D().advance(1.0);
    const std::string clockBefore = Text(map->clockLabel);
    D().fireNative("reward-completed");
    D().fireNative("reward-closed");
    D().advanceFrames(2);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(Text(map->livesLabel), "4");
    EXPECT_EQ(popups->energyPopup->getOpacity(), 255);
    EXPECT_TRUE(TimerRuns());
    D().advance(1.0);
    EXPECT_NE(Text(map->clockLabel), "FULL");
    EXPECT_NE(Text(map->clockLabel), clockBefore); // still counting down

    // Diamonds fill the lives.
    Store().setIntegerForKey("TotalDiamonds", 500);
    ASSERT_TRUE(D().tapNode(popups->energyRefillButton));
    D().advance(1.0);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Text(map->livesLabel), "5");
    EXPECT_EQ(Text(map->clockLabel), "FULL");
    EXPECT_FALSE(TimerRuns());
    EXPECT_FALSE(Running());
}

TEST_F(LivesClockTest, FreeDiamondsArePaidWhenTheVideoCompletes) {
    Driver& d = BootAt(12, 0);
    LevelScreen* map = ShowLevelPage();
    const int before = Store().getIntegerForKey("TotalDiamonds");
    ASSERT_TRUE(d.tapNode(map->sideButtons[LevelScreen::FreeDiamonds]));
    d.advance(1.5);
    PopupManager* popups = map->popupLayer;
    ASSERT_EQ(popups->popupType, PopupType::FreeDiamonds);
    ASSERT_TRUE(popups->popupOpen);
    ASSERT_TRUE(map->touchLock);
    ASSERT_TRUE(d.tapNode(ChildByImage(popups->freeDiamondsPopup, "FP_Pop_Get.png")));
    d.advance(1.0);

    d.fireNative("reward-completed");
    d.fireNative("reward-closed");
    d.advanceFrames(1);
    // Booked at once.
    EXPECT_EQ(Store().getIntegerForKey("TotalDiamonds"), before + 3);
    EXPECT_FALSE(IS_REWARD_COMPLTED);
    EXPECT_FALSE(IS_REWARD_CLOSED);
    EXPECT_EQ(Text(map->diamondsLabel), std::to_string(before));
    d.advance(0.5);
    EXPECT_FALSE(popups->popupOpen);
    EXPECT_EQ(popups->popupType, PopupType::None);
    EXPECT_EQ(popups->freeDiamondsPopup->getTag(), PopupTagState::Closed);
    EXPECT_EQ(d.findAll(engine::testkit::byImage("Cmn_EffectD.png")).size(), 3u);
    d.advance(0.85);
    EXPECT_EQ(Text(map->diamondsLabel), std::to_string(before + 3));
    EXPECT_FALSE(map->touchLock);
    EXPECT_TRUE(map->pageView->isEnabled());
    EXPECT_EQ(d.findByImage("Cmn_EffectD.png"), nullptr);

    // A second pair of flags with the popup closed pays nothing here.
    IS_REWARD_COMPLTED = true;
    IS_REWARD_CLOSED = true;
    d.advance(1.0);
    EXPECT_EQ(Store().getIntegerForKey("TotalDiamonds"), before + 3);
}

TEST_F(LivesClockTest, FreeDiamondsSurviveALeaveDuringTheFlight) {
    Driver& d = BootAt(12, 0);
    LevelScreen* map = ShowLevelPage();
    const int before = Store().getIntegerForKey("TotalDiamonds");
    ASSERT_TRUE(d.tapNode(map->sideButtons[LevelScreen::FreeDiamonds]));
    d.advance(1.5);
    d.fireNative("reward-completed");
    d.fireNative("reward-closed");
    d.advanceFrames(1);
    ShowTrucks();
    d.advance(2.0);
    EXPECT_EQ(Store().getIntegerForKey("TotalDiamonds"), before + 3);
    EXPECT_EQ(Text(Map()->diamondsLabel), std::to_string(before + 3));
}

// The nights the clocks change in Berlin (2026-03-29: 02:00 CET jumps to 03:00 CEST, the hour
// 02:00-03:00 is skipped; 2026-10-25: 03:00 CEST falls back to 02:00 CET, that hour is repeated).
// Lives are counted in real time (epoch seconds), so the skipped hour gives no life and the
// repeated one gives its two: what the wall clock reads does not matter. An older save's second of
// the day is read on that day's own clock (the day has 23 or 25 hours).
TEST_F(LivesClockTest, LivesCountRealTimeOnTheNightsTheClocksChange) {
    const char* const oldZone = std::getenv("TZ");
    const std::string restore = oldZone ? oldZone : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    struct Case {
        const char* name;
        std::int64_t now;   // epoch
        std::int64_t start; // period start: epoch, or an older save's second of the day
        int livesAfter;
        const char* clock;
    };
    constexpr std::int64_t kSpringChange = 1774746000; // 2026-03-29 01:00 UTC
    constexpr std::int64_t kAutumnChange = 1792890000; // 2026-10-25 01:00 UTC
    const std::vector<Case> cases = {
        // 01:40 CET to 03:40 CEST reads two hours, one has passed: two periods.
        {"across the skipped hour", kSpringChange + 2400, kSpringChange - 1200, 3, "30:00"},
        // 02:40 CEST to the second 02:40 (CET) reads no time, an hour has passed: two periods.
        {"across the repeated hour", kAutumnChange + 2400, kAutumnChange - 1200, 3, "30:00"},
        // An older save's 01:40 on the 23-hour day, now 03:40 CEST: one real hour.
        {"older save before the skipped hour", kSpringChange + 2400, 6000, 3, "30:00"},
        // An older save's 01:50 (CEST) on the 25-hour day, now the second 02:40 (CET): the clock
        // reads 50 minutes, 1 h 50 min have passed: three periods and 20 minutes of the fourth.
        {"older save across the repeated hour", kAutumnChange + 2400, 6600, 4, "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootOptions options;
        options.clockStart = static_cast<double>(c.now);
        Boot(options);
        SetLives(1);
        SetRefillPeriod(true, c.start);
        LevelScreen* map = ShowTrucks();
        EXPECT_EQ(Lives(), c.livesAfter);
        EXPECT_EQ(Text(map->clockLabel), c.clock);
    }
    if (oldZone)
        ::setenv("TZ", restore.c_str(), 1);
    else
        ::unsetenv("TZ");
}

} // namespace
