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
    BuildPlayPopup();
    BuildLevelCompletePopup();
    BuildLevelFailedPopup();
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

void PopupManager::AddStars(Node* parent, Vec2 first, Vec2 second) {
    // Two stars that fade in and out out of step with each other.
    const Vec2 places[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        Sprite* star = Gen.GetSprite(parent, 0.6f, "CMNShineStar.png", places[i], 2);
        star->setOpacity(0);
        star->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.3f + 0.5f * static_cast<float>(i)),
                             FadeTo::create(0.4f, 255), FadeTo::create(0.4f, 0), DelayTime::create(0.4f))));
    }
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

void PopupManager::HandOver(Node* panel) {
    panel->setPosition(ParkPosition);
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

void PopupManager::StartMusic() {
    AudioEngine::getInstance().play("BGMUSIC.mp3", true, static_cast<float>(MUSIC));
}

// ---- Touch routing ------------------------------------------------------------------------------------

taps::Route& PopupManager::PanelRoute(PopupRoute order, Sprite* panel) {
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
        PayDoubleCoins();
}

void PopupManager::RequestVideo(deliveries::Grant grant) {
    videoTicket = deliveries::Expect(deliveries::Channel::Video, std::move(grant));
    ZEPADS::ShowRewardedVideo();
}

void PopupManager::onEnter() {
    // Boosters bought in a shop pushed from a slot show at once.
    RefreshPlaySlots();
    RefreshPauseSlots();
}

// ---- Tutorial steps -----------------------------------------------------------------------------------

void PopupManager::ShowIndication(int step) {
    Node* target = nullptr;
    std::vector<Node*> setAside;
    Vec2 shift;
    std::function<void()> afterPop;
    switch (step) {
    case 1:
        setAside = {playPopupPlayButton, playPopupUpgradeButton, playSlots[1].icon, playSlots[2].icon};
        target = playSlots[0].back;
        break;
    case 2:
        playPopupPlayButton->setOpacity(OpacityState::Live);
        target = playPopupPlayButton;
        break;
    case 3:
        setAside = {playPopupPlayButton, playPopupUpgradeButton, playSlots[0].icon, playSlots[2].icon};
        target = playSlots[1].back;
        break;
    case 4:
        setAside = {playPopupPlayButton, playPopupUpgradeButton, playSlots[0].icon, playSlots[1].icon};
        target = playSlots[2].back;
        break;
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
    for (Node* node : setAside) node->setOpacity(OpacityState::SetAside);

    const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const Vec2 at = convertToNodeSpace(world) + shift;
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    if (afterPop)
        spotlight->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.0f), CallFunc::create(std::move(afterPop))));
    else
        spotlight->runAction(ScaleTo::create(0.2f, 1.0f));
    Gen.SetScaleInstruction(this, Vec2(at.x + 15.0f, at.y - 15.0f), 0.2f);
}
