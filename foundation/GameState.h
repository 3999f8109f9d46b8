#pragma once

#include <atomic>
#include <span>
#include <string_view>
#include <variant>

// The global game state: plain globals that every scene reads and writes. None of them is saved;
// each process starts from the initial values listed in GameState.cpp.

extern int MUSIC;           // 1: music on (also the music volume), 0: off
extern int SOUND;           // 1: sound effects on (also their volume), 0: off
extern int CSCENENO;        // 1: the level map builds the truck page, 2: the level map of TRUCKNO
extern int PSCENENO;        // 1: the purchase scene builds the shop, 2: the daily reward
extern int TRUCKNO;         // current kitchen 1..3 (bread and juice, burger, noodle)
extern int PURCHASE_TYPE;   // shop tab: 1 coins, 2 diamonds, 3 boosters
extern int MULTIPLAYER_NO;  // versus phase: 1 opponent search, 2 round, 3 results
extern int MULT_RANDOMC_NO; // simulated opponent's character 1..8
extern int LEVEL;           // global level 1..100 being played; 0 until one is chosen, never reset
extern bool iPhone5;        // wide-screen layout mode
extern float DeviceScale;   // scale of every scene's root layer
extern int SCALE_TYPE;      // 1: screen narrower than 1800 pixels, 2: at least 1800
extern int ChangeX;         // horizontal layout offset
extern int ChangeY;         // vertical layout offset
extern bool IS_PAUSE;       // gameplay paused
extern bool IS_HINT;        // tutorial mode of a kitchen level
extern bool IS_DoubleCoin;  // boosters chosen for the level being played
extern bool IS_InstantCooking;
extern bool IS_NoBurn;

// Results from the Java side. The callbacks may arrive on another thread, so these are one-byte
// atomics; the waiting screen polls them every frame and clears them once it has granted.
extern std::atomic<bool> IS_REWARD_COMPLTED; // a rewarded video was watched to the end
extern std::atomic<bool> IS_REWARD_CLOSED;   // a rewarded video was closed
extern std::atomic<bool> IS_ITEM_PURCHASED;  // a store purchase completed

extern int HINT_UPGRADE; // upgrade tutorial stage: 1 started on the level map, 2 upgrade screen closed
extern bool HINT_UPGRADE_SHOW;
extern bool HINT_SHOP_SHOW;
extern bool HINT_BOOSTER_SHOW;
extern bool HINT_DAILY_SHOW;
extern bool HINT_SPIN_SHOW;
extern bool HINT_ACHIVE_SHOW;
extern bool HINT_BOOSTERFOOD_SHOW;
extern int MULT_CUSTOMER_NO; // customers fully served in the versus round
extern int MULT_DISH_NO;     // dishes delivered in the versus round
extern int C_Total_Order;    // number of dishes in the order read last
extern int C_Food_Item[5];   // DishIds of the order read last, entries 1..4 (entry 0 unused)

// Puts every global back to its initial value, as at process start.
void ResetGameState();

// One global (or one array element) of the game state, reachable by name.
using GlobalValue = std::variant<int, bool, float>;
using GlobalRef = std::variant<int*, bool*, float*, std::atomic<bool>*>;

struct GlobalEntry {
    std::string_view name; // e.g. "TRUCKNO", "C_Food_Item[2]"
    GlobalRef ref;
    GlobalValue initial;

    GlobalValue Get() const;
    // Stores the value converted to the global's type (non-zero reads as true for a bool).
    void Set(GlobalValue value) const;
};

// Every global in declaration order, array elements one entry each.
std::span<const GlobalEntry> GameStateGlobals();
// The entry of the given name, or null.
const GlobalEntry* FindGameStateGlobal(std::string_view name);
