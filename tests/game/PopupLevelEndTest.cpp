// The end of a level: level complete pays at once and pays the coins again for a finished video;
// level failed takes a life and shows how far the player got; both lead back through the loading
// screen with the music playing again.
#include "PopupFixture.h"

#include "tests/engine/FileLayers.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Label;
using engine::Sprite;
using engine::Vec2;

class LevelEndTest : public PopupTest {
protected:
    Sprite* Panel() { return P().LevelCompletePopup(); }
    Sprite* Next() { return Find(Panel(), "CMN_LC_Next.png"); }
    Sprite* DoubleCoins() { return Find(Panel(), "CMN_LC_DCoin.png"); }
    Label* RewardLabel(int index) {
        return static_cast<Label*>(Find(Panel(), "CMN_LC_PopupRew.png")->getChildren().at(index));
    }
    std::string CoinsShown() { return RewardLabel(2)->getString(); }
    static int Keys(int truck) {
        return engine::SettingsStore::getInstance().getIntegerForKey("TRUCK" + std::to_string(truck) + "KEY");
    }

    void Complete(int coins, int truck = 1) {
        TRUCKNO = truck;
        LEVEL = 5;
        P().ShowLevelComplete(coins);
        Settle();
        Drain();
    }
    // Asks for the double-coin video and waits for the press pulse.
    void AskForDoubleCoins() {
        Tap(DoubleCoins());
        EXPECT_EQ(JavaCalls(), std::vector<std::string>{"showRewardedVideo"});
        Settle();
    }
    // The coins label after each frame until it stops changing for a while.
    std::vector<std::string> CountUp() {
        std::vector<std::string> shown{CoinsShown()};
        for (int frame = 0; frame < 120; ++frame) {
            D().advanceFrames(1);
            if (CoinsShown() != shown.back()) shown.push_back(CoinsShown());
        }
        return shown;
    }
    // Sounds and audio calls of leaving a finished level: all audio stopped, the music again.
    void ExpectMusicBack() {
        bool stopped = false, music = false;
        for (const engine::AudioCall& call : D().newAudioCalls()) {
            if (call.op == engine::AudioOp::StopAll) stopped = true;
            if (call.op == engine::AudioOp::Play && call.file == "BGMUSIC.mp3") {
                EXPECT_TRUE(stopped) << "the music starts after everything was stopped";
                EXPECT_TRUE(call.loop);
                EXPECT_FLOAT_EQ(call.volume, static_cast<float>(MUSIC));
                music = true;
            }
        }
        EXPECT_TRUE(music);
    }
    void ExpectLoadingScreenAfterFade() {
        const auto changes = D().newSceneChanges();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].to, "LoadingScreen");
        EXPECT_FLOAT_EQ(changes[0].fade, 0.5f);
    }
};

TEST_F(LevelEndTest, LevelCompletePaysCoinsADiamondAndAKeyAtOnce) {
    struct Case {
        int coins;
        int truck;
    };
    for (const Case c : {Case{37, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.coins);
        PopupManager& p = NewOwner();
        SetCoins(100);
        SetDiamonds(50);
        const int keysBefore = Keys(c.truck);
        TRUCKNO = c.truck;
        p.ShowLevelComplete(c.coins);
        EXPECT_EQ(Storage::GetTotalCoin(), 100 + c.coins);
        EXPECT_EQ(Storage::GetTotalDiamond(), 51);
        EXPECT_EQ(Keys(c.truck), keysBefore + 1);
        EXPECT_EQ(p.popupType, PopupType::LevelComplete);
        EXPECT_EQ(p.levelProgress, c.coins);
        EXPECT_EQ(RewardLabel(0)->getString(), "1");
        EXPECT_EQ(RewardLabel(1)->getString(), "1");
        EXPECT_EQ(CoinsShown(), std::to_string(c.coins));

        // Live as soon as the panel has grown, with five celebration effects above it.
        D().advance(0.28);
        EXPECT_FALSE(Live(Panel()));
        D().advance(0.04);
        EXPECT_TRUE(Live(Panel()));
        int effects = 0;
        for (engine::Node* child : p.getChildren())
            if (child->getTag() == 369 && child->getLocalZOrder() == 20) ++effects;
        EXPECT_EQ(effects, 5);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"PopupOpen.mp3"});
    }
}

// The game killed before each file operation of the completion's booking in turn: the next start
// finds the coins, the diamond and the key all paid or none of them (the level pays again).
TEST_F(LevelEndTest, ACompletionKilledAtItsWriteKeepsCoinsDiamondAndKeyTogether) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    struct Rewards {
        int coins, diamonds, keys;
        bool operator==(const Rewards&) const = default;
    };
    auto saved = [&] { return Rewards{Storage::GetTotalCoin(), Storage::GetTotalDiamond(), Keys(1)}; };
    const Rewards before{100, 50, 4}, paid{137, 51, 5};
    bool landed = false;
    for (std::size_t killAt = 0; !landed; ++killAt) {
        SCOPED_TRACE("killed at operation " + std::to_string(killAt));
        ASSERT_LT(killAt, 10u);
        PopupManager& p = NewOwner();
        SetCoins(before.coins);
        SetDiamonds(before.diamonds);
        SetInt("TRUCK1KEY", before.keys);
        auto layer = std::make_shared<KillingFileLayer>(killAt);
        store.setFileLayer(layer); // the file is read again through the layer
        store.setSyncDelay(std::chrono::hours(1));
        TRUCKNO = 1;
        p.ShowLevelComplete(37);
        EXPECT_EQ(saved(), paid);
        landed = !layer->killed();

        store.setFileLayer(nullptr); // the next start reads what reached the file
        const Rewards found = saved();
        EXPECT_TRUE(found == before || found == paid)
            << found.coins << " " << found.diamonds << " " << found.keys;
        EXPECT_EQ(found == paid, landed);
    }
}

TEST_F(LevelEndTest, OnlyAVideoWatchedToTheEndPaysTheCoinsAgain) {
    for (const Video video : {Video::Completed, Video::ClosedEarly, Video::ClosedThenCompleted}) {
        SCOPED_TRACE(Name(video));
        NewOwner();
        SetCoins(100);
        Complete(20);
        AskForDoubleCoins();
        EXPECT_TRUE(Live(Panel()));
        FinishVideo(video);
        D().advanceFrames(1);
        if (video == Video::Completed) {
            EXPECT_EQ(Storage::GetTotalCoin(), 140);
            EXPECT_EQ(DoubleCoins()->getOpacity(), 254);
            EXPECT_FALSE(IS_REWARD_COMPLTED || IS_REWARD_CLOSED);
        } else {
            EXPECT_EQ(Storage::GetTotalCoin(), 120);
            EXPECT_EQ(DoubleCoins()->getOpacity(), 255);
            // The player may ask again.
            AskForDoubleCoins();
        }
    }
}

TEST_F(LevelEndTest, AFinishedVideoPaysExactlyOnce) {
    SetCoins(0);
    Complete(10);
    AskForDoubleCoins();
    FinishVideo(Video::Completed);
    Settle();
    FinishVideo(Video::Completed);
    Settle();
    EXPECT_EQ(Storage::GetTotalCoin(), 20);
    EXPECT_EQ(CoinsShown(), "20");
}

TEST_F(LevelEndTest, TheSecondPaymentIsCountedUpTwoCoinsATick) {
    struct Case {
        int coins;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {5, {"5", "7", "9", "10"}},
        {4, {"4", "6", "8"}},
        {0, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        NewOwner();
        Complete(c.coins);
        AskForDoubleCoins();
        FinishVideo(Video::Completed);
        EXPECT_EQ(CountUp(), c.shown);
        EXPECT_FALSE(DoubleCoins()->isVisible());
        EXPECT_EQ(Next()->getPosition(), Vec2(230, 60));
        EXPECT_TRUE(Live(Panel()));
    }
}

TEST_F(LevelEndTest, NextLeavesThroughTheLoadingScreenWithTheMusicBack) {
    Complete(30);
    AskForDoubleCoins();
    FinishVideo(Video::Completed);
    D().advanceFrames(3); // the count-up runs
    Drain();
    Tap(Next());
    EXPECT_EQ(P().popupType, PopupType::None);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"BtnClick.mp3"});
    D().advance(0.6);
    ExpectMusicBack();
    ExpectLoadingScreenAfterFade();
    // The second payment was made in full before the count-up ended.
    EXPECT_EQ(Storage::GetTotalCoin(), 100 + 60);
}

TEST_F(LevelEndTest, LevelFailedTakesALifeAndShowsTheProgressOfTheLevelsTarget) {
    struct Case {
        int level;
        int progress;
        const char* label;
        const char* icon;
        float percent;
    };
    const Case cases[] = {
        {11, 50, "50/200", "CMN_PlayPop_TIcon1.png", 25.0f},
        {16, 1, "1/320", "CMN_PlayPop_TIcon1.png", 0.3125f}, // not rounded down to nothing
        {9, 3, "3/9", "CMN_PlayPop_TIcon4.png", 100.0f / 3.0f},
        {2, 0, "0/6", "CMN_PlayPop_TIcon2.png", 0.0f},
        {1, 45, "45/30", "CMN_PlayPop_TIcon1.png", 100.0f}, // never past a full bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PopupManager& p = NewOwner();
        SetLives(3);
        TRUCKNO = 1;
        LEVEL = c.level;
        p.levelProgress = c.progress;
        p.ShowLevelFailed(999);
        EXPECT_EQ(Storage::GetTotalLife(), 2);
        Sprite* panel = p.LevelFailedPopup();
        EXPECT_NE(FindText(panel, c.label), nullptr);
        EXPECT_EQ(Find(panel, c.icon) != nullptr, true);
        D().advance(0.32);
        auto* bar = dynamic_cast<engine::ProgressTimer*>(FindNode(panel, "CMN_LF_Probar.png"));
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->getPercentage(), c.percent, 1e-3);
        EXPECT_TRUE(Live(panel));
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"levelfailed.mp3", "PopupOpen.mp3"}));
    }
}

TEST_F(LevelEndTest, RetryLeavesThroughTheLoadingScreenWithTheMusicBack) {
    SetLives(0);
    LEVEL = 3;
    P().ShowLevelFailed(0);
    // Stored as written, read as no lives at all.
    EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Life"), -1);
    EXPECT_EQ(Storage::GetTotalLife(), 0);
    Settle();
    Drain();
    Tap(Find(P().LevelFailedPopup(), "CMN_LF_PopRetry.png"));
    D().advance(0.6);
    ExpectMusicBack();
    ExpectLoadingScreenAfterFade();
    EXPECT_EQ(Storage::GetTotalLife(), 0);
}

} // namespace
