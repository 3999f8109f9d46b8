#pragma once

#include "engine/core/Types.h"

#include <span>
#include <string_view>

// What the upgrade screen offers per kitchen: appliances (tab 1) and foods (tab 2), numbered from
// 1 like their saved levels "Upgrade_T<truck>App<n>" / "Upgrade_T<truck>Food<n>" (0..3).

namespace upgrade {

inline constexpr int kApplianceTab = 1;
inline constexpr int kFoodTab = 2;

enum class ApplianceKind : int {
    None = 0,  // foods
    Space = 1, // its upgrades only add serving places (plates, bowls)
    Speed = 2, // more stations and a shorter making time
};

struct Item {
    std::string_view name; // as the screen shows it
    ApplianceKind kind;
    int unlockLevel; // unlocked when LEVEL is above it
    engine::Vec2 grid;
};

// The items of a kitchen's tab; empty for a truck outside 1..3 or another tab.
std::span<const Item> Items(int truck, int tab);
// Item 1..n of the tab, or null.
const Item* FindItem(int truck, int tab, int item);

// The level at which the item is full: 3, or 2 for the burger kitchen's plates and the noodle
// kitchen's bowls (their places stop at three). 0 when there is no such item.
int TopLevel(int truck, int tab, int item);
// Whether a saved level counts as full (at or above the top level).
bool IsFull(int truck, int tab, int item, int level);

// Coins for the next level from `level`: the kitchen's price row by level 0..2. 0 when the item is
// full, the level is outside 0..2, or there is no such item: a 0 is never shown or charged.
int NextLevelPrice(int truck, int tab, int item, int level);

// Effects shown by level 0..3 (0 outside): places or stations of an appliance, its making time
// in seconds (Speed appliances only) and the coins a food adds to a dish.
int ApplianceSlots(int truck, int item, int level);
int ApplianceTime(int truck, int item, int level);
int FoodCoins(int truck, int item, int level);

} // namespace upgrade
