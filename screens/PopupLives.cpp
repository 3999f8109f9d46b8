// The small popups: energy (lives for a video or diamonds), not enough (to the shop and back to the
// popup that sent it), no job, settings and free diamonds.
#include "screens/PopupManager.h"

#include "screens/Links.h"
#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"

using namespace engine;
using namespace popup;

namespace {

// In diamonds, for the whole refill: the price is the same whether one life or five are lacking.
constexpr int kRefillPrice = 100;
// The refill sets the lives to this number, and a video life that reaches it stops the clock.
constexpr int kFullLives = 5;

// Kind 1 means diamonds; any other value gives the coins text.
const char* NotEnoughMessage(int kind) {
    return kind == 1 ? "Not Enough Diamonds! \n\nDo You Want To Purchase Diamonds ?"
                     : "Not Enough Coins! \n\nDo You Want To Purchase \nCoins ?";
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------------

void PopupManager::BuildNoJobPopup() {
    noJobPopup = MakePanel("Level_NoJob.png");
    noJobNodes.title = MakeLabel(noJobPopup, "Level", Vec2(250, 360), 44, Color3B::white(), 1);
    Label* text = MakeLabel(noJobPopup, "No Job Availiable. Watch out for Extra Shift!", Vec2(250, 190), 38,
                            kTextBrown, 1);
    text->setDimensions(500, 0);
    text->setHorizontalAlignment(TextHAlignment::Center);
    // Created at 0 where the other buttons have 1, because ShowNoJobPopup lists it in popIn and
    // the opening brings it up.
    noJobNodes.ok = Gen.GetSprite(noJobPopup, 0.0f, "CMN_QT_Popok.png", Vec2(250, 60), 1);
    PanelRoute(NoJobRoute, noJobPopup).Add().On({noJobNodes.ok}, [this] {
        Press(noJobPopup, noJobNodes.ok, PressSound::Click, true, [this] {
            Close(noJobPopup, [this] {
                noJobPopup->setTag(PopupTagState::Closed);
                // Cleared in the callback of Close, so the layer counts as occupied until the
                // closing is through. ShowNoJobPopup sets it.
                popupOpen = false;
            });
        });
    });
}

void PopupManager::BuildNotEnoughPopup() {
    notEnoughPopup = MakePanel("Level_NoJob.png");
    MakeLabel(notEnoughPopup, "Oopsss!", Vec2(250, 360), 44, Color3B::white(), 1);
    // The text is a first filling; ShowNotEnoughPopup sets the right one for each showing.
    notEnoughNodes.message =
        MakeLabel(notEnoughPopup, NotEnoughMessage(1), Vec2(250, 210), 34, kTextBrown, 1);
    // A width of 500 with height 0 wraps the lines and lets the label grow as tall as its text, so
    // both messages fit.
    notEnoughNodes.message->setDimensions(500, 0);
    notEnoughNodes.message->setHorizontalAlignment(TextHAlignment::Center);
    taps::Group& buttons = PanelRoute(NotEnoughRoute, notEnoughPopup).Add();
    notEnoughNodes.ok = Gen.GetSprite(notEnoughPopup, 1.0f, "CMN_QT_Popok.png", Vec2(230, 60), 1);
    buttons.On({notEnoughNodes.ok}, [this] {
        // The shop is opened from the press callback; OpenShopFromNotEnough also decides whether
        // the sending popup comes back.
        Press(notEnoughPopup, notEnoughNodes.ok, PressSound::Click, true,
              [this] { OpenShopFromNotEnough(); });
    });
    notEnoughNodes.close = MakeCloseButton(notEnoughPopup, Vec2(487, 353));
    buttons.On({notEnoughNodes.close}, [this] {
        Press(notEnoughPopup, notEnoughNodes.close, PressSound::Close, true, [this] { CloseNotEnough(); });
    });
}

void PopupManager::BuildSettingsPopup() {
    settingsPopup = MakePanel("CMN_SettingPop.png");
    taps::Group& buttons = PanelRoute(SettingsRoute, settingsPopup).Add();
    // The links leave the popup open and live.
    auto link = [this, &buttons](Node* button, std::function<void()> open) {
        // The handler copies button and open because it outlives this method; buttons is captured
        // by reference only in link, which is used just while building.
        buttons.On({button}, [this, button, open] {
            Press(settingsPopup, button, PressSound::Click, true, [this, open] {
                // The tag is restored before open runs, so the popup is ready again when the
                // player comes back from the link.
                settingsPopup->setTag(PopupTagState::Open);
                open();
            });
        });
    };
    settingsNodes.toggles =
        MakeToggles(settingsPopup, Vec2(290, 420), Vec2(150, 420), Vec2(290, 325), Vec2(150, 325));
    settingsNodes.more = Gen.GetSprite(settingsPopup, 1.0f, "CMN_SettingMore.png", Vec2(290, 215), 1);
    link(settingsNodes.more, [] { ZEPADS::ShowMoreGames(); });
    settingsNodes.rate = Gen.GetSprite(settingsPopup, 1.0f, "CMN_SettingRate.png", Vec2(290, 115), 1);
    link(settingsNodes.rate, [] { Platform::getInstance().openURL(Links::StorePage); });
    settingsNodes.privacy = MakeLabel(settingsPopup, "Privacy Policy", Vec2(102, 40), 26, kTextBrown, 1);
    link(settingsNodes.privacy, [] { Platform::getInstance().openURL(Links::PrivacyPolicy); });
    settingsNodes.version = MakeLabel(settingsPopup, "Version " + Platform::getInstance().appVersion(),
                                      Vec2(492, 40), 26, kTextBrown, 1);
    settingsNodes.close = MakeCloseButton(settingsPopup, Vec2(577, 538));
    buttons.On({settingsNodes.close}, [this] {
        Press(settingsPopup, settingsNodes.close, PressSound::Close, true, [this] {
            Close(settingsPopup, [this] {
                settingsPopup->setTag(PopupTagState::Closed);
                popupOpen = false;
            });
        });
    });
    // The switches are tested after the buttons.
    AddToggleTaps(buttons, settingsNodes.toggles);
}

void PopupManager::BuildEnergyPopup() {
    energyPopup = MakePanel("CMN_ENR_Pop.png");
    Sprite* heart = Gen.GetSprite(energyPopup, 1.0f, "CMN_ENR_PHeart.png", Vec2(280, 322), 1);
    // The glow hangs on the heart with order -1, so it is drawn behind it.
    Sprite* glow = Gen.GetSprite(heart, 1.0f, "CMN_EPHAnim1.png", Gen.GetCenter(heart), -1);
    std::vector<std::string> frames;
    for (int i = 1; i <= 21; ++i) frames.push_back(Format("CMN_EPHAnim%d.png", i));
    // One round lasts 2.3 seconds: 21 frames of 0.1 seconds, then a pause of 0.2.
    glow->runAction(RepeatForever::create(
        Sequence::create(Animate::create(Animation::create(frames, 0.1f)), DelayTime::create(0.2f))));

    energyVideoButton = Gen.GetSprite(energyPopup, 1.0f, "CMN_EP_Btn1.png", Vec2(280, 156), 1);
    Gen.GetSprite(energyVideoButton, 1.0f, "CMN_EP_Btn1Ad.png", Vec2(45, 44), 1);
    energyRefillButton = Gen.GetSprite(energyPopup, 1.0f, "CMN_EP_Btn2.png", Vec2(280, 56), 1);
    energyTimerLabel = MakeLabel(energyPopup, "00:00", Vec2(388, 234), 25, kTextBrown, 1);
    energyNodes.close = MakeCloseButton(energyPopup, Vec2(561, 505));

    // The close button is tested first, then the video and the refill.
    taps::Group& buttons = PanelRoute(EnergyRoute, energyPopup).Add();
    buttons.On({energyNodes.close}, [this] {
        // Cleared with the tap, so ReturnToOrigin no longer takes the energy popup for the one to
        // go back to.
        popupType = PopupType::None;
        Press(energyPopup, energyNodes.close, PressSound::Close, true, [this] {
            // Back to the play popup, which fades the dimmer in again.
            energyPopup->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                                    EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                                    DelayTime::create(0.15f),
                                                    CallFunc::create([this] { ShowPlayPopup(); })));
        });
    });
    buttons
        .On({energyVideoButton},
            [this] {
                // Asking for a video does not close the popup, so the tag goes back to Open and
                // PayVideoLife can show its result here.
                Press(energyPopup, energyVideoButton, PressSound::Click, true,
                      [this] { energyPopup->setTag(PopupTagState::Open); });
                // Paid by the per-frame check once the video completed.
                videoRequested = true;
                // The request only describes the life to be added; the adding is done in
                // PayVideoLife.
                RequestVideo({"1 life (video)", {{deliveries::Change::Op::Add, "Life", 1, {}}}});
            })
        .Live();
    buttons
        .On({energyRefillButton},
            [this] {
                // The diamonds are checked in RefillLives, after the press, not when the popup
                // opens, so diamonds bought meanwhile count.
                Press(energyPopup, energyRefillButton, PressSound::Click, true, [this] { RefillLives(); });
            })
        .Live();
}

void PopupManager::BuildFreeDiamondsPopup() {
    // Built at ParkPosition, unlike the other panels here; ShowFPPop opens it with a default
    // Opening.
    freeDiamondsPopup = MakePanel("FP_Pop.png", ParkPosition);
    taps::Group& buttons = PanelRoute(FreeDiamondsRoute, freeDiamondsPopup).Add();
    freeDiamondsNodes.get = Gen.GetSprite(freeDiamondsPopup, 1.0f, "FP_Pop_Get.png", Vec2(275, 130), 1);
    buttons
        .On({freeDiamondsNodes.get},
            [this] {
                // Not pressable again for a second; the level map pays the diamonds.
                freeDiamondsNodes.get->setOpacity(OpacityState::Used);
                press::PressPulse(freeDiamondsNodes.get, [this] {
                    // False tells this request apart from the life and double-coin videos, which
                    // set the flag to true. It has to be written each time, since an earlier
                    // request may have left it true.
                    videoRequested = false;
                    RequestVideo({Format("%d diamonds (free diamonds video)", kFreeDiamondsReward),
                                  {{deliveries::Change::Op::Add, "TotalDiamonds", kFreeDiamondsReward, {}}}});
                    // The wait starts inside the pulse callback, so the button is dimmed for the
                    // pulse and one second more.
                    freeDiamondsNodes.get->runAction(Sequence::create(
                        DelayTime::create(1.0f),
                        CallFunc::create([this] { freeDiamondsNodes.get->setOpacity(OpacityState::Live); })));
                });
            })
        .Live();
    freeDiamondsNodes.no = Gen.GetSprite(freeDiamondsPopup, 1.0f, "FP_Pop_No.png", Vec2(275, 40), 1);
    buttons.On({freeDiamondsNodes.no}, [this] {
        Press(freeDiamondsPopup, freeDiamondsNodes.no, PressSound::None, true, [this] {
            Close(freeDiamondsPopup, [this] {
                freeDiamondsPopup->setTag(PopupTagState::Closed);
                // Type and open mark are given back together, once the closing is done; ShowFPPop
                // sets the pair.
                popupType = PopupType::None;
                popupOpen = false;
            });
        });
    });
}

// ---- Energy -------------------------------------------------------------------------------------------

void PopupManager::ShowEnergyPop() {
    // The buttons and the countdown stay as the level map and earlier payments left them.
    popupType = PopupType::Energy;
    // The close button pops in by way of popIn, as in the other popups that have one.
    Opening opening;
    opening.popIn = {energyNodes.close};
    Open(energyPopup, std::move(opening));
}

void PopupManager::LivesFull() {
    // Full lives leave nothing to sell, so both buttons stop reacting. Neither is set back to Live
    // here.
    energyVideoButton->setOpacity(OpacityState::Inert);
    energyRefillButton->setOpacity(OpacityState::Inert);
    // The refill clock stops.
    SettingsStore& store = SettingsStore::getInstance();
    // Both keys belong together: no start time and no running clock. They are flushed at once so
    // that a restart of the game does not find the clock running.
    store.setIntegerForKey("SaveTime", 0);
    store.setBoolForKey("isrunning", false);
    store.flush();
}

void PopupManager::RefillLives() {
    // Exactly 100 diamonds are enough; 99 lead to the not-enough popup. This branch leaves before
    // the batch, so nothing is booked. popupType stays Energy, and that is what lets
    // ReturnToOrigin bring the player back here.
    if (Storage::GetTotalDiamond() < kRefillPrice) {
        HandOver(energyPopup);
        ShowNotEnoughPopup(1);
        return;
    }
    // The price, the lives and the stopped clock are booked together.
    Storage::Batch batch;
    Storage::RemoveDiamonds(kRefillPrice);
    // Sets the number instead of adding to it: with 3 lives and 250 diamonds the player ends with
    // 5 lives and 150 diamonds.
    Storage::SetLife(kFullLives);
    energyPopup->setTag(PopupTagState::Open);
    // The panel's opacity serves as a signal to other code here, not as a visual effect;
    // PayVideoLife raises the same one.
    energyPopup->setOpacity(OpacityState::Used); // lives changed
    energyTimerLabel->setString("Full");
    LivesFull();
}

// The life and, when that fills them, the stopped clock are booked together.
void PopupManager::PayVideoLife() {
    // Declared first so that it spans the whole method, including the writes of LivesFull at the
    // end.
    Storage::Batch batch;
    Storage::SetLife(Storage::GetTotalLife() + 1);
    Label* plusOne = MakeLabel(energyPopup, "+1", energyVideoButton->getPosition(), 42, Color3B::white(), 5);
    plusOne->enableOutline(Color4B::black(), 2);
    // The label waits 0.2 seconds, rises 80 in 0.8 seconds and then removes itself, so repeated
    // payments do not pile up labels on the panel.
    plusOne->runAction(
        Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.8f, Vec2(0, 80)), RemoveSelf::create()));
    energyPopup->setTag(PopupTagState::Open);
    energyPopup->setOpacity(OpacityState::Used); // lives changed
    // The new total is read back after the payment: from 4 lives it is 5 and the clock stops, from
    // 2 it is 3 and both buttons stay in use.
    if (Storage::GetTotalLife() >= kFullLives) LivesFull();
}

// ---- Not enough ---------------------------------------------------------------------------------------

void PopupManager::ShowNotEnoughPopup(int kind) {
    notEnoughNodes.message->setString(NotEnoughMessage(kind));
    notEnoughPopup->setOpacity(OpacityState::Live); // clears an earlier closed signal
    // All three offers are handed over whichever one sent the player; the energy popup has done
    // this itself in RefillLives. popupType is left untouched, because ReturnToOrigin reads it to
    // find the sender. Setting it here would lose the way back.
    HandOver(timePopup);
    HandOver(customerPopup);
    HandOver(secondChancePopup);
    Opening opening;
    opening.popIn = {notEnoughNodes.close};
    Open(notEnoughPopup, std::move(opening));
}

// Reopens the popup that popupType still names and returns true. For other types, such as None or
// FreeDiamonds, it opens nothing and returns false, and the caller then has to fade the dimmer and
// raise the closed signal. A new popup that can send the player to the not-enough popup needs its
// own case here.
bool PopupManager::ReturnToOrigin() {
    switch (popupType) {
    case PopupType::CustomerExtension:
        ShowCustomerPopup();
        return true;
    case PopupType::TimeExtension:
        ShowTimePopup();
        return true;
    case PopupType::Energy:
        ShowEnergyPop();
        return true;
    case PopupType::SecondChance:
        ShowSecondCPop();
        return true;
    default:
        return false;
    }
}

void PopupManager::OpenShopFromNotEnough() {
    // The dimmer stays: the popup that sent us opens again under the shop.
    notEnoughPopup->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                               EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)),
                                               CallFunc::create([this] {
                                                   // Marked closed before the sender opens, so the two
                                                   // popups do not both count as open.
                                                   notEnoughPopup->setTag(PopupTagState::Closed);
                                                   int tab = 2; // diamonds
                                                   // The tab follows from popupType, not from the kind
                                                   // of message shown: a time offer reopens and gives
                                                   // tab 2, while a type without a way back gives tab
                                                   // 1.
                                                   if (!ReturnToOrigin()) {
                                                       FadeDimmerOut();
                                                       tab = 1; // coins
                                                       notEnoughPopup->setOpacity(OpacityState::Used);
                                                   }
                                                   // Pushed last, after the sender has been reopened,
                                                   // so that the shop lies on top of it.
                                                   PushShop(tab);
                                               })));
}

void PopupManager::CloseNotEnough() {
    // Handed over first, in both cases, before another popup can open.
    HandOver(notEnoughPopup);
    if (ReturnToOrigin()) return;
    // Raised only when no popup takes over; ShowNotEnoughPopup resets it to Live, so an old signal
    // is not mistaken for a new one.
    notEnoughPopup->setOpacity(OpacityState::Used); // closed signal
    FadeDimmerOut();
}

// ---- No job, settings, free diamonds ------------------------------------------------------------------

void PopupManager::ShowNoJobPopup() {
    // LEVEL is read at each showing, as the panel is built once and reused for different levels.
    noJobNodes.title->setString(Format("LEVEL : %d", LEVEL));
    popupOpen = true;
    Opening opening;
    opening.popIn = {noJobNodes.ok};
    Open(noJobPopup, std::move(opening));
}

void PopupManager::ShowSettingPopup() {
    // The switch images are brought up to date before the popup becomes visible.
    ShowToggleImages(settingsNodes.toggles);
    // Stays true until the close button's callback clears it; popupType is not used for this
    // popup.
    popupOpen = true;
    Opening opening;
    opening.popIn = {settingsNodes.close};
    Open(settingsPopup, std::move(opening));
}

void PopupManager::ShowFPPop() {
    // Sets the type as well as the open mark, unlike the no-job and settings popups, so its No
    // button has to reset both.
    popupType = PopupType::FreeDiamonds;
    popupOpen = true;
    Open(freeDiamondsPopup, Opening{});
}
