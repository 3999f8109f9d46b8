// The burger kitchen's bun table and plates.
#include "kitchens/Truck2Plates.h"

#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;

namespace truck2 {

namespace {

// Plates are numbered from 1 and p is not checked. The result refers to the kitchen's own array,
// so a change made through it is seen by the rest of the kitchen.
Truck2::LinePlate& PlateOf(Truck2& k, bool hotdog, int p) {
    return (hotdog ? k.hotdogPlates : k.burgerPlates)[static_cast<std::size_t>(p)];
}

} // namespace

void Plates::Build() {
    BuildBunTable();
    BuildPlates();
}

// The bun table with two burger buns and two hotdog buns.
void Plates::BuildBunTable() {
    Truck2& k = k_;
    bunTable_ = Gen.GetSprite(&k, 1.0f, "T2_BurgerTPlt.png", kBunTablePos, 5);
    k.burgerBuns[0] = Gen.GetSprite(bunTable_, 1.0f, "T2_tblBurger.png", kBunAt[0][0], 1);
    k.burgerBuns[1] = Gen.GetSprite(bunTable_, 1.0f, "T2_tblBurger.png", kBunAt[0][1], 1);
    k.burgerBuns[1]->setRotation(kTiltedBunRotation);
    k.hotdogBuns[0] = Gen.GetSprite(bunTable_, 1.0f, "T2_tblhotdog.png", kBunAt[1][0], 1);
    k.hotdogBuns[1] = Gen.GetSprite(bunTable_, 1.0f, "T2_tblhotdog.png", kBunAt[1][1], 1);
    AddTapArea(k, BurgerBunArea);
    k.Stations(Truck2::BurgerBunsTap)
        .On({k.burgerBunArea},
            [this] {
                // The unlock condition of a station and this check are separate: CanTouch is asked
                // at each tap, so the answer can change during play.
                if (k_.CanTouch(Truck2::BurgerBuns)) TapBuns(false);
            })
        .Local();
    AddTapArea(k, HotdogBunArea);
    k.Stations(Truck2::HotdogBunsTap)
        .When([this] { return k_.hotdogUnlocked; })
        .On({k.hotdogBunArea},
            [this] {
                if (k_.CanTouch(Truck2::HotdogBuns)) TapBuns(true);
            })
        .Local();
}

// Plates. They hold their state in their tags; a bare burger bun (101) shares its number with the
// shared hint pointer's tag, so the plates sit under a holder, away from any search of the layer's
// own children for that tag.
void Plates::BuildPlates() {
    Truck2& k = k_;
    holder_ = Node::create();
    k.addChild(holder_, 5);
    k.Stations(Truck2::HotdogPlatesTap).When([this] { return k_.hotdogUnlocked; });
    // Three plates of each kind are built even if fewer are in use, so every slot from 1 to 3 has
    // a valid node. The surplus ones are merely hidden.
    for (int p = 1; p <= 3; ++p) {
        for (const bool hotdog : {false, true}) {
            Truck2::LinePlate& plate = PlateOf(k, hotdog, p);
            // The row scale is kept with the plate because Tap, Give and Throw all return to it
            // after cutting an animation short.
            plate.scale = kRowScale[p];
            plate.node = Gen.GetSprite(holder_, plate.scale, "T2_TablePlate.png",
                                       hotdog ? kHotdogPlatePos[p] : kBurgerPlatePos[p], 5);
            plate.node->setTag(PlateState::Empty);
            plate.food = Gen.GetSprite(plate.node, 1.0f, hotdog ? "T2_PHotdog1.png" : "T2_PBurger1.png",
                                       kPlateFoodAt[hotdog ? 1 : 0], 1);
            plate.food->setVisible(false);
            // With a plateCount of 2, plate 3 of both lines is hidden, and hotdog plates 1 and 2
            // show only if hotdogs are unlocked.
            plate.node->setVisible(p <= k.plateCount && (!hotdog || k.hotdogUnlocked));
            // The tap condition below also asks whether this node is visible. Give and Throw hide
            // the plate while its copy flies, so a plate in that state does not answer taps.
            Sprite* node = plate.node;
            k.Stations(hotdog ? Truck2::HotdogPlatesTap : Truck2::BurgerPlatesTap)
                .On({node},
                    [this, hotdog, p] {
                        if (k_.CanTouch(hotdog ? Truck2::HotdogPlateCode : Truck2::BurgerPlateCode))
                            Tap(hotdog, p);
                    })
                .Local()
                .When([this, node, p] { return p <= k_.plateCount && node->isVisible(); });
        }
    }
}

const char* Plates::BurgerImage(int state) {
    static const char* const kImages[] = {"T2_PBurger2.png", "T2_PBurger3.png", "T2_PBurger4.png",
                                          "T2_PBurger5.png"};
    // The picture is found by the distance from DishId::Burger, so the dish numbers and the array
    // must keep the same order, and IsBurger must accept no more than these four. Burger + 2 gives
    // T2_PBurger4.png; a bare bun falls through to T2_PBurger1.png.
    if (IsBurger(state)) return kImages[state - DishId::Burger];
    return "T2_PBurger1.png";
}

const char* Plates::HotdogImage(int state) {
    static const char* const kImages[] = {"T2_PHotdog2.png", "T2_PHotdog3.png", "T2_PHotdog4.png",
                                          "T2_PHotdog5.png", "T2_PHotdog6.png", "T2_PHotdog7.png"};
    // The same scheme with six pictures: Hotdog + 5 is the last valid one and gives
    // T2_PHotdog7.png. A new hotdog dish needs its picture here at the matching place.
    if (IsHotdog(state)) return kImages[state - DishId::Hotdog];
    return "T2_PHotdog1.png";
}

void Plates::SetDish(bool hotdog, int p, int state) {
    Truck2::LinePlate& plate = PlateOf(k_, hotdog, p);
    // The tag is the plate's real state, read by Tap, Give, Throw and the topping board. The
    // picture merely follows it, so the two are changed together here.
    plate.node->setTag(state);
    plate.food->setTexture(hotdog ? HotdogImage(state) : BurgerImage(state));
    plate.food->setVisible(true);
    // A second change may arrive during the previous pop. Without this reset the new squash would
    // start from a distorted size.
    plate.food->stopAllActions();
    plate.food->setScale(1.0f);
    k_.Squash(plate.food, 1.0f - 0.2f, 1.0f + 0.2f, 1.0f);
}

void Plates::TapBuns(bool hotdog) {
    Truck2& k = k_;
    // The number of a free plate, or 0 when the line is full, which works because plates count
    // from 1.
    const int plate = hotdog ? k.CheckEmptyHPlate() : k.CheckEmptyBPlate();
    if (plate == 0) {
        k.PlaySound("T2_wrongtap.mp3");
        k.noSpace->setPosition(kBunsNoSpaceAt[hotdog ? 1 : 0]);
        k.ShowBriefly(k.noSpace, 0.3f);
    } else {
        k.PlaySound("BreadTap.mp3");
        auto& buns = hotdog ? k.hotdogBuns : k.burgerBuns;
        for (std::size_t i = 0; i < buns.size(); ++i) {
            buns[i]->stopAllActions();
            // Each bun goes back to its place before hopping, so quick taps that interrupt a jump
            // cannot shift it bit by bit. The second bun starts 0.025 s after the first and jumps
            // a little higher.
            buns[i]->setPosition(kBunAt[hotdog ? 1 : 0][i]);
            buns[i]->runAction(Sequence::create(DelayTime::create(i == 0 ? 0.075f : 0.1f),
                                                JumpBy::create(0.2f, Vec2(), i == 0 ? 7.0f : 8.0f, 1)));
        }
        if (hotdog)
            k.PutHotdogOnPlate(plate);
        else
            k.PutBurgerOnPlate(plate);
    }
    if (k.LineTutorial(hotdog)) k.NextStep(2);
}

void Plates::Tap(bool hotdog, int i) {
    Truck2& k = k_;
    Truck2::LinePlate& plate = PlateOf(k, hotdog, i);
    k.PlaySound("ServePick.mp3");
    const int dish = plate.node->getTag();
    // A bare bun is on the plate but is not a dish, so no customer is looked for and the serial
    // stays 0, the value for nobody wanting it.
    const bool finished = hotdog ? IsHotdog(dish) : IsBurger(dish);
    const int serial = finished ? k.GetFoodCustomer(dish) : 0;
    if (serial != 0) {
        Give(hotdog, i, serial);
        return;
    }
    // Reached when nothing was served. The plate wobbles around its own scale, and if it holds
    // something and the bin is enabled, the tap also goes to CheckDelete.
    plate.node->stopAllActions();
    plate.node->setScale(plate.scale);
    k.Wobble(plate.node, plate.scale - 0.1f, plate.scale);
    if (dish != PlateState::Empty && k.binEnabled)
        k.CheckDelete(hotdog ? Truck2::BinHotdogPlate : Truck2::BinBurgerPlate, i);
}

Sprite* Plates::Flying(bool hotdog, int p, int state) {
    // The plate itself is only read for its position. The food is a child of the copied plate, at
    // the same offset as on the real one, so the two move and scale as one.
    const Truck2::LinePlate& plate = PlateOf(k_, hotdog, p);
    Sprite* copy = Gen.GetSprite(&k_, 0.8f, "T2_TablePlate.png", plate.node->getPosition(), 6);
    Gen.GetSprite(copy, 1.0f, hotdog ? HotdogImage(state) : BurgerImage(state), kPlateFoodAt[hotdog ? 1 : 0],
                  1);
    return copy;
}

void Plates::Give(bool hotdog, int p, int serial) {
    Truck2::LinePlate& plate = PlateOf(k_, hotdog, p);
    Storage::AddTotalAchivement(hotdog ? 3 : 1);
    plate.node->stopAllActions();
    plate.node->setVisible(false);
    // The dish is still in the tag here, and the callback is what sets it to Empty. Both the
    // flying copy and HandOver need this number.
    const int dish = plate.node->getTag();
    k_.HandOver(Flying(hotdog, p, dish), serial, dish, 0.5f, [this, hotdog, p] {
        Truck2::LinePlate& pl = PlateOf(k_, hotdog, p);
        // A wobble cut short above may have left the plate at another size, so the scale is
        // restored before it is shown again.
        pl.node->setScale(pl.scale);
        pl.node->setVisible(true);
        pl.food->setVisible(false);
        pl.node->setTag(PlateState::Empty);
    });
}

// Whatever a burger or hotdog plate holds flies into the dustbin; the plate comes back empty.
bool Plates::Throw(bool hotdog, int index) {
    if (index < 1 || index > k_.plateCount) return false;
    Truck2::LinePlate& plate = PlateOf(k_, hotdog, index);
    // Unlike Tap, this makes no difference between a bun and a finished dish: any state but Empty
    // is thrown. The tag keeps that state until the callback clears the plate.
    const int state = plate.node->getTag();
    if (state == PlateState::Empty) return false;
    plate.node->stopAllActions();
    plate.node->setScale(plate.scale);
    plate.node->setVisible(false);
    k_.FlyToDustbin(Flying(hotdog, index, state), kDustbinTarget, 0.3f, 120.0f, 0.5f, [this, hotdog, index] {
        Truck2::LinePlate& pl = PlateOf(k_, hotdog, index);
        pl.node->setVisible(true);
        pl.food->setVisible(false);
        pl.node->setTag(PlateState::Empty);
    });
    return true;
}

} // namespace truck2
