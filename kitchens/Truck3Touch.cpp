/*
 * Turns taps on the noodle kitchen's stations into moves of food and shows the tutorial's steps. A
 * supply tap fills an empty pan, a tap on a ready pan moves its food to an empty bowl, a topping
 * tap changes a bowl's dish, and a bowl tap serves a waiting customer. The finders return 0 when
 * there is no free place or no customer, so 0 is never a usable index or serial. In a tutorial,
 * supply, pan and topping taps also call Hint, which brings up a script step after a delay.
 */
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

#include <algorithm>
#include <cstdio>

using namespace engine;
using namespace truck3;

// ---- Touch --------------------------------------------------------------------------------------------

bool Truck3::TutorialServes(int dish) const {
    // A tutorial step is not spent on a bowl that nobody waits for yet (the order still popping).
    return !IS_HINT || GetFoodCustomer(dish) != 0;
}

void Truck3::TapSupply(int l) {
    const LineLayout& layout = kLines[l];
    const int i = CheckEmptyPan(l);
    if (i == 0) {
        PlaySound("T2_wrongtap.mp3");
        noSpaceSign->setPosition(layout.noSpaceAt);
        ShowBriefly(noSpaceSign, 0.3f);
        return;
    }
    if (layout.supplyTapSound) PlaySound("BreadTap.mp3");
    ProcessPan(l, i);
    // The tutorial moves on only when the tapped line fits the level: the noodle supply where
    // Noodles(level) holds, the other supply where Pastas(level) holds.
    if (IS_HINT && (l == Noodle ? Noodles(level) : Pastas(level))) Hint(0.0f, 2);
}

taps::Result Truck3::TapPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    if (!CanTouch(layout.panCode)) return taps::Result::Passed;
    const int state = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)].node->getTag();
    if (state == StationState::Burnt) {
        PlaySound("BreadTap.mp3");
        CheckDelete(layout.burntKind, i);
    } else if (state == StationState::Ready) {
        const int j = CheckEmptyBowl(l);
        if (j != 0) {
            PlaySound("BreadTap.mp3");
            PutOnBowl(l, i, j);
            if (IS_HINT) {
                const Lesson* lesson = LessonOf(level);
                if (lesson != nullptr && lesson->afterPan != 0) Hint(0.3f, lesson->afterPan);
            }
        }
    }
    // Taken even when the pan is neither burnt nor ready, or when no bowl is free: once past the
    // gate, the tap is used up here.
    return taps::Result::Taken;
}

bool Truck3::PanHit(int l, int i, const Vec2& p) const {
    const Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    // The food's box is compared in the space of pan.node, so the layer point goes through world
    // space first. A pan whose food is hidden is never hit.
    return pan.food->isVisible() &&
           pan.food->getBoundingBox().containsPoint(pan.node->convertToNodeSpace(convertToWorldSpace(p)));
}

void Truck3::TapTopping(int t) {
    const ToppingLayout& layout = kToppings[t];
    const int j = ToppingTarget(t);
    if (j == 0) {
        PlaySound("T2_wrongtap.mp3");
        blockSign->setPosition(toppings[static_cast<std::size_t>(t)].node->getPosition());
        ShowBriefly(blockSign, 0.3f);
        return;
    }
    PlaySound(layout.sound);
    ApplyTopping(t, j);
    if (!IS_HINT) return;
    const Lesson* lesson = LessonOf(level);
    // Only the red sauce depends on the lesson; another topping, or red on a level without a
    // lesson, leads to step 4.
    Hint(0.3f, t == Red && lesson != nullptr ? lesson->afterRedSauce : 4);
}

taps::Result Truck3::TapBowl(int l, int j) {
    const LineLayout& layout = kLines[l];
    Bowl& bowl = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
    // Nor on a bowl whose food has not landed or that nobody waits for yet.
    if (IS_HINT && GetFoodCustomer(bowl.node->getTag()) == 0) return taps::Result::Passed;
    // Asked after the customer check, so a bowl nobody waits for never reaches the gate during a
    // tutorial.
    if (!CanTouch(layout.bowlCode)) return taps::Result::Passed;
    PlaySound("ServePick.mp3");
    const int state = bowl.node->getTag();
    const int serial = GetFoodCustomer(state);
    // The same as state >= plainDish: with a plainDish of 10, tag 9 is refused and tag 10 can be
    // served.
    if (serial != 0 && state > layout.plainDish - 1) {
        GiveBowlCustomer(l, j, serial);
    } else {
        PlaySound("T2_wrongtap.mp3");
        // An earlier wobble may still be running; stopping it and restoring the stored scale lets
        // repeated taps start from the bowl's proper size.
        bowl.node->stopAllActions();
        bowl.node->setScale(bowl.scale);
        Wobble(bowl.node, bowl.scale - 0.1f, bowl.scale);
        if (state != PlateState::Empty) CheckDelete(layout.bowlKind, j);
    }
    return taps::Result::Taken;
}

void Truck3::TapSoupBowl(int j) {
    PlaySound("ServePick.mp3");
    const int serial = GetFoodCustomer(DishId::TomatoSoup);
    if (serial != 0) {
        PlaySound("BreadTap.mp3");
        GiveSoupCustomer(j, serial);
    } else {
        PlaySound("T2_wrongtap.mp3");
        soup.Wobble(j);
    }
}

void Truck3::TapCustardBowl(int j) {
    PlaySound("ServePick.mp3");
    const int serial = GetFoodCustomer(DishId::CustardApple);
    if (serial != 0)
        GiveCustordCustomer(j, serial);
    else
        custard.Wobble(j);
}

// ---- Tutorials ----------------------------------------------------------------------------------------

int Truck3::TutorialLine() const {
    // Noodles is tested first and wins if a level matches both; -1 means the level has neither
    // line.
    if (Noodles(level)) return Noodle;
    if (Pastas(level)) return PastaLine;
    return -1;
}

bool Truck3::StartTutorial() {
    if (!IsTutorialLevel()) return false;
    StartLesson();
    return true;
}

int Truck3::LastTutorialCode() const {
    return LastCodeOf(kScripts, level);
}

void Truck3::Hint(float delay, int step) {
    After(delay, [this, step] { ShowIndication(step); });
}

void Truck3::ShowIndication(int step) {
    ShowScriptStep(kScripts, step);
}

void Truck3::ParkStepPointer() {
    hintPointer->setPosition(ParkPosition);
}

void Truck3::PlaceStepPointer(Vec2 at) {
    hintPointer->setPosition(at);
}
