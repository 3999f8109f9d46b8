#include "tests/game/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kitchentest;

TEST(KitchenSmoke, PlaysLevelTwo) {
    LevelSetup setup;
    setup.level = 2;
    KitchenSession session(setup);
    ASSERT_TRUE(session.booted());
    ScriptedPlayer player(session);
    PlayResult r = player.Play(600);
    std::printf("level 2: %s %d/%d coins %d in %.1f s\n", OutcomeName(r.outcome), r.progress, r.target,
                r.coins, r.seconds);
    EXPECT_EQ(r.outcome, Outcome::Won);
}

TEST(KitchenSmoke, ProbeAll) {
    for (int u = 0; u <= 2; ++u)
    for (int level = 1; level <= 20; ++level) {
        LevelSetup setup;
        setup.level = level;
        for (int a = 1; a <= 3; ++a) setup.appliances[a] = u;
        for (int f = 1; f <= 8; ++f) setup.foods[f] = u;
        KitchenSession session(setup);
        ScriptedPlayer player(session);
        PlayResult r = player.Play(900);
        std::printf("u%d level %2d: %-18s %4d/%4d coins %4d in %6.1f s\n", u, level, OutcomeName(r.outcome), r.progress, r.target,
                    r.coins, r.seconds);
    }
}
