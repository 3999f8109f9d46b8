#pragma once

#include "engine/Forward.h"

// The burger kitchen's fries line: the fries machine and its three boxes. It builds them, fries a
// batch (the dial, ready, the burn countdown, after-burn), fills every empty box, answers the
// machine and box taps, hands a box to its customer, throws burnt fries away and clears the
// machine. The nodes are the kitchen's (`friesMachine`, `friesBoxes`, ...), where the tests read
// them.
class Truck2;

namespace truck2 {

class FriesLine {
public:
    explicit FriesLine(Truck2& kitchen) : k_(kitchen) {}

    void Build();
    void Make();
    void Fill();
    void Burn();
    void AfterBurn();
    void Give(int box, int serial);
    // False when the machine holds nothing burnt.
    bool Throw();
    void ClearBurnt();
    // Stops the frying sound (the level ends).
    void Silence();

private:
    void BuildBox(int box);
    void RunDial();
    void TapMachine();
    void TapBox(int box);

    Truck2& k_;
    engine::Sprite* light_ = nullptr;
    engine::Sprite* bulb_ = nullptr;
    engine::Sprite* overlay_ = nullptr; // the fried image fading in over the basket
    engine::ParticleSystem* oil_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    engine::ParticleSystem* burnSmoke_ = nullptr;
    int sound_ = 0; // the frying loop
};

} // namespace truck2
