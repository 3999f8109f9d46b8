#pragma once

// A player that wins the noodle kitchen's levels by touches alone: it follows the tutorial steps,
// serves what customers wait for, keeps the pans from burning and cooks the earliest unserved
// dishes through their toppings.

#include "tests/game/ScriptedPlayer.h"

#include <map>
#include <string>

namespace kitchentest {

class Truck3Player {
public:
    explicit Truck3Player(KitchenSession& session) : session_(session) {}
    // Plays until the level ends one way or the other (or the time budget runs out).
    PlayResult Play(double budgetSeconds = 900.0);
    // One decision: at most one tap (a double tap for the dustbin).
    void Step();
    // In tutorial mode: taps the station the current step asks for; false when there is none.
    bool TutorialStep(Truck3& k);
    bool continueFailures = true;

    // The dishes a dish is made through, the plain one first (empty for the machines' dishes).
    static std::vector<int> Chain(int dish);

private:
    bool TapOnce(const engine::Node* node, const std::string& key);
    void DoubleTap(const engine::Node* node, const std::string& key);
    bool Serve(Truck3& k);
    bool ClearBlocked(Truck3& k);
    bool Cook(Truck3& k);

    KitchenSession& session_;
    std::map<std::string, double> lastTap_;
    int taps_ = 0;
};

} // namespace kitchentest
