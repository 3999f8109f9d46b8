#pragma once

#include "engine/core/Action.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"
#include "kitchens/TutorialScript.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Label;
class ProgressTimer;
class SkeletonNode;
class Sprite;
class Touch;
} // namespace engine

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

// Station states held in node tags.
namespace StationState {
enum Value : int { Idle = 0, Cooking = 11, Ready = 12, Burnt = 13, Handing = 14 };
} // namespace StationState
namespace PlateState {
enum Value : int { Empty = 21, Full = 22, Incoming = 23 };
} // namespace PlateState

// Seconds a station takes at appliance level 0..3.
inline constexpr float MakingTimeTable[4] = {5.0f, 4.0f, 3.0f, 2.0f};
// Seconds a ready item waits before it burns.
inline constexpr float kBurnSeconds = 15.0f;

// The skeleton every kitchen scene is built on: level read and start boosters, the four places and
// the character cycle, spawning and replacements, the HUD and timer, the end test through the popup
// layer, the failure panel and second chance, pause and resume, serving and scoring, the in-level
// boosters, the double-tap dustbin and the tutorial gate. A kitchen adds its stations through the
// hooks below. Members are plain fields (the scene's state is read by the HUD, the tests and tools).
class KitchenBase : public engine::Layer {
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
    // The start calls: `count` customers on the action runner, each after `before` seconds and
    // followed by `after` seconds (the customer extension's three use 1 s and 1 s).
    void CallCustomers(int count, float before = 3.0f, float after = 0.5f);

    // ---- Level flow -------------------------------------------------------------------------------
    void Timer(float dt);
    void CheckTargetComplete();
    void PuaseThisLayer();
    void ResumeThisLayer();
    void CheckForResume(float dt);
    // The progress counter of the level's type.
    int Progress() const;
    bool IsTutorialLevel() const;
    // A tutorial level's start: tutorial mode, the first customer and the replacements owed (none
    // on the traits' levels without spawns, else 3).
    void StartLesson();

    // ---- Serving and scoring ----------------------------------------------------------------------
    int GetFoodCustomer(int dishId) const;
    Customer* CustomerBySerial(int serial) const;
    int GetItemCoin(int serial, int dishId) const;
    void CoinEffect(int serial, int dishId);
    void ReceiveEffect(int serial, int unused);
    void Check_Combo();
    int CheckCupCake() const;
    void GiveCupCake(int serial);
    void CheckAutoServe();
    void CheckDelete(int kind, int index);

    // ---- Tutorial gate ----------------------------------------------------------------------------
    bool CanTouch(int code);
    void IntroPosition(int side);
    // Puts the panel (text, spotlight, optional pointer, awaited code) on screen for one step.
    // `pointer` at ParkPosition means none; `code` 0 keeps the no-step value.
    void ShowStep(const std::string& text, engine::Vec2 spotlight, engine::Vec2 pointer, int code, int side);
    void ParkIntro();
    // The tutorial step driver. A kitchen keeps its tutorials as scripts (TutorialScript.h): the
    // script of the level is the first one listing it, and a step is its first row for the step
    // number on this level.
    const TutorialScript* ScriptOf(std::span<const TutorialScript> scripts) const;
    // Shows the step through ShowStep; false (nothing changes) when the level has no such step.
    bool ShowScriptStep(std::span<const TutorialScript> scripts, int step);
    // The step pointer. The default is the shared pulsing hint pointer, a child of the layer tagged
    // 101: parking removes every direct child with that tag, and placing it at ParkPosition keeps a
    // pointer already shown. A kitchen with its own pointer sprite (or with station nodes tagged 101
    // directly under the layer) overrides both.
    virtual void ParkStepPointer();
    virtual void PlaceStepPointer(engine::Vec2 at);

    // ---- Hooks a kitchen implements ---------------------------------------------------------------
    virtual void BuildStations() = 0;
    // Starts the level's tutorial; false when the level starts normally.
    virtual bool StartTutorial() { return false; }
    virtual void ShowIndication(int step) { (void)step; }
    // The TouchCode whose tap ends tutorial mode on the level; 0 when no tap ends it.
    virtual int LastTutorialCode() const { return 0; }
    // The second tap of a double tap on a station of `kind` (CheckDelete): runs the dustbin row of
    // the kind, and after a throw the NoDustbin panel and OnDustbinUsed.
    void ThrowToDustbin(int kind, int index);
    // Food of a dustbin row went into the dustbin (after DustbinUsed).
    virtual void OnDustbinUsed() {}
    virtual void EmptyBurntStations() {}
    // A tap tested before the touch lock (the first kitchen's booster-food demo); true when taken.
    virtual bool PreLockTouch() { return false; }
    virtual void OnLevelEnd() {}
    // A customer reached its place (`replacement`: called by RepeatCustomer), after the skeleton's
    // own tutorial steps for arrivals.
    virtual void OnCustomerArrived(Customer* customer, bool replacement) {
        (void)customer;
        (void)replacement;
    }
    // A cupcake was spent on customer `serial` (the count is already lowered and the cake flying).
    virtual void OnCupcakeGiven(int serial) { (void)serial; }
    // An auto-serve was spent (the count is already lowered and the order served).
    virtual void OnAutoServeUsed() {}
    virtual void AfterBuild() {}
    // The level 3 hint of the first kitchen: its awaited tap passes the gate again and again.
    virtual bool GateKeepsStep() const { return false; }

    // ---- Shared effects ---------------------------------------------------------------------------
    // The hand-over: the copy (already a child of the layer at z 6) jumps onto the customer's first
    // dish icon over 0.3 s scaling to `endScale`; 0.05 s after landing the customer receives the
    // dish, it is paid and `landed` resets the station.
    void HandOver(engine::Node* copy, int serial, int dishId, float endScale, std::function<void()> landed);
    // The copy jumps to the dustbin point; 0.05 s after landing `landed` runs and the copy goes.
    void FlyToDustbin(engine::Node* copy, engine::Vec2 target, float duration, float height, float endScale,
                      std::function<void()> landed);
    enum class FailureKind { BurntFood, LostCustomer, Dustbin };
    // Breaks the level's extra rule: pause, spotlight on the culprit, "Tap to continue" after 3 s.
    void RaiseFailurePanel(engine::Vec2 spotlightAt, bool panelRight, const std::string& text);
    // Food went into the dustbin: on a NoDustbin level the failure panel over the dustbin.
    void DustbinUsed();
    // A dustbin row, registered beside the `dustbin` sprite: what a double tap on a station of
    // `kind` throws away. `thrown` gets the station's index and says whether food went in.
    void OnDustbin(int kind, std::function<bool(int index)> thrown);
    // Runs `callback` after `seconds` on the action runner (paused with the kitchen).
    void After(float seconds, std::function<void()> callback);
    // Runs `callback` after `seconds` on the runner that is never paused.
    void AfterUnpaused(float seconds, std::function<void()> callback);
    // The press pulse from the node's own scale: down to `down` of it and elastic back, then `then`.
    static void PulseFromScale(engine::Node* node, float down, std::function<void()> then = {});
    // A station nobody takes from wobbles: the press pulse down to `down`, back to `back` over 0.5 s.
    static void Wobble(engine::Node* node, float down, float back);
    static void ShowBriefly(engine::Node* node, float seconds);
    static void PlaySound(const std::string& file);
    static int PlaySoundHandle(const std::string& file, bool loop = false);
    static void StopSound(int handle);
    // Making time of an appliance level under the boosters and tutorial mode.
    static float MakingTime(int applianceLevel);
    // The making time of the kitchen's appliance 1..5 at its saved upgrade level.
    static float ApplianceMakingTime(int appliance);
    // How many stations the kitchen's appliance 1..5 has: one more than its saved upgrade level, at
    // most `most`.
    static int StationCount(int appliance, int most = 3);
    static bool Hit(const engine::Node* node, const engine::Vec2& layerPoint);
    // The point of a node (in any parent) in this layer's coordinates.
    engine::Vec2 ToLayer(const engine::Node* node, engine::Vec2 local) const;
    void RegisterPausable(engine::Node* node) { pausable.push_back(node); }
    // The first of stations 1..count (a node, or a struct with its `node`) tagged `tag`; 0 for none.
    template <class Stations> static int FirstTagged(const Stations& stations, int count, int tag) {
        for (int i = 1; i <= count; ++i) {
            const auto& station = stations[static_cast<std::size_t>(i)];
            int stationTag = 0;
            if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(station)>>)
                stationTag = station->getTag();
            else
                stationTag = station.node->getTag();
            if (stationTag == tag) return i;
        }
        return 0;
    }

    // ---- Touch ------------------------------------------------------------------------------------
    // Where a tap lands once the failure panel, PreLockTouch and the touch lock let it through: the
    // HUD buttons (one chain; a button hit ends the touch), then the kitchen's stations, a group per
    // station kind in the kitchen's own StationTap order. Taps test the layer point (Space::Local).
    enum TouchRoute : int { HudRoute = 0, StationRoute = 1 };
    taps::Table touches{this};
    // The station route's group at `order`.
    taps::Group& Stations(int order) { return touches.Slot(StationRoute).Slot(order); }

    // ---- State ------------------------------------------------------------------------------------
    const KitchenTraits& traits;
    int level = 0;

    engine::Sprite* actionRunner = nullptr;
    engine::Node* unpausedRunner = nullptr;
    PopupManager* popupLayer = nullptr;
    bool touchLock = false;

    std::vector<Customer*> customers;
    std::vector<bool> exitCounted;
    int calledCount = 0;
    std::array<int, 9> characterOrder{};
    int characterCursor = 0;
    std::array<engine::Vec2, 5> placePosition{};
    std::array<bool, 5> placeTaken{};
    int totalCustomers = 0;
    int customersLeft = 0;
    int pendingSpawns = 0;
    bool spawnLock = false;

    int levelTarget = 0;
    int levelType = 0;
    int levelCoins = 0;
    int dishesServed = 0;
    int likeCount = 0;
    int comboCount = 0;
    bool comboRunning = false;
    int timeLeft = 0;
    bool isTimed = false;
    bool timeUp = false;
    bool customersOver = false;
    bool endPending = false;
    bool levelEnded = false;

    bool NoBurntFood = false;
    bool NoLostCustomer = false;
    bool NoDustbin = false;
    int lostCustomerSerial = 0;

    engine::Sprite* dustbin = nullptr; // the kitchen builds it
    bool binEnabled = false;
    int binTapKind = 0;
    int binTapCount = 0;
    std::array<int, 3> binTapIndex{};
    double binFirstTapTime = 0.0;

    int expectedTouchCode = 0;
    int failureState = 0;

    // HUD.
    engine::Sprite* hudPanel = nullptr;
    engine::Sprite* targetIcon = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Sprite* customerIcon = nullptr;
    engine::Label* customersLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Sprite* extraTargetIcon = nullptr;
    engine::Label* comboLabel = nullptr;
    engine::ProgressTimer* comboBar = nullptr;
    engine::Sprite* pauseButton = nullptr;
    engine::Sprite* restartButton = nullptr;
    engine::Sprite* cupcakeButton = nullptr;
    engine::Sprite* autoServeButton = nullptr;
    engine::Label* cupcakeCount = nullptr;
    engine::Label* autoServeCount = nullptr;
    engine::Sprite* cupcakeLock = nullptr;
    engine::Sprite* autoServeLock = nullptr;
    std::array<engine::Sprite*, 3> boosterIndicator{};

    // Intro panel.
    engine::Sprite* spotlight = nullptr;
    engine::Sprite* introPanel = nullptr;
    engine::Label* introText = nullptr;
    engine::SkeletonNode* guide = nullptr;
    engine::Label* continueLabel = nullptr;

protected:
    bool OnTouchBegan(engine::Touch& touch);
    void BuildHud();
    void BuildIntroPanel();
    void StartBoosterIndicator(int index);
    void UpdateProgressHud();
    void SetBoosterLabel(engine::Label* label, int count);
    void TapCupcake();
    void TapAutoServe();
    void OpenShopForBoosters();
    void SeatCustomer(bool replacement);
    void CustomerArrived(Customer* customer, bool replacement);
    void CountExit(std::size_t index);
    void StartEndTest();
    void RaiseLostCustomer(Customer* customer);

    struct DustbinRow {
        int kind = 0;
        std::function<bool(int index)> thrown;
    };
    std::vector<DustbinRow> dustbinRows;
    std::vector<engine::Node*> pausable;
    engine::ActionPtr comboAction;
    engine::ActionPtr binReset;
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
