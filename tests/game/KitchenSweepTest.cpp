// The scripted player against the real first kitchen: levels 1, 2 and 5 from the play popup, and a
// sweep that must win every level 1..20 with the upgrades a player would have bought by then.
#include "tests/game/ScriptedPlayer.h"

#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace kitchentest;

namespace {

// The upgrade level of every appliance and food of the kitchen that a level is swept with.
int SweepUpgrades(int level) {
    if (level <= 5) return 0;
    if (level <= 11 || level == 13) return 1;
    return 2;
}

TEST(KitchenEndToEnd, LevelsOneTwoAndFiveFromThePlayPopupToTheirRewards) {
    for (int level : {1, 2, 5}) {
        SCOPED_TRACE(level);
        LevelSetup setup;
        setup.level = level;
        setup.fromPlayPopup = true;
        auto session = std::make_unique<KitchenSession>(setup);
        engine::testkit::Driver& d = session->driver();
        auto* popups = d.findAs<PopupManager>();
        ASSERT_NE(popups, nullptr);
        popups->ShowPlayPopup();
        ASSERT_TRUE(d.runUntil([&] { return popups->PlayPopup()->getTag() == 1; }, 3.0));
        d.tapNode(popups->playPopupPlayButton);
        ASSERT_TRUE(d.runUntil([&] { return session->kitchen() != nullptr; }, 3.0));
        d.advance(0.6); // the fade
        EXPECT_EQ(session->kitchen()->level, level);

        ScriptedPlayer player(*session);
        const PlayResult result = player.Play(600.0);
        ASSERT_EQ(result.outcome, Outcome::Won);
        ASSERT_TRUE(d.runUntil(
            [&] { return session->kitchen()->popupLayer->LevelCompletePopup()->getTag() == 1; }, 2.0));
        EXPECT_EQ(Storage::GetTotalCoin(), result.coins);
        EXPECT_EQ(Storage::GetTotalDiamond(), 1);
        EXPECT_EQ(Storage::GetTruckKey(1), 1);
        EXPECT_EQ(Storage::GetTotalLife(), 5); // winning costs no life
        session.reset();
    }
}

// One test per level, so that the levels are played in parallel; each prints its row of margins.
class KitchenSweep : public ::testing::TestWithParam<int> {};

TEST_P(KitchenSweep, TheLevelIsWinnableByTouches) {
    const int level = GetParam();
    LevelSetup setup;
    setup.level = level;
    const int upgrades = SweepUpgrades(level);
    for (int appliance = 1; appliance <= 3; ++appliance) setup.appliances[appliance] = upgrades;
    for (int food = 1; food <= 8; ++food) setup.foods[food] = upgrades;
    KitchenSession session(setup);
    ScriptedPlayer player(session);
    const PlayResult r = player.Play(900.0);
    std::printf("level | upgrades | result | progress / target | coins | seconds\n");
    std::printf("%5d | %8d | %-16s | %4d / %4d | %5d | %7.1f\n", level, upgrades, OutcomeName(r.outcome),
                r.progress, r.target, r.coins, r.seconds);
    EXPECT_EQ(r.outcome, Outcome::Won);
}

INSTANTIATE_TEST_SUITE_P(Levels1To20, KitchenSweep, ::testing::Range(1, 21),
                         ::testing::PrintToStringParamName());

} // namespace
