// The burger kitchen's own operations: the lookups over its stations, and the named operations of
// each station line, which the line's part does (Truck2CookLine, Truck2Plates, Truck2Fries,
// Truck2Coke); the tikki and sausage hand-over to a plate and the topping lookups; the level end.
#include "kitchens/Truck2.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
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

// ---- Burger and hotdog lines --------------------------------------------------------------------------

void Truck2::PutBurgerOnPlate(int p) {
    plates.SetDish(false, p, kBurgerBun);
}

void Truck2::PutHotdogOnPlate(int p) {
    plates.SetDish(true, p, kHotdogBun);
}

void Truck2::ProcessTikki(int s) {
    stoveLine.Start(s);
}

void Truck2::ProcessSasg(int s) {
    panLine.Start(s);
}

void Truck2::BurnTikki(int s) {
    stoveLine.BurnCountdown(s);
}

void Truck2::BurnSausage(int s) {
    panLine.BurnCountdown(s);
}

void Truck2::AfterBurnTikki(int s) {
    stoveLine.AfterBurn(s);
}

void Truck2::AfterBurnSausage(int s) {
    panLine.AfterBurn(s);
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
                             plates.SetDish(false, p, DishId::Burger);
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
                             plates.SetDish(true, p, DishId::Hotdog);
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
    plates.SetDish(false, p, kResult[kind]);
}

void Truck2::ApplyHotdogToping(int kind, int p) {
    static const int kResult[6] = {0,
                                   DishId::CabbageHotdog,
                                   DishId::Sauce1Hotdog,
                                   DishId::Sauce2Hotdog,
                                   DishId::CabbageSauce1Hotdog,
                                   DishId::CabbageSauce2Hotdog};
    if (kind < 1 || kind > 5 || p < 1 || p > 3) return;
    plates.SetDish(true, p, kResult[kind]);
}

// ---- Fries ----------------------------------------------------------------------------------------------

void Truck2::MakeFF() {
    friesLine.Make();
}

void Truck2::FillFFBox() {
    friesLine.Fill();
}

void Truck2::BurnFF() {
    friesLine.Burn();
}

void Truck2::AfterBurnFF() {
    friesLine.AfterBurn();
}

void Truck2::GiveFFCustomer(int b, int serial) {
    friesLine.Give(b, serial);
}

// ---- Coke -------------------------------------------------------------------------------------------

void Truck2::FillJuice(int m) {
    cokeLine.Fill(m);
}

void Truck2::GiveJuiceCustomer(int m, int serial) {
    cokeLine.Give(m, serial);
}

// ---- The level end and the emptying of burnt stations
// ----------------------------------------------------------------

void Truck2::EmptyBurntStations() {
    stoveLine.ClearBurnt();
    panLine.ClearBurnt();
    friesLine.ClearBurnt();
}

void Truck2::OnLevelEnd() {
    for (int i = 1; i <= 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        StopSound(stoves[at].sound);
        stoves[at].sound = 0;
        StopSound(pans[at].sound);
        pans[at].sound = 0;
        StopSound(cokeMachines[at].sound);
        cokeMachines[at].sound = 0;
    }
    StopSound(friesSound);
    friesSound = 0;
}

void Truck2::Hop(Node* node, float delay, float height, float seconds) {
    // Each piece hops from where it rests, also when tapped again mid-hop.
    const Vec2 home = homes_.try_emplace(node, node->getPosition()).first->second;
    node->stopAllActions();
    node->setPosition(home);
    node->runAction(Sequence::create(DelayTime::create(delay), JumpTo::create(seconds, home, height, 1)));
}
