// The achievements popup on a popup layer of its own: rows filled from the saved counters and
// tiers of the current kitchen, claims through the rows' claim buttons (paid once per tier, by
// tier), finished rows, and the one-time claiming tutorial.
#include "PopupFixture.h"

#include "engine/nodes/ProgressTimer.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/GeneratorClass2.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class AchievementPopupTest : public PopupTest {
protected:
    static std::string Key(const char* first, const char* other, int truck, int row) {
        char key[48];
        if (truck == 1)
            std::snprintf(key, sizeof key, first, row);
        else
            std::snprintf(key, sizeof key, other, truck, row);
        return key;
    }
    static void SetCounter(int truck, int row, int count) {
        SetInt(Key("TotalAchivement%d", "T%dTotalAchivement%d", truck, row).c_str(), count);
    }
    static void SetTier(int truck, int row, int tier) {
        SetInt(Key("Achivement%d", "T%dAchivement%d", truck, row).c_str(), tier);
    }
    static int SavedTier(int truck, int row) {
        return engine::SettingsStore::getInstance().getIntegerForKey(
            Key("Achivement%d", "T%dAchivement%d", truck, row));
    }
    // The claiming tutorial is done unless a test asks for it.
    static void TutorialDone(bool done) {
        engine::SettingsStore::getInstance().setBoolForKey("HINT_ACHIVE", done);
        engine::SettingsStore::getInstance().flush();
    }

    void OpenFor(int truck) {
        TRUCKNO = truck;
        P().ShowAchivementPop();
        Settle();
    }
    const PopupManager::AchievementRow& Row(int row) { return P().AchievementRowAt(row - 1); }
    engine::Button* Claim(int row) { return Row(row).claimButton; }
    // Taps a claim button and waits until the claim is booked (0.5 s) and its diamond has flown.
    void ClaimAndSettle(int row) {
        Tap(Claim(row));
        Settle(1.0);
    }
    engine::Node* Pointer() { return P().getChildByTag(kHintPointerTag); }
};

TEST_F(AchievementPopupTest, RowsShowTitleProgressRewardAndClaimFromSavedProgress) {
    TutorialDone(true);
    SetCounter(1, 1, 15);  // halfway to 30
    SetCounter(1, 2, 3);   // the booster row's first target
    SetCounter(1, 3, 200); // far past every target
    SetTier(1, 4, 3);      // finished
    OpenFor(1);

    EXPECT_EQ(P().AchievementsPopup()->getPosition(), engine::Vec2(512, 384));
    EXPECT_TRUE(Live(P().AchievementsPopup()));
    EXPECT_TRUE(P().popupOpen);

    struct Expect {
        const char* title;
        const char* progress;
        float percent;
        const char* reward;
        bool claimable;
    };
    const Expect rows[3] = {
        {"Serve any items to 30 customers", "15/30", 50.0f, "1", false},
        {"Use any booster 3 times", "3/3", 100.0f, "1", true},
        {"Serve 25 Breads to customers", "200/25", 100.0f, "1", true},
    };
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const Expect& e = rows[row - 1];
        EXPECT_EQ(Row(row).title->getString(), e.title);
        EXPECT_EQ(Row(row).progressLabel->getString(), e.progress);
        EXPECT_FLOAT_EQ(Row(row).bar->getPercentage(), e.percent);
        EXPECT_EQ(Row(row).rewardLabel->getString(), e.reward);
        EXPECT_TRUE(Row(row).progressGroup->isVisible());
        EXPECT_EQ(Claim(row)->isEnabled(), e.claimable);
    }
    // The finished row names its last target and offers nothing.
    EXPECT_EQ(Row(4).title->getString(), "Serve 80 juices to customers");
    EXPECT_FALSE(Row(4).progressGroup->isVisible());
    EXPECT_FALSE(Row(4).rewardIcon->isVisible());
    EXPECT_FALSE(Row(4).rewardLabel->isVisible());
    EXPECT_FALSE(Claim(4)->isEnabled());
    EXPECT_TRUE(P().anyAchievementClaimable);

    // A tap on a row below its target does nothing.
    const int diamonds = Storage::GetTotalDiamond();
    ClaimAndSettle(1);
    EXPECT_EQ(Storage::GetTotalDiamond(), diamonds);
    EXPECT_EQ(SavedTier(1, 1), 0);
}

TEST_F(AchievementPopupTest, ARowClaimedThroughItsThreeTiersPaysOneTwoThreeAndIsFinished) {
    TutorialDone(true);
    SetDiamonds(10);
    SetCounter(1, 3, 80);
    OpenFor(1);

    struct Step {
        int paid;
        const char* titleAfter;
        const char* progressAfter;
        const char* rewardAfter;
    };
    const Step steps[] = {
        {1, "Serve 50 Breads to customers", "80/50", "2"},
        {2, "Serve 80 Breads to customers", "80/80", "3"},
        {3, "Serve 80 Breads to customers", nullptr, nullptr},
    };
    int total = 10;
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        const Step& step = steps[tier];
        ASSERT_TRUE(Claim(3)->isEnabled());
        Drain();
        Tap(Claim(3));
        // Nothing is paid before the claim, half a second after the tap.
        D().advance(0.45);
        EXPECT_EQ(Storage::GetTotalDiamond(), total);
        EXPECT_EQ(SavedTier(1, 3), tier);
        D().advance(0.1);
        total += step.paid;
        EXPECT_EQ(Storage::GetTotalDiamond(), total);
        EXPECT_EQ(SavedTier(1, 3), tier + 1);
        // The diamond flies from the button to the map's diamond counter.
        EXPECT_NE(FindNode(&P(), "Cmn_EffectD.png"), nullptr);
        Settle(0.5);
        EXPECT_EQ(FindNode(&P(), "Cmn_EffectD.png"), nullptr);
        const std::vector<std::string> sounds = Sounds();
        EXPECT_EQ(sounds,
                  (std::vector<std::string>{"BtnClick.mp3", "diamond_effect_3.mp3", "diamond_add.mp3"}));

        EXPECT_EQ(Row(3).title->getString(), step.titleAfter);
        if (step.progressAfter != nullptr) {
            EXPECT_EQ(Row(3).progressLabel->getString(), step.progressAfter);
            EXPECT_EQ(Row(3).rewardLabel->getString(), step.rewardAfter);
        }
    }
    EXPECT_EQ(total, 16);
    EXPECT_FALSE(Claim(3)->isEnabled());
    EXPECT_FALSE(Row(3).progressGroup->isVisible());
    EXPECT_FALSE(P().anyAchievementClaimable);

    // Finished: more taps pay nothing, and the tier never passes 3.
    ClaimAndSettle(3);
    EXPECT_EQ(Storage::GetTotalDiamond(), 16);
    EXPECT_EQ(SavedTier(1, 3), 3);
}

TEST_F(AchievementPopupTest, AQuickSecondTapClaimsOnce) {
    TutorialDone(true);
    SetDiamonds(0);
    // Far enough for every tier, so a second claim would be payable.
    SetCounter(1, 1, 100);
    SetCounter(1, 4, 100);
    OpenFor(1);

    Tap(Claim(1));
    // The button stops answering at the tap, and the other rows wait for the claim as well.
    EXPECT_FALSE(Claim(1)->isEnabled());
    D().advance(0.1);
    Tap(Claim(1));
    Tap(Claim(4));
    D().advance(0.2);
    Tap(Claim(1));
    Settle(1.0);
    EXPECT_EQ(Storage::GetTotalDiamond(), 1);
    EXPECT_EQ(SavedTier(1, 1), 1);
    EXPECT_EQ(SavedTier(1, 4), 0);

    // Once booked, the next tier can be claimed.
    ASSERT_TRUE(Claim(1)->isEnabled());
    ClaimAndSettle(1);
    EXPECT_EQ(Storage::GetTotalDiamond(), 3);
    EXPECT_EQ(SavedTier(1, 1), 2);
}

TEST_F(AchievementPopupTest, EachKitchenKeepsItsOwnTiersAndCounters) {
    TutorialDone(true);
    SetDiamonds(0);
    SetCounter(1, 1, 30);
    SetCounter(2, 1, 30);
    SetCounter(3, 2, 70);
    SetTier(3, 2, 2);

    struct Case {
        int truck;
        int row;
        const char* title;
    };
    const Case cases[] = {
        {2, 1, "Serve 30 Burgers to customers"},
        {3, 2, "Serve 70 Tomato soup to customers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truck);
        PopupManager& p = NewOwner();
        TRUCKNO = c.truck;
        p.ShowAchivementPop();
        Settle();
        EXPECT_EQ(Row(c.row).title->getString(), c.title);
        // The first kitchen's counter of row 1 is not the burger shop's.
        for (int row = 1; row <= 4; ++row) EXPECT_EQ(Claim(row)->isEnabled(), row == c.row) << row;
        ClaimAndSettle(c.row);
    }
    EXPECT_EQ(SavedTier(2, 1), 1);
    EXPECT_EQ(SavedTier(3, 2), 3);
    EXPECT_EQ(SavedTier(1, 1), 0);
    EXPECT_EQ(Storage::GetTotalDiamond(), 1 + 3);

    // The first kitchen's row 1 is still claimable on its own tier.
    PopupManager& p = NewOwner();
    TRUCKNO = 1;
    p.UpdateAchivement();
    EXPECT_TRUE(p.anyAchievementClaimable);
    EXPECT_TRUE(Claim(1)->isEnabled());
}

TEST_F(AchievementPopupTest, TiersAndKitchensOutsideTheTableReadAsFinishedOrEmpty) {
    struct Case {
        int truck;
        int savedTier;
        int tier;
        int target;
        const char* title;
    };
    const Case cases[] = {
        {1, 7, 3, 80, "Serve 80 juices to customers"},  // above the table: finished, last target
        {1, -4, 0, 25, "Serve 25 juices to customers"}, // below: the first tier
        {2, 3, 3, 70, "Serve 70 French Fries to customers"},
        {4, 0, 0, 0, ""}, // no such kitchen: nothing to reach
        {0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truck * 100 + c.savedTier);
        TRUCKNO = c.truck;
        SetTier(c.truck, 4, c.savedTier);
        SetCounter(c.truck, 4, 1000);
        EXPECT_EQ(PopupManager::GetAchivementTier(4), c.tier);
        EXPECT_EQ(PopupManager::GetAchivementTarget(4), c.target);
        EXPECT_EQ(PopupManager::GetAchivementTitle(4), c.title);
        P().UpdateAchivement();
        EXPECT_EQ(Claim(4)->isEnabled(), c.tier == 0 && c.target > 0);
        EXPECT_EQ(P().anyAchievementClaimable, c.tier == 0 && c.target > 0);
    }
    EXPECT_EQ(PopupManager::GetAchivementTarget(0), 0);
    EXPECT_EQ(PopupManager::GetAchivementTarget(5), 0);
    EXPECT_EQ(PopupManager::GetAchivementTitle(5), "");
}

TEST_F(AchievementPopupTest, TheClaimingTutorialPointsAtTheFirstClaimableRowAndEndsAtTheClose) {
    // Row 1 cannot be claimed; row 3 can.
    TutorialDone(false);
    SetCounter(1, 1, 2);
    SetCounter(1, 3, 30);
    OpenFor(1);

    PopupManager& p = P();
    ASSERT_TRUE(HINT_ACHIVE_SHOW);
    EXPECT_EQ(p.AchievementTutorialRow(), 3);
    EXPECT_EQ(p.AchievementsClose()->getOpacity(), OpacityState::Used);
    EXPECT_TRUE(p.AchievementsList()->isTouchEnabled());
    const engine::Vec2 button =
        p.convertToNodeSpace(Claim(3)->getParent()->convertToWorldSpace(Claim(3)->getPosition()));
    EXPECT_NEAR(p.Spotlight()->getPositionX(), button.x - 20.0f, 0.01f);
    EXPECT_NEAR(p.Spotlight()->getPositionY(), button.y, 0.01f);
    EXPECT_FLOAT_EQ(p.Spotlight()->getScale(), 1.0f);
    ASSERT_NE(Pointer(), nullptr);

    // The close button does nothing while the tutorial waits on the claim.
    TapAndSettle(p.AchievementsClose());
    EXPECT_TRUE(Live(p.AchievementsPopup()));

    ClaimAndSettle(3);
    EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey("HINT_ACHIVE"));
    EXPECT_EQ(p.AchievementsClose()->getOpacity(), OpacityState::Live);
    const engine::Vec2 close = p.convertToNodeSpace(
        p.AchievementsPopup()->convertToWorldSpace(p.AchievementsClose()->getPosition()));
    EXPECT_NEAR(p.Spotlight()->getPositionX(), close.x, 0.01f);
    EXPECT_NEAR(p.Spotlight()->getPositionY(), close.y, 0.01f);

    TapAndSettle(p.AchievementsClose());
    EXPECT_FALSE(HINT_ACHIVE_SHOW);
    EXPECT_TRUE(Parked(p.Spotlight()));
    EXPECT_EQ(Pointer(), nullptr);
    EXPECT_EQ(p.AchievementsPopup()->getTag(), PopupTagState::Closed);
    EXPECT_FALSE(p.popupOpen);

    // Done once: the next opening has no tutorial even with something to claim.
    SetCounter(1, 1, 30);
    p.ShowAchivementPop();
    Settle();
    EXPECT_FALSE(HINT_ACHIVE_SHOW);
    EXPECT_EQ(p.AchievementsClose()->getOpacity(), OpacityState::Live);
    EXPECT_TRUE(Parked(p.Spotlight()));
}

TEST_F(AchievementPopupTest, WithNothingToClaimThereIsNoTutorialAndTheCloseWorks) {
    TutorialDone(false);
    OpenFor(1);
    PopupManager& p = P();
    EXPECT_FALSE(HINT_ACHIVE_SHOW);
    EXPECT_EQ(p.AchievementTutorialRow(), 0);
    EXPECT_TRUE(Parked(p.Spotlight()));
    Drain();
    TapAndSettle(p.AchievementsClose());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ClosePop.mp3", "PopupClose.mp3"}));
    EXPECT_EQ(p.AchievementsPopup()->getTag(), PopupTagState::Closed);
    EXPECT_FALSE(p.popupOpen);
    EXPECT_FALSE(engine::SettingsStore::getInstance().getBoolForKey("HINT_ACHIVE"));
}

} // namespace
