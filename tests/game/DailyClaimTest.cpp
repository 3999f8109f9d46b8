// Claiming the daily reward: the claim popup, plain and doubled claims booked at once, the end of
// the track, video cards, quick closes and kills, and the tutorial.
#include "DailyFixture.h"

#include <string>
#include <vector>

namespace {

// A snapshot of the balances that daily claims and video cards pay into. Tests take one before
// acting and compare the difference with the expected gain, so they do not depend on the balances
// the boot starts with.
struct Owned {
    int coins, diamonds, noBurn;
    static Owned Now() {
        return {Storage::GetTotalCoin(), Storage::GetTotalDiamond(), Storage::GetBoostNoBurn()};
    }
    Owned operator-(const Owned& o) const {
        return {coins - o.coins, diamonds - o.diamonds, noBurn - o.noBurn};
    }
    // Equality covers all three amounts, so an expected {0, 2, 0} also demands that coins and
    // boosters have not moved.
    bool operator==(const Owned&) const = default;
};

// GoogleTest finds this operator through the namespace of Owned and prints the three amounts when
// a comparison fails, instead of the raw bytes.
std::ostream& operator<<(std::ostream& out, const Owned& o) {
    return out << "{coins " << o.coins << ", diamonds " << o.diamonds << ", noBurn " << o.noBurn << "}";
}

class DailyClaimTest : public DailyTest {
protected:
    // Day `day` claimable on 5 March 2024 at 10:00 (the last claim was the day before).
    Purchase* OpenOnDay(int day) {
        // Day 1 has no earlier claim, so its date is empty. Day 8 may be passed too: the track is
        // then done and no marker shows.
        BootDaily({2024, 3, 5, 10}, day, day == 1 ? "" : "2024-3-04");
        return Open();
    }
};

TEST_F(DailyClaimTest, FirstRunClaimOfDayOne) {
    BootDaily({2024, 3, 5, 10}, kFirstRun, "");
    Purchase* daily = Open();
    // Taken after the boot, so the coins and diamonds that the first run seeds do not count as a
    // gain.
    const Owned before = Owned::Now();
    ASSERT_TRUE(MarkerShown());

    ASSERT_TRUE(D().tapNode(N().claimMarker));
    EXPECT_EQ(daily->ClaimPopupState(), daily::Opening);
    EXPECT_EQ(N().amountLabel->getString(), "2");
    EXPECT_EQ(N().claimPopup->getImageName(), "CMN_Claim_Pop1.png");
    // The popup is still opening 0.5 s after the tap and open after 0.85 s, with its claim button
    // back at full scale.
    D().advance(0.5);
    EXPECT_EQ(daily->ClaimPopupState(), daily::Opening);
    EXPECT_EQ(PlaysOf("DailyCollect.mp3"), 1);
    D().advance(0.35);
    EXPECT_EQ(daily->ClaimPopupState(), daily::Open);
    EXPECT_FLOAT_EQ(N().claimButton->getScale(), 1.0f);

    ASSERT_TRUE(D().tapNode(N().claimButton));
    // Booked at the tap, with the next day and today's date, in one flush.
    EXPECT_EQ(Owned::Now() - before, (Owned{0, 2, 0}));
    EXPECT_EQ(SavedInt("ClaimDay"), 2);
    EXPECT_EQ(Store().getStringForKey("LoginDayTime"), "2024-3-05");
    EXPECT_EQ(daily->ClaimDay(), 2);
    EXPECT_FALSE(MarkerShown());
    EXPECT_TRUE(N().checkMarks[0]->isVisible());
    EXPECT_EQ(MarkerDayImage(1), "DR_RewadItemO.png");
    EXPECT_EQ(daily->ClaimPopupState(), daily::Claiming);

    // The counter follows the flight; the popup closes.
    const std::string before800 = daily->Panels().diamonds.label->getString();
    // Storage already holds the two new diamonds here, but the label still shows the old total
    // after 0.5 s. By 0.9 s it has caught up, the booking sound has played once and the popup is
    // closed.
    D().advance(0.5);
    EXPECT_EQ(daily->Panels().diamonds.label->getString(), before800);
    EXPECT_EQ(PlaysOf("coin_effect_5.mp3"), 3);
    D().advance(0.4);
    EXPECT_EQ(daily->Panels().diamonds.label->getString(), std::to_string(Storage::GetTotalDiamond()));
    EXPECT_EQ(PlaysOf("coin_add.mp3"), 1);
    EXPECT_EQ(daily->ClaimPopupState(), daily::Closed);

    // One claim per opening: the marker is gone, and taps where it stood do nothing.
    D().tap(engine::Vec2(132, 425));
    EXPECT_EQ(daily->ClaimPopupState(), daily::Closed);
    EXPECT_EQ(Owned::Now() - before, (Owned{0, 2, 0}));
}

TEST_F(DailyClaimTest, EachDayPaysItsRewardPlainOrDoubled) {
    struct Case {
        int day;
        bool doubled;
        Owned gain;
        const char* flightSound; // null: the booster
        const char* bookingSound;
    };
    // The doubled rows are twice the table value, such as 50 coins on day 4 giving 100. The sound
    // names run against the currency: diamond days play coin_effect_5 and coin_add, coin days play
    // diamond_effect_3 and diamond_add.
    const std::vector<Case> cases = {
        {1, false, {0, 2, 0}, "coin_effect_5.mp3", "coin_add.mp3"},
        {1, true, {0, 4, 0}, "coin_effect_5.mp3", "coin_add.mp3"},
        {2, false, {30, 0, 0}, "diamond_effect_3.mp3", "diamond_add.mp3"},
        {3, false, {0, 5, 0}, "coin_effect_5.mp3", "coin_add.mp3"},
        {4, true, {100, 0, 0}, "diamond_effect_3.mp3", "diamond_add.mp3"},
        {5, false, {0, 7, 0}, "coin_effect_5.mp3", "coin_add.mp3"},
        {6, false, {100, 0, 0}, "diamond_effect_3.mp3", "diamond_add.mp3"},
        {6, true, {200, 0, 0}, "diamond_effect_3.mp3", "diamond_add.mp3"},
        {7, false, {0, 0, 1}, nullptr, "PurchaseGet.mp3"},
        {7, true, {0, 0, 2}, nullptr, "PurchaseGet.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day) + (c.doubled ? " doubled" : ""));
        // Every case boots again, which sets the videos counter back to 0, so the check for
        // exactly one video below holds per case.
        Purchase* daily = OpenOnDay(c.day);
        const Owned before = Owned::Now();
        OpenPopup();
        if (c.doubled) {
            ASSERT_TRUE(D().tapNode(N().claimDoubleButton));
            EXPECT_EQ(videos, 1);
            EXPECT_EQ(daily->ClaimPopupState(), daily::Claiming);
            // The tap puts the popup into Claiming, but after the button's animation it is Open
            // again, and nothing is booked until the video's result arrives.
            D().advance(0.7);
            EXPECT_EQ(daily->ClaimPopupState(), daily::Open); // waiting for the video
            EXPECT_EQ(Owned::Now() - before, (Owned{0, 0, 0}));
            FinishVideo();
            // The result gets one frame to be taken up before the balance is read. The plain claim
            // needs none, because it is booked at the tap itself.
            D().advanceFrames(1);
        } else {
            ASSERT_TRUE(D().tapNode(N().claimButton));
        }
        EXPECT_EQ(Owned::Now() - before, c.gain);
        EXPECT_EQ(SavedInt("ClaimDay"), c.day + 1);
        EXPECT_TRUE(N().checkMarks[static_cast<std::size_t>(c.day - 1)]->isVisible());
        D().advance(1.0);
        if (c.flightSound) {
            EXPECT_EQ(PlaysOf(c.flightSound), 3);
        } else {
            // The booster of day 7 flies with the same sound as the coins, also three times. Only
            // its booking sound differs.
            EXPECT_EQ(PlaysOf("diamond_effect_3.mp3"), 3);
        }
        EXPECT_EQ(PlaysOf(c.bookingSound), 1);
        EXPECT_EQ(daily->ClaimPopupState(), daily::Closed);
        // The same gain as before the flight: the animation only shows the reward and must not
        // book it a second time.
        EXPECT_EQ(Owned::Now() - before, c.gain);
    }
}

// Plays the orders in which button taps and video results can meet on day 3, and checks that each
// leads to one booking. Whichever claim is booked first wins; what comes later adds nothing, and
// the saved day moves from 3 to 4 just once.
TEST_F(DailyClaimTest, DoubledClaimIsPaidAtMostOnce) {
    struct Case {
        const char* name;
        std::function<void()> play;
        int diamondsGained; // day 3: 5 plain, 10 doubled
    };
    const std::vector<Case> cases = {
        {"video result arrives twice",
         [this] {
             // The first result pays 10 and closes the claim. The second finds nothing left to
             // pay, so the gain stays 10 and does not become 20.
             D().tapNode(N().claimDoubleButton);
             FinishVideo();
             D().advanceFrames(1);
             FinishVideo();
             D().advance(2.0);
         },
         10},
        {"plain claim while the doubling video is out, then its result",
         [this] {
             // The 0.7 s bring the popup back to Open, where the plain button takes taps again.
             // The plain tap books 5 and uses up the claim, so the video's late result must not
             // add anything.
             D().tapNode(N().claimDoubleButton);
             D().advance(0.7);
             D().tapNode(N().claimButton);
             FinishVideo();
             D().advance(2.0);
         },
         5},
        {"result inside the double button's pulse, then a plain tap",
         [this] {
             // Here the result comes before the double button's animation has ended. It books 10,
             // and the plain tap after it must not add another 5.
             D().tapNode(N().claimDoubleButton);
             FinishVideo();
             D().advance(0.7);
             D().tapNode(N().claimButton);
             D().advance(2.0);
         },
         10},
        {"video closed before its end pays nothing, plain claim stays",
         [this] {
             // Only the closing is reported, without the completion, so no reward is due. The
             // popup must return to Open rather than stay stuck, and the plain claim still pays 5.
             D().tapNode(N().claimDoubleButton);
             D().fireNative("reward-closed");
             D().advance(1.0);
             EXPECT_EQ(Daily()->ClaimPopupState(), daily::Open);
             D().tapNode(N().claimButton);
             D().advance(2.0);
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnDay(3);
        const int diamonds = Storage::GetTotalDiamond();
        OpenPopup();
        c.play();
        EXPECT_EQ(Storage::GetTotalDiamond() - diamonds, c.diamondsGained);
        EXPECT_EQ(SavedInt("ClaimDay"), 4);
    }
}

// Claiming day 7 saves day 8, which stands for a finished track. From then on the date no longer
// matters: neither one day nor many days later does a marker come back.
TEST_F(DailyClaimTest, TrackEndsForGoodAfterDaySeven) {
    OpenOnDay(7);
    OpenPopup();
    D().tapNode(N().claimDoubleButton);
    FinishVideo();
    D().advance(2.0);
    EXPECT_EQ(SavedInt("ClaimDay"), 8);
    // Taken after the doubled claim of day 7, so any difference at the end of the test would be a
    // payment too many.
    const Owned before = Owned::Now();

    // A late doubling result and later days pay nothing more.
    FinishVideo();
    D().advanceFrames(1);
    D().back();
    D().advance(0.5);
    for (int later : {1, 30}) {
        D().jumpClock(later * 86400.0);
        // The screen was left by the back key before the clock moved, so this builds the track
        // anew from the saved day and the new date.
        Purchase* daily = Open();
        EXPECT_EQ(daily->ClaimDay(), 8);
        EXPECT_FALSE(MarkerShown());
        D().tap(engine::Vec2(132, 425));
        EXPECT_EQ(daily->ClaimPopupState(), daily::Closed);
        D().back();
        D().advance(0.5);
    }
    EXPECT_EQ(Owned::Now() - before, (Owned{0, 0, 0}));
    EXPECT_EQ(SavedInt("ClaimDay"), 8);
}

// Leaves the screen at different moments after the tap on the claim button. The 100 coins and the
// new day must already be on disk by then, since a kill gives the game no chance to save later.
TEST_F(DailyClaimTest, QuickCloseOrKillRightAfterAClaimKeepsItOnce) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"close button", [this] { D().tapNode(Daily()->CloseButton()); }},
        {"kill", [this] { D().killAndRestart(5); }},
        {"kill during the flight",
         [this] {
             // This kill falls while the reward is still flying and the counter has not followed
             // yet, so the booking must not wait for the animation.
             D().advance(0.4);
             D().killAndRestart(5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnDay(6);
        const int coins = Storage::GetTotalCoin();
        OpenPopup();
        D().tapNode(N().claimButton);
        c.leave();
        D().advance(1.0);
        EXPECT_EQ(Storage::GetTotalCoin(), coins + 100);
        EXPECT_EQ(SavedInt("ClaimDay"), 7);

        // Opened again the same day: no second claim.
        ASSERT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
        ASSERT_NE(Open(), nullptr);
        // The saved day is now 7, but its claim date is today, so the marker stays away until the
        // date changes.
        EXPECT_FALSE(MarkerShown());
        EXPECT_EQ(Storage::GetTotalCoin(), coins + 100);
    }
}

TEST_F(DailyClaimTest, VideoCardsPayEveryTimeTheirVideoEnds) {
    struct Case {
        int card;
        Owned gain;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {1, {0, 0, 1}, "CMN_PlayPop_BoostI1.png"},
        {2, {0, 2, 0}, "Cmn_EffectD.png"},
        {3, {100, 0, 0}, "Cmn_EffectC.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // On day 8 the track is finished, so what is gained here comes from the video cards alone.
        Purchase* daily = OpenOnDay(8);
        const Owned before = Owned::Now();
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(D().tapNode(N().videoButtons[static_cast<std::size_t>(c.card - 1)]));
            EXPECT_EQ(videos, round);
            D().advance(0.7); // the button's pulse
            // Asking for a video pays nothing by itself. For card 3 in round 2 the gain is still
            // 100 before the result and 200 one frame after it.
            EXPECT_EQ(Owned::Now() - before, (Owned{c.gain.coins * (round - 1), c.gain.diamonds * (round - 1),
                                                    c.gain.noBurn * (round - 1)}));
            FinishVideo();
            D().advanceFrames(1);
            EXPECT_EQ(Owned::Now() - before,
                      (Owned{c.gain.coins * round, c.gain.diamonds * round, c.gain.noBurn * round}));
            D().advanceFrames(2);
            EXPECT_GE(CountImage(c.shown), 1);
            D().advance(1.2);
        }
        // After three rounds no request may be left open, or a stray result could still be matched
        // to a card.
        EXPECT_EQ(daily->PendingRequest().kind, Purchase::RequestKind::None);
    }
}

TEST_F(DailyClaimTest, VideoCardResultAfterACloseIsLostButNothingIsPaidTwice) {
    OpenOnDay(8);
    const Owned before = Owned::Now();
    // Index 1 is card 2, worth 2 diamonds had its result arrived with the screen still open.
    D().tapNode(N().videoButtons[1]);
    D().advance(0.7);
    D().tapNode(Daily()->CloseButton());
    D().advance(1.0);
    ASSERT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
    // The daily screen has left the stack by now, so the result has no card to pay for and the
    // balances stay as they were.
    FinishVideo();
    D().advance(0.5);
    EXPECT_EQ(Owned::Now() - before, (Owned{0, 0, 0}));
}

// Adds nothing to the fixture; it gives the tutorial tests a suite name of their own.
class DailyTutorialTest : public DailyTest {};

TEST_F(DailyTutorialTest, LeadsFromTheMarkerToTheClaimToTheClose) {
    BootDaily({2024, 3, 5, 10}, kFirstRun, "", true);
    // Opened without waiting, because the opacities are checked as the build leaves them, before
    // the first hint appears.
    Purchase* daily = Open(false);
    // During the tutorial an opacity of 254 marks a dimmed button and 255 the one in the
    // spotlight. The difference is invisible to the eye, so these values serve as state and must
    // be kept exactly.
    for (engine::Sprite* node :
         {daily->CloseButton(), N().claimButton, N().claimDoubleButton, N().claimMarker})
        EXPECT_EQ(node->getOpacity(), 254);
    D().advance(1.3);
    // Stage 4 points at the marker, stage 5 at the plain claim button and stage 6 at the close
    // button.
    EXPECT_EQ(daily->HintStage(), 4);
    EXPECT_EQ(daily->Spotlight()->getPosition(), engine::Vec2(132, 425));
    EXPECT_EQ(N().claimMarker->getOpacity(), 255);
    for (engine::Sprite* button : N().videoButtons) EXPECT_EQ(button->getOpacity(), 254);

    D().back(); // ignored during the tutorial
    D().advance(0.5);
    EXPECT_EQ(D().sceneStack().size(), 2u);

    D().tapNode(N().claimMarker);
    // The spotlight parks as soon as its target is tapped and stands at the next target 1.3 s
    // later.
    EXPECT_EQ(daily->Spotlight()->getPosition(), ParkPosition);
    D().advance(1.3);
    EXPECT_EQ(daily->HintStage(), 5);
    EXPECT_EQ(daily->Spotlight()->getPosition(), engine::Vec2(372, 145));
    EXPECT_EQ(N().claimButton->getOpacity(), 255);
    EXPECT_EQ(N().claimDoubleButton->getOpacity(), 254);
    D().tapNode(N().claimDoubleButton); // dimmed
    EXPECT_EQ(videos, 0);

    D().tapNode(N().claimButton);
    // The hint is saved as done at the claim, before the close step, while HINT_DAILY_SHOW stays
    // set until the close button is tapped.
    EXPECT_TRUE(Store().getBoolForKey("HINT_DAILY"));
    EXPECT_EQ(SavedInt("ClaimDay"), 2);
    D().advance(1.3);
    EXPECT_EQ(daily->HintStage(), 6);
    EXPECT_EQ(daily->Spotlight()->getPosition(), daily->CloseButton()->getPosition());
    EXPECT_EQ(daily->CloseButton()->getOpacity(), 255);

    D().tapNode(daily->CloseButton());
    EXPECT_FALSE(HINT_DAILY_SHOW);
    D().advance(0.7);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

TEST_F(DailyTutorialTest, WithoutAClaimItGoesStraightToTheClose) {
    struct Case {
        const char* name;
        int claimDay;
        const char* lastClaim;
    };
    // Neither case has a marker: in the first the date has not changed since the last claim, in
    // the second day 8 is past the track although its date has. Stages 4 and 5 would have no
    // target, so the tutorial starts at 6.
    const std::vector<Case> cases = {{"claimed today", 3, "2024-3-05"}, {"track done", 8, "2024-3-01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootDaily({2024, 3, 5, 10}, c.claimDay, c.lastClaim, true);
        Purchase* daily = Open(false);
        D().advance(1.6); // the close button takes touches 1.5 s after the build
        EXPECT_EQ(daily->HintStage(), 6);
        EXPECT_EQ(daily->CloseButton()->getOpacity(), 255);
        D().tapNode(daily->CloseButton());
        EXPECT_FALSE(HINT_DAILY_SHOW);
        // Closing ends the tutorial for this visit, but without a claim the hint is not saved as
        // done.
        EXPECT_FALSE(Store().getBoolForKey("HINT_DAILY"));
        D().advance(0.7);
        EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
    }
}

TEST_F(DailyClaimTest, BackKeyPopsAfterItsDelayUnlessLocked) {
    OpenOnDay(2);
    D().back();
    D().advance(0.15);
    EXPECT_EQ(D().sceneStack().size(), 2u);
    // The second press comes 0.15 s into the first one's delay. Only 0.1 s later the screen is
    // gone, so the press did not restart the delay, and LoadingScreen is still there, so it did
    // not pop a second scene.
    D().back();
    D().advance(0.1);
    EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"LoadingScreen"});
}

} // namespace
