#include "tests/game/Truck3Player.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kitchentest;

TEST(Truck3Sweep, Probe) {
    for (int level = 61; level <= 100; ++level) {
        LevelSetup setup;
        setup.level = level;
        Truck3Session session(setup);
        ASSERT_TRUE(session.booted());
        Truck3Player player(session);
        PlayResult r = player.Play(900);
        std::printf("level %3d: %-18s %4d/%4d coins %4d in %6.1f s\n", level, OutcomeName(r.outcome),
                    r.progress, r.target, r.coins, r.seconds);
    }
}
