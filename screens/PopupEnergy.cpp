#include "screens/PopupEnergy.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

namespace {

constexpr int kRefillPrice = 100;
constexpr int kFullLives = 5;

} // namespace

void EnergyPopup::BuildHeart() {
    Sprite* heart = Gen.GetSprite(panel, 1.0f, "CMN_ENR_PHeart.png", Vec2(280, 322), 1);
    Sprite* glow = Gen.GetSprite(heart, 1.0f, "CMN_EPHAnim1.png", Gen.GetCenter(heart), -1);
    std::vector<std::string> frames;
    for (int i = 1; i <= 21; ++i) frames.push_back(Format("CMN_EPHAnim%d.png", i));
    glow->runAction(RepeatForever::create(
        Sequence::create(Animate::create(Animation::create(frames, 0.1f)), DelayTime::create(0.2f))));
}

void EnergyPopup::Build() {
    MakePanel("CMN_ENR_Pop.png");
    BuildHeart();
    videoButton = Gen.GetSprite(panel, 1.0f, "CMN_EP_Btn1.png", Vec2(280, 156), 1);
    Gen.GetSprite(videoButton, 1.0f, "CMN_EP_Btn1Ad.png", Vec2(45, 44), 1);
    refillButton = Gen.GetSprite(panel, 1.0f, "CMN_EP_Btn2.png", Vec2(280, 56), 1);
    timerLabel = MakeLabel(panel, "00:00", Vec2(388, 234), 25, kTextBrown, 1);
    close = MakeCloseButton(Vec2(561, 505));

    // The close button is tested first, then the video and the refill.
    taps::Group& buttons = Route(EnergyRoute).Add();
    buttons.On({close}, [this] {
        layer.popupType = PopupType::None;
        Press(close, PressSound::Close, true, [this] {
            // Back to the play popup, which fades the dimmer in again.
            panel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                              EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                              DelayTime::create(0.15f),
                                              CallFunc::create([this] { layer.ShowPlayPopup(); })));
        });
    });
    buttons
        .On({videoButton},
            [this] {
                Press(videoButton, PressSound::Click, true, [this] { panel->setTag(PopupTagState::Open); });
                // Paid by the per-frame check once the video completed.
                RequestVideo({"1 life (video)", {{deliveries::Change::Op::Add, savedkey::kLife, 1, {}}}},
                             true);
            })
        .Live();
    buttons.On({refillButton}, [this] { Press(refillButton, PressSound::Click, true, [this] { Refill(); }); })
        .Live();
}

void EnergyPopup::Show() {
    // The buttons and the countdown stay as the level map and earlier payments left them.
    layer.popupType = PopupType::Energy;
    Opening opening;
    opening.popIn = {close};
    Open(std::move(opening));
}

void EnergyPopup::LivesFull() {
    videoButton->setOpacity(OpacityState::Inert);
    refillButton->setOpacity(OpacityState::Inert);
    // The refill clock stops.
    Storage::LifeClock::Stop();
}

void EnergyPopup::Refill() {
    if (Storage::GetTotalDiamond() < kRefillPrice) {
        HandOver(panel);
        layer.ShowNotEnoughPopup(1);
        return;
    }
    // The price, the lives and the stopped clock are booked together.
    Storage::Batch batch;
    Storage::RemoveDiamonds(kRefillPrice);
    Storage::SetLife(kFullLives);
    panel->setTag(PopupTagState::Open);
    panel->setOpacity(OpacityState::Used); // lives changed
    timerLabel->setString("Full");
    LivesFull();
}

// The life and, when that fills them, the stopped clock are booked together.
void EnergyPopup::PayVideoLife() {
    Storage::Batch batch;
    Storage::SetLife(Storage::GetTotalLife() + 1);
    Label* plusOne = MakeLabel(panel, "+1", videoButton->getPosition(), 42, Color3B::white(), 5);
    plusOne->enableOutline(Color4B::black(), 2);
    plusOne->runAction(
        Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.8f, Vec2(0, 80)), RemoveSelf::create()));
    panel->setTag(PopupTagState::Open);
    panel->setOpacity(OpacityState::Used); // lives changed
    if (Storage::GetTotalLife() >= kFullLives) LivesFull();
}

} // namespace popup
