#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/widgets/Widget.h"
#include "foundation/TapRoutes.h"

#include <array>
#include <cstdint>
#include <vector>

class PopupManager;
enum class SceneId : int;

// The level map, between the menus and the kitchens. One layer class shown as one of two pages,
// chosen by CSCENENO when the layer is built: 1 the truck page (four food trucks; keys unlock the
// second and third), 2 the level page of TRUCKNO (ten level buttons a page; done, current, locked).
// A page change never edits the layer: it sets the globals and builds a new scene.
//
// Both pages share the top bar (lives with the refill clock, coins, diamonds, keys), the back
// button and back key, the scene's popup layer (and the polling that gives touches back once its
// popup closed), the locked-truck popup, the lives-changed signal and the free-diamonds payout.
//
// The lives clock: one life comes back every 30 minutes up to 5. "SaveTime" holds the start of the
// running refill period in epoch seconds of the wall clock and "isrunning" whether one runs. Each
// entry on stage catches up on the lives earned meanwhile; while the map is shown a 1-s timer counts
// the period down on screen and into the energy popup's clock.
//
// First-time hints, started when the level page is built and offered on every build until the
// screen that finishes them saves their key: the upgrade tutorial (4 levels of the first kitchen
// done: the play popup of level 5, Upgrade first, then Play), the booster tutorials (7, 13 and 16
// done: the play popup of 8, 14 and 17), and the shop, daily-reward and lucky-spin hints (1, 2 and
// 3 keys in all: a spotlight on the side button, finished by a tap on it through the hint
// tap-catcher). While a hint shows, the map is locked for everything but the hint.
class LevelScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    // A new, built layer owned by the autorelease pool; null when the build fails.
    static LevelScreen* create();

    const char* typeName() const override { return "LevelScreen"; }
    bool init() override;
    // Each entry on stage (after the build, and after a pushed screen popped): coins and diamonds
    // from the saved progress, and the lives clock brought up to date.
    void onEnter() override;
    // The free-diamonds payout.
    void update(float dt) override;

    // ---- Callbacks ---------------------------------------------------------------------------
    // Every frame after a popup of the popup layer was opened: once none is open, stops itself and
    // gives the touches back.
    void CheckPopClose(float dt);
    // Every 0.5 s on the level page: the achievements button's badge shows while a reward waits.
    void CheckAchiveOpen(float dt);
    // Every frame: the popup layer's lives-changed signal.
    void CheckForClose(float dt);
    // Every second while lives are below 5: the on-screen countdown and the refill.
    void Timer(float dt);
    // The level buttons' handler (acts on the ended phase only).
    void onButtonClicked(engine::Button* sender, engine::TouchEventType type);

    // One spotlight step of the first-time hints: the spotlight pops at the step's place with the
    // pointer on it. 1 and 2: the play popup's Upgrade and Play during the upgrade tutorial; 3, 4
    // and 5: the shop, daily-reward and lucky-spin side buttons, with the hint tap-catcher moved
    // there for that hint. Other steps do nothing.
    void ShowIndication(int step);
    void DisableTouch();
    void EnableTouch();
    // Side 1 puts the intro panel on the left, any other side on the right, mirrored.
    void IntroPosition(int side);

    // ---- Lives clock rules (shared with tests) -----------------------------------------------
    static constexpr int kFullLives = 5;
    static constexpr int kRefillSeconds = 1800;
    // Saves of older builds wrote the period's start as a second of the local day; such a value is
    // read as that second of the day `now` falls in (of the day before when that would lie ahead).
    static std::int64_t PeriodStart(std::int64_t stored, std::int64_t now);

    enum class Page { Trucks = 1, Levels = 2 };

    // ---- State and nodes (read by tests and tools) -------------------------------------------
    Page page = Page::Trucks;
    bool touchLock = false;
    PopupManager* popupLayer = nullptr;
    int levelsDone = 0;
    int totalKeys = 0; // keys of all three trucks
    // The side-button hint the tap-catcher finishes: 0 none, 1 shop, 2 daily reward, 3 lucky spin.
    enum HintKind { NoHint = 0, ShopHint = 1, DailyHint = 2, SpinHint = 3 };
    int hintKind = NoHint;
    int clockMinutes = 30;
    int clockSeconds = 0;

    engine::Sprite* sky = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* hintTapCatcher = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* livesPanel = nullptr;
    engine::Label* livesLabel = nullptr;
    engine::Label* clockLabel = nullptr;
    engine::Sprite* coinsPanel = nullptr;
    engine::Label* coinsLabel = nullptr;
    engine::Sprite* diamondsPanel = nullptr;
    engine::Label* diamondsLabel = nullptr;
    engine::Sprite* keysPanel = nullptr;
    engine::Label* keysLabel = nullptr;
    engine::Sprite* spotlight = nullptr;
    engine::Sprite* introPanel = nullptr;
    engine::Label* introLabel = nullptr;
    engine::SkeletonNode* introCharacter = nullptr;

    // Level page.
    enum SideButton { Achievements, Settings, Shop, FreeDiamonds, DailyReward, LuckySpin, Versus, SideCount };
    std::array<engine::SkeletonNode*, SideCount> sideButtons{};
    engine::PageView* pageView = nullptr;
    std::vector<engine::Button*> levelButtons; // index 0 is level 1 of the truck
    engine::Sprite* truckTitle = nullptr;
    engine::Label* truckKeyLabel = nullptr;
    std::vector<engine::Button*> foodMarkers;

    // Truck page: per truck 1..4 (index 0..3).
    struct Truck {
        engine::Sprite* building = nullptr;
        engine::Sprite* glow = nullptr;
        engine::Sprite* front = nullptr; // opacity 255 unlocked, 254 locked
        engine::Sprite* foodSign = nullptr;
        engine::Sprite* banner = nullptr;
        engine::Sprite* keyBubble = nullptr;
        engine::Label* keyLabel = nullptr;
        engine::Sprite* tapArea = nullptr;
    };
    std::array<Truck, 4> trucks{};
    engine::Sprite* videoIcon = nullptr;

    // Locked-truck popup (built on both pages). Panel tag: 0 closed, 1 opening, 2 open, 3 closing.
    engine::Sprite* lockedDimmer = nullptr;
    engine::Sprite* lockedPanel = nullptr;
    engine::Label* lockedTitle = nullptr;
    engine::Label* lockedText = nullptr;
    engine::Sprite* lockedOk = nullptr;

private:
    // Where a touch lands, in this order: the hint tap-catcher (it does not stop the rest); nothing
    // more while the map is locked; the top bar (unless the locked-truck popup shows); on the truck
    // page its own taps and nothing after them; on the level page the side buttons. The level
    // buttons are engine buttons with their own handler (onButtonClicked).
    enum TouchRoute { HintCatcherRoute, LockRoute, TopBarRoute, TruckPageRoute, SideRoute };
    // The truck page's groups: the locked-truck popup's OK (while the popup is not closed), the
    // trucks (while it is closed), the video icon.
    enum TruckPageGroup { LockedPopupGroup, TrucksGroup, VideoGroup };
    taps::Table touches{this};
    taps::Group& TopBarTaps();
    taps::Route& TruckPageTaps();

    void InstallInput();
    void BuildCommon();
    void BuildTopBar();
    void BuildTruckPage();
    void BuildTrees();
    void BuildTrucks();
    void BuildTruckDressing();
    void ApplyTruckLocks();
    void BuildLevelPage();
    void BuildSideButtons();
    void BuildLevelButtons();
    void MarkLevels();
    void BuildFoodMarkers();
    void BuildLockedTruckPopup();
    void BuildTutorialNodes();

    bool OnTouchBegan(engine::Touch& touch);
    void PressTopBar(engine::Node* node, int which);
    void PressSide(int which);
    void PressTruck(int n);
    void OpenLockedPopup(int n);
    void CloseLockedPopup();
    void PressVideoIcon();
    void GoBack();
    void PushAndUnlock(SceneId scene, float fade);

    void CatchUpLives();
    void ShowClock();
    void LivesFull();
    void StartTimer();
    void StopTimer();
    void PayFreeDiamonds();
    void LockForPopup();

    // First-time hints.
    void StartFirstTimeHints();
    void StartPlayPopupTutorial(int level);
    void ScheduleHintStep(int step);
    void FinishSideHint();
    void ParkSpotlight();
};
