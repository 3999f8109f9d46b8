#pragma once

class Truck3;

// The noodle kitchen's topping stations (the state is the kitchen's `toppings`): which dish a
// topping turns a bowl's dish into, the bowl it goes to, applying it (the bowl's new food and the
// station's pieces hopping or its spoon dipping) and the station's tap.
class Truck3Toppings {
public:
    explicit Truck3Toppings(Truck3& kitchen) : k(kitchen) {}

    // The dish a bowl holding `dish` turns into under the topping; 0 when it does not take it.
    static int ToppedDish(int topping, int dish);
    // The lowest-numbered bowl of the topping's line that takes it; 0 none.
    int Target(int topping) const;
    void Apply(int topping, int bowl);
    void Tap(int topping);

private:
    // The station's pieces: a spoon dip for the sauces, a hop for the others.
    void Animate(int topping);

    Truck3& k;
};
