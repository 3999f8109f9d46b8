// The versus results: the opponent's drawn numbers, the count-ups, the winner by customers (a tie
// to the opponent), the opponent's dishes rule, the finale and the claim or retry.
#include "VersusFixture.h"

#include "engine/services/JavaBridge.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioCall;
using engine::Color3B;

// Drives the versus results screen under a scripted clock with scripted random draws and checks
// what it shows, plays and saves. A Round holds the player's totals and the opponent's three
// draws; ShowResults turns it into globals and scripted draws, boots the game and opens the
// screen. The tests then step time to fixed moments or run on to the finale, where the button
// reaches full opacity and can be tapped. Sound and scene-change records are drained as they are
// read, so a check covers what happened since the previous read.
struct Round {
    int customers = 0; // the player's
    int dishes = 0;
    int opponent = 25; // drawn in 25..40
    int extra = 5;     // drawn in 5..10: the opponent's dishes over its customers
    int bump = 1;      // drawn in 1..5 when the opponent's dishes are raised
};

// Shared set-up for the results tests. Times are absolute on the driver's clock and counted from
// start_, the moment the screen was shown.
class VersusResultsTest : public VersusTest {
protected:
    // Globals and draws are set after Boot and before Show, so the screen finds them from its
    // first step. The two drains at the end discard sounds and scene changes from opening the
    // screen, which would otherwise be counted by the tests.
    Multiplayer* ShowResults(const Round& r) {
        Boot();
        engine::JavaBridge::getInstance().registerStaticMethod(ZEPADS::kAdsClass, "showInterstitialAd", "()V",
                                                               [this](const std::string&) {
                                                                   ++interstitials_;
                                                                   return 0;
                                                               });
        MULT_CUSTOMER_NO = r.customers;
        MULT_DISH_NO = r.dishes;
        MULT_RANDOMC_NO = 3;
        Random().scriptInt(25, 40, {r.opponent});
        Random().scriptInt(5, 10, {r.extra});
        Random().scriptInt(1, 5, {r.bump});
        Multiplayer* m = Show(VersusPhase::VersusResults);
        start_ = D().now();
        D().newAudioCalls();
        D().newSceneChanges();
        return m;
    }
    // Takes an absolute time, so rounding and earlier waits do not add up across a test; t must
    // not lie before the current time.
    void AdvanceTo(double t) { D().advance(t - D().now()); }
    // Opacity 255 on the result button marks the finale: the button starts at 253 and shows 254
    // once tapped. Returns false if that moment does not come within 15 s, so callers assert the
    // result.
    bool RunToFinale(Multiplayer* m) {
        return D().runUntil([m] { return m->resultButton->getOpacity() == 255; }, 15.0);
    }

    double start_ = 0;
    int interstitials_ = 0;
};

TEST_F(VersusResultsTest, TheWinnerIsDecidedByCustomersAndTheOpponentsDishesFollowTheirRule) {
    // winner is 1 for the player and 2 for the opponent; opponentDishes is the total expected
    // after a possible raise.
    struct Case {
        const char* name;
        Round round;
        int winner;
        int opponentDishes;
    };
    // The opponent's dishes start as customers plus extra. They are raised when the opponent wins
    // with fewer than the player: 31 + 7 = 38 is below 45, so they become 45 + 3 = 48. With 28 +
    // 10 = 38 against 45 the opponent loses, and 38 stands.
    const Case cases[] = {
        {"a tie of 26 goes to the opponent", {26, 30, 26, 7, 3}, 2, 33},
        {"41 beats the best opponent, who may still show more dishes", {41, 45, 40, 10, 1}, 1, 50},
        {"25 never wins", {25, 20, 25, 5, 2}, 2, 30},
        {"a winning opponent below the player's dishes is raised above them", {30, 45, 31, 7, 3}, 2, 48},
        {"a losing opponent's dishes stay below the player's", {30, 45, 28, 10, 5}, 1, 38},
        {"nothing served", {0, 0, 25, 5, 1}, 2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Multiplayer* m = ShowResults(c.round);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->opponentIcon->getImageName(), "MltIconC3.png");
        // Proves the wait for 255 below cannot succeed at once.
        EXPECT_EQ(m->resultButton->getOpacity(), 253);
        ASSERT_TRUE(RunToFinale(m));

        EXPECT_EQ(m->opponentCustomers, c.round.opponent);
        EXPECT_EQ(m->winnerSide, c.winner);
        EXPECT_EQ(m->opponentDishes, c.opponentDishes);
        // A total other than customers plus extra means the bump was used, so its scripted draw
        // must be gone; otherwise it must still be waiting, as no draw was made.
        const bool raised = c.opponentDishes != c.round.opponent + c.round.extra;
        EXPECT_EQ(Random().scriptedIntsLeft(1, 5), raised ? 0u : 1u);

        const bool won = c.winner == 1;
        const Color3B player = won ? Multiplayer::WinColour : Multiplayer::LoseColour;
        const Color3B opponent = won ? Multiplayer::LoseColour : Multiplayer::WinColour;
        EXPECT_EQ(m->customerLabels[0]->getString(), std::to_string(c.round.customers));
        EXPECT_EQ(m->customerLabels[1]->getString(), std::to_string(c.round.opponent));
        EXPECT_EQ(m->dishLabels[0]->getString(), std::to_string(c.round.dishes));
        EXPECT_EQ(m->dishLabels[1]->getString(), std::to_string(c.opponentDishes));
        EXPECT_EQ(m->customerLabels[0]->getColor(), player);
        EXPECT_EQ(m->dishLabels[0]->getColor(), player);
        EXPECT_EQ(m->customerLabels[1]->getColor(), opponent);
        EXPECT_EQ(m->dishLabels[1]->getColor(), opponent);

        EXPECT_EQ(m->resultTexts[0]->getImageName(), won ? "MltFinalText1.png" : "MltFinalText2.png");
        EXPECT_EQ(m->resultTexts[1]->getImageName(), won ? "MltFinalText2.png" : "MltFinalText1.png");
        EXPECT_EQ(m->winnerRays[0]->isVisible(), won);
        EXPECT_EQ(m->winnerRays[1]->isVisible(), !won);
        EXPECT_EQ(m->resultButton->getImageName(), won ? "Mlt_ClaimBtn.png" : "Mlt_RetryBtn.png");
        EXPECT_EQ(D().findAll(engine::testkit::byText("60s")).size(), 2u);
        EXPECT_EQ(interstitials_, 1);
        // The cases share one fixture, so the driver and the game state are cleared before the
        // next Boot. The interstitial count is cleared too, or the second case would see 2.
        driver_.reset();
        ResetGameState();
        interstitials_ = 0;
    }
}

TEST_F(VersusResultsTest, ACountUpTowardFortyEndsAtItsTwentyFirstTickAndThePairWaitsForIt) {
    Multiplayer* m = ShowResults({40, 12, 26, 5, 1});
    // Opposite settings tell the switches apart: the loop must play at volume 0 and the end sound
    // at 1.
    MUSIC = 0; // the count-up loop follows the music switch, its end sound the sound switch
    SOUND = 1;

    // The stars pop at 0.2, 0.5 and 0.7 s.
    AdvanceTo(start_ + 1.0);
    std::vector<AudioCall> early = D().newAudioCalls();
    const char* stars[3] = {"Mlt_Star1.mp3", "Mlt_Star2.mp3", "Mlt_Star3.mp3"};
    const double starAt[3] = {0.2, 0.5, 0.7};
    for (int i = 0; i < 3; ++i) {
        std::vector<AudioCall> star = Plays(early, stars[i]);
        ASSERT_EQ(star.size(), 1u);
        EXPECT_NEAR(star[0].time, start_ + starAt[i], 1e-6);
    }
    std::vector<AudioCall> loop = Plays(early, "MltProgress.mp3");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    EXPECT_EQ(loop[0].volume, 0.0f);
    // Kept because progressSound changes to a new track when the dishes start counting.
    const int progress = m->progressSound;
    EXPECT_EQ(m->winnerSide, 1);

    // 2, 4, ..., 40 on ticks 1..20, then the 21st tick shows 40 in the winner's colour.
    for (int tick = 1; tick <= 20; ++tick) {
        AdvanceTo(start_ + 1.0 + 0.1 * tick);
        ASSERT_EQ(m->customerLabels[0]->getString(), std::to_string(2 * tick)) << tick;
        EXPECT_EQ(m->customerLabels[0]->getColor(), Color3B::white());
        // The opponent's 26 is reached at 13 x 2, seven ticks before the player's 40.
        if (tick == 13) {
            EXPECT_EQ(m->customerLabels[1]->getString(), "26");
        }
    }
    EXPECT_EQ(m->customerLabels[1]->getColor(), Multiplayer::LoseColour); // ended at tick 14
    AdvanceTo(start_ + 3.1);
    EXPECT_EQ(m->customerLabels[0]->getString(), "40");
    EXPECT_EQ(m->customerLabels[0]->getColor(), Multiplayer::WinColour);

    // It pulses for 0.3 s; only then is the pair done.
    AdvanceTo(start_ + 3.25);
    // Halfway through the pulse, which runs from 3.1 to 3.4 s.
    EXPECT_FLOAT_EQ(m->customerLabels[0]->getScale(), 1.3f);
    // One frame before the pulse ends the loop must still play, although the opponent's label
    // finished long ago. The next frame stops it, plays the end sound and starts the dishes' loop.
    AdvanceTo(start_ + 3.4 - 1.0 / 60);
    EXPECT_EQ(engine::AudioEngine::getInstance().track(progress)->state, engine::AudioState::Playing);
    EXPECT_TRUE(Plays(D().newAudioCalls(), "MltCountDone.mp3").empty());
    D().advanceFrames(1);
    EXPECT_EQ(engine::AudioEngine::getInstance().track(progress)->state, engine::AudioState::Stopped);
    std::vector<AudioCall> done = D().newAudioCalls();
    ASSERT_EQ(Plays(done, "MltCountDone.mp3").size(), 1u);
    EXPECT_EQ(Plays(done, "MltCountDone.mp3")[0].volume, 1.0f);
    ASSERT_EQ(Plays(done, "MltProgress.mp3").size(), 1u); // the dishes start counting
    // 26 + 5; the opponent lost, so no raise applies.
    EXPECT_EQ(m->opponentDishes, 31);
    EXPECT_NE(m->progressSound, progress);
}

TEST_F(VersusResultsTest, APairWhoseLabelsFinishInTheSameFrameEndsOnce) {
    // 26 v 26 customers, 33 v 26 + 7 dishes: both pairs end in a single frame.
    Multiplayer* m = ShowResults({26, 33, 26, 7, 1});
    ASSERT_TRUE(RunToFinale(m));
    // Extra time lets a second, late ending show up in the counts.
    D().advance(5.0);
    const std::vector<AudioCall>& audio = D().audioCalls();
    // One loop and one end sound for the customers, one of each for the dishes.
    EXPECT_EQ(Plays(audio, "MltProgress.mp3").size(), 2u);
    EXPECT_EQ(Plays(audio, "MltCountDone.mp3").size(), 2u);
    EXPECT_EQ(Plays(audio, "Mlt_WinEffect.mp3").size(), 1u);
    EXPECT_EQ(Plays(audio, "Mlt_CompltSnd.mp3").size(), 1u);
    for (const AudioCall& call : Plays(audio, "MltProgress.mp3")) {
        EXPECT_EQ(engine::AudioEngine::getInstance().track(call.id)->state, engine::AudioState::Stopped);
    }
    // Equal dishes are not raised, even for a winning opponent; a raise would have given 34.
    EXPECT_EQ(m->opponentDishes, 33);
}

TEST_F(VersusResultsTest, TheClaimBooksFiveDiamondsOnceAtTheTapAndLeadsToTheLevelMap) {
    Multiplayer* m = ShowResults({35, 50, 30, 5, 1});
    const int before = Storage::GetTotalDiamond();
    EXPECT_EQ(m->diamondLabel->getString(), std::to_string(before));

    // Before the finale has faded it in, the button does nothing.
    ASSERT_TRUE(D().runUntil([m] { return m->resultButton->getScale() == 1.0f; }, 15.0));
    ASSERT_NE(m->resultButton->getOpacity(), 255);
    D().tapNode(m->resultButton);
    EXPECT_FALSE(m->touchLock);
    EXPECT_TRUE(Plays(D().newAudioCalls(), "CMNClick.mp3").empty());

    ASSERT_TRUE(RunToFinale(m));
    EXPECT_EQ(m->winnerSide, 1);
    D().tapNode(m->resultButton);
    const double tapped = D().now();
    // The diamonds are booked and written to the save at the tap, ahead of the animation, so
    // leaving midway loses nothing.
    EXPECT_EQ(Storage::GetTotalDiamond(), before + 5);
    EXPECT_EQ(D().dumpSave()["TotalDiamonds"], before + 5);
    EXPECT_EQ(m->resultButton->getOpacity(), 254);
    EXPECT_EQ(m->diamondLabel->getString(), std::to_string(before)); // shown when the first lands

    // More taps do nothing.
    D().tapNode(m->resultButton);
    // Tries again while the diamonds are still flying.
    D().advance(0.2);
    D().tapNode(m->resultButton);
    EXPECT_EQ(Storage::GetTotalDiamond(), before + 5);

    AdvanceTo(tapped + 0.8);
    EXPECT_EQ(m->diamondLabel->getString(), std::to_string(before + 5));
    std::vector<AudioCall> audio = D().newAudioCalls();
    // Three taps, one click sound: the later two were ignored.
    EXPECT_EQ(Plays(audio, "CMNClick.mp3").size(), 1u);
    EXPECT_EQ(Plays(audio, "diamond_effect_3.mp3").size(), 3u);
    EXPECT_EQ(Plays(audio, "diamond_add.mp3").size(), 1u);
    EXPECT_TRUE(D().newSceneChanges().empty());

    AdvanceTo(tapped + 1.2);
    std::vector<engine::SceneChange> changes = D().newSceneChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].to, "LevelScreen");
    EXPECT_FLOAT_EQ(changes[0].fade, 0.5f);
    D().advance(1.0);
    EXPECT_EQ(ScreenType(), "LevelScreen");
    // The landing diamonds and the scene change add nothing to the amount booked at the tap.
    EXPECT_EQ(Storage::GetTotalDiamond(), before + 5);
}

TEST_F(VersusResultsTest, TheClaimSurvivesTheProcessEndingRightAfterTheTap) {
    Multiplayer* m = ShowResults({35, 50, 30, 5, 1});
    const int before = Storage::GetTotalDiamond();
    ASSERT_TRUE(RunToFinale(m));
    D().tapNode(m->resultButton);
    // No time is advanced between tap and restart, so the total must come from what the tap itself
    // saved.
    D().killAndRestart();
    EXPECT_EQ(Storage::GetTotalDiamond(), before + 5);
}

TEST_F(VersusResultsTest, TheRetryPaysNothingAndLeadsToTheLevelMap) {
    Multiplayer* m = ShowResults({20, 22, 30, 5, 1});
    const int before = Storage::GetTotalDiamond();
    ASSERT_TRUE(RunToFinale(m));
    EXPECT_EQ(m->winnerSide, 2);
    D().tapNode(m->resultButton);
    const double tapped = D().now();
    EXPECT_TRUE(m->touchLock);
    // With no diamonds to fly, the level map is called for within 0.8 s, when a claim is still
    // waiting.
    AdvanceTo(tapped + 0.8);
    std::vector<engine::SceneChange> changes = D().newSceneChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].to, "LevelScreen");
    EXPECT_FLOAT_EQ(changes[0].fade, 0.5f);
    std::vector<AudioCall> audio = D().newAudioCalls();
    EXPECT_TRUE(Plays(audio, "diamond_effect_3.mp3").empty());
    EXPECT_EQ(Storage::GetTotalDiamond(), before);
    EXPECT_EQ(MULTIPLAYER_NO, 3); // the retry starts no new versus game
}

} // namespace
