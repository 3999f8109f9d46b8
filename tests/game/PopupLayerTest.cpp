// The popup layer's shared protocol: how it is built, when a popup becomes live, how presses,
// closes and hand-overs behave, how touches are shared with the owner, and which rewarded videos
// the layer pays.
#include "PopupFixture.h"

#include "engine/core/Director.h"
#include "screens/Links.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST_F(PopupTest, EveryPanelIsBuiltHiddenAndClosed) {
    PopupManager& p = P();
    EXPECT_EQ(p.popupDimmer->getOpacity(), 0);
    EXPECT_EQ(p.popupDimmer->getImageName(), "BlackBg.png");
    EXPECT_FALSE(p.popupOpen);
    EXPECT_EQ(p.popupType, PopupType::None);
    EXPECT_EQ(p.energyTimerLabel->getString(), "00:00");

    struct Panel {
        engine::Sprite* node;
        const char* image;
        bool parked;
    };
    const Panel panels[] = {
        {p.PlayPopup(), "LevelPlay_popup.png", false},
        {p.LevelCompletePopup(), "CMN_LC_Popup.png", false},
        {p.LevelFailedPopup(), "CMN_LF_Popup.png", false},
        {p.PausePopup(), "CMN_PS_Popup.png", false},
        {p.QuitPopup(), "CMN_QT_Popup.png", false},
        {p.TimePopup(), "CMN_TimePop.png", false},
        {p.CustomerPopup(), "CMN_CustomerPop.png", false},
        {p.SecondChancePopup(), "CMN_SecondChancePop.png", false},
        {p.NoJobPopup(), "Level_NoJob.png", false},
        {p.notEnoughPopup, "Level_NoJob.png", false},
        {p.SettingsPopup(), "CMN_SettingPop.png", false},
        {p.energyPopup, "CMN_ENR_Pop.png", false},
        {p.AchievementsPopup(), "CMN_Achv_Pop.png", true},
        {p.freeDiamondsPopup, "FP_Pop.png", true},
    };
    int previousOrder = -1;
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.image);
        EXPECT_EQ(panel.node->getImageName(), panel.image);
        EXPECT_EQ(panel.node->getScale(), 0.0f);
        EXPECT_EQ(panel.node->getTag(), PopupTagState::Closed);
        EXPECT_EQ(Parked(panel.node), panel.parked);
        if (!panel.parked) {
            EXPECT_EQ(panel.node->getPosition(), engine::Vec2(512, 384));
        }
        // Later panels draw above earlier ones, and all above the dimmer.
        const auto& children = p.getChildren();
        const int order =
            static_cast<int>(std::find(children.begin(), children.end(), panel.node) - children.begin());
        EXPECT_GT(order, previousOrder);
        previousOrder = order;
    }
    EXPECT_TRUE(Parked(p.Spotlight()));
    EXPECT_EQ(p.Spotlight()->getLocalZOrder(), 15);
}

TEST_F(PopupTest, PanelsGrowToTheScaleOfTheLayout) {
    struct Case {
        bool wideScreen;
        float scale;
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, 1.1f}}) {
        SCOPED_TRACE(c.wideScreen);
        iPhone5 = c.wideScreen;
        PopupManager& p = NewOwner();
        p.ShowSettingPopup();
        Settle();
        EXPECT_FLOAT_EQ(p.SettingsPopup()->getScale(), c.scale);
    }
}

TEST_F(PopupTest, APopupIsLiveOnlyOnceItsOpeningHasEnded) {
    PopupManager& p = P();
    p.ShowSettingPopup();
    EXPECT_TRUE(p.popupOpen);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    D().advanceFrames(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PopupOpen.mp3"});

    // The panel scales for 0.3 s, the close button pops for 0.25 s, and 0.25 s after the scale the
    // popup opens; before that a tap on the close button does nothing.
    D().advance(0.5);
    EXPECT_FALSE(Live(p.SettingsPopup()));
    EXPECT_FLOAT_EQ(p.SettingsPopup()->getScale(), 1.0f);
    EXPECT_EQ(p.popupDimmer->getOpacity(), 255);
    Tap(Close(p.SettingsPopup()));
    EXPECT_EQ(Sounds(), std::vector<std::string>{});

    D().advanceFrames(3);
    EXPECT_TRUE(Live(p.SettingsPopup()));
    Tap(Close(p.SettingsPopup()));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ClosePop.mp3"});
    EXPECT_EQ(p.SettingsPopup()->getTag(), PopupTagState::Busy);
}

TEST_F(PopupTest, APressedPopupIgnoresFurtherTapsAndClosesBehindTheDimmer) {
    PopupManager& p = P();
    p.ShowSettingPopup();
    Settle();
    Drain();
    engine::Sprite* close = Close(p.SettingsPopup());
    Tap(close);
    Tap(close);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ClosePop.mp3"});

    // Press pulse 0.6 s, then the close: 0.3 s; the dimmer waits 0.2 s and fades out in 0.1 s.
    D().advance(0.6);
    EXPECT_TRUE(p.popupOpen);
    D().advance(0.31);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PopupClose.mp3"});
    EXPECT_EQ(p.SettingsPopup()->getScale(), 0.0f);
    EXPECT_EQ(p.SettingsPopup()->getTag(), PopupTagState::Closed);
    EXPECT_FALSE(p.popupOpen);
    EXPECT_EQ(p.popupDimmer->getOpacity(), 0);
}

TEST_F(PopupTest, TheOwnerReceivesEveryTouchTheLayerSees) {
    PopupManager& p = P();
    p.ShowSettingPopup();
    Settle();
    const int before = Owner().touchesSeen;
    Tap(Close(p.SettingsPopup()));
    D().tap(engine::Vec2(5, 5));
    EXPECT_EQ(Owner().touchesSeen, before + 2);
}

TEST_F(PopupTest, TheBackKeyIsLeftToTheOwner) {
    PopupManager& p = P();
    p.ShowSettingPopup();
    Settle();
    D().back();
    Settle();
    EXPECT_TRUE(Live(p.SettingsPopup()));
    EXPECT_TRUE(p.popupOpen);
}

// Only the energy popup (a life) and the level-complete popup (the coins again) are paid by the
// layer; with any other popup type a finished video's flags stay for the screen that waits on it.
TEST_F(PopupTest, AFinishedVideoIsLeftForOtherScreensUnlessTheLayerWaitsOnIt) {
    struct Case {
        const char* what;
        void (*show)(PopupManager&);
        PopupType type;
    };
    const Case cases[] = {
        {"none", [](PopupManager& p) { p.popupType = PopupType::None; }, PopupType::None},
        {"customer extension", [](PopupManager& p) { p.ShowCustomerPopup(); }, PopupType::CustomerExtension},
        {"time extension", [](PopupManager& p) { p.ShowTimePopup(); }, PopupType::TimeExtension},
        {"second chance", [](PopupManager& p) { p.ShowSecondCPop(); }, PopupType::SecondChance},
        {"free diamonds", [](PopupManager& p) { p.ShowFPPop(); }, PopupType::FreeDiamonds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupManager& p = NewOwner();
        SetLives(2);
        // A video asked for from the energy popup, which then gives way to another flow.
        p.ShowEnergyPop();
        Settle();
        TapAndSettle(p.energyVideoButton);
        c.show(p);
        Settle();
        EXPECT_EQ(p.popupType, c.type);
        FinishVideo(Video::Completed);
        Settle();
        EXPECT_TRUE(IS_REWARD_COMPLTED);
        EXPECT_TRUE(IS_REWARD_CLOSED);
        EXPECT_EQ(Storage::GetTotalLife(), 2);
        IS_REWARD_COMPLTED = false;
        IS_REWARD_CLOSED = false;
    }
}

TEST_F(PopupTest, ALayerWithoutAVideoRequestOfItsOwnPaysNothing) {
    // The energy popup waits, but the video was asked for elsewhere (its flags are left over).
    PopupManager& p = P();
    SetLives(2);
    p.ShowEnergyPop();
    Settle();
    FinishVideo(Video::Completed);
    Settle();
    EXPECT_EQ(Storage::GetTotalLife(), 2);
    EXPECT_EQ(p.energyPopup->getOpacity(), 255);
}

TEST_F(PopupTest, TheDefaultLinksAreSecure) {
    EXPECT_EQ(std::string(Links::StorePage).rfind("https://", 0), 0u);
    EXPECT_EQ(std::string(Links::PrivacyPolicy).rfind("https://", 0), 0u);
}

} // namespace
