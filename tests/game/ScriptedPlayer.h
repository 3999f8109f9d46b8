#pragma once

// A player that wins the first kitchen's levels by touches alone. It reads what a player sees (the
// stations and what they hold, the tutorial pointer's step) and the customers' public order
// members, and taps the world centre of the thing it means.

#include "tests/game/KitchenHarness.h"

#include <map>
#include <string>

namespace kitchentest {

enum class Outcome { Running, Won, TimeExtension, CustomerExtension, SecondChance, Stuck };

const char* OutcomeName(Outcome outcome);

struct PlayResult {
    Outcome outcome = Outcome::Running;
    int coins = 0;    // the kitchen's coins earned
    int progress = 0; // progress toward the target
    int target = 0;
    double seconds = 0.0; // virtual time played
    int taps = 0;
};

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(KitchenSession& session) : session_(session) {}
    // Plays until the level ends one way or the other (or the time budget runs out).
    PlayResult Play(double budgetSeconds = 900.0);
    // One decision (every 0.1 s while playing): at most one tap.
    void Step();
    // Taps through a failure panel's "Tap to continue".
    bool continueFailures = true;

private:
    bool TapOnce(const engine::Node* node, const std::string& key);
    bool TutorialStep(Truck1& k);
    bool Serve(Truck1& k);
    bool ClearBlocked(Truck1& k);
    bool Cook(Truck1& k);
    void DoubleTap(const engine::Node* node, const std::string& key);

    KitchenSession& session_;
    std::map<std::string, double> lastTap_;
    int taps_ = 0;
};

} // namespace kitchentest
