#include "engine/services/WallClock.h"

#include "engine/services/ServiceInstance.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

LocalTime fromTm(const std::tm& tm) {
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    t.yearDay = tm.tm_yday;
    t.dst = tm.tm_isdst > 0;
    return t;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds east of UTC of local time at the instant (0 when the zone cannot tell).
long utcOffset(std::int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

WallClock& WallClock::getInstance() {
    return ServiceInstance<WallClock>::get([] { return new WallClock(); });
}

void WallClock::resetInstance() {
    ServiceInstance<WallClock>::reset([] { return new WallClock(); });
}

double WallClock::nowExact() const {
    if (mode_ == Mode::System) return systemNow();
    return static_cast<double>(baseSeconds_) + offset_;
}

std::int64_t WallClock::now() const {
    if (mode_ == Mode::System) return static_cast<std::int64_t>(std::floor(systemNow()));
    // Steps such as 1/60 are not exact in binary: their sum ends a hair below the whole second.
    constexpr double kTolerance = 1e-6;
    return baseSeconds_ + static_cast<std::int64_t>(std::floor(offset_ + kTolerance));
}

void WallClock::setNow(double epochSeconds) {
    if (!std::isfinite(epochSeconds)) return;
    double whole = std::floor(epochSeconds);
    baseSeconds_ = static_cast<std::int64_t>(whole);
    offset_ = epochSeconds - whole;
    carry_ = 0;
}

void WallClock::advance(double seconds) {
    if (mode_ != Mode::Virtual || !std::isfinite(seconds) || seconds <= 0) return;
    // Kahan summation: carry_ holds what the last additions lost to rounding.
    double step = seconds - carry_;
    double sum = offset_ + step;
    carry_ = (sum - offset_) - step;
    offset_ = sum;
    // Fold whole days into the base so the offset keeps its precision over long runs.
    if (offset_ >= 86400.0) {
        double days = std::floor(offset_ / 86400.0);
        baseSeconds_ += static_cast<std::int64_t>(days) * 86400;
        offset_ -= days * 86400.0;
    }
}

LocalTime WallClock::toLocalTime(std::int64_t epochSeconds) {
    ::tzset();
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return LocalTime{};
    return fromTm(tm);
}

std::int64_t WallClock::fromLocalTime(const LocalTime& local) {
    ::tzset();
    // The fields read as UTC (normalised: month 13 is January of the next year, day 32 the next
    // month), then moved by the zone's offset. Offsets change at most once within a day or so, so
    // the offsets a day before and a day after are the only ones this reading can have.
    const std::int64_t months = static_cast<std::int64_t>(local.year) * 12 + (local.month - 1);
    const std::int64_t year = months >= 0 ? months / 12 : (months - 11) / 12;
    const int month = static_cast<int>(months - year * 12) + 1;
    const std::int64_t asUtc = daysFromCivil(year, month, 1) * 86400 +
                               (static_cast<std::int64_t>(local.day) - 1) * 86400 +
                               static_cast<std::int64_t>(local.hour) * 3600 +
                               static_cast<std::int64_t>(local.minute) * 60 + local.second;
    const long before = utcOffset(asUtc - 86400), after = utcOffset(asUtc + 86400);
    const std::int64_t early = asUtc - std::max(before, after), late = asUtc - std::min(before, after);
    // A reading that happens twice (the hour repeated when summer time ends) is the first; one
    // that never happens (the hour skipped when it starts) is read with the offset before the
    // change, which lands that much after the skipped hour (02:30 becomes 03:30).
    if (utcOffset(early) == std::max(before, after)) return early;
    if (utcOffset(late) == std::min(before, after)) return late;
    return asUtc - before;
}

int WallClock::secondsOfLocalDay(std::int64_t epochSeconds) {
    LocalTime t = toLocalTime(epochSeconds);
    return t.hour * 3600 + t.minute * 60 + t.second;
}

std::string WallClock::formatDate(const LocalTime& local) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d", local.year, local.month, local.day);
    return buf;
}

std::string WallClock::formatShortDate(const LocalTime& local) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d-%d-%.2d", local.year, local.month, local.day);
    return buf;
}

std::optional<LocalTime> WallClock::parseDate(std::string_view text) {
    std::string copy(text);
    std::tm tm{};
    const char* rest = ::strptime(copy.c_str(), "%Y-%m-%d", &tm);
    if (!rest) return std::nullopt;
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.weekday = 0;
    return t;
}

} // namespace engine
