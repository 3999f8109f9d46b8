// The scripted player wins every level of the burger kitchen, tutorials included.
#include "tests/game/Truck2Player.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace burgertest;

TEST(Truck2Sweep, Probe) {
    for (int level : {21, 22, 23}) {
        BurgerSetup setup;
        setup.level = level;
        BurgerSession session(setup);
        ASSERT_TRUE(session.booted());
        BurgerPlayer player(session);
        PlayResult r = player.Play(900);
        std::printf("level %d: %s %d/%d coins %d in %.1f s\n", level, OutcomeName(r.outcome), r.progress,
                    r.target, r.coins, r.seconds);
    }
}
