// The offers at a level's end: more time, more customers or a second chance, paid with a booster
// or with diamonds; short of diamonds, the not-enough popup offers the shop and comes back; declined,
// the level fails.
#include "PopupFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Sprite;

// Describes one offer by pointers to its show method and panel getter, so the same test body can
// run for all three.
struct Offer {
    const char* name;
    void (PopupManager::*show)();
    Sprite* (PopupManager::*panel)() const;
    PopupType type;
    const char* boosterKey;
    int price;
    // The pay button's image when no booster is owned; with one it shows CMN_QT_Popok.png instead.
    const char* priceImage;
    // False for the second chance, which leaves IS_PAUSE as it finds it.
    bool pausesKitchen;
};

const Offer kOffers[] = {
    {"time", &PopupManager::ShowTimePopup, &PopupManager::TimePopup, PopupType::TimeExtension, "BoostAdTime",
     30, "CMN_TimePopBtn.png", true},
    {"customers", &PopupManager::ShowCustomerPopup, &PopupManager::CustomerPopup,
     PopupType::CustomerExtension, "BoostAdCustomer", 40, "CMN_CustomerBtn.png", true},
    {"second chance", &PopupManager::ShowSecondCPop, &PopupManager::SecondChancePopup,
     PopupType::SecondChance, "BoostSecondChance", 40, "CMN_CustomerBtn.png", false},
};

class ExtensionTest : public PopupTest {
protected:
    Sprite* Show(const Offer& offer) {
        (P().*offer.show)();
        Settle();
        Drain();
        return (P().*offer.panel)();
    }
    // Finds the button by its place, since its image changes with the boosters owned. The cast is
    // unchecked, so whatever sits at that position must be a Sprite. Returns null if nothing does.
    static Sprite* PayButton(Sprite* panel) {
        for (engine::Node* child : panel->getChildren())
            if (child->getPosition() == engine::Vec2(280, 60)) return static_cast<Sprite*>(child);
        return nullptr;
    }
    static int Owned(const Offer& offer) {
        return engine::SettingsStore::getInstance().getIntegerForKey(offer.boosterKey);
    }
};

TEST_F(ExtensionTest, EachOfferIsPaidWithABoosterOrItsPriceInDiamonds) {
    struct Payment {
        const char* what;
        int boosters;
        int diamondsShort; // diamonds = price - this
        bool accepted;
        int boostersAfter;
        int diamondsAfter;
    };
    for (const Offer& offer : kOffers) {
        // The booster case starts with 0 diamonds, so only the booster can pay. The exact price
        // must bring the balance to 0, and one short, such as 29 for the time offer, must leave it
        // at 29.
        const Payment payments[] = {
            {"booster owned", 1, offer.price, true, 0, 0},
            {"exact price", 0, 0, true, 0, 0},
            {"one short", 0, 1, false, 0, offer.price - 1},
        };
        for (const Payment& pay : payments) {
            SCOPED_TRACE(std::string(offer.name) + ", " + pay.what);
            PopupManager& p = NewOwner();
            SetInt(offer.boosterKey, pay.boosters);
            SetDiamonds(offer.price - pay.diamondsShort);
            SetLives(5);
            // Starts as the opposite of what the offer does itself. For the offers that pause, the
            // check below then proves that showing them set the flag.
            IS_PAUSE = !offer.pausesKitchen; // the kitchen's failure panel paused it before
            Sprite* panel = Show(offer);
            EXPECT_TRUE(IS_PAUSE);
            EXPECT_EQ(p.popupType, offer.type);
            EXPECT_EQ(PayButton(panel)->getImageName(),
                      pay.boosters > 0 ? "CMN_QT_Popok.png" : offer.priceImage);
            EXPECT_NE(FindText(panel, "You Have : " + std::to_string(pay.boosters)), nullptr);

            Tap(PayButton(panel));
            EXPECT_EQ(Sounds(), std::vector<std::string>{"BtnClick.mp3"});
            D().advance(0.6 + 0.3);
            EXPECT_EQ(Owned(offer), pay.boostersAfter);
            EXPECT_EQ(Storage::GetTotalDiamond(), pay.diamondsAfter);
            // Neither paying nor being refused costs a life; that happens when the offer is
            // declined.
            EXPECT_EQ(Storage::GetTotalLife(), 5);
            if (pay.accepted) {
                EXPECT_FALSE(IS_PAUSE);
                EXPECT_EQ(panel->getTag(), PopupTagState::Closed);
                EXPECT_EQ(panel->getScale(), 0.0f);
                EXPECT_EQ(p.popupDimmer->getOpacity(), 0);
                // It tells a later not-enough popup where to return.
                EXPECT_EQ(p.popupType, offer.type);
            } else {
                // The refused path needs longer, as the offer has to move away before the
                // not-enough popup is up.
                Settle();
                EXPECT_TRUE(IS_PAUSE);
                EXPECT_TRUE(Parked(panel));
                EXPECT_TRUE(Live(p.notEnoughPopup));
                EXPECT_NE(
                    FindText(p.notEnoughPopup, "Not Enough Diamonds! \n\nDo You Want To Purchase Diamonds ?"),
                    nullptr);
            }
        }
    }
}

// The payment test starts this offer already paused and could not notice if it set the flag.
// Starting unpaused shows that it does not.
TEST_F(ExtensionTest, TheSecondChanceLeavesThePauseToTheKitchen) {
    IS_PAUSE = false;
    Show(kOffers[2]);
    EXPECT_FALSE(IS_PAUSE);
}

TEST_F(ExtensionTest, DecliningFailsTheLevelAndCostsALife) {
    for (const Offer& offer : kOffers) {
        SCOPED_TRACE(offer.name);
        PopupManager& p = NewOwner();
        SetLives(4);
        LEVEL = 11;
        p.levelProgress = 120;
        // Set by hand because the second chance does not pause, yet the kitchen must still be
        // paused at the end for all three.
        IS_PAUSE = true;
        Sprite* panel = Show(offer);
        Tap(Close(panel));
        EXPECT_EQ(Sounds(), std::vector<std::string>{"ClosePop.mp3"});
        D().advance(0.6);
        EXPECT_TRUE(Parked(panel));
        EXPECT_EQ(Storage::GetTotalLife(), 3);
        // Level 11 has a target of 200, so a progress of 120 reads "120/200". The life is taken
        // and the text filled in before the failure panel has settled.
        EXPECT_NE(FindText(p.LevelFailedPopup(), "120/200"), nullptr);
        Settle();
        EXPECT_TRUE(Live(p.LevelFailedPopup()));
        EXPECT_TRUE(IS_PAUSE);
    }
}

TEST_F(ExtensionTest, ShortOfDiamondsTheOfferComesBackWithOrWithoutTheShop) {
    struct Case {
        const char* button;
        bool shop;
    };
    for (const Case c : {Case{"CMN_QT_Popok.png", true}, Case{"CMN_PopClose.png", false}}) {
        SCOPED_TRACE(c.button);
        PopupManager& p = NewOwner();
        SetInt("BoostAdTime", 0);
        SetDiamonds(0);
        Sprite* panel = Show(kOffers[0]);
        TapAndSettle(PayButton(panel), 2.0);
        ASSERT_TRUE(Live(p.notEnoughPopup));
        IS_PAUSE = false; // whatever happened meanwhile, the offer pauses again

        TapAndSettle(Find(p.notEnoughPopup, c.button), 2.0);
        // Accepting pushes the shop over the owner's scene, while closing the popup leaves the
        // stack alone. Both ways must end with the same offer back on screen.
        EXPECT_EQ(D().sceneStack(), c.shop ? (std::vector<std::string>{"PopupOwner", "Purchase"})
                                           : std::vector<std::string>{"PopupOwner"});
        if (c.shop) {
            EXPECT_EQ(PURCHASE_TYPE, 2);
            EXPECT_EQ(PSCENENO, 1);
            SetDiamonds(30); // bought
            // Leaving the shop is what brings the offer back; the test does not show it again
            // itself.
            Director()->popScene();
            Settle();
        }
        EXPECT_TRUE(IS_PAUSE);
        EXPECT_EQ(p.popupType, PopupType::TimeExtension);
        EXPECT_EQ(panel->getPosition(), engine::Vec2(512, 384));
        EXPECT_TRUE(Live(panel));
        EXPECT_EQ(p.notEnoughPopup->getOpacity(), 255);

        // Pays the returned offer, which proves that its button takes taps again after the first,
        // refused one. Without the shop the balance was still 0 until here.
        SetDiamonds(30);
        TapAndSettle(PayButton(panel));
        EXPECT_EQ(Storage::GetTotalDiamond(), 0);
        EXPECT_FALSE(IS_PAUSE);
    }
}

TEST_F(ExtensionTest, APressedOfferIgnoresASecondTap) {
    // Two boosters, so a second tap could be paid for if it were let through. One left afterwards
    // shows that a single tap counted.
    SetInt("BoostAdTime", 2);
    Sprite* panel = Show(kOffers[0]);
    Tap(PayButton(panel));
    Tap(PayButton(panel));
    Tap(Close(panel));
    Settle();
    EXPECT_EQ(Owned(kOffers[0]), 1);
    // The failure panel is still closed, so the tap on the close button was ignored as well.
    EXPECT_EQ(P().LevelFailedPopup()->getTag(), PopupTagState::Closed);
}

} // namespace
