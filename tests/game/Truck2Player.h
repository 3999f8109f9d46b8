#pragma once

// A player that wins the burger kitchen's levels by touches alone. It reads what a player sees
// (stations, plates and what they hold, the tutorial's awaited tap) and the customers' public
// order members, and taps the world centre of the thing it means.

#include "tests/game/KitchenHarness.h"

#include <map>
#include <string>

namespace burgertest {

enum class Outcome { Running, Won, TimeExtension, CustomerExtension, SecondChance, Stuck };

const char* OutcomeName(Outcome outcome);

struct PlayResult {
    Outcome outcome = Outcome::Running;
    int coins = 0;
    int progress = 0;
    int target = 0;
    double seconds = 0.0;
    int taps = 0;
};

class BurgerPlayer {
public:
    explicit BurgerPlayer(kitchentest::KitchenSession& session) : session_(session) {}
    PlayResult Play(double budgetSeconds = 900.0);
    // One decision (every 0.1 s while playing): at most one tap (a double tap for the dustbin).
    void Step();
    bool continueFailures = true;

private:
    bool Tap(const engine::Node* node, const std::string& key);
    void DoubleTap(const engine::Node* node, const std::string& key);
    bool TutorialStep(Truck2& k);
    bool Serve(Truck2& k);
    bool ClearBurnt(Truck2& k);
    bool CookLine(Truck2& k, bool hotdog);
    bool Fries(Truck2& k);

    kitchentest::KitchenSession& session_;
    std::map<std::string, double> lastTap_;
    int taps_ = 0;
};

} // namespace burgertest
