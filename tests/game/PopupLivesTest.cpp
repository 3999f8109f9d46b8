// The energy popup (a life for a finished video, a refill for diamonds), the not-enough popup as
// the upgrade screen uses it, the no-job, settings and free-diamonds popups.
#include "PopupFixture.h"

#include "engine/services/Platform.h"
#include "screens/Links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Sprite;

// These tests read the saved clock straight from the settings store by key, so they check what was
// stored and not only what the popup shows.
class LivesTest : public PopupTest {
protected:
    // Returns with the popup live and the logs emptied, so a later Sounds() or JavaCalls() reports
    // only what the test's own taps caused. It opens the popup of the current owner, so a case
    // that needs a new layer calls NewOwner() first.
    PopupManager& OpenEnergy() {
        P().ShowEnergyPop();
        Settle();
        Drain();
        return P();
    }
    static int SavedInt(const char* key) {
        return engine::SettingsStore::getInstance().getIntegerForKey(key);
    }
    static bool SavedBool(const char* key) { return engine::SettingsStore::getInstance().getBoolForKey(key); }
    // Puts the clock into a known running state. 12345 only has to differ from 0: a test can then
    // tell a clock left alone (still 12345) from a stopped one (0 and not running).
    static void ClockRunning() {
        engine::SettingsStore::getInstance().setIntegerForKey("SaveTime", 12345);
        engine::SettingsStore::getInstance().setBoolForKey("isrunning", true);
    }
};

// Lives are capped at five here. 4 to 5 pays and stops the clock, while 3 to 4 pays and leaves it
// running. The last two cases pay nothing: with ClosedThenCompleted both reports arrive, but the
// close comes first, so the order counts and not just the presence of both.
TEST_F(LivesTest, AFinishedVideoGivesOneLifeAndFullLivesStopTheClock) {
    struct Case {
        Video video;
        int livesBefore;
        int livesAfter;
    };
    const Case cases[] = {
        {Video::Completed, 4, 5},
        {Video::Completed, 3, 4},
        {Video::ClosedEarly, 4, 4},
        {Video::ClosedThenCompleted, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.video)) + " at " + std::to_string(c.livesBefore));
        PopupManager& p = NewOwner();
        SetLives(c.livesBefore);
        ClockRunning();
        OpenEnergy();
        EXPECT_EQ(p.popupType, PopupType::Energy);
        // The video is requested by the tap itself, before the press pulse ends. The Settle()
        // further down lets the pulse finish, after which the popup must be live again while it
        // waits for the video.
        Tap(p.energyVideoButton);
        EXPECT_EQ(JavaCalls(), std::vector<std::string>{"showRewardedVideo"});
        EXPECT_EQ(Sounds(), std::vector<std::string>{"BtnClick.mp3"});
        Settle();
        EXPECT_TRUE(Live(p.energyPopup));

        FinishVideo(c.video);
        D().advanceFrames(1);
        EXPECT_EQ(Storage::GetTotalLife(), c.livesAfter);
        // Both expectations follow from the case: 4 to 5 is paid and full, 3 to 4 is paid but not
        // full, 4 to 4 is neither. Opacity 254 marks a payment, one step below 255 so the eye
        // can't tell, and 200 shows the greyed buttons.
        const bool paid = c.livesAfter > c.livesBefore;
        const bool full = c.livesAfter == 5;
        EXPECT_EQ(p.energyPopup->getOpacity(), paid ? 254 : 255);
        EXPECT_EQ(FindText(p.energyPopup, "+1") != nullptr, paid);
        EXPECT_EQ(p.energyVideoButton->getOpacity(), full ? 200 : 255);
        EXPECT_EQ(p.energyRefillButton->getOpacity(), full ? 200 : 255);
        EXPECT_EQ(SavedInt("SaveTime"), full ? 0 : 12345);
        EXPECT_EQ(SavedBool("isrunning"), !full);
        // The "+1" rises and goes; the popup stays open.
        Settle(1.1);
        EXPECT_EQ(FindText(p.energyPopup, "+1"), nullptr);
        EXPECT_TRUE(Live(p.energyPopup));
    }
}

// The price is the same for one missing life (4) as for five (0). Exactly 100 diamonds must be
// enough and leave 0; the next test covers 99.
TEST_F(LivesTest, TheRefillFillsLivesForAHundredDiamondsWhateverTheCount) {
    for (const int lives : {4, 0}) {
        SCOPED_TRACE(lives);
        PopupManager& p = NewOwner();
        SetLives(lives);
        SetDiamonds(100);
        ClockRunning();
        OpenEnergy();
        TapAndSettle(p.energyRefillButton);
        EXPECT_EQ(Storage::GetTotalDiamond(), 0);
        EXPECT_EQ(Storage::GetTotalLife(), 5);
        EXPECT_EQ(p.energyTimerLabel->getString(), "Full");
        EXPECT_EQ(p.energyPopup->getOpacity(), 254);
        EXPECT_EQ(SavedInt("SaveTime"), 0);
        EXPECT_FALSE(SavedBool("isrunning"));
        EXPECT_TRUE(Live(p.energyPopup));
        // Both buttons are inert from now on.
        SetDiamonds(500);
        Drain();
        // With 500 diamonds in hand a refill could be afforded, so an unchanged balance shows that
        // the button is inert and not that the money ran out. The empty sound list shows that
        // neither press was accepted.
        TapAndSettle(p.energyRefillButton);
        TapAndSettle(p.energyVideoButton);
        EXPECT_EQ(Sounds(), std::vector<std::string>{});
        EXPECT_EQ(Storage::GetTotalDiamond(), 500);
    }
}

TEST_F(LivesTest, ARefillShortOfDiamondsOffersTheShopAndComesBackToLives) {
    struct Case {
        const char* button;
        bool shop;
    };
    for (const Case c : {Case{"CMN_QT_Popok.png", true}, Case{"CMN_PopClose.png", false}}) {
        SCOPED_TRACE(c.button);
        PopupManager& p = NewOwner();
        SetLives(1);
        SetDiamonds(99);
        OpenEnergy();
        // Two seconds leave room for the press pulse, the energy popup moving away and the
        // not-enough popup opening after it.
        TapAndSettle(p.energyRefillButton, 2.0);
        EXPECT_TRUE(Parked(p.energyPopup));
        EXPECT_TRUE(Live(p.notEnoughPopup));
        EXPECT_EQ(Storage::GetTotalDiamond(), 99);
        EXPECT_EQ(Storage::GetTotalLife(), 1);

        TapAndSettle(Find(p.notEnoughPopup, c.button), 2.0);
        if (c.shop) {
            // The shop is pushed on top of the owner's scene and doesn't replace it, so the layer
            // behind p stays alive and can be checked after popScene(). A shortage of diamonds
            // sets PURCHASE_TYPE to 2, a shortage of coins sets it to 1 in the next test.
            EXPECT_EQ(D().sceneStack(), (std::vector<std::string>{"PopupOwner", "Purchase"}));
            EXPECT_EQ(PURCHASE_TYPE, 2);
            Director()->popScene();
            Settle();
        }
        // From here both buttons must give the same result: the energy popup back at the centre
        // and live, whether or not the shop was visited.
        EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"PopupOwner"});
        EXPECT_EQ(p.popupType, PopupType::Energy);
        EXPECT_EQ(p.energyPopup->getPosition(), engine::Vec2(512, 384));
        EXPECT_TRUE(Live(p.energyPopup));
    }
}

TEST_F(LivesTest, NotEnoughCoinsSignalsTheUpgradeScreenWhenItCloses) {
    struct Case {
        const char* button;
        bool shop;
    };
    for (const Case c : {Case{"CMN_QT_Popok.png", true}, Case{"CMN_PopClose.png", false}}) {
        SCOPED_TRACE(c.button);
        PopupManager& p = NewOwner();
        p.ShowNotEnoughPopup(2);
        Settle();
        EXPECT_NE(FindText(p.notEnoughPopup, "Not Enough Coins! \n\nDo You Want To Purchase \nCoins ?"),
                  nullptr);
        // Checked before the press as well, so that the 254 below can only come from the button.
        // The owner can read that opacity as the sign that the popup was answered.
        EXPECT_EQ(p.notEnoughPopup->getOpacity(), 255);
        TapAndSettle(Find(p.notEnoughPopup, c.button));
        EXPECT_EQ(p.notEnoughPopup->getOpacity(), 254);
        if (c.shop) {
            EXPECT_EQ(D().sceneStack(), (std::vector<std::string>{"PopupOwner", "Purchase"}));
            EXPECT_EQ(PURCHASE_TYPE, 1);
            // The layer stands still under the shop; its dimmer fades out once it is back.
            Director()->popScene();
            Settle();
        } else {
            EXPECT_EQ(D().sceneStack(), std::vector<std::string>{"PopupOwner"});
        }
        EXPECT_EQ(p.popupDimmer->getOpacity(), 0);
        // Opening it again clears the signal.
        p.ShowNotEnoughPopup(2);
        EXPECT_EQ(p.notEnoughPopup->getOpacity(), 255);
    }
}

TEST_F(LivesTest, TheNoJobPopupKeepsTheMapLockedUntilItHasClosed) {
    PopupManager& p = P();
    LEVEL = 12;
    p.ShowNoJobPopup();
    EXPECT_TRUE(p.popupOpen);
    EXPECT_NE(FindText(p.NoJobPopup(), "LEVEL : 12"), nullptr);
    Sprite* ok = Find(p.NoJobPopup(), "CMN_QT_Popok.png");
    EXPECT_EQ(ok->getScale(), 0.0f);
    Settle();
    EXPECT_FLOAT_EQ(ok->getScale(), 1.0f);
    Drain();
    Tap(ok);
    // The press pulse takes 0.6 s and the close 0.3 s, so the popup ends at about 0.9 s. The
    // checks sit on either side: still open at 0.85 s, closed at 0.95 s.
    D().advance(0.85);
    EXPECT_TRUE(p.popupOpen);
    D().advance(0.1);
    EXPECT_FALSE(p.popupOpen);
    EXPECT_EQ(p.NoJobPopup()->getTag(), PopupTagState::Closed);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "PopupClose.mp3"}));
}

TEST_F(LivesTest, SettingsLinksLeaveThePopupOpenAndLive) {
    PopupManager& p = P();
    p.ShowSettingPopup();
    Settle();
    Drain();
    Sprite* panel = p.SettingsPopup();
    EXPECT_NE(FindText(panel, "Version " + engine::Platform::getInstance().appVersion()), nullptr);

    TapAndSettle(Find(panel, "CMN_SettingMore.png"));
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{"showMoreGames"});
    EXPECT_TRUE(Live(panel));
    TapAndSettle(Find(panel, "CMN_SettingRate.png"));
    TapAndSettle(FindText(panel, "Privacy Policy"));
    EXPECT_EQ(D().newUrls(), (std::vector<std::string>{Links::StorePage, Links::PrivacyPolicy}));
    // JavaCalls() and newUrls() read other logs, so the audio log still holds the clicks of all
    // three links since Drain().
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "BtnClick.mp3", "BtnClick.mp3"}));
    EXPECT_TRUE(Live(panel));
    EXPECT_TRUE(p.popupOpen);

    TapAndSettle(Close(panel));
    EXPECT_FALSE(p.popupOpen);
    EXPECT_EQ(panel->getTag(), PopupTagState::Closed);
}

TEST_F(LivesTest, AFailingLinkLeavesTheSettingsLive) {
    engine::Platform::getInstance().setURLHandler([](const std::string&) { return false; });
    P().ShowSettingPopup();
    Settle();
    TapAndSettle(Find(P().SettingsPopup(), "CMN_SettingRate.png"));
    EXPECT_TRUE(Live(P().SettingsPopup()));
    // The platform object is shared by the whole process, so the failing handler must not outlive
    // this test.
    engine::Platform::getInstance().setURLHandler(nullptr);
}

TEST_F(LivesTest, FreeDiamondsAsksForOneVideoASecondAndLeavesThePayingToTheMap) {
    PopupManager& p = P();
    p.ShowFPPop();
    EXPECT_EQ(p.popupType, PopupType::FreeDiamonds);
    EXPECT_TRUE(p.popupOpen);
    EXPECT_EQ(p.freeDiamondsPopup->getPosition(), engine::Vec2(512, 384));
    Settle();
    Drain();
    Sprite* get = Find(p.freeDiamondsPopup, "FP_Pop_Get.png");

    Tap(get);
    EXPECT_EQ(get->getOpacity(), 254);
    // The panel's tag stays Open during this press, unlike the other popups' Busy. The lock is the
    // button's own opacity: 254 while it refuses taps, 255 when it accepts them.
    EXPECT_EQ(p.freeDiamondsPopup->getTag(), PopupTagState::Open);
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{});
    D().advance(0.6);
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{"showRewardedVideo"});
    // This tap comes 0.6 s after the first, while the button is still locked. The lock holds at
    // 1.5 s and is gone at 1.6 s, one second after the video was requested, and the second tap has
    // asked for nothing.
    Tap(get);
    D().advance(0.9);
    EXPECT_EQ(get->getOpacity(), 254);
    D().advance(0.1);
    EXPECT_EQ(get->getOpacity(), 255);
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{});

    const int diamonds = Storage::GetTotalDiamond();
    FinishVideo(Video::Completed);
    Settle();
    // The layer doesn't pay for this popup type: the diamonds stay as they were and both flags
    // remain set for the screen that waits on them. They are globals, so the test clears them
    // itself.
    EXPECT_EQ(Storage::GetTotalDiamond(), diamonds);
    EXPECT_TRUE(IS_REWARD_COMPLTED && IS_REWARD_CLOSED);
    IS_REWARD_COMPLTED = IS_REWARD_CLOSED = false;

    TapAndSettle(Find(p.freeDiamondsPopup, "FP_Pop_No.png"));
    EXPECT_EQ(p.popupType, PopupType::None);
    EXPECT_FALSE(p.popupOpen);
    EXPECT_EQ(p.freeDiamondsPopup->getTag(), PopupTagState::Closed);
    // The log reaches back to the Drain() after opening, so neither the taps on the get button nor
    // the one on the no button play a click; only the close is heard.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PopupClose.mp3"});
}

} // namespace
