// The offers made when a level ends short of its target: 30 more seconds, 3 more customers, or a
// second chance. Each is paid with one owned booster of its kind or, without one, with diamonds;
// declining it fails the level. The kitchen learns of an accepted offer only by IS_PAUSE going to 0.
#include "screens/PopupManager.h"

#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

using namespace engine;
using namespace popup;

struct PopupManager::ExtensionOffer {
    PopupType type;
    const char* panelImage;
    const char* question;
    int (*owned)();
    void (*spend)();
    int price; // diamonds, when no booster is owned
    const char* priceButton;
    bool pausesKitchen; // the second chance relies on the kitchen having paused itself
};

namespace {

// The pay button while a booster of the offer's kind is owned.
constexpr const char* kUseBoosterButton = "CMN_QT_Popok.png";

} // namespace

const PopupManager::ExtensionOffer& PopupManager::OfferOf(PopupType type) {
    static const ExtensionOffer offers[3] = {
        {PopupType::TimeExtension, "CMN_TimePop.png", "Add 30 More Seconds ?", &Storage::GetBoostTimer,
         &Storage::RemoveBoostTimer, 30, "CMN_TimePopBtn.png", true},
        {PopupType::CustomerExtension, "CMN_CustomerPop.png", "Add 3 More Customers ?",
         &Storage::GetBoostAddCustomer, &Storage::RemoveBoostAddCustomer, 40, "CMN_CustomerBtn.png", true},
        {PopupType::SecondChance, "CMN_SecondChancePop.png", "Do you want another chance ?",
         &Storage::GetBoostSecondChance, &Storage::RemoveBoostSecondChance, 40, "CMN_CustomerBtn.png", false},
    };
    switch (type) {
    case PopupType::CustomerExtension:
        return offers[1];
    case PopupType::SecondChance:
        return offers[2];
    default:
        return offers[0];
    }
}

Sprite* PopupManager::PanelOf(PopupType type) const {
    switch (type) {
    case PopupType::CustomerExtension:
        return customerPopup;
    case PopupType::SecondChance:
        return secondChancePopup;
    default:
        return timePopup;
    }
}

popup::OfferNodes& PopupManager::NodesOf(PopupType type) {
    switch (type) {
    case PopupType::CustomerExtension:
        return customerNodes;
    case PopupType::SecondChance:
        return secondChanceNodes;
    default:
        return timeNodes;
    }
}

void PopupManager::BuildExtensionPopups() {
    struct Offer {
        PopupType type;
        RouteOrder route;
    };
    constexpr Offer kPopups[] = {{PopupType::TimeExtension, TimeRoute},
                                 {PopupType::CustomerExtension, CustomerRoute},
                                 {PopupType::SecondChance, SecondChanceRoute}};
    for (const Offer& popup : kPopups) {
        const PopupType type = popup.type;
        const ExtensionOffer& offer = OfferOf(type);
        Sprite* panel = MakePanel(offer.panelImage);
        taps::Group& buttons = PanelRoute(popup.route, panel).Add();
        OfferNodes& nodes = NodesOf(type);
        Label* question = MakeLabel(panel, offer.question, Vec2(280, 190), 34, kTextBrown, 1);
        question->setHorizontalAlignment(TextHAlignment::Center);
        nodes.owned = MakeLabel(panel, "You Have : 0", Vec2(280, 140), 34, kTextBrown, 1);
        nodes.pay = Gen.GetSprite(panel, 1.0f, offer.priceButton, Vec2(280, 60), 1);
        buttons.On({nodes.pay}, [this, panel, type, pay = nodes.pay] {
            Press(panel, pay, PressSound::Click, true, [this, type] { AcceptOffer(type); });
        });
        nodes.close = MakeCloseButton(panel, Vec2(553, 396));
        buttons.On({nodes.close}, [this, panel, close = nodes.close] {
            Press(panel, close, PressSound::Close, true, [this, panel] {
                // Declined: the level fails, which costs a life.
                HandOver(panel);
                ShowLevelFailed(levelProgress);
            });
        });
        switch (type) {
        case PopupType::CustomerExtension:
            customerPopup = panel;
            break;
        case PopupType::SecondChance:
            secondChancePopup = panel;
            break;
        default:
            timePopup = panel;
            break;
        }
    }
}

void PopupManager::ShowOffer(PopupType type) {
    const ExtensionOffer& offer = OfferOf(type);
    OfferNodes& nodes = NodesOf(type);
    popupType = type;
    const int owned = offer.owned();
    nodes.pay->setTexture(owned > 0 ? kUseBoosterButton : offer.priceButton);
    nodes.owned->setString(Format("You Have : %d", owned));
    if (offer.pausesKitchen) IS_PAUSE = true;
    // The level has run out (of time, customers or its extra rule): what it counted so far is booked
    // now, whatever the player answers.
    Storage::Book();
    Opening opening;
    opening.popIn = {nodes.close};
    Open(PanelOf(type), std::move(opening));
}

void PopupManager::ShowTimePopup() {
    ShowOffer(PopupType::TimeExtension);
}

void PopupManager::ShowCustomerPopup() {
    ShowOffer(PopupType::CustomerExtension);
}

void PopupManager::ShowSecondCPop() {
    ShowOffer(PopupType::SecondChance);
}

void PopupManager::AcceptOffer(PopupType type) {
    // Boosters and diamonds are checked at the moment of the tap: the shop may have been visited.
    const ExtensionOffer& offer = OfferOf(type);
    if (offer.owned() > 0) {
        offer.spend();
    } else if (Storage::GetTotalDiamond() < offer.price) {
        // Nothing is paid and the kitchen stays paused; the not-enough popup returns here.
        ShowNotEnoughPopup(1);
        return;
    } else {
        Storage::RemoveDiamonds(offer.price);
    }
    Sprite* panel = PanelOf(type);
    Close(panel, [panel] {
        panel->setTag(PopupTagState::Closed);
        IS_PAUSE = false;
    });
}
