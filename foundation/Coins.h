#pragma once

// What a served dish pays before the kitchen's patience penalty, double-coin booster and combo:
// the sum of the prices of its foods, each priced by its role (base, topping or drink) at its
// upgrade level in the current kitchen (TRUCKNO). Anything outside the tables prices 0.
class Coins {
public:
    // The pay of one dish of the current kitchen; 0 for an id that is not one of its dishes.
    static int GetItemsCoin(int dishId);
    // The price of one food of the current kitchen; 0 for a number outside its food list.
    static int NewGetItemsCoin(int food);

    // Price by upgrade level 0..3.
    static constexpr int BaseCoins[4] = {5, 6, 7, 8};
    static constexpr int ToppingCoins[4] = {1, 2, 3, 4};
    static constexpr int DrinkCoins[4] = {5, 7, 9, 11};
};
