/*
 * Decides what a tap on a filled bowl does: hand it to a waiting customer, or signal that nobody
 * wants it. Each handler asks GetFoodCustomer for a serial, where 0 means no customer. Giving or
 * throwing a line bowl hides the real bowl and sends a copy, and the bowl returns empty when the
 * copy's callback runs. Machine bowls go through the BatchMachine's Take and Return instead.
 */
#include "kitchens/Truck3Serving.h"
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

using namespace engine;
using namespace truck3;

namespace {

Truck3::Bowl& BowlOf(Truck3& k, int l, int j) {
    return k.lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
}

} // namespace

// ---- Taps -----------------------------------------------------------------------------------------

bool Truck3Serving::TutorialServes(int dish) const {
    // Outside a hint every dish passes; during one, a customer must be waiting for it.
    return !IS_HINT || k.GetFoodCustomer(dish) != 0;
}

taps::Result Truck3Serving::TapBowl(int l, int j) {
    const LineLayout& layout = kLines[l];
    Truck3::Bowl& bowl = BowlOf(k, l, j);
    // Nor on a bowl whose food has not landed or that nobody waits for yet.
    if (IS_HINT && k.GetFoodCustomer(bowl.node->getTag()) == 0) return taps::Result::Passed;
    if (!k.CanTouch(layout.bowlCode)) return taps::Result::Passed;
    k.PlaySound("ServePick.mp3");
    const int state = bowl.node->getTag();
    const int serial = k.GetFoodCustomer(state);
    // The tag must be at least the line's plain dish: if that were 10, 10 would pass and 9 would
    // not. This keeps states below the dishes from being served.
    if (serial != 0 && state > layout.plainDish - 1) {
        GiveBowl(l, j, serial);
    } else {
        k.PlaySound("T2_wrongtap.mp3");
        bowl.node->stopAllActions();
        // Back to the resting size before the wobble, so quick repeated taps do not build on a
        // half-finished scale.
        bowl.node->setScale(bowl.scale);
        k.Wobble(bowl.node, bowl.scale - 0.1f, bowl.scale);
        // A filled bowl that cannot be served is offered for the dustbin, using the kind whose row
        // calls ThrowBowl.
        if (state != PlateState::Empty) k.CheckDelete(layout.bowlKind, j);
    }
    return taps::Result::Taken;
}

void Truck3Serving::TapSoupBowl(int j) {
    k.PlaySound("ServePick.mp3");
    const int serial = k.GetFoodCustomer(DishId::TomatoSoup);
    // Without a customer the bowl stays where it is and only wobbles.
    if (serial != 0) {
        k.PlaySound("BreadTap.mp3");
        k.GiveSoupCustomer(j, serial);
    } else {
        k.PlaySound("T2_wrongtap.mp3");
        k.soup.Wobble(j);
    }
}

void Truck3Serving::TapCustardBowl(int j) {
    k.PlaySound("ServePick.mp3");
    const int serial = k.GetFoodCustomer(DishId::CustardApple);
    if (serial != 0)
        k.GiveCustordCustomer(j, serial);
    else
        k.custard.Wobble(j);
}

void Truck3Serving::TapCustardMaker() {
    // Checked here because the maker's tap row, unlike the machine bowl rows, does not ask
    // CanTouch itself.
    if (!k.CanTouch(Truck3::CustardMaker)) return;
    k.PlaySound("BreadTap.mp3");
    k.CustordMaking();
    if (Teaches(k.level, kCustardSteps) && IS_HINT) k.Hint(0.0f, 2);
}

// ---- Hand-over and dustbin ------------------------------------------------------------------------

void Truck3Serving::GiveMachineBowl(BatchMachine& machine, int j, int serial) {
    // Told apart by address, so any machine other than the kitchen's own soup maker counts as
    // custard.
    const bool isSoup = &machine == &k.soup;
    Storage::AddTotalAchivement(isSoup ? 2 : 4);
    Sprite* bowl = machine.containers[static_cast<std::size_t>(j)];
    // Read before Take, so the copy starts where the bowl stood whatever Take does to it.
    const Vec2 from = bowl->getPosition();
    machine.Take(j);
    Sprite* copy = Gen.GetSprite(&k, 0.9f, machine.settings.fullImage, from, 6);
    k.HandOver(copy, serial, isSoup ? DishId::TomatoSoup : DishId::CustardApple, 0.7f,
               [this, &machine, j, isSoup] {
                   machine.Return(j);
                   // Soup restarts by itself once the returned bowl leaves the maker idle; custard
                   // waits for a tap on its maker.
                   if (isSoup && k.soup.IsIdle()) k.SoupMaking();
               });
}

void Truck3Serving::GiveBowl(int l, int j, int serial) {
    const LineLayout& layout = kLines[l];
    Truck3::Bowl& bowl = BowlOf(k, l, j);
    Storage::AddTotalAchivement(layout.achievementRow);
    bowl.node->stopAllActions();
    bowl.node->setScale(bowl.scale);
    // Hidden, the bowl fails the visibility condition of its tap row and cannot be given twice.
    bowl.node->setVisible(false);
    // The tag keeps the dish until the hand-over callback, which resets it to Empty.
    const int dish = bowl.node->getTag();
    Sprite* copy = Gen.GetSprite(&k, 0.8f, "T3_MainBowl.png", bowl.node->getPosition(), 6);
    Gen.GetSprite(copy, 1.0f, Truck3::BowlFoodImage(dish), copy->getCenter());
    k.HandOver(copy, serial, dish, 0.5f, [this, l, j] {
        Truck3::Bowl& b = BowlOf(k, l, j);
        b.node->setVisible(true);
        b.food->setVisible(false);
        b.node->setTag(PlateState::Empty);
    });
}

bool Truck3Serving::ThrowBowl(int l, int index) {
    // The index comes from the dustbin row, so 0 or 4 is refused before it reaches the array.
    if (index < 1 || index > 3) return false;
    Truck3::Bowl& bowl = BowlOf(k, l, index);
    const int state = bowl.node->getTag();
    if (state == PlateState::Empty) return false;
    bowl.node->stopAllActions();
    bowl.node->setScale(bowl.scale);
    bowl.node->setVisible(false);
    Sprite* copy = Gen.GetSprite(&k, 0.8f, "T3_MainBowl.png", bowl.node->getPosition(), 6);
    const char* food = Truck3::BowlFoodImage(state);
    // When there is no picture for the state, the line's plain food is drawn instead.
    Gen.GetSprite(copy, 1.0f, food[0] != '\0' ? food : kLines[l].bowlFood, copy->getCenter());
    k.FlyToDustbin(copy, Truck3::kDustbinTarget, 0.3f, 120.0f, 0.5f, [this, l, index] {
        k.LidBlink();
        Truck3::Bowl& b = BowlOf(k, l, index);
        b.node->setVisible(true);
        b.food->setVisible(false);
        b.node->setTag(PlateState::Empty);
    });
    return true;
}
