#pragma once

// A player that wins the burger kitchen's levels by touches alone. It reads what a player sees
// (stations, plates and what they hold, the tutorial's awaited tap) and the customers' public
// order members, and taps the world centre of the thing it means.

#include "tests/game/KitchenPlayer.h"

namespace kitchentest {

class BurgerPlayer : public KitchenPlayer<Truck2> {
public:
    explicit BurgerPlayer(KitchenSession& session) : KitchenPlayer(session) {}
    bool TutorialStep(Truck2& k) override;

private:
    void PlayStep(Truck2& k) override;
    bool Serve(Truck2& k);
    bool ClearBurnt(Truck2& k);
    bool CookLine(Truck2& k, bool hotdog);
    bool Fries(Truck2& k);
};

} // namespace kitchentest
