#pragma once

// The burger kitchen's topping board: cheese, tomato and its slices, cabbage and the two sauce
// bottles. It builds them with their taps and answers a tap: the topping goes onto the first plate
// that takes it (through the kitchen's `OnBurger` / `OnHotdog`), and the supply bounces or the tap
// is refused. The nodes and unlock flags are the kitchen's, where the tests read them.
#include "engine/Forward.h"
#include <array>
#include <cstddef>

class Truck2;

namespace truck2 {

struct ToppingStation;

class ToppingBoard {
public:
    explicit ToppingBoard(Truck2& kitchen) : k_(kitchen) {}

    void Build();
    // Topping `index` of the line (burger 1 cheese, 2 tomato; hotdog 1 cabbage, 2 first sauce, 3
    // second sauce) goes onto the first plate that takes it; else the block sign shows there.
    void PutOn(bool hotdog, int index);

private:
    // The tap of topping station `row` (its StationTap is CheeseTap + row).
    void AddTap(std::size_t row);
    void Tap(const ToppingStation& topping);
    void BounceSupply(const ToppingStation& topping, engine::Sprite* feedback);
    void PutOnBurger(int index);
    void PutOnHotdog(int index);

    Truck2& k_;
    std::array<engine::Sprite*, 5> tomatoSlices_{};
    engine::Sprite* cabbageLeaf_ = nullptr;
};

} // namespace truck2
