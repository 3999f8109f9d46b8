#pragma once

#include "foundation/TapRoutes.h"

class BatchMachine;
class Truck3;

// The noodle kitchen's bowls at the counter: the taps on the line bowls and on the soup and
// custard bowls, the custard maker's tap, handing a bowl to its customer and throwing a line bowl
// into the dustbin.
class Truck3Serving {
public:
    explicit Truck3Serving(Truck3& kitchen) : k(kitchen) {}

    taps::Result TapBowl(int line, int bowl);
    void TapSoupBowl(int bowl);
    void TapCustardBowl(int bowl);
    void TapCustardMaker();
    // A tutorial step is not spent on a bowl that nobody waits for yet (the order still popping).
    bool TutorialServes(int dish) const;

    void GiveBowl(int line, int bowl, int serial);
    void GiveMachineBowl(BatchMachine& machine, int bowl, int serial);
    // Dustbin row: false when nothing went in.
    bool ThrowBowl(int line, int bowl);

private:
    Truck3& k;
};
