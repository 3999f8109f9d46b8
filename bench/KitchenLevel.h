#pragma once

// The kitchen the window benchmarks draw: level 1 with its customers in their places.

#include "tests/game/KitchenHarness.h"

#include <memory>

namespace benchkitchen {

inline std::unique_ptr<kitchentest::KitchenSession> RunningLevel() {
    kitchentest::LevelSetup setup;
    setup.level = 1;
    auto session = std::make_unique<kitchentest::KitchenSession>(setup);
    session->driver().advance(11.0); // customers in their places
    return session;
}

} // namespace benchkitchen
