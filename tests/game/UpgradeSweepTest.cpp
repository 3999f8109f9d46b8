// The first kitchen's twenty levels played in a row by the scripted player, with the upgrades of
// the kitchen sweep bought through the upgrade screen (from the play popup's Upgrade button) instead
// of preset. The coins the levels earned pay for them where they allow; the shortfall is topped up
// before the screen opens and reported in the table.
#include "tests/game/ScriptedPlayer.h"

#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "meta/Upgrade.h"
#include "meta/UpgradeTables.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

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

// The upgrade level every item is swept with at a level (as in the kitchen's own sweep).
int SweepUpgrades(int level) {
    if (level <= 5) return 0;
    if (level <= 11 || level == 13) return 1;
    return 2;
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

TEST(UpgradeSweep, TheFirstKitchenWithUpgradesBoughtOnTheUpgradeScreen) {
    Progress progress;
    std::printf("level | topped up | bought | apps | foods | result | progress / target | coins after\n");
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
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
            d.runUntil([&] { return session->kitchen()->popupLayer->LevelCompletePopup()->getTag() == 1; },
                       2.0);
        std::printf("%5d | %9d | %6d | %4d | %5d | %-16s | %4d / %4d | %5d\n", level, topUp, bought, apps,
                    foods, OutcomeName(r.outcome), r.progress, r.target, Storage::GetTotalCoin());
        EXPECT_EQ(r.outcome, Outcome::Won);

        progress.coins = Storage::GetTotalCoin();
        for (int i = 1; i <= 3; ++i) progress.appliances[i] = Storage::GetUpgradeAppValue(i);
        for (int i = 1; i <= 7; ++i) progress.foods[i] = Storage::GetUpgradeFoodValue(i);
        session.reset();
    }
}

} // namespace
