// The shop through touches and the Java side's callbacks: packs bought in the store or earned by a
// video, boosters bought with diamonds, the not-enough popup, the tutorial, close and back.
#include "MetaFixture.h"

#include "foundation/GeneratorClass2.h"
#include "meta/ShopTables.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using ShopTest = MetaTest;

// Tab 1 reads coins and anything else reads diamonds, so the boosters tab, 3, would read diamonds
// as well. The balance is fetched afresh at each call, so two results taken around an action show
// what was booked in between.
int Total(int tab) {
    return tab == 1 ? Storage::GetTotalCoin() : Storage::GetTotalDiamond();
}

// The cards of a tab are bought one after another in the same shop, so the balance keeps growing
// and each amount is checked against a snapshot taken just before the tap. On the coins tab the
// first card adds 100 and the next 300, which leaves 400 more than at the start.
TEST_F(ShopTest, EachStoreCardAsksForItsProductAndCreditsItsPackOnceWhenTheResultArrives) {
    struct Card {
        int tab, card;
        const char* product;
        int amount;
    };
    const std::vector<Card> cards = {
        {1, 2, "com.velquora.kettlewharf.coins100", 100},
        {1, 3, "com.velquora.kettlewharf.coins300", 300},
        {1, 4, "com.velquora.kettlewharf.coins500", 500},
        {1, 5, "com.velquora.kettlewharf.coins700", 700},
        {1, 6, "com.velquora.kettlewharf.coins900", 900},
        {1, 7, "com.velquora.kettlewharf.coins1200", 1200},
        {1, 8, "com.velquora.kettlewharf.coins1800", 1800},
        {2, 2, "com.velquora.kettlewharf.diamond50", 50},
        {2, 3, "com.velquora.kettlewharf.diamonds100", 100},
        {2, 4, "com.velquora.kettlewharf.diamonds250", 250},
        {2, 5, "com.velquora.kettlewharf.diamonds400", 400},
        {2, 6, "com.velquora.kettlewharf.diamonds600", 600},
        {2, 7, "com.velquora.kettlewharf.diamonds1000", 1000},
        {2, 8, "com.velquora.kettlewharf.diamonds1500", 1500},
    };
    for (int tab : {1, 2}) {
        BootGame();
        Purchase* shop = OpenShop(tab);
        ASSERT_NE(shop, nullptr);
        for (const Card& c : cards) {
            if (c.tab != tab) continue;
            SCOPED_TRACE(c.product);
            const int coins = Storage::GetTotalCoin(), diamonds = Storage::GetTotalDiamond();
            // Emptied for each card, so that the comparison after the tap proves exactly one
            // request for this product instead of matching against a growing list.
            products.clear();
            ASSERT_TRUE(D().tapNode(shop->CardButton(tab, c.card)));
            EXPECT_EQ(products, std::vector<std::string>{c.product});
            D().advance(0.3);
            // From the second card on this also proves that the flag left by the previous card's
            // extra callback was dropped by the new request. If it were kept, the pack would be
            // paid here without an answer from the store.
            EXPECT_EQ(Total(tab), tab == 1 ? coins : diamonds) << "nothing before the store answers";

            D().fireNative("purchase-completed");
            // The callback leaves a flag that the shop picks up while frames run, so one frame has
            // to pass before the balance can be compared.
            D().advanceFrames(1);
            // Booked in saved progress on the frame the result is seen, long before the flight lands.
            EXPECT_EQ(Total(tab), (tab == 1 ? coins : diamonds) + c.amount);
            // The other currency must stay where it was: a coin pack that also moved the diamonds
            // would pass the check before this one.
            EXPECT_EQ(Total(tab == 1 ? 2 : 1), tab == 1 ? diamonds : coins);
            EXPECT_TRUE(shop->TouchLocked());
            D().advance(1.0);
            // The lock has to be released within this second, because the next round of the loop
            // taps another card in the same shop.
            EXPECT_FALSE(shop->TouchLocked());
            const CounterPanel& panel = tab == 1 ? shop->Panels().coins : shop->Panels().diamonds;
            EXPECT_EQ(Text(panel.label), std::to_string(Total(tab)));

            // A second callback without a new request pays nothing.
            D().fireNative("purchase-completed");
            // The first result used up the request. The wait gives a wrong second payment time to
            // show: after the 100 coin card the balance must stay at plus 100, not plus 200.
            D().advance(0.2);
            EXPECT_EQ(Total(tab), (tab == 1 ? coins : diamonds) + c.amount);
        }
    }
}

// Runs one shop through a video closed early, a completion that comes too late, a second video
// watched to the end and a repeated completion. Only the third step may pay, 50 coins on tab 1 or
// 2 diamonds on tab 2.
TEST_F(ShopTest, TheRewardedCardPaysOnlyAVideoWatchedToTheEnd) {
    struct Case {
        int tab;
        int amount;
    };
    for (const Case& c : {Case{1, 50}, Case{2, 2}}) {
        SCOPED_TRACE(c.tab);
        BootGame();
        Purchase* shop = OpenShop(c.tab);
        const int before = Total(c.tab);

        D().tapNode(shop->CardButton(c.tab, 1));
        // Card 1 asks for a video and not for a product, so the video count goes up while the
        // product list stays empty.
        EXPECT_EQ(videos, 1);
        EXPECT_TRUE(products.empty());
        D().fireNative("reward-closed"); // closed early
        D().advance(1.0);
        EXPECT_EQ(Total(c.tab), before);

        D().fireNative("reward-completed"); // a late completion of the closed video
        D().advance(0.1);
        D().tapNode(shop->CardButton(c.tab, 1)); // a new video forgets both flags
        EXPECT_EQ(videos, 2);
        D().advance(1.0);
        // Checked a second after the new request, so a completion flag surviving from the closed
        // video would have paid by now.
        EXPECT_EQ(Total(c.tab), before);

        FinishVideo();
        D().advanceFrames(1);
        EXPECT_EQ(Total(c.tab), before + c.amount);
        D().advance(1.0);
        // No video was requested since the payment, so this completion has nothing to pay for.
        FinishVideo();
        D().advance(0.5);
        EXPECT_EQ(Total(c.tab), before + c.amount) << "paid once";
    }
}

// The pack is chosen by the tab and card of the request, not by the tab on screen. Coin card 3
// answered while the diamonds tab shows must add 300 coins; looking up card 3 of the shown tab
// would add 100 diamonds instead.
TEST_F(ShopTest, AResultCreditsThePackThatWasRequestedWhateverTabIsShowing) {
    struct Case {
        const char* name;
        int requestTab;
        int shownTab; // when the result arrives
        bool video;
    };
    const std::vector<Case> cases = {
        {"coin card 3, then the diamonds tab", 1, 2, false},
        {"diamond card 3, then the coins tab", 2, 1, false},
        {"coin card 3, then the boosters tab", 1, 3, false},
        {"diamond video, then the boosters tab", 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootGame();
        Purchase* shop = OpenShop(c.requestTab);
        const int coins = Storage::GetTotalCoin(), diamonds = Storage::GetTotalDiamond();
        const int card = c.video ? 1 : 3;
        D().tapNode(shop->CardButton(c.requestTab, card));
        D().advance(0.7);
        D().tapNode(shop->TabButton(c.shownTab));
        D().advance(1.0);
        // Stops the case if the switch did not happen, since the result would then arrive on the
        // requesting tab and prove nothing.
        ASSERT_EQ(shop->ShownTab(), c.shownTab);

        if (c.video)
            FinishVideo();
        else
            D().fireNative("purchase-completed");
        D().advance(1.0);
        // The expected amount comes from the shop's own table under the requesting tab, so this
        // test checks where the credit goes; the amounts themselves are spelled out in the test of
        // the store cards.
        const int amount = shop::FindPack(c.requestTab, card)->amount;
        EXPECT_EQ(Storage::GetTotalCoin(), coins + (c.requestTab == 1 ? amount : 0));
        EXPECT_EQ(Storage::GetTotalDiamond(), diamonds + (c.requestTab == 2 ? amount : 0));
        // The request must be cleared once paid, even though another tab is showing, or a later
        // result could pay it again.
        EXPECT_EQ(shop->PendingRequest().kind, Purchase::RequestKind::None);
    }
}

TEST_F(ShopTest, ALeftoverPurchaseFlagNeverPaysForACardThatWasNotBought) {
    BootGame();
    Purchase* shop = OpenShop(1);
    const int coins = Storage::GetTotalCoin();

    // A result nobody waits for stays a flag...
    D().fireNative("purchase-completed");
    // Half a second with no request pending: the result must neither pay at once nor pick a pack
    // by itself.
    D().advance(0.5);
    EXPECT_EQ(Storage::GetTotalCoin(), coins);
    // ...which the next request forgets: the most expensive card is not paid by it.
    D().tapNode(shop->CardButton(1, 8));
    D().advance(1.0);
    EXPECT_EQ(Storage::GetTotalCoin(), coins);

    // That purchase is cancelled (no callback); a cheaper one replaces it and is the one paid.
    D().tapNode(shop->CardButton(1, 2));
    D().advance(0.7);
    D().fireNative("purchase-completed");
    D().advance(1.0);
    // Exactly 100 more: neither the 1800 of the replaced request nor the sum of both. A new
    // request takes the place of the pending one and is not queued behind it.
    EXPECT_EQ(Storage::GetTotalCoin(), coins + 100);
    // Both products were asked for, in the order of the taps, so the cancelled purchase did reach
    // the store and simply got no answer.
    EXPECT_EQ(products, (std::vector<std::string>{"com.velquora.kettlewharf.coins1800",
                                                  "com.velquora.kettlewharf.coins100"}));
}

// Store results and video results are kept apart: each kind can settle only a request of its own
// kind. The test answers a video request with a purchase, then a purchase request with a video,
// and expects no change either time.
TEST_F(ShopTest, AStoreResultDoesNotPayAVideoRequestNorTheOtherWayRound) {
    BootGame();
    Purchase* shop = OpenShop(2);
    const int diamonds = Storage::GetTotalDiamond();
    D().tapNode(shop->CardButton(2, 1)); // video
    D().advance(0.7);
    D().fireNative("purchase-completed");
    D().advance(1.0);
    EXPECT_EQ(Storage::GetTotalDiamond(), diamonds);

    // This request replaces the unanswered video and must also forget the purchase flag raised
    // above, or the 250 diamonds would be paid before the store answers.
    D().tapNode(shop->CardButton(2, 4)); // store
    D().advance(0.7);
    FinishVideo();
    D().advance(1.0);
    EXPECT_EQ(Storage::GetTotalDiamond(), diamonds);
    // The wrong kind of answer must not use up the request either: the purchase is still waiting
    // and is paid now.
    D().fireNative("purchase-completed");
    D().advance(1.0);
    EXPECT_EQ(Storage::GetTotalDiamond(), diamonds + 250);
}

// The pack has to be in saved progress before its animation ends. The process is killed in
// mid-flight, so booking the 1200 coins on landing would lose a purchase the player has paid for.
TEST_F(ShopTest, APackPaidDuringTheFlightSurvivesTheProcessBeingKilled) {
    BootGame();
    Purchase* shop = OpenShop(1);
    const int coins = Storage::GetTotalCoin();
    D().tapNode(shop->CardButton(1, 7));
    D().advance(0.7);
    D().fireNative("purchase-completed");
    D().advance(0.2); // the coins are still flying
    // Proves that the flight is still running at the moment of the kill; after a finished flight
    // the test would pass without testing anything.
    ASSERT_TRUE(shop->TouchLocked());
    D().killAndRestart();
    EXPECT_EQ(Storage::GetTotalCoin(), coins + 1200);
}

// Buys the eight boosters in one shop and compares all eight counts after each purchase, so three
// pieces credited to the wrong kind show up in two places: the one that got them and the one that
// did not.
TEST_F(ShopTest, EachBoosterCardAddsThreeOfItsKindForAHundredDiamonds) {
    struct Card {
        int card;
        const char* kind;
        std::function<int()> count;
    };
    const std::vector<Card> cards = {
        {1, "AddCustomer", Storage::GetBoostAddCustomer},
        {2, "Timer", Storage::GetBoostTimer},
        {3, "SecondChance", Storage::GetBoostSecondChance},
        {4, "AutoServe", Storage::GetBoostAutoServe},
        {5, "NoBurn", Storage::GetBoostNoBurn},
        {6, "InstaCook", Storage::GetBoostInstaCook},
        {7, "CupCake", Storage::GetBoostCupCake},
        {8, "DoubleCoin", Storage::GetBoostDoubleCoin},
    };
    BootGame();
    // 24 keys is the highest count a booster card asks for, that of card 4, so no card is locked
    // here. The keys are set before the shop is opened.
    SetUnlockKeys(24);
    Purchase* shop = OpenShop(3);
    // Exactly eight purchases at 100 diamonds each, which is why the balance must end at 0 after
    // the loop.
    SetDiamonds(800);
    for (const Card& c : cards) {
        SCOPED_TRACE(c.kind);
        std::vector<int> before;
        // The counts of all kinds are taken before the tap, in the order of the cards, so that
        // index i below means the same booster in both lists.
        for (const Card& other : cards) before.push_back(other.count());
        const int extChance = Storage::GetBoostExtChance();
        const int diamonds = Storage::GetTotalDiamond();

        D().tapNode(shop->CardButton(3, c.card));
        D().advance(1.0);
        EXPECT_EQ(Storage::GetTotalDiamond(), diamonds - 100);
        for (std::size_t i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i].count(), before[i] + (cards[i].card == c.card ? 3 : 0)) << cards[i].kind;
        EXPECT_EQ(Storage::GetBoostExtChance(), extChance) << "the second chance is what card 3 sells";
        char text[8];
        // The precision pads to two digits, so a count of 3 is expected as "03" while 12 stays
        // "12".
        std::snprintf(text, sizeof text, "%.2d", c.count());
        EXPECT_EQ(Text(shop->CountLabel(c.card)), text);
        EXPECT_EQ(Text(shop->Panels().diamonds.label), std::to_string(diamonds - 100));
    }
    EXPECT_EQ(Storage::GetTotalDiamond(), 0);
}

// Tests both sides of the price: 100 diamonds buy three timers and leave 0, while 99 buy nothing,
// stay untouched and open the popup.
TEST_F(ShopTest, ABoosterCostsExactlyAHundredDiamonds) {
    for (int diamonds : {100, 99}) {
        SCOPED_TRACE(diamonds);
        BootGame();
        Purchase* shop = OpenShop(3);
        SetDiamonds(diamonds);
        const int timers = Storage::GetBoostTimer();
        D().tapNode(shop->CardButton(3, 2));
        D().advance(1.5);
        if (diamonds == 100) {
            EXPECT_EQ(Storage::GetTotalDiamond(), 0);
            EXPECT_EQ(Storage::GetBoostTimer(), timers + 3);
            // The panel's tag tells whether the popup is open: 0 when closed, 1 when open.
            EXPECT_EQ(shop->NotEnoughPanel()->getTag(), 0);
            EXPECT_TRUE(shop->CardsEnabled());
        } else {
            EXPECT_EQ(Storage::GetTotalDiamond(), 99);
            EXPECT_EQ(Storage::GetBoostTimer(), timers);
            EXPECT_EQ(shop->NotEnoughPanel()->getTag(), 1) << "the not-enough popup is open";
            // While the popup is open the cards behind it must not react, and the shop counts as
            // busy.
            EXPECT_FALSE(shop->CardsEnabled());
            EXPECT_EQ(shop->State(), Purchase::ShopState::Busy);
        }
    }
}

TEST_F(ShopTest, BoosterCardsUnlockAtTheirKeyCounts) {
    struct Case {
        int card;
        int keys;
        const char* text;
    };
    // The keys are the lowest count that unlocks the card, and the level in the text is one
    // higher: card 5 opens at 7 keys and says level 8. Cards 1 to 3 need no keys, so their text is
    // set but stays hidden.
    const std::vector<Case> cases = {
        {1, 0, "Unlock At Level 10"},  {2, 0, "Unlock At Level 10"},  {3, 0, "Unlock At Level 10"},
        {5, 7, "Unlock At Level 8"},   {6, 13, "Unlock At Level 14"}, {8, 16, "Unlock At Level 17"},
        {7, 21, "Unlock At Level 22"}, {4, 24, "Unlock At Level 25"},
    };
    for (const Case& c : cases) {
        // Tries one key too few and then the exact count, for card 5 first 6 and then 7. Cards
        // that need no keys have no locked side, so their count of -1 is skipped.
        for (int keys : {c.keys - 1, c.keys}) {
            if (keys < 0) continue;
            SCOPED_TRACE(std::string(c.text) + " card " + std::to_string(c.card) + " keys " +
                         std::to_string(keys));
            BootGame();
            SetUnlockKeys(keys);
            Purchase* shop = OpenShop(3);
            SetDiamonds(500);
            const bool unlocked = keys >= c.keys;
            engine::Sprite* buy = shop->CardButton(3, c.card);
            // 254 looks the same as 255 on screen but marks a button that does not react; the
            // tutorial marks its blocked buttons the same way.
            EXPECT_EQ(buy->getOpacity(), unlocked ? 255 : 254);
            EXPECT_EQ(Image(buy), unlocked ? "Purchase_BstBtn.png" : "Purchase_Bstlock.png");
            EXPECT_EQ(Text(shop->UnlockLabel(c.card)), c.text);
            EXPECT_EQ(shop->UnlockLabel(c.card)->isVisible(), !unlocked);

            // Reading the list also empties it, so the sounds of opening the shop are thrown away
            // here and the next read holds only what the tap caused.
            D().newAudioCalls();
            D().tapNode(buy);
            const bool clicked = !D().newAudioCalls().empty();
            D().advance(1.0);
            EXPECT_EQ(Storage::GetTotalDiamond(), unlocked ? 400 : 500);
            EXPECT_EQ(clicked, unlocked) << "a locked card is silent";

            // The info button works on locked and unlocked cards alike.
            D().advance(1.0);
            D().tapNode(shop->InfoButton(c.card));
            D().advance(0.5);
            EXPECT_EQ(shop->State(), Purchase::ShopState::Busy);
            EXPECT_EQ(Image(shop->InfoPopup()), "Purchase_BoosterI" + std::to_string(c.card) + ".png");
            EXPECT_EQ(Text(shop->InfoLabel()), Purchase::getBoostInfoString(c.card));
            // Nothing is tapped in this time: the info popup goes away by itself and must give the
            // cards back.
            D().advance(1.5);
            EXPECT_EQ(shop->State(), Purchase::ShopState::Idle);
            EXPECT_TRUE(shop->CardsEnabled());
        }
    }
}

// Follows both ways out of the popup. The cross returns to the same shop, while OK pushes a second
// shop on top, so closing that one uncovers the first again.
TEST_F(ShopTest, TheNotEnoughPopupLeadsToTheDiamondsOfANewShopOrBackToTheBoosters) {
    BootGame();
    SetDiamonds(10);
    Purchase* shop = OpenShop(3);
    D().tapNode(shop->CardButton(3, 1));
    D().advance(1.5);
    ASSERT_EQ(shop->NotEnoughPanel()->getTag(), 1);

    // The cross: back to the booster cards.
    D().tapNode(shop->NotEnoughClose());
    D().advance(1.2);
    EXPECT_EQ(shop->NotEnoughPanel()->getTag(), 0);
    EXPECT_EQ(shop->State(), Purchase::ShopState::Idle);
    EXPECT_TRUE(shop->CardsEnabled());
    EXPECT_EQ(shop->ShopDim()->getOpacity(), 0);

    // OK: a new shop on the diamonds tab; buying there and coming back.
    D().tapNode(shop->CardButton(3, 1));
    D().advance(1.5);
    D().tapNode(shop->NotEnoughOk());
    D().advance(1.0);
    ASSERT_EQ(D().sceneStack(), (std::vector<std::string>{"LoadingScreen", "Purchase", "Purchase"}));
    Purchase* diamondsShop = ShopOnTop();
    // The first shop is still alive below, so the one on top has to be a different object and not
    // the old one switched to another tab.
    ASSERT_NE(diamondsShop, shop);
    D().advance(1.0);
    EXPECT_EQ(diamondsShop->ShownTab(), 2);
    D().tapNode(diamondsShop->CardButton(2, 3));
    D().advance(0.7);
    D().fireNative("purchase-completed");
    D().advance(1.0);
    // The 10 diamonds from the start plus the 100 of diamond card 3; the refused boosters cost
    // nothing.
    EXPECT_EQ(Storage::GetTotalDiamond(), 110);
    D().tapNode(diamondsShop->CloseButton());
    D().advance(1.0);
    ASSERT_EQ(ShopOnTop(), shop);
    // The first shop stays as the popup left it: only its close button works.
    EXPECT_FALSE(shop->CardsEnabled());
    EXPECT_EQ(Text(shop->Panels().diamonds.label), "10") << "its labels are not refreshed";
    D().tapNode(shop->CloseButton());
    D().advance(1.0);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

// Each case first brings the idle shop into a state and then presses back. A stack of one scene
// means that the shop was popped, two that the key was ignored.
TEST_F(ShopTest, CloseAndBackPopTheShopExceptWhileItIsBusy) {
    struct Case {
        const char* name;
        std::function<void(engine::testkit::Driver&, Purchase*)> before;
        bool pops;
    };
    const std::vector<Case> cases = {
        {"idle", [](engine::testkit::Driver&, Purchase*) {}, true},
        {"during a pack's flight",
         [](engine::testkit::Driver& d, Purchase* shop) {
             d.tapNode(shop->CardButton(1, 2));
             d.advance(0.7);
             d.fireNative("purchase-completed");
             // Two frames are enough for the result to be seen and the flight to start, and too
             // few for it to land, so the back key falls into the busy time.
             d.advanceFrames(2);
         },
         false},
        {"during the tutorial", [](engine::testkit::Driver&, Purchase*) { HINT_SHOP_SHOW = true; }, false},
        {"during the daily reward's tutorial",
         [](engine::testkit::Driver&, Purchase*) { HINT_DAILY_SHOW = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootGame();
        Purchase* shop = OpenShop(1);
        c.before(D(), shop);
        D().back();
        D().advance(0.5);
        EXPECT_EQ(D().sceneStack().size(), c.pops ? 1u : 2u);
    }

    // After the close button was pressed the back key adds nothing (one pop only).
    BootGame();
    Purchase* shop = OpenShop(1);
    D().tapNode(shop->CloseButton());
    // Pressed before any time passes, while the close is still under way. A second pop would take
    // away the screen below the shop too.
    D().back();
    D().advance(1.0);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_FALSE(Director()->isEnded());
}

// Opens the shop by hand to control how long it has been on screen. A tap 1.2 seconds after the
// push is ignored, while the same button works 0.8 seconds later.
TEST_F(ShopTest, TheCloseButtonWorksOnlyOnceItHasPoppedIn) {
    BootGame();
    PSCENENO = 1;
    PURCHASE_TYPE = 1;
    Director()->pushScene(Purchase::createScene());
    D().advance(1.2);
    Purchase* shop = ShopOnTop();
    D().tap(engine::testkit::worldCentre(*shop->CloseButton()));
    D().advance(0.8);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    D().tapNode(shop->CloseButton());
    D().advance(0.8);
    EXPECT_EQ(D().sceneStack().size(), 1u);
}

TEST_F(ShopTest, TheTutorialWalksFromTheDiamondsTabToTheBoostersTabToClose) {
    BootGame();
    // Set before the shop is opened, so that the shop starts with its tutorial.
    HINT_SHOP_SHOW = true;
    Purchase* shop = OpenShop(1);
    D().advance(0.5);
    ASSERT_EQ(shop->HintStage(), 1);
    // In each stage one control is live, and the spotlight sits on it: first the diamonds tab,
    // then the boosters tab, then the close button.
    EXPECT_EQ(shop->Spotlight()->getPosition(), shop->TabButton(2)->getPosition());
    EXPECT_EQ(shop->TabButton(2)->getOpacity(), 255);
    EXPECT_EQ(shop->TabButton(3)->getOpacity(), 254);
    EXPECT_EQ(shop->CloseButton()->getOpacity(), 254);

    // Cards, other tabs and the close button do not react.
    const int coins = Storage::GetTotalCoin();
    D().tapNode(shop->CardButton(1, 1));
    D().tapNode(shop->TabButton(3));
    D().tapNode(shop->CloseButton());
    D().advance(1.0);
    // Coin card 1 is the video card, so a tap that got through would have raised this count.
    EXPECT_EQ(videos, 0);
    EXPECT_EQ(shop->ShownTab(), 1);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    EXPECT_EQ(Storage::GetTotalCoin(), coins);

    D().tapNode(shop->TabButton(2));
    D().advance(1.5);
    EXPECT_EQ(shop->ShownTab(), 2);
    ASSERT_EQ(shop->HintStage(), 2);
    D().tapNode(shop->TabButton(3));
    D().advance(1.5);
    ASSERT_EQ(shop->HintStage(), 3);
    EXPECT_EQ(shop->CloseButton()->getOpacity(), 255);
    D().tapNode(shop->CloseButton());
    D().advance(1.0);
    EXPECT_FALSE(HINT_SHOP_SHOW);
    // The finished tutorial is also written to the settings; the global flag alone would not
    // outlast the process.
    EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey("HINT_SHOP"));
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(ShopTest, TheTabShownDoesNotReactAndATabSwitchBringsItsCardsIn) {
    BootGame();
    Purchase* shop = OpenShop(2);
    // Drops the sounds made so far, so that an empty list after the tap means the shown tab stayed
    // silent.
    D().newAudioCalls();
    D().tapNode(shop->TabButton(2));
    EXPECT_TRUE(D().newAudioCalls().empty());
    EXPECT_EQ(shop->State(), Purchase::ShopState::Idle);

    D().tapNode(shop->TabButton(1));
    // The checks up to the wait run right after the tap: the tab type and images change and the
    // old cards are parked at once, while the new cards stay disabled until they are in.
    EXPECT_EQ(PURCHASE_TYPE, 1);
    EXPECT_FALSE(shop->CardsEnabled());
    EXPECT_EQ(shop->Card(2, 4)->getPosition(), ParkPosition);
    EXPECT_EQ(Image(shop->TabButton(1)), "Purchase_Item1_2.png");
    EXPECT_EQ(Image(shop->TabButton(2)), "Purchase_Item2_1.png");
    D().advance(0.8);
    EXPECT_TRUE(shop->CardsEnabled());
    EXPECT_EQ(shop->State(), Purchase::ShopState::Idle);
    // The card must end at its exact final scale, which is 0.95 on the narrower layout and 1
    // otherwise.
    EXPECT_EQ(shop->Card(1, 8)->getScale(), 1.0f * (iPhone5 ? 0.95f : 1.0f));
}

} // namespace

namespace {

// Checks the order of a payment at several moments: the balance moves first, the label follows
// when a coin lands, and at the end the coin sprites are gone and the panel is back at its normal
// scale.
TEST_F(ShopTest, ThePackFlightAnimatesWhatIsAlreadyBooked) {
    BootGame();
    Purchase* shop = OpenShop(1);
    const int coins = Storage::GetTotalCoin();
    D().tapNode(shop->CardButton(1, 4));
    D().advance(0.7);
    // Clears the sounds of the shop and the tap, because the list at the end must hold those of
    // the flight alone.
    D().newAudioCalls();
    D().fireNative("purchase-completed");
    D().advance(0.3);
    EXPECT_EQ(Storage::GetTotalCoin(), coins + 500);
    EXPECT_EQ(D().findAll(engine::testkit::byImage("Cmn_EffectC.png")).size(), 3u) << "three coins in flight";
    EXPECT_EQ(Text(shop->Panels().coins.label), std::to_string(coins))
        << "the label waits for the first coin";
    D().advance(0.6);
    EXPECT_EQ(Text(shop->Panels().coins.label), std::to_string(coins + 500));
    D().advance(0.5);
    EXPECT_TRUE(D().findAll(engine::testkit::byImage("Cmn_EffectC.png")).empty());
    EXPECT_FLOAT_EQ(shop->Panels().coins.panel->getScale(), kCounterPanelScale);
    std::vector<std::string> sounds;
    for (const auto& call : D().newAudioCalls())
        if (call.op == engine::AudioOp::Play) sounds.push_back(call.file);
    // One sound for each of the three coins and a single closing one, compared in order, so a
    // missing or doubled coin fails here.
    EXPECT_EQ(sounds, (std::vector<std::string>{"coin_effect_5.mp3", "coin_effect_5.mp3", "coin_effect_5.mp3",
                                                "coin_add.mp3"}));
}

} // namespace
