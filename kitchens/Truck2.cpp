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

using namespace engine;
using namespace truck2;

namespace {

// Each row gives a topping, the dish it goes on and the dish that results. Order matters for
// double toppings: tomato turns a CheeseBurger into a CheeseTomatoBurger, but no row puts cheese
// on a TomatoBurger. Likewise cabbage has to come before a sauce, and no row adds a second sauce.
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

// The span views a constant table that lives as long as the program, so callers may keep it.
std::span<const ToppingRule> Truck2::ToppingRules() {
    return kRules;
}

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck2::CheckEmptyTikki() const {
    // The search covers only the stations in use, up to the count, and returns the number of the
    // first match. Stations count from 1, and 0 means that none is free.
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
    // This looks for a plate that holds a bare bun (101), ready for a tikki. Empty plates, plates
    // with a tikki on the way and finished burgers carry other tags and are passed over.
    return FirstTagged(burgerPlates, plateCount, kBurgerBun);
}

int Truck2::CheckSPlate() const {
    // The hotdog counterpart looks for tag 111, a bun still waiting for its sausage.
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
    // A bare bun goes through SetDish like a finished dish, so the plate's tag changes to 101 and
    // CheckBPlate can find it. The first argument selects the line: false for burgers, true for
    // hotdogs.
    plates.SetDish(false, p, kBurgerBun);
}

void Truck2::PutHotdogOnPlate(int p) {
    plates.SetDish(true, p, kHotdogBun);
}

void Truck2::ProcessTikki(int s) {
    // CookLine's tray tap comes back through this method instead of calling Start itself, so the
    // kitchen's named operation and a player's tap take the same path.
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
    // The plate does not hold the burger when this returns. The tikki flies first, and the dish is
    // set when it lands.
    stoveLine.ToPlate(s, p);
}

void Truck2::PutSausgOnPlate(int s, int p) {
    panLine.ToPlate(s, p);
}

void Truck2::OnBurger(int t) {
    toppingBoard.PutOn(false, t);
}

void Truck2::OnHotdog(int t) {
    toppingBoard.PutOn(true, t);
}

void Truck2::ApplyBurgerToping(int kind, int p) {
    // The kind is an index into finished dishes, not a Topping value: 3 means cheese and tomato
    // together. Entry 0 only fills the place below the first valid kind.
    static const int kResult[4] = {0, DishId::CheeseBurger, DishId::TomatoBurger, DishId::CheeseTomatoBurger};
    // Values out of range are ignored, which keeps the table index and the plate number within
    // bounds.
    if (kind < 1 || kind > 3 || p < 1 || p > 3) return;
    plates.SetDish(false, p, kResult[kind]);
}

void Truck2::ApplyHotdogToping(int kind, int p) {
    // Kinds 4 and 5 are cabbage with a sauce. For example, kind 4 on plate 2 makes plate 2 a
    // CabbageSauce1Hotdog, whatever it held before.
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
    // All three entries are visited, not just those in use, so no count has to be consulted. Each
    // handle goes back to 0, its value when no sound is held.
    for (int i = 1; i <= 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        StopSound(stoves[at].sound);
        stoves[at].sound = 0;
        StopSound(pans[at].sound);
        pans[at].sound = 0;
        StopSound(cokeMachines[at].sound);
        cokeMachines[at].sound = 0;
    }
    friesLine.Silence();
}

// The first hop of a node stores its position, and try_emplace returns that same position on later
// hops. A piece resting at height 60 and tapped again at 64 therefore still lands at 60. A node
// moved on purpose after its first hop would be pulled back to the stored place.
void Truck2::Hop(Node* node, float delay, float height, float seconds) {
    // Each piece hops from where it rests, also when tapped again mid-hop.
    const Vec2 home = homes_.try_emplace(node, node->getPosition()).first->second;
    node->stopAllActions();
    node->setPosition(home);
    node->runAction(Sequence::create(DelayTime::create(delay), JumpTo::create(seconds, home, height, 1)));
}
