// The kitchen skeleton's traits rows and build: the level read, the start boosters, the scene, the
// HUD and its taps, and the start of the level.
#include "kitchens/KitchenBase.h"
#include "kitchens/KitchenShared.h"

#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Readout.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "screens/PopupManager.h"

#include <algorithm>

using namespace engine;
using kitchenshared::kTimerKey;
using readout::Format;

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A kitchen's levels are the level table's run for it.
int FirstLevelOf(int truck) {
    return LevelManager::GetFirstLevel(truck);
}
// The last level is inclusive, hence the minus one: a run of 20 levels starting at 21 ends at 40.
int LastLevelOf(int truck) {
    return LevelManager::GetFirstLevel(truck) + LevelManager::GetTotalKeyTruck(truck) - 1;
}

} // namespace

// The table is built once, on the first call, so the level ranges are whatever LevelManager
// answers at that moment. The returned reference stays valid for the rest of the program.
const KitchenTraits& KitchenTraitsOf(int truck) {
    static const KitchenTraits kTraits[3] = {
        {.truck = 1,
         .firstLevel = FirstLevelOf(1),
         .lastLevel = LastLevelOf(1),
         .background = "Truck1_BgB.png",
         .tutorialLevels = {1, 4, 7, 10, 12, 15},
         .tutorialLevelsWithoutSpawns = {1},
         .oneStartCallUpTo = 1,
         .twoStartCallsOn = 2,
         .spawnLockSeconds = 0.5f,
         .binFromLevel = 3,
         .noStepCode = TouchCode::BreadIdle,
         .countsAchievementRows = true,
         .forcedNoBurnUpTo = 2,
         .noDustbinPanelRight = true,
         .secondCustomerStep = 4},
        {.truck = 2,
         .firstLevel = FirstLevelOf(2),
         .lastLevel = LastLevelOf(2),
         .background = "T2_BgB.png",
         .tutorialLevels = {21, 24, 28, 32, 38, 42, 48},
         .tutorialLevelsWithoutSpawns = {21, 22, 25},
         .oneStartCallUpTo = 22,
         .twoStartCallsOn = 23,
         .spawnLockSeconds = 1.0f,
         .binFromLevel = 0,
         .noStepCode = TouchCode::Wait,
         .noDustbinPanelRight = false,
         .secondCustomerStep = 6,
         .cupcakeFromLevel = 22,
         .autoServeFromLevel = 25,
         .cupcakeCode = TouchCode::Cupcake,
         .autoServeCode = TouchCode::AutoServe},
        {.truck = 3,
         .firstLevel = FirstLevelOf(3),
         .lastLevel = LastLevelOf(3),
         .background = "T3_BgBck.png",
         .backgroundZ = 0,
         .tutorialLevels = {61, 64, 68, 72, 75, 78, 83, 88},
         .tutorialLevelsWithoutSpawns = {61},
         .oneStartCallUpTo = 62,
         .twoStartCallsOn = 63,
         .spawnLockSeconds = 1.0f,
         .binFromLevel = 0,
         .noStepCode = TouchCode::Wait,
         .buildTouchCode = TouchCode::Wait,
         .noDustbinPanelRight = false,
         .secondCustomerStep = 5,
         .cupcakeFromLevel = 61,
         .autoServeFromLevel = 61,
         .cupcakeCode = TouchCode::Pause,
         .autoServeCode = TouchCode::Pause},
    };
    // Any number outside 1..3 falls back to the first kitchen, which also keeps the index below in
    // range.
    if (truck < 1 || truck > 3) truck = 1;
    return kTraits[truck - 1];
}

// Both ends of a kitchen's range belong to it. A level that no range holds counts as the first
// kitchen's.
int KitchenOfLevel(int level) {
    for (int truck = 1; truck <= 3; ++truck) {
        const KitchenTraits& traits = KitchenTraitsOf(truck);
        if (level >= traits.firstLevel && level <= traits.lastLevel) return truck;
    }
    return 1;
}

Scene* KitchenScene(KitchenBase* layer) {
    return GameScene::create(layer);
}

KitchenBase::KitchenBase(const KitchenTraits& kitchenTraits) : traits(kitchenTraits) {}

KitchenBase::~KitchenBase() = default;

// ---- Build --------------------------------------------------------------------------------------------

bool KitchenBase::init() {
    // The back key does nothing in a kitchen.
    InstallSceneInput(this, [this](Touch& t) { return OnTouchBegan(t); }, {});

    // Comes first because the HUD and the level start below work from the fields it fills.
    ReadLevel();
    SpendStartBoosters();
    ApplyUiScale(this);
    // Has to precede StartLevel, so that the places are free and the characters shuffled before
    // the first customer is called.
    seats.Reset();

    // The background sprite doubles as the node that runs the kitchen's actions.
    actionRunner = Gen.GetSprite(this, 1.0f, traits.background, Vec2(512.0f, 384.0f), traits.backgroundZ);
    unpausedRunner = Node::create();
    unpausedRunner->setPosition(ParkPosition);
    addChild(unpausedRunner);

    BuildStations();
    BuildHud();

    popupLayer = PopupManager::create();
    if (popupLayer == nullptr) return false;
    addChild(popupLayer, 10);

    intro.Build(this);
    // Set before StartLevel, so that a code chosen while the level starts is not overwritten.
    expectedTouchCode = traits.buildTouchCode;
    StartLevel();
    AfterBuild();
    return true;
}

void KitchenBase::ReadLevel() {
    level = LEVEL;
    levelTarget = LevelManager::GetLevelTarget(LEVEL);
    levelType = LevelManager::GetLevelType(LEVEL);
    const int extra = LevelManager::GetLevelExtraTarget(LEVEL);
    // The three flags compare one and the same value, so a level has at most one extra target.
    NoBurntFood = extra == ExtraTarget::NoBurntFood;
    NoLostCustomer = extra == ExtraTarget::NoLostCustomer;
    NoDustbin = extra == ExtraTarget::NoDustbin;
    // A threshold of 0 opens the bin at every level; the first kitchen's threshold of 3 keeps it
    // closed in levels 1 and 2.
    binEnabled = LEVEL >= traits.binFromLevel;
    timeLeft = LevelManager::GetLevelTime(LEVEL);
    // A level time of 0 means the level has no clock, and BuildHud then keeps the customer count
    // on show.
    isTimed = timeLeft != 0;
    totalCustomers = customersLeft = LevelManager::GetTotalCustomers(LEVEL);
    // These flags are shared and outlive a kitchen, so a restart from a paused or tutorial state
    // has to clear them; onEnter would otherwise pause the new kitchen at once.
    IS_PAUSE = false;
    IS_HINT = false;
}

// The boosters chosen in the play popup and their achievement counts, booked together.
void KitchenBase::SpendStartBoosters() {
    auto spend = [this](bool active, void (*remove)()) {
        if (!active) return;
        remove();
        if (traits.countsAchievementRows) Storage::AddTotalAchivement(2);
    };
    // Lives until the function returns, so all three spends fall within its scope.
    Storage::Batch batch;
    spend(IS_NoBurn, &Storage::RemoveBoostNoBurn);
    spend(IS_InstantCooking, &Storage::RemoveBoostInstaCook);
    spend(IS_DoubleCoin, &Storage::RemoveBoostDoubleCoin);
}

// The kitchen's tutorial, or the normal start: one customer now and the start calls after it.
void KitchenBase::StartLevel() {
    // A tutorial that reports true takes over the opening, and no customers are called here.
    if (!StartTutorial()) {
        CallCustomer();
        // In the second kitchen level 22 gets one start call, level 23 two and level 24 onwards
        // three.
        CallCustomers(level <= traits.oneStartCallUpTo ? 1 : level == traits.twoStartCallsOn ? 2 : 3);
    }
    scheduleUpdate();
    // Done after SpendStartBoosters and BuildHud have read the flag, so forcing it uses up no
    // booster and starts no indicator.
    if (level <= traits.forcedNoBurnUpTo) IS_NoBurn = true;
}

void KitchenBase::BuildHud() {
    HudLevel shown;
    shown.levelType = levelType;
    shown.levelTarget = levelTarget;
    shown.totalCustomers = totalCustomers;
    shown.extraTarget = NoBurntFood || NoLostCustomer || NoDustbin;
    // A threshold of 0 means the booster never opens in this kitchen. In the second kitchen level
    // 23 is past the cupcake's 22 but short of auto-serve's 25, so only the cupcake is open.
    shown.cupcakeOpen = traits.cupcakeFromLevel > 0 && level >= traits.cupcakeFromLevel;
    shown.autoServeOpen = traits.autoServeFromLevel > 0 && level >= traits.autoServeFromLevel;
    hud.Build(this, shown);
    WireHudTaps();
    RegisterPausable(hud.comboBar);

    if (isTimed) {
        hud.customerIcon->setTexture("CMN_PlayPop_TIcon3.png");
        // The format pads to two digits, so 5 shows as 05. Writing it here gives the label a value
        // before the first Timer call.
        hud.timeLabel->setString(Format("%.2d", timeLeft));
        hud.timeLabel->setVisible(true);
        hud.customersLabel->setVisible(false);
        schedule([this](float dt) { Timer(dt); }, 1.0f, kTimerKey);
    }

    if (IS_NoBurn) hud.StartBoosterIndicator(0);
    if (IS_InstantCooking) hud.StartBoosterIndicator(1);
    if (IS_DoubleCoin) hud.StartBoosterIndicator(2);
}

// The HUD route: restart, pause and the two in-level boosters, one chain that a hit ends.
void KitchenBase::WireHudTaps() {
    // The group is ending, so a touch taken by a HUD button never reaches the routes after it. The
    // reference stays good while other slots are added, because map entries do not move.
    taps::Group& taps = touches.Slot(HudRoute).Slot(0).Ending();
    taps.On({hud.restartButton},
            [this] {
                // Set before the pulse and not in its callback, so the lock already holds while
                // the button animates.
                touchLock = true;
                PulseFromScale(hud.restartButton, 0.8f,
                               [this] { scenes::Replace(scenes::KitchenOf(traits.truck), 0.5f); });
            })
        .Local();
    taps.On({hud.pauseButton},
            [this] {
                // A refused gate still returns nothing, which counts as Taken: the touch ends here
                // and does not fall through to something behind the button.
                if (!CanTouch(TouchCode::Pause)) return;
                PlaySound("CMNClick.mp3");
                touchLock = true;
                hud.pauseButton->stopAllActions();
                PulseFromScale(hud.pauseButton, 0.8f, [this] {
                    PuaseThisLayer();
                    popupLayer->ShowPause();
                });
            })
        .Local();
    // A booster button passes the gate with its traits code (KitchenDefault: no gate).
    const auto booster = [this, &taps](Sprite* button, int code, void (KitchenBase::*tap)()) {
        // The stored function copies button code and method, because it outlives this helper; only
        // the helper itself refers to the local group. Live skips a button whose opacity is not
        // 255, and the touch is then tested further.
        taps.On({button},
                [this, code, tap] {
                    if (code == TouchCode::KitchenDefault || CanTouch(code)) (this->*tap)();
                })
            .Local()
            .Live();
    };
    booster(hud.cupcakeButton, traits.cupcakeCode, &KitchenBase::TapCupcake);
    booster(hud.autoServeButton, traits.autoServeCode, &KitchenBase::TapAutoServe);
}

void KitchenBase::onEnter() {
    // ReadLevel cleared IS_PAUSE, so this applies when the kitchen is entered again while paused.
    // The counts below are read afresh from Storage on each entry.
    if (IS_PAUSE && popupLayer != nullptr) PuaseThisLayer();
    if (traits.truck == 1) {
        // The first kitchen only rewrites the numbers.
        hud.cupcakeCount->setString(Format("%d", Storage::GetBoostCupCake()));
        hud.autoServeCount->setString(Format("%d", Storage::GetBoostAutoServe()));
    } else {
        KitchenHud::SetBoosterLabel(hud.cupcakeCount, Storage::GetBoostCupCake());
        KitchenHud::SetBoosterLabel(hud.autoServeCount, Storage::GetBoostAutoServe());
    }
}

bool KitchenBase::IsTutorialLevel() const {
    return Contains(traits.tutorialLevels, level);
}

void KitchenBase::StartLesson() {
    IS_HINT = true;
    CallCustomer();
    // The lesson's first customer is called in either case; this sets how many are still to come.
    // Level 21 is on the list and gets 0, level 24 is not and gets 3.
    pendingSpawns = Contains(traits.tutorialLevelsWithoutSpawns, level) ? 0 : 3;
}

// The point is given in the node's own space. Going through world space makes the result right at
// any nesting depth and takes the layer's own scale back out.
Vec2 KitchenBase::ToLayer(const Node* node, Vec2 local) const {
    return convertToNodeSpace(node->convertToWorldSpace(local));
}
