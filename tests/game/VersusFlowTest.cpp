// The whole versus mode from the main menu's button: the search, a round served by the scripted
// player, the results and the claim, ending on the level map; the back key never leaves it.
#include "VersusFixture.h"

#include "engine/core/Director.h"
#include "foundation/Storage.h"
#include "screens/MainScreen.h"

#include <gtest/gtest.h>

namespace {

using VersusFlowTest = VersusTest;

TEST_F(VersusFlowTest, FromTheMenuThroughAllThreePhasesToTheLevelMapWithTheWinPaid) {
    Boot();
    Director()->replaceScene(MainScreen::createScene());
    D().advanceFrames(1);
    auto* menu = dynamic_cast<MainScreen*>(Screen());
    ASSERT_NE(menu, nullptr);
    const int diamonds = Storage::GetTotalDiamond();
    // Scripts the next draw from the range 25 to 40 to give 40. The results screen shows this
    // number as the opponent's customers, so the player has to serve more than 40 to win.
    Random().scriptInt(25, 40, {40}); // the best opponent there is
    D().advance(2.0);
    // Drops the scene changes recorded so far, so the list read at the end starts with the menu's.
    D().newSceneChanges();
    ASSERT_TRUE(D().tapNode(menu->tapSprite[MainScreen::Versus]));

    // Search.
    ASSERT_TRUE(D().runUntil([this] { return Versus() != nullptr; }, 3.0));
    D().advanceFrames(35); // past the fade
    Multiplayer* search = Versus();
    ASSERT_EQ(search->phase, VersusPhase::OpponentSearch);
    // Back is pressed once in each phase; the path checked at the end proves that none of the
    // presses caused a scene change.
    D().back();
    ASSERT_TRUE(D().runUntil([this, search] { return Versus() != search; }, 8.0));

    // Round.
    Multiplayer* round = Versus();
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->phase, VersusPhase::VersusRound);
    EXPECT_EQ(round->opponentIcon->getImageName(), "MltIconC" + std::to_string(MULT_RANDOMC_NO) + ".png");
    D().advance(0.6);
    D().back();
    // The loop ends when the results scene replaces the round. The limit of 5000 steps turns a
    // stuck round into a failed check instead of an endless test.
    for (int frame = 0; frame < 5000 && Versus() == round; ++frame) PlayerStep(round);
    const int served = MULT_CUSTOMER_NO;
    EXPECT_GT(served, 40);
    // Customers can order more than one dish, so the dish count must be higher than the customer
    // count.
    EXPECT_GT(MULT_DISH_NO, served);

    // Results.
    Multiplayer* results = Versus();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->phase, VersusPhase::VersusResults);
    D().back();
    ASSERT_TRUE(D().runUntil([results] { return results->resultButton->getOpacity() == 255; }, 20.0));
    EXPECT_EQ(results->winnerSide, 1);
    // Index 0 is the player's side and index 1 the opponent's.
    EXPECT_EQ(results->customerLabels[0]->getString(), std::to_string(served));
    EXPECT_EQ(results->customerLabels[1]->getString(), "40");
    D().tapNode(results->resultButton);
    ASSERT_TRUE(D().runUntil([this] { return ScreenType() == "LevelScreen"; }, 3.0));
    EXPECT_EQ(Storage::GetTotalDiamond(), diamonds + 5);

    std::vector<std::string> path;
    std::vector<float> fades;
    for (const engine::SceneChange& change : D().newSceneChanges()) {
        path.push_back(change.from + ">" + change.to);
        fades.push_back(change.fade);
    }
    EXPECT_EQ(path, (std::vector<std::string>{"MainScreen>Multiplayer", "Multiplayer>Multiplayer",
                                              "Multiplayer>Multiplayer", "Multiplayer>LevelScreen"}));
    // One fade per change in the path above: the cut from round to results has none, the others
    // take half a second.
    EXPECT_EQ(fades, (std::vector<float>{0.5f, 0.5f, 0.0f, 0.5f}));
    EXPECT_FALSE(Director()->isEnded());
}

} // namespace
