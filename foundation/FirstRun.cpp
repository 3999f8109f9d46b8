#include "foundation/FirstRun.h"

#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "foundation/Storage.h"

namespace {

constexpr const char* kMarker = "isonce";

engine::SettingsStore& Store() {
    return engine::SettingsStore::getInstance();
}

void SetInt(const char* key, int value) {
    Store().setIntegerForKey(key, value);
}

void ClearHints() {
    for (const char* key : {"HINT_UPGRADE", "HINT_BOOST1", "HINT_BOOST2", "HINT_BOOST3", "HINT_SHOP",
                            "HINT_DAILY", "HINT_SPIN", "HINT_ACHIVE"})
        Store().setBoolForKey(key, false);
}

// The weekday (0 Sunday .. 6 Saturday) of the wall clock's local time.
void SetLoginDay() {
    SetInt("LoginDay", engine::WallClock::getInstance().localNow().weekday);
}

// The booster setters add to the stored count; their bookings join the seeding's batch.
// clang-format off
constexpr FirstRunStep kSteps[] = {
    {"Life = 5",                  [] { SetInt("Life", 5); }},
    {"TotalCoins = 100",          [] { SetInt("TotalCoins", 100); }},
    {"TotalDiamonds = 50",        [] { SetInt("TotalDiamonds", 50); }},
    {"UnlockTruck = 2",           [] { SetInt("UnlockTruck", 2); }},
    {"add-customer booster + 1",  [] { Storage::SetBoostAddCustomer(1); }},
    {"timer booster + 1",         [] { Storage::SetBoostTimer(1); }},
    {"double-coin booster + 2",   [] { Storage::SetBoostDoubleCoin(2); }},
    {"instant-cook booster + 2",  [] { Storage::SetBoostInstaCook(2); }},
    {"no-burn booster + 2",       [] { Storage::SetBoostNoBurn(2); }},
    {"auto-serve booster + 2",    [] { Storage::SetBoostAutoServe(2); }},
    {"cupcake booster + 2",       [] { Storage::SetBoostCupCake(2); }},
    {"extra-chance booster + 1",  [] { Storage::SetBoostExtChance(1); }},
    {"second-chance booster + 1", [] { Storage::SetBoostSecondChance(1); }},
    {"LoginDay = local weekday",  SetLoginDay},
    {"ClaimDay = 1",              [] { SetInt("ClaimDay", 1); }},
    {"hint flags = false",        ClearHints},
    // The marker goes last: until it is on disk, the next start seeds again.
    {"isonce = 1",                [] { SetInt(kMarker, 1); }},
    {"flush",                     [] { Store().flush(); }},
};
// clang-format on

} // namespace

bool IsFirstRunDone() {
    return Store().getBoolForKey(kMarker, false);
}

// One batch: a start killed while seeding leaves no seeding on disk or all of it, marker included.
bool SeedFirstRunIfNeeded() {
    if (IsFirstRunDone()) return false;
    Storage::Batch batch;
    for (const FirstRunStep& step : kSteps) step.run();
    return true;
}

std::span<const FirstRunStep> FirstRunSteps() {
    return kSteps;
}
