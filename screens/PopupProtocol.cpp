/*
 * Carries out the steps shared by the popups: building a panel at scale 0, opening, pressing,
 * closing and pointing the tutorial spotlight. The panel's tag is the lock: a popup's route is
 * tested only while it is Open, Press can set it to Busy, and Open restores it at the end of its
 * animation. The dimmer and spotlight belong to the layer and are shared, so their running actions
 * are stopped before new ones start.
 */
#include "screens/PopupProtocol.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/ZEPADS.h"

using namespace engine;

namespace popup {

void StartMusic() {
    AudioEngine::getInstance().play("BGMUSIC.mp3", true, static_cast<float>(MUSIC));
}

// Both globals are set before the push, so they are in place when the shop scene is made.
void PushShop(int tab) {
    PSCENENO = 1;
    PURCHASE_TYPE = tab;
    scenes::Push(SceneId::Shop);
}

// Only the position changes; tag and scale stay. Open brings the panel back unless moveToCentre is
// off.
void HandOver(Node* panel) {
    panel->setPosition(ParkPosition);
}

// ---- Building -------------------------------------------------------------------------------------------

Sprite* Popup::MakePanel(const std::string& image, Vec2 position) {
    panel = Gen.GetSprite(&layer, 0.0f, image, position);
    panel->setTag(PopupTagState::Closed);
    return panel;
}

Label* Popup::MakeLabel(Node* parent, const std::string& text, Vec2 pos, float size, Color3B colour, int z) {
    return Gen.createLabel(parent, text, kFont, pos, size, colour, z);
}

// Made at scale 0, so it stays invisible until an opening lists it in popIn.
Sprite* Popup::MakeCloseButton(Vec2 pos) {
    return Gen.GetSprite(panel, 0.0f, "CMN_PopClose.png", pos, 5);
}

void Popup::AddRays() {
    Sprite* rays = Gen.GetSprite(panel, 0.5f, "CMN_LC_PopRay.png", Vec2(231, 312), -1);
    rays->runAction(RepeatForever::create(RotateBy::create(3.6f, 360.0f)));
}

void Popup::AddStars(Node* parent, Vec2 first, Vec2 second) {
    const Vec2 places[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        Sprite* star = Gen.GetSprite(parent, 0.6f, "CMNShineStar.png", places[i], 2);
        star->setOpacity(0);
        // The waits of 0.3 and 0.8 s make cycles of 1.5 and 2.0 s, so the stars meet in step only
        // every 6 s.
        star->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.3f + 0.5f * static_cast<float>(i)),
                             FadeTo::create(0.4f, 255), FadeTo::create(0.4f, 0), DelayTime::create(0.4f))));
    }
}

taps::Route& Popup::Route(RouteOrder order) {
    // The pointer is copied, so MakePanel must have run before this.
    Sprite* own = panel;
    return layer.routes.Slot(order).When([own] { return own->getTag() == PopupTagState::Open; });
}

// ---- The steps ----------------------------------------------------------------------------------------

void Popup::FadeDimmerIn() {
    // Drops a fade-out still waiting from another popup's Close; it would otherwise darken nothing
    // and hide the dimmer under the new panel.
    layer.popupDimmer->stopAllActions();
    layer.popupDimmer->runAction(FadeTo::create(0.1f, 255));
}

void Popup::FadeDimmerOut() {
    layer.popupDimmer->stopAllActions();
    layer.popupDimmer->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
}

void Popup::Open(Opening opening) {
    Sprite* own = panel;
    own->stopAllActions();
    if (opening.moveToCentre) own->setPosition(kCentre);
    own->setScale(0.0f);
    for (Node* node : opening.popIn) node->setScale(0.0f);
    if (opening.fadeDimmer) FadeDimmerIn();

    // The tag is set before the callback, so afterOpened may replace it with another state.
    auto opened = CallFunc::create([own, after = opening.afterOpened] {
        own->setTag(PopupTagState::Open);
        if (after) after();
    });
    auto grow = EaseBackOut::create(ScaleTo::create(0.3f, layer.PopupScale()));
    auto sound = CallFunc::create([] { sfx::Play("PopupOpen.mp3"); });
    if (!opening.hasMiddleStep) {
        own->runAction(Sequence::create(sound, grow, opened));
        return;
    }
    // The lambda holds copies because Open returns, and its argument is gone, before this step
    // runs.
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
    // The tag becomes Open after 0.3 + 0.25 = 0.55 s. A popInDelay of 0.1 makes the pop-in last
    // 0.35 s, so taps are let in 0.1 s before it ends.
    own->runAction(Sequence::create(sound, grow, middle, DelayTime::create(0.25f), opened));
}

// Leaves the tag alone: the caller should have set Busy first, and endStep decides what follows.
void Popup::Close(std::function<void()> endStep) {
    FadeDimmerOut();
    panel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                      EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                      CallFunc::create(std::move(endStep))));
}

void Popup::CloseAndUnlock() {
    Close([this] {
        panel->setTag(PopupTagState::Closed);
        layer.popupOpen = false;
    });
}

void Popup::Press(Node* button, PressSound sound, bool busy, std::function<void()> action) {
    switch (sound) {
    case PressSound::Click:
        sfx::Play("BtnClick.mp3");
        break;
    case PressSound::Close:
        sfx::Play("ClosePop.mp3");
        break;
    case PressSound::None:
        break;
    }
    // Set before the pulse, so no second tap gets in while it plays. If the popup stays up, the
    // action must set Open again.
    if (busy) panel->setTag(PopupTagState::Busy);
    press::PressPulse(button, std::move(action));
}

// ---- Shared with the layer ------------------------------------------------------------------------------

void Popup::RequestVideo(deliveries::Grant grant, bool paidHere) {
    // The flag and ticket are stored before the video is requested, so they are ready whenever its
    // result arrives.
    layer.videoRequested = paidHere;
    layer.videoTicket = deliveries::Expect(deliveries::Channel::Video, std::move(grant));
    ZEPADS::ShowRewardedVideo();
}

void Popup::PointSpotlight(Node* target, Vec2 shift, std::function<void()> afterPop) {
    Sprite* spotlight = layer.spotlight;
    // The target sits inside a scaled panel but the spotlight is placed in the layer, hence the
    // way through world space. The shift is added afterwards, in layer units.
    const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const Vec2 at = layer.convertToNodeSpace(world) + shift;
    spotlight->stopAllActions();
    spotlight->setPosition(at);
    spotlight->setScale(4.0f);
    if (afterPop)
        spotlight->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.0f), CallFunc::create(std::move(afterPop))));
    else
        spotlight->runAction(ScaleTo::create(0.2f, 1.0f));
    Gen.SetScaleInstruction(&layer, Vec2(at.x + 15.0f, at.y - 15.0f), 0.2f);
}

void Popup::ClearSpotlight() {
    Gen.ClearInstruction(&layer);
    // Also drops an afterPop that has not run yet.
    layer.spotlight->stopAllActions();
    layer.spotlight->setPosition(ParkPosition);
}

} // namespace popup
