#pragma once

#include <span>
#include <string_view>

// Seeds the saved progress on the very first start (when "isonce" reads false): lives, coins,
// diamonds, unlocked trucks, the starting boosters (added to what is stored), the login weekday
// from the wall clock's local time, the first daily-reward day, the first-time hint flags and the
// marker "isonce", all in one batch: a start killed while seeding leaves either nothing of it on
// disk (and seeds again next time) or all of it, so the boosters are granted exactly once.
// Returns true when it seeded.
bool SeedFirstRunIfNeeded();

// Whether the first-run seeding has been done ("isonce" stored as a non-zero integer).
bool IsFirstRunDone();

// One step of the seeding, in the order the steps run (inside the batch). The last two write the
// marker and flush.
struct FirstRunStep {
    std::string_view what;
    void (*run)();
};
std::span<const FirstRunStep> FirstRunSteps();
