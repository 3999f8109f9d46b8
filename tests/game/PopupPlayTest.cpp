// The play popup: what it shows for a level, the three booster slots and their unlock rules, the
// tooltips, Play (into the kitchen, or to the energy popup without lives), Upgrade, and the
// booster and upgrade tutorials run on it.
#include "PopupFixture.h"

#include "engine/core/Director.h"
#include "engine/testkit/NodeQuery.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::Label;
using engine::Sprite;
using engine::Vec2;

// Opens the play popup for a chosen level and truck, taps its icons, slots and buttons, and checks
// what is drawn, heard and which scene follows. LEVEL decides the targets, the unlocked slots and
// whether Upgrade is offered, while TRUCKNO picks the kitchen that Play starts. Booster choices
// live in global flags and outlast the popup, whereas the stock lives in Storage and is not
// reduced here. Stock, lives and tutorial flags are therefore set before OpenPlay, and loops over
// levels call NewOwner first so that each case starts with a fresh popup manager.
class PlayPopupTest : public PopupTest {
protected:
    // Waits until the opening has ended, since the popup answers taps only then, and drains the
    // recordings so that later sound lists hold nothing from the opening itself.
    PopupManager& OpenPlay(int level, int truck = 1) {
        LEVEL = level;
        TRUCKNO = truck;
        P().ShowPlayPopup();
        Settle();
        Drain();
        return P();
    }
    Sprite* Panel() { return P().PlayPopup(); }

    // The target, customer-or-time and extra-rule icons, in that order.
    std::array<Sprite*, 3> Icons() {
        // Starts as three null pointers, so an icon that is not found stays null and would crash a
        // caller that uses it.
        std::array<Sprite*, 3> icons{};
        int n = 0;
        // The icons are recognised only by their shared height of 345 and keep the order of the
        // child list. An unused third icon is moved sideways, not up or down, so it is still
        // found. The cast is unchecked: any other kind of child placed at this height would break
        // the helper.
        for (engine::Node* child : Panel()->getChildren())
            if (child->getPositionY() == 345.0f && n < 3) icons[n++] = static_cast<Sprite*>(child);
        return icons;
    }
    // Relies on the number label being the icon's first child; another child added before it would
    // make the cast wrong.
    static std::string NumberOf(Sprite* icon) {
        return static_cast<Label*>(icon->getChildren().front())->getString();
    }
    // Works after the tooltip has vanished too, because it is hidden by scaling to 0 and stays in
    // the panel.
    Sprite* Tooltip() { return Find(Panel(), "CMN_ThtPop.png"); }
    std::string TooltipText() { return static_cast<Label*>(Tooltip()->getChildren().front())->getString(); }
    static void OwnBoosters(int noBurn, int instaCook, int doubleCoin) {
        SetInt("BoostNoBurn", noBurn);
        SetInt("BoostInstaCook", instaCook);
        SetInt("BoostDoubleCoin", doubleCoin);
    }
    // The spotlight and the controls it points at need not share a parent, so their positions can
    // only be compared in world space. The node must have a parent.
    static Vec2 World(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

TEST_F(PlayPopupTest, ShowsTheLevelItsTargetAndItsCustomersOrTime) {
    struct Case {
        int level;
        const char* targetIcon;
        const char* target;
        const char* secondIcon;
        const char* second;
    };
    // The first three levels cover the three kinds of target, each with a customer count. Level 6
    // is timed, so its second icon shows 45 as the time and not as customers.
    const Case cases[] = {
        {1, "CMN_PlayPop_TIcon1.png", "30", "CMN_PlayPop_Customer.png", "6"}, // coins
        {2, "CMN_PlayPop_TIcon2.png", "6", "CMN_PlayPop_Customer.png", "7"},  // dishes
        {9, "CMN_PlayPop_TIcon4.png", "9", "CMN_PlayPop_Customer.png", "11"}, // likes
        {6, "CMN_PlayPop_TIcon1.png", "70", "CMN_PlayPop_TIcon3.png", "45"},  // timed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        NewOwner();
        OpenPlay(c.level);
        EXPECT_NE(FindText(Panel(), "LEVEL : " + std::to_string(c.level)), nullptr);
        const auto icons = Icons();
        EXPECT_EQ(icons[0]->getImageName(), c.targetIcon);
        EXPECT_EQ(NumberOf(icons[0]), c.target);
        EXPECT_EQ(icons[1]->getImageName(), c.secondIcon);
        EXPECT_EQ(NumberOf(icons[1]), c.second);
        EXPECT_EQ(icons[0]->getPositionX(), 123.0f);
        EXPECT_EQ(icons[1]->getPositionX(), 368.0f);
        EXPECT_FALSE(icons[2]->isVisible());
        // Without an extra rule the third icon is both invisible and moved far outside the panel.
        EXPECT_GT(icons[2]->getPositionX(), 10000.0f);
        EXPECT_TRUE(P().popupOpen);
    }
}

TEST_F(PlayPopupTest, AnExtraRuleMovesTheIconsApartAndIsForgottenOnALevelWithout) {
    // Level 8 has an extra rule, so three icons share the row at 100, 280 and 450, with dividers
    // between them at 225 and 385.
    OpenPlay(8); // no burnt food
    auto icons = Icons();
    EXPECT_EQ(icons[0]->getPositionX(), 100.0f);
    EXPECT_EQ(icons[1]->getPositionX(), 280.0f);
    EXPECT_EQ(icons[2]->getPositionX(), 450.0f);
    EXPECT_TRUE(icons[2]->isVisible());
    EXPECT_EQ(icons[2]->getImageName(), "CMN_MP_Icon1.png");
    EXPECT_EQ(Find(Panel(), "CMN_LP_Dline.png", 0)->getPositionX(), 225.0f);
    EXPECT_EQ(Find(Panel(), "CMN_LP_Dline.png", 1)->getPositionX(), 385.0f);

    TapAndSettle(Close(Panel()));
    // Reopened on the same owner on purpose: the popup has to undo the three-icon layout itself,
    // back to 123 for the first icon.
    OpenPlay(9);
    icons = Icons();
    EXPECT_EQ(icons[0]->getPositionX(), 123.0f);
    EXPECT_FALSE(icons[2]->isVisible());
    EXPECT_GT(icons[2]->getPositionX(), 10000.0f);
}

TEST_F(PlayPopupTest, IconTooltipsExplainTheLevelSilently) {
    struct Case {
        int level;
        int truck;
        int icon;
        const char* text;
    };
    // The third number is the index into Icons(): 0 for the target, 1 for customers or time, 2 for
    // the extra rule, which only levels 8, 27 and 14 use here.
    const Case cases[] = {
        {1, 1, 0, "Coins to collect"},        {2, 1, 0, "Dishes to serve"},
        {9, 1, 0, "Likes to receive"},        {1, 1, 1, "Customer to serve"},
        {6, 1, 1, "Time to complete target"}, {8, 1, 2, "Food should not burn"},
        {27, 2, 2, "Dont loose customer"},    {14, 1, 2, "Dont use Dustbin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NewOwner();
        OpenPlay(c.level, c.truck);
        Sprite* icon = Icons()[c.icon];
        Tap(icon);
        EXPECT_EQ(TooltipText(), c.text);
        EXPECT_EQ(Tooltip()->getPosition(), icon->getPosition() + Vec2(0, 60));
        EXPECT_EQ(Sounds(), std::vector<std::string>{});
        // The tooltip is at its full scale of 1.2 after 0.2 s and gone at 0.91 s.
        D().advance(0.2);
        EXPECT_FLOAT_EQ(Tooltip()->getScale(), 1.2f);
        D().advance(0.71);
        EXPECT_EQ(Tooltip()->getScale(), 0.0f);
    }
}

TEST_F(PlayPopupTest, ASecondIconTapWhileATooltipPulsesIsIgnored) {
    OpenPlay(6);
    Tap(Icons()[0]);
    // Comes before any time has passed, so the first tooltip is still pulsing and must keep its
    // text.
    Tap(Icons()[1]);
    EXPECT_EQ(TooltipText(), "Coins to collect");
    Settle();
    Tap(Icons()[1]);
    EXPECT_EQ(TooltipText(), "Time to complete target");
}

TEST_F(PlayPopupTest, SlotsUnlockOneAfterAnotherByLevel) {
    struct Case {
        int level;
        int unlocked;
    };
    const char* images[3] = {"CMN_PlayPop_BoostI1N.png", "CMN_PlayPop_BoostI2N.png",
                             "CMN_PlayPop_BoostI3N.png"};
    // Each unlock level is paired with the level just before it: 7 and 8, 13 and 14, 16 and 17. An
    // off-by-one in a threshold fails one of the pairs.
    for (const Case c :
         {Case{7, 0}, Case{8, 1}, Case{13, 1}, Case{14, 2}, Case{16, 2}, Case{17, 3}, Case{20, 3}}) {
        SCOPED_TRACE(c.level);
        NewOwner();
        OpenPlay(c.level);
        for (int i = 0; i < 3; ++i) {
            const PopupManager::BoosterSlot& slot = P().PlaySlot(i);
            // Slots open from the left. With level 14 and two unlocked, slots 0 and 1 show their
            // boosters and slot 2 shows the question mark.
            const bool open = i < c.unlocked;
            EXPECT_EQ(slot.icon->getImageName(), open ? images[i] : "CMN_LP_BoostQMark.png") << i;
            EXPECT_EQ(slot.panel->isVisible(), open) << i;
            EXPECT_EQ(slot.panel->getTag(), open ? 1 : 0) << i;
        }
    }
}

TEST_F(PlayPopupTest, SlotsShowTheBoostersOwnedOrAPlus) {
    // Covers a single digit, an empty stock and two digits. The empty slot shows a plus, drawn 1.5
    // times as large and placed a little higher than a number.
    OwnBoosters(3, 0, 12);
    OpenPlay(20);
    EXPECT_EQ(P().PlaySlot(0).count->getString(), "3");
    EXPECT_EQ(P().PlaySlot(0).count->getScale(), 1.0f);
    EXPECT_EQ(P().PlaySlot(1).count->getString(), "+");
    EXPECT_FLOAT_EQ(P().PlaySlot(1).count->getScale(), 1.5f);
    EXPECT_EQ(P().PlaySlot(1).count->getPosition(), Vec2(26, 31));
    EXPECT_EQ(P().PlaySlot(2).count->getString(), "12");
    // The argument counts from 1 while PlaySlot counts from 0, so 1 asks for the booster of slot
    // 0.
    EXPECT_EQ(P().GetBoosterAvailiable(1), 3);
    EXPECT_EQ(P().GetBoosterAvailiable(2), 0);
    EXPECT_EQ(P().GetBoosterAvailiable(3), 12);
}

TEST_F(PlayPopupTest, ALockedSlotTellsItsLevelForSevenTenthsOfASecond) {
    const char* texts[3] = {"unlock at level 8", "unlock at level 14", "unlock at level 17"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        NewOwner();
        // Level 7 lies below the first unlock level, so all three slots are locked.
        OpenPlay(7);
        const PopupManager::BoosterSlot& slot = P().PlaySlot(i);
        Tap(slot.icon);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "LockTap.mp3"}));
        EXPECT_EQ(TooltipText(), texts[i]);
        EXPECT_EQ(Tooltip()->getPosition(), slot.back->getPosition() + Vec2(0, 60));
        // Brackets the 0.7 s lifetime: still visible at 0.5 s, gone at 0.71 s.
        D().advance(0.5);
        EXPECT_GT(Tooltip()->getScale(), 0.0f);
        D().advance(0.21);
        EXPECT_EQ(Tooltip()->getScale(), 0.0f);
        EXPECT_FALSE(IS_NoBurn || IS_InstantCooking || IS_DoubleCoin);
    }
}

TEST_F(PlayPopupTest, AnOwnedBoosterIsChosenAndUnchosenWithoutBeingSpent) {
    OwnBoosters(2, 2, 2);
    OpenPlay(20);
    // Pointers in slot order, so one loop can check the flag that belongs to each slot.
    bool* flags[3] = {&IS_NoBurn, &IS_InstantCooking, &IS_DoubleCoin};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PopupManager::BoosterSlot& slot = P().PlaySlot(i);
        Tap(slot.icon);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "LockTap.mp3"}));
        EXPECT_TRUE(*flags[i]);
        EXPECT_FALSE(slot.count->isVisible());
        EXPECT_EQ(slot.panel->getImageName(), "CMN_LBLabelPanelS.png");
        // A tap while the pulse runs is ignored.
        Tap(slot.icon);
        // Had the second tap been taken, the choice would have flipped back to false.
        EXPECT_TRUE(*flags[i]);
        Settle();
        Tap(slot.icon);
        EXPECT_FALSE(*flags[i]);
        EXPECT_TRUE(slot.count->isVisible());
        EXPECT_EQ(slot.panel->getImageName(), "LevelBoostLabelPanel.png");
        Settle();
        // Clears the sounds of this slot, so the next pass again sees exactly two.
        Drain();
    }
    // Each booster was chosen and unchosen once, yet all counts are still 2: the play popup only
    // sets flags.
    EXPECT_EQ(Storage::GetBoostNoBurn(), 2);
    EXPECT_EQ(Storage::GetBoostInstaCook(), 2);
    EXPECT_EQ(Storage::GetBoostDoubleCoin(), 2);
}

TEST_F(PlayPopupTest, AnEmptySlotOpensTheBoosterShopAndShowsWhatWasBought) {
    OwnBoosters(0, 1, 1);
    OpenPlay(20);
    const PopupManager::BoosterSlot& slot = P().PlaySlot(0);
    Tap(slot.icon);
    // Only the click is heard. The second sound belongs to slots that are locked or can be chosen,
    // not to an empty one.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"BtnClick.mp3"});
    Settle();
    EXPECT_EQ(D().sceneStack(), (std::vector<std::string>{"PopupOwner", "Purchase"}));
    EXPECT_EQ(PURCHASE_TYPE, 3);
    EXPECT_EQ(PSCENENO, 1);
    EXPECT_FALSE(IS_NoBurn);

    Storage::SetBoostNoBurn(3); // bought in the shop
    Director()->popScene();
    D().advanceFrames(1);
    EXPECT_EQ(slot.count->getString(), "3");
    EXPECT_EQ(slot.count->getScale(), 1.0f);
    // The label returns from the plus layout to the number layout: y goes from 31 to 28 and the
    // scale from 1.5 to 1.
    EXPECT_EQ(slot.count->getPosition(), Vec2(26, 28));
    // The popup is still open and the slot can now be chosen.
    Tap(slot.icon);
    EXPECT_TRUE(IS_NoBurn);
}

TEST_F(PlayPopupTest, AChoiceOnALaterLevelDoesNotCarryToAnEarlierOne) {
    OwnBoosters(1, 1, 1);
    OpenPlay(20);
    Tap(P().PlaySlot(2).icon);
    ASSERT_TRUE(IS_DoubleCoin);
    Settle();
    TapAndSettle(Close(Panel()));
    // Slot 2 needs level 17, so opening level 10 must lock it and clear its flag as well;
    // otherwise a booster the player cannot see would stay active.
    OpenPlay(10);
    EXPECT_EQ(P().PlaySlot(2).icon->getImageName(), "CMN_LP_BoostQMark.png");
    EXPECT_FALSE(P().PlaySlot(2).panel->isVisible());
    EXPECT_FALSE(IS_DoubleCoin);
    // A choice on a slot the level opens survives closing and reopening.
    Tap(P().PlaySlot(0).icon);
    Settle();
    TapAndSettle(Close(Panel()));
    // Level 9 still opens slot 0, which needs level 8, so its choice is kept.
    OpenPlay(9);
    EXPECT_TRUE(IS_NoBurn);
    EXPECT_FALSE(P().PlaySlot(0).count->isVisible());
}

TEST_F(PlayPopupTest, TheUpgradeButtonWaitsForTheFifthLevelOfEachKitchen) {
    struct Case {
        int level;
        int truck;
        bool offered;
    };
    // Each kitchen is tested on both sides of its fifth level. The second starts at 21, so Upgrade
    // appears at 21 + 4 = 25; for the third it appears at 65.
    const Case cases[] = {{1, 1, false},  {4, 1, false}, {5, 1, true},   {21, 2, false},
                          {24, 2, false}, {25, 2, true}, {64, 3, false}, {65, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        NewOwner();
        OpenPlay(c.level, c.truck);
        PopupManager& p = P();
        // The button is made transparent but stays in the panel, which is why the tap below is
        // needed to show that it does nothing.
        EXPECT_EQ(p.playPopupUpgradeButton->getOpacity(), c.offered ? 255 : 0);
        EXPECT_EQ(Find(Panel(), "Cmn_PPop_TimeUp.png")->isVisible(), c.offered);
        // Play sits at 275 when it is alone and moves to 385 to make room for Upgrade.
        EXPECT_EQ(p.playPopupPlayButton->getPosition(), c.offered ? Vec2(385, 55) : Vec2(275, 55));
        if (!c.offered) {
            Tap(p.playPopupUpgradeButton);
            Settle();
            EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"PopupOwner"});
        }
    }
}

TEST_F(PlayPopupTest, UpgradePushesTheUpgradeScreenAndThePopupIsLiveWhenItPops) {
    OpenPlay(10);
    TapAndSettle(P().playPopupUpgradeButton);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"BtnClick.mp3"});
    EXPECT_EQ(D().sceneStack(), (std::vector<std::string>{"PopupOwner", "Upgrade"}));
    Director()->popScene();
    D().advanceFrames(1);
    EXPECT_TRUE(Live(Panel()));
    // Closing proves that the popup answers touches again after the upgrade scene is gone.
    TapAndSettle(Close(Panel()));
    EXPECT_FALSE(P().popupOpen);
}

TEST_F(PlayPopupTest, PlayStartsTheKitchenOfTheTruckWithoutSpendingALife) {
    struct Case {
        int level;
        int truck;
        const char* kitchen;
    };
    for (const Case c : {Case{5, 1, "Truck1"}, Case{25, 2, "Truck2"}, Case{65, 3, "Truck3"}}) {
        SCOPED_TRACE(c.kitchen);
        NewOwner();
        // The last life is enough to start, and it must still be there once the kitchen is
        // requested.
        SetLives(1);
        OpenPlay(c.level, c.truck);
        Tap(P().playPopupPlayButton);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"BtnClick.mp3"});
        // The scene change is requested only after the 0.6 s press pulse. The later 1.0 s covers
        // the 0.5 s fade, after which the kitchen is the running screen.
        D().advance(0.6);
        const auto changes = D().newSceneChanges();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].to, c.kitchen);
        EXPECT_FLOAT_EQ(changes[0].fade, 0.5f);
        EXPECT_EQ(Storage::GetTotalLife(), 1);
        D().advance(1.0);
        EXPECT_EQ(ScreenType(), c.kitchen);
    }
}

TEST_F(PlayPopupTest, PlayForAKitchenThatDoesNotExistStaysOnThePopup) {
    // Only trucks 1 to 3 have a kitchen. With 4, Play must request no scene and leave the popup
    // usable.
    OpenPlay(5, 4);
    TapAndSettle(P().playPopupPlayButton);
    EXPECT_EQ(D().newSceneChanges().size(), 0u);
    EXPECT_TRUE(Live(Panel()));
}

TEST_F(PlayPopupTest, PlayWithoutLivesOffersLivesAndClosingThatComesBack) {
    SetLives(0);
    OpenPlay(5);
    // The press pulse (0.6 s), then the energy popup's opening.
    TapAndSettle(P().playPopupPlayButton, 2.0);
    // The play popup is moved aside, not closed, and the energy popup opens in the same scene.
    EXPECT_TRUE(Parked(Panel()));
    EXPECT_EQ(P().popupType, PopupType::Energy);
    EXPECT_TRUE(Live(P().energyPopup));
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"PopupOwner"});
    Drain();

    // The energy popup closes by scaling away (0.3 s), and 0.15 s later the play popup opens again.
    TapAndSettle(Close(P().energyPopup), 0.6 + 0.3 + 0.15);
    EXPECT_EQ(P().popupType, PopupType::None);
    EXPECT_EQ(P().energyPopup->getScale(), 0.0f);
    EXPECT_EQ(Panel()->getPosition(), Vec2(512, 384));
    // At this point the play popup is back in the centre but may still be opening, so it is given
    // time before it is expected to answer.
    Settle();
    EXPECT_TRUE(Live(Panel()));
    EXPECT_TRUE(P().popupOpen);
    EXPECT_EQ(P().popupDimmer->getOpacity(), 255);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ClosePop.mp3", "PopupClose.mp3", "PopupOpen.mp3"}));
}

TEST_F(PlayPopupTest, TheBoosterTutorialLeadsFromItsSlotToPlay) {
    struct Case {
        int level;
        int slot;
        const char* savedKey;
    };
    // Each level is the first one that opens its slot, and each slot has its own saved key.
    for (const Case c : {Case{8, 0, "HINT_BOOST1"}, Case{14, 1, "HINT_BOOST2"}, Case{17, 2, "HINT_BOOST3"}}) {
        SCOPED_TRACE(c.level);
        PopupManager& p = NewOwner();
        // The stock must not be 0, or the tap on the slot would open the shop instead of choosing
        // the booster.
        OwnBoosters(1, 1, 1);
        HINT_BOOSTER_SHOW = true;
        OpenPlay(c.level);

        // Opacity 253 marks a control that the tutorial blocks; 255 marks the one it lets through.
        EXPECT_EQ(p.playPopupPlayButton->getOpacity(), 253);
        EXPECT_EQ(p.playPopupUpgradeButton->getOpacity(), 253);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.PlaySlot(i).icon->getOpacity(), i == c.slot ? 255 : 253) << i;
        EXPECT_EQ(World(p.Spotlight()), World(p.PlaySlot(c.slot).back));
        EXPECT_EQ(p.Spotlight()->getScale(), 1.0f);
        ASSERT_NE(p.getChildByTag(101), nullptr);

        // Neither the close button nor the icons nor Play answer while the tutorial runs.
        Tap(Close(Panel()));
        Tap(Icons()[0]);
        Tap(p.playPopupPlayButton);
        EXPECT_EQ(Sounds(), std::vector<std::string>{});

        Tap(p.PlaySlot(c.slot).icon);
        EXPECT_EQ(p.getChildByTag(101), nullptr);
        // Once chosen, the slot is blocked too, so the player cannot undo the step.
        EXPECT_EQ(p.PlaySlot(c.slot).icon->getOpacity(), 253);
        EXPECT_FALSE(p.PlaySlot(c.slot).count->isVisible());
        // Play opens up between 0.28 s and 0.33 s after the tap, and by then the spotlight has
        // moved onto it.
        D().advance(0.28);
        EXPECT_EQ(p.playPopupPlayButton->getOpacity(), 253);
        D().advance(0.05);
        EXPECT_EQ(p.playPopupPlayButton->getOpacity(), 255);
        EXPECT_EQ(World(p.Spotlight()), World(p.playPopupPlayButton));
        EXPECT_NE(p.getChildByTag(101), nullptr);

        Settle();
        TapAndSettle(p.playPopupPlayButton);
        EXPECT_FALSE(HINT_BOOSTER_SHOW);
        EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey(c.savedKey));
        EXPECT_EQ(ScreenType(), "Truck1");
    }
}

TEST_F(PlayPopupTest, TheTutorialKeyIsSavedEvenWithoutLives) {
    SetLives(0);
    OwnBoosters(1, 1, 1);
    HINT_BOOSTER_SHOW = true;
    OpenPlay(8);
    Tap(P().PlaySlot(0).icon);
    Settle();
    TapAndSettle(P().playPopupPlayButton, 2.0);
    // The key is saved although no kitchen starts, and the spotlight and the node with tag 101 are
    // gone, so nothing of the tutorial covers the energy popup.
    EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey("HINT_BOOST1"));
    EXPECT_TRUE(Live(P().energyPopup));
    EXPECT_TRUE(Parked(P().Spotlight()));
    EXPECT_EQ(P().getChildByTag(101), nullptr);
}

TEST_F(PlayPopupTest, TheUpgradeTutorialLeavesOnlyUpgradeAndPlay) {
    OwnBoosters(1, 1, 1);
    HINT_UPGRADE_SHOW = true;
    // Level 5 is the first that offers Upgrade, and all booster slots are still locked there.
    OpenPlay(5);
    Tap(Close(Panel()));
    Tap(P().PlaySlot(0).icon);
    Tap(Icons()[0]);
    // A locked slot normally clicks and shows its unlock level, so silence here means that the
    // tutorial swallowed the tap.
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    EXPECT_TRUE(Live(Panel()));

    TapAndSettle(P().playPopupPlayButton);
    // Pressing Play ends the upgrade tutorial as well, even if Upgrade was never tapped.
    EXPECT_FALSE(HINT_UPGRADE_SHOW);
    EXPECT_EQ(ScreenType(), "Truck1");
}

} // namespace
