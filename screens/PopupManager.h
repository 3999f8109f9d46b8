#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/Deliveries.h"
#include "foundation/TapRoutes.h"
#include "screens/PopupAchievements.h"
#include "screens/PopupEnergy.h"
#include "screens/PopupExtension.h"
#include "screens/PopupFreeDiamonds.h"
#include "screens/PopupLevelComplete.h"
#include "screens/PopupLevelFailed.h"
#include "screens/PopupNoJob.h"
#include "screens/PopupNotEnough.h"
#include "screens/PopupPause.h"
#include "screens/PopupPlay.h"
#include "screens/PopupQuit.h"
#include "screens/PopupSettings.h"

#include <array>
#include <string>

namespace engine {
class Button;
class Label;
class ScrollView;
class Sprite;
class Touch;
enum class TouchEventType;
} // namespace engine

// The flow the popup layer is waiting on (PopupManager::popupType).
enum class PopupType : int {
    None = 0,
    CustomerExtension = 1,
    TimeExtension = 2,
    Energy = 3,
    SecondChance = 4,
    LevelComplete = 5,
    FreeDiamonds = 6,
};

// The node tag of every popup panel.
namespace PopupTagState {
enum Value : int {
    Closed = 0, // built, or closed by a closing sequence
    Open = 1,   // opened: only now are its buttons tested
    Busy = 2,   // a button was pressed; its action closes, hands over, or opens it again
};
} // namespace PopupTagState

// What a button's opacity means to the popup layer: it acts only at Live.
namespace OpacityState {
enum Value : int {
    Live = 255,
    Used = 254,     // used up or not live; on the energy and not-enough panels: a one-shot signal
    SetAside = 253, // set aside by the booster tutorial
    Inert = 200,    // shown faded and inert
    Hidden = 0,
};
} // namespace OpacityState

// The boosters a kitchen may start with, in slot order.
namespace BoosterSlotIndex {
enum Value : int { NoBurn = 0, InstaCook = 1, DoubleCoin = 2, Count = 3 };
} // namespace BoosterSlotIndex

// pauseBoosterState values per slot.
namespace PauseBoosterState {
enum Value : int {
    NotChosen = 0, // not chosen in this pause
    Chosen = 1,    // chosen in the pause popup, not yet spent
    Spent = 2,     // spent when play resumed
    Shown = 3,     // the kitchen has shown the booster's indicator
};
} // namespace PauseBoosterState

// The shared popup layer, a thin front over the popups (one class each, screens/Popup*.h): every dialog of
// the game except the shop's, the upgrade screen's and the level map's locked-truck popup. A scene that needs
// dialogs creates one, adds it at z-order 10 and keeps it as its `popupLayer`.
//
// The layer never calls its owner. Owners open popups through the Show operations and read a few
// public members: `popupOpen` (the level map and main menu keep their own touches locked while it is
// set), `popupType`, `levelProgress` (a kitchen writes it before an extension or second chance),
// `pauseBoosterState` (a kitchen turns a 2 into a 3 when it shows the booster), the opacity 254
// signals on `energyPopup` (lives changed) and `notEnoughPopup` (closed), and `IS_PAUSE`, which the
// layer clears when play may resume. The layer changes scenes itself (kitchen, loading screen, level
// map, pushed shop and upgrade screen).
//
// Every panel is built once, hidden at scale 0, and afterwards only refilled, shown and hidden. A
// panel's tag is a PopupTagState; its buttons act only while the tag is Open, and most only while
// their opacity is 255. The steps every popup follows are in PopupProtocol.h.
class PopupManager : public engine::Layer {
public:
    // A new, built layer owned by the autorelease pool; null when the build fails.
    static PopupManager* create();
    // A scene holding only a new popup layer.
    static engine::Scene* createScene();

    PopupManager();
    ~PopupManager() override;
    const char* typeName() const override { return "PopupManager"; }
    bool init() override;
    // Each time the owner scene becomes the running scene again (also after a pushed shop or
    // upgrade screen popped): the booster slots of the play and pause popups show the current
    // counts and choices.
    void onEnter() override;
    // The rewarded-video check.
    void update(float dt) override;

    // ---- Show operations (the caller sets the globals each one reads first) ----------------------
    void ShowPlayPopup();                 // play popup for LEVEL of TRUCKNO; popupOpen = 1
    void ShowLevelComplete(int coins);    // pays coins, 1 diamond, 1 key; popupType 5
    void ShowLevelFailed(int unused = 0); // takes 1 life; shows levelProgress against the target
    void ShowPause();                     // IS_PAUSE = 1
    void ShowQuitPopup();
    void ShowTimePopup();     // popupType 2, IS_PAUSE = 1
    void ShowCustomerPopup(); // popupType 1, IS_PAUSE = 1
    void ShowSecondCPop();    // popupType 4, IS_PAUSE unchanged
    void ShowNoJobPopup();    // for LEVEL; popupOpen = 1
    // kind 1: not enough diamonds; any other kind: not enough coins (the upgrade screen passes 2).
    void ShowNotEnoughPopup(int kind);
    void ShowSettingPopup(); // popupOpen = 1
    void ShowEnergyPop();    // popupType 3
    void ShowFPPop();        // free diamonds; popupType 6, popupOpen = 1
    // The achievements of TRUCKNO; popupOpen = 1. Runs the claiming tutorial on the first opening
    // with something to claim.
    void ShowAchivementPop();

    // The layer's tutorial steps. On the play popup: 1, 3 and 4 put the spotlight and pointer on
    // booster slot 1, 2 and 3 and set Play, Upgrade and the other slots aside (opacity 253); 2 puts
    // them on Play and makes Play live again. On the achievements popup: 5 points at the claim
    // button of the row the claiming tutorial waits on (the list takes touches again once the
    // spotlight has popped), 6 at the close button (live again once the spotlight has popped).
    // Other steps do nothing.
    void ShowIndication(int step);

    // ---- Achievements ------------------------------------------------------------------------------
    // Four rows per kitchen, three tiers each; a claim pays tier + 1 diamonds and raises the tier,
    // and a tier of 3 (or more) is a finished row. Tiers are saved per kitchen: "Achivement<row>" in
    // the first, "T<truck>Achivement<row>" in the others; the counters are Storage's.
    // Refreshes the four rows of TRUCKNO and anyAchievementClaimable.
    void UpdateAchivement();
    // The row's target at its current tier for TRUCKNO; a finished row gives its last target. 0 for
    // rows and kitchens without achievements.
    static int GetAchivementTarget(int row);
    // The row's title naming GetAchivementTarget(row); empty without achievements.
    static std::string GetAchivementTitle(int row);
    // The saved tier of a row of TRUCKNO (0..3; bad values read as 0, anything above 3 as 3), and
    // the key it is saved under.
    static int GetAchivementTier(int row);
    static std::string AchivementTierKey(int row);
    // The claim buttons' handler: acts on the ended phase of a live claim button only.
    void AchiveButtonClicked(engine::Button* sender, engine::TouchEventType type);

    // Boosters owned for a slot: 1 no-burn, 2 instant cook, any other value double coins.
    int GetBoosterAvailiable(int slot) const;

    // ---- Members owners read or write -------------------------------------------------------------
    bool popupOpen = false;
    PopupType popupType = PopupType::None;
    int levelProgress = 0;
    std::array<int, BoosterSlotIndex::Count> pauseBoosterState{};
    bool anyAchievementClaimable = false;

    engine::Sprite* energyPopup = nullptr;
    engine::Sprite* energyVideoButton = nullptr;
    engine::Sprite* energyRefillButton = nullptr;
    engine::Label* energyTimerLabel = nullptr;
    engine::Sprite* notEnoughPopup = nullptr;
    engine::Sprite* freeDiamondsPopup = nullptr;
    engine::Sprite* popupDimmer = nullptr;
    engine::Sprite* playPopupPlayButton = nullptr;
    engine::Sprite* playPopupUpgradeButton = nullptr;

    // ---- Read-only views for tests and tools -------------------------------------------------------
    engine::Sprite* PlayPopup() const { return play.Panel(); }
    engine::Sprite* LevelCompletePopup() const { return levelComplete.Panel(); }
    engine::Sprite* LevelFailedPopup() const { return levelFailed.Panel(); }
    engine::Sprite* PausePopup() const { return pause.Panel(); }
    engine::Sprite* QuitPopup() const { return quit.Panel(); }
    engine::Sprite* TimePopup() const { return timeOffer.Panel(); }
    engine::Sprite* CustomerPopup() const { return customerOffer.Panel(); }
    engine::Sprite* SecondChancePopup() const { return secondChanceOffer.Panel(); }
    engine::Sprite* NoJobPopup() const { return noJob.Panel(); }
    engine::Sprite* SettingsPopup() const { return settings.Panel(); }
    engine::Sprite* AchievementsPopup() const { return achievements.Panel(); }
    engine::Sprite* AchievementsClose() const { return achievements.close; }
    engine::ScrollView* AchievementsList() const { return achievements.list; }
    engine::Sprite* Spotlight() const { return spotlight; }
    float PopupScale() const { return popupScale; }

    // One booster slot of the play or pause popup.
    using BoosterSlot = popup::BoosterSlot;
    const BoosterSlot& PlaySlot(int index) const { return play.slots[index]; }
    const BoosterSlot& PauseSlot(int index) const { return pause.slots[index]; }

    // One achievement row of the popup (index 0 is row 1).
    using AchievementRow = popup::AchievementRow;
    const AchievementRow& AchievementRowAt(int index) const { return achievements.rows[index]; }
    // The row the claiming tutorial points at (1..4), 0 while it does not run on this layer.
    int AchievementTutorialRow() const { return achievements.hintRow; }

    // What the last video asked for here grants (see Deliveries.h); settled by its payment.
    deliveries::Ticket videoTicket = 0;
    // The free-diamonds video's reward (paid by the level map).
    static constexpr int kFreeDiamondsReward = 3;

private:
    // The protocol's steps reach the layer's dimmer, spotlight, routes and video flag.
    friend class popup::Popup;

    // The touch listener (claims without swallowing) and a keyboard listener that does nothing.
    void AddListeners();
    // Every tap is tested against the world point of the touch's round trip through the layer.
    bool OnTouchBegan(engine::Touch& touch);
    // Builds the popups in drawing order and keeps the nodes owners read.
    void BuildPopups();

    float popupScale = 1.1f;
    // A rewarded video this layer asked for and pays itself (level complete, energy), not paid yet.
    bool videoRequested = false;
    engine::Sprite* spotlight = nullptr;
    // Every touch tests the popups' routes in popup::RouteOrder.
    taps::Table routes{this};

    // The popups, in drawing order: later panels draw above earlier ones.
    popup::PlayPopup play{*this};
    popup::LevelCompletePopup levelComplete{*this};
    popup::LevelFailedPopup levelFailed{*this};
    popup::PausePopup pause{*this};
    popup::QuitPopup quit{*this};
    popup::OfferPopup timeOffer{*this, PopupType::TimeExtension};
    popup::OfferPopup customerOffer{*this, PopupType::CustomerExtension};
    popup::OfferPopup secondChanceOffer{*this, PopupType::SecondChance};
    popup::NoJobPopup noJob{*this};
    popup::NotEnoughPopup notEnough{*this};
    popup::SettingsPopup settings{*this};
    popup::EnergyPopup energy{*this};
    popup::AchievementsPopup achievements{*this};
    popup::FreeDiamondsPopup freeDiamonds{*this};
};
