#include "foundation/FirstRun.h"

#include "engine/services/WallClock.h"
#include "foundation/SavedKeys.h"
#include "foundation/Storage.h"

namespace {

using namespace savedkey;

void SetInt(const char* key, int value) {
    Storage::Seeding::SetInt(key, value);
}

void ClearHints() {
    for (const char* key :
         {kHintUpgrade, kHintBoost1, kHintBoost2, kHintBoost3, kHintShop, kHintDaily, kHintSpin, kHintAchive})
        Storage::Seeding::SetFlag(key, false);
}

// The weekday (0 Sunday .. 6 Saturday) of the wall clock's local time.
void SetLoginDay() {
    SetInt(kLoginDay, engine::WallClock::getInstance().localNow().weekday);
}

// The booster setters add to the stored count; their bookings join the seeding's batch.
// clang-format off
constexpr FirstRunStep kSteps[] = {
    {"Life = 5",                  [] { SetInt(kLife, 5); }},
    {"TotalCoins = 100",          [] { SetInt(kCoins, 100); }},
    {"TotalDiamonds = 50",        [] { SetInt(kDiamonds, 50); }},
    {"UnlockTruck = 2",           [] { SetInt(kUnlockTruck, 2); }},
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
    {"ClaimDay = 1",              [] { SetInt(kClaimDay, 1); }},
    {"hint flags = false",        ClearHints},
    // The marker goes last: until it is on disk, the next start seeds again.
    {"isonce = 1",                [] { SetInt(kFirstRunDone, 1); }},
    {"flush",                     Storage::Book},
};
// clang-format on

} // namespace

bool IsFirstRunDone() {
    return Storage::Seeding::IsDone();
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
