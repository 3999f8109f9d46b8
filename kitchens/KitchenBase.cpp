#include "kitchens/KitchenBase.h"
#include "kitchens/KitchenShared.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/Coins.h"
#include "foundation/Customer.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Readout.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "screens/PopupManager.h"

#include <algorithm>

using namespace engine;
using kitchenshared::kFont;
using kitchenshared::kTimerKey;
using readout::Format;

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

const KitchenTraits& KitchenTraitsOf(int truck) {
    static const KitchenTraits kTraits[3] = {
        {.truck = 1,
         .firstLevel = 1,
         .lastLevel = 20,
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
         .firstLevel = 21,
         .lastLevel = 60,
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
         .firstLevel = 61,
         .lastLevel = 100,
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
    if (truck < 1 || truck > 3) truck = 1;
    return kTraits[truck - 1];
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

    level = LEVEL;
    levelTarget = LevelManager::GetLevelTarget(LEVEL);
    levelType = LevelManager::GetLevelType(LEVEL);
    const int extra = LevelManager::GetLevelExtraTarget(LEVEL);
    NoBurntFood = extra == ExtraTarget::NoBurntFood;
    NoLostCustomer = extra == ExtraTarget::NoLostCustomer;
    NoDustbin = extra == ExtraTarget::NoDustbin;
    binEnabled = LEVEL >= traits.binFromLevel;
    timeLeft = LevelManager::GetLevelTime(LEVEL);
    isTimed = timeLeft != 0;
    totalCustomers = customersLeft = LevelManager::GetTotalCustomers(LEVEL);
    IS_PAUSE = false;
    IS_HINT = false;

    auto spend = [this](bool active, void (*remove)()) {
        if (!active) return;
        remove();
        if (traits.countsAchievementRows) Storage::AddTotalAchivement(2);
    };
    {
        // The boosters chosen in the play popup and their achievement counts, booked together.
        Storage::Batch batch;
        spend(IS_NoBurn, &Storage::RemoveBoostNoBurn);
        spend(IS_InstantCooking, &Storage::RemoveBoostInstaCook);
        spend(IS_DoubleCoin, &Storage::RemoveBoostDoubleCoin);
    }

    ApplyUiScale(this);

    for (int place = 1; place <= CustomerPlace::Count; ++place) {
        placePosition[static_cast<std::size_t>(place)] = CustomerPlace::Position(place);
        placeTaken[static_cast<std::size_t>(place)] = false;
    }

    RandomGenerator& random = RandomGenerator::getInstance();
    for (int i = 1; i <= 8; ++i) {
        int drawn = 0;
        do {
            drawn = random.randomInt(1, 8);
        } while (std::find(characterOrder.begin() + 1, characterOrder.begin() + i, drawn) !=
                 characterOrder.begin() + i);
        characterOrder[static_cast<std::size_t>(i)] = drawn;
    }

    actionRunner = Gen.GetSprite(this, 1.0f, traits.background, Vec2(512.0f, 384.0f), traits.backgroundZ);
    unpausedRunner = Node::create();
    unpausedRunner->setPosition(ParkPosition);
    addChild(unpausedRunner);

    BuildStations();
    BuildHud();

    popupLayer = PopupManager::create();
    if (popupLayer == nullptr) return false;
    addChild(popupLayer, 10);

    BuildIntroPanel();
    expectedTouchCode = traits.buildTouchCode;

    if (!StartTutorial()) {
        CallCustomer();
        CallCustomers(level <= traits.oneStartCallUpTo ? 1 : level == traits.twoStartCallsOn ? 2 : 3);
    }

    scheduleUpdate();
    if (level <= traits.forcedNoBurnUpTo) IS_NoBurn = true;
    AfterBuild();
    return true;
}

void KitchenBase::BuildHud() {
    const float top = 722.0f + static_cast<float>(ChangeY);
    const float cx = static_cast<float>(ChangeX);

    taps::Group& hud = touches.Slot(HudRoute).Slot(0).Ending();
    restartButton = Gen.GetSprite(this, 1.0f, "Kitchen_Restart.png", ParkPosition, 8);
    hud.On({restartButton},
           [this] {
               touchLock = true;
               PulseFromScale(restartButton, 0.8f,
                              [this] { scenes::Replace(scenes::KitchenOf(traits.truck), 0.5f); });
           })
        .Local();
    pauseButton = Gen.GetSprite(this, 1.0f, "Kitchen_Pause.png", Vec2(975.0f + cx, top - 10.0f), 8);
    hud.On({pauseButton},
           [this] {
               if (!CanTouch(TouchCode::Pause)) return;
               PlaySound("CMNClick.mp3");
               touchLock = true;
               pauseButton->stopAllActions();
               PulseFromScale(pauseButton, 0.8f, [this] {
                   PuaseThisLayer();
                   popupLayer->ShowPause();
               });
           })
        .Local();

    auto boosterButton = [this, cx](const char* image, float y, Label*& count, Sprite*& lock, int saved,
                                    bool unlocked) {
        Sprite* button = Gen.GetSprite(this, 1.0f, image, Vec2(-60.0f - cx, y), 8);
        count = Gen.createLabel(button, "", kFont, Vec2(52.0f, 8.0f), 24.0f, Color3B(255, 255, 255), 1);
        SetBoosterLabel(count, saved);
        lock = Gen.GetSprite(button, 1.0f, "Kitchen_Lock.png", Vec2(32.0f, 32.0f), 2);
        lock->setVisible(!unlocked);
        button->setOpacity(unlocked ? 255 : 254);
        return button;
    };
    const bool cupcakeOpen = traits.cupcakeFromLevel > 0 && level >= traits.cupcakeFromLevel;
    const bool autoOpen = traits.autoServeFromLevel > 0 && level >= traits.autoServeFromLevel;
    cupcakeButton = boosterButton("CMN_CupIcon.png", 560.0f, cupcakeCount, cupcakeLock,
                                  Storage::GetBoostCupCake(), cupcakeOpen);
    hud.On({cupcakeButton},
           [this] {
               if (traits.cupcakeCode == TouchCode::KitchenDefault || CanTouch(traits.cupcakeCode))
                   TapCupcake();
           })
        .Local()
        .Live();
    autoServeButton = boosterButton("Kitchen_AutoServe.png", 470.0f, autoServeCount, autoServeLock,
                                    Storage::GetBoostAutoServe(), autoOpen);
    hud.On({autoServeButton},
           [this] {
               if (traits.autoServeCode == TouchCode::KitchenDefault || CanTouch(traits.autoServeCode))
                   TapAutoServe();
           })
        .Local()
        .Live();

    static const char* const kIndicator[3] = {"CMN_PlayPop_BoostI1N.png", "CMN_PlayPop_BoostI2N.png",
                                              "CMN_PlayPop_BoostI3N.png"};
    for (int i = 0; i < 3; ++i) {
        boosterIndicator[static_cast<std::size_t>(i)] = Gen.GetSprite(
            this, 0.0f, kIndicator[i], Vec2(80.0f + 70.0f * static_cast<float>(i) - cx, top), 8);
    }

    hudPanel = Gen.GetSprite(this, 1.0f, "Kitchen_Hud.png", Vec2(560.0f, top), 7);
    const int shownType = levelType == LevelType::Likes ? 4 : levelType;
    targetIcon =
        Gen.GetSprite(this, 0.6f, Format("CMN_PlayPop_TIcon%d.png", shownType), Vec2(440.0f, top), 8);
    progressBar = Gen.GetHorizontalProgress(this, 1.0f, "Kitchen_ProBar.png", Vec2(530.0f, top));
    progressBar->setLocalZOrder(8);
    progressBar->setPercentage(0.0f);
    progressLabel = Gen.createLabel(this, Format("%d/%d", 0, levelTarget), kFont, Vec2(530.0f, top), 22.0f,
                                    Color3B(255, 255, 255), 9);
    customerIcon = Gen.GetSprite(this, 0.6f, "CMNCustomerIcon.png", Vec2(640.0f, top), 8);
    customersLabel = Gen.createLabel(this, Format("%.2d", totalCustomers), kFont, Vec2(680.0f, top), 24.0f,
                                     Color3B(255, 255, 255), 8);
    timeLabel = Gen.createLabel(this, "", kFont, Vec2(680.0f, top), 24.0f, Color3B(255, 255, 255), 8);
    timeLabel->setVisible(false);
    extraTargetIcon = Gen.GetSprite(this, 0.6f, "Kitchen_ExtraTarget.png", Vec2(740.0f, top), 8);
    extraTargetIcon->setVisible(NoBurntFood || NoLostCustomer || NoDustbin);
    comboLabel = Gen.createLabel(this, "0", kFont, Vec2(300.0f, top), 28.0f, Color3B(255, 255, 255), 8);
    Gen.createLabel(this, "COMBO", kFont, Vec2(300.0f, top - 25.0f), 18.0f, Color3B(255, 255, 255), 8);
    comboBar = Gen.GetHorizontalProgress(this, 1.0f, "Kitchen_ComboBar.png", Vec2(300.0f, top - 45.0f));
    comboBar->setLocalZOrder(8);
    comboBar->setPercentage(0.0f);
    RegisterPausable(comboBar);

    if (isTimed) {
        customerIcon->setTexture("CMN_PlayPop_TIcon3.png");
        timeLabel->setString(Format("%.2d", timeLeft));
        timeLabel->setVisible(true);
        customersLabel->setVisible(false);
        schedule([this](float dt) { Timer(dt); }, 1.0f, kTimerKey);
    }

    if (IS_NoBurn) StartBoosterIndicator(0);
    if (IS_InstantCooking) StartBoosterIndicator(1);
    if (IS_DoubleCoin) StartBoosterIndicator(2);
}

void KitchenBase::BuildIntroPanel() {
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    introPanel = Gen.GetSprite(this, 1.0f, "CMN_Intro_Panel.png", ParkPosition, 15);
    introText = Gen.createLabel(introPanel, "Tap On The Breads", kFont, Vec2(383.0f, 118.0f), 28.0f,
                                Color3B(0, 0, 0), 1);
    introText->setDimensions(350.0f, 0.0f);
    introText->setHorizontalAlignment(TextHAlignment::Center);
    guide = Gen.GetSpineAnimation(introPanel, 0.8f, "KPW_popop_2", Vec2(140.0f, -167.0f), "Happy_3");
    continueLabel = Gen.createLabel(this, "Tap to continue", kFont, Vec2(512.0f, 120.0f), 36.0f,
                                    Color3B(255, 255, 255), 16);
    continueLabel->setVisible(false);
}

void KitchenBase::StartBoosterIndicator(int index) {
    Sprite* icon = boosterIndicator[static_cast<std::size_t>(index)];
    if (icon == nullptr) return;
    icon->stopAllActions();
    icon->setScale(0.0f);
    FiniteTimeActionPtr loop;
    if (index == 0) {
        loop = Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f),
                                DelayTime::create(2.0f));
    } else {
        loop = Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.3f, 1.2f),
                                ScaleTo::create(0.3f, 1.0f), DelayTime::create(index == 1 ? 1.4f : 1.8f));
    }
    icon->runAction(Sequence::create(DelayTime::create(0.5f),
                                     EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                     RepeatForever::create(loop)));
}

void KitchenBase::SetBoosterLabel(Label* label, int count) {
    if (label == nullptr) return;
    if (count <= 0) {
        label->setString("+");
        label->setScale(1.5f);
    } else {
        label->setString(Format("%d", count));
        label->setScale(1.0f);
    }
}

void KitchenBase::onEnter() {
    if (IS_PAUSE && popupLayer != nullptr) PuaseThisLayer();
    if (traits.truck == 1) {
        // The first kitchen only rewrites the numbers.
        cupcakeCount->setString(Format("%d", Storage::GetBoostCupCake()));
        autoServeCount->setString(Format("%d", Storage::GetBoostAutoServe()));
    } else {
        SetBoosterLabel(cupcakeCount, Storage::GetBoostCupCake());
        SetBoosterLabel(autoServeCount, Storage::GetBoostAutoServe());
    }
}

bool KitchenBase::IsTutorialLevel() const {
    return Contains(traits.tutorialLevels, level);
}

void KitchenBase::StartLesson() {
    IS_HINT = true;
    CallCustomer();
    pendingSpawns = Contains(traits.tutorialLevelsWithoutSpawns, level) ? 0 : 3;
}

// ---- Touch --------------------------------------------------------------------------------------------

bool KitchenBase::Hit(const Node* node, const Vec2& layerPoint) {
    if (node == nullptr) return false;
    return node->getBoundingBox().containsPoint(layerPoint);
}

Vec2 KitchenBase::ToLayer(const Node* node, Vec2 local) const {
    return convertToNodeSpace(node->convertToWorldSpace(local));
}

bool KitchenBase::OnTouchBegan(Touch& touch) {
    const Vec2 p = convertToNodeSpace(touch.getLocation());

    if (failureState == 1 && continueLabel->isVisible()) {
        failureState = 2;
        ParkIntro();
        continueLabel->setVisible(false);
        popupLayer->levelProgress = Progress();
        popupLayer->ShowSecondCPop();
        return true;
    }
    if (PreLockTouch()) return true;
    if (touchLock) return true;

    touches.Dispatch({touch.getLocation(), p});
    return true;
}

bool KitchenBase::CanTouch(int code) {
    if (!IS_HINT) return true;
    if (code != expectedTouchCode) return false;
    if (GateKeepsStep()) {
        ParkStepPointer();
        return true;
    }
    ParkStepPointer();
    if (code == LastTutorialCode()) IS_HINT = false;
    expectedTouchCode = traits.noStepCode;
    ParkIntro();
    return true;
}

void KitchenBase::IntroPosition(int side) {
    if (side == 1) {
        introPanel->setPosition(Vec2(150.0f, 300.0f));
        introPanel->setFlippedX(false);
        guide->setScaleX(0.8f);
        guide->setPositionX(140.0f);
        introText->setPositionX(383.0f);
    } else {
        introPanel->setPosition(Vec2(870.0f, 300.0f));
        introPanel->setFlippedX(true);
        guide->setScaleX(-0.8f);
        guide->setPositionX(418.0f);
        introText->setPositionX(178.0f);
    }
}

void KitchenBase::ShowStep(const std::string& text, Vec2 spotlightAt, Vec2 pointer, int code, int side) {
    if (!text.empty()) introText->setString(text);
    spotlight->setPosition(spotlightAt);
    PlaceStepPointer(pointer);
    expectedTouchCode = code != 0 ? code : traits.noStepCode;
    if (side == 1 || side == 2) {
        IntroPosition(side);
    } else if (side == 3) {
        introPanel->setPosition(Vec2(870.0f, 300.0f)); // keeps the orientation of the step before
    } else if (side == 4) {
        introPanel->setPosition(Vec2(150.0f, 300.0f));
    }
}

void KitchenBase::ParkStepPointer() {
    Gen.ClearInstruction(this);
}

void KitchenBase::PlaceStepPointer(Vec2 at) {
    if (at != ParkPosition) Gen.SetScaleInstruction(this, at, 0.0f);
}

void KitchenBase::ParkIntro() {
    spotlight->setPosition(ParkPosition);
    introPanel->setPosition(ParkPosition);
}

const TutorialScript* KitchenBase::ScriptOf(std::span<const TutorialScript> scripts) const {
    return FindScript(scripts, level);
}

bool KitchenBase::ShowScriptStep(std::span<const TutorialScript> scripts, int step) {
    const TutorialScript* script = ScriptOf(scripts);
    const TutorialStep* row = script != nullptr ? FindStep(*script, step, level) : nullptr;
    if (row == nullptr) return false;

    Vec2 spot = row->spot;
    switch (row->anchor) {
    case StepAnchor::Fixed:
        break;
    case StepAnchor::FirstCustomer:
        spot = customers.empty() ? Vec2() : customers.front()->getPosition() + row->spot;
        break;
    case StepAnchor::CupcakeButton:
        spot = cupcakeButton->getPosition();
        break;
    case StepAnchor::AutoServeButton:
        spot = autoServeButton->getPosition();
        break;
    }
    const Vec2 pointer = row->pointer == StepPointer::OnSpot ? spot
                         : row->pointer == StepPointer::At   ? row->pointerAt
                                                             : ParkPosition;
    const int code = row->code == TouchCode::Keep ? expectedTouchCode : row->code;
    ShowStep(row->text, spot, pointer, code, row->side);
    if (row->nextAfter > 0.0f) {
        const int next = step + 1;
        spotlight->runAction(Sequence::create(
            DelayTime::create(row->nextAfter),
            CallFunc::create([this, next] { After(0.0f, [this, next] { ShowIndication(next); }); })));
    }
    return true;
}
