// The level map's first-time hints on the real game: each from the progress that brings it to its
// end, and none once its saved key is set; and the achievements button with its claim badge.
#include "LevelMapFixture.h"

#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/PageView.h"
#include "foundation/GeneratorClass2.h"

#include <gtest/gtest.h>

namespace {

class HintsTest : public LevelMapTest {
protected:
    // Call it before the map is built when it is meant to hold back a hint, since the map decides
    // on its hints as it is shown.
    static void SetSaved(const char* key, bool value) {
        Store().setBoolForKey(key, value);
        Store().flush();
    }
    static bool Saved(const char* key) { return Store().getBoolForKey(key); }
    // Spotlights that are not in use wait at ParkPosition, so being parked means being out of
    // sight.
    static bool Parked(const engine::Node* node) { return node->getPosition() == ParkPosition; }
    // Null while no pointer is on the map, which the tests use as the sign that no hint is
    // pointing.
    engine::Node* MapPointer() { return Map()->getChildByTag(kHintPointerTag); }
    PopupManager& Layer() { return *Map()->popupLayer; }
    // The map is locked for the player: its touches and its level pages.
    bool Locked() { return Map()->touchLock && !Map()->pageView->isEnabled(); }
    // Names the top of the scene stack, so it also sees a screen pushed over the map.
    std::string Top() {
        const std::vector<std::string> stack = D().sceneStack();
        return stack.empty() ? "" : stack.back();
    }
};

// Four keys bring level 5 with its play popup already open. The tutorial has two steps, held in
// HINT_UPGRADE: at 1 only the upgrade button answers, at 2 only Play does.
TEST_F(HintsTest, TheUpgradeTutorialLeadsThroughTheUpgradeScreenToLevelFive) {
    Boot();
    SetKeys(4);
    LevelScreen* map = ShowLevels(1);
    PopupManager& p = Layer();
    EXPECT_TRUE(HINT_UPGRADE_SHOW);
    EXPECT_EQ(HINT_UPGRADE, 1);
    EXPECT_EQ(LEVEL, 5);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(p.popupOpen);
    EXPECT_EQ(p.playPopupPlayButton->getOpacity(), 200);
    // The spotlight has not moved yet when the map is first shown. It reaches the upgrade button
    // within 0.3 seconds and full size within the next 0.5.
    EXPECT_TRUE(Parked(map->spotlight));
    D().advance(0.3);
    EXPECT_EQ(map->spotlight->getPosition(), engine::Vec2(384, 70));
    D().advance(0.5);
    EXPECT_FLOAT_EQ(map->spotlight->getScale(), 1.0f);
    ASSERT_NE(MapPointer(), nullptr);
    ASSERT_EQ(p.PlayPopup()->getTag(), PopupTagState::Open);

    // Play waits; the close button and the level pages do nothing.
    ASSERT_TRUE(D().tapNode(p.playPopupPlayButton));
    D().advance(1.0);
    ASSERT_TRUE(D().tapNode(ChildByImage(p.PlayPopup(), "CMN_PopClose.png")));
    D().advance(1.0);
    D().back();
    D().advance(1.0);
    EXPECT_EQ(Top(), "LevelScreen");
    EXPECT_EQ(p.PlayPopup()->getTag(), PopupTagState::Open);

    ASSERT_TRUE(D().tapNode(p.playPopupUpgradeButton));
    D().advance(1.0);
    ASSERT_EQ(Top(), "Upgrade");
    // The upgrade screen ends its tutorial by closing itself.
    HINT_UPGRADE = 2;
    // The test ends the tutorial itself instead of tapping through the screen. HINT_UPGRADE has to
    // be 2 before the pop, because the map reads it when it comes back.
    Director()->popScene();
    D().advanceFrames(2);
    ASSERT_EQ(Map(), map);
    // The second step swaps the buttons: the spotlight moves from x 384 to x 660, Upgrade fades to
    // 200 and Play returns to 255.
    EXPECT_EQ(map->spotlight->getPosition(), engine::Vec2(660, 70));
    EXPECT_EQ(p.playPopupUpgradeButton->getOpacity(), 200);
    EXPECT_EQ(p.playPopupPlayButton->getOpacity(), 255);
    EXPECT_NE(MapPointer(), nullptr);

    ASSERT_TRUE(D().tapNode(p.playPopupPlayButton));
    D().advance(1.5);
    EXPECT_EQ(ScreenType(), "Truck1");
    EXPECT_EQ(LEVEL, 5);
    EXPECT_FALSE(HINT_UPGRADE_SHOW);
}

// Each tutorial opens the level after the last one done, so 7 done gives level 8 and 13 done gives
// level 14. The first two also raise HINT_BOOSTERFOOD_SHOW; the third does not.
TEST_F(HintsTest, EachBoosterTutorialOpensItsLevelAndEndsWithPlay) {
    struct Case {
        int levelsDone;
        int level;
        const char* key;
        bool foodHint;
    };
    const Case cases[] = {
        {7, 8, "HINT_BOOST1", true},
        {13, 14, "HINT_BOOST2", true},
        {16, 17, "HINT_BOOST3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Boot();
        SetKeys(c.levelsDone);
        ShowLevels(1);
        PopupManager& p = Layer();
        EXPECT_TRUE(HINT_BOOSTER_SHOW);
        EXPECT_EQ(HINT_BOOSTERFOOD_SHOW, c.foodHint);
        EXPECT_FALSE(HINT_UPGRADE_SHOW);
        EXPECT_EQ(LEVEL, c.level);
        EXPECT_TRUE(Locked());
        D().advance(1.0);
        ASSERT_EQ(p.PlayPopup()->getTag(), PopupTagState::Open);
        // The popup layer points at the level's new booster slot, Play set aside.
        const int slot = c.level == 8 ? 0 : c.level == 14 ? 1 : 2;
        // Levels 8, 14 and 17 use slots 0, 1 and 2. The spotlight in use here is the popup layer's
        // own, not the map's.
        EXPECT_EQ(p.playPopupPlayButton->getOpacity(), OpacityState::SetAside);
        EXPECT_FALSE(Parked(p.Spotlight()));

        ASSERT_TRUE(D().tapNode(p.PlaySlot(slot).icon));
        D().advance(1.0);
        EXPECT_EQ(p.playPopupPlayButton->getOpacity(), 255);
        // Choosing the booster frees Play but does not yet count the tutorial as seen. The key is
        // saved only once Play is pressed.
        EXPECT_FALSE(Saved(c.key));
        ASSERT_TRUE(D().tapNode(p.playPopupPlayButton));
        D().advance(1.5);
        EXPECT_TRUE(Saved(c.key));
        EXPECT_FALSE(HINT_BOOSTER_SHOW);
        EXPECT_EQ(ScreenType(), "Truck1");
        // The running game is destroyed before the globals are reset, so the next case boots from
        // a clean start.
        driver_.reset();
        ResetGameState();
    }
}

TEST_F(HintsTest, ABoosterTutorialEndedByNoLivesGivesTheMapBack) {
    Boot();
    SetKeys(7);
    SetLives(0);
    ShowLevels(1);
    PopupManager& p = Layer();
    D().advance(1.0);
    ASSERT_TRUE(D().tapNode(p.PlaySlot(0).icon));
    D().advance(1.0);
    ASSERT_TRUE(D().tapNode(p.playPopupPlayButton));
    D().advance(1.5);
    // No life to play with: the energy popup instead; the tutorial counts as seen.
    EXPECT_EQ(p.energyPopup->getTag(), PopupTagState::Open);
    EXPECT_TRUE(Saved("HINT_BOOST1"));
    ASSERT_TRUE(D().tapNode(ChildByImage(p.energyPopup, "CMN_PopClose.png")));
    D().advance(2.0);
    // Closing the energy popup leads back to the play popup. Its close button works now that the
    // tutorial has ended, while a running tutorial ignores it.
    ASSERT_EQ(p.PlayPopup()->getTag(), PopupTagState::Open);
    ASSERT_TRUE(D().tapNode(ChildByImage(p.PlayPopup(), "CMN_PopClose.png")));
    D().advance(1.5);
    EXPECT_FALSE(p.popupOpen);
    // The touches and the level pages are locked separately, so both have to be given back.
    EXPECT_FALSE(Map()->touchLock);
    EXPECT_TRUE(Map()->pageView->isEnabled());
    EXPECT_EQ(ScreenType(), "LevelScreen");
}

// The hint's number equals its key count, so hintKind is compared with keys directly. A pscene of
// -1 means that PSCENENO is not checked, and shown points to the global flag that the hint must
// raise.
TEST_F(HintsTest, TheShopDailyRewardAndSpinHintsComeWithOneTwoAndThreeKeys) {
    struct Case {
        int keys;
        LevelScreen::SideButton button;
        float raise;
        const char* screen;
        int pscene;
        bool* shown;
    };
    const Case cases[] = {
        {1, LevelScreen::Shop, 50, "Purchase", 1, &HINT_SHOP_SHOW},
        {2, LevelScreen::DailyReward, 60, "Purchase", 2, &HINT_DAILY_SHOW},
        {3, LevelScreen::LuckySpin, 60, "SpinView", -1, &HINT_SPIN_SHOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Boot();
        SetKeys(c.keys);
        LevelScreen* map = ShowLevels(1);
        EXPECT_TRUE(Locked());
        EXPECT_FALSE(Layer().popupOpen);
        D().advance(0.3);
        // The spotlight and the tap catcher share one spot above the middle of the button: 50
        // higher for the shop, 60 for the other two.
        const engine::Vec2 at = map->sideButtons[c.button]->getPosition() + engine::Vec2(0, c.raise);
        EXPECT_EQ(map->spotlight->getPosition(), at);
        EXPECT_EQ(map->hintTapCatcher->getPosition(), at);
        EXPECT_EQ(map->hintKind, c.keys);
        D().advance(0.5);
        ASSERT_NE(MapPointer(), nullptr);

        // Anything but the spotlight does nothing.
        ASSERT_TRUE(D().tapNode(map->coinsPanel));
        ASSERT_TRUE(D().tapNode(map->sideButtons[LevelScreen::Achievements]));
        D().advance(1.0);
        EXPECT_EQ(Top(), "LevelScreen");
        EXPECT_FALSE(Layer().popupOpen);

        ASSERT_TRUE(D().tapNode(map->hintTapCatcher));
        // Checked before any time passes: the pointer goes with the tap itself, not when the new
        // screen arrives.
        EXPECT_EQ(MapPointer(), nullptr);
        D().advance(1.0);
        EXPECT_EQ(Top(), c.screen);
        EXPECT_TRUE(*c.shown);
        if (c.pscene > 0) {
            EXPECT_EQ(PSCENENO, c.pscene);
        }
        if (c.keys == 1) {
            EXPECT_EQ(PURCHASE_TYPE, 1);
        }
        // The map is unlocked while the hint's screen still covers it, so it is ready as soon as
        // that screen closes.
        EXPECT_FALSE(map->touchLock);
        EXPECT_TRUE(Parked(map->spotlight));
        // The catcher answered once.
        EXPECT_NE(map->hintTapCatcher->getOpacity(), 255);
        driver_.reset();
        ResetGameState();
    }
}

// The first seven cases have the right progress but a saved key. The rest have no saved key and
// fail on the place instead: the second truck, the truck page, or four keys that all belong to the
// second truck.
TEST_F(HintsTest, NoHintOnceItsKeyIsSavedOrWhereItDoesNotBelong) {
    struct Case {
        const char* name;
        int page;
        int truck;
        int truck1Keys;
        int truck2Keys;
        const char* savedKey; // set true before the map is built
    };
    const Case cases[] = {
        {"upgrade seen", 2, 1, 4, 0, "HINT_UPGRADE"},
        {"first booster seen", 2, 1, 7, 0, "HINT_BOOST1"},
        {"second booster seen", 2, 1, 13, 0, "HINT_BOOST2"},
        {"third booster seen", 2, 1, 16, 0, "HINT_BOOST3"},
        {"shop seen", 2, 1, 1, 0, "HINT_SHOP"},
        {"daily reward seen", 2, 1, 2, 0, "HINT_DAILY"},
        {"spin seen", 2, 1, 3, 0, "HINT_SPIN"},
        {"upgrade on the burger shop", 2, 2, 20, 4, nullptr},
        {"one key on the truck page", 1, 1, 1, 0, nullptr},
        {"four keys", 2, 1, 0, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        SetKeys(c.truck1Keys, c.truck2Keys);
        if (c.savedKey != nullptr) SetSaved(c.savedKey, true);
        // The page and the truck are set before Show, because the map is built from them.
        CSCENENO = c.page;
        TRUCKNO = c.truck;
        LevelScreen* map = Show<LevelScreen>();
        // Long enough for a hint to appear, as the others are in place after 0.8 seconds.
        D().advance(1.0);
        EXPECT_FALSE(map->touchLock);
        EXPECT_FALSE(Layer().popupOpen);
        EXPECT_FALSE(HINT_UPGRADE_SHOW || HINT_BOOSTER_SHOW);
        EXPECT_TRUE(Parked(map->spotlight));
        EXPECT_EQ(MapPointer(), nullptr);
        EXPECT_EQ(map->hintKind, LevelScreen::NoHint);
        driver_.reset();
        ResetGameState();
    }
}

TEST_F(HintsTest, TheAchievementsButtonShowsItsBadgeAndOpensThePopup) {
    Boot();
    SetKeys(3);
    HintsSeen();
    // No hint may be due here, or the map would be locked and the button would not answer. The
    // progress is also stored before the map is built, so the badge is right from the start.
    SetSaved("HINT_ACHIVE", true);
    Store().setIntegerForKey("TotalAchivement1", 30);
    Store().setIntegerForKey("Achivement4", 3);
    Store().flush();
    LevelScreen* map = ShowLevels(1);
    engine::SkeletonNode* button = map->sideButtons[LevelScreen::Achievements];
    EXPECT_TRUE(Layer().anyAchievementClaimable);
    D().advance(0.6);
    EXPECT_EQ(button->getSlotAlpha("button  !_a"), 1.0f);

    ASSERT_TRUE(D().tapNode(button));
    D().advance(1.5);
    PopupManager& p = Layer();
    ASSERT_EQ(p.AchievementsPopup()->getTag(), PopupTagState::Open);
    EXPECT_TRUE(map->touchLock);
    ASSERT_TRUE(D().tapNode(p.AchievementRowAt(0).claimButton));
    D().advance(1.0);
    // The popup layer's flag drops first and the button's badge follows it, so the slot's alpha is
    // read half a second later.
    EXPECT_FALSE(p.anyAchievementClaimable);
    D().advance(0.5);
    EXPECT_EQ(button->getSlotAlpha("button  !_a"), 0.0f);

    ASSERT_TRUE(D().tapNode(p.AchievementsClose()));
    D().advance(1.5);
    EXPECT_FALSE(p.popupOpen);
    // The popup locked the map when it opened, and closing it must free both the touches and the
    // pages.
    EXPECT_FALSE(map->touchLock);
    EXPECT_TRUE(map->pageView->isEnabled());
}

} // namespace
