// The burger kitchen's topping board.
#include "kitchens/Truck2Toppings.h"

#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck2Layout.h"

#include <algorithm>
#include <iterator>

using namespace engine;

namespace truck2 {

// The topping board: cheese, tomato and its slices, cabbage, the two sauce bottles.
void ToppingBoard::Build() {
    // Locked supplies are created too, and are hidden or parked out of the way, so the kitchen's
    // pointers to them are set in every level.
    Truck2& k = k_;
    Gen.GetSprite(&k, 1.0f, kToppingBoard.image, kToppingBoard.at, kToppingBoard.z);
    k.cheesePlate = Gen.GetSprite(&k, 1.0f, "T2_CheesePlt.png", kCheesePlatePos, 5);
    // The four slices stand at x 40, 60, 80 and 100. The cover that follows has a higher z and
    // lies over them.
    for (int i = 0; i < 4; ++i)
        Gen.GetSprite(k.cheesePlate, 1.0f, "T2_CheesePlt1.png",
                      Vec2(40.0f + 20.0f * static_cast<float>(i), 60.0f), 1);
    Gen.GetSprite(k.cheesePlate, 1.0f, "T2_CheesePlt2.png", kCheeseCoverAt, 2);
    k.cheesePlate->setVisible(k.cheeseUnlocked);
    // The number is a row of kToppings. AddTap reads that row's tap target at once, so each call
    // has to come after the node it names has been created.
    AddTap(0);
    k.tomato = Gen.GetSprite(&k, 1.0f, "T2_Tomato1.png", kTomatoPos, 5);
    k.tomato->setVisible(k.tomatoUnlocked);
    for (std::size_t i = 0; i < tomatoSlices_.size(); ++i) {
        tomatoSlices_[i] = Gen.GetSprite(
            &k, 1.0f, "T2_Tomato2.png",
            Vec2(725.0f + 8.0f * static_cast<float>(i), 215.0f + 4.0f * static_cast<float>(i)), 5);
        tomatoSlices_[i]->setVisible(k.tomatoUnlocked);
    }
    AddTapArea(k, TomatoArea);
    AddTap(1);
    cabbageLeaf_ = Gen.GetSprite(&k, 1.0f, "T2_Cableaf.png", kCabbageLeafPos, 5);
    k.cabbage = Gen.GetSprite(&k, 1.0f, "T2_Cabbage.png", kCabbagePos, 5);
    cabbageLeaf_->setVisible(k.cabbageUnlocked);
    k.cabbage->setVisible(k.cabbageUnlocked);
    AddTapArea(k, CabbageArea);
    AddTap(2);
    // A locked bottle is placed at ParkPosition instead of being made invisible like the cheese,
    // tomato and cabbage.
    k.sauce1 = Gen.GetSprite(&k, 1.0f, "T2_SauceBtl1.png", k.sauce1Unlocked ? kSauce1Pos : ParkPosition, 5);
    AddTap(3);
    k.sauce2 = Gen.GetSprite(&k, 1.0f, "T2_SauceBtl2.png", k.sauce2Unlocked ? kSauce2Pos : ParkPosition, 5);
    AddTap(4);
}

void ToppingBoard::PutOn(bool hotdog, int t) {
    if (hotdog)
        PutOnHotdog(t);
    else
        PutOnBurger(t);
}

void ToppingBoard::PutOnBurger(int t) {
    Truck2& k = k_;
    // Cleared first, because Tap reads this flag afterwards to choose the sound and the bounce. A
    // result left from an earlier tap would count as a success.
    k.toppingApplied = false;
    const int topping = t == 1 ? Truck2::ToppingCheese : Truck2::ToppingTomato;
    // FirstAccepting gets each plate's state from its tag and gives 0 when no plate can take the
    // topping.
    const int p = FirstAccepting(Truck2::ToppingRules(), topping, k.plateCount, [this](int i) {
        return k_.burgerPlates[static_cast<std::size_t>(i)].node->getTag();
    });
    if (p != 0) {
        const int dish = k.burgerPlates[static_cast<std::size_t>(p)].node->getTag();
        // Tomato is 2, but on a cheeseburger it becomes 3, so the result keeps the cheese. Cheese
        // stays 1.
        k.ApplyBurgerToping(t == 2 && dish == DishId::CheeseBurger ? 3 : t, p);
        k.toppingApplied = true;
        return;
    }
    k.blockSign->setPosition(t == 1 ? Vec2(750.0f, 100.0f) : Vec2(725.0f, 220.0f));
    k.ShowBriefly(k.blockSign, 0.3f);
}

void ToppingBoard::PutOnHotdog(int t) {
    Truck2& k = k_;
    k.toppingApplied = false;
    const int topping = t == 1   ? Truck2::ToppingCabbage
                        : t == 2 ? Truck2::ToppingSauce1
                                 : Truck2::ToppingSauce2;
    const int p = FirstAccepting(Truck2::ToppingRules(), topping, k.plateCount, [this](int i) {
        return k_.hotdogPlates[static_cast<std::size_t>(i)].node->getTag();
    });
    if (p != 0) {
        const int dish = k.hotdogPlates[static_cast<std::size_t>(p)].node->getTag();
        // On a hotdog with cabbage the sauces move up by two: sauce 1 goes from 2 to 4 and sauce 2
        // from 3 to 5. On other hotdogs t is passed on unchanged.
        k.ApplyHotdogToping(dish == DishId::CabbageHotdog ? t + 2 : t, p);
        k.toppingApplied = true;
        return;
    }
    // Slot 0 is a filler so that t can be the index. The clamp keeps a t outside 1 to 3 from
    // reading past the array.
    static const Vec2 kBlockAt[4] = {{}, {702.0f, 304.0f}, {648.0f, 390.0f}, {714.0f, 390.0f}};
    k.blockSign->setPosition(kBlockAt[std::clamp(t, 1, 3)]);
    k.ShowBriefly(k.blockSign, 0.3f);
}

void ToppingBoard::AddTap(std::size_t row) {
    // The tap codes from cheese to sauce 2 must be consecutive and match the table row for row, as
    // the code is computed from the row. A row added without its code stops the build here.
    static_assert(Truck2::Sauce2Tap - Truck2::CheeseTap + 1 == std::size(kToppings));
    // The handlers below keep a reference to this row, so the table has to outlive the stations.
    const ToppingStation& topping = kToppings[row];
    k_.Stations(Truck2::CheeseTap + static_cast<int>(row))
        .When([this, &topping] { return k_.*topping.unlocked; })
        .On({k_.*topping.tapTarget},
            [this, &topping] {
                if (k_.CanTouch(topping.gate)) Tap(topping);
            })
        .Local();
}

void ToppingBoard::Tap(const ToppingStation& topping) {
    Truck2& k = k_;
    if (topping.hotdog)
        k.OnHotdog(topping.index);
    else
        k.OnBurger(topping.index);
    Sprite* feedback = k.*topping.feedback;
    // The calls above return nothing; the flag is how they report whether a plate took the
    // topping, so it is read only after them.
    if (!k.toppingApplied) {
        k.PlaySound("T2_wrongtap.mp3");
    } else {
        k.PlaySound(topping.sound);
        BounceSupply(topping, feedback);
    }
    if (!IS_HINT) return;
    // A lessonLevel of 0 marks a topping without a lesson, so the lesson step is never taken for
    // it.
    if (topping.lessonLevel != 0 && k.level == topping.lessonLevel) k.NextStep(5);
}

// The supply answers a topping put on a dish: the cheese slices or the tomato and its slices hop,
// a cabbage or a sauce bottle squashes.
void ToppingBoard::BounceSupply(const ToppingStation& topping, Sprite* feedback) {
    Truck2& k = k_;
    // Quick taps can interrupt a bounce halfway, so the supply returns to full size before the
    // next one starts.
    feedback->stopAllActions();
    feedback->setScale(1.0f);
    switch (topping.bounce) {
    case Bounce::CheeseSlices: {
        feedback->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.15f, 1.0f)));
        float delay = 0.1f;
        for (Node* slice : k.cheesePlate->getChildren()) {
            // The cover is a child of the plate as well, and the name check leaves it out. The
            // cast relies on every child being a Sprite. The four slices hop in a wave, at 0.1,
            // 0.2, 0.3 and 0.4 s.
            if (static_cast<Sprite*>(slice)->getImageName() != "T2_CheesePlt1.png") continue;
            k.Hop(slice, delay, 8.0f, 0.25f);
            delay += 0.1f;
        }
        break;
    }
    case Bounce::TomatoSlices:
        k.Hop(feedback, 0.05f, 8.0f, 0.2f);
        // The slices follow the whole tomato, which starts at 0.05 s: the first at 0.1 s, the next
        // at 0.15 s and so on.
        for (std::size_t i = 0; i < tomatoSlices_.size(); ++i)
            k.Hop(tomatoSlices_[i], 0.1f + 0.05f * static_cast<float>(i), 8.0f, 0.2f);
        break;
    case Bounce::Squash:
        k.Squash(feedback, 1.0f - 0.2f, 1.0f + 0.2f, 1.0f);
        break;
    }
}

} // namespace truck2
