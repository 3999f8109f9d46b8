#pragma once

// Runs a kitchen headless through the driver: a small application that starts straight into the
// kitchen scene for a level, with saved values and globals preset before the build.

#include "engine/testkit/Driver.h"
#include "kitchens/Truck1.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck3.h"

#include <functional>
#include <map>
#include <string>

namespace kitchentest {

struct LevelSetup {
    // A global level number 1..100.
    int level = 1;
    // The kitchen (TRUCKNO) 1..3; 0: the kitchen whose levels hold `level`.
    int truck = 0;
    // Upgrade levels of the kitchen's appliances and foods (saved keys of that truck).
    std::map<int, int> appliances;
    std::map<int, int> foods;
    bool noBurn = false;
    bool instantCook = false;
    bool doubleCoin = false;
    bool boosterFoodHint = false;
    // Saved in-level boosters (set only when above 0).
    int cupcakes = 0;
    int autoServes = 0;
    // The saved "HINTCUPCAKE" and "HINTASERVE" keys of the burger kitchen's booster lessons.
    bool cupcakeLessonDone = false;
    bool autoServeLessonDone = false;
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
    // The running kitchen of type K, or null once the scene changed.
    template <typename K = Truck1> K* kitchen() const { return dynamic_cast<K*>(runningKitchen()); }
    bool booted() const { return booted_; }

private:
    KitchenBase* runningKitchen() const;

    engine::testkit::Driver driver_;
    bool booted_ = false;
};

// Taps the world centre of a node of the kitchen (one frame).
void TapNode(engine::testkit::Driver& d, const engine::Node* node);

} // namespace kitchentest
