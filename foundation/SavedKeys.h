#pragma once

// The name of every key of the saved progress, each spelled here once. The catalogue (SavedKeys()
// in Storage.h) is built from these, and the game reads and writes them through Storage. A pattern
// holds "%d" where a number goes: a truck, an appliance, a food or an achievement row.
namespace savedkey {

// First run.
inline constexpr const char* kFirstRunDone = "isonce";
inline constexpr const char* kLoginDay = "LoginDay";

// Currencies and progress.
inline constexpr const char* kLife = "Life";
inline constexpr const char* kCoins = "TotalCoins";
inline constexpr const char* kDiamonds = "TotalDiamonds";
inline constexpr const char* kTruckKeys = "TRUCK%dKEY";
inline constexpr const char* kUpgradeApp = "Upgrade_T%dApp%d";
inline constexpr const char* kUpgradeFood = "Upgrade_T%dFood%d";
inline constexpr const char* kUnlockTruck = "UnlockTruck";

// Boosters owned.
inline constexpr const char* kBoostAddCustomer = "BoostAdCustomer";
inline constexpr const char* kBoostTimer = "BoostAdTime";
inline constexpr const char* kBoostDoubleCoin = "BoostDoubleCoin";
inline constexpr const char* kBoostInstaCook = "BoostInstaCook";
inline constexpr const char* kBoostNoBurn = "BoostNoBurn";
inline constexpr const char* kBoostAutoServe = "BoostAutoServe";
inline constexpr const char* kBoostCupCake = "BoostCupCake";
inline constexpr const char* kBoostExtChance = "BoostExtChance";
inline constexpr const char* kBoostSecondChance = "BoostSecondChance";

// Achievements: progress and tier of a row, in the first truck and in the others.
inline constexpr const char* kAchivementProgress = "TotalAchivement%d";
inline constexpr const char* kTruckAchivementProgress = "T%dTotalAchivement%d";
inline constexpr const char* kAchivementTier = "Achivement%d";
inline constexpr const char* kTruckAchivementTier = "T%dAchivement%d";

// The lives clock.
inline constexpr const char* kLifeClockStart = "SaveTime";
inline constexpr const char* kLifeClockRunning = "isrunning";

// The daily reward.
inline constexpr const char* kClaimDay = "ClaimDay";
inline constexpr const char* kLastClaimDate = "LoginDayTime";

// The lucky spin's cooldown.
inline constexpr const char* kSpinDate = "SpinDate";
inline constexpr const char* kSpinTime = "SpinTime";

// First-time hints, true once done.
inline constexpr const char* kHintUpgrade = "HINT_UPGRADE";
inline constexpr const char* kHintBoost1 = "HINT_BOOST1";
inline constexpr const char* kHintBoost2 = "HINT_BOOST2";
inline constexpr const char* kHintBoost3 = "HINT_BOOST3";
inline constexpr const char* kHintShop = "HINT_SHOP";
inline constexpr const char* kHintDaily = "HINT_DAILY";
inline constexpr const char* kHintSpin = "HINT_SPIN";
inline constexpr const char* kHintAchive = "HINT_ACHIVE";
inline constexpr const char* kHintCupcake = "HINTCUPCAKE";
inline constexpr const char* kHintAutoServe = "HINTASERVE";

// Purchases and video rewards delivered, not paid yet (foundation/Deliveries.h).
inline constexpr const char* kPendingDeliveries = "PendingDeliveries";

} // namespace savedkey
