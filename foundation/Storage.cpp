/*
 * Turns the game's questions about saved progress into reads and writes of string keys in the
 * engine's settings store, keeping no copy of a value here. Numbered keys are spelled from printf
 * patterns at each call, so a key built from TRUCKNO changes with it. Counters go through Read and
 * Change, upgrade levels through ReadLevel and LevelUp, while the families for single screens use
 * the store directly and pass values unclamped. A setter changes the value and flush books it, so
 * flush comes last. A constant table lists the key patterns with their types, and Matches leads
 * from a concrete key back to its row.
 */
#include "foundation/Storage.h"

#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "foundation/Readout.h"
#include "foundation/SavedKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace {

engine::SettingsStore& Store() {
    return engine::SettingsStore::getInstance();
}

// A count as the game uses it: below 0 reads as 0.
int Read(const std::string& key) {
    // Count builds on this answer, so adding 10 to a stored -5 stores 10, not 5.
    return std::max(Store().getIntegerForKey(key, 0), 0);
}

// An upgrade level as the game uses it: within the tables.
int ReadLevel(const std::string& key) {
    return std::clamp(Store().getIntegerForKey(key, 0), 0, Storage::kTopUpgradeLevel);
}

// Counters saturate at the limits of a 32-bit integer instead of wrapping around.
int Saturate(std::int64_t v) {
    // The clamp has to come before the cast: 2147483647 + 1 arrives here as 2147483648 and leaves
    // as 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Read, change by delta, write (not booked yet).
void Count(const std::string& key, std::int64_t delta) {
    // The 64-bit delta widens the sum, so it cannot overflow before Saturate sees it. Nothing
    // stops at 0 here: 3 less 5 stores -2, which Read then answers as 0.
    Store().setIntegerForKey(key, Saturate(Read(key) + delta));
}

// Read, change by delta, write, book.
void Change(const std::string& key, std::int64_t delta) {
    Count(key, delta);
    // The flush is not tied to this key; it also books achievement progress that Count left
    // waiting.
    Store().flush();
}

void LevelUp(const std::string& key) {
    // ReadLevel clamps first and the min caps the step up: a stored 9 reads as 3, becomes 4 and is
    // written as 3, while a stored -2 reads as 0 and is written as 1.
    Store().setIntegerForKey(key, std::min(ReadLevel(key) + 1, Storage::kTopUpgradeLevel));
    Store().flush();
}

// Keys follow printf patterns ("Upgrade_T%dApp%d").
using readout::Format;

// The truck comes from the caller and not from TRUCKNO, so the keys of a truck other than the
// current one can be reached: 2 gives "TRUCK2KEY".
std::string TruckKey(int truck) {
    return Format(savedkey::kTruckKeys, truck);
}
// With TRUCKNO 2, appliance 4 gives "Upgrade_T2App4". A read and the write that follows it reach
// the same level only while TRUCKNO stays the same.
std::string AppKey(int appliance) {
    return Format(savedkey::kUpgradeApp, TRUCKNO, appliance);
}
std::string FoodKey(int food) {
    return Format(savedkey::kUpgradeFood, TRUCKNO, food);
}
// The first truck's names carry no truck number: row 3 is "TotalAchivement3" there and
// "T2TotalAchivement3" in truck 2. Using one pattern for both would lose sight of progress already
// saved under the plain name.
std::string AchivementKey(int row) {
    if (TRUCKNO == 1) return Format(savedkey::kAchivementProgress, row);
    return Format(savedkey::kTruckAchivementProgress, TRUCKNO, row);
}
// Splits like AchivementKey, with "Achivement3" for the first truck and "T2Achivement3" for the
// second. The two key functions must agree on the truck, or a row's tier and progress would come
// from different kitchens.
std::string AchivementTierKey(int row) {
    if (TRUCKNO == 1) return Format(savedkey::kAchivementTier, row);
    return Format(savedkey::kTruckAchivementTier, TRUCKNO, row);
}

using namespace savedkey;

// The booster table: one row per Storage::Booster, in its order.
constexpr const char* kBoosterKeys[] = {
    kBoostAddCustomer, kBoostTimer,   kBoostDoubleCoin, kBoostInstaCook,    kBoostNoBurn,
    kBoostAutoServe,   kBoostCupCake, kBoostExtChance,  kBoostSecondChance,
};

using T = SavedKeyType;

// clang-format off
constexpr SavedKey kSavedKeys[] = {
//   pattern                    type       meaning
    {kFirstRunDone,             T::Int,    "first run done (written as 1, read as a bool)"},
    {kLife,                     T::Int,    "lives 0..5"},
    {kCoins,                    T::Int,    "coins owned"},
    {kDiamonds,                 T::Int,    "diamonds owned"},
    {kTruckKeys,                T::Int,    "keys of a truck: its levels completed"},
    {kUpgradeApp,               T::Int,    "upgrade level 0..3 of an appliance of a truck"},
    {kUpgradeFood,              T::Int,    "upgrade level 0..3 of a food of a truck"},
    {kUnlockTruck,              T::Int,    "unlocked-truck count"},
    {kBoostAddCustomer,         T::Int,    "add-customers boosters owned"},
    {kBoostTimer,               T::Int,    "extra-time boosters owned"},
    {kBoostDoubleCoin,          T::Int,    "double-coin boosters owned"},
    {kBoostInstaCook,           T::Int,    "instant-cook boosters owned"},
    {kBoostNoBurn,              T::Int,    "no-burn boosters owned"},
    {kBoostAutoServe,           T::Int,    "auto-serve boosters owned"},
    {kBoostCupCake,             T::Int,    "cupcake boosters owned"},
    {kBoostExtChance,           T::Int,    "extra-chance boosters owned"},
    {kBoostSecondChance,        T::Int,    "second-chance boosters owned"},
    {kAchivementProgress,       T::Int,    "achievement progress of a row, first truck"},
    {kTruckAchivementProgress,  T::Int,    "achievement progress of a row, trucks 2 and 3"},
    {kAchivementTier,           T::Int,    "achievement tier 0..3 of a row, first truck"},
    {kTruckAchivementTier,      T::Int,    "achievement tier 0..3 of a row, trucks 2 and 3"},
    {kLifeClockStart,           T::Int,    "life refill clock"},
    {kLifeClockRunning,         T::Bool,   "life refill clock running"},
    {kLoginDay,                 T::Int,    "weekday of the first run, 0 Sunday .. 6 Saturday"},
    {kClaimDay,                 T::Int,    "next daily-reward day"},
    {kLastClaimDate,            T::String, "date of the last daily claim"},
    {kSpinDate,                 T::Int,    "lucky-spin cooldown"},
    {kSpinTime,                 T::Int,    "lucky-spin cooldown"},
    {kHintUpgrade,              T::Bool,   "upgrade tutorial done"},
    {kHintBoost1,               T::Bool,   "booster tutorial of level 8 done"},
    {kHintBoost2,               T::Bool,   "booster tutorial of level 14 done"},
    {kHintBoost3,               T::Bool,   "booster tutorial of level 17 done"},
    {kHintShop,                 T::Bool,   "shop tutorial done"},
    {kHintDaily,                T::Bool,   "daily-reward tutorial done"},
    {kHintSpin,                 T::Bool,   "lucky-spin tutorial done"},
    {kHintAchive,               T::Bool,   "achievements tutorial done"},
    {kHintCupcake,              T::Bool,   "cupcake tutorial of the burger kitchen done"},
    {kHintAutoServe,            T::Bool,   "auto-serve tutorial of the burger kitchen done"},
    {kPendingDeliveries,        T::String, "purchases and video rewards delivered, not paid yet"},
};
// clang-format on

// "%d" in the pattern matches an optional minus sign and at least one digit.
bool Matches(std::string_view pattern, std::string_view key) {
    // p walks the pattern and k the key; they move apart as soon as a number has more than two
    // characters.
    std::size_t p = 0, k = 0;
    while (p < pattern.size()) {
        // substr shortens at the end of the pattern instead of failing, so a last single character
        // simply compares unequal to "%d".
        if (pattern.substr(p, 2) == "%d") {
            p += 2;
            if (k < key.size() && key[k] == '-') ++k;
            // Taken after the sign, so that a lone "-" does not count as a number.
            const std::size_t start = k;
            while (k < key.size() && std::isdigit(static_cast<unsigned char>(key[k]))) ++k;
            // The digit loop takes the longest run and is not retried with a shorter one. That is
            // enough as long as a pattern has no digit right after "%d", which holds for the table
            // above.
            if (k == start) return false;
        } else {
            if (k >= key.size() || key[k] != pattern[p]) return false;
            ++p;
            ++k;
        }
    }
    // The key must be used up too: "TRUCK2KEY" matches "TRUCK%dKEY", but "TRUCK2KEYS" has an S
    // left over and does not.
    return k == key.size();
}

} // namespace

int Storage::GetTotalLife() {
    return Read(kLife);
}
void Storage::SetLife(int n) {
    // No clamp on the way in: a negative n is stored, and GetTotalLife answers 0 for it.
    Store().setIntegerForKey(kLife, n);
    Store().flush();
}

int Storage::GetTotalCoin() {
    return Read(kCoins);
}
void Storage::AddCoins(int n) {
    Change(kCoins, n);
}
void Storage::RemoveCoins(int n) {
    // Widened before the minus sign, since negating the lowest int does not fit in an int. A
    // negative n adds coins.
    Change(kCoins, -static_cast<std::int64_t>(n));
}

int Storage::GetTotalDiamond() {
    return Read(kDiamonds);
}
void Storage::AddDiamonds(int n) {
    Change(kDiamonds, n);
}
void Storage::RemoveDiamonds(int n) {
    Change(kDiamonds, -static_cast<std::int64_t>(n));
}

int Storage::GetTruckKey(int truck) {
    return Read(TruckKey(truck));
}
void Storage::AddTruckKey(int truck) {
    Change(TruckKey(truck), 1);
}
int Storage::GetTruckKeys(int firstTruck, int lastTruck) {
    // Added up in 64 bits, as two large counts could already pass the int limit. A first truck
    // above the last one leaves the sum at 0.
    std::int64_t sum = 0;
    for (int truck = firstTruck; truck <= lastTruck; ++truck) sum += GetTruckKey(truck);
    return Saturate(sum);
}

int Storage::GetUpgradeAppValue(int appliance) {
    return ReadLevel(AppKey(appliance));
}
void Storage::UpgradeAppValue(int appliance) {
    LevelUp(AppKey(appliance));
}
int Storage::GetUpgradeFoodValue(int food) {
    return ReadLevel(FoodKey(food));
}
void Storage::UpgradeFoodValue(int food) {
    LevelUp(FoodKey(food));
}

int Storage::GetUnlockedTruck() {
    return Read(kUnlockTruck);
}

const char* Storage::Boosters::Key(Booster booster) {
    // The enumerator's value is the row index, so a new booster needs its key at the same position
    // in kBoosterKeys; a swapped pair would silently exchange two counts.
    return kBoosterKeys[static_cast<std::size_t>(booster)];
}
int Storage::Boosters::Get(Booster booster) {
    return Read(Key(booster));
}
void Storage::Boosters::Add(Booster booster, int n) {
    Change(Key(booster), n);
}
void Storage::Boosters::Remove(Booster booster) {
    // Taking one from 0 stores -1, which reads as 0, and the next Add starts from 0 again.
    Change(Key(booster), -1);
}

int Storage::GetTotalAchivement(int row) {
    return Read(AchivementKey(row));
}
void Storage::AddTotalAchivement(int row) {
    // Count and not Change, so frequent calls during a level do not each cause a booking.
    Count(AchivementKey(row), 1);
}

void Storage::Book() {
    Store().flush();
}

int Storage::LifeClock::GetStart() {
    return Store().getIntegerForKey(kLifeClockStart);
}
bool Storage::LifeClock::IsRunning() {
    return Store().getBoolForKey(kLifeClockRunning);
}
void Storage::LifeClock::SetStart(int start) {
    Store().setIntegerForKey(kLifeClockStart, start);
    Store().flush();
}
void Storage::LifeClock::Start(int start) {
    // Flag and start are both set before the one flush, so a booking does not hold a running clock
    // with the previous period's start.
    Store().setBoolForKey(kLifeClockRunning, true);
    Store().setIntegerForKey(kLifeClockStart, start);
    Store().flush();
}
void Storage::LifeClock::Stop() {
    Store().setIntegerForKey(kLifeClockStart, 0);
    Store().setBoolForKey(kLifeClockRunning, false);
    Store().flush();
}

int Storage::DailyClaim::GetDay() {
    return Store().getIntegerForKey(kClaimDay);
}
std::string Storage::DailyClaim::GetDate() {
    return Store().getStringForKey(kLastClaimDate);
}
void Storage::DailyClaim::Set(int claimDay, const std::string& claimDate) {
    // Each of the two setters flushes by itself; the open batch holds those bookings together
    // until it goes out of scope at the end of the function. Without it, a process killed in
    // between could keep the new date with the old day.
    Storage::Batch batch;
    SetDate(claimDate);
    SetDay(claimDay);
}
void Storage::DailyClaim::SetDay(int claimDay) {
    Store().setIntegerForKey(kClaimDay, claimDay);
    Store().flush();
}
void Storage::DailyClaim::SetDate(const std::string& claimDate) {
    Store().setStringForKey(kLastClaimDate, claimDate);
    Store().flush();
}

std::string Storage::PendingDeliveries::Get() {
    return Store().getStringForKey(kPendingDeliveries);
}
void Storage::PendingDeliveries::Set(const std::string& entries) {
    Store().setStringForKey(kPendingDeliveries, entries);
    Store().flush();
}

int Storage::SpinCooldown::GetDate() {
    return Store().getIntegerForKey(kSpinDate);
}
int Storage::SpinCooldown::GetTime() {
    return Store().getIntegerForKey(kSpinTime);
}
void Storage::SpinCooldown::Set(int date, int secondOfDay) {
    // Both halves are set before the single flush, so the date is not booked without its time.
    Store().setIntegerForKey(kSpinDate, date);
    Store().setIntegerForKey(kSpinTime, secondOfDay);
    Store().flush();
}
void Storage::SpinCooldown::Clear() {
    Set(0, 0);
}

int Storage::AchivementTier::Get(int row) {
    // Returned as stored, without the clamp that ReadLevel gives upgrade levels, so the caller has
    // to check the range before using it as an index.
    return Store().getIntegerForKey(AchivementTierKey(row));
}
void Storage::AchivementTier::Set(int row, int tier) {
    Store().setIntegerForKey(AchivementTierKey(row), tier);
    Store().flush();
}

bool Storage::Hints::IsDone(const char* hintKey) {
    return Store().getBoolForKey(hintKey);
}
void Storage::Hints::SetDone(const char* hintKey) {
    Store().setBoolForKey(hintKey, true);
    Store().flush();
}

bool Storage::Seeding::IsDone() {
    return Store().getBoolForKey(kFirstRunDone, false);
}
void Storage::Seeding::SetInt(const char* key, int value) {
    // No flush here or in SetFlag: the values wait for the booking that ends the seeding, so a
    // half-seeded save is not booked by these calls.
    Store().setIntegerForKey(key, value);
}
void Storage::Seeding::SetFlag(const char* key, bool value) {
    Store().setBoolForKey(key, value);
}

int Storage::GetTotalLevel(int) {
    return 20;
}

std::span<const SavedKey> SavedKeys() {
    // The span views a constant with static storage, so it stays valid for the whole run.
    return kSavedKeys;
}

const SavedKey* FindSavedKey(std::string_view key) {
    // The first matching row wins, and the patterns do not overlap: "T2Achivement3" fails
    // "TotalAchivement%d" at its second character and "T%dTotalAchivement%d" after the 2, then
    // matches "T%dAchivement%d". The pointer refers into the constant table, so the caller does
    // not free it.
    for (const SavedKey& entry : kSavedKeys) {
        if (Matches(entry.pattern, key)) return &entry;
    }
    return nullptr;
}

const char* SavedKeyTypeName(SavedKeyType type) {
    switch (type) {
    case SavedKeyType::Int:
        return "int";
    case SavedKeyType::Bool:
        return "bool";
    case SavedKeyType::String:
        return "string";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new type lacks its name.
    return "?";
}
