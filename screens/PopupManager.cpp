#include "screens/PopupManager.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

using namespace engine;

PopupManager::PopupManager() = default;
PopupManager::~PopupManager() = default;

PopupManager* PopupManager::create() {
    return makeInit<PopupManager>();
}

Scene* PopupManager::createScene() {
    return GameScene::create(create());
}

bool PopupManager::init() {
    AddListeners();
    popupScale = iPhone5 ? 1.0f : 1.1f;
    popupDimmer = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512, 384));
    popupDimmer->setOpacity(0);
    BuildPopups();
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    achievements.runner = Gen.GetSprite(this, 1.0f, ParkPosition);

    // Owners read the claim badge's flag as soon as the layer exists.
    UpdateAchivement();
    scheduleUpdate();
    return true;
}

void PopupManager::AddListeners() {
    // The owner's own listener still gets every touch: this one claims without swallowing. The back
    // key is the owner's, so the keyboard listener does nothing.
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](Touch& touch) { return OnTouchBegan(touch); };
    touches->onTouchMoved = [](Touch&) {};
    touches->onTouchEnded = [](Touch&) {};
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](int) {};
    keys->onKeyReleased = [](int) {};
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->addListener(touches, this);
    events->addListener(keys, this);
}

void PopupManager::BuildPopups() {
    // Later panels draw above earlier ones.
    for (popup::Popup* each : std::initializer_list<popup::Popup*>{
             &play, &levelComplete, &levelFailed, &pause, &quit, &timeOffer, &customerOffer,
             &secondChanceOffer, &noJob, &notEnough, &settings, &energy, &achievements, &freeDiamonds})
        each->Build();
    playPopupPlayButton = play.playButton;
    playPopupUpgradeButton = play.upgradeButton;
    notEnoughPopup = notEnough.Panel();
    energyPopup = energy.Panel();
    energyVideoButton = energy.videoButton;
    energyRefillButton = energy.refillButton;
    energyTimerLabel = energy.timerLabel;
    freeDiamondsPopup = freeDiamonds.Panel();
}

bool PopupManager::OnTouchBegan(Touch& touch) {
    // Every tap is tested against the world point of the touch's round trip through the layer.
    const Vec2 world = convertToWorldSpace(convertToNodeSpace(touch.getLocation()));
    routes.Dispatch({world, world});
    // The touch is claimed whether or not a button was hit; swallowing is off, so the owner still
    // gets it.
    return true;
}

// ---- Per frame and on stage ---------------------------------------------------------------------------

void PopupManager::update(float) {
    if (!IS_REWARD_CLOSED || !IS_REWARD_COMPLTED) return;
    if (popupType != PopupType::Energy && popupType != PopupType::LevelComplete) return;
    // Only a video this layer asked for pays, and it pays once.
    if (!videoRequested) return;
    videoRequested = false;
    IS_REWARD_CLOSED = false;
    IS_REWARD_COMPLTED = false;
    // The payment and the settling of what the callback booked land together.
    Storage::Batch batch;
    deliveries::Settle(std::exchange(videoTicket, 0));
    if (popupType == PopupType::Energy)
        energy.PayVideoLife();
    else
        levelComplete.PayDoubleCoins();
}

void PopupManager::onEnter() {
    // Boosters bought in a shop pushed from a slot show at once.
    play.RefreshSlots();
    pause.RefreshSlots();
}

// ---- Show operations ------------------------------------------------------------------------------------

void PopupManager::ShowPlayPopup() {
    play.Show();
}

void PopupManager::ShowLevelComplete(int coins) {
    levelComplete.Show(coins);
}

void PopupManager::ShowLevelFailed(int) {
    levelFailed.Show();
}

void PopupManager::ShowPause() {
    pause.Show();
}

void PopupManager::ShowQuitPopup() {
    quit.Show();
}

void PopupManager::ShowTimePopup() {
    timeOffer.Show();
}

void PopupManager::ShowCustomerPopup() {
    customerOffer.Show();
}

void PopupManager::ShowSecondCPop() {
    secondChanceOffer.Show();
}

void PopupManager::ShowNoJobPopup() {
    noJob.Show();
}

void PopupManager::ShowNotEnoughPopup(int kind) {
    notEnough.Show(kind);
}

void PopupManager::ShowSettingPopup() {
    settings.Show();
}

void PopupManager::ShowEnergyPop() {
    energy.Show();
}

void PopupManager::ShowFPPop() {
    freeDiamonds.Show();
}

void PopupManager::ShowAchivementPop() {
    achievements.Show();
}

void PopupManager::ShowIndication(int step) {
    if (step >= 1 && step <= 4)
        play.ShowIndication(step);
    else
        achievements.ShowIndication(step);
}

// ---- Achievements and boosters --------------------------------------------------------------------------

void PopupManager::UpdateAchivement() {
    achievements.Update();
}

int PopupManager::GetAchivementTarget(int row) {
    return popup::AchievementsPopup::Target(row);
}

std::string PopupManager::GetAchivementTitle(int row) {
    return popup::AchievementsPopup::Title(row);
}

int PopupManager::GetAchivementTier(int row) {
    return popup::AchievementsPopup::Tier(row);
}

std::string PopupManager::AchivementTierKey(int row) {
    return popup::AchievementsPopup::TierKey(row);
}

void PopupManager::AchiveButtonClicked(engine::Button* sender, engine::TouchEventType type) {
    achievements.ClaimButtonClicked(sender, type);
}

int PopupManager::GetBoosterAvailiable(int slot) const {
    // Slots are 1-based here, 0-based in the slot rules; any other value is double coins.
    return popup::SlotCount(slot == 1 || slot == 2 ? slot - 1 : 2);
}
