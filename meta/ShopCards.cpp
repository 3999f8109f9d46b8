/*
 * Builds the shop's three tabs of eight cards and carries a tap on them through to a tab change, a
 * request or a booster purchase. All 24 cards are made at once, parked at scale 0; ShowTab brings
 * one tab's cards in and ParkAll takes them away. Taps are registered beside their nodes with
 * conditions over shownTab, the screen's cardsEnabled flag and actionRunner's tag, so these decide
 * what responds at a given moment. Build must run before ShowTab, and a path that turns
 * cardsEnabled or the Idle tag off needs a matching step that restores it.
 */
#include "meta/ShopCards.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "meta/MetaCommon.h"
#include "meta/Purchase.h"
#include "meta/ShopTables.h"

#include <string>

using namespace engine;
using meta::Format;

namespace {

// Where card k (1..8) of every tab stands.
Vec2 CardSlot(int card) {
    static constexpr float kX[4] = {62.0f, 362.0f, 662.0f, 962.0f};
    const bool upper = card <= 4;
    const float y = iPhone5 ? (upper ? 490.0f : 170.0f) : (upper ? 505.0f : 155.0f);
    // Card 6 stands in the lower row, column (6 - 1) % 4 = 1, so x is 362 and y is 155, or 170
    // with iPhone5 set.
    return {kX[(card - 1) % 4], y};
}

std::string TabImage(int tab, bool current) {
    return Format(current ? "Purchase_Item%d_2.png" : "Purchase_Item%d_1.png", tab);
}

} // namespace

Sprite* ShopCards::Card(int tab, int card) const {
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

Sprite* ShopCards::CardButton(int tab, int card) const {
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

void ShopCards::Build() {
    shownTab = PURCHASE_TYPE >= 1 && PURCHASE_TYPE <= 3 ? PURCHASE_TYPE : shop::kCoinTab;
    static constexpr float kTabX[3] = {222.0f, 512.0f, 802.0f};
    taps::Group& tabs =
        screen.touches.Slot(Purchase::ShopRoute).Slot(Purchase::TabsGroup).Ending().When([this] {
            return screen.actionRunner->getTag() == Purchase::ShopState::Idle;
        });
    for (int tab = 1; tab <= 3; ++tab) {
        tabButtons[tab - 1] = Gen.GetSprite(&screen, 1.0f, TabImage(tab, tab == shownTab),
                                            Vec2(kTabX[tab - 1], static_cast<float>(ChangeY) + 720.0f));
        // shownTab is read at the tap, not at the build, so the tab just chosen stops responding
        // and the one left starts again.
        tabs.On({tabButtons[tab - 1]}, [this, tab] { SwitchTab(tab); })
            .When([this, tab] { return tab != shownTab; })
            .Live();
    }

    BuildPackCards(shop::kCoinTab, coinCards);
    BuildPackCards(shop::kDiamondTab, diamondCards);
    BuildBoosterCards();
}

void ShopCards::BuildPackCards(int tab, std::array<PackCard, 8>& cards) {
    const char* image = tab == shop::kCoinTab ? "Purchase_CoinP%d.png" : "Purchase_DiamondP%d.png";
    taps::Group& cardTaps = CardTaps();
    for (int k = 1; k <= 8; ++k) {
        PackCard& c = cards[k - 1];
        const shop::Pack* pack = shop::FindPack(tab, k);
        c.card = Gen.GetSprite(&screen, 0.0f, Format(image, k), ParkPosition);
        c.button = Gen.GetSprite(c.card, 1.0f, "Purchase_ItemBtn.png", Vec2(140.0f, 55.0f));
        cardTaps.On({c.button}, [this, k] { TapPackCard(k); }).When([this, tab] { return shownTab == tab; });
        Vec2 at = Gen.GetCenter(c.button);
        // Card 1 carries a badge at the left of its button, so its price moves 20 to the right.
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
            // Both loops last 2.6 s (0.15 + 0.3 + 0.15 + 2.0 here, 0.3 + 0.3 + 2.0 below), so the
            // tilt and the swell start together each time. Changing one duration alone makes them
            // drift apart.
            badge->runAction(RepeatForever::create(
                Sequence::create(RotateTo::create(0.15f, -5.0f), RotateTo::create(0.3f, 5.0f),
                                 RotateTo::create(0.15f, 0.0f), DelayTime::create(2.0f))));
            badge->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f), DelayTime::create(2.0f))));
        }
    }
}

void ShopCards::BuildBoosterCards() {
    const int keys = shop::UnlockKeys();
    taps::Group& cardTaps = CardTaps();
    for (int k = 1; k <= 8; ++k) {
        BoosterCardNodes& c = boosterCards[k - 1];
        const shop::BoosterCard& def = *shop::FindBoosterCard(k);
        c.card = Gen.GetSprite(&screen, 0.0f, Format("Purchase_BoosterP%d.png", k), ParkPosition);
        // Every booster starts out locked. The button's opacity is also the lock itself:
        // TapBoosterBuy accepts only kLive, so the unlock branch below must set it along with the
        // image.
        c.buy =
            Gen.GetSprite(c.card, 1.0f, "Purchase_Bstlock.png", Vec2(140.0f, 55.0f), 1, shop::kLockedOpacity);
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
            c.buy->setOpacity(shop::kLive);
            c.buyLabel->setString(Format("%d", shop::kBoosterPrice));
            c.buyLabel->setPositionX(130.0f);
        }
    }
}

void ShopCards::ShowTab(int tab) {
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
        // Columns follow one another by 0.1 s: cards 1 and 5 start at 0.1 s, cards 4 and 8 at 0.4
        // s, and these two end at 0.7 s. Card 8 is therefore among the last to land and can enable
        // taps for the whole tab.
        auto grow = Sequence::create(DelayTime::create(0.1f * static_cast<float>(column)),
                                     EaseBackOut::create(ScaleTo::create(0.3f, full)));
        if (k == 8)
            card->runAction(Sequence::create(grow, CallFunc::create([this] { screen.cardsEnabled = true; })));
        else
            card->runAction(grow);
    }
}

void ShopCards::ParkAll() {
    for (int tab = 1; tab <= 3; ++tab)
        for (int k = 1; k <= 8; ++k) {
            Sprite* card = Card(tab, k);
            // Also drops card 8's pending callback, so a tab left in the middle of its entrance
            // can't turn cardsEnabled on for the next one.
            card->stopAllActions();
            card->setPosition(ParkPosition);
        }
    for (auto* cards : {&coinCards, &diamondCards})
        for (PackCard& c : *cards) {
            c.particles->stopSystem();
            c.particles->setVisible(false);
        }
}

void ShopCards::SwitchTab(int tab) {
    // Any tag but Idle shuts the tab group, so no second switch starts until the press pulse below
    // sets Idle again.
    screen.actionRunner->setTag(Purchase::ShopState::SwitchingTab);
    sfx::Play("BtnClick.mp3");
    screen.cardsEnabled = false;
    PURCHASE_TYPE = tab;
    shownTab = tab;
    if (screen.hintStage == 1 || screen.hintStage == 2) {
        const int next = screen.hintStage + 1;
        Gen.ClearInstruction(&screen);
        screen.spotlight->setPosition(ParkPosition);
        // The 1.0-s wait lets the 0.7-s entrance of the new cards finish before the spotlight
        // moves on.
        meta::After(screen.actionRunner, 1.0f, [this, next] { screen.ShowIndication(next); });
    }
    // All three go plain first, since ShowTab lights only the new tab and wouldn't clear the old
    // one.
    for (int t = 1; t <= 3; ++t) tabButtons[t - 1]->setTexture(TabImage(t, false));
    ParkAll();
    ShowTab(tab);
    press::PressPulse(tabButtons[tab - 1],
                      [this] { screen.actionRunner->setTag(Purchase::ShopState::Idle); });
}

taps::Group& ShopCards::CardTaps() {
    // Card k of the tab shown (1..8, a booster card's info before its buy button), while the cards
    // are in and no tutorial runs.
    return screen.touches.Slot(Purchase::ShopRoute).Slot(Purchase::CardsGroup).Ending().When([this] {
        return screen.cardsEnabled && !HINT_SHOP_SHOW;
    });
}

void ShopCards::TapPackCard(int card) {
    // Holds the whole screen for the length of the pulse, so a quick second tap can't send another
    // request.
    screen.touchLock = true;
    sfx::Play("BtnClick.mp3");
    press::PressPulse(CardButton(shownTab, card), [this] { screen.touchLock = false; });
    // Card 1 of a pack tab is paid for by watching a video; cards 2 to 8 go to the store.
    screen.SendRequest(card == 1 ? Purchase::RequestKind::Video : Purchase::RequestKind::Store, shownTab,
                       card);
}

void ShopCards::TapBoosterBuy(int card) {
    Sprite* buy = boosterCards[card - 1].buy;
    if (buy->getOpacity() != shop::kLive) return; // locked: nothing, not even a sound
    sfx::Play("BtnClick.mp3");
    // Two guards for the pulse: cardsEnabled stops the cards, Busy stops the tabs. BuyBooster
    // restores both when the purchase goes through.
    screen.cardsEnabled = false;
    screen.actionRunner->setTag(Purchase::ShopState::Busy);
    press::PressPulse(buy, [this, card] { BuyBooster(card); });
}

void ShopCards::TapInfo(int card) {
    press::PressPulse(boosterCards[card - 1].info);
    screen.popups.ShowInfo(card);
}

void ShopCards::BuyBooster(int card) {
    // A balance equal to the price is enough. It is tested after the pulse, against the saved
    // total rather than the panel's number.
    if (Storage::GetTotalDiamond() < shop::kBoosterPrice) {
        screen.ShowNotEnoughPopup();
        return; // the cards stay off until the popup's cross
    }
    // Booked at once, both sides of the trade together; the flight only shows it.
    {
        Storage::Batch batch;
        Storage::RemoveDiamonds(shop::kBoosterPrice);
        shop::AddBoosters(card, shop::kBoostersPerPurchase);
    }
    boosterCards[card - 1].count->setString(Format("%.2d", shop::BoosterCount(card)));
    screen.PurchaseBoosterEffect(card);
    screen.panels.diamonds.Refresh();
    // Taps still wait: the flight started above raised flightsRunning, and TouchLocked holds until
    // its delay has run out.
    screen.cardsEnabled = true;
    screen.actionRunner->setTag(Purchase::ShopState::Idle);
}
