// The kitchen skeleton's serving: hand-overs, coins and combo, the in-level boosters, the dustbin and
// the shared effects.
#include "kitchens/KitchenBase.h"
#include "kitchens/KitchenShared.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Coins.h"
#include "foundation/Customer.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Readout.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Storage.h"

#include <algorithm>

using namespace engine;
using kitchenshared::kFont;
using readout::Format;
// ---- Serving and scoring ------------------------------------------------------------------------------

int KitchenBase::GetFoodCustomer(int dishId) const {
    // Orders are searched in list order, then slot by slot, so when two customers want the same
    // dish the earlier one in the list gets it. A slot already served is passed over. Serial 0
    // means nobody wants the dish.
    for (Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        // Two order slots are looked at however large dishCount is.
        const int slots = std::min(customer->dishCount, 2);
        for (int s = 0; s < slots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            if (customer->orderDishes[slot] == dishId && !customer->dishServed[slot]) return customer->serial;
        }
    }
    return 0;
}

int KitchenBase::GetItemCoin(int serial, int dishId) const {
    const Customer* customer = CustomerBySerial(serial);
    // A serial that matches no customer counts as full patience, so no coins are taken off.
    const int percent = customer != nullptr ? customer->lastPercent : 100;
    // Patience of 40 or more costs nothing, 20 to 39 costs 1 coin, and below 20 costs 2. A dish
    // priced 10 served at 30 percent pays 9.
    const int penalty = percent >= 40 ? 0 : percent >= 20 ? 1 : 2;
    return Coins::GetItemsCoin(dishId) - penalty;
}

// Books one served dish. Both callers, HandOver and CheckAutoServe, call RecevieOrder first,
// because the completion test below depends on what the customer has already received.
void KitchenBase::CoinEffect(int serial, int dishId) {
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) return;
    int pay = GetItemCoin(serial, dishId);
    // Doubling comes after the patience penalty: a dish priced 10 at 30 percent pays (10 - 1) * 2
    // = 18.
    if (IS_DoubleCoin) pay *= 2;
    // The combo bonus is the count before this dish, and it isn't doubled. The first dish of a
    // combo adds 0, the second adds 1. The bonus goes to the level total alone, so the customer's
    // own sum below leaves it out.
    levelCoins += pay + comboCount;
    customer->AddReceived_Coins(pay);
    ++dishesServed;

    // The receipt, the achievement and the flying icon come once per order, with its last dish;
    // earlier dishes just add coins.
    if (customer->IsOrderCompleted()) {
        if (traits.countsAchievementRows) Storage::AddTotalAchivement(1);
        const Vec2 at =
            ToLayer(customer->patienceBack, customer->patienceBack->getCenter()) + Vec2(55.0f, 0.0f);
        const int received = customer->GetReceived_Coins();
        Label* label =
            Gen.createLabel(this, Format("%d", received), kFont, at, 38.0f, Color3B(0, 255, 255), 6);
        label->enableOutline(Color4B(0, 0, 255, 255), 2);
        // The coin sits left of the number, centred 23 from the label's middle for one digit and
        // 30 for wider numbers, so it doesn't cover the text.
        Gen.GetSprite(label, 0.4f, "MP_CoinIcon.png",
                      Vec2(label->getContentSize().width * 0.5f - (received < 10 ? 23.0f : 30.0f),
                           label->getContentSize().height * 0.5f));
        // The label stays hidden for 0.5 s, then rises 70 over 0.6 s. The inner sequence waits 0.5
        // s of that rise and fades in the last 0.1 s.
        label->setVisible(false);
        label->runAction(
            Sequence::create(DelayTime::create(0.5f), Show::create(),
                             Spawn::create(MoveBy::create(0.6f, Vec2(0.0f, 70.0f)),
                                           Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.1f))),
                             RemoveSelf::create()));
        ReceiveEffect(serial, 0);
    }

    // Progress is read after the counters above and after ReceiveEffect, which may have added a
    // like.
    hud.ShowProgress(Progress(), levelTarget);
    // The combo grows last, since the pay above uses its old value.
    Check_Combo();
}

// Flies the level type's icon from the customer to the HUD and, on a likes level, decides whether
// this order earns a like. The second parameter is ignored.
void KitchenBase::ReceiveEffect(int serial, int) {
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) return;
    // A likes level shows icon number 4; other level types put their own number in the file name.
    const int shownType = levelType == LevelType::Likes ? 4 : levelType;
    Vec2 from = customer->getPosition() + Vec2(-70.0f, 210.0f);
    Sprite* icon = Gen.GetSprite(this, 0.7f, Format("CMN_PlayPop_TIcon%d.png", shownType), from, 7);
    auto* particles = ParticleSystem::create("CoinEffect.plist");
    particles->setDuration(ParticleSystem::kDurationInfinity);
    particles->setPosition(icon->getCenter());
    icon->addChild(particles, -1);

    bool seen = true;
    if (levelType == LevelType::Likes) {
        // A like needs patience above 50, so exactly 50 earns none. typeIconSpent keeps a customer
        // from giving a second one.
        if (customer->lastPercent > 50 && !customer->typeIconSpent) {
            ++likeCount;
            customer->typeIconSpent = true;
            if (customer->typeIcon != nullptr) {
                customer->typeIcon->runAction(Sequence::create(ScaleTo::create(0.25f, 1.2f),
                                                               ScaleTo::create(0.25f, 1.0f), Hide::create()));
            }
            icon->setPosition(ToLayer(customer->patienceBack, customer->patienceBack->getCenter()));
        } else {
            seen = false;
        }
    }
    if (!seen) {
        // The sequence below calls Show on the icon, so hiding it wouldn't last. Opacity 0 does
        // last, and the particles are switched off separately.
        icon->setOpacity(0);
        particles->setVisible(false);
    }
    icon->setVisible(false);
    const Vec2 hudTarget(440.0f, 732.0f + static_cast<float>(ChangeY));
    // The sequence runs even when no like was earned, so both sounds still play.
    icon->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([] { PlaySound("coin_effect_1.mp3"); }), Show::create(),
        DelayTime::create(0.3f), MoveTo::create(0.5f, hudTarget), CallFunc::create([this, icon, hudTarget] {
            // Opacity serves as the flag set above: no star burst for an icon nobody saw.
            if (icon->getOpacity() != 0)
                Gen.PlayParAny(this, "StarParticles.plist", hudTarget, false, 10, 0.2f, 0);
        }),
        ScaleTo::create(0.05f, 0.65f), ScaleTo::create(0.05f, 0.6f),
        CallFunc::create([] { PlaySound("coin_add.mp3"); }), RemoveSelf::create()));
}

void KitchenBase::Check_Combo() {
    // The count stops at 5, which is therefore the largest bonus a dish can add.
    if (comboCount <= 4) {
        ++comboCount;
        hud.comboLabel->setString(Format("%d", comboCount));
    }
    // The 3 s window opens with the first dish and later dishes don't extend it. A dish at 0 s and
    // one at 2.9 s share a combo; one at 3.1 s starts again from 0.
    if (comboRunning) return;
    comboRunning = true;
    hud.comboBar->setPercentage(0.0f);
    hud.comboBar->runAction(Sequence::create(ProgressTo::create(3.0f, 100.0f), CallFunc::create([this] {
                                                 comboCount = 0;
                                                 hud.comboLabel->setString("0");
                                                 hud.comboBar->setPercentage(0.0f);
                                                 comboRunning = false;
                                             })));
}

// ---- In-level boosters --------------------------------------------------------------------------------

int KitchenBase::CheckCupCake() const {
    // best doubles as the "none found yet" mark, so 0 is returned when nobody is ordering. The
    // comparison is strict, so a tie keeps the earlier customer: percents 60, 30, 30 give the
    // second.
    int best = 0;
    int bestPercent = 0;
    for (Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        if (best == 0 || customer->lastPercent < bestPercent) {
            best = customer->serial;
            bestPercent = customer->lastPercent;
        }
    }
    return best;
}

void KitchenBase::GiveCupCake(int serial) {
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) return;
    Sprite* cake = Gen.GetSprite(this, 1.0f, "CMN_CupIcon.png", hud.cupcakeButton->getPosition(), 7);
    cake->setVisible(false);
    // The target is fixed at launch. The customer receives the cupcake when it has landed and
    // shrunk, 0.1 + 0.3 + 0.1 = 0.5 s later.
    const Vec2 target = ToLayer(customer->patienceBack, customer->patienceBack->getCenter());
    cake->runAction(Sequence::create(DelayTime::create(0.1f), Show::create(), MoveTo::create(0.3f, target),
                                     ScaleTo::create(0.05f, 0.65f), ScaleTo::create(0.05f, 0.6f),
                                     CallFunc::create([customer] { customer->CupCakeReceived(); }),
                                     RemoveSelf::create()));
}

// Completes the open dishes of the first ordering customer in the list and returns, so one call
// serves at most one customer.
void KitchenBase::CheckAutoServe() {
    for (Customer* customer : customers) {
        if (!customer->isOrdering) continue;
        // Cleared before serving, so GetFoodCustomer and CheckCupCake pass this customer over from
        // here on.
        customer->isOrdering = false;
        const int slots = std::min(customer->dishCount, 2);
        for (int s = 0; s < slots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            if (customer->dishServed[slot]) continue;
            const int dish = customer->orderDishes[slot];
            // The same order of calls as in HandOver, but without the flight. CoinEffect runs per
            // dish, so two open dishes also raise the combo twice.
            customer->SendOrder(dish);
            customer->RecevieOrder(dish);
            CoinEffect(customer->serial, dish);
        }
        return;
    }
}

void KitchenBase::TapCupcake() {
    if (traits.truck != 1) PlaySound("CMNClick.mp3");
    // Opacity 254 looks the same as 255 and holds for as long as the pulse runs.
    hud.cupcakeButton->setOpacity(254);
    PulseFromScale(hud.cupcakeButton, 0.8f, [this] { hud.cupcakeButton->setOpacity(255); });
    if (Storage::GetBoostCupCake() > 0) {
        const int serial = CheckCupCake();
        // With stock left but nobody ordering, nothing is spent and the shop stays closed.
        if (serial != 0) {
            // The booster spent and what the served order counts are booked together.
            Storage::Batch batch;
            Storage::RemoveBoostCupCake();
            KitchenHud::SetBoosterLabel(hud.cupcakeCount, Storage::GetBoostCupCake());
            // Only the flight starts here; CupCakeReceived runs about 0.5 s later, after the batch
            // has closed.
            GiveCupCake(serial);
            OnCupcakeGiven(serial);
        }
    } else {
        OpenShopForBoosters();
    }
}

void KitchenBase::TapAutoServe() {
    if (traits.truck != 1) PlaySound("CMNClick.mp3");
    hud.autoServeButton->setOpacity(254);
    PulseFromScale(hud.autoServeButton, 0.8f, [this] { hud.autoServeButton->setOpacity(255); });
    if (Storage::GetBoostAutoServe() > 0) {
        // The booster spent and what the served orders count are booked together.
        Storage::Batch batch;
        Storage::RemoveBoostAutoServe();
        KitchenHud::SetBoosterLabel(hud.autoServeCount, Storage::GetBoostAutoServe());
        // Runs to its end inside this block, so the achievement CoinEffect adds falls within the
        // batch.
        CheckAutoServe();
        OnAutoServeUsed();
    } else {
        OpenShopForBoosters();
    }
}

void KitchenBase::OpenShopForBoosters() {
    // Both globals are set in the delayed callback, right before the shop is pushed, so they keep
    // their old values during the 0.3 s.
    After(0.3f, [] {
        PSCENENO = 1;
        PURCHASE_TYPE = 3;
        scenes::Push(SceneId::Shop);
    });
}

// ---- Dustbin ------------------------------------------------------------------------------------------

void KitchenBase::CheckDelete(int kind, int index) {
    if (bin.Tap(kind, index, actionRunner)) ThrowToDustbin(kind, index);
}

void KitchenBase::ThrowToDustbin(int kind, int index) {
    // When the bin throws nothing, neither the failure rule nor the kitchen's hook runs.
    if (!bin.Throw(kind, index)) return;
    DustbinUsed();
    OnDustbinUsed();
}

void KitchenBase::DustbinUsed() {
    // On a level that forbids the dustbin, a throw raises the failure panel 100 above the bin.
    if (NoDustbin && dustbin != nullptr)
        RaiseFailurePanel(dustbin->getPosition() + Vec2(0.0f, 100.0f), traits.noDustbinPanelRight,
                          "you put the food in dustbin");
}

// ---- Shared effects -----------------------------------------------------------------------------------

void KitchenBase::HandOver(Node* copy, int serial, int dishId, float endScale, std::function<void()> landed) {
    // Even when the customer is gone, landed must run: the kitchens free the plate or glass in it,
    // and without it the station would stay occupied. No coins are booked then.
    Customer* customer = CustomerBySerial(serial);
    if (customer == nullptr) {
        copy->removeFromParent();
        if (landed) landed();
        return;
    }
    customer->SendOrder(dishId);
    Vec2 target = customer->getPosition();
    if (customer->dishIcon[1] != nullptr)
        target = ToLayer(customer->dishIcon[1], customer->dishIcon[1]->getCenter());
    // Landing comes 0.35 s after launch. RecevieOrder goes before CoinEffect, which asks whether
    // the order is complete, and landed comes after both. The copy removes itself last, because
    // its own action carries the callback.
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.3f, target, 120.0f, 1), ScaleTo::create(0.3f, endScale)),
        DelayTime::create(0.05f), CallFunc::create([this, customer, serial, dishId, landed] {
            customer->RecevieOrder(dishId);
            CoinEffect(serial, dishId);
            if (landed) landed();
        }),
        RemoveSelf::create()));
}

void KitchenBase::After(float seconds, std::function<void()> callback) {
    // The wait is an action on actionRunner, so pausing or stopping that node's actions holds or
    // drops the callback.
    actionRunner->runAction(DelayedCall::create(seconds, std::move(callback)));
}

void KitchenBase::AfterUnpaused(float seconds, std::function<void()> callback) {
    // The same wait on the other runner, so it doesn't depend on the state of actionRunner.
    unpausedRunner->runAction(DelayedCall::create(seconds, std::move(callback)));
}
