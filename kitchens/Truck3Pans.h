#pragma once

#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"

class Truck3;

// The pans of the noodle kitchen's two lines (the state is the kitchen's `lines`): the supply tap
// that starts the first idle pan, cooking, ready, the burn countdown, after-burn, the cooked food
// moved into a bowl, clearing burnt pans and throwing one into the dustbin, and the pan's tap.
class Truck3Pans {
public:
    explicit Truck3Pans(Truck3& kitchen) : k(kitchen) {}

    void Cook(int line, int pan);
    void Burn(int line, int pan);
    void AfterBurn(int line, int pan);
    void PutOnBowl(int line, int pan, int bowl);
    // Every burnt pan back to idle, its food and smoke gone.
    void EmptyBurnt();
    // Dustbin row: false when nothing went in.
    bool ThrowBurnt(int line, int pan);

    void TapSupply(int line);
    taps::Result TapPan(int line, int pan);
    // Whether a layer point hits the pan's visible food.
    bool Hit(int line, int pan, const engine::Vec2& layerPoint) const;

private:
    // After the dial popped in: water fades, the cooked food shows and the dial runs down over `t`.
    void Simmer(int line, int pan, float t);
    // The food is cooked: ready (a lesson's hint, or no burning) or the burn countdown.
    void Done(int line, int pan);

    Truck3& k;
};
