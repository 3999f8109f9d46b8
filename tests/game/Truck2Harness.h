#pragma once

// Runs the burger kitchen headless through the driver: a small application that starts straight
// into the kitchen for a level, with saved values and globals preset before the build.

#include "engine/testkit/Driver.h"
#include "kitchens/Truck2.h"

#include <cstdint>
#include <functional>
#include <map>

namespace burgertest {

struct BurgerSetup {
    int level = 21;
    // Upgrade levels of the burger kitchen's appliances 1..5 and foods (saved keys of truck 2).
    std::map<int, int> appliances;
    std::map<int, int> foods;
    bool noBurn = false;
    bool instantCook = false;
    bool doubleCoin = false;
    int cupcakes = 0;
    int autoServes = 0;
    // The saved "HINTCUPCAKE" and "HINTASERVE" keys.
    bool cupcakeLessonDone = false;
    bool autoServeLessonDone = false;
    std::uint32_t seed = 5489u;
    // Runs right before the kitchen is built (after the presets).
    std::function<void()> before;
};

class BurgerSession {
public:
    explicit BurgerSession(const BurgerSetup& setup);
    engine::testkit::Driver& driver() { return driver_; }
    // The running kitchen, or null once the scene changed.
    Truck2* kitchen() const;
    bool booted() const { return booted_; }

private:
    engine::testkit::Driver driver_;
    bool booted_ = false;
};

} // namespace burgertest
