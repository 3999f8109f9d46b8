#include "screens/PopupExtension.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

using namespace engine;

namespace popup {

struct OfferPopup::Offer {
    PopupType type;
    RouteOrder route;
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

const OfferPopup::Offer& OfferPopup::OfferOf(PopupType type) {
    static const Offer offers[3] = {
        {PopupType::TimeExtension, TimeRoute, "CMN_TimePop.png", "Add 30 More Seconds ?",
         &Storage::GetBoostTimer, &Storage::RemoveBoostTimer, 30, "CMN_TimePopBtn.png", true},
        {PopupType::CustomerExtension, CustomerRoute, "CMN_CustomerPop.png", "Add 3 More Customers ?",
         &Storage::GetBoostAddCustomer, &Storage::RemoveBoostAddCustomer, 40, "CMN_CustomerBtn.png", true},
        {PopupType::SecondChance, SecondChanceRoute, "CMN_SecondChancePop.png",
         "Do you want another chance ?", &Storage::GetBoostSecondChance, &Storage::RemoveBoostSecondChance,
         40, "CMN_CustomerBtn.png", false},
    };
    for (const Offer& offer : offers)
        if (offer.type == type) return offer;
    return offers[0];
}

void OfferPopup::Build() {
    const Offer& offer = OfferOf(type);
    MakePanel(offer.panelImage);
    taps::Group& buttons = Route(offer.route).Add();
    Label* question = MakeLabel(panel, offer.question, Vec2(280, 190), 34, kTextBrown, 1);
    question->setHorizontalAlignment(TextHAlignment::Center);
    owned = MakeLabel(panel, "You Have : 0", Vec2(280, 140), 34, kTextBrown, 1);
    pay = Gen.GetSprite(panel, 1.0f, offer.priceButton, Vec2(280, 60), 1);
    buttons.On({pay}, [this] { Press(pay, PressSound::Click, true, [this] { Accept(); }); });
    close = MakeCloseButton(Vec2(553, 396));
    buttons.On({close}, [this] {
        Press(close, PressSound::Close, true, [this] {
            // Declined: the level fails, which costs a life.
            HandOver(panel);
            layer.ShowLevelFailed(layer.levelProgress);
        });
    });
}

void OfferPopup::Show() {
    const Offer& offer = OfferOf(type);
    layer.popupType = type;
    const int count = offer.owned();
    pay->setTexture(count > 0 ? kUseBoosterButton : offer.priceButton);
    owned->setString(Format("You Have : %d", count));
    if (offer.pausesKitchen) IS_PAUSE = true;
    // The level has run out (of time, customers or its extra rule): what it counted so far is booked
    // now, whatever the player answers.
    Storage::Book();
    Opening opening;
    opening.popIn = {close};
    Open(std::move(opening));
}

void OfferPopup::Accept() {
    // Boosters and diamonds are checked at the moment of the tap: the shop may have been visited.
    const Offer& offer = OfferOf(type);
    if (offer.owned() > 0) {
        offer.spend();
    } else if (Storage::GetTotalDiamond() < offer.price) {
        // Nothing is paid and the kitchen stays paused; the not-enough popup returns here.
        layer.ShowNotEnoughPopup(1);
        return;
    } else {
        Storage::RemoveDiamonds(offer.price);
    }
    Close([this] {
        panel->setTag(PopupTagState::Closed);
        IS_PAUSE = false;
    });
}

} // namespace popup
