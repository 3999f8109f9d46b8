#pragma once

// A player that wins the noodle kitchen's levels by touches alone: it follows the tutorial steps,
// serves what customers wait for, keeps the pans from burning and cooks the earliest unserved
// dishes through their toppings.

#include "tests/game/KitchenPlayer.h"

#include <vector>

namespace kitchentest {

class Truck3Player : public KitchenPlayer<Truck3> {
public:
    explicit Truck3Player(KitchenSession& session) : KitchenPlayer(session) {}
    bool TutorialStep(Truck3& k) override;

    // The dishes a dish is made through, the plain one first (empty for the machines' dishes).
    static std::vector<int> Chain(int dish);

private:
    void PlayStep(Truck3& k) override;
    bool Serve(Truck3& k);
    bool ClearBlocked(Truck3& k);
    bool Cook(Truck3& k);
};

} // namespace kitchentest
