#pragma once

#include <span>

// A topping table: which dish a topping turns a dish into. A topping tapped at its supply goes to
// the lowest-numbered container whose dish the table accepts; every other dish refuses it.
struct ToppingRule {
    int topping;
    int from;
    int to;
};

// The dish `from` becomes with the topping, or 0 when the table refuses it.
constexpr int ToppedDish(std::span<const ToppingRule> table, int topping, int from) {
    for (const ToppingRule& rule : table) {
        if (rule.topping == topping && rule.from == from) return rule.to;
    }
    return 0;
}

// The first container 1..count whose dish (`dishOf(i)`) takes the topping, or 0.
template <typename DishOf>
int FirstAccepting(std::span<const ToppingRule> table, int topping, int count, DishOf dishOf) {
    for (int i = 1; i <= count; ++i) {
        if (ToppedDish(table, topping, dishOf(i)) != 0) return i;
    }
    return 0;
}
