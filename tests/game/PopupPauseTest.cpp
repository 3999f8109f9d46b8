// The pause popup holds the kitchen until Continue has closed it and spends the boosters chosen in
// it then; Exit asks to quit, which takes a life at once and leads back to the level map. The sound
// and music switches of the pause and settings popups are tested here too.
#include "PopupFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Sprite;

// Drives the pause and settings popups with simulated taps and a clock moved by hand, then reads
// back the global flags, the stored booster counts and the recorded sounds and scene changes. A
// test seeds its globals and stock, opens the popup, taps, and lets the animations run before it
// checks the outcome. Choosing a slot sets a booster flag and moves its pauseBoosterState entry
// from 0 to 1; Continue then takes one from the stock and moves the entry to 2. Leaving through
// the quit popup skips that step, so the stock stays as it was.
class PauseTest : public PopupTest {
protected:
    // LEVEL and TRUCKNO are set before ShowPause because the slots take their locks from the
    // level. The default of 20 lies above the last unlock level, 17, so all three slots are open.
    // Drain drops the sounds of opening, which lets a test compare the exact list its own taps
    // produce.
    PopupManager& OpenPause(int level = 20, int truck = 1) {
        LEVEL = level;
        TRUCKNO = truck;
        P().ShowPause();
        Settle();
        Drain();
        return P();
    }
    Sprite* Panel() { return P().PausePopup(); }
    Sprite* Continue() { return Find(Panel(), "CMN_PS_Cont.png"); }
    Sprite* Exit() { return Find(Panel(), "CMN_PS_Exit.png"); }
    Sprite* QuitOk() { return Find(P().QuitPopup(), "CMN_QT_Popok.png"); }
    // Gives all slots the same stock, so a spent booster stands out: 3, 3, 3 becomes 2, 3, 2 when
    // slots 0 and 2 are used.
    static void OwnBoosters(int n) {
        SetInt("BoostNoBurn", n);
        SetInt("BoostInstaCook", n);
        SetInt("BoostDoubleCoin", n);
    }
    // Listed in slot order, so an index here matches the same index in States().
    static std::vector<int> Owned() {
        return {Storage::GetBoostNoBurn(), Storage::GetBoostInstaCook(), Storage::GetBoostDoubleCoin()};
    }
    // The values seen in these tests are 0 for not chosen, 1 for chosen in this pause, 2 for spent
    // by Continue, and 3, which a test writes in the kitchen's place.
    std::vector<int> States() {
        return {P().pauseBoosterState[0], P().pauseBoosterState[1], P().pauseBoosterState[2]};
    }
    // Continue, then the press pulse (0.6 s) and the closing (0.3 s).
    void ContinueAndWait() {
        Tap(Continue());
        // Pulse and closing add up to 0.9 s. At 0.85 s play must still be held, and the further
        // 0.1 s ends at 0.95 s, just past the close. The release itself is left for the caller to
        // check.
        D().advance(0.85);
        EXPECT_TRUE(IS_PAUSE) << "play resumes only when the popup has closed";
        D().advance(0.1);
    }
};

TEST_F(PauseTest, PauseHoldsPlayUntilContinueHasClosedIt) {
    LEVEL = 20;
    P().ShowPause();
    EXPECT_TRUE(IS_PAUSE);
    // A fixed step instead of Settle also bounds the opening time: the panel has to answer within
    // 0.32 s.
    D().advance(0.32);
    EXPECT_TRUE(Live(Panel()));
    EXPECT_EQ(P().popupDimmer->getOpacity(), 255);
    Drain();

    OwnBoosters(2);
    ContinueAndWait();
    EXPECT_FALSE(IS_PAUSE);
    EXPECT_EQ(Panel()->getTag(), PopupTagState::Closed);
    EXPECT_EQ(Panel()->getScale(), 0.0f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "PopupClose.mp3"}));
    // Boosters are owned but none was chosen, so Continue has nothing to spend.
    EXPECT_EQ(Owned(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0}));
}

TEST_F(PauseTest, BoostersChosenInThePauseAreSpentWhenPlayContinues) {
    struct Case {
        int level;
        int truck;
        int achievementAdded;
    };
    // Truck 1 adds 2 to achievement 2 when two boosters are spent; trucks 2 and 3 spend the same
    // two and add nothing.
    for (const Case c : {Case{20, 1, 2}, Case{40, 2, 0}, Case{80, 3, 0}}) {
        SCOPED_TRACE(c.truck);
        NewOwner();
        OwnBoosters(3);
        // Set before the baseline is read, so that this reading and the one after Continue are
        // taken under the same truck.
        TRUCKNO = c.truck;
        const int achievementBefore = Storage::GetTotalAchivement(2);
        OpenPause(c.level, c.truck);
        Tap(P().PauseSlot(0).icon);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "LockTap.mp3"}));
        Settle();
        Tap(P().PauseSlot(2).icon);
        Settle();
        EXPECT_TRUE(IS_NoBurn);
        EXPECT_TRUE(IS_DoubleCoin);
        EXPECT_EQ(States(), (std::vector<int>{1, 0, 1}));
        // The flags are already on while the stock is untouched, because spending waits for
        // Continue.
        EXPECT_EQ(Owned(), (std::vector<int>{3, 3, 3}));

        ContinueAndWait();
        EXPECT_EQ(Owned(), (std::vector<int>{2, 3, 2}));
        EXPECT_EQ(States(), (std::vector<int>{2, 0, 2}));
        EXPECT_EQ(Storage::GetTotalAchivement(2), achievementBefore + c.achievementAdded);

        // The kitchen marks what it has shown; a later pause spends nothing more.
        P().pauseBoosterState[0] = 3;
        // Slot 0 enters the second pause with state 3 and slot 2 with state 2. Neither may count
        // as newly chosen, so the stock has to stay at 2, 3, 2.
        OpenPause(c.level, c.truck);
        // Opacity 254 looks solid but marks a slot whose booster is active and can no longer be
        // changed.
        EXPECT_EQ(P().PauseSlot(0).icon->getOpacity(), 254);
        ContinueAndWait();
        EXPECT_EQ(Owned(), (std::vector<int>{2, 3, 2}));
        // The flags are globals. Cleared here, they cannot make the next truck's slots open as
        // already active.
        IS_NoBurn = IS_DoubleCoin = false;
    }
}

TEST_F(PauseTest, ABoosterChosenAndUnchosenIsNotSpent) {
    OwnBoosters(1);
    OpenPause();
    Tap(P().PauseSlot(1).icon);
    Settle();
    Tap(P().PauseSlot(1).icon);
    EXPECT_FALSE(IS_InstantCooking);
    // The second tap puts the state back to 0, not just the flag, so Continue finds nothing to
    // spend.
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0}));
    Settle();
    ContinueAndWait();
    EXPECT_EQ(Owned(), (std::vector<int>{1, 1, 1}));
}

TEST_F(PauseTest, ABoosterActiveSinceTheStartCannotBeChangedOrSpentAgain) {
    OwnBoosters(1);
    // Has to be set before the popup opens, since the slot takes its fixed look from the flag at
    // that moment.
    IS_InstantCooking = true; // chosen in the play popup
    OpenPause();
    const PopupManager::BoosterSlot& slot = P().PauseSlot(1);
    EXPECT_EQ(slot.icon->getOpacity(), 254);
    EXPECT_FALSE(slot.count->isVisible());
    EXPECT_EQ(slot.panel->getImageName(), "CMN_LBLabelPanelS.png");
    Tap(slot.icon);
    // Silence shows that the tap was not answered at all; a slot that can be changed plays two
    // sounds.
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    EXPECT_TRUE(IS_InstantCooking);
    Settle();
    ContinueAndWait();
    EXPECT_EQ(Owned(), (std::vector<int>{1, 1, 1}));
}

TEST_F(PauseTest, ALockedPauseSlotTellsItsLevel) {
    // Level 10 is past the first unlock at 8 but short of the second at 14, so slot 1 is still
    // locked.
    OpenPause(10);
    Tap(P().PauseSlot(1).icon);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "LockTap.mp3"}));
    Sprite* tooltip = Find(Panel(), "CMN_ThtPop.png");
    EXPECT_EQ(static_cast<engine::Label*>(tooltip->getChildren().front())->getString(), "unlock at level 14");
    EXPECT_EQ(tooltip->getPosition(), P().PauseSlot(1).back->getPosition() + engine::Vec2(0, 60));
    EXPECT_FALSE(IS_InstantCooking);
}

TEST_F(PauseTest, AnEmptyPauseSlotOpensTheShopWhileTheKitchenStaysPaused) {
    OwnBoosters(0);
    OpenPause();
    TapAndSettle(P().PauseSlot(2).icon);
    EXPECT_EQ(D().sceneStack(), (std::vector<std::string>{"PopupOwner", "Purchase"}));
    EXPECT_EQ(PURCHASE_TYPE, 3);
    EXPECT_TRUE(IS_PAUSE);
    // Stands in for a purchase. One frame after the shop scene is popped, the slot must show the
    // new stock without the popup being reopened.
    Storage::SetBoostDoubleCoin(2);
    Director()->popScene();
    D().advanceFrames(1);
    EXPECT_EQ(P().PauseSlot(2).count->getString(), "2");
    EXPECT_TRUE(Live(Panel()));
}

TEST_F(PauseTest, SoundAndMusicSwitchAtOnceAndAreNotSaved) {
    // The member pointers let one body test both popups, which carry the same switches.
    struct Case {
        const char* popup;
        void (PopupManager::*show)();
        Sprite* (PopupManager::*panel)() const;
    };
    const Case cases[] = {{"pause", &PopupManager::ShowPause, &PopupManager::PausePopup},
                          {"settings", &PopupManager::ShowSettingPopup, &PopupManager::SettingsPopup}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        PopupManager& p = NewOwner();
        LEVEL = 20;
        (p.*c.show)();
        Settle();
        Drain();
        Sprite* panel = (p.*c.panel)();
        // All four sprites are fetched before the first tap, because Find goes by image name and a
        // tap changes that name. The two backs share one image, so index 0 is sound and index 1 is
        // music.
        Sprite* soundIcon = Find(panel, "CMN_SoundOn.png");
        Sprite* soundBack = Find(panel, "CMN_SetOn.png", 0);
        Sprite* musicBack = Find(panel, "CMN_SetOn.png", 1);
        Sprite* musicIcon = Find(panel, "CMN_MusicOn.png");

        Tap(soundIcon);
        EXPECT_EQ(SOUND, 0);
        EXPECT_EQ(soundIcon->getImageName(), "CMN_SoundOff.png");
        EXPECT_EQ(soundBack->getImageName(), "CMN_SetOff.png");
        EXPECT_EQ(musicBack->getImageName(), "CMN_SetOn.png");
        // The tap that turns sound off is itself still heard.
        EXPECT_EQ(Sounds(), std::vector<std::string>{"SoundBtnEffect.mp3"});
        EXPECT_EQ(panel->getTag(), PopupTagState::Open);

        Tap(musicBack);
        EXPECT_EQ(MUSIC, 0);
        EXPECT_EQ(musicBack->getImageName(), "CMN_SetOff.png");
        EXPECT_EQ(musicIcon->getImageName(), "CMN_MusicOff.png");
        EXPECT_TRUE(engine::AudioEngine::getInstance().playingIds().empty());

        Tap(musicIcon);
        EXPECT_EQ(MUSIC, 1);
        EXPECT_EQ(musicIcon->getImageName(), "CMN_MusicOn.png");
        const auto& tracks = engine::AudioEngine::getInstance().tracks();
        // Guards the rbegin() below, which must not be dereferenced on an empty container. The
        // last entry is taken as the track just started.
        ASSERT_FALSE(tracks.empty());
        EXPECT_EQ(tracks.rbegin()->second.file, "BGMUSIC.mp3");
        EXPECT_TRUE(tracks.rbegin()->second.loop);
        Tap(soundIcon);
        EXPECT_EQ(SOUND, 1);
        EXPECT_EQ(soundIcon->getImageName(), "CMN_SoundOn.png");
        // The switches change only the globals; no key reaches the settings store.
        EXPECT_FALSE(engine::SettingsStore::getInstance().hasKey("SOUND"));
        EXPECT_FALSE(engine::SettingsStore::getInstance().hasKey("MUSIC"));
    }
}

TEST_F(PauseTest, TheSwitchesShowTheCurrentSettingsEachTimeThePopupOpens) {
    SOUND = 0;
    MUSIC = 0;
    P().ShowSettingPopup();
    Settle();
    EXPECT_NE(Find(P().SettingsPopup(), "CMN_SoundOff.png"), nullptr);
    EXPECT_NE(Find(P().SettingsPopup(), "CMN_MusicOff.png"), nullptr);
    TapAndSettle(Close(P().SettingsPopup()));
    SOUND = 1;
    P().ShowSettingPopup();
    // Checked without letting time pass, so the icons must be right as soon as the popup is shown.
    EXPECT_NE(Find(P().SettingsPopup(), "CMN_SoundOn.png"), nullptr);
    EXPECT_NE(Find(P().SettingsPopup(), "CMN_MusicOff.png"), nullptr);
}

TEST_F(PauseTest, ExitAsksToQuitOverTheSameDimmerAndClosingThatGoesBack) {
    OwnBoosters(1);
    OpenPause();
    Tap(P().PauseSlot(0).icon); // chosen before Exit
    Settle();
    Drain();
    Tap(Exit());
    D().advance(0.6);
    EXPECT_TRUE(Parked(Panel()));
    EXPECT_EQ(P().QuitPopup()->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(P().popupDimmer->getOpacity(), 255);
    // The dimmer stays opaque with no action running, so the change from pause to quit does not
    // flicker.
    EXPECT_EQ(P().popupDimmer->getNumberOfRunningActions(), 0);
    // 0.3 s of growing, then OK and close pop in while 0.25 s pass.
    D().advance(0.5);
    // The opening needs 0.3 + 0.25 = 0.55 s: after 0.5 s the popup must not answer yet, after 0.6
    // s it must.
    EXPECT_FALSE(Live(P().QuitPopup()));
    D().advance(0.1);
    EXPECT_TRUE(Live(P().QuitPopup()));
    EXPECT_FLOAT_EQ(QuitOk()->getScale(), 1.0f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"BtnClick.mp3", "PopupOpen.mp3"}));

    const int lives = Storage::GetTotalLife();
    TapAndSettle(Close(P().QuitPopup()));
    EXPECT_TRUE(Parked(P().QuitPopup()));
    Settle();
    EXPECT_TRUE(Live(Panel()));
    EXPECT_EQ(Panel()->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(Storage::GetTotalLife(), lives);
    EXPECT_TRUE(IS_PAUSE);
    // Rebuilt from the flags: the booster chosen before Exit is now active and fixed.
    EXPECT_EQ(P().PauseSlot(0).icon->getOpacity(), 254);
}

TEST_F(PauseTest, QuittingTakesALifeAtOnceAndGoesBackToTheLevelMap) {
    // One life is the edge case: quitting takes it to 0 and still leads to the level map.
    for (const int lives : {3, 1}) {
        SCOPED_TRACE(lives);
        NewOwner();
        OwnBoosters(1);
        SetLives(lives);
        OpenPause();
        Tap(P().PauseSlot(0).icon); // chosen, but never spent by a quit
        Settle();
        TapAndSettle(Exit(), 2.0);
        Drain();

        Tap(QuitOk());
        // No time has passed since the tap, so the life is gone before the press pulse ends, while
        // play is still held.
        EXPECT_EQ(Storage::GetTotalLife(), lives - 1);
        EXPECT_FALSE(Find(P().QuitPopup(), "CMN_QT_H1.png")->isVisible());
        EXPECT_NE(Find(P().QuitPopup(), "CMN_QT_H2.png"), nullptr);
        EXPECT_NE(Find(P().QuitPopup(), "CMN_QT_H3.png"), nullptr);
        EXPECT_NE(FindText(P().QuitPopup(), "-1"), nullptr);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"lifelose.mp3"});
        EXPECT_TRUE(IS_PAUSE);

        D().advance(0.6);
        EXPECT_FALSE(IS_PAUSE);
        EXPECT_EQ(JavaCalls(), std::vector<std::string>{"showInterstitialAd"});
        bool stopped = false, music = false;
        // The music counts only if it starts after a StopAll, as an earlier start would have been
        // silenced by it.
        for (const engine::AudioCall& call : D().audioCalls()) {
            if (call.op == engine::AudioOp::StopAll) stopped = true;
            if (stopped && call.op == engine::AudioOp::Play && call.file == "BGMUSIC.mp3" && call.loop)
                music = true;
        }
        EXPECT_TRUE(music);
        const auto changes = D().newSceneChanges();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].to, "LevelScreen");
        EXPECT_FLOAT_EQ(changes[0].fade, 0.5f);
        // Read again after the scene change to show that the life was taken once, not twice.
        EXPECT_EQ(Storage::GetTotalLife(), lives - 1);
        EXPECT_EQ(Storage::GetBoostNoBurn(), 1);
    }
}

} // namespace
