#pragma once

#include <span>
#include <string_view>

// Seeds the saved progress on the very first start (when "isonce" reads false): lives, coins,
// diamonds, unlocked trucks, the starting boosters (added to what is stored), the login weekday
// from the wall clock's local time, the first daily-reward day and the first-time hint flags, then
// one flush. The marker "isonce" is written last, right before that flush, so a start killed in
// the middle of seeding seeds again next time rather than leaving a half-seeded store for good.
// Returns true when it seeded.
bool SeedFirstRunIfNeeded();

// Whether the first-run seeding has been done ("isonce" stored as a non-zero integer).
bool IsFirstRunDone();

// One step of the seeding, in the order the steps run. The last two write the marker and flush.
struct FirstRunStep {
    std::string_view what;
    void (*run)();
};
std::span<const FirstRunStep> FirstRunSteps();
