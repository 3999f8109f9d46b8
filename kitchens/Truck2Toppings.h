#pragma once

// The burger kitchen's topping board: cheese, tomato and its slices, cabbage and the two sauce
// bottles. It builds them with their taps and answers a tap: the topping goes onto the first plate
// that takes it (the kitchen's `OnBurger` / `OnHotdog`), and the supply bounces or the tap is
// refused. The nodes and unlock flags are the kitchen's, where the tests read them.
#include <cstddef>

class Truck2;

namespace truck2 {

struct ToppingStation;

class ToppingBoard {
public:
    explicit ToppingBoard(Truck2& kitchen) : k_(kitchen) {}

    void Build();

private:
    // The tap of topping station `row` (its StationTap is CheeseTap + row).
    void AddTap(std::size_t row);
    void Tap(const ToppingStation& topping);

    Truck2& k_;
};

} // namespace truck2
