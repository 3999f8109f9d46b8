// The main menu: buttons that slide in before they answer, one level map for two quick taps, more
// games leaving the menu live, the settings popup handing the touches back, versus, and the back
// key ending the application.
#include "LevelMapFixture.h"

#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/JavaBridge.h"
#include "foundation/ZEPADS.h"

#include <string>
#include <vector>

namespace {

using engine::testkit::Driver;

class MainScreenTest : public LevelMapTest {
protected:
    int SceneChangesTo(const std::string& type) {
        int n = 0;
        for (const engine::SceneChange& change : D().sceneLog()) n += change.to == type ? 1 : 0;
        return n;
    }
};

TEST_F(MainScreenTest, ButtonsSlideInAndAnswerOnlyOnceLive) {
    Driver& d = Boot();
    MainScreen* menu = Show<MainScreen>();
    for (engine::SkeletonNode* button : menu->mainMenuButton) EXPECT_EQ(button->getOpacity(), 254);
    // Early taps fall through the still-sliding buttons.
    d.advance(0.5);
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::Play]));
    d.advance(0.2);
    EXPECT_FALSE(menu->touchLock);
    d.advance(0.4); // play is live at 1.0 s, more games at 1.2 s, versus at 1.4 s
    EXPECT_EQ(menu->mainMenuButton[MainScreen::Play]->getOpacity(), 255);
    EXPECT_EQ(menu->mainMenuButton[MainScreen::Versus]->getOpacity(), 254);
    d.advance(0.5);
    for (engine::SkeletonNode* button : menu->mainMenuButton) EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_FLOAT_EQ(menu->mainMenuButton[MainScreen::Play]->getPositionX(), 880.0f);

    // Two quick taps on play: one level map.
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::Play]));
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::Play]));
    EXPECT_TRUE(menu->touchLock);
    d.advance(1.5);
    EXPECT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(SceneChangesTo("LevelScreen"), 1);
}

TEST_F(MainScreenTest, MoreGamesLeavesTheMenuLive) {
    Driver& d = Boot();
    int pages = 0;
    engine::JavaBridge::getInstance().registerStaticMethod(ZEPADS::kAdsClass, "showMoreGames", "()V",
                                                           [&pages](const std::string&) {
                                                               ++pages;
                                                               return 0;
                                                           });
    MainScreen* menu = Show<MainScreen>();
    d.advance(2.0);
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::MoreGames]));
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(menu->touchLock);
    d.advance(1.0);
    EXPECT_EQ(menu->mainMenuButton[MainScreen::MoreGames]->getOpacity(), 255);
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::MoreGames]));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(ScreenType(), "MainScreen");
}

TEST_F(MainScreenTest, SettingsPopupTakesTheTouchesUntilItCloses) {
    Driver& d = Boot();
    MainScreen* menu = Show<MainScreen>();
    d.advance(2.0);
    ASSERT_TRUE(d.tapNode(menu->settingsButton));
    d.advance(1.0);
    EXPECT_TRUE(menu->touchLock);
    EXPECT_TRUE(menu->popupLayer->popupOpen);
    EXPECT_FLOAT_EQ(menu->settingsButton->getScale(), 0.8f);
    // Play does nothing while the popup is open.
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::Play]));
    d.advance(1.0);
    EXPECT_EQ(ScreenType(), "MainScreen");

    ASSERT_TRUE(d.tapNode(ChildByImage(menu->popupLayer->SettingsPopup(), "CMN_PopClose.png")));
    d.runUntil([&] { return !menu->popupLayer->popupOpen; }, 2.0);
    d.advanceFrames(1);
    EXPECT_FALSE(menu->touchLock);
    EXPECT_FALSE(menu->isScheduled("MainScreen::CheckPopClose"));
    EXPECT_FLOAT_EQ(menu->settingsButton->getScale(), 0.8f);

    // Pressed again it stays at 0.8.
    ASSERT_TRUE(d.tapNode(menu->settingsButton));
    d.advance(1.0);
    EXPECT_FLOAT_EQ(menu->settingsButton->getScale(), 0.8f);
    // The back key ends the application even with the popup open.
    d.back();
    EXPECT_TRUE(Director()->isEnded());
}

TEST_F(MainScreenTest, VersusStartsTheOpponentSearch) {
    Driver& d = Boot();
    MainScreen* menu = Show<MainScreen>();
    d.advance(2.0);
    MULT_CUSTOMER_NO = 4;
    MULT_DISH_NO = 9;
    MULTIPLAYER_NO = 3;
    ASSERT_TRUE(d.tapNode(menu->tapSprite[MainScreen::Versus]));
    EXPECT_TRUE(menu->touchLock);
    EXPECT_EQ(MULTIPLAYER_NO, 1);
    EXPECT_EQ(MULT_CUSTOMER_NO, 0);
    EXPECT_EQ(MULT_DISH_NO, 0);
    d.advance(1.5);
    EXPECT_EQ(ScreenType(), "Multiplayer");
}

TEST_F(MainScreenTest, VideoIconOpensTheChannelAndStaysLive) {
    Driver& d = Boot();
    MainScreen* menu = Show<MainScreen>();
    d.advance(2.0);
    ASSERT_TRUE(d.tapNode(menu->videoIcon));
    EXPECT_EQ(menu->videoIcon->getOpacity(), 254);
    d.advance(1.0);
    EXPECT_EQ(d.urls().size(), 1u);
    EXPECT_EQ(menu->videoIcon->getOpacity(), 255);
    EXPECT_FALSE(menu->touchLock);
}

TEST_F(MainScreenTest, TheTailRunsRoundThePlayButton) {
    Boot();
    MainScreen* menu = Show<MainScreen>();
    // 340 x 130 pose: both long sides and both short sides, corners included.
    EXPECT_EQ(menu->tailPath.size(), 2u * 341u + 2u * 131u);
    EXPECT_EQ(menu->tailPath.front(), engine::Vec2(0, 130));
    EXPECT_EQ(menu->tailPath[341], engine::Vec2(340, 130));
    EXPECT_EQ(menu->tailPath.back(), engine::Vec2(0, 130));
    D().advance(0.5);
    EXPECT_NE(menu->tailIndex, 0u);
    EXPECT_LT(menu->tailIndex, menu->tailPath.size());
}

} // namespace
