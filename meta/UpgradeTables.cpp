/*
 * Answers what the upgrade screen asks about three kitchens from constant tables: which items a
 * tab holds, how far each can be raised, what the next level costs and what it brings. Items picks
 * a table by truck and tab, FindItem turns a 1-based number into a row, and the level, price, slot
 * and time queries go through that lookup, so an unknown item ends in 0. FoodCoins instead asks
 * FindFood for the food's role. Nothing here changes at run time, so returned spans and pointers
 * stay valid.
 */
#include "meta/UpgradeTables.h"

#include "foundation/Coins.h"
#include "foundation/Dishes.h"

#include <array>

namespace upgrade {

namespace {

using K = ApplianceKind;

constexpr Item kTruck1Apps[] = {
    {"Plate", K::Space, 1, {220, 346}},
    {"Bread Machine", K::Speed, 1, {511, 364}},
    {"Juicer", K::Speed, 1, {815, 384}},
};
constexpr Item kTruck1Foods[] = {
    {"Bread", K::None, 1, {364, 540}},          {"Juice", K::None, 1, {675, 564}},
    {"Chocolate Jam", K::None, 4, {210, 354}},  {"Pineapple Jam", K::None, 7, {515, 354}},
    {"Green Chutney", K::None, 10, {825, 342}}, {"Salad", K::None, 12, {365, 155}},
    {"Fruits", K::None, 15, {675, 162}},
};
// A row's position is its item number and part of the saved key, so inserting or reordering rows
// would attach saved levels to other items. Plates are item 3 here but item 1 in the first
// kitchen, so code must test the kind, not the number.
constexpr Item kTruck2Apps[] = {
    {"Tikki Stove", K::Speed, 21, {322, 550}},   {"Coke Machine", K::Speed, 21, {777, 571}},
    {"Plates", K::Space, 24, {315, 343}},        {"Sausage Pan", K::Speed, 24, {793, 346}},
    {"Fries Machine", K::Speed, 38, {549, 179}},
};
constexpr Item kTruck2Foods[] = {
    {"Bun", K::None, 21, {212, 548}},          {"Tikki", K::None, 21, {512, 538}},
    {"Cheese", K::None, 28, {812, 548}},       {"Tomato", K::None, 42, {212, 354}},
    {"Hotdog Bun", K::None, 24, {512, 356}},   {"Sausage", K::None, 24, {812, 343}},
    {"Cabagge", K::None, 32, {167, 160}},      {"Sauace", K::None, 48, {437, 170}},
    {"French Fries", K::None, 38, {697, 164}}, {"Coke", K::None, 21, {933, 169}},
};
constexpr Item kTruck3Apps[] = {
    {"Noodle Pan", K::Speed, 61, {322, 558}},  {"Pasta Pan", K::Speed, 64, {777, 552}},
    {"Tomato Soup", K::Speed, 61, {315, 362}}, {"Custorad Apple", K::Speed, 78, {793, 360}},
    {"Bowls", K::Space, 61, {549, 173}},
};
// Names are not unique: "Cheese" is both item 3 (level 75) and item 7 (level 88). Identify a food
// by its number.
constexpr Item kTruck3Foods[] = {
    {"Noodle", K::None, 61, {212, 555}},      {"Vegies", K::None, 68, {512, 549}},
    {"Cheese", K::None, 75, {812, 560}},      {"Pasta", K::None, 64, {212, 359}},
    {"Red Sauce", K::None, 72, {512, 351}},   {"White Sauce", K::None, 83, {812, 351}},
    {"Cheese", K::None, 88, {212, 155}},      {"Custored Apple", K::None, 78, {512, 151}},
    {"Tomato Soup", K::None, 61, {812, 151}},
};

// Coins of the next level by the current level 0..2, per kitchen.
constexpr std::array<std::array<int, 3>, 3> kAppPrices = {{{68, 112, 180}, {105, 195, 310}, {110, 205, 340}}};
constexpr std::array<std::array<int, 3>, 3> kFoodPrices = {
    {{130, 195, 225}, {105, 190, 330}, {115, 210, 340}}};

// Gains a place at each level, which is why these plates have a top level of 3.
constexpr int kTruck1PlateSlots[4] = {1, 2, 3, 4};
constexpr int kSlots[4] = {1, 2, 3, 3}; // no fourth station exists
constexpr int kMakingTime[4] = {5, 4, 3, 2};

bool LevelInTable(int level) {
    return level >= 0 && level <= 3;
}

} // namespace

std::span<const Item> Items(int truck, int tab) {
    if (tab == kApplianceTab) {
        switch (truck) {
        case 1:
            return kTruck1Apps;
        case 2:
            return kTruck2Apps;
        case 3:
            return kTruck3Apps;
        default:
            return {};
        }
    }
    if (tab == kFoodTab) {
        switch (truck) {
        case 1:
            return kTruck1Foods;
        case 2:
            return kTruck2Foods;
        case 3:
            return kTruck3Foods;
        default:
            return {};
        }
    }
    return {};
}

// The test for item < 1 comes first, so the cast never sees a negative number. An unknown truck or
// tab gives an empty span, which rejects every number. Truck 3, tab 1, item 5 reads index 4, the
// bowls.
const Item* FindItem(int truck, int tab, int item) {
    const std::span<const Item> items = Items(truck, tab);
    if (item < 1 || static_cast<std::size_t>(item) > items.size()) return nullptr;
    return &items[static_cast<std::size_t>(item - 1)];
}

// Outside truck 1 a Space item stops at 2 because kSlots holds 3 at both level 2 and level 3, so
// another upgrade would add nothing. Speed items still gain there: their time drops from 3 to 2.
int TopLevel(int truck, int tab, int item) {
    const Item* it = FindItem(truck, tab, item);
    if (it == nullptr) return 0;
    if (tab == kApplianceTab && it->kind == K::Space && truck != 1) return 2;
    return 3;
}

bool IsFull(int truck, int tab, int item, int level) {
    return level >= TopLevel(truck, tab, item);
}

int NextLevelPrice(int truck, int tab, int item, int level) {
    if (FindItem(truck, tab, item) == nullptr || IsFull(truck, tab, item, level)) return 0;
    // A negative level is not full, so it gets past IsFull and must be stopped before it becomes
    // an index. Truck 2, appliance 1, level 1 gives 195.
    if (level < 0 || level > 2) return 0;
    const auto& row = tab == kApplianceTab ? kAppPrices : kFoodPrices;
    return row[static_cast<std::size_t>(truck - 1)][static_cast<std::size_t>(level)];
}

int ApplianceSlots(int truck, int item, int level) {
    const Item* it = FindItem(truck, kApplianceTab, item);
    if (it == nullptr || !LevelInTable(level)) return 0;
    if (truck == 1 && it->kind == K::Space) return kTruck1PlateSlots[level];
    return kSlots[level];
}

int ApplianceTime(int truck, int item, int level) {
    const Item* it = FindItem(truck, kApplianceTab, item);
    if (it == nullptr || it->kind != K::Speed || !LevelInTable(level)) return 0;
    return kMakingTime[level];
}

int FoodCoins(int truck, int item, int level) {
    const FoodInfo* food = FindFood(truck, item);
    if (food == nullptr || !LevelInTable(level)) return 0;
    switch (food->role) {
    case FoodRole::Base:
        return Coins::BaseCoins[level];
    case FoodRole::Drink:
        return Coins::DrinkCoins[level];
    case FoodRole::Topping:
        return Coins::ToppingCoins[level];
    }
    return 0;
}

} // namespace upgrade
