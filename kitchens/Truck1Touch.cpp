// The bread kitchen's taps and lessons: the bread table, bowl, toppings, plates and glasses, the
// tutorials and the booster-food demo.
#include "kitchens/Truck1.h"
#include "kitchens/Truck1Layout.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Storage.h"

using namespace engine;
using namespace truck1;

// ---- Touch --------------------------------------------------------------------------------------------

void Truck1::TapBreadTable() {
    PlaySound("BreadTap.mp3");
    // Machines are numbered from 1, so 0 can stand for "none free". The tap then shows the sign
    // for 0.3 seconds and starts nothing.
    const int m = GetEmptyBreadMachine();
    if (m == 0) {
        ShowBriefly(breadNoSpace, 0.3f);
        return;
    }
    // Stopping the old pulse and restoring scale 1 first keeps quick repeated taps from leaving
    // the table at a size caught mid-pulse.
    breadTable->stopAllActions();
    breadTable->setScale(1.0f);
    breadTable->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
    // The jump has a zero displacement, so each loose bread rises 5 units and lands where it
    // started.
    for (Sprite* loose : looseBreads) loose->runAction(JumpBy::create(0.2f, Vec2(), 5.0f, 1));
    StartBreadMachine(m);
    if (IS_HINT) ShowIndication(2);
}

void Truck1::TapBowl() {
    // The tag is raised before the glass check and lowered again only when no glass is free. After
    // a successful start this method leaves it at 1.
    juiceMachine->setTag(1);
    PlaySound("BreadTap.mp3");
    if (!ISGlassEmpty()) {
        ShowBriefly(bowlNoSpace, 0.3f);
        juiceMachine->setTag(0);
        return;
    }
    strawberryBowl->stopAllActions();
    strawberryBowl->setScale(1.0f);
    strawberryBowl->runAction(press::PulseAction(0.8f, 1.0f, 0.2f, 0.3f));
    RunJuiceMachine();
    if (Lists(kFirstLesson, level) && IS_HINT) After(0.0f, [this] { ShowIndication(5); });
}

void Truck1::TapTopping(int kind) {
    ToppingStation& topping = toppings[static_cast<std::size_t>(kind)];
    PlaySound("BreadTap.mp3");
    // ApplyTopping both tries the topping and reports the outcome. On false nothing pulses, no
    // lesson advances, and the station's own block sign shows.
    if (!ApplyTopping(kind)) {
        ShowBriefly(topping.block, 0.3f);
        return;
    }
    const float base = topping.baseScale;
    // The peak is relative to the station's base scale. A base of 0.9 from ToppingSalad upwards
    // swells to 0.96, while a base of 1.0 below it swells to 1.06.
    const float peak = kind >= ToppingSalad ? base * (0.96f / 0.9f) : base * 1.06f;
    topping.node->stopAllActions();
    topping.node->setScale(base);
    topping.node->runAction(Sequence::create(ScaleTo::create(0.15f, peak), ScaleTo::create(0.15f, base)));
    if (!IS_HINT) return;
    // The first row that fits the level and the topping decides the next step. A row whose kind is
    // 0 fits any topping.
    for (const ToppingLesson& lesson : kToppingLessons) {
        if (lesson.level != level || (lesson.kind != 0 && lesson.kind != kind)) continue;
        const int next = lesson.nextStep;
        After(0.0f, [this, next] { ShowIndication(next); });
        break;
    }
}

void Truck1::TapPlate(int i) {
    Plate& plate = plates[static_cast<std::size_t>(i)];
    PlaySound("ServePick.mp3");
    const int dish = plate.toast->getTag();
    // Serving needs both a full plate and a dish tag on the toast. With a waiting customer the
    // method returns at once, so the wobble and the bin check below are reached only when nobody
    // takes the dish.
    if (plate.node->getTag() == PlateState::Full && dish != 0) {
        const int serial = GetFoodCustomer(dish);
        if (serial != 0) {
            GiveBreadCustomer(i, serial);
            return;
        }
    }
    plate.node->stopAllActions();
    plate.node->setScale(plate.baseScale);
    Wobble(plate.node, i >= 3 ? 0.75f : 0.9f, plate.baseScale);
    if (plate.node->getTag() == PlateState::Full && dish != 0 && binEnabled) CheckDelete(BinPlate, i);
}

void Truck1::TapGlass(int g) {
    Glass& glass = glasses[static_cast<std::size_t>(g)];
    PlaySound("ServePick.mp3");
    if (glass.node->getTag() == PlateState::Full) {
        const int serial = GetFoodCustomer(DishId::StrawberryJuice);
        if (serial != 0) {
            // The glass is hidden before the hand-over starts. Without a customer it stays visible
            // and only wobbles.
            glass.node->setVisible(false);
            GiveJuiceCustomer(g, serial);
            return;
        }
    }
    glass.node->stopAllActions();
    glass.node->setScale(1.0f);
    Wobble(glass.node, 0.9f, 1.0f);
}

// ---- Tutorials ----------------------------------------------------------------------------------------

bool Truck1::StartTutorial() {
    // The cases are tried in order and the first match wins, so a level that IsTutorialLevel
    // accepts never reaches the burnt or booster lessons. False means that no lesson was started.
    if (IsTutorialLevel()) {
        StartLesson();
        return true;
    }
    if (Lists(kBurntLesson, level)) {
        IS_HINT = true;
        // The lesson needs burnt bread at once, so machine 1 gets the burnt tag and picture
        // directly, without a baking run.
        BreadMachine& machine = machines[1];
        machine.node->setTag(StationState::Burnt);
        machine.toast->setTexture("T1_MchBread3.png");
        machine.toast->setVisible(true);
        After(1.0f, [this] { ShowIndication(1); });
        return true;
    }
    if (Lists(kBoosterFoodLessons, level) && HINT_BOOSTERFOOD_SHOW) {
        IS_HINT = true;
        demoRunning = true;
        After(0.5f, [this] { ShowIndication(1); });
        // The demo bakes by itself: the pointer shows after 0.5 seconds and machine 1 starts after
        // 1 second.
        demoRunner->runAction(DelayedCall::create(1.0f, [this] { StartBreadMachine(1); }));
        return true;
    }
    return false;
}

int Truck1::LastTutorialCode() const {
    return LastCodeOf(kScripts, level);
}

bool Truck1::GateKeepsStep() const {
    return Lists(kBurntLesson, level);
}

bool Truck1::PreLockTouch() {
    // Only state 11 with the continue label showing accepts the tap. Moving on to 12 makes a
    // second tap fail this test, so the demo ends once.
    if (failureState != 11 || !intro.continueLabel->isVisible()) return false;
    failureState = 12;
    ParkIntro();
    intro.continueLabel->setVisible(false);
    PutBreadOnPlate(1, 1);
    // Both flags are cleared before the customers start, so the hint is already over when
    // StartCustomersAfterHint runs.
    IS_HINT = false;
    HINT_BOOSTERFOOD_SHOW = false;
    StartCustomersAfterHint();
    return true;
}

void Truck1::ShowIndication(int step) {
    ShowScriptStep(kScripts, step);
}
