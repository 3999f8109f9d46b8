#include "screens/LevelScreen.h"

#include "engine/core/Action.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PageView.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Press.h"
#include "foundation/Readout.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"
#include "screens/VideoChannel.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

using popup::kFont;
using popup::kTextBrown;
constexpr float kSceneFade = 0.5f;
constexpr int kFreeDiamonds = 3;
constexpr int kSecondsPerDay = 86400;
// A stored period start below this is a second of the local day (older saves).
constexpr std::int64_t kLegacyStartLimit = 2 * kSecondsPerDay;

constexpr const char* kKeySaveTime = "SaveTime";
constexpr const char* kKeyRunning = "isrunning";

constexpr const char* kCheckPopClose = "LevelScreen::CheckPopClose";
constexpr const char* kCheckAchiveOpen = "LevelScreen::CheckAchiveOpen";
constexpr const char* kCheckForClose = "LevelScreen::CheckForClose";
constexpr const char* kTimer = "LevelScreen::Timer";
constexpr const char* kBadgeSlot = "button  !_a";

// Locked-truck popup states (panel tag).
enum LockedTag { LockedClosed = 0, LockedOpening = 1, LockedOpen = 2, LockedClosing = 3 };

using readout::Format;

// ---- Truck page ---------------------------------------------------------------------------------------

struct TruckPlace {
    Vec2 building;
    Vec2 foodSign;
    Vec2 keyBubble;
    Vec2 tapArea;
};
constexpr TruckPlace kTrucks[4] = {
    {{52, 174}, {243, 343}, {263, 410}, {56, 191}},
    {{412, 406}, {266, 318}, {280, 370}, {437, 457}},
    {{677, 151}, {237, 370}, {235, 425}, {675, 182}},
    {{1029, 350}, {237, 285}, {225, 335}, {1025, 392}},
};
// Keys needed for trucks 2 and 3.
constexpr int kKeysTruck2 = 20;
constexpr int kKeysTruck3 = 60;

// ---- Level page ---------------------------------------------------------------------------------------

constexpr float kSlotX[5] = {140, 310, 480, 650, 820};
constexpr float kSlotTopY = 360;
constexpr float kSlotBottomY = 120;
constexpr Size kPageSize{960, 600};

struct MarkerImage {
    const char* image;
    Vec2 at;
    bool mirrored;
};
struct FoodMarker {
    int truck;
    int level;       // global
    int enabledFrom; // levels done of the truck
    MarkerImage first;
    MarkerImage second; // image null when there is one
};
constexpr Vec2 kMarkerAt{80, 40};
constexpr FoodMarker kFoodMarkers[] = {
    {1, 1, 0, {"Up_T1F1.png", {50, 37}, false}, {"Up_T1F2.png", {117, 52}, true}},
    {1, 4, 3, {"T1_UpChocJam.png", kMarkerAt, false}, {}},
    {1, 7, 6, {"Up_T1F4.png", kMarkerAt, false}, {}},
    {1, 10, 9, {"Up_T1F5.png", kMarkerAt, false}, {}},
    {1, 12, 11, {"Up_T1F6.png", kMarkerAt, false}, {}},
    {1, 15, 14, {"Up_T1F7.png", kMarkerAt, false}, {}},
    {2, 21, 0, {"Up_T2F1.png", {50, 37}, false}, {"Up_T2F10.png", {132, 45}, true}},
    {2, 24, 3, {"Up_T2F5.png", kMarkerAt, false}, {}},
    {2, 28, 7, {"Up_T2F3.png", kMarkerAt, false}, {}},
    {2, 32, 11, {"Up_T2F7.png", kMarkerAt, false}, {}},
    {2, 38, 17, {"Up_T2F9.png", kMarkerAt, false}, {}},
    {2, 42, 21, {"Up_T2F4.png", kMarkerAt, false}, {}},
    {2, 48, 27, {"Up_T2F8.png", kMarkerAt, false}, {}},
    {3, 61, 0, {"T3_OPFood1.png", {45, 37}, false}, {"Up_T3F9.png", {127, 40}, false}},
    {3, 64, 3, {"T3_OPFood5.png", kMarkerAt, false}, {}},
    {3, 68, 7, {"Up_T3F2.png", kMarkerAt, false}, {}},
    {3, 72, 11, {"Up_T3F5.png", kMarkerAt, false}, {}},
    {3, 75, 14, {"Up_T3F3.png", kMarkerAt, false}, {}},
    {3, 78, 17, {"Up_T3F8.png", kMarkerAt, false}, {}},
    {3, 83, 22, {"Up_T3F6.png", kMarkerAt, false}, {}},
    {3, 88, 27, {"Up_T3F7.png", kMarkerAt, false}, {}},
};

// First global level of a truck.
int FirstLevel(int truck) {
    switch (truck) {
    case 2:
        return 21;
    case 3:
        return 61;
    default:
        return 1;
    }
}

struct SidePlace {
    const char* skeleton;
    bool right;
    float y;
};
constexpr SidePlace kSide[LevelScreen::SideCount] = {
    {"Achivement", false, 455}, {"Lvlsetting", true, 625}, {"Lvlshop", true, 465}, {"Lvladd", true, 145},
    {"Lvlreward", true, 295},   {"Lvlspin", false, 150},   {"Lvlvs", false, 300},
};

SettingsStore& Store() {
    return SettingsStore::getInstance();
}

void ClearRefillPeriod() {
    Store().setIntegerForKey(kKeySaveTime, 0);
    Store().setBoolForKey(kKeyRunning, false);
    Store().flush();
}

} // namespace

// ---- Creation -----------------------------------------------------------------------------------------

Scene* LevelScreen::createScene() {
    return GameScene::create(LevelScreen::create());
}

LevelScreen* LevelScreen::create() {
    return makeInit<LevelScreen>();
}

bool LevelScreen::init() {
    page = CSCENENO == 1 ? Page::Trucks : Page::Levels;
    installInput();
    ApplyUiScale(this);

    // The start boosters are chosen again in the play popup for the next level.
    IS_DoubleCoin = false;
    IS_InstantCooking = false;
    IS_NoBurn = false;
    Platform::getInstance().removeUnusedTextures();

    buildCommon();
    buildTopBar();
    if (page == Page::Trucks)
        buildTruckPage();
    else
        buildLevelPage();

    popupLayer = PopupManager::create();
    if (popupLayer == nullptr) return false;
    addChild(popupLayer, 10);

    buildLockedTruckPopup();
    buildTutorialNodes();
    startFirstTimeHints();

    scheduleUpdate();
    schedule([this](float dt) { CheckForClose(dt); }, 0.0f, kCheckForClose);
    return true;
}

void LevelScreen::installInput() {
    // While the map is locked no tap after the hint tap-catcher is tested.
    touches.Slot(LockRoute).When([this] { return touchLock; }).Exclusive();
    InstallSceneInput(
        this, [this](Touch& touch) { return onTouchBegan(touch); },
        [this](int key) {
            if (key != KeyCode::Back || touchLock) return;
            goBack();
        });
}

void LevelScreen::buildCommon() {
    hintTapCatcher = Gen.GetSprite(this, 3.0f, "CloseNormal.png", ParkPosition, -200);
    touches.Slot(HintCatcherRoute).Add().On({hintTapCatcher}, [this] { finishSideHint(); }).Local().Live();
    backButton =
        Gen.GetSprite(this, 1.0f, "UI_Back.png",
                      Vec2(SCALE_TYPE == 2 ? -130.0f : -50.0f, static_cast<float>(ChangeY) + 700.0f), 1);
    TopBarTaps().On({backButton}, [this] { pressTopBar(backButton, 0); }).Local();
    sky = Gen.GetSprite(this, 1.0f, "Level_BgTruckSky.png", Vec2(512, 384));
    background = Gen.GetSprite(this, 1.0f, page == Page::Trucks ? "Level_BgTruck.png" : "Level_Bg.png",
                               Vec2(512, 384));
}

void LevelScreen::buildTopBar() {
    const float y = static_cast<float>(ChangeY) + 730.0f;
    int levels = 0;
    for (int truck = 1; truck <= 3; ++truck) levels += LevelManager::GetTotalKeyTruck(truck);
    totalKeys = Storage::GetTruckKeys(1, 3);

    livesPanel = Gen.GetSprite(this, 1.0f, "Cmn_LPanel.png", Vec2(182, y));
    livesLabel = Gen.createLabel(livesPanel, Format("%d", Storage::GetTotalLife()), kFont, Vec2(37, 34), 28,
                                 Color3B::white(), 1);
    clockLabel = Gen.createLabel(livesPanel, "FULL", kFont, Vec2(120, 33), 26, kTextBrown, 1);

    coinsPanel = Gen.GetSprite(this, 1.0f, "Cmn_CPanel.png", Vec2(402, y));
    TopBarTaps().On({coinsPanel}, [this] { pressTopBar(coinsPanel, 1); }).Local();
    Gen.GetSprite(coinsPanel, 1.0f, "Cmn_PanelP.png", Vec2(182, 35), 1);
    coinsLabel = Gen.createLabel(coinsPanel, Format("%d", Storage::GetTotalCoin()), kFont, Vec2(110, 33), 26,
                                 kTextBrown, 1);

    diamondsPanel = Gen.GetSprite(this, 1.0f, "Cmn_DPanel.png", Vec2(622, y));
    TopBarTaps().On({diamondsPanel}, [this] { pressTopBar(diamondsPanel, 2); }).Local();
    Gen.GetSprite(diamondsPanel, 1.0f, "Cmn_PanelP.png", Vec2(182, 35), 1);
    diamondsLabel = Gen.createLabel(diamondsPanel, Format("%d", Storage::GetTotalDiamond()), kFont,
                                    Vec2(110, 33), 26, kTextBrown, 1);

    keysPanel = Gen.GetSprite(this, 1.0f, "Cmn_KPanel.png", Vec2(842, y));
    keysLabel = Gen.createLabel(keysPanel, Format("%d/%d", totalKeys, levels), kFont, Vec2(140, 33), 26,
                                kTextBrown, 1);
}

// ---- Truck page ---------------------------------------------------------------------------------------

void LevelScreen::buildTruckPage() {
    RandomGenerator& random = RandomGenerator::getInstance();

    // Trees sway gently, each starting after its own delay.
    struct TreePlace {
        Vec2 at;
        int z;
    };
    const TreePlace firstKind[12] = {{{150, 520}, 0}, {{245, 560}, 0}, {{590, 600}, 0}, {{700, 560}, 0},
                                     {{830, 600}, 0}, {{930, 560}, 0}, {{-40, 420}, 0}, {{260, 300}, 0},
                                     {{880, 250}, 0}, {{990, 130}, 0}, {{470, 60}, 0},  {{-60, 40}, 0}};
    const TreePlace secondKind[11] = {{{200, 470}, 0}, {{650, 520}, 0}, {{770, 480}, 0}, {{60, 560}, 0},
                                      {{340, 250}, 0}, {{950, 600}, 0}, {{540, 280}, 0}, {{850, 140}, 0},
                                      {{300, 30}, 1},  {{560, 20}, 1},  {{930, 20}, 1}};
    auto sway = [](Sprite* tree, float delay, float degrees) {
        tree->runAction(Sequence::create(
            DelayTime::create(delay), RepeatForever::create(Sequence::create(RotateTo::create(1.0f, -degrees),
                                                                             RotateTo::create(2.0f, degrees),
                                                                             RotateTo::create(1.0f, 0.0f)))));
    };
    for (const TreePlace& place : firstKind) {
        Sprite* tree = Gen.GetSprite(this, 1.0f, "Level_Tree1.png", place.at, place.z);
        tree->setAnchorPoint(Vec2(0.5f, 0.15f));
        sway(tree, random.randomFloat(1.1f, 2.9f), 3.0f);
    }
    for (const TreePlace& place : secondKind) {
        Sprite* tree = Gen.GetSprite(this, 1.0f, "Level_Tree2.png", place.at, place.z);
        tree->setAnchorPoint(Vec2(0.45f, 0.15f));
        sway(tree, random.randomFloat(0.9f, 2.2f), 2.0f);
    }

    for (int i = 0; i < 4; ++i) {
        const int n = i + 1;
        Truck& truck = trucks[i];
        truck.building = Gen.GetSprite(this, 1.0f, Format("LS_NHB%d.png", n), kTrucks[i].building);
        const Vec2 centre = Gen.GetCenter(truck.building);
        if (n <= 3) {
            truck.glow = Gen.GetSprite(truck.building, 1.0f, Format("LS_NHOG%d.png", n), centre, 1);
            truck.glow->setVisible(false);
        }
        truck.front = Gen.GetSprite(truck.building, 1.0f, Format("LS_NHF%d.png", n), centre, 1);
        Gen.GetSprite(truck.building, 1.0f, Format("LS_NHLmp%d.png", n), centre, 1);
        truck.foodSign =
            Gen.GetSprite(truck.building, 1.0f, Format("LS_NHFood%d.png", n), kTrucks[i].foodSign, 1);
        if (n == 4) truck.foodSign->setVisible(false);

        truck.banner = Gen.GetSprite(truck.building, 1.2f, Format("LS_B%d_1.png", n), centre, 2);
        std::vector<std::string> frames;
        for (int f = 1; f <= 7; ++f) frames.push_back(Format("LS_B%d_%d.png", n, f));
        truck.banner->runAction(RepeatForever::create(
            Animate::create(Animation::create(frames, random.randomFloat(0.3f, 0.6f)))));
        Sprite* bannerText = Gen.GetSprite(truck.banner, 1.0f, Format("LS_NHFTxt%d_2.png", n),
                                           Gen.GetCenter(truck.banner), -1);
        bannerText->setVisible(false);

        // Key bubble: keys against the truck's need, or "Coming Soon!" on the fourth.
        truck.keyBubble = Gen.GetSprite(truck.building, 0.0f, "LS_KPop.png", kTrucks[i].keyBubble, 1);
        truck.keyBubble->setAnchorPoint(Vec2(0.7f, 0.0f));
        if (n == 4) {
            truck.keyLabel = Gen.createLabel(truck.keyBubble, "Coming \nSoon!", kFont, Vec2(90, 55), 24,
                                             Color3B(140, 60, 31), 1);
            truck.keyLabel->setHorizontalAlignment(TextHAlignment::Center);
            truck.keyLabel->setScale(0.95f);
        } else {
            Gen.GetSprite(truck.keyBubble, 1.0f, "Level_FoodTruckKey.png",
                          Gen.GetCenter(truck.keyBubble) + Vec2(-45, 5), 1);
            const int need = n == 3 ? kKeysTruck3 : kKeysTruck2;
            truck.keyLabel = Gen.createLabel(truck.keyBubble, Format("%d/%d", totalKeys, need), kFont,
                                             Vec2(112, 55), 26, Color3B(140, 60, 31), 1);
        }
        if (n == 1) truck.keyBubble->setVisible(false);
        truck.keyBubble->runAction(Sequence::create(DelayTime::create(0.2f * static_cast<float>(n)),
                                                    EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
        if (n == 4) {
            truck.keyBubble->runAction(Sequence::create(
                DelayTime::create(2.0f),
                RepeatForever::create(Sequence::create(
                    RotateTo::create(0.15f, -5), RotateTo::create(0.3f, 5), RotateTo::create(0.15f, 0),
                    RotateTo::create(0.15f, -5), RotateTo::create(0.3f, 5), RotateTo::create(0.15f, 0),
                    DelayTime::create(3.0f)))));
        }

        truck.tapArea = Gen.GetSprite(this, 1.0f, "CMN_DmySquare.png", kTrucks[i].tapArea, 100);
        truck.tapArea->setScale(1.2f, 1.5f);
        truck.tapArea->setVisible(false);
        if (n <= 3) {
            TruckPageTaps()
                .Slot(TrucksGroup)
                .When([this] { return lockedPanel->getTag() == LockedClosed; })
                .On({truck.tapArea},
                    [this, n] {
                        lockedPanel->setTag(LockedOpening);
                        pressTruck(n);
                    })
                .Local();
        }
    }

    // Dressing.
    Gen.GetSprite(trucks[0].building, 1.0f, "LS_HShd1.png", Vec2(165, 20), -1);
    Gen.GetSprite(trucks[2].building, 1.0f, "LS_HShd3.png", Vec2(165, 20), -1);
    Gen.GetSprite(trucks[3].building, 1.0f, "LS_HShd4.png", Vec2(165, 20), -1);
    Gen.GetSprite(trucks[0].building, 1.0f, "LS_LevelSTree.png", Vec2(20, 60), 1);
    Gen.GetSprite(trucks[2].building, 1.0f, "LS_LevelSTreeC.png", Vec2(310, 60), 1);
    Gen.GetSprite(trucks[1].building, 1.0f, "LS_NHFpot1.png", Vec2(30, 40), 1);
    Gen.GetSprite(this, 1.0f, "LS_NExtPot.png", Vec2(560, 330), 1);
    Gen.GetSprite(trucks[3].building, 1.0f, "LS_NHLmp4.png", Vec2(40, 150), 1);

    // Locks: only the keys decide, nothing of the unlock is saved.
    trucks[1].front->setTexture("LS_NHF2Blk.png");
    trucks[2].front->setTexture("LS_NHF3Blk.png");
    trucks[3].front->setTexture("LS_NHF4Blk.png");
    trucks[1].foodSign->setTexture("LS_NHFood2Blk.png");
    trucks[2].foodSign->setTexture("LS_NHFood3Blk.png");
    for (int i = 1; i < 4; ++i) trucks[i].front->setOpacity(254);

    auto bounce = [](Sprite* sign, float firstWait, float lastWait) {
        sign->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(firstWait), JumpBy::create(0.6f, Vec2(0, 0), 20.0f, 1),
            ScaleTo::create(0.12f, 1.03f), ScaleTo::create(0.12f, 1.0f), DelayTime::create(lastWait))));
    };
    bounce(trucks[0].foodSign, 1.0f, 3.0f);
    int highest = 1;
    if (totalKeys >= kKeysTruck2) {
        highest = 2;
        trucks[1].keyBubble->setVisible(false);
        trucks[1].front->setTexture("LS_NHF2.png");
        trucks[1].foodSign->setTexture("LS_NHFood2.png");
        trucks[1].front->setOpacity(255);
        bounce(trucks[1].foodSign, 1.3f, 2.5f);
        if (totalKeys >= kKeysTruck3) {
            highest = 3;
            trucks[2].keyBubble->setVisible(false);
            trucks[2].front->setTexture("LS_NHF3.png");
            trucks[2].foodSign->setTexture("LS_NHFood3.png");
            trucks[2].front->setOpacity(255);
            bounce(trucks[2].foodSign, 1.1f, 2.8f);
        }
    }
    Sprite* glow = trucks[highest - 1].glow;
    glow->setVisible(true);
    glow->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.03f), ScaleTo::create(0.5f, 1.0f))));

    videoIcon =
        Gen.GetSprite(this, 0.0f, "Icon_YT.png",
                      Vec2(SCALE_TYPE == 2 ? 1160.0f : 1080.0f, static_cast<float>(ChangeY) + 700.0f), 0);
    videoIcon->runAction(Sequence::create(
        ScaleTo::create(0.5f, 0.8f),
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 0.8f),
                                               DelayTime::create(2.0f)))));
    TruckPageTaps().Slot(VideoGroup).On({videoIcon}, [this] { pressVideoIcon(); }).Local().Live();
}

// ---- Level page ---------------------------------------------------------------------------------------

void LevelScreen::buildLevelPage() {
    truckTitle = Gen.GetSprite(this, 1.0f, Format("Level_Truck%d_Tag.png", TRUCKNO),
                               Vec2(512, static_cast<float>(ChangeY) / 2.0f + 620.0f));
    Sprite* keyPanel = Gen.GetSprite(this, 1.0f, "Level_Panel_TKey.png", Vec2(512, 540));
    truckKeyLabel = Gen.createLabel(keyPanel, "0/20", kFont, Vec2(250, 28), 36, Color3B::white(), 1);

    buildLevelButtons();

    const int levels = static_cast<int>(levelButtons.size());
    levelsDone = std::clamp(Storage::GetTruckKey(TRUCKNO), 0, levels);
    const int target = levelsDone >= 30 ? 3 : levelsDone >= 20 ? 2 : levelsDone >= 10 ? 1 : -1;
    if (target >= 0 && target < static_cast<int>(pageView->getPageCount())) {
        background->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, target] {
                                                   pageView->scrollToPage(target, 0.5f);
                                               })));
    }
    truckKeyLabel->setString(Format("%d/%d", levelsDone, levels));
    markLevels();
    buildFoodMarkers();
    buildSideButtons();
}

void LevelScreen::buildLevelButtons() {
    pageView = PageView::create();
    pageView->setContentSize(kPageSize);
    pageView->setPosition(Vec2(30, 0));
    pageView->setBounceEnabled(true);
    pageView->setIndicatorEnabled(false);

    const int levels = LevelManager::GetTotalKeyTruck(TRUCKNO);
    const int first = FirstLevel(TRUCKNO);
    if (levels >= 10) {
        for (int p = 0; p < levels / 10; ++p) {
            Layout* container = Layout::create(kPageSize);
            for (int slot = 0; slot < 10; ++slot) {
                const int level = first + static_cast<int>(levelButtons.size());
                const Vec2 at(kSlotX[slot % 5], slot < 5 ? kSlotTopY : kSlotBottomY);
                Button* button = Button::create("Level_Btn1.png", "", "Level_Btn2.png");
                button->setPosition(at);
                button->setScale(0.95f);
                button->setPressedActionEnabled(false);
                button->setEnabled(false);
                button->setTag(level);
                button->addTouchEventListener(
                    [this](Button* sender, TouchEventType type) { onButtonClicked(sender, type); });
                container->addChild(button);
                Gen.createLabel(button, Format("%.2d", level), kFont, Vec2(80, 115), 60, Color3B(150, 51, 24),
                                1);
                Sprite* like = Gen.GetSprite(button, 1.0f, "LS_BtnLike3.png", Vec2(81, 195), 1);
                like->setName("like");
                levelButtons.push_back(button);
            }
            pageView->addPage(container);
        }
    }
    addChild(pageView);
}

void LevelScreen::markLevels() {
    const int levels = static_cast<int>(levelButtons.size());
    for (int i = 0; i < levelsDone; ++i) {
        Button* button = levelButtons[static_cast<std::size_t>(i)];
        button->setEnabled(true);
        button->setOpacity(254);
        static_cast<Sprite*>(button->getChildByName("like"))->setTexture("LS_BtnLike1.png");
    }
    if (levelsDone >= levels) return;

    Button* current = levelButtons[static_cast<std::size_t>(levelsDone)];
    current->setEnabled(true);
    current->loadTextureNormal("Level_Btn3.png");
    static_cast<Sprite*>(current->getChildByName("like"))->setTexture("LS_BtnLike2.png");

    Sprite* rays = Gen.GetSprite(current->getParent(), 0.6f, "MS_TitleRays.png", current->getPosition(), -1);
    rays->runAction(RepeatForever::create(RotateBy::create(3.0f, 360.0f)));

    Sprite* key = Gen.GetSprite(current, 0.55f, "CMN_LP_KeyR1.png", Vec2(78, 180), 2);
    std::vector<std::string> frames;
    for (int f = 1; f <= 6; ++f) frames.push_back(Format("CMN_LP_KeyR%d.png", f));
    key->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.2f))));
}

void LevelScreen::buildFoodMarkers() {
    const int first = FirstLevel(TRUCKNO);
    for (const FoodMarker& marker : kFoodMarkers) {
        if (marker.truck != TRUCKNO) continue;
        const std::size_t index = static_cast<std::size_t>(marker.level - first);
        if (index >= levelButtons.size()) continue;
        Button* levelButton = levelButtons[index];
        for (const MarkerImage& image : {marker.first, marker.second}) {
            if (image.image == nullptr) continue;
            const std::string name = image.image;
            const float scale = name.rfind("T3_OPFood", 0) == 0 ? 0.7f : TRUCKNO == 1 ? 0.5f : 0.55f;
            Button* icon = Gen.GetButton(levelButton, scale, name, image.at);
            if (image.mirrored) icon->setScaleX(-scale);
            icon->setEnabled(levelsDone >= marker.enabledFrom);
            foodMarkers.push_back(icon);
        }
    }
}

void LevelScreen::buildSideButtons() {
    const float shift = SCALE_TYPE == 2 ? 80.0f : 0.0f;
    taps::Group& sides = touches.Slot(SideRoute).Add();
    for (int i = 0; i < SideCount; ++i) {
        const SidePlace& place = kSide[i];
        const float x = place.right ? 1070.0f + shift : -45.0f - shift;
        SkeletonNode* skeleton = Gen.GetSpineAnimation(
            this, 1.0f, place.skeleton, Vec2(x, static_cast<float>(ChangeY) + place.y), "Stap_1");
        sideButtons[i] = skeleton;
        // Hit on the skeleton's own bounds; the first button hit wins.
        sides.On({skeleton}, [this, i] { pressSide(i); }).HitBy([skeleton](const taps::Point& point) {
            return skeleton->getLocalBounds().containsPoint(skeleton->convertToNodeSpace(point.world));
        });
    }
    sideButtons[Achievements]->setSlotAlpha(kBadgeSlot, 0.0f);

    auto replayEvery = [this](SkeletonNode* skeleton, float seconds) {
        background->runAction(
            RepeatForever::create(Sequence::create(CallFunc::create([skeleton] {
                                                       skeleton->setAnimation(1, "Stap_1", false);
                                                       skeleton->addAnimation(1, "Stap_2", true);
                                                   }),
                                                   DelayTime::create(seconds))));
    };
    replayEvery(sideButtons[Achievements], 3.0f);
    replayEvery(sideButtons[DailyReward], 4.0f);
    schedule([this](float dt) { CheckAchiveOpen(dt); }, 0.5f, kCheckAchiveOpen);

    // The shop, daily reward, spin and free diamonds come with the first keys.
    std::vector<SideButton> parked;
    if (totalKeys <= 0)
        parked = {Shop, DailyReward, LuckySpin, FreeDiamonds};
    else if (totalKeys == 1)
        parked = {DailyReward, LuckySpin, FreeDiamonds};
    else if (totalKeys == 2)
        parked = {LuckySpin, FreeDiamonds};
    for (SideButton which : parked) sideButtons[which]->setPosition(ParkPosition);
}

// ---- Popups of the map --------------------------------------------------------------------------------

void LevelScreen::buildLockedTruckPopup() {
    lockedDimmer = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512, 384), 10);
    lockedDimmer->setOpacity(0);
    lockedPanel = Gen.GetSprite(this, 0.0f, "LevelNPop.png", Vec2(512, 384), 10);
    lockedPanel->setTag(LockedClosed);
    lockedTitle = Gen.createLabel(lockedPanel, "NEW TRUCK", kFont, Vec2(239, 486), 42, Color3B::white(), 1);
    lockedTitle->enableOutline(Color4B(0, 0, 0, 100), 2);
    lockedText = Gen.createLabel(lockedPanel, "You need 20 keys to unlock this truck", kFont, Vec2(240, 140),
                                 32, popup::kNumberBrown, 1);
    lockedText->setDimensions(450, 0);
    lockedText->setHorizontalAlignment(TextHAlignment::Center);
    lockedOk = Gen.GetSprite(lockedPanel, 1.0f, "LevelNPopOk.png", Vec2(237, 50), 1);
    // While the popup is not closed nothing under it answers; OK only once it stands open.
    TruckPageTaps()
        .Slot(LockedPopupGroup)
        .When([this] { return lockedPanel->getTag() != LockedClosed; })
        .On({lockedOk},
            [this] {
                sfx::Play("CMNClick.mp3");
                lockedPanel->setTag(LockedClosing);
                press::PressPulse(lockedOk, [this] { closeLockedPopup(); });
            })
        .When([this] { return lockedPanel->getTag() == LockedOpen; })
        .HitBy([this](const taps::Point& point) {
            return press::Hits(lockedOk, convertToWorldSpace(point.local));
        });
}

void LevelScreen::buildTutorialNodes() {
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    introPanel = Gen.GetSprite(this, 1.0f, "CMN_Intro_Panel.png", ParkPosition, 15);
    introLabel =
        Gen.createLabel(introPanel, "Tap On The Breads", kFont, Vec2(383, 118), 28, Color3B::black(), 1);
    introLabel->setDimensions(350, 0);
    introLabel->setHorizontalAlignment(TextHAlignment::Center);
    introCharacter = Gen.GetSpineAnimation(introPanel, 0.8f, "KPW_popop_2", Vec2(140, -167), "Happy_3");
}

void LevelScreen::IntroPosition(int side) {
    if (side == 1) {
        introPanel->setPosition(Vec2(150, 300));
        introPanel->setFlippedX(false);
        introCharacter->setPositionX(140);
        introCharacter->setScaleX(0.8f);
        introLabel->setPositionX(383);
    } else {
        introPanel->setPosition(Vec2(870, 300));
        introPanel->setFlippedX(true);
        introCharacter->setPositionX(418);
        introCharacter->setScaleX(-0.8f);
        introLabel->setPositionX(178);
    }
}

// ---- First-time hints ---------------------------------------------------------------------------------

void LevelScreen::startFirstTimeHints() {
    // Each is offered on every build of the level page until the screen that finishes it saves its
    // key.
    if (page != Page::Levels) return;
    SettingsStore& store = Store();
    if (TRUCKNO == 1) {
        struct BoosterTutorial {
            int levelsDone;
            const char* key;
            bool foodHint;
        };
        static constexpr BoosterTutorial kBoosters[] = {
            {7, "HINT_BOOST1", true}, {13, "HINT_BOOST2", true}, {16, "HINT_BOOST3", false}};
        if (levelsDone == 4 && !store.getBoolForKey("HINT_UPGRADE")) {
            HINT_UPGRADE_SHOW = true;
            HINT_UPGRADE = 1;
            startPlayPopupTutorial(5);
            // Play waits until the upgrade screen has been seen.
            popupLayer->playPopupPlayButton->setOpacity(200);
            scheduleHintStep(1);
        } else {
            for (const BoosterTutorial& tutorial : kBoosters) {
                if (levelsDone != tutorial.levelsDone || store.getBoolForKey(tutorial.key)) continue;
                HINT_BOOSTER_SHOW = true;
                if (tutorial.foodHint) HINT_BOOSTERFOOD_SHOW = true;
                startPlayPopupTutorial(tutorial.levelsDone + 1);
                break;
            }
        }
    }

    struct SideHint {
        int keys;
        const char* key;
        int step;
    };
    static constexpr SideHint kSideHints[] = {{1, "HINT_SHOP", 3}, {2, "HINT_DAILY", 4}, {3, "HINT_SPIN", 5}};
    for (const SideHint& hint : kSideHints) {
        if (totalKeys != hint.keys || store.getBoolForKey(hint.key)) continue;
        DisableTouch();
        scheduleHintStep(hint.step);
    }
}

void LevelScreen::startPlayPopupTutorial(int level) {
    DisableTouch();
    LEVEL = level;
    popupLayer->ShowPlayPopup();
    // Should the tutorial end without starting the level (no lives left, and the play popup closed
    // after the energy popup), the map takes its touches back.
    lockForPopup();
}

void LevelScreen::scheduleHintStep(int step) {
    background->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, step] { ShowIndication(step); })));
}

void LevelScreen::ShowIndication(int step) {
    Vec2 at;
    SkeletonNode* sideButton = nullptr;
    switch (step) {
    case 1:
        at = Vec2(384, 70);
        break;
    case 2:
        at = Vec2(660, 70);
        break;
    case 3:
        sideButton = sideButtons[Shop];
        at = sideButton->getPosition() + Vec2(0, 50);
        hintKind = ShopHint;
        break;
    case 4:
        sideButton = sideButtons[DailyReward];
        at = sideButton->getPosition() + Vec2(0, 60);
        hintKind = DailyHint;
        break;
    case 5:
        sideButton = sideButtons[LuckySpin];
        at = sideButton->getPosition() + Vec2(0, 60);
        hintKind = SpinHint;
        break;
    default:
        return;
    }
    if (sideButton != nullptr) {
        hintTapCatcher->setPosition(at);
        hintTapCatcher->setOpacity(255);
    }
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    spotlight->runAction(ScaleTo::create(0.2f, 1.0f));
    Gen.SetScaleInstruction(this, at, 0.2f);
}

void LevelScreen::parkSpotlight() {
    spotlight->stopAllActions();
    spotlight->setPosition(ParkPosition);
}

void LevelScreen::finishSideHint() {
    // The catcher answers once.
    hintTapCatcher->setOpacity(254);
    sfx::Play("CMNClick.mp3");
    Gen.ClearInstruction(this);
    const int kind = hintKind;
    hintKind = NoHint;
    auto done = [this] {
        hintTapCatcher->setPosition(ParkPosition);
        parkSpotlight();
    };
    switch (kind) {
    case ShopHint:
        press::PressPulse(sideButtons[Shop], [this, done] {
            PSCENENO = 1;
            PURCHASE_TYPE = 1;
            HINT_SHOP_SHOW = true;
            done();
            pushAndUnlock(SceneId::Shop, -1.0f);
        });
        break;
    case DailyHint:
        PSCENENO = 2;
        press::PressPulse(sideButtons[DailyReward], [this, done] {
            HINT_DAILY_SHOW = true;
            done();
            pushAndUnlock(SceneId::Shop, -1.0f);
        });
        break;
    case SpinHint:
        HINT_SPIN_SHOW = true;
        press::PressPulse(sideButtons[LuckySpin], [this, done] {
            done();
            pushAndUnlock(SceneId::LuckySpin, 0.3f);
        });
        break;
    default:
        break;
    }
}

void LevelScreen::DisableTouch() {
    touchLock = true;
    if (pageView != nullptr) pageView->setEnabled(false);
}

void LevelScreen::EnableTouch() {
    touchLock = false;
    if (pageView != nullptr) pageView->setEnabled(true);
}

void LevelScreen::lockForPopup() {
    schedule([this](float dt) { CheckPopClose(dt); }, 0.0f, kCheckPopClose);
}

void LevelScreen::CheckPopClose(float) {
    if (popupLayer->popupOpen) return;
    unschedule(kCheckPopClose);
    EnableTouch();
}

void LevelScreen::CheckAchiveOpen(float) {
    sideButtons[Achievements]->setSlotAlpha(kBadgeSlot, popupLayer->anyAchievementClaimable ? 1.0f : 0.0f);
}

// ---- Touches ------------------------------------------------------------------------------------------

taps::Group& LevelScreen::TopBarTaps() {
    // Back, coins, diamonds: the first hit wins, and none while the locked-truck popup shows.
    return touches.Slot(TopBarRoute).Slot(0).When([this] { return lockedDimmer->getOpacity() == 0; });
}

taps::Route& LevelScreen::TruckPageTaps() {
    return touches.Slot(TruckPageRoute).When([this] { return page == Page::Trucks; }).Exclusive();
}

bool LevelScreen::onTouchBegan(Touch& touch) {
    touches.Dispatch({touch.getLocation(), convertToNodeSpace(touch.getLocation())});
    return true;
}

void LevelScreen::pressTopBar(Node* node, int which) {
    sfx::Play("CMNClick.mp3");
    DisableTouch();
    press::PressPulse(node, [this, which] {
        if (which == 0) {
            goBack();
            return;
        }
        PSCENENO = 1;
        PURCHASE_TYPE = which == 1 ? 1 : 2;
        pushAndUnlock(SceneId::Shop, -1.0f);
    });
}

void LevelScreen::pressSide(int which) {
    sfx::Play("CMNClick.mp3");
    DisableTouch();
    if (which == DailyReward) PSCENENO = 2;
    if (which == Versus) {
        MULT_CUSTOMER_NO = 0;
        MULT_DISH_NO = 0;
        MULTIPLAYER_NO = 1;
    }
    press::PressPulse(sideButtons[which], [this, which] {
        switch (which) {
        case Achievements:
            popupLayer->ShowAchivementPop();
            lockForPopup();
            break;
        case Settings:
            popupLayer->ShowSettingPopup();
            lockForPopup();
            break;
        case Shop:
            PSCENENO = 1;
            PURCHASE_TYPE = 1;
            pushAndUnlock(SceneId::Shop, -1.0f);
            break;
        case FreeDiamonds:
            popupLayer->ShowFPPop();
            lockForPopup();
            break;
        case DailyReward:
            pushAndUnlock(SceneId::Shop, -1.0f);
            break;
        case LuckySpin:
            pushAndUnlock(SceneId::LuckySpin, 0.3f);
            break;
        case Versus:
            scenes::Replace(SceneId::Versus, kSceneFade);
            break;
        default:
            break;
        }
    });
}

void LevelScreen::pushAndUnlock(SceneId scene, float fade) {
    if (fade >= 0.0f)
        scenes::Push(scene, fade);
    else
        scenes::Push(scene);
    EnableTouch();
}

void LevelScreen::goBack() {
    touchLock = true;
    if (page == Page::Trucks) {
        scenes::Replace(SceneId::MainMenu, kSceneFade);
        return;
    }
    CSCENENO = 1;
    scenes::Replace(SceneId::LevelMap, kSceneFade);
}

void LevelScreen::pressTruck(int n) {
    Truck& truck = trucks[n - 1];
    auto press = [&truck](std::function<void()> then) {
        truck.building->runAction(Sequence::create(ScaleTo::create(0.2f, 0.95f),
                                                   EaseElasticOut::create(ScaleTo::create(0.5f, 1.0f), 0.3f),
                                                   CallFunc::create(std::move(then))));
    };
    if (truck.front->getOpacity() == 255) {
        touchLock = true;
        Gen.PlayParAny(truck.front, "TruckPlayBtn.plist", Gen.GetCenter(truck.front), false, 2, 0.2f, 0);
        sfx::Play("PlaySnd2.mp3");
        CSCENENO = 2;
        TRUCKNO = n;
        press([] { scenes::Replace(SceneId::LevelMap, kSceneFade); });
        return;
    }
    press([this, n] { openLockedPopup(n); });
}

void LevelScreen::openLockedPopup(int n) {
    if (n == 2) {
        lockedPanel->setTexture("LS_NKeyPop2.png");
        lockedTitle->setString("Burger Shop");
        lockedText->setString("You need 20 keys to unlock this burger shop");
    } else {
        lockedPanel->setTexture("LS_NKeyPop3.png");
        lockedTitle->setString("Noodle Shop");
        lockedText->setString("You need 60 keys to unlock this noodle shop");
    }
    lockedDimmer->stopAllActions();
    lockedDimmer->runAction(FadeTo::create(0.2f, 255));
    lockedPanel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                                            EaseBackOut::create(ScaleTo::create(0.5f, 1.2f)),
                                            CallFunc::create([this] { lockedPanel->setTag(LockedOpen); })));
}

void LevelScreen::closeLockedPopup() {
    lockedDimmer->stopAllActions();
    lockedDimmer->runAction(Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.2f, 0)));
    lockedPanel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                            EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)),
                                            CallFunc::create([this] { lockedPanel->setTag(LockedClosed); })));
}

void LevelScreen::pressVideoIcon() {
    sfx::Play("CMNClick.mp3");
    videoIcon->setOpacity(254);
    press::PressPulse(videoIcon, {}, 0.6f, 0.8f);
    Platform::getInstance().openURL(Links::VideoChannel);
    videoIcon->setOpacity(255);
}

void LevelScreen::onButtonClicked(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || sender == nullptr) return;
    DisableTouch();
    LEVEL = sender->getTag();
    sfx::Play("PlaySnd2.mp3");
    const bool completed = sender->getOpacity() == 254;
    if (!completed) Gen.PlayParAny(sender, "LevelBtnPart.plist", Gen.GetCenter(sender), false, 10, 0.2f, 0);
    press::PressPulse(
        sender,
        [this, completed] {
            if (completed)
                popupLayer->ShowNoJobPopup();
            else
                popupLayer->ShowPlayPopup();
            lockForPopup();
        },
        0.75f, 0.95f);
}

// ---- On stage: counters and the lives clock ------------------------------------------------------------

void LevelScreen::onEnter() {
    coinsLabel->setString(Format("%d", Storage::GetTotalCoin()));
    diamondsLabel->setString(Format("%d", Storage::GetTotalDiamond()));
    catchUpLives();
    if (HINT_UPGRADE == 2 && HINT_UPGRADE_SHOW) {
        // Back from the upgrade screen in the upgrade tutorial: now Play.
        parkSpotlight();
        Gen.ClearInstruction(this);
        popupLayer->playPopupUpgradeButton->setOpacity(200);
        popupLayer->playPopupPlayButton->setOpacity(255);
        background->runAction(
            Sequence::create(DelayTime::create(0.0f), CallFunc::create([this] { ShowIndication(2); })));
    }
}

std::int64_t LevelScreen::PeriodStart(std::int64_t stored, std::int64_t now) {
    if (stored >= kLegacyStartLimit || stored < 0) return stored;
    // That reading of today's local clock (a day of 23 or 25 hours included), else yesterday's.
    LocalTime at = WallClock::toLocalTime(now);
    at.hour = at.minute = 0;
    at.second = static_cast<int>(stored);
    std::int64_t start = WallClock::fromLocalTime(at);
    if (start > now) {
        at.day -= 1;
        start = WallClock::fromLocalTime(at);
    }
    return start;
}

// The lives refilled and the clock's new state are booked together.
void LevelScreen::catchUpLives() {
    Storage::Batch batch;
    clockMinutes = 30;
    clockSeconds = 0;
    int lives = Storage::GetTotalLife();
    livesLabel->setString(Format("%d", lives));
    if (lives >= kFullLives) {
        // Nothing to refill: no clock may stay running (not even one left from a pushed screen).
        if (Store().getBoolForKey(kKeyRunning)) ClearRefillPeriod();
        stopTimer();
        clockLabel->setString("FULL");
        return;
    }

    const std::int64_t now = WallClock::getInstance().now();
    std::int64_t start = now;
    if (Store().getBoolForKey(kKeyRunning)) {
        start = std::min(PeriodStart(Store().getIntegerForKey(kKeySaveTime), now), now);
        // Every whole period since the start gave a life.
        while (now - start >= kRefillSeconds && lives < kFullLives) {
            start += kRefillSeconds;
            ++lives;
            Store().setIntegerForKey(kKeySaveTime, static_cast<int>(start));
            Storage::SetLife(lives);
        }
        livesLabel->setString(Format("%d", lives));
        if (lives >= kFullLives) {
            livesFull();
            return;
        }
    }
    Store().setBoolForKey(kKeyRunning, true);
    Store().setIntegerForKey(kKeySaveTime, static_cast<int>(start));
    Store().flush();

    const std::int64_t remaining = kRefillSeconds - (now - start);
    clockMinutes = static_cast<int>((remaining / 60) % 60);
    clockSeconds = static_cast<int>(remaining % 60);
    // A full period shows 30:00.
    if (remaining == kRefillSeconds) clockMinutes = 30;
    showClock();
    startTimer();
}

void LevelScreen::showClock() {
    const std::string text = Format("%.2d:%.2d", clockMinutes, clockSeconds);
    clockLabel->setString(text);
    if (popupLayer != nullptr && popupLayer->energyTimerLabel != nullptr)
        popupLayer->energyTimerLabel->setString(text);
}

void LevelScreen::startTimer() {
    if (!isScheduled(kTimer)) schedule([this](float dt) { Timer(dt); }, 1.0f, kTimer);
}

void LevelScreen::stopTimer() {
    unschedule(kTimer);
}

void LevelScreen::livesFull() {
    if (popupLayer != nullptr) {
        if (popupLayer->energyVideoButton != nullptr) popupLayer->energyVideoButton->setOpacity(200);
        if (popupLayer->energyRefillButton != nullptr) popupLayer->energyRefillButton->setOpacity(200);
    }
    livesLabel->setString(Format("%d", kFullLives));
    clockLabel->setString("FULL");
    stopTimer();
    ClearRefillPeriod();
}

void LevelScreen::Timer(float) {
    const int lives = Storage::GetTotalLife();
    if (lives >= kFullLives) {
        // Filled elsewhere (the energy popup, or a catch-up): the clock stops here.
        livesLabel->setString(Format("%d", lives));
        clockLabel->setString("FULL");
        stopTimer();
        return;
    }
    if (clockSeconds > 0 || clockMinutes > 0) {
        if (clockSeconds > 0) {
            --clockSeconds;
        } else {
            --clockMinutes;
            clockSeconds = 59;
        }
        showClock();
        return;
    }

    // The countdown stood at 00:00: one life, booked with the clock's new start (or its end).
    Storage::Batch batch;
    const std::int64_t now = WallClock::getInstance().now();
    const std::int64_t start = PeriodStart(Store().getIntegerForKey(kKeySaveTime), now) + kRefillSeconds;
    Store().setIntegerForKey(kKeySaveTime, static_cast<int>(start));
    Storage::SetLife(lives + 1);
    livesLabel->setString(Format("%d", lives + 1));
    if (lives + 1 >= kFullLives) {
        livesFull();
        return;
    }
    clockMinutes = 30;
    clockSeconds = 0;
}

void LevelScreen::CheckForClose(float) {
    Sprite* energy = popupLayer->energyPopup;
    if (energy == nullptr || energy->getOpacity() != 254) return;
    energy->setOpacity(255);
    const int lives = Storage::GetTotalLife();
    livesLabel->setString(Format("%d", lives));
    if (lives >= kFullLives) {
        clockLabel->setString("FULL");
        stopTimer();
    }
}

// ---- Free diamonds ------------------------------------------------------------------------------------

void LevelScreen::update(float) {
    if (!IS_REWARD_CLOSED || !IS_REWARD_COMPLTED) return;
    if (popupLayer->popupType != PopupType::FreeDiamonds) return;
    payFreeDiamonds();
}

void LevelScreen::payFreeDiamonds() {
    IS_REWARD_CLOSED = false;
    IS_REWARD_COMPLTED = false;
    // Booked at once: a scene change during the flights below cannot lose the reward.
    Storage::AddDiamonds(kFreeDiamonds);

    Sprite* popup = popupLayer->freeDiamondsPopup;
    popup->setTag(PopupTagState::Busy);
    Sprite* dimmer = popupLayer->popupDimmer;
    dimmer->stopAllActions();
    dimmer->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
    popup->runAction(Sequence::create(
        CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
        EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this, popup] {
            popup->setTag(PopupTagState::Closed);
            popupLayer->popupType = PopupType::None;
            popupLayer->popupOpen = false;
            touchLock = true;

            SkeletonNode* source = sideButtons[FreeDiamonds];
            const Vec2 from = source != nullptr ? source->getPosition() : diamondsPanel->getPosition();
            const Vec2 to = diamondsPanel->getPosition();
            for (int i = 0; i < 3; ++i) {
                background->runAction(Sequence::create(
                    DelayTime::create(0.08f * static_cast<float>(i)), CallFunc::create([this, from, to] {
                        sfx::Play("diamond_effect_3.mp3");
                        Sprite* diamond = Gen.GetSprite(this, 0.8f, "Cmn_EffectD.png", from, 7);
                        diamond->runAction(Sequence::create(MoveTo::create(0.8f, to), RemoveSelf::create()));
                    })));
            }
            diamondsPanel->runAction(
                Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                     diamondsLabel->setString(Format("%d", Storage::GetTotalDiamond()));
                                     touchLock = false;
                                     sfx::Play("diamond_add.mp3");
                                 }),
                                 ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.2f, 1.0f)));
        })));
}
