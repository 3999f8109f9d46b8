// The player's road through the menus: the main menu, the truck page, a kitchen's level page, a
// level started from the play popup and finished through the level-complete popup, keys unlocking
// the burger shop, and the back key all the way out.
#include "LevelMapFixture.h"

#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/PageView.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "kitchens/KitchenBase.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using engine::testkit::Driver;

// The shared steps lean on each other: ReachMenu, TapPlayOnMenu, a tap on a truck, PlayLevel, then
// CompleteLevelInKitchen. Each one advances the clock past its own transitions, so the next finds
// a settled screen. A failed ASSERT inside a helper leaves only that helper, and the calling test
// still runs on.
class LevelMapFlowTest : public LevelMapTest {
protected:
    // From the loading screen to the main menu with its buttons live.
    void ReachMenu() {
        // One advance of 6 seconds. If the loading screen is still up after it, the check below
        // fails here and not in a later step.
        D().advance(4.0 + 0.5 + 1.5);
        ASSERT_EQ(ScreenType(), "MainScreen");
    }
    // Needs the main menu on screen, so ReachMenu comes first. The screen reached by the tap is
    // left for the caller to check.
    void TapPlayOnMenu() {
        ASSERT_TRUE(D().tapNode(Menu()->tapSprite[MainScreen::Play]));
        D().advance(1.5);
    }
    // Finishes the level being played as a kitchen would: the level-complete popup over the
    // kitchen, then Next, back through the loading screen to the map.
    void CompleteLevelInKitchen() {
        // A kitchen's screen type carries its number: with TRUCKNO 1 it is "Truck1", with TRUCKNO
        // 2 "Truck2".
        ASSERT_EQ(ScreenType(), "Truck" + std::to_string(TRUCKNO));
        // The cast gives null when the current screen is no kitchen, and the assert stops the
        // helper before popupLayer is read through it.
        auto* kitchen = dynamic_cast<KitchenBase*>(Screen());
        ASSERT_NE(kitchen, nullptr);
        PopupManager* layer = kitchen->popupLayer;
        // The popup is raised directly, without playing for the level's target. The 40 ends up in
        // the coins: a fresh save's 100 reads 140 back on the map.
        layer->ShowLevelComplete(40);
        D().advance(1.0);
        ASSERT_TRUE(D().tapNode(ChildByImage(layer->LevelCompletePopup(), "CMN_LC_Next.png")));
        D().advance(1.5 + 4.5);
        ASSERT_EQ(ScreenType(), "LevelScreen");
    }
    // Taps the Current level and Play in its play popup.
    void PlayLevel(int level) {
        engine::Button* button = LevelButton(level);
        ASSERT_NE(button, nullptr);
        // Checked before the tap because a Completed level opens the no-job popup instead, and the
        // popup checks below would then fail with a less telling message.
        ASSERT_EQ(StateOf(button), LevelState::Current);
        ASSERT_TRUE(D().tapNode(button));
        D().advance(1.5);
        // LEVEL is already set by the tap on the level button, before Play is pressed.
        EXPECT_EQ(LEVEL, level);
        ASSERT_TRUE(Map()->popupLayer->popupOpen);
        ASSERT_EQ(Map()->popupLayer->PlayPopup()->getTag(), PopupTagState::Open);
        ASSERT_TRUE(D().tapNode(Map()->popupLayer->playPopupPlayButton));
        D().advance(1.5);
    }
};

TEST_F(LevelMapFlowTest, FreshStartReachesTheFirstKitchensLevelPageAndStartsLevelOne) {
    Driver& d = Boot();
    ReachMenu();
    TapPlayOnMenu();
    ASSERT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(Map()->page, LevelScreen::Page::Trucks);
    EXPECT_EQ(Text(Map()->livesLabel), "5");
    EXPECT_EQ(Text(Map()->clockLabel), "FULL");
    EXPECT_EQ(Text(Map()->coinsLabel), "100");
    EXPECT_EQ(Text(Map()->diamondsLabel), "50");
    EXPECT_EQ(Text(Map()->keysLabel), "0/100");

    // The array counts from 0 and TRUCKNO from 1, so trucks[0] leads to TRUCKNO 1.
    ASSERT_TRUE(d.tapNode(Map()->trucks[0].tapArea));
    d.advance(1.5);
    // The truck page and the level page are both a "LevelScreen"; only the page field tells them
    // apart.
    ASSERT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(Map()->page, LevelScreen::Page::Levels);
    EXPECT_EQ(TRUCKNO, 1);
    ASSERT_EQ(Map()->levelButtons.size(), 20u);
    // With no keys the first level of the truck is the Current one, and the other nineteen wait
    // behind it.
    EXPECT_EQ(StateOf(LevelButton(1)), LevelState::Current);
    for (int level = 2; level <= 20; ++level)
        EXPECT_EQ(StateOf(LevelButton(level)), LevelState::Locked) << level;
    EXPECT_EQ(Text(Map()->truckKeyLabel), "0/20");

    PlayLevel(1);
    EXPECT_EQ(ScreenType(), "Truck1");
    // Starting a level spends no life.
    EXPECT_EQ(Store().getIntegerForKey("Life"), 5);
    // "LevelScreen" stands here twice because going from the trucks to the levels is a scene
    // change of its own.
    const std::vector<std::string> expected = {"LoadingScreen", "MainScreen", "LevelScreen", "LevelScreen",
                                               "Truck1"};
    std::vector<std::string> shown;
    // The whole list of screens is compared, so an extra, missing or swapped scene change fails
    // the test even when the last screen is right.
    for (const engine::SceneChange& change : d.sceneLog()) shown.push_back(change.to);
    EXPECT_EQ(shown, expected);
}

TEST_F(LevelMapFlowTest, CompletingALevelMakesTheNextOneCurrentAndCountsItsKey) {
    Boot();
    HintsSeen();
    ReachMenu();
    TapPlayOnMenu();
    ASSERT_TRUE(D().tapNode(Map()->trucks[0].tapArea));
    D().advance(1.5);
    PlayLevel(1);
    CompleteLevelInKitchen();

    // Taken after the return from the kitchen, so that it points at the map now on screen and not
    // at the one the level was started from.
    LevelScreen* map = Map();
    EXPECT_EQ(map->page, LevelScreen::Page::Levels);
    // One finished level moves everything by one step: level 1 is done, level 2 takes over as
    // Current, and both key labels go from 0 to 1. The coins grow by the 40 passed to the popup,
    // the diamonds from 50 to 51.
    EXPECT_EQ(map->levelsDone, 1);
    EXPECT_EQ(StateOf(LevelButton(1)), LevelState::Completed);
    EXPECT_EQ(StateOf(LevelButton(2)), LevelState::Current);
    EXPECT_EQ(StateOf(LevelButton(3)), LevelState::Locked);
    EXPECT_EQ(Text(map->truckKeyLabel), "1/20");
    EXPECT_EQ(Text(map->keysLabel), "1/100");
    EXPECT_EQ(Text(map->coinsLabel), "140");
    EXPECT_EQ(Text(map->diamondsLabel), "51");

    // The completed level opens the no-job popup; no level starts.
    ASSERT_TRUE(D().tapNode(LevelButton(1)));
    D().advance(1.5);
    EXPECT_EQ(LEVEL, 1);
    EXPECT_EQ(map->popupLayer->NoJobPopup()->getTag(), PopupTagState::Open);
    EXPECT_TRUE(map->touchLock);
    ASSERT_TRUE(D().tapNode(ChildByImage(map->popupLayer->NoJobPopup(), "CMN_QT_Popok.png")));
    D().advance(1.5);
    EXPECT_FALSE(map->popupLayer->popupOpen);
    EXPECT_FALSE(map->touchLock);
    EXPECT_TRUE(map->pageView->isEnabled());
    EXPECT_EQ(ScreenType(), "LevelScreen");

    // Also proves that closing the popup gave the touches back, since level 2 has to answer a tap
    // on the same page.
    PlayLevel(2);
    EXPECT_EQ(ScreenType(), "Truck1");
}

// Starts one key short of the 20 the burger shop asks for, so that finishing level 20 is what
// crosses the limit. The truck page is looked at before and after.
TEST_F(LevelMapFlowTest, TheTwentiethLevelGivesTheTwentiethKeyAndOpensTheBurgerShop) {
    Boot();
    SetKeys(19);
    ReachMenu();
    TapPlayOnMenu();
    LevelScreen* trucks = Map();
    // A locked truck's front has opacity 254 and an open one 255. The step is hardly visible, but
    // it is what these tests read to tell the two states apart.
    EXPECT_EQ(trucks->trucks[1].front->getOpacity(), 254);
    EXPECT_EQ(Text(trucks->trucks[1].keyLabel), "19/20");

    // The locked burger shop answers with its popup.
    ASSERT_TRUE(D().tapNode(trucks->trucks[1].tapArea));
    D().advance(1.5);
    // The panel's tag is 2 while it stands open and 0 once it has closed.
    EXPECT_EQ(trucks->lockedPanel->getTag(), 2);
    EXPECT_EQ(Text(trucks->lockedTitle), "Burger Shop");
    EXPECT_EQ(ScreenType(), "LevelScreen");
    ASSERT_TRUE(D().tapNode(trucks->lockedOk));
    D().advance(1.5);
    EXPECT_EQ(trucks->lockedPanel->getTag(), 0);
    EXPECT_EQ(trucks->lockedDimmer->getOpacity(), 0);

    ASSERT_TRUE(D().tapNode(trucks->trucks[0].tapArea));
    // Longer than the 1.5 seconds after other truck taps: the level page has to appear and then
    // finish its auto-scroll before the page index is read.
    D().advance(2.5);
    ASSERT_EQ(Map()->levelsDone, 19);
    // 19 done: the view has turned to the second page, where level 20 is current.
    EXPECT_EQ(Map()->pageView->getCurrentPageIndex(), 1);
    PlayLevel(20);
    CompleteLevelInKitchen();
    EXPECT_EQ(Map()->levelsDone, 20);
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(StateOf(LevelButton(level)), LevelState::Completed) << level;
    // No current level: no rays.
    EXPECT_EQ(D().findByImage("MS_TitleRays.png"), nullptr);

    D().back();
    D().advance(1.0);
    // Going back shows another truck page, so its nodes are fetched anew and the pointer from the
    // start of the test is no longer used.
    LevelScreen* after = Map();
    ASSERT_EQ(after->page, LevelScreen::Page::Trucks);
    EXPECT_EQ(after->trucks[1].front->getOpacity(), 255);
    EXPECT_EQ(after->trucks[1].front->getImageName(), "LS_NHF2.png");
    EXPECT_FALSE(after->trucks[1].keyBubble->isVisible());
    // The glow has moved on from truck 1: it marks the last truck that is open, not each open one.
    EXPECT_TRUE(after->trucks[1].glow->isVisible());
    EXPECT_FALSE(after->trucks[0].glow->isVisible());
    // The third truck counts the same 20 keys towards its own limit of 60, so it stays locked.
    EXPECT_EQ(Text(after->trucks[2].keyLabel), "20/60");
    EXPECT_EQ(after->trucks[2].front->getOpacity(), 254);

    ASSERT_TRUE(D().tapNode(after->trucks[1].tapArea));
    D().advance(1.5);
    EXPECT_EQ(TRUCKNO, 2);
    // Truck 2 holds levels 21 to 60, which makes 40 buttons. With none of its own keys yet, 21 is
    // the Current level.
    EXPECT_EQ(Map()->levelButtons.size(), 40u);
    PlayLevel(21);
    EXPECT_EQ(ScreenType(), "Truck2");
}

TEST_F(LevelMapFlowTest, TheBackKeyStepsFromALevelPageToTheTrucksToTheMenuAndOut) {
    Driver& d = Boot();
    ReachMenu();
    TapPlayOnMenu();
    ASSERT_TRUE(d.tapNode(Map()->trucks[0].tapArea));
    d.advance(1.5);
    ASSERT_EQ(Map()->page, LevelScreen::Page::Levels);

    // While a popup is open the back key does nothing.
    ASSERT_TRUE(d.tapNode(LevelButton(1)));
    d.advance(1.5);
    d.back();
    d.advance(1.0);
    ASSERT_EQ(Map()->page, LevelScreen::Page::Levels);
    ASSERT_TRUE(d.tapNode(ChildByImage(Map()->popupLayer->PlayPopup(), "CMN_PopClose.png")));
    d.advance(1.5);
    // The popup must have let go of the touches before the next back key, which is expected to
    // leave the page.
    ASSERT_FALSE(Map()->touchLock);

    d.back();
    d.advance(1.0);
    ASSERT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(Map()->page, LevelScreen::Page::Trucks);
    EXPECT_EQ(CSCENENO, 1);
    d.back();
    d.advance(1.0);
    ASSERT_EQ(ScreenType(), "MainScreen");
    EXPECT_FALSE(Director()->isEnded());
    // The first back key on the menu ends the game at once, so no time is advanced before the
    // check.
    d.back();
    EXPECT_TRUE(Director()->isEnded());
}

// Each case stores the keys of one truck, opens its level page and compares every button, the page
// turned to and the markers. In the case {2, 25, 46, 2}, levels 21 to 45 are done, 46 is Current
// and the view ends on page 2, counted from 0. A finished truck 1 is expected on page 0, a
// finished truck 3 on page 3.
TEST_F(LevelMapFlowTest, LevelPagesFollowTheKeysOfTheirTruck) {
    struct Case {
        int truck;
        // The truck's own key count, which is also how many of its levels are done, counted from
        // its first level.
        int done;
        int current; // 0: none
        int page;    // after the auto-scroll
        // Levels whose marker is enabled: those already done or Current. With 10 keys on truck 1
        // that is 1, 4, 7 and 10, while 12 and 15 lie ahead and stay grey.
        std::vector<int> colouredMarkers;
        std::vector<int> greyMarkers;
    };
    const std::vector<Case> cases = {
        {1, 0, 1, 0, {1}, {4, 7, 10, 12, 15}},
        {1, 10, 11, 1, {1, 4, 7, 10}, {12, 15}},
        {1, 20, 0, 0, {1, 4, 7, 10, 12, 15}, {}},
        {2, 25, 46, 2, {21, 24, 28, 32, 38, 42}, {48}},
        {3, 40, 0, 3, {61, 64, 68, 72, 75, 78, 83, 88}, {}},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE("truck " + std::to_string(c.truck) + " done " + std::to_string(c.done));
        // Stored before the page is shown, because the page has to come up with this count.
        Store().setIntegerForKey("TRUCK" + std::to_string(c.truck) + "KEY", c.done);
        LevelScreen* map = ShowLevels(c.truck);
        ASSERT_NE(map, nullptr);
        // The levels are numbered through all trucks: 20 on the first and 40 on the second put the
        // later starts at 21 and 61.
        const int first = c.truck == 1 ? 1 : c.truck == 2 ? 21 : 61;
        const int count = LevelManager::GetTotalKeyTruck(c.truck);
        ASSERT_EQ(static_cast<int>(map->levelButtons.size()), count);
        EXPECT_EQ(Text(map->truckKeyLabel), std::to_string(c.done) + "/" + std::to_string(count));
        for (int level = first; level < first + count; ++level) {
            // With 10 keys on truck 1, levels 1 to 10 are Completed, 11 is Current and 12 to 20
            // are Locked. When c.current is 0 no level matches it, so none is expected to be
            // Current.
            const LevelState expected = level < first + c.done ? LevelState::Completed
                                        : level == c.current   ? LevelState::Current
                                                               : LevelState::Locked;
            EXPECT_EQ(StateOf(LevelButton(level)), expected) << level;
        }
        // Read before any time is advanced: the page opens at index 0 and turns to its target only
        // afterwards, so this check has to stay above the advance.
        EXPECT_EQ(map->pageView->getCurrentPageIndex(), 0);
        D().advance(1.2);
        EXPECT_EQ(map->pageView->getCurrentPageIndex(), c.page);
        EXPECT_EQ(D().findByImage("MS_TitleRays.png") != nullptr, c.current != 0);

        // The marker is a button nested in the level's button, and the first one found decides. A
        // missing marker is reported as a failure of its own, since the plain false would satisfy
        // the check for grey markers.
        auto markerOn = [&](int level) {
            const engine::Button* button = LevelButton(level);
            for (engine::Node* child : button->getChildren())
                if (auto* marker = dynamic_cast<engine::Button*>(child)) return marker->isEnabled();
            ADD_FAILURE() << "no marker on level " << level;
            return false;
        };
        for (int level : c.colouredMarkers) EXPECT_TRUE(markerOn(level)) << level;
        for (int level : c.greyMarkers) EXPECT_FALSE(markerOn(level)) << level;
        // Back to 0, so that the keys of this truck don't carry over into the next case.
        Store().setIntegerForKey("TRUCK" + std::to_string(c.truck) + "KEY", 0);
    }
}

TEST_F(LevelMapFlowTest, LevelLabelsAndTheKeysOfAllTrucks) {
    Boot();
    SetKeys(7, 3, 1);
    LevelScreen* map = ShowLevels(3);
    EXPECT_EQ(Text(map->keysLabel), "11/100");
    // Without a label child this gives an empty string, so the comparison fails instead of the
    // test crashing.
    auto labelOf = [](engine::Button* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return std::string();
    };
    // Labels have at least two digits: 5 is written "05", while 61 and 100 stay as they are.
    EXPECT_EQ(labelOf(LevelButton(100)), "100");
    EXPECT_EQ(labelOf(LevelButton(61)), "61");
    ShowLevels(1);
    EXPECT_EQ(labelOf(LevelButton(5)), "05");

    // A hand-edited save: the total is summed wide and never wraps; a negative count adds nothing.
    SetKeys(INT_MAX, 1, 0);
    // INT_MAX + 1 would be 2147483648, one more than an int holds, and the label stops at INT_MAX.
    EXPECT_EQ(Text(ShowTrucks()->keysLabel), "2147483647/100");
    SetKeys(5, -9, 2);
    // The -9 counts as 0, so the total is 5 + 0 + 2 = 7 and not -2.
    EXPECT_EQ(Text(ShowTrucks()->keysLabel), "7/100");
}

// The limits are 20 keys for the burger shop and 60 for the noodle shop, summed over the trucks.
// The cases sit on both sides: 19 and 20, then 20 + 30 + 9 = 59 and 20 + 40 + 0 = 60.
TEST_F(LevelMapFlowTest, TruckUnlocksByTheKeysOfAllTrucks) {
    struct Case {
        int keys1, keys2, keys3;
        bool burger, noodle;
        int glowing; // 1..3
    };
    Boot();
    for (const Case& c :
         {Case{19, 0, 0, false, false, 1}, Case{20, 0, 0, true, false, 2}, Case{20, 30, 9, true, false, 2},
          Case{20, 40, 0, true, true, 3}, Case{20, 40, 40, true, true, 3}}) {
        // The traced total names the case, since the sums 19, 20, 59, 60 and 100 are all
        // different.
        SCOPED_TRACE(c.keys1 + c.keys2 + c.keys3);
        SetKeys(c.keys1, c.keys2, c.keys3);
        LevelScreen* map = ShowTrucks();
        EXPECT_EQ(map->trucks[0].front->getOpacity(), 255);
        EXPECT_EQ(map->trucks[1].front->getOpacity(), c.burger ? 255 : 254);
        EXPECT_EQ(map->trucks[2].front->getOpacity(), c.noodle ? 255 : 254);
        // The fourth truck stays locked in every case, even with all 100 keys.
        EXPECT_EQ(map->trucks[3].front->getOpacity(), 254);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(map->trucks[t].glow->isVisible(), t + 1 == c.glowing) << t;
        EXPECT_EQ(Text(map->trucks[3].keyLabel), "Coming \nSoon!");
    }
}

TEST_F(LevelMapFlowTest, LockedTruckPopupTakesOneTapAtATime) {
    Boot();
    SetKeys(5);
    LevelScreen* map = ShowTrucks();
    ASSERT_TRUE(D().tapNode(map->trucks[2].tapArea));
    // Only two frames, so that the next two taps arrive while the popup is still opening.
    D().advanceFrames(2);
    // While it opens, the other trucks and OK do nothing, and the top bar is dead once the dimmer shows.
    ASSERT_TRUE(D().tapNode(map->trucks[0].tapArea));
    ASSERT_TRUE(D().tapNode(map->lockedOk));
    D().advance(1.5);
    EXPECT_EQ(ScreenType(), "LevelScreen");
    // The popup is still open and names the third truck, so neither the tap on truck 1 nor the
    // early OK took effect.
    EXPECT_EQ(map->lockedPanel->getTag(), 2);
    EXPECT_EQ(Text(map->lockedTitle), "Noodle Shop");
    EXPECT_EQ(Text(map->lockedText), "You need 60 keys to unlock this noodle shop");
    ASSERT_TRUE(D().tapNode(map->coinsPanel));
    D().advance(1.0);
    EXPECT_EQ(ScreenType(), "LevelScreen");
    // This popup holds back the top bar without setting touchLock, unlike the popups opened from a
    // level page.
    EXPECT_FALSE(map->touchLock);
    // The video icon still answers.
    D().newUrls();
    // newUrls() is called once before the tap so that the count after it covers this tap alone.
    ASSERT_TRUE(D().tapNode(map->videoIcon));
    EXPECT_EQ(D().newUrls().size(), 1u);
    // The back key is not affected by the popup.
    D().back();
    D().advance(1.0);
    EXPECT_EQ(ScreenType(), "MainScreen");
}

// The purchase screen is pushed on top of the map, which stays alive below it. That is why the
// same map pointer is still good after the back key.
TEST_F(LevelMapFlowTest, PushedScreensComeBackToCurrentCounters) {
    Boot();
    SetKeys(3);
    HintsSeen();
    LevelScreen* map = ShowLevels(1);
    ASSERT_TRUE(D().tapNode(map->coinsPanel));
    D().advance(1.0);
    ASSERT_EQ(ScreenType(), "Purchase");
    EXPECT_EQ(PURCHASE_TYPE, 1);
    // Changed while the map is covered, so the labels can show 777 and 88 only if the map reads
    // the store again on its return.
    Store().setIntegerForKey("TotalCoins", 777);
    Store().setIntegerForKey("TotalDiamonds", 88);
    D().back();
    D().advance(0.5);
    ASSERT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(Text(map->coinsLabel), "777");
    EXPECT_EQ(Text(map->diamondsLabel), "88");
    EXPECT_FALSE(map->touchLock);
    EXPECT_TRUE(map->pageView->isEnabled());
}

TEST_F(LevelMapFlowTest, SideButtonsComeWithTheFirstKeysAndLeadToTheirScreens) {
    Boot();
    HintsSeen();
    // Shop, daily reward, spin and free diamonds appear with the first three keys.
    struct Parking {
        int keys;
        std::vector<LevelScreen::SideButton> parked;
    };
    using S = LevelScreen;
    // The first key brings the shop, the second the daily reward, and the third both the spin and
    // the free diamonds.
    for (const Parking& p : {Parking{0, {S::Shop, S::DailyReward, S::LuckySpin, S::FreeDiamonds}},
                             Parking{1, {S::DailyReward, S::LuckySpin, S::FreeDiamonds}},
                             Parking{2, {S::LuckySpin, S::FreeDiamonds}}, Parking{3, {}}}) {
        SCOPED_TRACE(p.keys);
        SetKeys(p.keys);
        LevelScreen* map = ShowLevels(1);
        // Goes over all side buttons, so a button that is parked without being listed fails as
        // well as a listed one that isn't.
        for (int s = 0; s < S::SideCount; ++s) {
            const bool parked = std::find(p.parked.begin(), p.parked.end(), s) != p.parked.end();
            EXPECT_EQ(map->sideButtons[s]->getPosition() == ParkPosition, parked) << s;
        }
    }

    struct Lead {
        LevelScreen::SideButton button;
        const char* screen;
        // A pushed screen leaves the map below it, at stack depth 2; otherwise the map is replaced
        // and the depth stays 1.
        bool pushed;
        int pscene; // 0: not checked
        int tab;
    };
    // Relies on the 3 keys left by the last case above, with which none of the side buttons is
    // parked.
    for (const Lead& lead :
         {Lead{S::Shop, "Purchase", true, 1, 1}, Lead{S::DailyReward, "Purchase", true, 2, 0},
          Lead{S::LuckySpin, "SpinView", true, 0, 0}, Lead{S::Versus, "Multiplayer", false, 0, 0}}) {
        SCOPED_TRACE(lead.screen);
        LevelScreen* map = ShowLevels(1);
        ASSERT_TRUE(D().tapNode(map->sideButtons[lead.button]));
        D().advance(1.2);
        EXPECT_EQ(ScreenType(), lead.screen);
        EXPECT_EQ(Director()->getSceneStackDepth(), lead.pushed ? 2u : 1u);
        if (lead.pscene != 0) {
            EXPECT_EQ(PSCENENO, lead.pscene);
        }
        if (lead.tab != 0) {
            EXPECT_EQ(PURCHASE_TYPE, lead.tab);
        }
        if (lead.pushed) {
            // The map under the pushed screen was unlocked right after the push.
            EXPECT_FALSE(map->touchLock);
            // Takes the pushed screen off again so that the next round starts from depth 1, or its
            // depth check would count one scene too many.
            Director()->popScene();
            D().advanceFrames(1);
        } else {
            EXPECT_EQ(MULTIPLAYER_NO, 1);
        }
    }

    // The settings popup hands the touches back when it closes.
    LevelScreen* map = ShowLevels(1);
    ASSERT_TRUE(D().tapNode(map->sideButtons[S::Settings]));
    D().advance(1.5);
    EXPECT_TRUE(map->touchLock);
    EXPECT_FALSE(map->pageView->isEnabled());
    ASSERT_TRUE(D().tapNode(ChildByImage(map->popupLayer->SettingsPopup(), "CMN_PopClose.png")));
    D().advance(1.5);
    EXPECT_FALSE(map->touchLock);
    EXPECT_TRUE(map->pageView->isEnabled());
    // The scheduled callback has to be gone once the touches are back, not go on running on the
    // open map.
    EXPECT_FALSE(map->isScheduled("LevelScreen::CheckPopClose"));
}

} // namespace
