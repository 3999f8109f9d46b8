// What the burger kitchen's station taps do (each tap is registered beside its node in the build).
#include "kitchens/Truck2.h"

#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/Press.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;
using namespace truck2;

// ---- Touch ------------------------------------------------------------------------------------------

void Truck2::TapBuns(bool hotdog) {
    // Zero means that no plate is free, so it has to be ruled out before the number goes on to
    // PutHotdogOnPlate or PutBurgerOnPlate.
    const int plate = hotdog ? CheckEmptyHPlate() : CheckEmptyBPlate();
    if (plate == 0) {
        PlaySound("T2_wrongtap.mp3");
        noSpace->setPosition(kBunsNoSpaceAt[hotdog ? 1 : 0]);
        ShowBriefly(noSpace, 0.3f);
    } else {
        PlaySound("BreadTap.mp3");
        auto& buns = hotdog ? hotdogBuns : burgerBuns;
        for (std::size_t i = 0; i < buns.size(); ++i) {
            // JumpBy counts from wherever the bun stands when it starts. Without the stop and the
            // reset to its layout spot, a tap in mid-jump would leave the bun a little higher each
            // time.
            buns[i]->stopAllActions();
            buns[i]->setPosition(kBunAt[hotdog ? 1 : 0][i]);
            buns[i]->runAction(Sequence::create(DelayTime::create(i == 0 ? 0.075f : 0.1f),
                                                JumpBy::create(0.2f, Vec2(), i == 0 ? 7.0f : 8.0f, 1)));
        }
        if (hotdog)
            PutHotdogOnPlate(plate);
        else
            PutBurgerOnPlate(plate);
    }
    // LineTutorial looks at the level only. NextStep drops the call itself outside tutorial mode,
    // so IS_HINT needs no test here.
    if (LineTutorial(hotdog)) NextStep(2);
}

// The first hop of a node stores its position in homes_. try_emplace leaves an existing entry
// alone, so a later call gets the same home even if the node is in the air, and JumpTo lands
// exactly there. A node that is moved for good after its first hop would therefore be pulled back
// to the old spot.
void Truck2::Hop(Node* node, float delay, float height, float seconds) {
    // Each piece hops from where it rests, also when tapped again mid-hop.
    const Vec2 home = homes_.try_emplace(node, node->getPosition()).first->second;
    node->stopAllActions();
    node->setPosition(home);
    node->runAction(Sequence::create(DelayTime::create(delay), JumpTo::create(seconds, home, height, 1)));
}

void Truck2::TapTray(bool hotdog) {
    const int station = hotdog ? CheckEmptySausag() : CheckEmptyTikki();
    if (station == 0) {
        PlaySound("T2_wrongtap.mp3");
        noSpace->setPosition(kTrayNoSpaceAt[hotdog ? 1 : 0]);
        ShowBriefly(noSpace, 0.3f);
    } else {
        PlaySound("BreadTap.mp3");
        // With no delay the pieces of the tray hop together, unlike the cheese and tomato slices,
        // which go one after another.
        for (Node* piece : (hotdog ? sausageTray : tikkiTray)->getChildren()) {
            Hop(piece, 0.0f, 6.0f, 0.2f);
        }
        if (hotdog)
            ProcessSasg(station);
        else
            ProcessTikki(station);
    }
    if (LineTutorial(hotdog)) NextStep(3);
}

void Truck2::TapCookStation(bool hotdog, int s) {
    PlaySound("BreadTap.mp3");
    // The station's state is its node's tag. A tap in a state other than Burnt or Ready does
    // nothing here beyond the sound and the lesson step.
    const int state = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)].node->getTag();
    if (state == StationState::Burnt) {
        if (binEnabled) CheckDelete(hotdog ? BinSausage : BinTikki, s);
    } else if (state == StationState::Ready) {
        // If no plate takes the cooked piece, it is left on the station and can be tapped again.
        const int plate = hotdog ? CheckSPlate() : CheckBPlate();
        if (plate != 0) {
            if (hotdog)
                PutSausgOnPlate(s, plate);
            else
                PutTikkiOnPlate(s, plate);
        }
    }
    if (!IS_HINT) return;
    // The step that follows depends on the lesson of this level, so it is read from the lesson
    // record. The pointer is null on a level that has no lesson for this line.
    if (const LineLesson* lesson = LineLessonOf(level, hotdog)) NextStep(lesson->afterStationTap);
}

void Truck2::TapTopping(const ToppingStation& topping) {
    // This call has to come before the rest, because toppingApplied is read below as its outcome
    // and decides between the refusal sound and the bounce.
    if (topping.hotdog)
        OnHotdog(topping.index);
    else
        OnBurger(topping.index);
    Sprite* feedback = this->*topping.feedback;
    if (!toppingApplied) {
        PlaySound("T2_wrongtap.mp3");
    } else {
        PlaySound(topping.sound);
        feedback->stopAllActions();
        feedback->setScale(1.0f);
        switch (topping.bounce) {
        case Bounce::CheeseSlices: {
            feedback->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.15f, 1.0f)));
            float delay = 0.1f;
            for (Node* slice : cheesePlate->getChildren()) {
                // Only children with the slice image hop, and skipped ones do not advance the
                // delay: the first slice starts at 0.1 s, the next at 0.2 s, then 0.3 s. The cast
                // requires every child of cheesePlate to be a Sprite.
                if (static_cast<Sprite*>(slice)->getImageName() != "T2_CheesePlt1.png") continue;
                Hop(slice, delay, 8.0f, 0.25f);
                delay += 0.1f;
            }
            break;
        }
        case Bounce::TomatoSlices:
            Hop(feedback, 0.05f, 8.0f, 0.2f);
            // The slices follow the feedback sprite, which starts at 0.05 s: slice 0 at 0.10 s,
            // slice 1 at 0.15 s, slice 2 at 0.20 s.
            for (std::size_t i = 0; i < tomatoSlices.size(); ++i)
                Hop(tomatoSlices[i], 0.1f + 0.05f * static_cast<float>(i), 8.0f, 0.2f);
            break;
        case Bounce::Squash:
            Squash(feedback, 1.0f - 0.2f, 1.0f + 0.2f, 1.0f);
            break;
        }
    }
    if (!IS_HINT) return;
    // A lessonLevel of 0 marks a topping that belongs to no lesson.
    if (topping.lessonLevel != 0 && level == topping.lessonLevel) NextStep(5);
}

void Truck2::TapPlate(bool hotdog, int i) {
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(i)];
    PlaySound("ServePick.mp3");
    const int dish = plate.node->getTag();
    const bool finished = hotdog ? IsHotdog(dish) : IsBurger(dish);
    // A customer is looked up only for a finished dish, so an empty or half-made plate gets serial
    // 0 and falls through to the wobble and the bin.
    const int serial = finished ? GetFoodCustomer(dish) : 0;
    if (serial != 0) {
        GivePlateToCustomer(hotdog, i, serial);
        return;
    }
    plate.node->stopAllActions();
    // The scale is reset first so that a plate tapped again in mid-wobble starts from its own
    // size. A plate of scale 0.9 wobbles between 0.8 and 0.9.
    plate.node->setScale(plate.scale);
    Wobble(plate.node, plate.scale - 0.1f, plate.scale);
    if (dish != PlateState::Empty && binEnabled) CheckDelete(hotdog ? BinHotdogPlate : BinBurgerPlate, i);
}

void Truck2::TapFriesMachine() {
    const int state = friesMachine->getTag();
    if (state == StationState::Idle && CanTouch(FriesMachine)) {
        MakeFF();
        friesSound = PlaySoundHandle("T2_FFFrying.mp3", true);
        if (FriesLesson(level) && IS_HINT) NextStep(2);
        return;
    }
    // The tag alone is not enough to throw burnt fries away: the basket must be visible too. There
    // is one machine, so the bin gets index 0.
    if (state == StationState::Burnt && friesBasket->isVisible() && CanTouch(FriesMachine) && binEnabled)
        CheckDelete(BinFries, 0);
}

void Truck2::TapFriesBox(int b) {
    PlaySound("ServePick.mp3");
    const int serial = GetFoodCustomer(DishId::FrenchFries);
    if (serial != 0) {
        GiveFFCustomer(b, serial);
        return;
    }
    Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
    box->stopAllActions();
    // The box rests at 0.9, not 1.0, so the squash runs 0.2 to either side of that and ends on it
    // again.
    box->setScale(0.9f);
    Squash(box, 0.7f, 1.1f, 0.9f);
}

void Truck2::TapCokeGlass(int m) {
    CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
    PlaySound("ServePick.mp3");
    // A glass that is not full gives the tap sound and nothing else.
    if (machine.glass->getTag() != PlateState::Full) return;
    const int serial = GetFoodCustomer(DishId::Coke);
    if (serial != 0) {
        GiveJuiceCustomer(m, serial);
        return;
    }
    // A glass is drawn from four sprites. They are reset and pulsed together so that the drink
    // does not drift out of step with the glass around it.
    for (Node* node : {static_cast<Node*>(machine.glass), static_cast<Node*>(machine.fill),
                       static_cast<Node*>(machine.fillEdge), static_cast<Node*>(machine.front)}) {
        node->stopAllActions();
        node->setScale(1.0f);
        node->runAction(press::PulseAction());
    }
}
