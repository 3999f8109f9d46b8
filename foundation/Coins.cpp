/*
 * Prices a dish as the sum of its foods, where the food's role picks a four-entry table and its
 * stored upgrade level picks the entry.
 */
#include "foundation/Coins.h"

#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"

#include <span>

namespace {

std::span<const int, 4> PriceTable(FoodRole role) {
    switch (role) {
    case FoodRole::Base:
        return Coins::BaseCoins;
    case FoodRole::Topping:
        return Coins::ToppingCoins;
    case FoodRole::Drink:
        return Coins::DrinkCoins;
    }
    return Coins::ToppingCoins;
}

// The food's price at its upgrade level (read within the table, whatever the save holds).
int FoodCoin(const FoodInfo& food) {
    const int level = Storage::GetUpgradeFoodValue(food.number);
    const std::span<const int, 4> table = PriceTable(food.role);
    // The check comes before the cast, which would turn a negative level into a huge index.
    if (level < 0 || level >= static_cast<int>(table.size())) return 0;
    return table[static_cast<std::size_t>(level)];
}

} // namespace

int Coins::GetItemsCoin(int dishId) {
    const DishInfo* dish = FindDish(TRUCKNO, dishId);
    if (!dish) return 0;
    int sum = 0;
    // In kitchen 1, foods {1, 3} with bread at level 0 and jam at level 2 give 5 + 3 = 8.
    for (int number : dish->foods) {
        if (const FoodInfo* food = FindFood(TRUCKNO, number)) sum += FoodCoin(*food);
    }
    return sum;
}

int Coins::NewGetItemsCoin(int food) {
    const FoodInfo* info = FindFood(TRUCKNO, food);
    return info ? FoodCoin(*info) : 0;
}
