#include "foundation/Storage.h"

#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "foundation/Readout.h"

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
    return std::max(Store().getIntegerForKey(key, 0), 0);
}

// An upgrade level as the game uses it: within the tables.
int ReadLevel(const std::string& key) {
    return std::clamp(Store().getIntegerForKey(key, 0), 0, Storage::kTopUpgradeLevel);
}

// Counters saturate at the limits of a 32-bit integer instead of wrapping around.
int Saturate(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Read, change by delta, write (not booked yet).
void Count(const std::string& key, std::int64_t delta) {
    Store().setIntegerForKey(key, Saturate(Read(key) + delta));
}

// Read, change by delta, write, book.
void Change(const std::string& key, std::int64_t delta) {
    Count(key, delta);
    Store().flush();
}

void LevelUp(const std::string& key) {
    Store().setIntegerForKey(key, std::min(ReadLevel(key) + 1, Storage::kTopUpgradeLevel));
    Store().flush();
}

// Keys follow printf patterns ("Upgrade_T%dApp%d").
using readout::Format;

std::string TruckKey(int truck) {
    return Format("TRUCK%dKEY", truck);
}
std::string AppKey(int appliance) {
    return Format("Upgrade_T%dApp%d", TRUCKNO, appliance);
}
std::string FoodKey(int food) {
    return Format("Upgrade_T%dFood%d", TRUCKNO, food);
}
std::string AchivementKey(int row) {
    if (TRUCKNO == 1) return Format("TotalAchivement%d", row);
    return Format("T%dTotalAchivement%d", TRUCKNO, row);
}

constexpr const char* kLife = "Life";
constexpr const char* kCoins = "TotalCoins";
constexpr const char* kDiamonds = "TotalDiamonds";
constexpr const char* kUnlockTruck = "UnlockTruck";
constexpr const char* kBoostAddCustomer = "BoostAdCustomer";
constexpr const char* kBoostTimer = "BoostAdTime";
constexpr const char* kBoostDoubleCoin = "BoostDoubleCoin";
constexpr const char* kBoostInstaCook = "BoostInstaCook";
constexpr const char* kBoostNoBurn = "BoostNoBurn";
constexpr const char* kBoostAutoServe = "BoostAutoServe";
constexpr const char* kBoostCupCake = "BoostCupCake";
constexpr const char* kBoostExtChance = "BoostExtChance";
constexpr const char* kBoostSecondChance = "BoostSecondChance";

using T = SavedKeyType;

// clang-format off
constexpr SavedKey kSavedKeys[] = {
//   pattern                    type       meaning
    {"isonce",                  T::Int,    "first run done (written as 1, read as a bool)"},
    {"Life",                    T::Int,    "lives 0..5"},
    {"TotalCoins",              T::Int,    "coins owned"},
    {"TotalDiamonds",           T::Int,    "diamonds owned"},
    {"TRUCK%dKEY",              T::Int,    "keys of a truck: its levels completed"},
    {"Upgrade_T%dApp%d",        T::Int,    "upgrade level 0..3 of an appliance of a truck"},
    {"Upgrade_T%dFood%d",       T::Int,    "upgrade level 0..3 of a food of a truck"},
    {"UnlockTruck",             T::Int,    "unlocked-truck count"},
    {"BoostAdCustomer",         T::Int,    "add-customers boosters owned"},
    {"BoostAdTime",             T::Int,    "extra-time boosters owned"},
    {"BoostDoubleCoin",         T::Int,    "double-coin boosters owned"},
    {"BoostInstaCook",          T::Int,    "instant-cook boosters owned"},
    {"BoostNoBurn",             T::Int,    "no-burn boosters owned"},
    {"BoostAutoServe",          T::Int,    "auto-serve boosters owned"},
    {"BoostCupCake",            T::Int,    "cupcake boosters owned"},
    {"BoostExtChance",          T::Int,    "extra-chance boosters owned"},
    {"BoostSecondChance",       T::Int,    "second-chance boosters owned"},
    {"TotalAchivement%d",       T::Int,    "achievement progress of a row, first truck"},
    {"T%dTotalAchivement%d",    T::Int,    "achievement progress of a row, trucks 2 and 3"},
    {"Achivement%d",            T::Int,    "achievement tier 0..3 of a row, first truck"},
    {"T%dAchivement%d",         T::Int,    "achievement tier 0..3 of a row, trucks 2 and 3"},
    {"SaveTime",                T::Int,    "life refill clock"},
    {"isrunning",               T::Bool,   "life refill clock running"},
    {"LoginDay",                T::Int,    "weekday of the first run, 0 Sunday .. 6 Saturday"},
    {"ClaimDay",                T::Int,    "next daily-reward day"},
    {"LoginDayTime",            T::String, "date of the last daily claim"},
    {"SpinDate",                T::Int,    "lucky-spin cooldown"},
    {"SpinTime",                T::Int,    "lucky-spin cooldown"},
    {"HINT_UPGRADE",            T::Bool,   "upgrade tutorial done"},
    {"HINT_BOOST1",             T::Bool,   "booster tutorial of level 8 done"},
    {"HINT_BOOST2",             T::Bool,   "booster tutorial of level 14 done"},
    {"HINT_BOOST3",             T::Bool,   "booster tutorial of level 17 done"},
    {"HINT_SHOP",               T::Bool,   "shop tutorial done"},
    {"HINT_DAILY",              T::Bool,   "daily-reward tutorial done"},
    {"HINT_SPIN",               T::Bool,   "lucky-spin tutorial done"},
    {"HINT_ACHIVE",             T::Bool,   "achievements tutorial done"},
    {"HINTCUPCAKE",             T::Bool,   "cupcake tutorial of the burger kitchen done"},
    {"HINTASERVE",              T::Bool,   "auto-serve tutorial of the burger kitchen done"},
    {"PendingDeliveries",       T::String, "purchases and video rewards delivered, not paid yet"},
};
// clang-format on

// "%d" in the pattern matches an optional minus sign and at least one digit.
bool Matches(std::string_view pattern, std::string_view key) {
    std::size_t p = 0, k = 0;
    while (p < pattern.size()) {
        if (pattern.substr(p, 2) == "%d") {
            p += 2;
            if (k < key.size() && key[k] == '-') ++k;
            const std::size_t start = k;
            while (k < key.size() && std::isdigit(static_cast<unsigned char>(key[k]))) ++k;
            if (k == start) return false;
        } else {
            if (k >= key.size() || key[k] != pattern[p]) return false;
            ++p;
            ++k;
        }
    }
    return k == key.size();
}

} // namespace

int Storage::GetTotalLife() {
    return Read(kLife);
}
void Storage::SetLife(int n) {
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

#define GALLEY_BOOSTER(Name, key)                                                                            \
    int Storage::GetBoost##Name() {                                                                          \
        return Read(key);                                                                                    \
    }                                                                                                        \
    void Storage::SetBoost##Name(int n) {                                                                    \
        Change(key, n);                                                                                      \
    }                                                                                                        \
    void Storage::RemoveBoost##Name() {                                                                      \
        Change(key, -1);                                                                                     \
    }

GALLEY_BOOSTER(AddCustomer, kBoostAddCustomer)
GALLEY_BOOSTER(Timer, kBoostTimer)
GALLEY_BOOSTER(DoubleCoin, kBoostDoubleCoin)
GALLEY_BOOSTER(InstaCook, kBoostInstaCook)
GALLEY_BOOSTER(NoBurn, kBoostNoBurn)
GALLEY_BOOSTER(AutoServe, kBoostAutoServe)
GALLEY_BOOSTER(CupCake, kBoostCupCake)
GALLEY_BOOSTER(ExtChance, kBoostExtChance)
GALLEY_BOOSTER(SecondChance, kBoostSecondChance)

#undef GALLEY_BOOSTER

int Storage::GetTotalAchivement(int row) {
    return Read(AchivementKey(row));
}
void Storage::AddTotalAchivement(int row) {
    Count(AchivementKey(row), 1);
}

void Storage::Book() {
    Store().flush();
}

int Storage::GetTotalLevel(int) {
    return 20;
}

std::span<const SavedKey> SavedKeys() {
    return kSavedKeys;
}

const SavedKey* FindSavedKey(std::string_view key) {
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
    return "?";
}
