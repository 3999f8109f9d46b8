#include "meta/Purchase.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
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

namespace {

constexpr int kLockedOpacity = 254;
constexpr int kLive = 255;

// Where card k (1..8) of every tab stands.
Vec2 CardSlot(int card) {
    static constexpr float kX[4] = {62.0f, 362.0f, 662.0f, 962.0f};
    const bool upper = card <= 4;
    const float y = iPhone5 ? (upper ? 490.0f : 170.0f) : (upper ? 505.0f : 155.0f);
    return {kX[(card - 1) % 4], y};
}

std::string TabImage(int tab, bool current) {
    return Format(current ? "Purchase_Item%d_2.png" : "Purchase_Item%d_1.png", tab);
}

} // namespace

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

Sprite* Purchase::Card(int tab, int card) const {
    if (!Valid(card)) return nullptr;
    switch (tab) {
    case shop::kCoinTab:
        return coinCards[card - 1].card;
    case shop::kDiamondTab:
        return diamondCards[card - 1].card;
    case shop::kBoosterTab:
        return boosterCards[card - 1].card;
    default:
        return nullptr;
    }
}

Sprite* Purchase::CardButton(int tab, int card) const {
    if (!Valid(card)) return nullptr;
    switch (tab) {
    case shop::kCoinTab:
        return coinCards[card - 1].button;
    case shop::kDiamondTab:
        return diamondCards[card - 1].button;
    case shop::kBoosterTab:
        return boosterCards[card - 1].buy;
    default:
        return nullptr;
    }
}

bool Purchase::init() {
    InstallInput();
    cardsEnabled = false;
    hintStage = 0;
    ApplyScale();

    actionRunner = Gen.GetSprite(this, 1.0f, "Level_Bg.png", Vec2(512.0f, 384.0f));
    actionRunner->setTag(ShopState::Idle);

    shopMode = PSCENENO == 1;
    touches.Slot(DailyRoute).When([this] { return !shopMode; }).Exclusive();
    touches.Slot(ShopRoute).When([this] { return shopMode; });
    if (shopMode)
        BuildShop();
    else
        dailyScreen.Build();

    panels = BuildCounterPanels(this);
    closeButton =
        Gen.GetSprite(this, 0.0f, "Purchase_Close.png", Vec2(1090.0f, static_cast<float>(ChangeY) + 710.0f));
    closeButton->setTag(0);
    touches.Slot(CloseRoute)
        .Add()
        .Ending()
        .On({closeButton}, [this] { PressClose(); })
        .When([this] { return closeButton->getTag() == 1; })
        .Live();
    StartCloseButton();

    BuildCommonPopups();
    scheduleUpdate();
    spotlight = Gen.GetSprite(this, 1.0f, "CMN_Intro_Bg.png", ParkPosition, 15);

    if (shopMode) {
        ShowBtn(shownTab);
        if (HINT_SHOP_SHOW) StartShopTutorial();
    } else if (HINT_DAILY_SHOW) {
        dailyScreen.StartTutorial();
    }
    return true;
}

void Purchase::InstallInput() {
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); }, [this](int key) { OnKeyReleased(key); });
}

void Purchase::ApplyScale() {
    ApplyUiScale(this);
    if (iPhone5) {
        popupScale = 1.0f;
        if (SCALE_TYPE == 2) ChangeX = 40;
    } else {
        popupScale = 1.1f;
    }
}

void Purchase::StartCloseButton() {
    closeButton->runAction(Sequence::create(DelayTime::create(1.0f),
                                            EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                            CallFunc::create([this] { closeButton->setTag(1); })));
}

// ---- Building the shop --------------------------------------------------------------------------------

void Purchase::BuildShop() {
    shownTab = PURCHASE_TYPE >= 1 && PURCHASE_TYPE <= 3 ? PURCHASE_TYPE : shop::kCoinTab;
    static constexpr float kTabX[3] = {222.0f, 512.0f, 802.0f};
    taps::Group& tabs = touches.Slot(ShopRoute).Slot(TabsGroup).Ending().When(
        [this] { return actionRunner->getTag() == ShopState::Idle; });
    for (int tab = 1; tab <= 3; ++tab) {
        tabButtons[tab - 1] = Gen.GetSprite(this, 1.0f, TabImage(tab, tab == shownTab),
                                            Vec2(kTabX[tab - 1], static_cast<float>(ChangeY) + 720.0f));
        tabs.On({tabButtons[tab - 1]}, [this, tab] { SwitchTab(tab); })
            .When([this, tab] { return tab != shownTab; })
            .Live();
    }

    BuildPackCards(shop::kCoinTab, coinCards);
    BuildPackCards(shop::kDiamondTab, diamondCards);
    BuildBoosterCards();

    shopDim = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512.0f, 384.0f));
    shopDim->setOpacity(0);
}

void Purchase::BuildPackCards(int tab, std::array<PackCard, 8>& cards) {
    const char* image = tab == shop::kCoinTab ? "Purchase_CoinP%d.png" : "Purchase_DiamondP%d.png";
    taps::Group& cardTaps = CardTaps();
    for (int k = 1; k <= 8; ++k) {
        PackCard& c = cards[k - 1];
        const shop::Pack* pack = shop::FindPack(tab, k);
        c.card = Gen.GetSprite(this, 0.0f, Format(image, k), ParkPosition);
        c.button = Gen.GetSprite(c.card, 1.0f, "Purchase_ItemBtn.png", Vec2(140.0f, 55.0f));
        cardTaps.On({c.button}, [this, k] { TapPackCard(k); }).When([this, tab] { return shownTab == tab; });
        Vec2 at = Gen.GetCenter(c.button);
        if (k == 1) at.x += 20.0f;
        c.price =
            Gen.createLabel(c.button, std::string(pack->price), meta::kFont, at, 36.0f, Color3B::white(), 1);

        c.particles = ParticleSystem::create(Format("Dparticle%d.plist", k));
        c.particles->setPosition(Gen.GetCenter(c.card));
        c.card->addChild(c.particles, 2);
        c.particles->stopSystem();
        c.particles->setVisible(false);

        if (k == 1) {
            Sprite* badge = Gen.GetSprite(c.button, 1.0f, "Purchase_BtnAd.png", Vec2(55.0f, 45.0f), 2);
            badge->runAction(RepeatForever::create(
                Sequence::create(RotateTo::create(0.15f, -5.0f), RotateTo::create(0.3f, 5.0f),
                                 RotateTo::create(0.15f, 0.0f), DelayTime::create(2.0f))));
            badge->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f), DelayTime::create(2.0f))));
        }
    }
}

void Purchase::BuildBoosterCards() {
    const int keys = shop::UnlockKeys();
    taps::Group& cardTaps = CardTaps();
    for (int k = 1; k <= 8; ++k) {
        BoosterCardNodes& c = boosterCards[k - 1];
        const shop::BoosterCard& def = *shop::FindBoosterCard(k);
        c.card = Gen.GetSprite(this, 0.0f, Format("Purchase_BoosterP%d.png", k), ParkPosition);
        c.buy = Gen.GetSprite(c.card, 1.0f, "Purchase_Bstlock.png", Vec2(140.0f, 55.0f), 1, kLockedOpacity);
        c.buyLabel =
            Gen.createLabel(c.buy, "Locked", meta::kFont, Vec2(107.0f, 45.0f), 36.0f, Color3B::white(), 1);
        c.info = Gen.GetSprite(c.card, 1.0f, "Purchase_BInfo.png", Vec2(240.0f, 210.0f), 1);
        // The info button is tested before the buy button.
        const auto boosterTab = [this] { return shownTab == shop::kBoosterTab; };
        cardTaps.On({c.info}, [this, k] { TapInfo(k); }).When(boosterTab);
        cardTaps.On({c.buy}, [this, k] { TapBoosterBuy(k); }).When(boosterTab);
        c.count = Gen.createLabel(c.card, Format("%.2d", shop::BoosterCount(k)), meta::kFont,
                                  Vec2(def.countX, 155.0f), 30.0f, meta::kTextBrown, 1);
        c.unlock = Gen.createLabel(c.card, std::string(def.unlockText), meta::kFont, Vec2(130.0f, 110.0f),
                                   18.0f, meta::kTextBrown, 1);
        if (shop::BoosterUnlocked(k, keys)) {
            c.unlock->setVisible(false);
            c.buy->setTexture("Purchase_BstBtn.png");
            c.buy->setOpacity(kLive);
            c.buyLabel->setString(Format("%d", shop::kBoosterPrice));
            c.buyLabel->setPositionX(130.0f);
        }
    }
}

void Purchase::BuildCommonPopups() {
    if (shopDim == nullptr) {
        shopDim = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512.0f, 384.0f));
        shopDim->setOpacity(0);
    }

    notEnoughPanel = Gen.GetSprite(this, 0.0f, "Level_NoJob.png", Vec2(512.0f, 384.0f), 5);
    notEnoughPanel->setTag(0);
    notEnoughOk = Gen.GetSprite(notEnoughPanel, 1.0f, "CMN_QT_Popok.png", Vec2(230.0f, 60.0f), 1);
    taps::Group& notEnough = touches.Slot(ShopRoute).Slot(NotEnoughGroup).Ending().When([this] {
        return notEnoughPanel->getTag() == 1;
    });
    notEnough.On({notEnoughOk}, [this] {
        sfx::Play("BtnClick.mp3");
        notEnoughPanel->setTag(2);
        press::PressPulse(notEnoughOk, [this] { OpenDiamondShop(); });
    });
    Gen.createLabel(notEnoughPanel, "Oopsss!", meta::kFont, Vec2(250.0f, 360.0f), 44.0f, Color3B::white(), 1);
    Label* message =
        Gen.createLabel(notEnoughPanel, "Not Enough Diamonds! \n\nDo You Want To Purchase Diamonds ?",
                        meta::kFont, Vec2(250.0f, 210.0f), 34.0f, meta::kTextBrown, 1);
    message->setAlignment(TextHAlignment::Center);
    message->setWidth(500.0f);
    notEnoughClose = Gen.GetSprite(notEnoughPanel, 0.0f, "CMN_PopClose.png", Vec2(487.0f, 353.0f), 2);
    notEnough.On({notEnoughClose}, [this] {
        notEnoughPanel->setTag(2);
        press::PressPulse(notEnoughClose, [this] { CloseNotEnough(); });
    });

    infoPopup = Gen.GetSprite(this, 0.0f, "Purchase_BoosterI1.png", Vec2(512.0f, 384.0f), 5);
    infoLabel = Gen.createLabel(infoPopup, "", meta::kFont, Vec2(Gen.GetCenter(infoPopup).x, 70.0f), 28.0f,
                                meta::kTextBrown, 1);
    infoLabel->setAlignment(TextHAlignment::Center);
    infoLabel->setWidth(250.0f);
}

// ---- Cards coming in ------------------------------------------------------------------------------------

void Purchase::ShowBtn(int tab) {
    if (tab < 1 || tab > 3) return;
    tabButtons[tab - 1]->setTexture(TabImage(tab, true));
    const float full = iPhone5 ? 0.95f : 1.0f;
    for (int k = 1; k <= 8; ++k) {
        Sprite* card = Card(tab, k);
        card->stopAllActions();
        card->setScale(0.0f);
        card->setPosition(CardSlot(k));
        if (tab != shop::kBoosterTab) {
            ParticleSystem* particles = (tab == shop::kCoinTab ? coinCards : diamondCards)[k - 1].particles;
            particles->resetSystem();
            particles->setVisible(true);
        }
        const int column = (k - 1) % 4 + 1;
        auto grow = Sequence::create(DelayTime::create(0.1f * static_cast<float>(column)),
                                     EaseBackOut::create(ScaleTo::create(0.3f, full)));
        if (k == 8)
            card->runAction(Sequence::create(grow, CallFunc::create([this] { cardsEnabled = true; })));
        else
            card->runAction(grow);
    }
}

void Purchase::ParkAllCards() {
    for (int tab = 1; tab <= 3; ++tab)
        for (int k = 1; k <= 8; ++k) {
            Sprite* card = Card(tab, k);
            card->stopAllActions();
            card->setPosition(ParkPosition);
        }
    for (auto* cards : {&coinCards, &diamondCards})
        for (PackCard& c : *cards) {
            c.particles->stopSystem();
            c.particles->setVisible(false);
        }
}

// ---- Touches and the back key ------------------------------------------------------------------------

bool Purchase::OnTouchBegan(Touch& touch) {
    if (TouchLocked()) return true;
    const Vec2 world = touch.getLocation();
    touches.Dispatch({world, world});
    return true;
}

void Purchase::PressClose() {
    sfx::Play("ClosePop.mp3");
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
    closeButton->setTag(2);
    touchLock = true;
    press::PressPulse(closeButton, [] { Director::getInstance()->popScene(); });
}

void Purchase::OnKeyReleased(int key) {
    if (key != KeyCode::Back) return;
    if (TouchLocked() || HINT_SHOP_SHOW || HINT_DAILY_SHOW) return;
    touchLock = true;
    meta::After(actionRunner, 0.2f, [] { Director::getInstance()->popScene(); });
}

void Purchase::OpenDiamondShop() {
    // This shop stays dimmed below the new one: only its close button and the back key work when
    // the player comes back.
    notEnoughPanel->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this] {
                             notEnoughPanel->setTag(0);
                             PSCENENO = 1;
                             PURCHASE_TYPE = shop::kDiamondTab;
                             scenes::Push(SceneId::Shop);
                         })));
}

void Purchase::CloseNotEnough() {
    shopDim->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
    notEnoughPanel->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this] {
                             notEnoughPanel->setTag(0);
                             cardsEnabled = true;
                             actionRunner->setTag(ShopState::Idle);
                         })));
}

void Purchase::SwitchTab(int tab) {
    actionRunner->setTag(ShopState::SwitchingTab);
    sfx::Play("BtnClick.mp3");
    cardsEnabled = false;
    PURCHASE_TYPE = tab;
    shownTab = tab;
    if (hintStage == 1 || hintStage == 2) {
        const int next = hintStage + 1;
        Gen.ClearInstruction(this);
        spotlight->setPosition(ParkPosition);
        meta::After(actionRunner, 1.0f, [this, next] { ShowIndication(next); });
    }
    for (int t = 1; t <= 3; ++t) tabButtons[t - 1]->setTexture(TabImage(t, false));
    ParkAllCards();
    ShowBtn(tab);
    press::PressPulse(tabButtons[tab - 1], [this] { actionRunner->setTag(ShopState::Idle); });
}

taps::Group& Purchase::CardTaps() {
    // Card k of the tab shown (1..8, a booster card's info before its buy button), while the cards
    // are in and no tutorial runs.
    return touches.Slot(ShopRoute).Slot(CardsGroup).Ending().When([this] {
        return cardsEnabled && !HINT_SHOP_SHOW;
    });
}

void Purchase::TapPackCard(int card) {
    touchLock = true;
    sfx::Play("BtnClick.mp3");
    press::PressPulse(CardButton(shownTab, card), [this] { touchLock = false; });
    SendRequest(card == 1 ? RequestKind::Video : RequestKind::Store, shownTab, card);
}

void Purchase::TapBoosterBuy(int card) {
    Sprite* buy = boosterCards[card - 1].buy;
    if (buy->getOpacity() != kLive) return; // locked: nothing, not even a sound
    sfx::Play("BtnClick.mp3");
    cardsEnabled = false;
    actionRunner->setTag(ShopState::Busy);
    press::PressPulse(buy, [this, card] { BuyBooster(card); });
}

void Purchase::TapInfo(int card) {
    press::PressPulse(boosterCards[card - 1].info);
    shopDim->stopAllActions();
    shopDim->runAction(FadeTo::create(0.3f, 255));
    cardsEnabled = false;
    actionRunner->setTag(ShopState::Busy);
    infoPopup->setTexture(Format("Purchase_BoosterI%d.png", card));
    infoLabel->setString(getBoostInfoString(card));
    infoPopup->stopAllActions();
    infoPopup->runAction(Sequence::create(
        CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
        EaseBackOut::create(ScaleTo::create(0.3f, popupScale + 0.2f)), DelayTime::create(1.0f),
        EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this] {
            shopDim->runAction(FadeTo::create(0.1f, 0));
            cardsEnabled = true;
            actionRunner->setTag(ShopState::Idle);
        })));
}

std::string Purchase::getBoostInfoString(int kind) {
    const shop::BoosterCard* card = shop::FindBoosterCard(kind);
    return card ? std::string(card->info) : std::string();
}

// ---- Boosters ---------------------------------------------------------------------------------------------

void Purchase::BuyBooster(int card) {
    if (Storage::GetTotalDiamond() < shop::kBoosterPrice) {
        ShowNotEnoughPopup();
        return; // the cards stay off until the popup's cross
    }
    // Booked at once, both sides of the trade together; the flight only shows it.
    {
        Storage::Batch batch;
        Storage::RemoveDiamonds(shop::kBoosterPrice);
        shop::AddBoosters(card, shop::kBoostersPerPurchase);
    }
    boosterCards[card - 1].count->setString(Format("%.2d", shop::BoosterCount(card)));
    PurchaseBoosterEffect(card);
    panels.diamonds.Refresh();
    cardsEnabled = true;
    actionRunner->setTag(ShopState::Idle);
}

void Purchase::PurchaseBoosterEffect(int card) {
    if (!Valid(card)) return;
    const BoosterCardNodes& c = boosterCards[card - 1];
    Label* plus =
        Gen.createLabel(c.card, "+3", meta::kFont, Gen.GetCenter(c.card), 38.0f, Color3B::white(), 6);
    plus->enableOutline(Color4B::black(), 1);
    plus->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(0.0f, 80.0f)), RemoveSelf::create()));

    Vec2 target = meta::PositionIn(c.buy, this);
    target.x -= 50.0f;
    const CurrencyFlight flight = flights::ShopBoosterPayment(target);
    LockForFlight(flight.showDelay);
    RunCurrencyFlight(this, actionRunner, flight, &panels.diamonds, {});
}

void Purchase::ShowNotEnoughPopup() {
    notEnoughPanel->stopAllActions();
    notEnoughPanel->setPosition(Vec2(512.0f, 384.0f));
    notEnoughPanel->setScale(0.0f);
    notEnoughClose->setScale(0.0f);
    shopDim->stopAllActions();
    shopDim->runAction(FadeTo::create(0.1f, 255));
    notEnoughPanel->runAction(
        Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                         EaseBackOut::create(ScaleTo::create(0.3f, popupScale)), CallFunc::create([this] {
                             notEnoughClose->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)));
                         }),
                         DelayTime::create(0.25f), CallFunc::create([this] { notEnoughPanel->setTag(1); })));
}

// ---- Store purchases and rewarded videos ------------------------------------------------------------------

void Purchase::SendRequest(RequestKind kind, int tab, int card) {
    requests.Send({kind, tab, card},
                  shopMode ? shop::Requests::PackGrant(tab, card) : dailyScreen.VideoGrant(card));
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
    if (shopMode)
        Credit(paid->request);
    else
        dailyScreen.PayVideo(paid->request.card);
}

void Purchase::Credit(const Request& request) {
    if (request.tab == shop::kCoinTab)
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

void Purchase::LockForFlight(float seconds) {
    ++flightsRunning;
    meta::After(actionRunner, seconds, [this] { --flightsRunning; });
}

// ---- Tutorial -------------------------------------------------------------------------------------------

void Purchase::StartShopTutorial() {
    closeButton->setOpacity(kLockedOpacity);
    for (Sprite* tab : tabButtons) tab->setOpacity(kLockedOpacity);
    cardsEnabled = false;
    meta::After(actionRunner, 1.0f, [this] { ShowIndication(1); });
}

void Purchase::ShowIndication(int stage) {
    Sprite* target = nullptr;
    switch (stage) {
    case 1:
        target = tabButtons[shop::kDiamondTab - 1];
        break;
    case 2:
        target = tabButtons[shop::kBoosterTab - 1];
        break;
    case 3:
        target = closeButton;
        break;
    default:
        dailyScreen.ShowIndication(stage); // stages 4 to 6
        return;
    }
    closeButton->setOpacity(kLockedOpacity);
    for (Sprite* tab : tabButtons) tab->setOpacity(kLockedOpacity);
    meta::ShowSpotlight(this, spotlight, target->getPosition(), target);
    hintStage = stage;
}
