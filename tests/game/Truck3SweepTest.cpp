// The scripted player against the real noodle kitchen: every level 61..100 must be won by touches
// alone, with the upgrades a player would have bought by then.
#include "tests/game/Truck3Player.h"

#include "engine/nodes/Sprite.h"
#include "foundation/Storage.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace kitchentest;

namespace {

// The upgrade level of every appliance and food of the kitchen that a level is swept with.
int SweepUpgrades(int level) {
    if (level <= 64) return 0;
    if (level <= 73) return 1;
    if (level <= 89) return 2;
    return 3;
}

TEST(Truck3EndToEnd, FirstNoodleLevelFromThePlayPopupToItsRewards) {
    LevelSetup setup;
    setup.level = 61;
    setup.fromPlayPopup = true;
    auto session = std::make_unique<KitchenSession>(setup);
    engine::testkit::Driver& d = session->driver();
    auto* popups = d.findAs<PopupManager>();
    ASSERT_NE(popups, nullptr);
    popups->ShowPlayPopup();
    ASSERT_TRUE(d.runUntil([&] { return popups->PlayPopup()->getTag() == 1; }, 3.0));
    d.tapNode(popups->playPopupPlayButton);
    ASSERT_TRUE(d.runUntil([&] { return session->kitchen<Truck3>() != nullptr; }, 3.0));
    d.advance(0.6); // the fade
    EXPECT_EQ(session->kitchen<Truck3>()->level, 61);

    Truck3Player player(*session);
    const PlayResult result = player.Play(600.0);
    ASSERT_EQ(result.outcome, Outcome::Won);
    ASSERT_TRUE(d.runUntil(
        [&] { return session->kitchen<Truck3>()->popupLayer->LevelCompletePopup()->getTag() == 1; }, 2.0));
    EXPECT_EQ(Storage::GetTotalCoin(), result.coins);
    EXPECT_EQ(Storage::GetTotalDiamond(), 1);
    EXPECT_EQ(Storage::GetTruckKey(3), 1);
    EXPECT_EQ(Storage::GetTotalLife(), 5);
}

// One test per level, so that the levels are played in parallel; each prints its row of margins.
class Truck3Sweep : public ::testing::TestWithParam<int> {};

TEST_P(Truck3Sweep, TheLevelIsWinnableByTouches) {
    const int level = GetParam();
    LevelSetup setup;
    setup.level = level;
    const int upgrades = SweepUpgrades(level);
    for (int appliance = 1; appliance <= 4; ++appliance) setup.appliances[appliance] = upgrades;
    setup.appliances[5] = std::min(upgrades, 2); // the bowls' top level
    for (int food = 1; food <= 9; ++food) setup.foods[food] = upgrades;
    KitchenSession session(setup);
    ASSERT_TRUE(session.booted());
    Truck3Player player(session);
    const PlayResult r = player.Play(900.0);
    std::printf("level | upgrades | result | progress / target | coins | seconds\n");
    std::printf("%5d | %8d | %-16s | %4d / %4d | %5d | %7.1f\n", level, upgrades, OutcomeName(r.outcome),
                r.progress, r.target, r.coins, r.seconds);
    EXPECT_EQ(r.outcome, Outcome::Won);
}

INSTANTIATE_TEST_SUITE_P(Levels61To100, Truck3Sweep, ::testing::Range(61, 101),
                         ::testing::PrintToStringParamName());

} // namespace
