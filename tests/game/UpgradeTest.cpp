// The upgrade screen through touches: prices paid for the next level, the not-enough popup and
// the shop behind it, locked items, the popup's effect panels, the tutorial of level 5, and the
// upgrades seen by the first kitchen and the dish prices.
#include "MetaFixture.h"

#include "engine/services/SettingsStore.h"
#include "foundation/Coins.h"
#include "foundation/Dishes.h"
#include "foundation/GeneratorClass2.h"
#include "kitchens/Truck1.h"
#include "meta/UpgradeTables.h"
#include "screens/PopupManager.h"

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr int kApps = upgrade::kApplianceTab;
constexpr int kFoods = upgrade::kFoodTab;

// Saved levels are written straight into the settings store, while purchases go through taps on
// the real screen. Each helper that taps also runs enough time for the reaction to finish, so a
// test can check the state right after the call.
class UpgradeTest : public MetaTest {
protected:
    // Writes the level under the key of its truck, tab and item, for example "Upgrade_T1Food1".
    // The tests call it after BootGame and before OpenUpgrade, so the screen is built from the
    // preset level. Two full-length ints still fit in the 40 bytes: 9 + 11 + 4 + 11 characters and
    // the terminator make 36.
    static void PresetLevel(int truck, int tab, int item, int level) {
        char key[40];
        std::snprintf(key, sizeof key, tab == kApps ? "Upgrade_T%dApp%d" : "Upgrade_T%dFood%d", truck, item);
        engine::SettingsStore::getInstance().setIntegerForKey(key, level);
    }
    // The Storage getters take just the item and read the truck from the global TRUCKNO. The
    // global is switched for the read and put back, so asking for a level does not change the
    // truck the game is on.
    static int SavedLevel(int truck, int tab, int item) {
        const int saved = TRUCKNO;
        TRUCKNO = truck;
        const int level =
            tab == kApps ? Storage::GetUpgradeAppValue(item) : Storage::GetUpgradeFoodValue(item);
        TRUCKNO = saved;
        return level;
    }
    void ShowTab(Upgrade* screen, int tab) {
        // The shown tab's button is slightly below full opacity (the tutorial test sees 254), so
        // 255 means the tab is still in the background and has to be tapped.
        if (screen->TabButton(tab)->getOpacity() != 255) return; // already shown
        D().tapNode(screen->TabButton(tab));
        D().advance(0.8);
    }
    // Taps an item and waits until its popup (or tooltip) is up.
    void OpenItem(Upgrade* screen, int tab, int item) {
        ShowTab(screen, tab);
        // An ASSERT in a helper ends the helper, not the test that called it. Tests that depend on
        // the popup therefore check PopupIsOpen themselves.
        ASSERT_TRUE(D().tapNode(screen->Item(tab, item)));
        D().advance(1.5);
    }
    // The result of the tap is not checked, because tests also use this on a full item's dimmed
    // button. The two seconds cover both outcomes: the popup closing after a purchase, or the
    // not-enough popup opening.
    void TapUpgrade(Upgrade* screen) {
        D().tapNode(screen->UpgradeButton());
        D().advance(2.0);
    }
    // Finds a button of the not-enough popup by its image: "CMN_PopClose.png" is the cross,
    // "CMN_QT_Popok.png" is OK.
    engine::Node* NotEnoughButton(Upgrade* screen, const char* image) {
        return ChildWithImage(screen->Popups()->notEnoughPopup, image);
    }
};

TEST_F(UpgradeTest, AnUpgradeCostsExactlyItsPriceAndOneCoinShortPaysNothing) {
    struct Case {
        // The level is the one saved before the purchase, and the price is what the step to level
        // + 1 costs.
        int truck, tab, item, level, price;
    };
    // The cases mix the three trucks, both tabs and the starting levels 0, 1 and 2, so a price
    // read from the wrong truck, tab or level column shows up as a wrong number.
    const std::vector<Case> cases = {
        {1, kApps, 2, 0, 68},   {1, kApps, 1, 1, 112},  {1, kApps, 3, 2, 180},   {1, kFoods, 1, 0, 130},
        {1, kFoods, 7, 1, 195}, {1, kFoods, 2, 2, 225}, {2, kApps, 1, 0, 105},   {2, kApps, 3, 1, 195},
        {2, kApps, 5, 2, 310},  {2, kFoods, 8, 1, 190}, {2, kFoods, 10, 2, 330}, {3, kApps, 5, 1, 205},
        {3, kApps, 4, 2, 340},  {3, kFoods, 9, 0, 115}, {3, kFoods, 6, 1, 210},
    };
    for (const Case& c : cases) {
        // Each case runs on both sides of the limit: with a price of 68, once with 68 coins and
        // once with 67.
        for (int coins : {c.price, c.price - 1}) {
            SCOPED_TRACE("truck " + std::to_string(c.truck) + " tab " + std::to_string(c.tab) + " item " +
                         std::to_string(c.item) + " level " + std::to_string(c.level) + " coins " +
                         std::to_string(coins));
            // Every run boots again and sets its own level and coins, so a purchase made in the
            // previous run cannot leak into this one.
            BootGame();
            PresetLevel(c.truck, c.tab, c.item, c.level);
            SetCoins(coins);
            // Level 100 lies past the unlock levels used in the lock test (the highest there is
            // 88), so a lock does not get in the way of the prices.
            Upgrade* screen = OpenUpgrade(c.truck, 100);
            ASSERT_NE(screen, nullptr);
            // The grid and the popup each show the price in a label of their own, so both are
            // compared with the table.
            EXPECT_EQ(Text(screen->PriceLabel(c.tab, c.item)), std::to_string(c.price));
            OpenItem(screen, c.tab, c.item);
            ASSERT_TRUE(screen->PopupIsOpen());
            EXPECT_EQ(Text(screen->CostLabel()), std::to_string(c.price));
            TapUpgrade(screen);
            // With the exact price the coins drop to 0, the saved level rises by one and both
            // popups end up closed.
            if (coins == c.price) {
                EXPECT_EQ(Storage::GetTotalCoin(), 0);
                EXPECT_EQ(SavedLevel(c.truck, c.tab, c.item), c.level + 1);
                EXPECT_EQ(Text(screen->Panels().coins.label), "0");
                EXPECT_FALSE(screen->PopupIsOpen());
                EXPECT_EQ(screen->Popups()->notEnoughPopup->getTag(), PopupTagState::Closed);
            } else {
                // One coin short, nothing is taken and the level stays. The upgrade popup remains
                // open beneath the not-enough popup, so the player can return to the same item.
                EXPECT_EQ(Storage::GetTotalCoin(), c.price - 1);
                EXPECT_EQ(SavedLevel(c.truck, c.tab, c.item), c.level);
                EXPECT_TRUE(screen->PopupIsOpen());
                EXPECT_EQ(screen->Popups()->notEnoughPopup->getTag(), PopupTagState::Open);
            }
        }
    }
}

TEST_F(UpgradeTest, OneCoinShortLeadsThroughTheShopAndBackToTheUpgrade) {
    BootGame();
    // One coin less than the 68 that the bread machine's first upgrade costs.
    SetCoins(67);
    Upgrade* screen = OpenUpgrade(1, 5);
    OpenItem(screen, kApps, 2); // the bread machine, 68 coins
    TapUpgrade(screen);
    ASSERT_EQ(screen->Popups()->notEnoughPopup->getTag(), PopupTagState::Open);

    // The cross: the upgrade popup takes taps again and asks again.
    D().tapNode(NotEnoughButton(screen, "CMN_PopClose.png"));
    D().advance(1.0);
    EXPECT_EQ(screen->Popup()->getTag(), PopupTagState::Open);
    // A second tap proves that closing the not-enough popup gave the taps back to the upgrade
    // popup, beyond just resetting its tag.
    TapUpgrade(screen);
    ASSERT_EQ(screen->Popups()->notEnoughPopup->getTag(), PopupTagState::Open);

    // OK: the shop comes over the upgrade screen; 100 coins bought there.
    D().tapNode(NotEnoughButton(screen, "CMN_QT_Popok.png"));
    D().advance(1.0);
    // The shop is pushed on top and the upgrade screen stays beneath it, which is why the same
    // screen pointer can be used again once the shop closes.
    ASSERT_EQ(D().sceneStack(), (std::vector<std::string>{"LoadingScreen", "Upgrade", "Purchase"}));
    Purchase* shop = ShopOnTop();
    D().advance(1.0);
    D().tapNode(shop->CardButton(shop->ShownTab(), 2));
    D().advance(0.7);
    // Tapping the card just starts the purchase. The test plays the store's answer by firing the
    // native event, and the coins are read after that.
    D().fireNative("purchase-completed");
    D().advance(1.0);
    const int coins = Storage::GetTotalCoin();
    // The 67 coins held plus the 100 bought. The real total is kept in a variable, and the later
    // checks count from it.
    EXPECT_GE(coins, 167);
    D().tapNode(shop->CloseButton());
    D().advance(1.0);

    // Back on the upgrade screen: the labels show the new coins and the popup is live.
    ASSERT_EQ(UpgradeOnTop(), screen);
    EXPECT_EQ(Text(screen->Panels().coins.label), std::to_string(coins));
    EXPECT_EQ(screen->Popup()->getTag(), PopupTagState::Open);
    TapUpgrade(screen);
    EXPECT_EQ(Storage::GetTotalCoin(), coins - 68);
    EXPECT_EQ(SavedLevel(1, kApps, 2), 1);
    // The grid price moves on to the next step: level 0 to 1 cost 68, level 1 to 2 costs 112.
    EXPECT_EQ(Text(screen->PriceLabel(kApps, 2)), "112");
}

TEST_F(UpgradeTest, UpgradesBoughtHereAreWhatTheFirstKitchenAndTheDishPricesRead) {
    BootGame();
    // Exactly the sum of the five purchases below, 446 coins: 68 and 112 for the bread machine's
    // two steps, 68 for the plates, 68 for the juicers and 130 for the bread.
    SetCoins(68 + 112 + 68 + 68 + 130);
    Upgrade* screen = OpenUpgrade(1, 5);
    // Read before any purchase, so the check below measures the change and does not depend on the
    // base price.
    const int breadBefore = Coins::GetItemsCoin(DishId::Bread);
    for (int item : {2, 2, 1, 3}) { // bread machines twice, plates, juicers
        OpenItem(screen, kApps, item);
        // A successful purchase closes the popup, which lets the next round of the loop tap
        // another item on the grid.
        TapUpgrade(screen);
    }
    OpenItem(screen, kFoods, 1); // bread
    TapUpgrade(screen);
    // A total of 0 shows that all five purchases went through; the kitchen checks below would mean
    // little if one had been refused.
    ASSERT_EQ(Storage::GetTotalCoin(), 0);
    EXPECT_EQ(Coins::GetItemsCoin(DishId::Bread), breadBefore + 1);

    D().tapNode(screen->CloseButton());
    D().advance(1.0);
    // The kitchen is created after the purchases, so it has to pick up the saved levels while it
    // is being set up.
    Director()->replaceScene(Truck1::createScene());
    D().advance(1.0);
    auto* kitchen = dynamic_cast<Truck1*>(Screen());
    ASSERT_NE(kitchen, nullptr);
    // Each count starts at 1 and grows by one per level here: two levels give 3 bread machines,
    // one level gives 2 plates and 2 glasses.
    EXPECT_EQ(kitchen->machineCount, 3);
    EXPECT_EQ(kitchen->plateCount, 2);
    EXPECT_EQ(kitchen->glassCount, 2);
    // Bread takes 5 seconds at level 0 and one second less per level, so two levels give 3. This
    // matches the "4" to "3" that the popup promises at level 1.
    EXPECT_FLOAT_EQ(kitchen->GetBreadMakingTime(), 3.0f);
    EXPECT_FLOAT_EQ(kitchen->GetJuiceMakingTime(), 4.0f);
}

TEST_F(UpgradeTest, ItemsUnlockAfterTheirLevelAndALockedOneOnlyShowsItsTooltip) {
    struct Case {
        int truck, level, tab, item;
        bool unlocked;
        // An item opens once the level is greater than this number: with 48, level 48 is still
        // locked and level 49 is unlocked.
        int unlockLevel;
    };
    const std::vector<Case> cases = {
        {2, 48, kFoods, 8, false, 48}, {2, 49, kFoods, 8, true, 48},  {2, 30, kApps, 5, false, 38},
        {1, 15, kFoods, 7, false, 15}, {1, 16, kFoods, 7, true, 15},  {1, 5, kFoods, 3, true, 4},
        {3, 65, kApps, 2, true, 64},   {3, 65, kFoods, 7, false, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("truck " + std::to_string(c.truck) + " LEVEL " + std::to_string(c.level) + " item " +
                     std::to_string(c.item));
        BootGame();
        SetCoins(1000);
        Upgrade* screen = OpenUpgrade(c.truck, c.level);
        // The item's tag carries the lock state, 1 for unlocked and 0 for locked. The price, the
        // badge and the button image must agree with it.
        EXPECT_EQ(screen->Item(c.tab, c.item)->getTag(), c.unlocked ? 1 : 0);
        EXPECT_EQ(screen->PriceLabel(c.tab, c.item)->isVisible(), c.unlocked);
        EXPECT_EQ(screen->RecommendBadge(c.tab, c.item)->isVisible(), c.unlocked);
        EXPECT_EQ(Image(screen->ItemButton(c.tab, c.item)),
                  c.unlocked ? "Up_PurchaseBtnO.png" : "Up_PurchaseBtn.png");

        ShowTab(screen, c.tab);
        D().tapNode(screen->Item(c.tab, c.item));
        // Long enough for a locked item's tooltip to be up and short enough that it has not gone
        // yet. An unlocked item gets one more second for its popup.
        D().advance(0.6);
        if (c.unlocked) {
            D().advance(1.0);
            EXPECT_TRUE(screen->PopupIsOpen());
        } else {
            EXPECT_FALSE(screen->PopupIsOpen());
            EXPECT_EQ(Text(screen->TooltipLabel()), "Unlock at level " + std::to_string(c.unlockLevel));
            EXPECT_TRUE(screen->Tooltip()->isVisible());
            // The tooltip goes away by itself, without another tap.
            D().advance(1.5);
            EXPECT_FALSE(screen->Tooltip()->isVisible());
            EXPECT_EQ(Storage::GetTotalCoin(), 1000);
        }
    }
}

TEST_F(UpgradeTest, ThePopupShowsTheEffectOfTheNextLevel) {
    struct Case {
        const char* name;
        int truck, tab, item, level;
        bool full;
        // Which of the three effect panels must be visible; an item can show two, as the bread
        // machine does with slots and speed.
        bool coinPanel, slotPanel, speedPanel;
        const char* slotText;
        const char* from; // coins or making time from
        const char* to;   // "" when hidden
    };
    // The top level differs by item: plates are full at 3, burger plates and noodle bowls at 2.
    // The bread machine's third step adds speed but no machine, so its slot panel is hidden at
    // level 2 and comes back with a plain "3" when full.
    const std::vector<Case> cases = {
        {"plate at 0", 1, kApps, 1, 0, false, false, true, false, "1 -> 2", "", ""},
        {"plate at 2", 1, kApps, 1, 2, false, false, true, false, "3 -> 4", "", ""},
        {"plate full", 1, kApps, 1, 3, true, false, true, false, "4", "", ""},
        {"burger plates full at 2", 2, kApps, 3, 2, true, false, true, false, "3", "", ""},
        {"noodle bowls full at 2", 3, kApps, 5, 2, true, false, true, false, "3", "", ""},
        {"bread machine at 0", 1, kApps, 2, 0, false, false, true, true, "1 -> 2", "5", "4"},
        {"bread machine at 1", 1, kApps, 2, 1, false, false, true, true, "2 -> 3", "4", "3"},
        {"bread machine at 2", 1, kApps, 2, 2, false, false, false, true, "", "3", "2"},
        {"bread machine full", 1, kApps, 2, 3, true, false, true, true, "3", "2", ""},
        {"bread at 0", 1, kFoods, 1, 0, false, true, false, false, "", "5", "6"},
        {"juice at 2", 1, kFoods, 2, 2, false, true, false, false, "", "9", "11"},
        {"salad full", 1, kFoods, 6, 3, true, true, false, false, "", "4", ""},
        {"coke at 1", 2, kFoods, 10, 1, false, true, false, false, "", "7", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootGame();
        PresetLevel(c.truck, c.tab, c.item, c.level);
        Upgrade* screen = OpenUpgrade(c.truck, 100);
        OpenItem(screen, c.tab, c.item);
        ASSERT_TRUE(screen->PopupIsOpen());
        const Upgrade::EffectPanels& e = screen->Effects();
        EXPECT_EQ(e.coin->isVisible(), c.coinPanel);
        EXPECT_EQ(e.slot->isVisible(), c.slotPanel);
        EXPECT_EQ(e.speed->isVisible(), c.speedPanel);
        if (c.slotPanel) {
            EXPECT_EQ(Text(e.slotLabel), c.slotText);
        }
        // The bools add up as 0 or 1 each, so a sum of 1 means a single visible panel. That one
        // must sit at (300, 95); positions are not checked when two panels share the popup.
        const bool alone = (c.coinPanel + c.slotPanel + c.speedPanel) == 1;
        if (alone) {
            engine::Node* panel = c.coinPanel ? e.coin : c.slotPanel ? e.slot : e.speed;
            EXPECT_EQ(panel->getPosition(), engine::Vec2(300, 95));
        }
        if (c.coinPanel || c.speedPanel) {
            engine::Label* from = c.coinPanel ? e.coinFrom : e.speedFrom;
            engine::Label* to = c.coinPanel ? e.coinTo : e.speedTo;
            engine::Node* arrow = c.coinPanel ? e.coinArrow : e.speedArrow;
            EXPECT_EQ(Text(from), c.from);
            // An empty target text stands for a full item: there is no next value, so the arrow
            // and the right label are hidden and the left label moves to x = 135.
            EXPECT_EQ(to->isVisible(), std::string(c.to) != "");
            EXPECT_EQ(arrow->isVisible(), std::string(c.to) != "");
            if (std::string(c.to) != "")
                EXPECT_EQ(Text(to), c.to);
            else
                EXPECT_EQ(from->getPositionX(), 135.0f);
        }
        EXPECT_EQ(Text(screen->PopupTitle()), c.full ? "FULLY UPGRADE" : "UPGRADE");
        EXPECT_EQ(screen->UpgradeButton()->getOpacity(), c.full ? 200 : 255);
        EXPECT_EQ(screen->CostPanel()->isVisible(), !c.full);
        // Full always shows three stars, even where the top level is 2: the noodle bowls at level
        // 2 expect Up_PopStar3, while plates at level 2 expect Up_PopStar2.
        EXPECT_EQ(Image(screen->Stars()), "Up_PopStar" + std::to_string(c.full ? 3 : c.level) + ".png");
        if (c.full) {
            EXPECT_EQ(Image(screen->ItemButton(c.tab, c.item)), "Up_PopStar3.png");
            const int coins = Storage::GetTotalCoin();
            TapUpgrade(screen);
            EXPECT_EQ(Storage::GetTotalCoin(), coins) << "a full item's button does not react";
            EXPECT_TRUE(screen->PopupIsOpen());
        }
    }
}

// A damaged save, read as the kitchens read it: a level past the top is full (no price, nothing
// bought, the stored value left alone); a level below 0 is level 0, and buying it stores level 1.
TEST_F(UpgradeTest, ASavedLevelOutsideTheTableReadsAsTheNearestLevelOfTheTable) {
    // One past the top, further past it, and the largest int, where adding 1 before limiting the
    // level would overflow.
    for (int level : {4, 7, INT_MAX}) {
        SCOPED_TRACE(level);
        BootGame();
        PresetLevel(1, kFoods, 1, level);
        PresetLevel(3, kApps, 5, level); // the bowls stop at 2
        SetCoins(1000);
        Upgrade* screen = OpenUpgrade(1, 5);
        EXPECT_FALSE(screen->PriceLabel(kFoods, 1)->isVisible());
        EXPECT_EQ(screen->GetFoodPrices(1), 0);
        EXPECT_EQ(Image(screen->ItemButton(kFoods, 1)), "Up_PopStar3.png");
        OpenItem(screen, kFoods, 1);
        EXPECT_EQ(Text(screen->PopupTitle()), "FULLY UPGRADE");
        EXPECT_EQ(screen->UpgradeButton()->getOpacity(), 200);
        EXPECT_FALSE(screen->CostPanel()->isVisible());
        TapUpgrade(screen);
        EXPECT_EQ(Storage::GetTotalCoin(), 1000);
        // Read straight from the store by key, so the check sees the raw number and not a level
        // that a getter may already have limited.
        EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Upgrade_T1Food1"), level);
        D().back();
        D().advance(0.5);

        screen = OpenUpgrade(3, 65);
        OpenItem(screen, kApps, 5);
        EXPECT_EQ(Text(screen->PopupTitle()), "FULLY UPGRADE");
        // The bowls' top level is 2, which means 3 bowls, so the damaged level must not show as a
        // larger count.
        EXPECT_EQ(Text(screen->Effects().slotLabel), "3");
    }
    for (int level : {-3, INT_MIN}) {
        SCOPED_TRACE(level);
        BootGame();
        PresetLevel(1, kFoods, 1, level);
        SetCoins(1000);
        Upgrade* screen = OpenUpgrade(1, 5);
        EXPECT_EQ(Text(screen->PriceLabel(kFoods, 1)), "130"); // the price of level 0
        OpenItem(screen, kFoods, 1);
        TapUpgrade(screen);
        // 1000 - 130 = 870: the purchase is charged as the step from level 0.
        EXPECT_EQ(Storage::GetTotalCoin(), 870);
        // The new level counts from the limited value, so a saved -3 becomes 1 and not -2.
        EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Upgrade_T1Food1"), 1);
    }
}

TEST_F(UpgradeTest, BuyingToTheTopLevelShowsTheItemFullOnTheGridAndAfterARebuild) {
    BootGame();
    SetCoins(1000);
    // One step below the top, so a single purchase fills the item.
    PresetLevel(3, kApps, 5, 1); // the noodle kitchen's bowls stop at 2
    Upgrade* screen = OpenUpgrade(3, 65);
    OpenItem(screen, kApps, 5);
    TapUpgrade(screen);
    EXPECT_EQ(SavedLevel(3, kApps, 5), 2);
    EXPECT_EQ(Image(screen->ItemButton(kApps, 5)), "Up_PopStar3.png");
    EXPECT_FALSE(screen->PriceLabel(kApps, 5)->isVisible());
    EXPECT_FALSE(screen->RecommendBadge(kApps, 5)->isVisible());
    // The purchase has closed the popup, so the back key is accepted here and leaves the screen.
    D().back();
    D().advance(0.5);

    // The second screen is built from the save alone. It must look the same as the first one,
    // which was updated in place after the purchase.
    screen = OpenUpgrade(3, 65);
    EXPECT_EQ(Image(screen->ItemButton(kApps, 5)), "Up_PopStar3.png");
    OpenItem(screen, kApps, 5);
    EXPECT_EQ(Text(screen->PopupTitle()), "FULLY UPGRADE");
    EXPECT_EQ(Text(screen->Effects().slotLabel), "3");
}

TEST_F(UpgradeTest, TheBackKeyWaitsForThePopupAndLeavesTheTutorialFlagAlone) {
    BootGame();
    // With 2 the tutorial does not start; the tutorial tests set 1 to get it.
    HINT_UPGRADE = 2;
    Upgrade* screen = OpenUpgrade(1, 5);
    OpenItem(screen, kApps, 1);
    D().back();
    D().advance(0.5);
    EXPECT_EQ(UpgradeOnTop(), screen) << "ignored while the popup is open";

    D().tapNode(screen->PopupClose());
    D().advance(1.0);
    EXPECT_FALSE(screen->PopupIsOpen());
    D().back();
    D().advance(0.5);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
    // Leaving by the back key keeps the flag's value, unlike the close button checked below.
    EXPECT_EQ(HINT_UPGRADE, 2);

    // The close button sets the flag to 2 whether a tutorial ran or not.
    HINT_UPGRADE = 0;
    screen = OpenUpgrade(1, 5);
    D().tapNode(screen->CloseButton());
    D().advance(1.0);
    EXPECT_EQ(HINT_UPGRADE, 2);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(UpgradeTest, ASecondItemTapDuringTheFirstOnesDelayDoesNothing) {
    BootGame();
    Upgrade* screen = OpenUpgrade(1, 5);
    D().tapNode(screen->Item(kApps, 2));
    // No time passes between the two taps, so the second one arrives before the first item's popup
    // has opened. The selection must stay on item 2, or the popup would show one item and sell
    // another.
    D().tapNode(screen->Item(kApps, 3));
    D().advance(1.5);
    EXPECT_TRUE(screen->PopupIsOpen());
    EXPECT_EQ(screen->SelectedItem(), 2);
    EXPECT_EQ(Text(screen->ItemNameLabel()), "Bread Machine");
}

TEST_F(UpgradeTest, TheTutorialLeadsFromTheBreadToUpgradeToClose) {
    BootGame();
    SetCoins(130);
    HINT_UPGRADE = 1;
    Upgrade* screen = OpenUpgrade(1, 5);
    // The tutorial lets one touch code through at a time: first the bread, then UPGRADE, then the
    // close button.
    ASSERT_EQ(screen->ExpectedTouchCode(), Upgrade::kCodeFirstFood);
    EXPECT_EQ(screen->Spotlight()->getPosition(), engine::Vec2(364, 514));
    // The tutorial opens on the food tab, so the appliance items wait at ParkPosition and the food
    // tab's button has the opacity of a shown tab.
    EXPECT_EQ(screen->Item(kApps, 1)->getPosition(), ParkPosition);
    EXPECT_EQ(screen->TabButton(kFoods)->getOpacity(), 254);

    // Other items, the tabs and the back key do nothing.
    D().tapNode(screen->Item(kFoods, 2));
    D().tapNode(screen->TabButton(kApps));
    D().back();
    D().advance(1.5);
    EXPECT_FALSE(screen->PopupIsOpen());
    EXPECT_EQ(UpgradeOnTop(), screen);

    D().tapNode(screen->Item(kFoods, 1));
    D().advance(1.5);
    ASSERT_TRUE(screen->PopupIsOpen());
    ASSERT_EQ(screen->ExpectedTouchCode(), Upgrade::kCodeUpgrade);
    // The saved mark is already set when the popup opens, before anything has been bought.
    EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey("HINT_UPGRADE"));
    D().tapNode(screen->PopupClose()); // the cross is refused in the tutorial
    D().advance(0.5);
    EXPECT_TRUE(screen->PopupIsOpen());

    TapUpgrade(screen);
    EXPECT_EQ(Storage::GetTotalCoin(), 0);
    EXPECT_EQ(SavedLevel(1, kFoods, 1), 1);
    ASSERT_EQ(screen->ExpectedTouchCode(), Upgrade::kCodeClose);
    // After the purchase the spotlight moves to the close button, the one step left.
    EXPECT_EQ(screen->Spotlight()->getPosition(), screen->CloseButton()->getPosition());
    D().tapNode(screen->CloseButton());
    D().advance(1.0);
    EXPECT_EQ(HINT_UPGRADE, 2);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(UpgradeTest, TheTutorialWaitsForCoinsInsteadOfGettingStuck) {
    BootGame();
    SetCoins(100); // the bread costs 130
    HINT_UPGRADE = 1;
    Upgrade* screen = OpenUpgrade(1, 5);
    D().tapNode(screen->Item(kFoods, 1));
    D().advance(1.5);
    TapUpgrade(screen);
    ASSERT_EQ(screen->Popups()->notEnoughPopup->getTag(), PopupTagState::Open);
    // While the not-enough popup is up, the hint must not point at a button lying beneath it.
    EXPECT_EQ(D().findByTag(kHintPointerTag), nullptr) << "the pointer waits";

    // The cross brings the UPGRADE step back.
    D().tapNode(NotEnoughButton(screen, "CMN_PopClose.png"));
    D().advance(1.0);
    EXPECT_EQ(screen->ExpectedTouchCode(), Upgrade::kCodeUpgrade);
    EXPECT_NE(D().findByTag(kHintPointerTag), nullptr);

    // Coins from the shop's free video card, then the step goes through.
    TapUpgrade(screen);
    D().tapNode(NotEnoughButton(screen, "CMN_QT_Popok.png"));
    D().advance(1.0);
    Purchase* shop = ShopOnTop();
    ASSERT_NE(shop, nullptr);
    D().advance(1.0);
    // Card 1 on tab 1 is the video card; its coins come after FinishVideo, not from the tap.
    D().tapNode(shop->CardButton(1, 1));
    D().advance(0.7);
    FinishVideo();
    D().advance(1.0);
    D().tapNode(shop->CloseButton());
    D().advance(1.0);
    ASSERT_EQ(UpgradeOnTop(), screen);
    // Coming back from the shop must restore the same tutorial step, otherwise the UPGRADE tap
    // would be refused.
    EXPECT_EQ(screen->ExpectedTouchCode(), Upgrade::kCodeUpgrade);
    TapUpgrade(screen);
    // 100 + 50 from the video - 130 for the bread = 20.
    EXPECT_EQ(Storage::GetTotalCoin(), 20);
    EXPECT_EQ(screen->ExpectedTouchCode(), Upgrade::kCodeClose);
    D().tapNode(screen->CloseButton());
    D().advance(1.0);
    EXPECT_EQ(HINT_UPGRADE, 2);
}

} // namespace
