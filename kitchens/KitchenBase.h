#pragma once

#include "engine/Forward.h"
#include "engine/core/Action.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"
#include "kitchens/CustomerSeats.h"
#include "kitchens/DoubleTapBin.h"
#include "kitchens/IntroPanel.h"
#include "kitchens/KitchenHooks.h"
#include "kitchens/KitchenHud.h"
#include "kitchens/KitchenTools.h"
#include "kitchens/TutorialScript.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

class Customer;
class PopupManager;

// What tells the three kitchens apart beyond their stations: one row per kitchen.
struct KitchenTraits {
    int truck = 1;
    int firstLevel = 1;
    int lastLevel = 20;
    // The background sprite (also the action runner) and its z order in the layer.
    const char* background = "";
    int backgroundZ = -500;
    // Levels that always start with a tutorial script.
    std::vector<int> tutorialLevels;
    // Tutorial levels on which no replacement customers are owed at the start.
    std::vector<int> tutorialLevelsWithoutSpawns;
    // Start calls after the first customer: 1 up to this level, 2 on the next one, else 3.
    int oneStartCallUpTo = 1;
    int twoStartCallsOn = 2;
    // Seconds after a replacement's arrival before the next replacement may walk in.
    float spawnLockSeconds = 0.5f;
    // The dustbin works from this level on.
    int binFromLevel = 1;
    // expectedTouchCode while no tutorial step waits for a tap.
    int noStepCode = TouchCode::BreadIdle;
    // expectedTouchCode from the build until the first tutorial step (no tap matches either value).
    int buildTouchCode = 0;
    // The skeleton counts achievement rows 1 (completed orders) and 2 (start boosters spent).
    bool countsAchievementRows = false;
    // Levels up to this one get the no-burn booster for free.
    int forcedNoBurnUpTo = 0;
    // Which side the dustbin failure panel takes.
    bool noDustbinPanelRight = true;
    // The step shown when the second customer of the kitchen's first level arrives.
    int secondCustomerStep = 4;
    // The in-level boosters unlock from these levels (0: never).
    int cupcakeFromLevel = 0;
    int autoServeFromLevel = 0;
    // TouchCodes the booster buttons pass through the tutorial gate (KitchenDefault: none).
    int cupcakeCode = TouchCode::KitchenDefault;
    int autoServeCode = TouchCode::KitchenDefault;
};

// The traits of kitchen 1..3 (kitchen 1 for anything else).
const KitchenTraits& KitchenTraitsOf(int truck);
// The kitchen whose traits' level range holds `level` (kitchen 1 for a level outside every range).
int KitchenOfLevel(int level);

// Station states held in node tags.
namespace StationState {
enum Value : int { Idle = 0, Cooking = 11, Ready = 12, Burnt = 13, Handing = 14 };
} // namespace StationState
namespace PlateState {
enum Value : int { Empty = 21, Full = 22, Incoming = 23 };
} // namespace PlateState

// The skeleton every kitchen scene is built on: the level read and start boosters, the customers
// and the level flow (KitchenFlow.cpp), serving, scoring and the in-level boosters
// (KitchenServing.cpp), the touch table and the tutorial gate (KitchenTutorial.cpp), pause and the
// failure panel. Its parts hold one job each: the places and characters (`seats`), the HUD
// (`hud`), the intro panel (`intro`), the double-tap dustbin (`bin`), the stateless helpers
// (KitchenTools) and the hooks a kitchen implements (KitchenHooks). Public is what the popup
// layer's protocol, the tests and the tools read; the rest is for the kitchens.
class KitchenBase : public engine::Layer, public KitchenTools, public KitchenHooks {
public:
    explicit KitchenBase(const KitchenTraits& traits);
    ~KitchenBase() override;

    // The build: false when it fails.
    bool init() override;
    void onEnter() override;
    // The per-frame hook (runs paused or not).
    void update(float dt) override;

    // ---- Customers --------------------------------------------------------------------------------
    void CallCustomer();
    void RepeatCustomer();
    // A free place 1..4 drawn uniformly; 0 when every place is taken (callers then call nobody).
    int GetEmptyPlace();
    void AddCustomer();
    Customer* CustomerBySerial(int serial) const;

    // ---- Level flow -------------------------------------------------------------------------------
    void Timer(float dt);
    void CheckTargetComplete();
    void PuaseThisLayer();
    void ResumeThisLayer();
    void CheckForResume(float dt);
    // The progress counter of the level's type.
    int Progress() const;

    // ---- Serving and scoring ----------------------------------------------------------------------
    int GetFoodCustomer(int dishId) const;
    int GetItemCoin(int serial, int dishId) const;
    void CoinEffect(int serial, int dishId);
    void ReceiveEffect(int serial, int unused);
    void Check_Combo();
    int CheckCupCake() const;
    void GiveCupCake(int serial);
    void CheckAutoServe();

    // ---- Dustbin and tutorial gate ----------------------------------------------------------------
    void CheckDelete(int kind, int index);
    // The second tap of a double tap on a station of `kind` (CheckDelete): runs the dustbin row of
    // the kind, and after a throw the NoDustbin panel and OnDustbinUsed.
    void ThrowToDustbin(int kind, int index);
    bool CanTouch(int code);
    void IntroPosition(int side);

    // ---- State ------------------------------------------------------------------------------------
    int level = 0;

    engine::Sprite* actionRunner = nullptr;
    PopupManager* popupLayer = nullptr;
    bool touchLock = false;

    std::vector<Customer*> customers;
    std::vector<bool> exitCounted;
    int calledCount = 0;
    CustomerSeats seats;
    int totalCustomers = 0;
    int customersLeft = 0;
    int pendingSpawns = 0;
    bool spawnLock = false;

    int levelTarget = 0;
    int levelCoins = 0;
    int dishesServed = 0;
    int likeCount = 0;
    int comboCount = 0;
    int timeLeft = 0;
    bool timeUp = false;

    bool NoBurntFood = false;
    bool NoLostCustomer = false;
    bool NoDustbin = false;
    int lostCustomerSerial = 0;

    engine::Sprite* dustbin = nullptr; // the kitchen builds it
    bool binEnabled = false;

    int expectedTouchCode = 0;
    int failureState = 0;

    KitchenHud hud;
    IntroPanel intro;

protected:
    // ---- For the kitchens -------------------------------------------------------------------------
    bool IsTutorialLevel() const;
    // A tutorial level's start: tutorial mode, the first customer and the replacements owed (none
    // on the traits' levels without spawns, else 3).
    void StartLesson();
    // The start calls: `count` customers on the action runner, each after `before` seconds and
    // followed by `after` seconds (the customer extension's three use 1 s and 1 s).
    void CallCustomers(int count, float before = 3.0f, float after = 0.5f);
    // Puts the panel (text, spotlight, optional pointer, awaited code) on screen for one step.
    // `pointer` at ParkPosition means none; `code` 0 keeps the no-step value.
    void ShowStep(const std::string& text, engine::Vec2 spotlight, engine::Vec2 pointer, int code, int side);
    void ParkIntro();
    // The tutorial step driver. A kitchen keeps its tutorials as scripts (TutorialScript.h): the
    // script of the level is the first one listing it (FindScript), and a step is its first row for
    // the step number on this level. Shows the step through ShowStep; false (nothing changes) when
    // the level has no such step.
    bool ShowScriptStep(std::span<const TutorialScript> scripts, int step);
    // The step pointer. The default is the shared pulsing hint pointer, a child of the layer tagged
    // 101: parking removes every direct child with that tag, and placing it at ParkPosition keeps a
    // pointer already shown. A kitchen with its own pointer sprite (or with station nodes tagged 101
    // directly under the layer) overrides both.
    virtual void ParkStepPointer();
    virtual void PlaceStepPointer(engine::Vec2 at);

    // The hand-over: the copy (already a child of the layer at z 6) jumps onto the customer's first
    // dish icon over 0.3 s scaling to `endScale`; 0.05 s after landing the customer receives the
    // dish, it is paid and `landed` resets the station.
    void HandOver(engine::Node* copy, int serial, int dishId, float endScale, std::function<void()> landed);
    // Breaks the level's extra rule: pause, spotlight on the culprit, "Tap to continue" after 3 s.
    void RaiseFailurePanel(engine::Vec2 spotlightAt, bool panelRight, const std::string& text);
    // Food went into the dustbin: on a NoDustbin level the failure panel over the dustbin.
    void DustbinUsed();
    // Runs `callback` after `seconds` on the action runner (paused with the kitchen).
    void After(float seconds, std::function<void()> callback);
    // Runs `callback` after `seconds` on the runner that is never paused.
    void AfterUnpaused(float seconds, std::function<void()> callback);
    // The point of a node (in any parent) in this layer's coordinates.
    engine::Vec2 ToLayer(const engine::Node* node, engine::Vec2 local) const;
    void RegisterPausable(engine::Node* node) { pausable.push_back(node); }

    // ---- Touch ------------------------------------------------------------------------------------
    // Where a tap lands once the failure panel, PreLockTouch and the touch lock let it through: the
    // HUD buttons (one chain; a button hit ends the touch), then the kitchen's stations, a group per
    // station kind in the kitchen's own StationTap order. Taps test the layer point (Space::Local).
    enum TouchRoute : int { HudRoute = 0, StationRoute = 1 };
    taps::Table touches{this};
    // The station route's group at `order`.
    taps::Group& Stations(int order) { return touches.Slot(StationRoute).Slot(order); }

    const KitchenTraits& traits;
    int levelType = 0;
    bool isTimed = false;
    bool customersOver = false;
    bool endPending = false;
    bool levelEnded = false;
    bool comboRunning = false;
    engine::Node* unpausedRunner = nullptr;
    DoubleTapBin bin;

private:
    void ReadLevel();
    void SpendStartBoosters();
    void BuildHud();
    void WireHudTaps();
    void StartLevel();
    bool OnTouchBegan(engine::Touch& touch);
    void TapCupcake();
    void TapAutoServe();
    void OpenShopForBoosters();
    void SeatCustomer(bool replacement);
    void CustomerArrived(Customer* customer, bool replacement);
    void CountExit(std::size_t index);
    void RaiseLostCustomer(Customer* customer);

    std::vector<engine::Node*> pausable;
    bool resumePolling = false;
};

// A new auto-released scene holding the kitchen layer (an empty scene for a null layer).
engine::Scene* KitchenScene(KitchenBase* layer);

// The scene plumbing every kitchen shares, for `class TruckN : public KitchenOf<TruckN, N>`: the
// traits row of kitchen `Truck`, `create` (a new, built layer owned by the autorelease pool; null
// when the build fails) and `createScene` (the scene directory makes kitchens with it).
template <class Kitchen, int Truck> class KitchenOf : public KitchenBase {
public:
    static Kitchen* create() {
        Kitchen* layer = engine::make<Kitchen>();
        if (!layer->init()) return nullptr;
        return layer;
    }
    static engine::Scene* createScene() { return KitchenScene(create()); }

protected:
    KitchenOf() : KitchenBase(KitchenTraitsOf(Truck)) {}
};
