// The first kitchen's twenty levels played as in a row by the scripted player, with the upgrades of
// the kitchen sweep bought through the upgrade screen (from the play popup's Upgrade button) instead
// of preset. The coins the levels earned pay for them where they allow; the shortfall is topped up
// before the screen opens and reported in the table. Each level is its own test: it starts from
// what the levels before it left (their coins, from the table below, and their upgrades) and checks
// that it leaves the coins the next level starts with.
#include "tests/game/ScriptedPlayer.h"

#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "meta/Upgrade.h"
#include "meta/UpgradeTables.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

using namespace kitchentest;

namespace {

struct Progress {
    int coins = 100; // the first run's coins
    std::map<int, int> appliances;
    std::map<int, int> foods;
};

// Coins at the start of each level of the row (level 1: the first run's coins; 21: after the
// last): what the levels before earned, less what the upgrade screen took.
constexpr int kCoinsAtStart[] = {0,   100, 135, 183, 240, 295, 362, 117,  258,  325,  420,
                                 624, 701, 230, 414, 484, 780, 804, 1164, 1556, 1960, 2390};

// The upgrade level every item is swept with at a level (as in the kitchen's own sweep).
int SweepUpgrades(int level) {
    if (level <= 5) return 0;
    if (level <= 11 || level == 13) return 1;
    return 2;
}

// What the levels before `level` left: their coins, and the upgrades each of them (from the fifth
// on) bought, which bring every item unlocked by then up to that level's sweep level.
Progress LeftBefore(int level) {
    Progress p;
    p.coins = kCoinsAtStart[level];
    for (int l = 5; l < level; ++l) {
        for (int tab : {upgrade::kApplianceTab, upgrade::kFoodTab}) {
            const auto items = upgrade::Items(1, tab);
            auto& saved = tab == upgrade::kApplianceTab ? p.appliances : p.foods;
            for (int item = 1; item <= static_cast<int>(items.size()); ++item) {
                if (l <= items[static_cast<std::size_t>(item - 1)].unlockLevel) continue;
                saved[item] = std::max(saved[item], SweepUpgrades(l));
            }
        }
    }
    return p;
}

// Coins to bring every item unlocked at `level` up to `target`, from the saved levels in `p`.
int CostToReach(const Progress& p, int level, int target) {
    int cost = 0;
    for (int tab : {upgrade::kApplianceTab, upgrade::kFoodTab}) {
        const auto items = upgrade::Items(1, tab);
        for (int item = 1; item <= static_cast<int>(items.size()); ++item) {
            if (level <= items[static_cast<std::size_t>(item - 1)].unlockLevel) continue;
            const auto& saved = tab == upgrade::kApplianceTab ? p.appliances : p.foods;
            const auto it = saved.find(item);
            for (int l = it == saved.end() ? 0 : it->second; l < target; ++l)
                cost += upgrade::NextLevelPrice(1, tab, item, l);
        }
    }
    return cost;
}

// Buys, by taps, the unlocked item with the lowest level below `target` (appliances first) while
// coins allow.
int BuyWhatCoinsAllow(engine::testkit::Driver& d, Upgrade* screen, int target) {
    int bought = 0;
    for (;;) {
        int bestTab = 0, bestItem = 0, bestLevel = 99;
        for (int tab : {upgrade::kApplianceTab, upgrade::kFoodTab}) {
            const int count = static_cast<int>(upgrade::Items(1, tab).size());
            for (int item = 1; item <= count; ++item) {
                if (screen->Item(tab, item)->getTag() != 1) continue;
                const int level =
                    tab == 1 ? Storage::GetUpgradeAppValue(item) : Storage::GetUpgradeFoodValue(item);
                const int price = upgrade::NextLevelPrice(1, tab, item, level);
                if (level >= target || price <= 0 || price > Storage::GetTotalCoin() || level >= bestLevel)
                    continue;
                bestTab = tab, bestItem = item, bestLevel = level;
            }
        }
        if (bestTab == 0) return bought;
        if (screen->TabButton(bestTab)->getOpacity() == 255) {
            d.tapNode(screen->TabButton(bestTab));
            d.advance(0.8);
        }
        d.tapNode(screen->Item(bestTab, bestItem));
        d.advance(1.5);
        if (!screen->PopupIsOpen()) return bought;
        d.tapNode(screen->UpgradeButton());
        d.advance(2.0);
        ++bought;
    }
}

class UpgradeSweep : public ::testing::TestWithParam<int> {};

TEST_P(UpgradeSweep, TheLevelWithUpgradesBoughtOnTheUpgradeScreen) {
    const int level = GetParam();
    const Progress progress = LeftBefore(level);
    LevelSetup setup;
    setup.level = level;
    setup.fromPlayPopup = true;
    setup.appliances = progress.appliances;
    setup.foods = progress.foods;
    const int target = SweepUpgrades(level);
    const int needed = level >= 5 ? CostToReach(progress, level, target) : 0;
    const int topUp = needed > progress.coins ? needed - progress.coins : 0;
    const int coins = progress.coins + topUp;
    setup.before = [coins] {
        Storage::RemoveCoins(Storage::GetTotalCoin());
        Storage::AddCoins(coins);
    };
    auto session = std::make_unique<KitchenSession>(setup);
    engine::testkit::Driver& d = session->driver();
    auto* popups = d.findAs<PopupManager>();
    ASSERT_NE(popups, nullptr);
    popups->ShowPlayPopup();
    ASSERT_TRUE(d.runUntil([&] { return popups->PlayPopup()->getTag() == 1; }, 3.0));

    int bought = 0;
    if (popups->playPopupUpgradeButton->getOpacity() == 255) {
        d.tapNode(popups->playPopupUpgradeButton);
        ASSERT_TRUE(d.runUntil([&] { return d.findAs<Upgrade>() != nullptr; }, 3.0));
        Upgrade* screen = d.findAs<Upgrade>();
        d.advance(1.6);
        bought = BuyWhatCoinsAllow(d, screen, target);
        d.tapNode(screen->CloseButton());
        ASSERT_TRUE(d.runUntil([&] { return d.findAs<Upgrade>() == nullptr; }, 3.0));
        d.advance(0.5);
        ASSERT_EQ(popups->PlayPopup()->getTag(), 1) << "the play popup survived below";
    }
    int apps = 0, foods = 0;
    for (int i = 1; i <= 3; ++i) apps += Storage::GetUpgradeAppValue(i);
    for (int i = 1; i <= 7; ++i) foods += Storage::GetUpgradeFoodValue(i);

    d.tapNode(popups->playPopupPlayButton);
    ASSERT_TRUE(d.runUntil([&] { return session->kitchen() != nullptr; }, 3.0));
    d.advance(0.6);
    ScriptedPlayer player(*session);
    const PlayResult r = player.Play(900.0);
    if (r.outcome == Outcome::Won)
        d.runUntil([&] { return session->kitchen()->popupLayer->LevelCompletePopup()->getTag() == 1; }, 2.0);
    std::printf("level | topped up | bought | apps | foods | result | progress / target | coins after\n");
    std::printf("%5d | %9d | %6d | %4d | %5d | %-16s | %4d / %4d | %5d\n", level, topUp, bought, apps, foods,
                OutcomeName(r.outcome), r.progress, r.target, Storage::GetTotalCoin());
    EXPECT_EQ(r.outcome, Outcome::Won);

    // The next level starts from what this one left: its upgrades and its coins.
    const Progress next = LeftBefore(level + 1);
    for (int i = 1; i <= 3; ++i) {
        const auto it = next.appliances.find(i);
        EXPECT_EQ(Storage::GetUpgradeAppValue(i), it == next.appliances.end() ? 0 : it->second)
            << "appliance " << i;
    }
    for (int i = 1; i <= 7; ++i) {
        const auto it = next.foods.find(i);
        EXPECT_EQ(Storage::GetUpgradeFoodValue(i), it == next.foods.end() ? 0 : it->second) << "food " << i;
    }
    EXPECT_EQ(Storage::GetTotalCoin(), next.coins) << "the coins the next level starts with (kCoinsAtStart)";
}

INSTANTIATE_TEST_SUITE_P(Levels1To20, UpgradeSweep, ::testing::Range(1, 21),
                         ::testing::PrintToStringParamName());

} // namespace
