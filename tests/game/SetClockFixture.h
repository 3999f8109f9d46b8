#pragma once

// The game booted at a set local time in a set time zone, with saved progress seeded before the
// launch: what the date- and time-driven screens (daily reward, lucky spin) are tested on.

#include "GameDriverFixture.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "engine/testkit/NodeQuery.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct LocalMoment {
    int year, month, day, hour = 0, minute = 0, second = 0;
};

class SetClockTest : public GameDriverTest {
protected:
    void SetUp() override {
        GameDriverTest::SetUp();
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        ::setenv("TZ", TestZone(), 1);
    }
    void TearDown() override {
        GameDriverTest::TearDown();
        if (oldTz_)
            ::setenv("TZ", oldTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }

    static void SetZone(const char* tz) { ::setenv("TZ", tz, 1); }
    // The zone the tests run in: UTC, or GALLEY_TEST_TZ (CTest runs the date-dependent suites again
    // under Europe/Berlin and America/New_York).
    static const char* TestZone() {
        const char* zone = std::getenv("GALLEY_TEST_TZ");
        return zone && *zone ? zone : "UTC";
    }

    static double Epoch(const LocalMoment& m) {
        return engine::testkit::Driver::epochOfLocal(m.year, m.month, m.day, m.hour, m.minute, m.second);
    }

    // The epoch of a wall-clock reading in a zone `utcOffsetHours` from UTC (e.g. -4 for New York
    // in summer), whatever TZ is set.
    static double EpochAtOffset(const LocalMoment& m, int utcOffsetHours) {
        const std::string tz = std::getenv("TZ") ? std::getenv("TZ") : "UTC";
        ::setenv("TZ", "UTC", 1);
        const double utc = Epoch(m);
        ::setenv("TZ", tz.c_str(), 1);
        return utc - utcOffsetHours * 3600.0;
    }

    // Boots at `at`; `seed` writes saved progress (after the first-run seeding has had its chance:
    // "isonce" is set, so the launch keeps what the test wrote).
    engine::testkit::Driver& BootAt(const LocalMoment& at, std::function<void()> seed = {},
                                    std::function<void(engine::testkit::Driver&)> more = {}) {
        return BootAtEpoch(Epoch(at), std::move(seed), std::move(more));
    }
    engine::testkit::Driver& BootAtEpoch(double epoch, std::function<void()> seed = {},
                                         std::function<void(engine::testkit::Driver&)> more = {}) {
        engine::testkit::BootOptions options;
        options.clockStart = epoch;
        // The launch hook runs at every boot, restarts included: the seed only at the first.
        auto seeded = std::make_shared<bool>(false);
        return Boot(options, [seed, more, seeded](engine::testkit::Driver& d) {
            if (seed && !*seeded) {
                *seeded = true;
                Store().setIntegerForKey("isonce", 1);
                seed();
                Store().flush();
            }
            if (more) more(d);
        });
    }

    static engine::SettingsStore& Store() { return engine::SettingsStore::getInstance(); }
    static int SavedInt(const char* key) { return Store().getIntegerForKey(key); }

    // Pushes a screen the way its callers do (without the fade) and lets the push take effect.
    template <class Screen> Screen* Push() {
        Director()->pushScene(Screen::createScene());
        D().advanceFrames(1);
        return D().findAs<Screen>();
    }

    int PlaysOf(const std::string& file) {
        const auto& calls = D().audioCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) {
            return c.op == engine::AudioOp::Play && c.file == file;
        }));
    }
    int CountImage(const std::string& image) {
        return static_cast<int>(D().findAll(engine::testkit::byImage(image)).size());
    }

    std::optional<std::string> oldTz_;
};
