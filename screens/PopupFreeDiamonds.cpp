/*
 * Offers diamonds for a rewarded video. Show marks the popup in the layer's popupType and
 * popupOpen, a tap on the get button asks for the video and leaves the panel open, and the no
 * button closes the panel and resets both marks. No diamonds are added here: the request merely
 * carries the amount.
 */
#include "screens/PopupFreeDiamonds.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"

using namespace engine;

namespace popup {

void FreeDiamondsPopup::Build() {
    MakePanel("FP_Pop.png", ParkPosition);
    taps::Group& buttons = Route(FreeDiamondsRoute).Add();
    get = Gen.GetSprite(panel, 1.0f, "FP_Pop_Get.png", Vec2(275, 130), 1);
    buttons.On({get}, [this] { AskForVideo(); }).Live();
    no = Gen.GetSprite(panel, 1.0f, "FP_Pop_No.png", Vec2(275, 40), 1);
    buttons.On({no}, [this] {
        Press(no, PressSound::None, true, [this] {
            Close([this] {
                panel->setTag(PopupTagState::Closed);
                layer.popupType = PopupType::None;
                layer.popupOpen = false;
            });
        });
    });
}

void FreeDiamondsPopup::AskForVideo() {
    // Not pressable again for a second; the level map pays the diamonds.
    get->setOpacity(OpacityState::Used);
    // The button is dimmed before the pulse starts, so a second tap during the pulse cannot ask
    // for another video.
    press::PressPulse(get, [this] {
        const int reward = PopupManager::kFreeDiamondsReward;
        RequestVideo({Format("%d diamonds (free diamonds video)", reward),
                      {{deliveries::Change::Op::Add, savedkey::kDiamonds, reward, {}}}},
                     false);
        // The second counts from the end of the pulse callback's request, not from the tap.
        get->runAction(DelayedCall::create(1.0f, [this] { get->setOpacity(OpacityState::Live); }));
    });
}

void FreeDiamondsPopup::Show() {
    layer.popupType = PopupType::FreeDiamonds;
    layer.popupOpen = true;
    Open(Opening{});
}

} // namespace popup
