#pragma once

class BatchMachine;
class Truck3;
class Truck3Serving;

// Builds the noodle kitchen's stations, in this order: the tables, the two lines (supply, pans,
// bowls), the toppings, the dustbin and its rows, the soup and custard makers with their taps, the
// signs and the kitchen's pointer. Each tap is registered right after the node it tests.
class Truck3Builder {
public:
    explicit Truck3Builder(Truck3& kitchen) : k(kitchen) {}

    void Build();

private:
    void Counts();
    void Tables();
    void Line(int line);
    void Pan(int line, int pan);
    void Bowl(int line, int bowl);
    void Toppings();
    void ToppingPieces(int topping);
    void Dustbin();
    void Machines();
    void MachineBowlTaps(BatchMachine& machine, int order, int dish, int code,
                         void (Truck3Serving::*tap)(int));
    void Signs();

    Truck3& k;
};
