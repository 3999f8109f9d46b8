#pragma once

// Runs the first kitchen headless through the driver: a small application that starts straight
// into the kitchen scene for a level, with saved values and globals preset before the build.

#include "engine/testkit/Driver.h"
#include "kitchens/Truck1.h"

#include <functional>
#include <map>
#include <string>

namespace kitchentest {

struct LevelSetup {
    int level = 1;
    // Upgrade levels of truck 1's appliances 1..3 and foods 1..n (saved keys).
    std::map<int, int> appliances;
    std::map<int, int> foods;
    bool noBurn = false;
    bool instantCook = false;
    bool doubleCoin = false;
    bool boosterFoodHint = false;
    std::uint32_t seed = 5489u;
    // Start on a test scene holding only the popup layer instead of in the kitchen: the test
    // opens the play popup and taps Play, as the level map would have it.
    bool fromPlayPopup = false;
    int lives = 5;
    // Runs right before the kitchen is built (after the presets).
    std::function<void()> before;
};

// Boots a driver whose application runs the kitchen of the setup.
class KitchenSession {
public:
    explicit KitchenSession(const LevelSetup& setup);
    // Boots with the options as given: without an application factory, the game registered with
    // the driver, from its own start.
    explicit KitchenSession(engine::testkit::BootOptions options);
    engine::testkit::Driver& driver() { return driver_; }
    // The running kitchen, or null once the scene changed.
    Truck1* kitchen() const;
    bool booted() const { return booted_; }

private:
    engine::testkit::Driver driver_;
    bool booted_ = false;
};

// Taps the world centre of a node of the kitchen (one frame).
void TapNode(engine::testkit::Driver& d, const engine::Node* node);

} // namespace kitchentest
