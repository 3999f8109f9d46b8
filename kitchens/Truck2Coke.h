#pragma once

// The burger kitchen's coke machines: it builds them (hidden until they start filling, half a
// second after the build), fills a glass, answers the glass taps and hands a full glass to its
// customer, after which the glass fills again. The machines are the kitchen's (`cokeMachines`),
// where the tests read them.
class Truck2;

namespace truck2 {

class CokeLine {
public:
    explicit CokeLine(Truck2& kitchen) : k_(kitchen) {}

    void Build();
    void Fill(int machine);
    void Give(int machine, int serial);

private:
    void BuildMachine(int machine);
    void Tap(int machine);

    Truck2& k_;
};

} // namespace truck2
