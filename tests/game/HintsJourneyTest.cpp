// A fresh start played through the game driver: the first kitchen's levels 1 to 8 won by the
// scripted player from the level map, meeting each first-time hint when the keys and levels bring
// it (shop, daily reward, lucky spin, the upgrade tutorial, the first booster tutorial) and
// finishing it by taps as a player would.
#include "tests/game/ScriptedPlayer.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
#include "engine/testkit/NodeQuery.h"
#include "engine/widgets/Button.h"
#include "foundation/DriverRegistration.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "meta/Purchase.h"
#include "meta/PurchaseDaily.h"
#include "meta/SpinView.h"
#include "meta/Upgrade.h"
#include "meta/UpgradeTables.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/PopupManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kitchentest;
using engine::testkit::Driver;

namespace {

// One session lasts for the whole journey, so saved keys, levels and globals carry over from level
// to level. The Finish helpers each begin with their screen already on top and end by tapping its
// close button; the caller waits for the map. A failed ASSERT leaves only the helper it stands in,
// not the test that called it.
class HintsJourneyTest : public ::testing::Test {
protected:
    // The game is registered before the session is made, because the session has already booted
    // when its constructor returns.
    void SetUp() override {
        RegisterGameWithDriver();
        session_ = std::make_unique<KitchenSession>(engine::testkit::BootOptions{});
        ASSERT_TRUE(session_->booted());
    }
    // The session goes first, while the registrations and globals that its game uses are still in
    // place.
    void TearDown() override {
        session_.reset();
        engine::testkit::Registry::clear();
        ResetGameState();
    }

    Driver& D() { return session_->driver(); }
    template <class T> T* Top() { return D().findAs<T>(); }
    // The last name on the stack is the screen on top, so a screen pushed over the map hides the
    // map's name here. An empty stack gives an empty name.
    std::string TopName() {
        const std::vector<std::string> stack = D().sceneStack();
        return stack.empty() ? "" : stack.back();
    }
    static bool Saved(const char* key) { return engine::SettingsStore::getInstance().getBoolForKey(key); }
    // Returns false when the time runs out first, so callers assert the result. Slow steps pass a
    // longer limit, such as 15 seconds for the wheel.
    bool WaitFor(const std::function<bool()>& done, double seconds = 5.0) {
        return D().runUntil(done, seconds);
    }
    // A tap that the driver could not make fails here, rather than later as a wait that runs out.
    void Tap(const engine::Node* node) { ASSERT_TRUE(D().tapNode(node)); }

    // Waits for the level map to be the running scene with nothing moving in.
    LevelScreen* WaitForMap() {
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. The callers check the returned pointer instead.
        EXPECT_TRUE(
            WaitFor([&] { return TopName() == "LevelScreen" && !D().director()->isInTransition(); }, 12.0));
        D().advance(0.1);
        return Top<LevelScreen>();
    }

    // ---- The screens the hints lead to, finished by taps ---------------------------------------------
    void FinishShop() {
        // The hint moves by stages: tab 2 takes it from 1 to 2, tab 3 from 2 to 3, and then the
        // close button ends it. Each tap waits for its stage, because a tap made early would not
        // be the one the hint expects.
        Purchase* shop = Top<Purchase>();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(WaitFor([&] { return shop->HintStage() == 1; }));
        D().advance(0.5);
        Tap(shop->TabButton(2));
        ASSERT_TRUE(WaitFor([&] { return shop->HintStage() == 2; }));
        D().advance(0.5);
        Tap(shop->TabButton(3));
        // Stage 3 alone is not enough: the close button must also have reached full opacity before
        // it is tapped.
        ASSERT_TRUE(
            WaitFor([&] { return shop->HintStage() == 3 && shop->CloseButton()->getOpacity() == 255; }));
        D().advance(0.5);
        Tap(shop->CloseButton());
    }
    void FinishDaily() {
        Purchase* daily = Top<Purchase>();
        ASSERT_NE(daily, nullptr);
        const daily::Nodes& n = daily->DailyNodes();
        // The daily reward is shown by the same Purchase class, with stages 4 to 6. At 4 there is
        // a reward to claim, by the marker and then the button; at 6 only closing is left, so both
        // starts are accepted.
        ASSERT_TRUE(WaitFor([&] { return daily->HintStage() == 4 || daily->HintStage() == 6; }));
        if (daily->HintStage() == 4) {
            D().advance(0.3);
            Tap(n.claimMarker);
            ASSERT_TRUE(WaitFor([&] { return daily->HintStage() == 5; }));
            D().advance(0.3);
            Tap(n.claimButton);
            ASSERT_TRUE(WaitFor([&] { return daily->HintStage() == 6; }));
        }
        ASSERT_TRUE(WaitFor([&] { return daily->CloseButton()->getOpacity() == 255; }));
        D().advance(0.3);
        Tap(daily->CloseButton());
    }
    void FinishSpin() {
        SpinView* view = Top<SpinView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitFor([&] { return view->hintStage == 1; }));
        D().advance(0.3);
        // Scripts the draw from 1 to 8 as 3, so the prize does not depend on chance. It has to be
        // in place before the tap that starts the spin.
        engine::RandomGenerator::getInstance().scriptInt(1, 8, {3});
        Tap(view->spinButton);
        // The close button becomes usable only after the wheel has finished, hence the longer
        // limit.
        ASSERT_TRUE(
            WaitFor([&] { return view->hintStage == 2 && view->closeButton->getOpacity() == 255; }, 15.0));
        D().advance(0.3);
        Tap(view->closeButton);
    }
    void FinishUpgrade() {
        Upgrade* screen = Top<Upgrade>();
        ASSERT_NE(screen, nullptr);
        // The screen tells which touch its tutorial waits for. The order is the first food item,
        // the upgrade button, then close, and each tap is held back until its code is the expected
        // one.
        ASSERT_TRUE(WaitFor([&] { return screen->ExpectedTouchCode() == Upgrade::kCodeFirstFood; }));
        D().advance(0.3);
        Tap(screen->Item(upgrade::kFoodTab, 1));
        ASSERT_TRUE(WaitFor([&] { return screen->ExpectedTouchCode() == Upgrade::kCodeUpgrade; }));
        D().advance(0.5);
        Tap(screen->UpgradeButton());
        ASSERT_TRUE(WaitFor([&] { return screen->ExpectedTouchCode() == Upgrade::kCodeClose; }));
        D().advance(0.5);
        Tap(screen->CloseButton());
    }

    // Finishes the side-button hint the map shows, by its tap-catcher and the pushed screen.
    void FinishSideHint(LevelScreen* map) {
        ASSERT_TRUE(WaitFor([&] { return map->hintKind != LevelScreen::NoHint; }));
        D().advance(0.3);
        // Read before the tap, so that the choices below do not depend on what answering the hint
        // does to the field.
        const int kind = map->hintKind;
        Tap(map->hintTapCatcher);
        // The shop and the daily reward both open a Purchase, so the screen's name cannot tell
        // them apart; the kind picks the right steps below.
        const char* screen = kind == LevelScreen::SpinHint ? "SpinView" : "Purchase";
        ASSERT_TRUE(WaitFor([&] { return TopName() == screen && !D().director()->isInTransition(); }));
        D().advance(0.2);
        if (kind == LevelScreen::ShopHint) FinishShop();
        if (kind == LevelScreen::DailyHint) FinishDaily();
        if (kind == LevelScreen::SpinHint) FinishSpin();
        // The hint's screen is pushed over the map, so the very same map object must come back,
        // and unlocked.
        ASSERT_EQ(WaitForMap(), map);
        EXPECT_FALSE(map->touchLock);
    }

    // Plays the level the play popup shows and comes back to the map through the level-complete
    // popup's Next.
    void PlayFromPopup(PopupManager* popups, int level) {
        // Tapping Play while the popup is still moving in would be too early. LEVEL must already
        // be the wanted level, as the kitchen starts from it.
        ASSERT_TRUE(WaitFor([&] { return popups->PlayPopup()->getTag() == PopupTagState::Open; }));
        ASSERT_EQ(LEVEL, level);
        Tap(popups->playPopupPlayButton);
        ASSERT_TRUE(WaitFor([&] { return session_->kitchen() != nullptr; }));
        D().advance(0.6);
        ScriptedPlayer player(*session_);
        const PlayResult result = player.Play(900.0);
        ASSERT_EQ(result.outcome, Outcome::Won)
            << OutcomeName(result.outcome) << " " << result.progress << "/" << result.target;
        // This is the kitchen's own popup layer; the popups argument belongs to the map that was
        // left behind.
        PopupManager* kitchenPopups = session_->kitchen()->popupLayer;
        ASSERT_TRUE(
            WaitFor([&] { return kitchenPopups->LevelCompletePopup()->getTag() == PopupTagState::Open; }));
        Tap(engine::testkit::findNth(kitchenPopups->LevelCompletePopup(),
                                     engine::testkit::byImage("CMN_LC_Next.png")));
    }

    std::unique_ptr<KitchenSession> session_;
};

TEST_F(HintsJourneyTest, LevelsOneToEightMeetEveryHintInTheOrderTheKeysBringThem) {
    // Loading screen, main menu, truck page, the first kitchen's level page.
    ASSERT_TRUE(WaitFor([&] { return TopName() == "MainScreen" && !D().director()->isInTransition(); }, 8.0));
    D().advance(1.5);
    Tap(Top<MainScreen>()->tapSprite[MainScreen::Play]);
    LevelScreen* map = WaitForMap();
    ASSERT_NE(map, nullptr);
    Tap(map->trucks[0].tapArea);
    // The truck page and the level page are both LevelScreen, so the name alone would match the
    // old page at once. Only a different pointer shows that the new page has arrived.
    ASSERT_TRUE(WaitFor([&] { return TopName() == "LevelScreen" && Top<LevelScreen>() != map; }));
    map = WaitForMap();

    std::vector<std::string> met;
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        ASSERT_NE(map, nullptr);
        // Each turn starts with the levels before it won: at level 5 the map must count 4. A level
        // that was won but not recorded is caught here.
        ASSERT_EQ(map->levelsDone, level - 1);
        // At most one side-button hint is met in a turn, each at its own key count and only while
        // its key is unsaved. It is finished before the level is chosen, because the map stays
        // locked until then.
        if (!Saved("HINT_SHOP") && map->totalKeys == 1) {
            met.push_back("shop");
            FinishSideHint(map);
            EXPECT_TRUE(Saved("HINT_SHOP"));
        } else if (!Saved("HINT_DAILY") && map->totalKeys == 2) {
            met.push_back("daily reward");
            FinishSideHint(map);
            EXPECT_TRUE(Saved("HINT_DAILY"));
        } else if (!Saved("HINT_SPIN") && map->totalKeys == 3) {
            met.push_back("lucky spin");
            FinishSideHint(map);
            EXPECT_TRUE(Saved("HINT_SPIN"));
        }

        // From level 6 on the player needs the kitchen upgraded once (as in the kitchen's own sweep);
        // what the upgrade screen sells is not the subject here, so the levels are saved directly.
        if (level == 6) {
            // The loops stop at 1, so an item that is already upgraded is left as it is.
            for (int item = 1; item <= 3; ++item)
                while (Storage::GetUpgradeAppValue(item) < 1) Storage::UpgradeAppValue(item);
            for (int item = 1; item <= 7; ++item)
                while (Storage::GetUpgradeFoodValue(item) < 1) Storage::UpgradeFoodValue(item);
        }

        PopupManager* popups = map->popupLayer;
        // For both tutorials the map opens the play popup by itself, so these branches tap no
        // level button. Only the last branch has to open the popup.
        if (HINT_UPGRADE_SHOW) {
            met.push_back("upgrade");
            ASSERT_EQ(level, 5);
            ASSERT_TRUE(WaitFor([&] { return popups->PlayPopup()->getTag() == PopupTagState::Open; }));
            D().advance(0.5);
            Tap(popups->playPopupUpgradeButton);
            ASSERT_TRUE(WaitFor([&] { return TopName() == "Upgrade"; }));
            D().advance(0.3);
            FinishUpgrade();
            ASSERT_EQ(WaitForMap(), map);
            EXPECT_TRUE(Saved("HINT_UPGRADE"));
            // Full opacity shows that Play is free again; during the tutorial it was set aside.
            ASSERT_EQ(popups->playPopupPlayButton->getOpacity(), 255);
        } else if (HINT_BOOSTER_SHOW) {
            met.push_back("booster");
            ASSERT_EQ(level, 8);
            ASSERT_TRUE(WaitFor([&] { return popups->PlayPopup()->getTag() == PopupTagState::Open; }));
            D().advance(0.5);
            // The first booster sits in slot 0. Play stays set aside until its icon has been
            // tapped.
            Tap(popups->PlaySlot(0).icon);
            ASSERT_TRUE(WaitFor([&] { return popups->playPopupPlayButton->getOpacity() == 255; }));
            D().advance(0.3);
        } else {
            ASSERT_FALSE(map->touchLock);
            // The buttons count from zero, so level 4 is at index 3. A locked map would ignore the
            // tap, hence the check before it.
            engine::Button* button = map->levelButtons[static_cast<std::size_t>(level - 1)];
            Tap(button);
        }
        PlayFromPopup(popups, level);
        if (level == 8) {
            // Checked only after the level was played, because the booster's key is saved when
            // Play is pressed and not when the slot is chosen.
            EXPECT_TRUE(Saved("HINT_BOOST1"));
        }
        // Also done after level 8, so that the checks below see the map with the last win counted.
        map = WaitForMap();
    }
    // Comparing the whole list also catches a hint that was missed or came twice.
    EXPECT_EQ(met, (std::vector<std::string>{"shop", "daily reward", "lucky spin", "upgrade", "booster"}));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->levelsDone, 8);
    // Nothing is due any more: the map is the player's.
    D().advance(1.0);
    // The second that has just passed gives a late hint time to lock the map.
    EXPECT_FALSE(map->touchLock);
    EXPECT_EQ(map->hintKind, LevelScreen::NoHint);
}

} // namespace
