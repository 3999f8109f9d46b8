#pragma once

#include "engine/services/SettingsStore.h"

#include <span>
#include <string_view>

// The player's saved progress, kept in the engine's settings store. Every reader answers the
// store's default (0) for an absent key; every writer reads the current value, stores the new one
// and books it at once, so a change survives the process being killed right after it. Keys that
// carry a truck number use TRUCKNO as it is at the moment of the call.
//
// One exception: achievement progress (AddTotalAchivement, counted for every dish made and every
// customer served) changes the value in memory only and joins the next booking: any other writer,
// the level's end (the completion batch, the life a failed or quit level costs, the extension
// offers, which call Book()), going to the background and exit (SettingsStore::syncNow()). Reads see
// the new count at once. A process killed in the middle of a level thus loses at most the
// achievement progress of that level, as it loses the level's coins, which are only paid at its
// end; everything booked before stays.
//
// A damaged or hand-edited save may hold any int. The readers clamp what they answer: a count
// (lives, coins, diamonds, keys, boosters, achievement progress) below 0 reads as 0, an upgrade
// level reads within 0..kTopUpgradeLevel, so nothing downstream overflows or looks a level up
// outside its table. The stored value is left as it is until the game writes the key again; a
// writer starts from the clamped value. Sums saturate at the limits of an int instead of
// wrapping. The callers check a balance before they spend.
class Storage {
public:
    // One player action that changes several keys books them together, whole or not at all:
    // `Storage::Batch batch;` before the first change (see SettingsStore::Batch).
    using Batch = engine::SettingsStore::Batch;

    static int GetTotalLife();  // "Life"
    static void SetLife(int n); // stores n as is

    static int GetTotalCoin(); // "TotalCoins"
    static void AddCoins(int n);
    static void RemoveCoins(int n);

    static int GetTotalDiamond(); // "TotalDiamonds"
    static void AddDiamonds(int n);
    static void RemoveDiamonds(int n);

    static int GetTruckKey(int truck); // "TRUCK<truck>KEY"
    static void AddTruckKey(int truck);
    // The keys of trucks first..last added up (never negative, at most the int maximum).
    static int GetTruckKeys(int firstTruck, int lastTruck);

    // The highest upgrade level of any appliance or food (the kitchens' tables go 0..3).
    static constexpr int kTopUpgradeLevel = 3;
    static int GetUpgradeAppValue(int appliance); // "Upgrade_T<TRUCKNO>App<appliance>"
    static void UpgradeAppValue(int appliance);   // one level up, never past the top
    static int GetUpgradeFoodValue(int food);     // "Upgrade_T<TRUCKNO>Food<food>"
    static void UpgradeFoodValue(int food);

    static int GetUnlockedTruck(); // "UnlockTruck"

    // Boosters owned. The Set functions add n to the count; the Remove functions take one away.
    static int GetBoostAddCustomer(); // "BoostAdCustomer"
    static void SetBoostAddCustomer(int n);
    static void RemoveBoostAddCustomer();
    static int GetBoostTimer(); // "BoostAdTime"
    static void SetBoostTimer(int n);
    static void RemoveBoostTimer();
    static int GetBoostDoubleCoin(); // "BoostDoubleCoin"
    static void SetBoostDoubleCoin(int n);
    static void RemoveBoostDoubleCoin();
    static int GetBoostInstaCook(); // "BoostInstaCook"
    static void SetBoostInstaCook(int n);
    static void RemoveBoostInstaCook();
    static int GetBoostNoBurn(); // "BoostNoBurn"
    static void SetBoostNoBurn(int n);
    static void RemoveBoostNoBurn();
    static int GetBoostAutoServe(); // "BoostAutoServe"
    static void SetBoostAutoServe(int n);
    static void RemoveBoostAutoServe();
    static int GetBoostCupCake(); // "BoostCupCake"
    static void SetBoostCupCake(int n);
    static void RemoveBoostCupCake();
    static int GetBoostExtChance(); // "BoostExtChance"
    static void SetBoostExtChance(int n);
    static void RemoveBoostExtChance();
    static int GetBoostSecondChance(); // "BoostSecondChance"
    static void SetBoostSecondChance(int n);
    static void RemoveBoostSecondChance();

    // Achievement progress of a row (1..4): "TotalAchivement<row>" in the first kitchen,
    // "T<TRUCKNO>TotalAchivement<row>" in the others. Adding one is not booked by itself (see
    // above): it joins the next booking.
    static int GetTotalAchivement(int row);
    static void AddTotalAchivement(int row);

    // Books every change not booked yet (the achievement progress counted since the last booking);
    // inside a batch it joins the batch. Nothing is written when nothing changed.
    static void Book();

    // Levels shown per level page: 20, whatever the argument.
    static int GetTotalLevel(int truck);
};

// The type a saved key is stored with.
enum class SavedKeyType { Int, Bool, String };

// One key (or family of keys) of the saved progress. In a pattern "%d" stands for a decimal
// number: a truck, an appliance, a food or an achievement row.
struct SavedKey {
    std::string_view pattern;
    SavedKeyType type;
    std::string_view meaning;
};

// Every key the game ever stores, including those that single screens keep themselves (life
// clock, daily reward, lucky spin, achievement tiers, first-time hints). No other key is written
// and none is ever deleted.
std::span<const SavedKey> SavedKeys();
// The entry whose pattern the concrete key matches ("TRUCK2KEY" matches "TRUCK%dKEY"), or null.
const SavedKey* FindSavedKey(std::string_view key);
const char* SavedKeyTypeName(SavedKeyType type);
