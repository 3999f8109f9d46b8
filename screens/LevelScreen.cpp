/*
 * Builds the map screen as either the truck page or the level page and handles its top bar, tap
 * lock and way back. init picks the page, installs input, then builds the shared nodes, the page's
 * own and the popups over them. Taps pass through one set of routes, and touchLock holds back the
 * map's taps while a press or popup is being dealt with. Leaving by a pushed scene lifts the lock
 * again, while leaving by a replaced scene keeps it.
 */
#include "screens/LevelScreen.h"

#include "engine/core/Action.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/widgets/PageView.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/GuidePanel.h"
#include "foundation/LevelManager.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "screens/LevelScreenShared.h"
#include "screens/PopupManager.h"

using namespace engine;
using namespace levelmap;

Scene* LevelScreen::createScene() {
    return GameScene::create(LevelScreen::create());
}

LevelScreen* LevelScreen::create() {
    return makeInit<LevelScreen>();
}

bool LevelScreen::init() {
    // Chosen before anything is built, because the background, the page builder and GoBack all
    // depend on it.
    page = CSCENENO == 1 ? Page::Trucks : Page::Levels;
    InstallInput();
    ApplyUiScale(this);

    // The start boosters are chosen again in the play popup for the next level.
    IS_DoubleCoin = false;
    IS_InstantCooking = false;
    IS_NoBurn = false;
    Platform::getInstance().removeUnusedTextures();

    BuildCommon();
    BuildTopBar();
    if (page == Page::Trucks)
        BuildTruckPage();
    else
        BuildLevelPage();

    popupLayer = PopupManager::create();
    // Without the popup layer init fails here, as CheckPopClose reads it without a test.
    if (popupLayer == nullptr) return false;
    addChild(popupLayer, 10);

    BuildLockedTruckPopup();
    BuildTutorialNodes();
    StartFirstTimeHints();

    scheduleUpdate();
    // An interval of 0 runs the check every frame; the key is the name under which it is
    // scheduled.
    schedule([this](float dt) { CheckForClose(dt); }, 0.0f, kCheckForClose);
    return true;
}

void LevelScreen::InstallInput() {
    // While the map is locked no tap after the hint tap-catcher is tested.
    touches.Slot(LockRoute).When([this] { return touchLock; }).Exclusive();
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); },
        [this](int key) {
            // The Back key obeys the same lock as taps, so it cannot start a second change of
            // scene during a press.
            if (key != KeyCode::Back || touchLock) return;
            GoBack();
        });
}

void LevelScreen::BuildCommon() {
    // Parked off its place with nothing to catch until a hint needs it. Its route is tested before
    // the lock's, so a hint can be dismissed while the map is locked.
    hintTapCatcher = Gen.GetSprite(this, 3.0f, "CloseNormal.png", ParkPosition, -200);
    touches.Slot(HintCatcherRoute).Add().On({hintTapCatcher}, [this] { FinishSideHint(); }).Local().Live();
    backButton =
        Gen.GetSprite(this, 1.0f, "UI_Back.png",
                      Vec2(SCALE_TYPE == 2 ? -130.0f : -50.0f, static_cast<float>(ChangeY) + 700.0f), 1);
    TopBarTaps().On({backButton}, [this] { PressTopBar(backButton, 0); }).Local();
    sky = Gen.GetSprite(this, 1.0f, "Level_BgTruckSky.png", Vec2(512, 384));
    background = Gen.GetSprite(this, 1.0f, page == Page::Trucks ? "Level_BgTruck.png" : "Level_Bg.png",
                               Vec2(512, 384));
}

void LevelScreen::BuildTopBar() {
    const float y = static_cast<float>(ChangeY) + 730.0f;
    int levels = 0;
    // The keys label shows keys held against the total of all three trucks: 7 keys out of 90 would
    // read "7/90".
    for (int truck = 1; truck <= 3; ++truck) levels += LevelManager::GetTotalKeyTruck(truck);
    totalKeys = Storage::GetTruckKeys(1, 3);

    livesPanel = Gen.GetSprite(this, 1.0f, "Cmn_LPanel.png", Vec2(182, y));
    livesLabel = Gen.createLabel(livesPanel, Format("%d", Storage::GetTotalLife()), kFont, Vec2(37, 34), 28,
                                 Color3B::white(), 1);
    clockLabel = Gen.createLabel(livesPanel, "FULL", kFont, Vec2(120, 33), 26, kTextBrown, 1);

    coinsPanel = Gen.GetSprite(this, 1.0f, "Cmn_CPanel.png", Vec2(402, y));
    TopBarTaps().On({coinsPanel}, [this] { PressTopBar(coinsPanel, 1); }).Local();
    Gen.GetSprite(coinsPanel, 1.0f, "Cmn_PanelP.png", Vec2(182, 35), 1);
    coinsLabel = Gen.createLabel(coinsPanel, Format("%d", Storage::GetTotalCoin()), kFont, Vec2(110, 33), 26,
                                 kTextBrown, 1);

    diamondsPanel = Gen.GetSprite(this, 1.0f, "Cmn_DPanel.png", Vec2(622, y));
    TopBarTaps().On({diamondsPanel}, [this] { PressTopBar(diamondsPanel, 2); }).Local();
    Gen.GetSprite(diamondsPanel, 1.0f, "Cmn_PanelP.png", Vec2(182, 35), 1);
    diamondsLabel = Gen.createLabel(diamondsPanel, Format("%d", Storage::GetTotalDiamond()), kFont,
                                    Vec2(110, 33), 26, kTextBrown, 1);

    keysPanel = Gen.GetSprite(this, 1.0f, "Cmn_KPanel.png", Vec2(842, y));
    keysLabel = Gen.createLabel(keysPanel, Format("%d/%d", totalKeys, levels), kFont, Vec2(140, 33), 26,
                                kTextBrown, 1);
}

void LevelScreen::BuildTutorialNodes() {
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    introPanel = Gen.GetSprite(this, 1.0f, "CMN_Intro_Panel.png", ParkPosition, 15);
    introLabel =
        Gen.createLabel(introPanel, "Tap On The Breads", kFont, Vec2(383, 118), 28, Color3B::black(), 1);
    introLabel->setDimensions(350, 0);
    introLabel->setHorizontalAlignment(TextHAlignment::Center);
    introCharacter = Gen.GetSpineAnimation(introPanel, 0.8f, "KPW_popop_2", Vec2(140, -167), "Happy_3");
}

void LevelScreen::IntroPosition(int side) {
    guide_panel::Place(introPanel, introCharacter, introLabel, side);
}

// The page view is switched off separately, since it is a widget with its own enabled state; the
// null test allows for calls when there is none.
void LevelScreen::DisableTouch() {
    touchLock = true;
    if (pageView != nullptr) pageView->setEnabled(false);
}

void LevelScreen::EnableTouch() {
    touchLock = false;
    if (pageView != nullptr) pageView->setEnabled(true);
}

// Only starts the watch and does not set the lock, so the caller disables touch itself. The popup
// also has to be open by the next check, or that check unlocks the map at once.
void LevelScreen::LockForPopup() {
    schedule([this](float dt) { CheckPopClose(dt); }, 0.0f, kCheckPopClose);
}

void LevelScreen::CheckPopClose(float) {
    if (popupLayer->popupOpen) return;
    // The watch removes itself before unlocking, so it does not go on enabling touch over a later
    // lock.
    unschedule(kCheckPopClose);
    EnableTouch();
}

// The condition reads lockedDimmer when a tap is tested, not now; that node is built after the top
// bar, so no tap may be dispatched before init has finished.
taps::Group& LevelScreen::TopBarTaps() {
    // Back, coins, diamonds: the first hit wins, and none while the locked-truck popup shows.
    return touches.Slot(TopBarRoute).Slot(0).When([this] { return lockedDimmer->getOpacity() == 0; });
}

bool LevelScreen::OnTouchBegan(Touch& touch) {
    // Both the screen position and this node's own position are passed on, so a route can test
    // either.
    touches.Dispatch({touch.getLocation(), convertToNodeSpace(touch.getLocation())});
    return true;
}

// The lock goes on before the pulse, so a second tap cannot queue another scene. The number
// selects the action: 0 goes back, 1 opens the shop for coins, 2 for diamonds.
void LevelScreen::PressTopBar(Node* node, int which) {
    sfx::Play("CMNClick.mp3");
    DisableTouch();
    press::PressPulse(node, [this, which] {
        if (which == 0) {
            GoBack();
            return;
        }
        PSCENENO = 1;
        PURCHASE_TYPE = which == 1 ? 1 : 2;
        PushAndUnlock(SceneId::Shop, -1.0f);
    });
}

// A negative fade means the push is made without a fade argument. This screen stays beneath the
// pushed one, so touch is enabled now or the map would still be locked on return.
void LevelScreen::PushAndUnlock(SceneId scene, float fade) {
    if (fade >= 0.0f)
        scenes::Push(scene, fade);
    else
        scenes::Push(scene);
    EnableTouch();
}

void LevelScreen::GoBack() {
    // The lock is never lifted here, because the scene is being replaced.
    touchLock = true;
    if (page == Page::Trucks) {
        scenes::Replace(SceneId::MainMenu, kSceneFade);
        return;
    }
    // Set before the replacement, since init reads it and opens the truck page when it is 1.
    CSCENENO = 1;
    scenes::Replace(SceneId::LevelMap, kSceneFade);
}
