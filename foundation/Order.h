#pragma once

#include <string>

// A customer's order for the level being played, read from the current kitchen's order file
// "Truck<TRUCKNO>.plist": Level<LEVEL> -> Customer -> <ordinal> -> array of DishIds.
class Order {
public:
    // The most dishes one customer orders (the order bubble has room for two).
    static constexpr int kMaxDishes = 2;

    // Looks the order up in the file (parsed once per process, read again when it changed),
    // stores the dish count in C_Total_Order and the DishIds in C_Food_Item[1..n] (the unused
    // entries up to 4 are cleared), and returns n. Entries that are not dishes of the current kitchen are
    // skipped and only the first kMaxDishes dishes are kept. When the file, the level, the customer or any
    // valid dish is missing the customer orders the kitchen's first dish (with a warning in the log); only a
    // TRUCKNO outside 1..3 gives an empty order.
    static int GetOrder(int ordinal);

    // The icon naming the dish in an order bubble; "" when it is no dish of the current kitchen.
    static std::string GetOrderImage(int dishId);
};
