#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar time (in the process's time zone, TZ).
struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60
    int weekday = 4; // 0 Sunday .. 6 Saturday
    int yearDay = 0; // 0..365
    bool dst = false;
};

// The wall clock. In virtual mode (the default, headless) it starts at the time set and moves
// only when the host advances it with the frames, or when a test jumps it; in system mode it
// reads the system clock. Local-time helpers use the TZ of the process (read again on each call).
class WallClock {
public:
    enum class Mode { Virtual, System };

    // Where a fresh virtual clock starts: 2024-01-01 00:00:00 UTC, a Monday.
    static constexpr std::int64_t kDefaultStart = 1704067200;

    static WallClock& getInstance();
    // Virtual mode at kDefaultStart.
    static void resetInstance();

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // Whole epoch seconds (rounded down; within a microsecond below a whole second counts as that
    // second, so 60 frames of 1/60 s make exactly one second).
    std::int64_t now() const;
    // Epoch seconds with the fraction the frames have added.
    double nowExact() const;
    // Virtual mode: jump to this epoch time.
    void setNow(double epochSeconds);
    // Virtual mode: move on by this many seconds (called by the host each frame). Negative or
    // non-finite steps are ignored.
    void advance(double seconds);

    LocalTime localNow() const { return toLocalTime(now()); }
    // Seconds since local midnight now (0..86399, 86400 in a leap second).
    int secondsOfDay() const { return secondsOfLocalDay(now()); }

    static LocalTime toLocalTime(std::int64_t epochSeconds);
    // The epoch time of a local calendar time in the zone's rules, daylight saving included (fields
    // out of range are normalised: day 32 is the next month). In the hour skipped when summer time
    // starts a reading is taken with the offset before the change (02:30 is 03:30 summer time); in
    // the hour repeated when it ends it is the first of the two. Weekday, yearDay and dst are not
    // read.
    static std::int64_t fromLocalTime(const LocalTime& local);
    static int secondsOfLocalDay(std::int64_t epochSeconds);

    // "%Y-%m-%d": "2024-03-05".
    static std::string formatDate(const LocalTime& local);
    // "%d-%d-%.2d" of year, month, day: "2024-3-05".
    static std::string formatShortDate(const LocalTime& local);
    // Reads a date written as "%Y-%m-%d" (month and day of one or two digits, so "2024-3-5" and
    // "2024-3-05" read too); text after the day is ignored. Midnight, dst off; weekday and
    // yearDay are not filled. Nothing when the text is no such date.
    static std::optional<LocalTime> parseDate(std::string_view text);

private:
    WallClock() = default;

    Mode mode_ = Mode::Virtual;
    std::int64_t baseSeconds_ = kDefaultStart;
    // Seconds after baseSeconds_ (below a day, so frame steps keep their precision), summed with
    // compensation for the rounding of each step.
    double offset_ = 0;
    double carry_ = 0;
};

} // namespace engine
