// The burger kitchen: lookups over its stations and the burger and hotdog lines (cooking, plates,
// toppings, the hand-over).
#include "kitchens/Truck2.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "kitchens/Truck2Layout.h"

#include <algorithm>

using namespace engine;
using namespace truck2;

namespace {

constexpr ToppingRule kRules[] = {
    {Truck2::ToppingCheese, DishId::Burger, DishId::CheeseBurger},
    {Truck2::ToppingTomato, DishId::Burger, DishId::TomatoBurger},
    {Truck2::ToppingTomato, DishId::CheeseBurger, DishId::CheeseTomatoBurger},
    {Truck2::ToppingCabbage, DishId::Hotdog, DishId::CabbageHotdog},
    {Truck2::ToppingSauce1, DishId::Hotdog, DishId::Sauce1Hotdog},
    {Truck2::ToppingSauce1, DishId::CabbageHotdog, DishId::CabbageSauce1Hotdog},
    {Truck2::ToppingSauce2, DishId::Hotdog, DishId::Sauce2Hotdog},
    {Truck2::ToppingSauce2, DishId::CabbageHotdog, DishId::CabbageSauce2Hotdog},
};

} // namespace

std::span<const ToppingRule> Truck2::ToppingRules() {
    return kRules;
}

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck2::CheckEmptyTikki() const {
    return FirstTagged(stoves, stoveCount, StationState::Idle);
}

int Truck2::CheckEmptySausag() const {
    return FirstTagged(pans, panCount, StationState::Idle);
}

int Truck2::CheckEmptyBPlate() const {
    return FirstTagged(burgerPlates, plateCount, PlateState::Empty);
}

int Truck2::CheckEmptyHPlate() const {
    return FirstTagged(hotdogPlates, plateCount, PlateState::Empty);
}

int Truck2::CheckBPlate() const {
    return FirstTagged(burgerPlates, plateCount, kBurgerBun);
}

int Truck2::CheckSPlate() const {
    return FirstTagged(hotdogPlates, plateCount, kHotdogBun);
}

bool Truck2::CheckEmptyFF() const {
    return FirstTagged(friesBoxes, boxCount, PlateState::Empty) != 0;
}

float Truck2::GetTikkiMakingTime() const {
    return ApplianceMakingTime(1);
}

float Truck2::GetSausageMakingTime() const {
    return ApplianceMakingTime(4);
}

float Truck2::GetFFMakingTime() const {
    return ApplianceMakingTime(5);
}

float Truck2::GetJuiceMakingTime() const {
    return ApplianceMakingTime(2);
}

const char* Truck2::BurgerImage(int state) {
    static const char* const kImages[] = {"T2_PBurger2.png", "T2_PBurger3.png", "T2_PBurger4.png",
                                          "T2_PBurger5.png"};
    if (IsBurger(state)) return kImages[state - DishId::Burger];
    return "T2_PBurger1.png";
}

const char* Truck2::HotdogImage(int state) {
    static const char* const kImages[] = {"T2_PHotdog2.png", "T2_PHotdog3.png", "T2_PHotdog4.png",
                                          "T2_PHotdog5.png", "T2_PHotdog6.png", "T2_PHotdog7.png"};
    if (IsHotdog(state)) return kImages[state - DishId::Hotdog];
    return "T2_PHotdog1.png";
}

// ---- Burger and hotdog lines --------------------------------------------------------------------------

void Truck2::PopPlateFood(LinePlate& plate) {
    plate.food->stopAllActions();
    plate.food->setScale(1.0f);
    Squash(plate.food, 1.0f - 0.2f, 1.0f + 0.2f, 1.0f);
}

void Truck2::SetPlateDish(bool hotdog, int p, int state) {
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
    plate.node->setTag(state);
    plate.food->setTexture(hotdog ? HotdogImage(state) : BurgerImage(state));
    plate.food->setVisible(true);
    PopPlateFood(plate);
}

void Truck2::PutBurgerOnPlate(int p) {
    SetPlateDish(false, p, kBurgerBun);
}

void Truck2::PutHotdogOnPlate(int p) {
    SetPlateDish(true, p, kHotdogBun);
}

void Truck2::ProcessTikki(int s) {
    CookStart(false, s);
}

void Truck2::ProcessSasg(int s) {
    CookStart(true, s);
}

void Truck2::BurnTikki(int s) {
    BurnCountdown(false, s);
}

void Truck2::BurnSausage(int s) {
    BurnCountdown(true, s);
}

void Truck2::AfterBurnTikki(int s) {
    AfterBurn(false, s);
}

void Truck2::AfterBurnSausage(int s) {
    AfterBurn(true, s);
}

void Truck2::CookStart(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.sound = PlaySoundHandle(hotdog ? "T2_Sausages.mp3" : "T2_Tikki.mp3");
    st.sizzle->resetSystem();
    st.node->setTag(StationState::Cooking);
    st.fire->resetSystem();
    st.dial.SetRed(false);

    const char* raw = hotdog ? "T2_SasgPanS1.png" : "T2_StoveTikki1.png";
    const char* cooked = hotdog ? "T2_SasgPanS2.png" : "T2_StoveTikki2.png";
    st.item->stopAllActions();
    st.item->setTexture(raw);
    st.item->setScale(st.scale);
    st.overlay->stopAllActions();
    st.overlay->setTexture(raw);
    st.overlay->setOpacity(0);
    st.overlay->setVisible(true);
    const Vec2 spot = hotdog ? kPanItemAt : kTikkiSpot[s];
    st.item->setPosition(spot + Vec2(0.0f, 30.0f));
    st.item->setVisible(true);
    const float base = st.scale;
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.4f, 1.0f));
        st.item->runAction(Sequence::create(
            JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1), ScaleTo::create(0.1f, 0.8f, 1.2f),
            EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f),
            RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 1.02f, 0.98f),
                                                   ScaleTo::create(0.2f, 0.98f, 1.02f),
                                                   ScaleTo::create(0.2f, 1.0f)))));
    } else {
        st.item->runAction(Sequence::create(JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1),
                                            ScaleTo::create(0.1f, base - 0.2f, base + 0.2f),
                                            EaseElasticOut::create(ScaleTo::create(0.2f, base), 0.3f)));
    }

    const float making = hotdog ? GetSausageMakingTime() : GetTikkiMakingTime();
    st.dial.PopIn(false);
    st.dial.timer->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, hotdog, s, cooked, making] {
                             CookStation& c = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
                             c.overlay->setTexture(cooked);
                             c.overlay->runAction(FadeIn::create(making));
                         }),
                         ProgressFromTo::create(making, 100.0f, 0.0f),
                         CallFunc::create([this, hotdog, s] { CookReady(hotdog, s); })));
}

bool Truck2::HoldsInTutorial(bool hotdog) const {
    return IS_HINT && LineTutorial(hotdog);
}

void Truck2::CookReady(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.dial.back->stopAllActions();
    st.dial.back->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this, hotdog, s] {
                             CookStation& c = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
                             c.overlay->setVisible(false);
                             c.item->setTexture(hotdog ? "T2_SasgPanS2.png" : "T2_StoveTikki2.png");
                             StopSound(c.sound);
                             c.sound = 0;
                             if (HoldsInTutorial(hotdog)) {
                                 c.node->setTag(StationState::Ready);
                                 NextStep(4);
                             } else if (IS_NoBurn) {
                                 c.node->setTag(StationState::Ready);
                             } else {
                                 BurnCountdown(hotdog, s);
                             }
                         })));
}

void Truck2::BurnCountdown(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.node->setTag(StationState::Ready);
    st.dial.BurnCountdown(false, 0.3f, kBurnSeconds, true, [this, hotdog, s] { AfterBurn(hotdog, s); });
}

void Truck2::AfterBurn(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.sizzle->stopSystem();
    st.burn->resetSystem();
    PlaySound("T2_FoodBurn.mp3");
    st.node->setTag(StationState::Burnt);
    if (hotdog) {
        st.item->stopAllActions();
        st.item->setScale(1.0f);
    }
    st.item->setTexture(hotdog ? "T2_SasgPanS3.png" : "T2_StoveTikki3.png");
    st.fire->stopSystem();
    st.dial.Stop();
    if (NoBurntFood) {
        RaiseFailurePanel(ToLayer(st.item, st.item->getCenter()), !hotdog, "No food should be burn");
    }
}

void Truck2::PutTikkiOnPlate(int s, int p) {
    CookStation& st = stoves[static_cast<std::size_t>(s)];
    LinePlate& plate = burgerPlates[static_cast<std::size_t>(p)];
    const Vec2 from = ToLayer(st.item, st.item->getCenter());
    st.sizzle->stopSystem();
    st.item->setVisible(false);
    plate.node->setTag(PlateState::Incoming);
    st.fire->stopSystem();
    st.dial.Leave();
    Sprite* flying = Gen.GetSprite(this, st.scale, "T2_StoveTikki2.png", from, 6);
    const Vec2 to = ToLayer(plate.food, plate.food->getCenter());
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, to, 120.0f, 1), ScaleTo::create(0.3f, 0.7f)),
                         DelayTime::create(0.05f), CallFunc::create([this, s, p] {
                             stoves[static_cast<std::size_t>(s)].node->setTag(StationState::Idle);
                             SetPlateDish(false, p, DishId::Burger);
                         }),
                         RemoveSelf::create()));
}

void Truck2::PutSausgOnPlate(int s, int p) {
    CookStation& pan = pans[static_cast<std::size_t>(s)];
    LinePlate& plate = hotdogPlates[static_cast<std::size_t>(p)];
    const Vec2 from = ToLayer(pan.item, pan.item->getCenter());
    plate.node->setTag(PlateState::Incoming);
    pan.sizzle->stopSystem();
    pan.oil->stopAllActions();
    pan.oil->runAction(ScaleTo::create(0.1f, 0.0f));
    pan.item->stopAllActions();
    pan.item->setVisible(false);
    pan.item->setScale(1.0f);
    pan.fire->stopSystem();
    pan.dial.Leave();
    Sprite* flying = Gen.GetSprite(this, 1.2f, "T2_SasgPanS2.png", from, 6);
    const Vec2 to = ToLayer(plate.food, plate.food->getCenter());
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, to, 120.0f, 1), ScaleTo::create(0.3f, 1.0f)),
                         DelayTime::create(0.05f), CallFunc::create([this, s, p] {
                             pans[static_cast<std::size_t>(s)].node->setTag(StationState::Idle);
                             SetPlateDish(true, p, DishId::Hotdog);
                         }),
                         RemoveSelf::create()));
}

void Truck2::OnBurger(int t) {
    toppingApplied = false;
    const int topping = t == 1 ? ToppingCheese : ToppingTomato;
    const int p = FirstAccepting(ToppingRules(), topping, plateCount, [this](int i) {
        return burgerPlates[static_cast<std::size_t>(i)].node->getTag();
    });
    if (p != 0) {
        const int dish = burgerPlates[static_cast<std::size_t>(p)].node->getTag();
        ApplyBurgerToping(t == 2 && dish == DishId::CheeseBurger ? 3 : t, p);
        toppingApplied = true;
        return;
    }
    blockSign->setPosition(t == 1 ? Vec2(750.0f, 100.0f) : Vec2(725.0f, 220.0f));
    ShowBriefly(blockSign, 0.3f);
}

void Truck2::OnHotdog(int t) {
    toppingApplied = false;
    const int topping = t == 1 ? ToppingCabbage : t == 2 ? ToppingSauce1 : ToppingSauce2;
    const int p = FirstAccepting(ToppingRules(), topping, plateCount, [this](int i) {
        return hotdogPlates[static_cast<std::size_t>(i)].node->getTag();
    });
    if (p != 0) {
        const int dish = hotdogPlates[static_cast<std::size_t>(p)].node->getTag();
        ApplyHotdogToping(dish == DishId::CabbageHotdog ? t + 2 : t, p);
        toppingApplied = true;
        return;
    }
    static const Vec2 kBlockAt[4] = {{}, {702.0f, 304.0f}, {648.0f, 390.0f}, {714.0f, 390.0f}};
    blockSign->setPosition(kBlockAt[std::clamp(t, 1, 3)]);
    ShowBriefly(blockSign, 0.3f);
}

void Truck2::ApplyBurgerToping(int kind, int p) {
    static const int kResult[4] = {0, DishId::CheeseBurger, DishId::TomatoBurger, DishId::CheeseTomatoBurger};
    if (kind < 1 || kind > 3 || p < 1 || p > 3) return;
    SetPlateDish(false, p, kResult[kind]);
}

void Truck2::ApplyHotdogToping(int kind, int p) {
    static const int kResult[6] = {0,
                                   DishId::CabbageHotdog,
                                   DishId::Sauce1Hotdog,
                                   DishId::Sauce2Hotdog,
                                   DishId::CabbageSauce1Hotdog,
                                   DishId::CabbageSauce2Hotdog};
    if (kind < 1 || kind > 5 || p < 1 || p > 3) return;
    SetPlateDish(true, p, kResult[kind]);
}

Sprite* Truck2::FlyingPlate(bool hotdog, const LinePlate& plate, int state) {
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T2_TablePlate.png", plate.node->getPosition(), 6);
    Gen.GetSprite(copy, 1.0f, hotdog ? HotdogImage(state) : BurgerImage(state), kPlateFoodAt[hotdog ? 1 : 0],
                  1);
    return copy;
}

void Truck2::GivePlateToCustomer(bool hotdog, int p, int serial) {
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
    Storage::AddTotalAchivement(hotdog ? 3 : 1);
    plate.node->stopAllActions();
    plate.node->setVisible(false);
    const int dish = plate.node->getTag();
    HandOver(FlyingPlate(hotdog, plate, dish), serial, dish, 0.5f, [this, hotdog, p] {
        LinePlate& pl = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
        pl.node->setScale(pl.scale);
        pl.node->setVisible(true);
        pl.food->setVisible(false);
        pl.node->setTag(PlateState::Empty);
    });
}
