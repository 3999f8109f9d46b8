#include "kitchens/KitchenBase.h"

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
using readout::Format;

namespace {

constexpr const char* kFont = "fonts/POETSENONE-REGULAR.ttf";
constexpr const char* kCharacterName[9] = {"",           "KPW_boy_1",  "KPW_boy_2",  "KPW_boy_3", "KPW_boy_4",
                                           "KPW_girl_1", "KPW_girl_2", "KPW_girl_3", "KPW_girl_4"};
constexpr float kWalkInSeconds[5] = {0.0f, 2.5f, 2.0f, 1.5f, 1.0f};
const Vec2 kCustomerStart{1250.0f, 350.0f};
constexpr const char* kResumePollKey = "CheckForResume";
constexpr const char* kTimerKey = "Timer";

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
        const int calls = level <= traits.oneStartCallUpTo ? 1 : level == traits.twoStartCallsOn ? 2 : 3;
        std::vector<FiniteTimeActionPtr> steps;
        for (int i = 0; i < calls; ++i) {
            steps.push_back(DelayTime::create(3.0f));
            steps.push_back(CallFunc::create([this] { CallCustomer(); }));
            steps.push_back(DelayTime::create(0.5f));
        }
        actionRunner->runAction(Sequence::createWithVector(std::move(steps)));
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
               PressPulse(restartButton, 0.8f,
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
               PressPulse(pauseButton, 0.8f, [this] {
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

// ---- Customers ----------------------------------------------------------------------------------------

int KitchenBase::GetEmptyPlace() {
    std::vector<int> free;
    for (int place = 1; place <= CustomerPlace::Count; ++place) {
        if (!placeTaken[static_cast<std::size_t>(place)]) free.push_back(place);
    }
    if (free.empty()) return 0;
    const int pick = RandomGenerator::getInstance().randomInt(1, static_cast<int>(free.size()));
    return free[static_cast<std::size_t>(pick - 1)];
}

void KitchenBase::CallCustomer() {
    const int place = GetEmptyPlace();
    if (place == 0) return; // four customers stand already: nobody can come in
    ++calledCount;
    if (++characterCursor >= 9) characterCursor = 1;
    placeTaken[static_cast<std::size_t>(place)] = true;

    Customer* customer =
        Customer::create(kCharacterName[characterOrder[static_cast<std::size_t>(characterCursor)]]);
    addChild(customer, 0);
    customer->setPosition(kCustomerStart);
    customer->serial = calledCount;
    customers.push_back(customer);
    exitCounted.push_back(false);

    const int levelCustomers = LevelManager::GetTotalCustomers(LEVEL);
    if (calledCount > levelCustomers && levelCustomers > 0)
        customer->SetOrderCustomer(RandomGenerator::getInstance().randomInt(1, levelCustomers));
    else
        customer->SetOrderCustomer(calledCount);

    customer->place = place;
    customer->runAction(Sequence::create(
        MoveTo::create(kWalkInSeconds[place], placePosition[static_cast<std::size_t>(place)]),
        CallFunc::create([this, customer] {
            customer->Play_Idle();
            CustomerArrived(customer, false);
        })));
}

void KitchenBase::RepeatCustomer() {
    const int place = GetEmptyPlace();
    if (place == 0) return;
    ++calledCount;
    if (++characterCursor >= 9) characterCursor = 1;
    placeTaken[static_cast<std::size_t>(place)] = true;

    Customer* customer =
        Customer::create(kCharacterName[characterOrder[static_cast<std::size_t>(characterCursor)]]);
    addChild(customer, 0);
    customer->setPosition(kCustomerStart);
    customer->serial = calledCount;
    customers.push_back(customer);
    exitCounted.push_back(false);
    customer->SetOrderCustomer(calledCount);
    customer->place = place;

    spawnLock = true;
    --pendingSpawns;
    customer->runAction(Sequence::create(
        MoveTo::create(kWalkInSeconds[place], placePosition[static_cast<std::size_t>(place)]),
        CallFunc::create([this, customer] {
            customer->Play_Idle();
            CustomerArrived(customer, true);
        }),
        DelayTime::create(traits.spawnLockSeconds), CallFunc::create([this] {
            spawnLock = false;
            if (pendingSpawns > 0 && calledCount < totalCustomers) RepeatCustomer();
        })));
}

void KitchenBase::CustomerArrived(Customer* customer, bool replacement) {
    if (IS_HINT) {
        if (!replacement && IsTutorialLevel() && calledCount == 1) {
            After(1.2f, [this] { ShowIndication(1); });
        } else if (replacement && level == traits.firstLevel && calledCount == 2) {
            After(1.2f, [this] { ShowIndication(traits.secondCustomerStep); });
        }
    }
    OnCustomerArrived(customer, replacement);
}

void KitchenBase::AddCustomer() {
    customersLeft = 3;
    std::vector<FiniteTimeActionPtr> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(DelayTime::create(1.0f));
        steps.push_back(CallFunc::create([this] { CallCustomer(); }));
        steps.push_back(DelayTime::create(1.0f));
    }
    actionRunner->runAction(Sequence::createWithVector(std::move(steps)));
}

Customer* KitchenBase::CustomerBySerial(int serial) const {
    if (serial < 1 || serial > static_cast<int>(customers.size())) return nullptr;
    return customers[static_cast<std::size_t>(serial - 1)];
}

// ---- Per frame ----------------------------------------------------------------------------------------

void KitchenBase::update(float dt) {
    (void)dt;
    for (Customer* customer : customers) {
        if (!customer->isTimedOut) continue;
        customer->isTimedOut = false;
        if (NoLostCustomer && customer->GetReceived_Coins() == 0) RaiseLostCustomer(customer);
    }

    for (std::size_t i = 0; i < customers.size(); ++i) {
        if (customers[i]->IsExited()) CountExit(i);
    }

    if (popupLayer != nullptr) {
        for (int i = 0; i < 3; ++i) {
            int& state = popupLayer->pauseBoosterState[static_cast<std::size_t>(i)];
            if (state == 2) {
                state = 3;
                StartBoosterIndicator(i);
            }
        }
    }
}

void KitchenBase::CountExit(std::size_t index) {
    Customer* customer = customers[index];
    customer->SetExited(false);
    if (exitCounted[index]) return;
    exitCounted[index] = true;
    placeTaken[static_cast<std::size_t>(std::clamp(customer->place, 1, 4))] = false;
    ++pendingSpawns;
    --customersLeft;
    customersLabel->setString(Format("%.2d", std::max(customersLeft, 0)));
    if (customersLeft == 0) {
        if (isTimed) {
            unschedule(kTimerKey);
            IS_PAUSE = true;
            CheckTargetComplete();
            popupLayer->levelProgress = levelCoins;
        } else {
            CheckTargetComplete();
        }
    }
    if (!spawnLock && !IS_PAUSE && calledCount < totalCustomers) RepeatCustomer();
}

void KitchenBase::Timer(float dt) {
    (void)dt;
    if (timeUp || IS_PAUSE) return;
    --timeLeft;
    timeLabel->setString(Format("%.2d", std::max(timeLeft, 0)));
    if (timeLeft <= 0) {
        unschedule(kTimerKey);
        timeUp = true;
        IS_PAUSE = true;
        CheckTargetComplete();
        popupLayer->levelProgress = levelCoins;
    }
}

int KitchenBase::Progress() const {
    switch (levelType) {
    case LevelType::Coins:
        return levelCoins;
    case LevelType::DishesServed:
        return dishesServed;
    case LevelType::Likes:
        return likeCount;
    default:
        return 0;
    }
}

void KitchenBase::CheckTargetComplete() {
    if (endPending) return; // one end test at a time
    endPending = true;
    OnLevelEnd();
    const int progress = Progress();
    touchLock = true;
    if (progress < levelTarget) {
        popupLayer->levelProgress = progress;
        if (isTimed) {
            IS_PAUSE = true;
            PuaseThisLayer();
        }
        AfterUnpaused(1.0f, [this] {
            PuaseThisLayer();
            IS_PAUSE = true;
            if (timeUp) {
                popupLayer->ShowTimePopup();
            } else {
                customersOver = true;
                popupLayer->ShowCustomerPopup();
            }
        });
    } else {
        levelEnded = true;
        IS_PAUSE = true;
        PuaseThisLayer();
        AfterUnpaused(1.0f, [this] {
            PlaySound("LevelComplete.mp3");
            popupLayer->ShowLevelComplete(levelCoins);
        });
    }
}

// ---- Pause and resume ---------------------------------------------------------------------------------

void KitchenBase::PuaseThisLayer() {
    touchLock = true;
    AudioEngine::getInstance().pauseAll();
    for (Node* node : pausable) node->pause();
    actionRunner->pause();
    for (std::size_t i = 0; i < customers.size(); ++i) {
        if (!exitCounted[i]) customers[i]->PuaseCharacter();
    }
    if (!resumePolling) {
        resumePolling = true;
        schedule([this](float dt) { CheckForResume(dt); }, 0.0f, kResumePollKey);
    }
}

void KitchenBase::CheckForResume(float dt) {
    (void)dt;
    if (IS_PAUSE) return;
    unschedule(kResumePollKey);
    resumePolling = false;
    ResumeThisLayer();
}

void KitchenBase::ResumeThisLayer() {
    AudioEngine::getInstance().resumeAll();
    for (Node* node : pausable) node->resume();
    actionRunner->resume();
    // Customers that have left stay frozen where they parked themselves.
    for (std::size_t i = 0; i < customers.size(); ++i) {
        if (!exitCounted[i]) customers[i]->ResumeCharacter();
    }
    touchLock = false;

    if (timeUp) {
        timeLeft = 30;
        timeUp = false;
        endPending = false;
        timeLabel->setString("30");
        schedule([this](float d) { Timer(d); }, 1.0f, kTimerKey);
    } else if (customersOver) {
        totalCustomers = 3;
        customersOver = false;
        endPending = false;
        customersLabel->setString("03");
        AddCustomer();
    } else if (failureState == 2) {
        if (NoLostCustomer) {
            // Refill the ones waiting for their order and the one that ran out; those walking in
            // start their own countdown when they arrive, those done or leaving are left alone.
            for (std::size_t i = 0; i < customers.size(); ++i) {
                Customer* customer = customers[i];
                if (exitCounted[i]) continue;
                if (customer->isOrdering || customer->serial == lostCustomerSerial) {
                    customer->isOrdering = true;
                    customer->isTimedOut = false;
                    customer->CupCakeReceived();
                }
            }
            lostCustomerSerial = 0;
        }
        if (NoBurntFood) EmptyBurntStations();
        failureState = 0;
    }

    // Replacements owed while paused: nobody else would call them.
    if (!IS_HINT && !spawnLock && pendingSpawns > 0 && calledCount < totalCustomers) RepeatCustomer();
}

// ---- Failure panel ------------------------------------------------------------------------------------

void KitchenBase::RaiseLostCustomer(Customer* customer) {
    if (failureState != 0 || endPending) return;
    lostCustomerSerial = customer->serial;
    RaiseFailurePanel(customer->getPosition() + Vec2(-80.0f, 210.0f), false,
                      "Customer loose their patient level");
}

void KitchenBase::RaiseFailurePanel(Vec2 spotlightAt, bool panelRight, const std::string& text) {
    if (failureState != 0 || endPending) return;
    IS_PAUSE = true;
    PuaseThisLayer();
    spotlight->setPosition(spotlightAt);
    IntroPosition(panelRight ? 2 : 1);
    introText->setString(text);
    failureState = 1;
    AfterUnpaused(3.0f, [this] {
        if (failureState == 1) continueLabel->setVisible(true);
    });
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

    if (touches.Dispatch({touch.getLocation(), p})) return true;
    StationTouch(p);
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

// ---- Serving and scoring ------------------------------------------------------------------------------

int KitchenBase::GetFoodCustomer(int dishId) const {
    for (Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        const int slots = std::min(customer->dishCount, 2);
        for (int s = 0; s < slots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            if (customer->orderDishes[slot] == dishId && !customer->dishServed[slot]) return customer->serial;
        }
    }
    return 0;
}

int KitchenBase::GetItemCoin(int serial, int dishId) const {
    const Customer* customer = CustomerBySerial(serial);
    const int percent = customer != nullptr ? customer->lastPercent : 100;
    const int penalty = percent >= 40 ? 0 : percent >= 20 ? 1 : 2;
    return Coins::GetItemsCoin(dishId) - penalty;
}

void KitchenBase::CoinEffect(int serial, int dishId) {
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) return;
    int pay = GetItemCoin(serial, dishId);
    if (IS_DoubleCoin) pay *= 2;
    levelCoins += pay + comboCount;
    customer->AddReceived_Coins(pay);
    ++dishesServed;

    if (customer->IsOrderCompleted()) {
        if (traits.countsAchievementRows) Storage::AddTotalAchivement(1);
        const Vec2 at =
            ToLayer(customer->patienceBack, customer->patienceBack->getCenter()) + Vec2(55.0f, 0.0f);
        const int received = customer->GetReceived_Coins();
        Label* label =
            Gen.createLabel(this, Format("%d", received), kFont, at, 38.0f, Color3B(0, 255, 255), 6);
        label->enableOutline(Color4B(0, 0, 255, 255), 2);
        Gen.GetSprite(label, 0.4f, "MP_CoinIcon.png",
                      Vec2(label->getContentSize().width * 0.5f - (received < 10 ? 23.0f : 30.0f),
                           label->getContentSize().height * 0.5f));
        label->setVisible(false);
        label->runAction(
            Sequence::create(DelayTime::create(0.5f), Show::create(),
                             Spawn::create(MoveBy::create(0.6f, Vec2(0.0f, 70.0f)),
                                           Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.1f))),
                             RemoveSelf::create()));
        ReceiveEffect(serial, 0);
    }

    UpdateProgressHud();
    Check_Combo();
}

void KitchenBase::UpdateProgressHud() {
    const int progress = Progress();
    progressLabel->setString(Format("%d/%d", progress, levelTarget));
    progressBar->stopAllActions();
    progressBar->runAction(ProgressTo::create(0.3f, readout::PercentOf(progress, levelTarget)));
}

void KitchenBase::ReceiveEffect(int serial, int unused) {
    (void)unused;
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) return;
    const int shownType = levelType == LevelType::Likes ? 4 : levelType;
    Vec2 from = customer->getPosition() + Vec2(-70.0f, 210.0f);
    Sprite* icon = Gen.GetSprite(this, 0.7f, Format("CMN_PlayPop_TIcon%d.png", shownType), from, 7);
    auto* particles = ParticleSystem::create("CoinEffect.plist");
    particles->setDuration(ParticleSystem::kDurationInfinity);
    particles->setPosition(icon->getCenter());
    icon->addChild(particles, -1);

    bool seen = true;
    if (levelType == LevelType::Likes) {
        if (customer->lastPercent > 50 && !customer->typeIconSpent) {
            ++likeCount;
            customer->typeIconSpent = true;
            if (customer->typeIcon != nullptr) {
                customer->typeIcon->runAction(Sequence::create(ScaleTo::create(0.25f, 1.2f),
                                                               ScaleTo::create(0.25f, 1.0f), Hide::create()));
            }
            icon->setPosition(ToLayer(customer->patienceBack, customer->patienceBack->getCenter()));
        } else {
            seen = false;
        }
    }
    if (!seen) {
        icon->setOpacity(0);
        particles->setVisible(false);
    }
    icon->setVisible(false);
    const Vec2 hudTarget(440.0f, 732.0f + static_cast<float>(ChangeY));
    icon->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([] { PlaySound("coin_effect_1.mp3"); }), Show::create(),
        DelayTime::create(0.3f), MoveTo::create(0.5f, hudTarget), CallFunc::create([this, icon, hudTarget] {
            if (icon->getOpacity() != 0)
                Gen.PlayParAny(this, "StarParticles.plist", hudTarget, false, 10, 0.2f, 0);
        }),
        ScaleTo::create(0.05f, 0.65f), ScaleTo::create(0.05f, 0.6f),
        CallFunc::create([] { PlaySound("coin_add.mp3"); }), RemoveSelf::create()));
}

void KitchenBase::Check_Combo() {
    if (comboCount <= 4) {
        ++comboCount;
        comboLabel->setString(Format("%d", comboCount));
    }
    if (comboRunning) return;
    comboRunning = true;
    comboBar->setPercentage(0.0f);
    comboBar->runAction(Sequence::create(ProgressTo::create(3.0f, 100.0f), CallFunc::create([this] {
                                             comboCount = 0;
                                             comboLabel->setString("0");
                                             comboBar->setPercentage(0.0f);
                                             comboRunning = false;
                                         })));
}

// ---- In-level boosters --------------------------------------------------------------------------------

int KitchenBase::CheckCupCake() const {
    int best = 0;
    int bestPercent = 0;
    for (Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        if (best == 0 || customer->lastPercent < bestPercent) {
            best = customer->serial;
            bestPercent = customer->lastPercent;
        }
    }
    return best;
}

void KitchenBase::GiveCupCake(int serial) {
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) return;
    Sprite* cake = Gen.GetSprite(this, 1.0f, "CMN_CupIcon.png", cupcakeButton->getPosition(), 7);
    cake->setVisible(false);
    const Vec2 target = ToLayer(customer->patienceBack, customer->patienceBack->getCenter());
    cake->runAction(Sequence::create(DelayTime::create(0.1f), Show::create(), MoveTo::create(0.3f, target),
                                     ScaleTo::create(0.05f, 0.65f), ScaleTo::create(0.05f, 0.6f),
                                     CallFunc::create([customer] { customer->CupCakeReceived(); }),
                                     RemoveSelf::create()));
}

void KitchenBase::CheckAutoServe() {
    for (Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        customer->isOrdering = false;
        const int slots = std::min(customer->dishCount, 2);
        for (int s = 0; s < slots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            if (customer->dishServed[slot]) continue;
            const int dish = customer->orderDishes[slot];
            customer->SendOrder(dish);
            customer->RecevieOrder(dish);
            CoinEffect(customer->serial, dish);
        }
        return;
    }
}

void KitchenBase::TapCupcake() {
    if (traits.truck != 1) PlaySound("CMNClick.mp3");
    cupcakeButton->setOpacity(254);
    PressPulse(cupcakeButton, 0.8f, [this] { cupcakeButton->setOpacity(255); });
    if (Storage::GetBoostCupCake() > 0) {
        const int serial = CheckCupCake();
        if (serial != 0) {
            // The booster spent and what the served order counts are booked together.
            Storage::Batch batch;
            Storage::RemoveBoostCupCake();
            SetBoosterLabel(cupcakeCount, Storage::GetBoostCupCake());
            GiveCupCake(serial);
            OnCupcakeGiven(serial);
        }
    } else {
        OpenShopForBoosters();
    }
}

void KitchenBase::TapAutoServe() {
    if (traits.truck != 1) PlaySound("CMNClick.mp3");
    autoServeButton->setOpacity(254);
    PressPulse(autoServeButton, 0.8f, [this] { autoServeButton->setOpacity(255); });
    if (Storage::GetBoostAutoServe() > 0) {
        // The booster spent and what the served orders count are booked together.
        Storage::Batch batch;
        Storage::RemoveBoostAutoServe();
        SetBoosterLabel(autoServeCount, Storage::GetBoostAutoServe());
        CheckAutoServe();
        OnAutoServeUsed();
    } else {
        OpenShopForBoosters();
    }
}

void KitchenBase::OpenShopForBoosters() {
    After(0.3f, [] {
        PSCENENO = 1;
        PURCHASE_TYPE = 3;
        scenes::Push(SceneId::Shop);
    });
}

// ---- Dustbin ------------------------------------------------------------------------------------------

void KitchenBase::CheckDelete(int kind, int index) {
    // A tap 0.3 s or more after the first one starts over, even in the frame the reset is due.
    const double now = Director::getInstance()->getTotalTime();
    if (binTapCount == 1 && now - binFirstTapTime >= 0.3 - 1e-6) {
        if (binReset) actionRunner->stopAction(binReset);
        binReset.reset();
        binTapCount = 0;
        binTapIndex[1] = binTapIndex[2] = 0;
    }
    if (kind == binTapKind) {
        ++binTapCount;
    } else {
        binTapCount = 1;
        binTapIndex[1] = binTapIndex[2] = 0;
    }
    binTapKind = kind;
    binTapIndex[static_cast<std::size_t>(std::clamp(binTapCount, 1, 2))] = index;

    if (binTapCount >= 2) {
        if (binReset) actionRunner->stopAction(binReset);
        binReset.reset();
        binTapCount = 0;
        const bool same = binTapIndex[1] == binTapIndex[2];
        binTapKind = 0;
        binTapIndex[1] = binTapIndex[2] = 0;
        if (same) ThrowToDustbin(kind, index);
    } else {
        binFirstTapTime = now;
        if (binReset) actionRunner->stopAction(binReset);
        binReset = Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                        binTapCount = 0;
                                        binTapIndex[1] = binTapIndex[2] = 0;
                                        binReset.reset();
                                    }));
        actionRunner->runAction(binReset);
    }
}

// ---- Shared effects -----------------------------------------------------------------------------------

void KitchenBase::HandOver(Node* copy, int serial, int dishId, float endScale, std::function<void()> landed) {
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) {
        copy->removeFromParent();
        if (landed) landed();
        return;
    }
    customer->SendOrder(dishId);
    Vec2 target = customer->getPosition();
    if (customer->dishIcon[1] != nullptr)
        target = ToLayer(customer->dishIcon[1], customer->dishIcon[1]->getCenter());
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.3f, target, 120.0f, 1), ScaleTo::create(0.3f, endScale)),
        DelayTime::create(0.05f), CallFunc::create([this, customer, serial, dishId, landed] {
            customer->RecevieOrder(dishId);
            CoinEffect(serial, dishId);
            if (landed) landed();
        }),
        RemoveSelf::create()));
}

void KitchenBase::OnDustbin(int kind, std::function<bool(int index)> thrown) {
    dustbinRows.push_back({kind, std::move(thrown)});
}

void KitchenBase::ThrowToDustbin(int kind, int index) {
    for (const DustbinRow& row : dustbinRows) {
        if (row.kind != kind) continue;
        if (!row.thrown(index)) return;
        DustbinUsed();
        OnDustbinUsed();
        return;
    }
}

void KitchenBase::DustbinUsed() {
    if (NoDustbin && dustbin != nullptr)
        RaiseFailurePanel(dustbin->getPosition() + Vec2(0.0f, 100.0f), traits.noDustbinPanelRight,
                          "you put the food in dustbin");
}

void KitchenBase::FlyToDustbin(Node* copy, Vec2 target, float duration, float height, float endScale,
                               std::function<void()> landed) {
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(duration, target, height, 1), ScaleTo::create(duration, endScale)),
        DelayTime::create(0.05f), CallFunc::create([landed] {
            PlaySound("DustbinUse.mp3");
            if (landed) landed();
        }),
        RemoveSelf::create()));
}

void KitchenBase::After(float seconds, std::function<void()> callback) {
    actionRunner->runAction(
        Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(callback))));
}

void KitchenBase::AfterUnpaused(float seconds, std::function<void()> callback) {
    unpausedRunner->runAction(
        Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(callback))));
}

void KitchenBase::PressPulse(Node* node, float down, std::function<void()> then) {
    const float base = node->getScaleX();
    std::vector<FiniteTimeActionPtr> steps;
    steps.push_back(ScaleTo::create(0.2f, base * down));
    steps.push_back(EaseElasticOut::create(ScaleTo::create(0.4f, base), 0.3f));
    if (then) steps.push_back(CallFunc::create(std::move(then)));
    node->runAction(Sequence::createWithVector(std::move(steps)));
}

void KitchenBase::Wobble(Node* node, float down, float back, float downTime, float backTime) {
    node->runAction(Sequence::create(ScaleTo::create(downTime, down),
                                     EaseElasticOut::create(ScaleTo::create(backTime, back), 0.3f)));
}

void KitchenBase::ShowBriefly(Node* node, float seconds) {
    node->stopAllActions();
    node->setVisible(true);
    node->runAction(Sequence::create(DelayTime::create(seconds), Hide::create()));
}

void KitchenBase::PlaySound(const std::string& file) {
    sfx::Play(file);
}

int KitchenBase::PlaySoundHandle(const std::string& file, bool loop) {
    return sfx::Play(file, loop);
}

void KitchenBase::StopSound(int handle) {
    if (handle != 0) AudioEngine::getInstance().stop(handle);
}

float KitchenBase::MakingTime(int applianceLevel) {
    if (IS_InstantCooking) return 0.0f;
    if (IS_HINT) return 1.0f;
    return MakingTimeTable[std::clamp(applianceLevel, 0, 3)];
}

float KitchenBase::ApplianceMakingTime(int appliance) {
    return MakingTime(Storage::GetUpgradeAppValue(appliance));
}

int KitchenBase::StationCount(int appliance, int most) {
    return std::clamp(Storage::GetUpgradeAppValue(appliance) + 1, 1, most);
}
