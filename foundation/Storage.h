#pragma once

#include "engine/services/SettingsStore.h"
#include "foundation/SavedKeys.h"

#include <span>
#include <string>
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
//
// Every key is named by its constant in foundation/SavedKeys.h. The keys the screens keep for
// themselves (the lives clock, the daily claim, the spin's cooldown, achievement tiers, first-time
// hints, the pending deliveries) have one small nested family each below; they read and store
// values as they are, the screens judge them. Besides achievement progress, only the first run's
// seeding (Seeding) writes without booking at once.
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

    // Boosters owned, one row each in the booster table (the key beside each). The Set functions
    // add n to the count; the Remove functions take one away.
    enum class Booster {
        AddCustomer,
        Timer,
        DoubleCoin,
        InstaCook,
        NoBurn,
        AutoServe,
        CupCake,
        ExtChance,
        SecondChance
    };
    struct Boosters {
        static int Get(Booster booster);
        static void Add(Booster booster, int n);
        static void Remove(Booster booster);
        static const char* Key(Booster booster);
    };

    // clang-format off
    static int GetBoostAddCustomer()       { return Boosters::Get(Booster::AddCustomer); }  // "BoostAdCustomer"
    static void SetBoostAddCustomer(int n) { Boosters::Add(Booster::AddCustomer, n); }
    static void RemoveBoostAddCustomer()   { Boosters::Remove(Booster::AddCustomer); }
    static int GetBoostTimer()             { return Boosters::Get(Booster::Timer); }        // "BoostAdTime"
    static void SetBoostTimer(int n)       { Boosters::Add(Booster::Timer, n); }
    static void RemoveBoostTimer()         { Boosters::Remove(Booster::Timer); }
    static int GetBoostDoubleCoin()        { return Boosters::Get(Booster::DoubleCoin); }   // "BoostDoubleCoin"
    static void SetBoostDoubleCoin(int n)  { Boosters::Add(Booster::DoubleCoin, n); }
    static void RemoveBoostDoubleCoin()    { Boosters::Remove(Booster::DoubleCoin); }
    static int GetBoostInstaCook()         { return Boosters::Get(Booster::InstaCook); }    // "BoostInstaCook"
    static void SetBoostInstaCook(int n)   { Boosters::Add(Booster::InstaCook, n); }
    static void RemoveBoostInstaCook()     { Boosters::Remove(Booster::InstaCook); }
    static int GetBoostNoBurn()            { return Boosters::Get(Booster::NoBurn); }       // "BoostNoBurn"
    static void SetBoostNoBurn(int n)      { Boosters::Add(Booster::NoBurn, n); }
    static void RemoveBoostNoBurn()        { Boosters::Remove(Booster::NoBurn); }
    static int GetBoostAutoServe()         { return Boosters::Get(Booster::AutoServe); }    // "BoostAutoServe"
    static void SetBoostAutoServe(int n)   { Boosters::Add(Booster::AutoServe, n); }
    static void RemoveBoostAutoServe()     { Boosters::Remove(Booster::AutoServe); }
    static int GetBoostCupCake()           { return Boosters::Get(Booster::CupCake); }      // "BoostCupCake"
    static void SetBoostCupCake(int n)     { Boosters::Add(Booster::CupCake, n); }
    static void RemoveBoostCupCake()       { Boosters::Remove(Booster::CupCake); }
    static int GetBoostExtChance()         { return Boosters::Get(Booster::ExtChance); }    // "BoostExtChance"
    static void SetBoostExtChance(int n)   { Boosters::Add(Booster::ExtChance, n); }
    static void RemoveBoostExtChance()     { Boosters::Remove(Booster::ExtChance); }
    static int GetBoostSecondChance()      { return Boosters::Get(Booster::SecondChance); } // "BoostSecondChance"
    static void SetBoostSecondChance(int n) { Boosters::Add(Booster::SecondChance, n); }
    static void RemoveBoostSecondChance()  { Boosters::Remove(Booster::SecondChance); }
    // clang-format on

    // Achievement progress of a row (1..4): "TotalAchivement<row>" in the first kitchen,
    // "T<TRUCKNO>TotalAchivement<row>" in the others. Adding one is not booked by itself (see
    // above): it joins the next booking.
    static int GetTotalAchivement(int row);
    static void AddTotalAchivement(int row);

    // Books every change not booked yet (the achievement progress counted since the last booking);
    // inside a batch it joins the batch. Nothing is written when nothing changed.
    static void Book();

    // ---- The keys the screens keep, one family each. The writers book at once, but for the seeding.

    // The lives clock: "SaveTime", the start of the running refill period in epoch seconds of the
    // wall clock, and "isrunning", whether one runs.
    struct LifeClock {
        static int GetStart();
        static bool IsRunning();
        static void SetStart(int start); // the period's start only
        static void Start(int start);    // running, from start
        static void Stop();              // not running, start 0
    };

    // The daily reward: "ClaimDay" as stored (the screen reads it into its range) and
    // "LoginDayTime", the local date of the last claim. Set books both at once.
    struct DailyClaim {
        static int GetDay();
        static std::string GetDate();
        static void Set(int claimDay, const std::string& claimDate);
        static void SetDay(int claimDay);
        static void SetDate(const std::string& claimDate);
    };

    // The lucky spin's cooldown: "SpinDate" and "SpinTime" as stored.
    struct SpinCooldown {
        static int GetDate();
        static int GetTime();
        static void Set(int date, int secondOfDay);
        static void Clear(); // both 0: the spin is available
    };

    // Achievement tier of a row (1..4) as stored: "Achivement<row>" in the first kitchen,
    // "T<TRUCKNO>Achivement<row>" in the others.
    struct AchivementTier {
        static int Get(int row);
        static void Set(int row, int tier);
    };

    // First-time hints, by their key (savedkey::kHint...): false until done.
    struct Hints {
        static bool IsDone(const char* hintKey);
        static void SetDone(const char* hintKey);
    };

    // "PendingDeliveries": the grants delivered and not paid yet, as foundation/Deliveries.h keeps
    // them ("" when none).
    struct PendingDeliveries {
        static std::string Get();
        static void Set(const std::string& entries);
    };

    // The first run's seeding ("isonce" marks it done). It writes its values without booking them,
    // one by one, and books them all at its end in one batch (foundation/FirstRun.h): nothing else
    // writes without booking.
    struct Seeding {
        static bool IsDone();
        static void SetInt(const char* key, int value);
        static void SetFlag(const char* key, bool value);
    };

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
