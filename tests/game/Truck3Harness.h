#pragma once

// Runs the noodle kitchen headless through the driver, like the first kitchen's harness: a small
// application that starts straight into the kitchen for a level with saved values preset.

#include "kitchens/Truck3.h"
#include "tests/game/KitchenHarness.h"

namespace kitchentest {

class Truck3Session {
public:
    // `setup.level` is a global level number (61..100); appliances and foods are truck 3's.
    explicit Truck3Session(const LevelSetup& setup);
    engine::testkit::Driver& driver() { return driver_; }
    // The running kitchen, or null once the scene changed.
    Truck3* kitchen() const;
    bool booted() const { return booted_; }

private:
    engine::testkit::Driver driver_;
    bool booted_ = false;
};

} // namespace kitchentest
