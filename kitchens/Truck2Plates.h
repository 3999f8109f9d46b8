#pragma once

#include "engine/Forward.h"

// The burger kitchen's bun table and its burger and hotdog plates: it builds them, puts a bun, a
// cooked tikki or sausage or a topping's result on a plate, answers the bun and plate taps, hands
// a finished dish to its customer and throws a plate's food into the dustbin. The plates are the
// kitchen's (`burgerPlates`, `hotdogPlates`), where the tests read them.
class Truck2;

namespace truck2 {

class Plates {
public:
    explicit Plates(Truck2& kitchen) : k_(kitchen) {}

    void Build();
    // Plate `plate` of the line holds `state` (a bun or a dish) and pops.
    void SetDish(bool hotdog, int plate, int state);
    // False when the plate holds nothing.
    bool Throw(bool hotdog, int plate);

private:
    void BuildBunTable();
    void BuildPlates();
    void TapBuns(bool hotdog);
    void Tap(bool hotdog, int plate);
    // The finished dish of the plate flies to the customer and the plate empties.
    void Give(bool hotdog, int plate, int serial);
    // A copy of the plate with the food of `state`, flying from the plate (layer child at z 6).
    engine::Sprite* Flying(bool hotdog, int plate, int state);
    static const char* BurgerImage(int state);
    static const char* HotdogImage(int state);

    Truck2& k_;
    engine::Sprite* bunTable_ = nullptr;
    engine::Node* holder_ = nullptr; // the plates' parent, at the layer's origin
};

} // namespace truck2
