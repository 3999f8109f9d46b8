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
