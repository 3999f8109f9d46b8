/*
 * Runs a pushed screen that is either the shop or the daily reward, picked once in init from
 * PSCENENO. Init builds the shared nodes and touch slots and has shopCards or dailyScreen build
 * the mode's own content. A tap passes TouchLocked and then the touch table; a paid request comes
 * back through update, which polls requests and turns a result into a booking and a currency
 * flight. The locks, hintStage and actionRunner's tag are shared with the screen's parts, so a
 * change to one of them can reach code outside this class.
 */
#include "meta/Purchase.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/UiScale.h"
#include "meta/MetaCommon.h"
#include "meta/ShopTables.h"

#include <optional>

using namespace engine;
using meta::Format;

// ---- Creation ---------------------------------------------------------------------------------------

Purchase::Purchase() = default;
Purchase::~Purchase() = default;

Scene* Purchase::createScene() {
    return GameScene::create(Purchase::create());
}

Purchase* Purchase::create() {
    return makeInit<Purchase>();
}

int Purchase::State() const {
    return actionRunner ? actionRunner->getTag() : 0;
}

bool Purchase::init() {
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); }, [this](int key) { OnKeyReleased(key); });
    cardsEnabled = false;
    hintStage = 0;
    ApplyScale();

    actionRunner = Gen.GetSprite(this, 1.0f, "Level_Bg.png", Vec2(512.0f, 384.0f));
    actionRunner->setTag(ShopState::Idle);

    shopMode = PSCENENO == 1;
    touches.Slot(DailyRoute).When([this] { return !shopMode; }).Exclusive();
    touches.Slot(ShopRoute).When([this] { return shopMode; });
    if (shopMode) {
        shopCards.Build();
        popups.BuildDim();
    } else {
        dailyScreen.Build();
    }

    panels = BuildCounterPanels(this);
    BuildCloseButton();

    popups.Build(popupScale);
    scheduleUpdate();
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);

    if (shopMode) {
        ShowBtn(shopCards.Shown());
        if (HINT_SHOP_SHOW) StartShopTutorial();
    } else if (HINT_DAILY_SHOW) {
        dailyScreen.StartTutorial();
    }
    return true;
}

// Called before any node is made, since init later hands popupScale to popups.Build.
void Purchase::ApplyScale() {
    ApplyUiScale(this);
    if (iPhone5) {
        popupScale = 1.0f;
        if (SCALE_TYPE == 2) ChangeX = 40;
    } else {
        popupScale = 1.1f;
    }
}

void Purchase::BuildCloseButton() {
    // It takes taps once grown in.
    closeButton =
        Gen.GetSprite(this, 0.0f, "Purchase_Close.png", Vec2(1090.0f, static_cast<float>(ChangeY) + 710.0f));
    // The tag is the button's state: 0 while it grows in, 1 when it takes taps, 2 once pressed. It
    // turns 1 after 1.0 s of delay plus 0.5 s of growth, so 1.5 s after the build.
    closeButton->setTag(0);
    touches.Slot(CloseRoute)
        .Add()
        .Ending()
        .On({closeButton}, [this] { PressClose(); })
        .When([this] { return closeButton->getTag() == 1; })
        .Live();
    closeButton->runAction(Sequence::create(DelayTime::create(1.0f),
                                            EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                            CallFunc::create([this] { closeButton->setTag(1); })));
}

// ---- Building the shop --------------------------------------------------------------------------------

// ---- Cards coming in ------------------------------------------------------------------------------------

void Purchase::ShowBtn(int tab) {
    shopCards.ShowTab(tab);
}

// ---- Touches and the back key ------------------------------------------------------------------------

bool Purchase::OnTouchBegan(Touch& touch) {
    // Returns true even when locked, so the touch is still claimed but reaches no route.
    if (TouchLocked()) return true;
    const Vec2 world = touch.getLocation();
    touches.Dispatch({world, world});
    return true;
}

void Purchase::PressClose() {
    sfx::Play("ClosePop.mp3");
    // Closing is the last step of either tutorial: stage 3 in the shop, stage 6 in the daily
    // reward. Clearing the flag keeps init from starting it again at the next opening.
    if (hintStage == 3) {
        Gen.ClearInstruction(this);
        spotlight->setPosition(ParkPosition);
        HINT_SHOP_SHOW = false;
        Storage::Hints::SetDone(savedkey::kHintShop);
    } else if (hintStage == 6) {
        Gen.ClearInstruction(this);
        spotlight->setPosition(ParkPosition);
        HINT_DAILY_SHOW = false;
    }
    // Tag 2 fails the slot's condition and touchLock stops the other taps and the back key, so the
    // scene is popped once even if the player taps again during the pulse.
    closeButton->setTag(2);
    touchLock = true;
    press::PressPulse(closeButton, [] { Director::getInstance()->popScene(); });
}

void Purchase::OnKeyReleased(int key) {
    if (key != KeyCode::Back) return;
    // During a tutorial the back key does nothing, so the player leaves by the close button, which
    // also clears the hint flag. touchLock then covers the 0.2 s before the pop, so a second key
    // press can't pop the scene below as well.
    if (TouchLocked() || HINT_SHOP_SHOW || HINT_DAILY_SHOW) return;
    touchLock = true;
    meta::After(actionRunner, 0.2f, [] { Director::getInstance()->popScene(); });
}

std::string Purchase::getBoostInfoString(int kind) {
    const shop::BoosterCard* card = shop::FindBoosterCard(kind);
    return card ? std::string(card->info) : std::string();
}

// ---- Boosters ---------------------------------------------------------------------------------------------

void Purchase::PurchaseBoosterEffect(int card) {
    if (card < 1 || card > shop::kCardsPerTab) return;
    Sprite* boosterCard = Card(shop::kBoosterTab, card);
    // The text is fixed, not derived from shop::kBoostersPerPurchase, so the two have to be
    // changed together.
    Label* plus = Gen.createLabel(boosterCard, "+3", meta::kFont, Gen.GetCenter(boosterCard), 38.0f,
                                  Color3B::white(), 6);
    plus->enableOutline(Color4B::black(), 1);
    plus->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(0.0f, 80.0f)), RemoveSelf::create()));

    Vec2 target = meta::PositionIn(CardButton(shop::kBoosterTab, card), this);
    target.x -= 50.0f;
    const CurrencyFlight flight = flights::ShopBoosterPayment(target);
    LockForFlight(flight.showDelay);
    // No booking callback here: BuyBooster has already taken the diamonds and added the boosters.
    RunCurrencyFlight(this, actionRunner, flight, &panels.diamonds, {});
}

void Purchase::ShowNotEnoughPopup() {
    popups.ShowNotEnough();
}

// ---- Store purchases and rewarded videos ------------------------------------------------------------------

void Purchase::SendRequest(RequestKind kind, int tab, int card) {
    requests.Send({kind, tab, card}, [&] {
        return shopMode ? shop::Requests::PackGrant(tab, card) : dailyScreen.VideoGrant(card);
    });
}

void Purchase::update(float) {
    CheckResults();
}

void Purchase::CheckResults() {
    const std::optional<shop::Requests::Paid> paid = requests.TakeResult();
    if (!paid) return;
    // The payment and the settling of what the callback booked land together.
    Storage::Batch batch;
    deliveries::Settle(paid->ticket);
    const Request& request = paid->request;
    if (!shopMode)
        dailyScreen.PayVideo(request.card);
    else if (request.tab == shop::kCoinTab)
        PurchaseCoinEffect(request.card);
    else if (request.tab == shop::kDiamondTab)
        PurchaseDaimondEffect(request.card);
}

void Purchase::PurchaseCoinEffect(int card) {
    PackFlight(Currency::Coins, card);
}

void Purchase::PurchaseDaimondEffect(int card) {
    PackFlight(Currency::Diamonds, card);
}

// An unknown card returns before the lock and the booking, so nothing is paid or held. The
// callback copies the currency and amount, so it doesn't depend on this call's locals whenever the
// flight runs it.
void Purchase::PackFlight(Currency currency, int card) {
    const bool coins = currency == Currency::Coins;
    const shop::Pack* pack = shop::FindPack(coins ? shop::kCoinTab : shop::kDiamondTab, card);
    if (pack == nullptr) return;
    const int amount = pack->amount;
    const CurrencyFlight flight = flights::ShopPack(currency, card);
    LockForFlight(flight.showDelay);
    RunCurrencyFlight(this, actionRunner, flight, coins ? &panels.coins : &panels.diamonds, [coins, amount] {
        if (coins)
            Storage::AddCoins(amount);
        else
            Storage::AddDiamonds(amount);
    });
}

// A count rather than a flag, so flights may overlap: with two running, the first to finish takes
// it from 2 to 1, and TouchLocked still holds until the second brings it to 0.
void Purchase::LockForFlight(float seconds) {
    ++flightsRunning;
    meta::After(actionRunner, seconds, [this] { --flightsRunning; });
}

// ---- Tutorial -------------------------------------------------------------------------------------------

void Purchase::StartShopTutorial() {
    closeButton->setOpacity(shop::kLockedOpacity);
    for (int tab = 1; tab <= 3; ++tab) TabButton(tab)->setOpacity(shop::kLockedOpacity);
    // Card 8's entrance turns cardsEnabled on again 0.7 s after ShowBtn, so through the rest of
    // the tutorial it is HINT_SHOP_SHOW, tested in ShopCards::CardTaps, that keeps the cards shut.
    cardsEnabled = false;
    meta::After(actionRunner, 1.0f, [this] { ShowIndication(1); });
}

// Stages 1 and 2 advance when SwitchTab schedules the next one; stage 3 ends in PressClose.
void Purchase::ShowIndication(int stage) {
    Sprite* target = nullptr;
    switch (stage) {
    case 1:
        target = TabButton(shop::kDiamondTab);
        break;
    case 2:
        target = TabButton(shop::kBoosterTab);
        break;
    case 3:
        target = closeButton;
        break;
    default:
        dailyScreen.ShowIndication(stage); // stages 4 to 6
        return;
    }
    // Dims the previous stage's target again before the spotlight moves on to the new one.
    closeButton->setOpacity(shop::kLockedOpacity);
    for (int tab = 1; tab <= 3; ++tab) TabButton(tab)->setOpacity(shop::kLockedOpacity);
    meta::ShowSpotlight(this, spotlight, target->getPosition(), target);
    hintStage = stage;
}
