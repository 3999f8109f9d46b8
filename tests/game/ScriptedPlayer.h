#pragma once

// A player that wins the first kitchen's levels by touches alone. It reads what a player sees (the
// stations and what they hold, the tutorial pointer's step) and the customers' public order
// members, and taps the world centre of the thing it means.

#include "tests/game/KitchenPlayer.h"

namespace kitchentest {

class ScriptedPlayer : public KitchenPlayer<Truck1> {
public:
    explicit ScriptedPlayer(KitchenSession& session) : KitchenPlayer(session) {}
    bool TutorialStep(Truck1& k) override;

private:
    void PlayStep(Truck1& k) override;
    bool Serve(Truck1& k);
    bool ClearBlocked(Truck1& k);
    bool Cook(Truck1& k);
};

} // namespace kitchentest
