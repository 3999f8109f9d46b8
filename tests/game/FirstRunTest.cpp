/*
 * Checks how a new game's store is seeded: which values it gets, when seeding runs again, and what
 * is left when a start is killed partway. SeedFirstRunIfNeeded reads the "isonce" marker in
 * Store() to decide whether to run, and takes the login weekday from the virtual WallClock in the
 * process's time zone. Restart() shows what has reached the disk, so several tests compare the
 * store on both sides of it. Tests that need a fresh store per case call SetUp() again themselves.
 */
#include "foundation/FirstRun.h"
#include "engine/services/WallClock.h"
#include "foundation/Storage.h"
#include "tests/engine/FileLayers.h"
#include "tests/game/SavedProgressFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using engine::SettingsMap;
using engine::SettingValue;
using engine::WallClock;

// Sets the process's time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied because the pointer from getenv may no longer be valid once
        // setenv changes the variable.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // A variable that was not set before is removed, not set to an empty string, which the C
    // library would treat differently. tzset makes the library read the change.
    ~ScopedTimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

// The complete expected store, not a selection: tests compare whole maps, so a missing key, an
// extra key or a value of another type fails as well.
SettingsMap FirstRunValues(int weekday) {
    return {
        {"isonce", SettingValue(1)},           {"Life", SettingValue(5)},
        {"TotalCoins", SettingValue(100)},     {"TotalDiamonds", SettingValue(50)},
        {"UnlockTruck", SettingValue(2)},      {"BoostAdCustomer", SettingValue(1)},
        {"BoostAdTime", SettingValue(1)},      {"BoostDoubleCoin", SettingValue(2)},
        {"BoostInstaCook", SettingValue(2)},   {"BoostNoBurn", SettingValue(2)},
        {"BoostAutoServe", SettingValue(2)},   {"BoostCupCake", SettingValue(2)},
        {"BoostExtChance", SettingValue(1)},   {"BoostSecondChance", SettingValue(1)},
        {"LoginDay", SettingValue(weekday)},   {"ClaimDay", SettingValue(1)},
        {"HINT_UPGRADE", SettingValue(false)}, {"HINT_BOOST1", SettingValue(false)},
        {"HINT_BOOST2", SettingValue(false)},  {"HINT_BOOST3", SettingValue(false)},
        {"HINT_SHOP", SettingValue(false)},    {"HINT_DAILY", SettingValue(false)},
        {"HINT_SPIN", SettingValue(false)},    {"HINT_ACHIVE", SettingValue(false)},
    };
}

class FirstRunTest : public SavedProgressTest {
protected:
    void SetUp() override {
        SavedProgressTest::SetUp();
        // A new clock starts at its default time, so a test that moved the time does not affect
        // the next one or the next case.
        WallClock::resetInstance();
    }
    void TearDown() override {
        WallClock::resetInstance();
        SavedProgressTest::TearDown();
    }
    // As a member it is set before SetUp and put back after TearDown, so each test runs in UTC
    // unless it sets another zone. There the default start is a Monday, weekday 1.
    ScopedTimeZone tz_{"UTC0"};
};

// The login weekday is the local one of the wall clock's (virtual) time.
TEST_F(FirstRunTest, AFreshStoreIsSeededWithExactlyTheFirstRunValues) {
    struct Case {
        const char* tz;
        std::int64_t now;
        int weekday;
    };
    // In these zone strings a positive number lies west of UTC. EST5 turns Monday 00:00 into
    // Sunday 19:00, and JST-9 turns Monday 15:00 into Tuesday 00:00.
    const Case cases[] = {
        {"UTC0", WallClock::kDefaultStart, 1},              // Monday 2024-01-01 00:00 UTC
        {"EST5", WallClock::kDefaultStart, 0},              // still Sunday evening there
        {"JST-9", WallClock::kDefaultStart + 15 * 3600, 2}, // already Tuesday there
        {"UTC0", WallClock::kDefaultStart + 5 * 86400, 6},  // Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " at " + std::to_string(c.now));
        SetUp();
        // Lives for one case only and then puts the fixture's UTC back.
        ScopedTimeZone tz(c.tz);
        WallClock::getInstance().setNow(static_cast<double>(c.now));

        EXPECT_FALSE(IsFirstRunDone());
        EXPECT_TRUE(SeedFirstRunIfNeeded());
        EXPECT_TRUE(IsFirstRunDone());
        EXPECT_EQ(Store().values(), FirstRunValues(c.weekday));

        Restart();
        EXPECT_EQ(Store().values(), FirstRunValues(c.weekday)) << "not flushed";
        EXPECT_EQ(Storage::GetBoostNoBurn(), 2);
    }
}

TEST_F(FirstRunTest, ALaterStartChangesNothing) {
    ASSERT_TRUE(SeedFirstRunIfNeeded());
    // Spending moves the balances off their first-run values, 100 - 70 = 30 coins and 2 - 1 = 1
    // booster, so a second seeding would show.
    Storage::RemoveCoins(70);
    Storage::RemoveBoostNoBurn();
    const SettingsMap before = Store().values();
    const std::string file = SavedFile();

    for (int start = 0; start < 2; ++start) {
        Restart();
        // If a later start wrote "LoginDay" again, the new weekday would make the comparison below
        // fail.
        WallClock::getInstance().advance(86400); // another weekday
        EXPECT_FALSE(SeedFirstRunIfNeeded());
        EXPECT_EQ(Store().values(), before);
        EXPECT_EQ(SavedFile(), file);
    }
    EXPECT_EQ(Storage::GetTotalCoin(), 30);
    EXPECT_EQ(Storage::GetBoostNoBurn(), 1);
}

TEST_F(FirstRunTest, TheMarkerIsReadAsABool) {
    struct Case {
        const char* what;
        SettingValue marker;
        bool seeds;
    };
    const Case cases[] = {
        {"integer 1", SettingValue(1), false},
        {"any non-zero integer", SettingValue(7), false},
        {"bool true", SettingValue(true), false},
        {"integer 0", SettingValue(0), true},
        {"bool false", SettingValue(false), true},
        {"a string reads false", SettingValue(std::string("1")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The marker is stored through the setter of its own type, because the test is about how
        // each stored type reads as a bool. The constexpr branches keep a string from being
        // compiled against the integer and bool setters.
        std::visit(
            [](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>)
                    Store().setIntegerForKey("isonce", v);
                else if constexpr (std::is_same_v<V, bool>)
                    Store().setBoolForKey("isonce", v);
                else
                    Store().setStringForKey("isonce", v);
            },
            c.marker);

        EXPECT_EQ(SeedFirstRunIfNeeded(), c.seeds);
        // Without seeding, "Life" was never stored and reads as 0, so 5 shows that the seeding
        // really ran.
        EXPECT_EQ(Storage::GetTotalLife(), c.seeds ? 5 : 0);
        if (c.seeds) {
            EXPECT_EQ(Store().getIntegerForKey("isonce"), 1);
        }
    }
}

// Without the marker the store is seeded again: plain values are set anew, boosters are added.
TEST_F(FirstRunTest, ReseedingAddsBoostersOnTopOfWhatIsStored) {
    Store().setIntegerForKey("BoostNoBurn", 3);
    Store().setIntegerForKey("TotalCoins", 999);
    Store().setIntegerForKey("Life", 1);

    EXPECT_TRUE(SeedFirstRunIfNeeded());
    // The 3 stored boosters plus the 2 of the first run give 5, while 999 coins are replaced by
    // 100 and 1 life by 5.
    EXPECT_EQ(Storage::GetBoostNoBurn(), 5);
    EXPECT_EQ(Storage::GetBoostTimer(), 1);
    EXPECT_EQ(Storage::GetTotalCoin(), 100);
    EXPECT_EQ(Storage::GetTotalLife(), 5);
}

// A first start killed before each file operation of the seeding in turn (kills at launch, as a
// new player may do, repeated): every later start ends with the first-run values exactly, each
// booster granted once.
TEST_F(FirstRunTest, AFirstStartKilledAtAnyOfItsWritesGrantsEverythingExactlyOnce) {
    bool seeded = false;
    // Moves the kill one file operation further each round until a seeding gets through without
    // reaching it. The limit of 10 stops the loop if that never happens.
    for (std::size_t killAt = 0; !seeded; ++killAt) {
        SCOPED_TRACE("killed at operation " + std::to_string(killAt));
        ASSERT_LT(killAt, 10u);
        SetUp();
        // Every earlier kill point first, one start each, then this one.
        for (std::size_t earlier = 0; earlier <= killAt; ++earlier) {
            // Each pass seeds over whatever the previous kill left behind, with no cleanup
            // between. SeedFirstRunIfNeeded must return true each time, since no interrupted start
            // may leave the marker set.
            auto layer = std::make_shared<KillingFileLayer>(earlier);
            Store().setFileLayer(layer);
            // The long delay keeps a delayed write out of the way, so the operations counted are
            // those of the seeding itself.
            Store().setSyncDelay(std::chrono::hours(1));
            EXPECT_TRUE(SeedFirstRunIfNeeded()) << "nothing of an interrupted seeding may count as done";
            seeded = !layer->killed();
            Store().setFileLayer(nullptr);
        }
        Restart();
        EXPECT_EQ(IsFirstRunDone(), seeded);
        if (!seeded) {
            EXPECT_TRUE(Store().values().empty()) << "no half seeding on disk";
            EXPECT_TRUE(SeedFirstRunIfNeeded());
            Restart();
        }
        // An exact comparison: even after several interrupted starts a booster such as
        // "BoostNoBurn" must be 2 and not 4.
        EXPECT_EQ(Store().values(), FirstRunValues(1));
        EXPECT_FALSE(SeedFirstRunIfNeeded());
    }
}

// A first start killed after any step (the values not yet flushed are lost) leaves no marker on
// disk, so the next start seeds again and ends with every first-run value in place.
TEST_F(FirstRunTest, AStartKilledWhileSeedingSeedsAgainNextTime) {
    const auto steps = FirstRunSteps();
    const SettingsMap expected = FirstRunValues(1);
    // Runs the steps by hand and stops at least one short of the full list, so the last step is
    // never among those done before the kill.
    for (std::size_t done = 0; done < steps.size(); ++done) {
        SCOPED_TRACE("killed after " + std::to_string(done) + " steps" +
                     (done ? std::string(", the last \"") + std::string(steps[done - 1].what) + "\"" : ""));
        SetUp();
        for (std::size_t i = 0; i < done; ++i) steps[i].run();

        Restart();
        EXPECT_FALSE(IsFirstRunDone()) << "half-seeded store marked as seeded";
        EXPECT_TRUE(SeedFirstRunIfNeeded());

        Restart();
        EXPECT_TRUE(IsFirstRunDone());
        for (const auto& [key, value] : expected) {
            ASSERT_TRUE(Store().hasKey(key)) << key;
            if (key.starts_with("Boost")) {
                // Added twice when the first start got past its setter: at least the first-run count.
                EXPECT_GE(Store().getIntegerForKey(key), std::get<int>(value)) << key;
                // If the first start's 2 boosters were kept, the second start adds 2 more, so 4 is
                // the most that can result. A higher count would mean a third grant.
                EXPECT_LE(Store().getIntegerForKey(key), 2 * std::get<int>(value)) << key;
            } else {
                EXPECT_EQ(Store().values().at(key), value) << key;
            }
        }
        // With every expected key found above, an equal size proves that the interrupted start
        // left no other keys behind.
        EXPECT_EQ(Store().values().size(), expected.size());
    }
}

} // namespace
