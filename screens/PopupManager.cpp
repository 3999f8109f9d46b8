#include "screens/PopupManager.h"

#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"

using namespace engine;
using namespace popup;

PopupManager::PopupManager() = default;
PopupManager::~PopupManager() = default;

PopupManager* PopupManager::create() {
    return makeInit<PopupManager>();
}

Scene* PopupManager::createScene() {
    return GameScene::create(create());
}

bool PopupManager::init() {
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

    popupScale = iPhone5 ? 1.0f : 1.1f;

    popupDimmer = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512, 384));
    popupDimmer->setOpacity(0);

    // Later panels draw above earlier ones.
    play.Build();
    playPopupPlayButton = play.playButton;
    playPopupUpgradeButton = play.upgradeButton;
    levelComplete.Build();
    levelFailed.Build();
    BuildPausePopup();
    BuildQuitPopup();
    BuildExtensionPopups();
    BuildNoJobPopup();
    BuildNotEnoughPopup();
    BuildSettingsPopup();
    BuildEnergyPopup();
    BuildAchievementsPopup();
    BuildFreeDiamondsPopup();

    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);
    achievementRunner = Gen.GetSprite(this, 1.0f, ParkPosition);

    // Owners read the claim badge's flag as soon as the layer exists.
    UpdateAchivement();
    scheduleUpdate();
    return true;
}

// ---- Building blocks ----------------------------------------------------------------------------------

Sprite* PopupManager::MakePanel(const std::string& image, Vec2 position) {
    Sprite* panel = Gen.GetSprite(this, 0.0f, image, position);
    panel->setTag(PopupTagState::Closed);
    return panel;
}

Label* PopupManager::MakeLabel(Node* parent, const std::string& text, Vec2 pos, float size, Color3B colour,
                               int z) {
    return Gen.createLabel(parent, text, kFont, pos, size, colour, z);
}

Sprite* PopupManager::MakeCloseButton(Sprite* panel, Vec2 pos) {
    return Gen.GetSprite(panel, 0.0f, "CMN_PopClose.png", pos, 5);
}

void PopupManager::AddRays(Sprite* panel) {
    Sprite* rays = Gen.GetSprite(panel, 0.5f, "CMN_LC_PopRay.png", Vec2(231, 312), -1);
    rays->runAction(RepeatForever::create(RotateBy::create(3.6f, 360.0f)));
}

// ---- The shared protocol ------------------------------------------------------------------------------

void PopupManager::FadeDimmerIn() {
    popupDimmer->stopAllActions();
    popupDimmer->runAction(FadeTo::create(0.1f, 255));
}

void PopupManager::FadeDimmerOut() {
    popupDimmer->stopAllActions();
    popupDimmer->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
}

void PopupManager::Open(Sprite* panel, Opening opening) {
    panel->stopAllActions();
    if (opening.moveToCentre) panel->setPosition(kCentre);
    panel->setScale(0.0f);
    for (Node* node : opening.popIn) node->setScale(0.0f);
    if (opening.fadeDimmer) FadeDimmerIn();

    auto opened = CallFunc::create([panel, after = opening.afterOpened] {
        panel->setTag(PopupTagState::Open);
        if (after) after();
    });
    auto grow = EaseBackOut::create(ScaleTo::create(0.3f, popupScale));
    auto sound = CallFunc::create([] { sfx::Play("PopupOpen.mp3"); });
    if (!opening.hasMiddleStep) {
        panel->runAction(Sequence::create(sound, grow, opened));
        return;
    }
    auto middle =
        CallFunc::create([popIn = opening.popIn, delay = opening.popInDelay, extra = opening.middle] {
            if (extra) extra();
            for (Node* node : popIn) {
                auto pop = EaseBackOut::create(ScaleTo::create(0.25f, 1.0f));
                if (delay > 0.0f)
                    node->runAction(Sequence::create(DelayTime::create(delay), pop));
                else
                    node->runAction(pop);
            }
        });
    panel->runAction(Sequence::create(sound, grow, middle, DelayTime::create(0.25f), opened));
}

void PopupManager::Close(Sprite* panel, std::function<void()> endStep, bool fadeDimmer) {
    if (fadeDimmer) FadeDimmerOut();
    panel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                      EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                      CallFunc::create(std::move(endStep))));
}

void PopupManager::Press(Sprite* panel, Node* button, PressSound sound, bool busy,
                         std::function<void()> action) {
    switch (sound) {
    case PressSound::Click:
        sfx::Play("BtnClick.mp3");
        break;
    case PressSound::Close:
        sfx::Play("ClosePop.mp3");
        break;
    case PressSound::Toggle:
        sfx::Play("SoundBtnEffect.mp3");
        break;
    case PressSound::None:
        break;
    }
    if (busy) panel->setTag(PopupTagState::Busy);
    press::PressPulse(button, std::move(action));
}

// ---- Touch routing ------------------------------------------------------------------------------------

taps::Route& PopupManager::PanelRoute(RouteOrder order, Sprite* panel) {
    return routes.Slot(order).When([panel] { return panel->getTag() == PopupTagState::Open; });
}

bool PopupManager::OnTouchBegan(Touch& touch) {
    // Every tap is tested against the world point of the touch's round trip through the layer.
    const Vec2 world = convertToWorldSpace(convertToNodeSpace(touch.getLocation()));
    routes.Dispatch({world, world});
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
        PayVideoLife();
    else
        levelComplete.PayDoubleCoins();
}

void PopupManager::RequestVideo(deliveries::Grant grant) {
    videoTicket = deliveries::Expect(deliveries::Channel::Video, std::move(grant));
    ZEPADS::ShowRewardedVideo();
}

void PopupManager::onEnter() {
    // Boosters bought in a shop pushed from a slot show at once.
    play.RefreshSlots();
    RefreshPauseSlots();
}

// ---- Tutorial steps -----------------------------------------------------------------------------------

void PopupManager::ShowPlayPopup() {
    play.Show();
}

void PopupManager::ShowLevelComplete(int coins) {
    levelComplete.Show(coins);
}

void PopupManager::ShowLevelFailed(int) {
    levelFailed.Show();
}

int PopupManager::GetBoosterAvailiable(int slot) const {
    switch (slot) {
    case 1:
        return Storage::GetBoostNoBurn();
    case 2:
        return Storage::GetBoostInstaCook();
    default:
        return Storage::GetBoostDoubleCoin();
    }
}

void PopupManager::ShowIndication(int step) {
    if (step >= 1 && step <= 4) {
        play.ShowIndication(step);
        return;
    }
    Node* target = nullptr;
    Vec2 shift;
    std::function<void()> afterPop;
    switch (step) {
    case 5: {
        if (achievementHintRow < 1 || achievementHintRow > kAchievementRows) return;
        target = achievementRows[static_cast<std::size_t>(achievementHintRow - 1)].claimButton;
        shift = Vec2(-20.0f, 0.0f);
        afterPop = [this] { achievementsList->setTouchEnabled(true); };
        break;
    }
    case 6:
        target = achievementsClose;
        afterPop = [this] { achievementsClose->setOpacity(OpacityState::Live); };
        break;
    default:
        return;
    }
    const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const Vec2 at = convertToNodeSpace(world) + shift;
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    spotlight->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.0f), CallFunc::create(std::move(afterPop))));
    Gen.SetScaleInstruction(this, Vec2(at.x + 15.0f, at.y - 15.0f), 0.2f);
}
