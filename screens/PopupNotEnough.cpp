/*
 * Tells the player that diamonds or coins ran out and offers the shop. The way out depends on
 * layer.popupType, which is read only after a button press, so it must keep naming the sending
 * flow while this panel is open. OK and close share ReturnToOrigin: when it reopens a popup the
 * dimmer stays, otherwise the dimmer fades and the panel's opacity carries the closed signal.
 */
#include "screens/PopupNotEnough.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Sfx.h"

using namespace engine;

namespace popup {

namespace {

const char* NotEnoughMessage(int kind) {
    return kind == 1 ? "Not Enough Diamonds! \n\nDo You Want To Purchase Diamonds ?"
                     : "Not Enough Coins! \n\nDo You Want To Purchase \nCoins ?";
}

} // namespace

void NotEnoughPopup::Build() {
    MakePanel("Level_NoJob.png");
    MakeLabel(panel, "Oopsss!", Vec2(250, 360), 44, Color3B::white(), 1);
    // The diamonds text is a placeholder until Show sets the message for its kind.
    message = MakeLabel(panel, NotEnoughMessage(1), Vec2(250, 210), 34, kTextBrown, 1);
    message->setDimensions(500, 0);
    message->setHorizontalAlignment(TextHAlignment::Center);
    taps::Group& buttons = Route(NotEnoughRoute).Add();
    ok = Gen.GetSprite(panel, 1.0f, "CMN_QT_Popok.png", Vec2(230, 60), 1);
    buttons.On({ok}, [this] { Press(ok, PressSound::Click, true, [this] { OpenShop(); }); });
    close = MakeCloseButton(Vec2(487, 353));
    buttons.On({close}, [this] { Press(close, PressSound::Close, true, [this] { CloseToOrigin(); }); });
}

void NotEnoughPopup::Show(int kind) {
    message->setString(NotEnoughMessage(kind));
    panel->setOpacity(OpacityState::Live); // clears an earlier closed signal
    // All three offers are handed over whatever popupType says, so the sender need not be worked
    // out here.
    HandOver(layer.TimePopup());
    HandOver(layer.CustomerPopup());
    HandOver(layer.SecondChancePopup());
    Opening opening;
    opening.popIn = {close};
    Open(std::move(opening));
}

// None, LevelComplete and FreeDiamonds fall to the default, which opens nothing and leaves the
// dimmer and the closed signal to the caller.
bool NotEnoughPopup::ReturnToOrigin() {
    switch (layer.popupType) {
    case PopupType::CustomerExtension:
        layer.ShowCustomerPopup();
        return true;
    case PopupType::TimeExtension:
        layer.ShowTimePopup();
        return true;
    case PopupType::Energy:
        layer.ShowEnergyPop();
        return true;
    case PopupType::SecondChance:
        layer.ShowSecondCPop();
        return true;
    default:
        return false;
    }
}

void NotEnoughPopup::OpenShop() {
    // The dimmer stays: the popup that sent us opens again under the shop.
    panel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                      EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                      CallFunc::create([this] {
                                          panel->setTag(PopupTagState::Closed);
                                          // The tab follows the origin: with popupType Energy that
                                          // popup reopens and tab 2 stays, with None the dimmer
                                          // fades and tab 1 is used.
                                          int tab = 2; // diamonds
                                          if (!ReturnToOrigin()) {
                                              FadeDimmerOut();
                                              tab = 1; // coins
                                              panel->setOpacity(OpacityState::Used);
                                          }
                                          PushShop(tab);
                                      })));
}

void NotEnoughPopup::CloseToOrigin() {
    HandOver(panel);
    // Returning here keeps the dimmer up for the reopened popup and raises no closed signal.
    if (ReturnToOrigin()) return;
    panel->setOpacity(OpacityState::Used); // closed signal
    FadeDimmerOut();
}

} // namespace popup
