// The scripted player wins every level of the burger kitchen, its tutorials included. Coin targets
// from level 31 on are above what a customer pays at upgrade level 0, and level 25 (the first where
// upgrades can be bought) spends its first customer on the auto-serve lesson, so those levels are
// played with the kitchen fully upgraded (every appliance and food at level 3).
#include "tests/game/Truck2Player.h"

#include "foundation/LevelManager.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kitchentest;

namespace {

class Truck2Sweep : public ::testing::TestWithParam<int> {};

TEST_P(Truck2Sweep, ScriptedPlayerWins) {
    const int level = GetParam();
    LevelSetup setup;
    setup.level = level;
    // The booster counts a first run seeds, so the two booster lessons can be taken.
    setup.cupcakes = 2;
    setup.autoServes = 2;
    const bool upgraded = level == 25 || level >= 31;
    if (upgraded) {
        for (int a = 1; a <= 5; ++a) setup.appliances[a] = 3;
        for (int f = 1; f <= 10; ++f) setup.foods[f] = 3;
    }
    KitchenSession session(setup);
    ASSERT_TRUE(session.booted());
    BurgerPlayer player(session);
    const PlayResult r = player.Play(900);
    std::printf("| %d | %d | %s | %d/%d | %d | %.1f s | %d |\n", level, LevelManager::GetLevelType(level),
                upgraded ? "all 3" : "none", r.progress, r.target, r.coins, r.seconds, r.taps);
    EXPECT_EQ(r.outcome, Outcome::Won) << OutcomeName(r.outcome) << " " << r.progress << "/" << r.target;
}

INSTANTIATE_TEST_SUITE_P(Levels21To60, Truck2Sweep, ::testing::Range(21, 61));

} // namespace
