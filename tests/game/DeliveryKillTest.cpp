// What the Java side delivers is never lost nor paid twice: the game killed at any moment after a
// purchase or rewarded-video callback (before the screen's next frame, after it, after the
// flight) grants it exactly once, at once or at the next start. Kills before the callback grant
// nothing.
#include "DailyFixture.h"
#include "LevelMapFixture.h"
#include "MetaFixture.h"
#include "PopupFixture.h"

#include "tests/engine/FileLayers.h"

#include "foundation/Deliveries.h"
#include "foundation/NativeCallbacks.h"
#include "screens/LevelScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

engine::SettingsStore& Saved() {
    return engine::SettingsStore::getInstance();
}
int SavedInt(const std::string& key) {
    return Saved().getIntegerForKey(key);
}

// When the game dies, counted from the callback.
struct KillMoment {
    const char* name;
    int frames; // frames stepped between the callback and the kill
};
const KillMoment kMoments[] = {
    {"before the next frame", 0},
    {"right after the frame that pays", 1},
    {"after the flight", 150},
};

// Kills the game `frames` frames after the callback and checks that `key` gained `amount`, once:
// at the restart and a while after it, with nothing left pending.
void KillAndExpectOnce(engine::testkit::Driver& d, int frames, const std::string& key, int before,
                       int amount) {
    d.advanceFrames(frames);
    ASSERT_TRUE(d.killAndRestart());
    EXPECT_EQ(SavedInt(key), before + amount) << key << " at the restart";
    d.advance(2.0);
    EXPECT_EQ(SavedInt(key), before + amount) << key << " a while later";
    EXPECT_EQ(Saved().getStringForKey(deliveries::kPendingKey), "");
    ASSERT_TRUE(d.killAndRestart());
    EXPECT_EQ(SavedInt(key), before + amount) << key << " at a second restart";
}

// ---- The shop ---------------------------------------------------------------------------------------

using ShopDeliveryTest = MetaTest;

TEST_F(ShopDeliveryTest, APackDeliveredJustBeforeAKillIsGrantedOnce) {
    struct Case {
        const char* name;
        int tab, card;
        bool video;
        const char* key;
        int amount;
    };
    const Case cases[] = {
        {"coin pack", 1, 2, false, "TotalCoins", 100},
        {"large coin pack", 1, 8, false, "TotalCoins", 1800},
        {"diamond pack", 2, 2, false, "TotalDiamonds", 50},
        {"coin video", 1, 1, true, "TotalCoins", 50},
        {"diamond video", 2, 1, true, "TotalDiamonds", 2},
    };
    for (const Case& c : cases)
        for (const KillMoment& m : kMoments) {
            SCOPED_TRACE(std::string(c.name) + ", killed " + m.name);
            BootGame();
            Purchase* shop = OpenShop(c.tab);
            ASSERT_NE(shop, nullptr);
            const int before = SavedInt(c.key);
            ASSERT_TRUE(D().tapNode(shop->CardButton(c.tab, c.card)));
            D().advance(0.3);
            if (c.video)
                FinishVideo();
            else
                D().fireNative("purchase-completed");
            KillAndExpectOnce(D(), m.frames, c.key, before, c.amount);
        }
}

TEST_F(ShopDeliveryTest, AKillBeforeTheCallbackGrantsNothingAndALateCallbackAfterItNothingEither) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "store");
        BootGame();
        Purchase* shop = OpenShop(1);
        const int before = Storage::GetTotalCoin();
        ASSERT_TRUE(D().tapNode(shop->CardButton(1, video ? 1 : 2)));
        D().advance(0.3);
        ASSERT_TRUE(D().killAndRestart());
        // The Java side answers the request of the game that died: nothing waits for it now.
        if (video)
            FinishVideo();
        else
            D().fireNative("purchase-completed");
        D().advance(1.0);
        ASSERT_TRUE(D().killAndRestart());
        EXPECT_EQ(Storage::GetTotalCoin(), before);
    }
}

TEST_F(ShopDeliveryTest, AVideoClosedBeforeItsEndBooksNothingEvenWhenItsCompletionComesLate) {
    BootGame();
    Purchase* shop = OpenShop(1);
    const int before = Storage::GetTotalCoin();
    ASSERT_TRUE(D().tapNode(shop->CardButton(1, 1)));
    D().fireNative("reward-closed");
    D().fireNative("reward-completed");
    EXPECT_EQ(Saved().getStringForKey(deliveries::kPendingKey), "");
    ASSERT_TRUE(D().killAndRestart());
    EXPECT_EQ(Storage::GetTotalCoin(), before);
}

TEST_F(ShopDeliveryTest, ABoosterPackIsBookedWholeWithItsPriceBeforeAnyKill) {
    BootGame();
    SetUnlockKeys(24);
    SetDiamonds(300);
    for (const KillMoment& m : kMoments) {
        SCOPED_TRACE(std::string("killed ") + m.name);
        Purchase* shop = OpenShop(3);
        ASSERT_NE(shop, nullptr);
        const int diamonds = Storage::GetTotalDiamond(), boosters = Storage::GetBoostNoBurn();
        ASSERT_TRUE(D().tapNode(shop->CardButton(3, 5)));
        D().advance(0.7); // the press pulse, then the purchase
        ASSERT_EQ(Storage::GetTotalDiamond(), diamonds - 100);
        D().advanceFrames(m.frames);
        ASSERT_TRUE(D().killAndRestart());
        EXPECT_EQ(Storage::GetTotalDiamond(), diamonds - 100);
        EXPECT_EQ(Storage::GetBoostNoBurn(), boosters + 3);
    }
}

// ---- The daily reward's videos ------------------------------------------------------------------------

class DailyDeliveryTest : public DailyTest {
protected:
    // Day 3 claimable on March 5th: the claim popup's doubling video asked for and playing;
    // `before` is the diamonds owned then.
    void StartDoubledClaim(int& before) {
        BootDaily({2024, 3, 5, 10}, 3, "2024-3-04");
        ASSERT_NE(Open(), nullptr);
        OpenPopup();
        before = Storage::GetTotalDiamond();
        ASSERT_TRUE(D().tapNode(N().claimDoubleButton));
        D().advance(0.7);
    }
};

TEST_F(DailyDeliveryTest, EachVideoCardDeliveredJustBeforeAKillIsGrantedOnce) {
    struct Case {
        const char* name;
        int card;
        const char* key;
        int amount;
    };
    const Case cases[] = {
        {"no-burn card", daily::kVideoNoBurn, "BoostNoBurn", 1},
        {"diamonds card", daily::kVideoDiamonds, "TotalDiamonds", 2},
        {"coins card", daily::kVideoCoins, "TotalCoins", 100},
    };
    for (const Case& c : cases)
        for (const KillMoment& m : kMoments) {
            SCOPED_TRACE(std::string(c.name) + ", killed " + m.name);
            BootDaily({2024, 3, 5, 10}, 3, "2024-3-04");
            ASSERT_NE(Open(), nullptr);
            const int before = SavedInt(c.key);
            ASSERT_TRUE(D().tapNode(N().videoButtons[static_cast<std::size_t>(c.card - 1)]));
            EXPECT_EQ(videos, 1);
            D().advance(0.3);
            FinishVideo();
            KillAndExpectOnce(D(), m.frames, c.key, before, c.amount);
        }
}

TEST_F(DailyDeliveryTest, ADoubledClaimDeliveredJustBeforeAKillIsClaimedOnceWithItsDay) {
    for (const KillMoment& m : kMoments) {
        SCOPED_TRACE(std::string("killed ") + m.name);
        // Day 3 pays 5 diamonds, 10 doubled.
        int before = 0;
        ASSERT_NO_FATAL_FAILURE(StartDoubledClaim(before));
        FinishVideo();
        KillAndExpectOnce(D(), m.frames, "TotalDiamonds", before, 10);
        EXPECT_EQ(SavedInt("ClaimDay"), 4);
        EXPECT_EQ(Saved().getStringForKey("LoginDayTime"), "2024-3-05");
    }
}

TEST_F(DailyDeliveryTest, ADoubledClaimLeftPendingIsDroppedWhenItsDayWasClaimedSince) {
    int before = 0;
    ASSERT_NO_FATAL_FAILURE(StartDoubledClaim(before));
    D().fireNative("reward-completed"); // booked pending; the video is still on screen
    // Another copy of the game on this save claimed day 3 meanwhile (as a hand edit would).
    Saved().setIntegerForKey("ClaimDay", 4);
    Saved().flush();
    ASSERT_TRUE(D().killAndRestart());
    EXPECT_EQ(Storage::GetTotalDiamond(), before);
    EXPECT_EQ(SavedInt("ClaimDay"), 4);
    EXPECT_EQ(Saved().getStringForKey(deliveries::kPendingKey), "");
}

TEST_F(DailyDeliveryTest, APlainClaimWhileTheDoublingVideoPlaysLeavesThatVideoNothingToDeliver) {
    int before = 0;
    ASSERT_NO_FATAL_FAILURE(StartDoubledClaim(before));
    ASSERT_TRUE(D().tapNode(N().claimButton));
    FinishVideo();
    EXPECT_EQ(Saved().getStringForKey(deliveries::kPendingKey), "");
    D().advance(2.0);
    engine::Log::clear();
    ASSERT_TRUE(D().killAndRestart());
    EXPECT_EQ(Storage::GetTotalDiamond(), before + 5);
    for (const auto& e : engine::Log::entries()) EXPECT_NE(e.tag, "deliveries") << e.message;
}

// ---- The energy popup and the level's end -------------------------------------------------------------

class PopupDeliveryTest : public PopupTest {};

TEST_F(PopupDeliveryTest, ALifeOrDoubledCoinsDeliveredJustBeforeAKillAreGrantedOnce) {
    struct Case {
        const char* name;
        std::function<void(PopupManager&)> request;
        const char* key;
        int amount;
    };
    const Case cases[] = {
        {"energy video",
         [this](PopupManager& p) {
             Storage::SetLife(3);
             p.ShowEnergyPop();
             Settle();
             Tap(p.energyVideoButton);
         },
         "Life", 1},
        {"double coins",
         [this](PopupManager& p) {
             TRUCKNO = 1;
             LEVEL = 5;
             p.ShowLevelComplete(40);
             Settle();
             Tap(engine::testkit::findNth(p.LevelCompletePopup(),
                                          engine::testkit::byImage("CMN_LC_DCoin.png")));
         },
         "TotalCoins", 40},
    };
    for (const Case& c : cases)
        for (const KillMoment& m : kMoments) {
            SCOPED_TRACE(std::string(c.name) + ", killed " + m.name);
            PopupManager& p = NewOwner();
            c.request(p);
            Settle();
            const int before = SavedInt(c.key);
            FinishVideo(Video::Completed);
            KillAndExpectOnce(D(), m.frames, c.key, before, c.amount);
        }
}

// ---- The level map's free diamonds ---------------------------------------------------------------------

class MapDeliveryTest : public LevelMapTest {};

TEST_F(MapDeliveryTest, FreeDiamondsDeliveredJustBeforeAKillAreGrantedOnce) {
    for (const KillMoment& m : kMoments) {
        SCOPED_TRACE(std::string("killed ") + m.name);
        engine::testkit::BootOptions options;
        options.clockStart = engine::testkit::Driver::epochOfLocal(2024, 3, 5, 12, 0, 0);
        engine::testkit::Driver& d = Boot(options);
        SetKeys(3);
        HintsSeen();
        LevelScreen* map = ShowLevels(1);
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(d.tapNode(map->sideButtons[LevelScreen::FreeDiamonds]));
        d.advance(1.5);
        ASSERT_TRUE(d.tapNode(ChildByImage(map->popupLayer->freeDiamondsPopup, "FP_Pop_Get.png")));
        d.advance(1.0);
        const int before = SavedInt("TotalDiamonds");
        d.fireNative("reward-completed");
        d.fireNative("reward-closed");
        KillAndExpectOnce(d, m.frames, "TotalDiamonds", before, 3);
    }
}

// ---- Kills at every file operation ---------------------------------------------------------------------

// The game dies at each file operation from the callback on (its own booking, the payment's, the
// flight's): what it was delivered is granted at most once, and exactly once whenever the
// callback's booking reached the file system.
TEST_F(ShopDeliveryTest, AKillAtAnyFileOperationAfterTheCallbackNeverPaysTwice) {
    for (bool video : {false, true}) {
        for (std::size_t killAt = 0;; ++killAt) {
            SCOPED_TRACE(std::string(video ? "video" : "store") + ", killed at file operation " +
                         std::to_string(killAt));
            BootGame();
            Purchase* shop = OpenShop(1);
            ASSERT_NE(shop, nullptr);
            const int before = Storage::GetTotalCoin();
            ASSERT_TRUE(D().tapNode(shop->CardButton(1, video ? 1 : 2)));
            D().advance(0.3);
            auto layer = std::make_shared<KillingFileLayer>(killAt);
            Saved().setFileLayer(layer); // reads the same file again
            Saved().setSyncDelay(std::chrono::hours(1));
            if (video)
                FinishVideo();
            else
                D().fireNative("purchase-completed");
            const bool callbackBooked = layer->operations() <= killAt;
            D().advance(2.0);
            const bool killed = layer->killed();
            ASSERT_TRUE(D().killAndRestart());
            const int amount = video ? 50 : 100;
            if (callbackBooked)
                EXPECT_EQ(Storage::GetTotalCoin(), before + amount);
            else
                EXPECT_EQ(Storage::GetTotalCoin(), before) << "nothing reached the file system";
            D().advance(1.0);
            ASSERT_TRUE(D().killAndRestart());
            EXPECT_EQ(Storage::GetTotalCoin(), before + (callbackBooked ? amount : 0));
            if (!killed) {
                // The callback's booking and the payment's: two writes and two renames at least.
                EXPECT_GE(killAt, 4u);
                break; // every operation ran: no later kill to try
            }
        }
    }
}

// ---- What a damaged save holds pending ----------------------------------------------------------------

TEST_F(ShopDeliveryTest, APendingEntryAGrantNeverMakesIsDroppedAtTheStartWithAWarning) {
    struct Case {
        const char* name;
        std::string entries;
        int coinsGained;
        int warnings;
    };
    const std::string coins =
        R"({"ticket":1,"what":"100 coins","changes":[{"op":"add","key":"TotalCoins","value":100}]})";
    const std::vector<Case> cases = {
        {"a good entry", "[" + coins + "]", 100, 0},
        {"a key no grant changes",
         R"([{"ticket":2,"what":"x","changes":[{"op":"set","key":"isonce","value":0}]},)" + coins + "]", 100,
         1},
        {"a negative addition",
         R"([{"ticket":3,"what":"x","changes":[{"op":"add","key":"TotalCoins","value":-100}]}])", 0, 1},
        {"an unknown operation",
         R"([{"ticket":4,"what":"x","changes":[{"op":"mul","key":"TotalCoins","value":2}]}])", 0, 1},
        {"no list at all", R"({"ticket":5})", 0, 0},
        {"entries of the wrong shape", R"([1,"two",null,{"changes":7}])", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootGame();
        const int before = Storage::GetTotalCoin();
        Saved().setStringForKey(deliveries::kPendingKey, c.entries);
        Saved().flush();
        engine::Log::clear();
        ASSERT_TRUE(D().killAndRestart());
        EXPECT_EQ(Storage::GetTotalCoin(), before + c.coinsGained);
        EXPECT_EQ(Saved().getIntegerForKey("isonce"), 1);
        EXPECT_EQ(Saved().getStringForKey(deliveries::kPendingKey), "");
        int warnings = 0;
        for (const auto& e : engine::Log::entries())
            warnings += e.tag == "deliveries" && e.level == engine::LogLevel::Warning ? 1 : 0;
        EXPECT_EQ(warnings, c.warnings);
    }
}

// ---- The callbacks on another thread ------------------------------------------------------------------

TEST_F(ShopDeliveryTest, ACallbackOnAnotherThreadBooksWithoutTakingHalfOfABatch) {
    BootGame();
    Purchase* shop = OpenShop(1);
    const int before = Storage::GetTotalCoin();
    ASSERT_TRUE(D().tapNode(shop->CardButton(1, 2)));
    // The game thread is inside a batch when the Java side's thread delivers.
    std::thread java;
    {
        Storage::Batch batch;
        Storage::AddDiamonds(7);
        java = std::thread([] { Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted(nullptr, nullptr); });
        // The callback waits for the batch to end: its flag is not up yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(IS_ITEM_PURCHASED);
    }
    java.join();
    ASSERT_TRUE(IS_ITEM_PURCHASED);
    ASSERT_TRUE(D().killAndRestart());
    EXPECT_EQ(Storage::GetTotalCoin(), before + 100);
}

} // namespace
