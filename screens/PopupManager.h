#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/Deliveries.h"
#include "foundation/TapRoutes.h"
#include "screens/PopupExtension.h"
#include "screens/PopupLevelComplete.h"
#include "screens/PopupLevelFailed.h"
#include "screens/PopupLives.h"
#include "screens/PopupPause.h"
#include "screens/PopupPlay.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class ProgressTimer;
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

// The shared popup layer: every dialog of the game except the shop's, the upgrade screen's and the
// level map's locked-truck popup. A scene that needs dialogs creates one, adds it at z-order 10 and
// keeps it as its `popupLayer`.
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
// their opacity is 255.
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
    static constexpr int kAchievementRows = 4;
    static constexpr int kAchievementTiers = 3;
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
    engine::Sprite* PausePopup() const { return pausePopup; }
    engine::Sprite* QuitPopup() const { return quitPopup; }
    engine::Sprite* TimePopup() const { return timePopup; }
    engine::Sprite* CustomerPopup() const { return customerPopup; }
    engine::Sprite* SecondChancePopup() const { return secondChancePopup; }
    engine::Sprite* NoJobPopup() const { return noJobPopup; }
    engine::Sprite* SettingsPopup() const { return settingsPopup; }
    engine::Sprite* AchievementsPopup() const { return achievementsPopup; }
    engine::Sprite* AchievementsClose() const { return achievementsClose; }
    engine::ScrollView* AchievementsList() const { return achievementsList; }
    engine::Sprite* Spotlight() const { return spotlight; }
    float PopupScale() const { return popupScale; }

    // One booster slot of the play or pause popup.
    using BoosterSlot = popup::BoosterSlot;
    const BoosterSlot& PlaySlot(int index) const { return play.slots[index]; }
    const BoosterSlot& PauseSlot(int index) const { return pauseSlots[index]; }

    // One achievement row of the popup (index 0 is row 1).
    struct AchievementRow {
        engine::Sprite* panel = nullptr;
        engine::Label* title = nullptr;
        engine::Sprite* progressGroup = nullptr; // holds the bar and its label
        engine::ProgressTimer* bar = nullptr;
        engine::Label* progressLabel = nullptr;
        engine::Sprite* rewardIcon = nullptr;
        engine::Label* rewardLabel = nullptr;
        engine::Button* claimButton = nullptr;
    };
    const AchievementRow& AchievementRowAt(int index) const { return achievementRows[index]; }
    // The row the claiming tutorial points at (1..4), 0 while it does not run on this layer.
    int AchievementTutorialRow() const { return achievementHintRow; }

    // What the last video asked for here grants (see Deliveries.h); settled by its payment.
    deliveries::Ticket videoTicket = 0;
    // The free-diamonds video's reward (paid by the level map).
    static constexpr int kFreeDiamondsReward = 3;

private:
    friend class popup::Popup;

    // ---- The shared protocol ----------------------------------------------------------------------
    enum class PressSound { None, Click, Close, Toggle };

    // How a panel opens.
    struct Opening {
        bool moveToCentre = true; // the panel goes to (512, 384) first
        bool fadeDimmer = true;   // the dimmer fades in over 0.1 s
        // Without a middle step the tag becomes Open right after the scale; with one, the middle
        // step runs and the tag becomes Open 0.25 s later.
        bool hasMiddleStep = true;
        std::vector<engine::Node*> popIn;  // nodes set to scale 0 and scaled to 1 in the middle step
        float popInDelay = 0.0f;           // wait before the pop-in starts
        std::function<void()> middle;      // runs first in the middle step
        std::function<void()> afterOpened; // runs right after the tag became Open
    };
    void Open(engine::Sprite* panel, Opening opening);
    // The dimmer waits 0.2 s and fades out; the panel scales away and then runs `endStep`.
    void Close(engine::Sprite* panel, std::function<void()> endStep, bool fadeDimmer = true);
    // Straight to another popup: the panel is parked at once; the dimmer is left alone.
    void FadeDimmerIn();
    void FadeDimmerOut();
    // Press sound, Busy tag (when `busy`), press pulse on the button, then the action.
    void Press(engine::Sprite* panel, engine::Node* button, PressSound sound, bool busy,
               std::function<void()> action);

    // ---- Where taps land (order: popup::RouteOrder) -------------------------------------------------
    enum PauseGroup { PauseButtons, PauseSlots };
    // The route of a popup, tested while `panel` is Open.
    taps::Route& PanelRoute(popup::RouteOrder order, engine::Sprite* panel);
    bool OnTouchBegan(engine::Touch& touch);
    taps::Table routes{this};

    // ---- Building ---------------------------------------------------------------------------------
    engine::Sprite* MakePanel(const std::string& image, engine::Vec2 position = {512.0f, 384.0f});
    engine::Label* MakeLabel(engine::Node* parent, const std::string& text, engine::Vec2 pos, float size,
                             engine::Color3B colour, int z = 0);
    engine::Sprite* MakeCloseButton(engine::Sprite* panel, engine::Vec2 pos);
    void AddRays(engine::Sprite* panel);
    void BuildPausePopup();
    void BuildQuitPopup();
    void BuildExtensionPopups();
    void BuildNoJobPopup();
    void BuildNotEnoughPopup();
    void BuildSettingsPopup();
    void BuildEnergyPopup();
    void BuildAchievementsPopup();
    void BuildFreeDiamondsPopup();

    // ---- Pause and quit -----------------------------------------------------------------------------
    void RefreshPauseSlots();
    void TapPauseSlot(int index);
    void ResumeAfterPause();
    void ConfirmQuit();

    // ---- Extensions -------------------------------------------------------------------------------
    struct ExtensionOffer;
    static const ExtensionOffer& OfferOf(PopupType type);
    engine::Sprite* PanelOf(PopupType type) const;
    void ShowOffer(PopupType type);
    void AcceptOffer(PopupType type);
    // Re-opens the extension, second-chance or energy popup that `popupType` names; false for
    // any other value.
    bool ReturnToOrigin();

    // ---- Achievements ------------------------------------------------------------------------------
    void StartAchievementTutorial();
    void ClaimAchievement(int row);
    void CloseAchievements();
    // 1..4 for a claim button of this layer, 0 for anything else.
    int AchievementRowOf(const engine::Button* button) const;

    // ---- Lives, not-enough, settings, free diamonds ------------------------------------------------
    using AudioToggles = popup::AudioToggles;
    AudioToggles MakeToggles(engine::Sprite* panel, engine::Vec2 soundBack, engine::Vec2 soundIcon,
                             engine::Vec2 musicBack, engine::Vec2 musicIcon);
    static void ShowToggleImages(const AudioToggles& toggles);
    void AddToggleTaps(taps::Group& group, const AudioToggles& toggles);
    void RefillLives();
    void PayVideoLife();
    void LivesFull();
    void OpenShopFromNotEnough();
    void CloseNotEnough();

    // ---- State ------------------------------------------------------------------------------------
    float popupScale = 1.1f;
    bool pauseBoosterTapBusy = false;
    // A rewarded video this layer asked for and has not paid yet.
    bool videoRequested = false;
    // Asks for a rewarded video that grants `grant`.
    void RequestVideo(deliveries::Grant grant);

    popup::PlayPopup play{*this};
    popup::LevelCompletePopup levelComplete{*this};
    popup::LevelFailedPopup levelFailed{*this};

    engine::Sprite* spotlight = nullptr;

    engine::Sprite* pausePopup = nullptr;
    engine::Sprite* quitPopup = nullptr;
    engine::Sprite* timePopup = nullptr;
    engine::Sprite* customerPopup = nullptr;
    engine::Sprite* secondChancePopup = nullptr;
    engine::Sprite* noJobPopup = nullptr;
    engine::Sprite* settingsPopup = nullptr;
    engine::Sprite* achievementsPopup = nullptr;
    engine::Sprite* achievementsClose = nullptr;
    engine::ScrollView* achievementsList = nullptr;
    std::array<AchievementRow, kAchievementRows> achievementRows{};
    // Runs the delayed steps of a claim; never stopped by the popups' own actions.
    engine::Node* achievementRunner = nullptr;
    int achievementHintRow = 0;
    std::array<bool, kAchievementRows> achievementClaimPending{};

    // Pause and quit.
    popup::PauseNodes pauseNodes;
    std::array<BoosterSlot, 3> pauseSlots{};
    popup::QuitNodes quitNodes;

    // Extensions: time, customer, second chance.
    popup::OfferNodes timeNodes, customerNodes, secondChanceNodes;
    popup::OfferNodes& NodesOf(PopupType type);

    // No-job, not-enough, settings, energy, free diamonds.
    popup::NoJobNodes noJobNodes;
    popup::NotEnoughNodes notEnoughNodes;
    popup::SettingsNodes settingsNodes;
    popup::EnergyNodes energyNodes;
    popup::FreeDiamondsNodes freeDiamondsNodes;
};
