#pragma once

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

private:
    void BuildBox(int box);
    void RunDial();
    void TapMachine();
    void TapBox(int box);

    Truck2& k_;
};

} // namespace truck2
