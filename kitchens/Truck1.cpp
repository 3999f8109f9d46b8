// The bread kitchen's stations: bread machines, toppings, juice, serving and the dustbin rows.
#include "kitchens/Truck1.h"
#include "kitchens/Truck1Layout.h"

#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

#include <algorithm>

using namespace engine;
using namespace truck1;

namespace {

// Marks the burn countdown among the actions on a dial's timer.
constexpr int kBurnActionTag = 7101;
// Shared by the juice machine's shake and its frame animation, so one stop by tag ends both.
constexpr int kShakeActionTag = 7102;

} // namespace

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck1::GetEmptyBreadMachine() const {
    // Stations are numbered from 1, so 0 is free to mean that none was found. The other lookups
    // follow the same rule.
    return FirstTagged(machines, machineCount, StationState::Idle);
}

int Truck1::ISFoodReady() const {
    return FirstTagged(machines, machineCount, StationState::Ready);
}

int Truck1::GetEmptyPlate() const {
    return FirstTagged(plates, plateCount, PlateState::Empty);
}

bool Truck1::ISGlassEmpty() const {
    return FirstTagged(glasses, glassCount, PlateState::Empty) != 0;
}

float Truck1::GetBreadMakingTime() const {
    return ApplianceMakingTime(2);
}

float Truck1::GetJuiceMakingTime() const {
    return ApplianceMakingTime(3);
}

float Truck1::GetBreadBurningTime() {
    // No-burn doesn't remove the countdown but stretches it to 1200 s, or 20 minutes; BreadBurn
    // also hides the dial.
    return IS_NoBurn ? 1200.0f : kBurnSeconds;
}

const char* Truck1::ToppingImage(int dish) {
    switch (dish) {
    case DishId::GreenChutneyBread:
        return "T1_PlateBreadChtny.png";
    case DishId::ChocolateJamBread:
        return "T1_PlateBreadChocJam.png";
    case DishId::PineappleJamBread:
        return "T1_PlateBreadPineJam.png";
    case DishId::SaladBread:
        return "T1_PlateBreadSalad.png";
    case DishId::GreenChutneySaladBread:
        return "T1_PlateBreadChtnySalad.png";
    case DishId::ChocolateJamFruitBread:
        return "T1_PlateBreadChocFruit.png";
    case DishId::PineappleJamFruitBread:
        return "T1_PlateBreadPineFruit.png";
    default:
        return "";
    }
}

namespace {
// Which bread a topping turns a bread into.
constexpr ToppingRule kToppingRules[] = {
    {Truck1::ToppingChutney, DishId::Bread, DishId::GreenChutneyBread},
    {Truck1::ToppingChocolate, DishId::Bread, DishId::ChocolateJamBread},
    {Truck1::ToppingPineapple, DishId::Bread, DishId::PineappleJamBread},
    {Truck1::ToppingSalad, DishId::Bread, DishId::SaladBread},
    {Truck1::ToppingSalad, DishId::GreenChutneyBread, DishId::GreenChutneySaladBread},
    {Truck1::ToppingFruits, DishId::ChocolateJamBread, DishId::ChocolateJamFruitBread},
    {Truck1::ToppingFruits, DishId::PineappleJamBread, DishId::PineappleJamFruitBread},
};
} // namespace

int Truck1::ToppedDish(int kind, int dish) {
    // The :: picks the table lookup from ToppingTable.h, which this member's name hides. Salad on
    // plain bread gives SaladBread; salad on ChocolateJamBread has no rule and gives 0.
    return ::ToppedDish(kToppingRules, kind, dish);
}

bool Truck1::CheckEmptyToping(int kind) const {
    for (int p = 1; p <= plateCount; ++p) {
        const Plate& plate = plates[static_cast<std::size_t>(p)];
        // A plate with bread still on its way is Incoming, not Full, so it takes no topping yet.
        if (plate.node->getTag() == PlateState::Full && ToppedDish(kind, plate.toast->getTag()) != 0)
            return true;
    }
    return false;
}

void Truck1::CreateToping(int plate, Node* node) const {
    const Plate& source = plates[static_cast<std::size_t>(plate)];
    // The dish is read from the toast's tag, so callers must draw the copy before they set that
    // tag to 0; after that nothing would be drawn.
    const int dish = source.toast->getTag();
    if (dish == 0) return;
    Gen.GetSprite(node, 1.0f, "T1_PlateBread1.png", node->getCenter() + kPlateFoodAt, 1);
    // Plain bread has no topping picture. The topping goes at z 2, above the bread at 1.
    if (dish != DishId::Bread)
        Gen.GetSprite(node, 1.0f, ToppingImage(dish), node->getCenter() + kPlateFoodAt, 2);
}

// ---- Bread machines -----------------------------------------------------------------------------------

void Truck1::StartBreadMachine(int m) {
    BreadMachine& machine = machines[static_cast<std::size_t>(m)];
    // The handle is kept because ProcessBread has to stop this sound when the bread is done.
    machine.sound = PlaySoundHandle("ToasterSound.mp3");
    // Tagged before any delay, so GetEmptyBreadMachine passes over this machine at once.
    machine.node->setTag(StationState::Cooking);
    machine.dial.SetRed(false);
    machine.toast->setTexture("T1_MchBread1.png");
    machine.toast->setVisible(true);
    machine.toast->runAction(
        Spawn::create(JumpBy::create(0.2f, Vec2(), 2.0f, 1),
                      Sequence::create(ScaleTo::create(0.1f, 0.98f), ScaleTo::create(0.1f, 1.0f))));
    // The making time is fixed at the start, so a booster switched on during the first 0.4 s
    // doesn't shorten this bread.
    const float making = GetBreadMakingTime();
    // The machine closes after 0.3 s and the timer starts 0.1 s later. With a making time of 5 s,
    // ProcessBread comes 5.4 s after the start. The callbacks capture the number m and look the
    // machine up again.
    machine.node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, m] {
                                                 BreadMachine& mc = machines[static_cast<std::size_t>(m)];
                                                 mc.node->setTexture("Truck1_BreadMC.png");
                                                 mc.toast->setVisible(false);
                                                 mc.dial.PopIn(IS_InstantCooking);
                                             }),
                                             DelayTime::create(0.1f), CallFunc::create([this, m, making] {
                                                 BreadMachine& mc = machines[static_cast<std::size_t>(m)];
                                                 // The countdown runs on the dial's timer and not on
                                                 // the machine's node, so clearing a machine means
                                                 // stopping both.
                                                 mc.dial.timer->runAction(Sequence::create(
                                                     ProgressFromTo::create(making, 100.0f, 0.0f),
                                                     CallFunc::create([this, m] { ProcessBread(m); })));
                                             })));
}

void Truck1::ProcessBread(int m) {
    BreadMachine& machine = machines[static_cast<std::size_t>(m)];
    // Nothing changes until the dial has shrunk away, which takes 0.2 s; then the machine opens
    // with the finished toast.
    machine.dial.back->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this, m] {
                             BreadMachine& mc = machines[static_cast<std::size_t>(m)];
                             mc.node->setTexture("Truck1_BreadMO.png");
                             mc.toast->setTexture("T1_MchBread2.png");
                             mc.toast->setVisible(true);
                             mc.ready->resetSystem();
                             StopSound(mc.sound);
                             // Cleared so that a later StopSound can't act on a finished handle.
                             mc.sound = 0;
                             PlaySound("ToasterSoundDone.mp3");
                             // The demo's bread stays in the machine: Ready, with no plate and no
                             // burn countdown. After 2 s the continue label appears and
                             // failureState becomes 11, a value HandWaitingToast also checks.
                             if (demoRunning) {
                                 demoRunning = false;
                                 mc.node->setTag(StationState::Ready);
                                 After(2.0f, [this] {
                                     intro.continueLabel->setVisible(true);
                                     failureState = 11;
                                 });
                                 return;
                             }
                             // With a plate free the bread leaves at once; otherwise it waits in
                             // the machine and the burn countdown starts.
                             const int plate = GetEmptyPlate();
                             if (plate != 0)
                                 PutBreadOnPlate(plate, m);
                             else
                                 BreadBurn(m);
                         })));
}

void Truck1::PutBreadOnPlate(int p, int m) {
    BreadMachine& machine = machines[static_cast<std::size_t>(m)];
    Plate& plate = plates[static_cast<std::size_t>(p)];
    machine.ready->stopSystem();
    PlaySound("TothePlate.mp3");
    // Incoming reserves the plate, so a second machine finishing during the flight picks another
    // one. Handing likewise keeps this machine from being started or emptied again.
    plate.node->setTag(PlateState::Incoming);
    machine.node->setTag(StationState::Handing);
    machine.toast->setVisible(false);
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T1_PlateBread1.png", machine.toast->getPosition(), 6);
    // After 0.25 s the plate becomes Full and the machine Idle in the same callback, so the bread
    // is never counted in two places.
    copy->runAction(Sequence::create(JumpTo::create(0.2f, plate.node->getPosition(), 50.0f, 1),
                                     DelayTime::create(0.05f), CallFunc::create([this, p, m, copy] {
                                         copy->setVisible(false);
                                         Plate& pl = plates[static_cast<std::size_t>(p)];
                                         pl.node->setTag(PlateState::Full);
                                         machines[static_cast<std::size_t>(m)].node->setTag(
                                             StationState::Idle);
                                         // Two tags are in use: the plate node's tag holds the
                                         // plate's state, the toast's tag holds the dish.
                                         pl.toast->setTag(DishId::Bread);
                                         pl.toast->setVisible(true);
                                         pl.topping->setVisible(false);
                                         // The scale is set back before the squash, so the squash
                                         // starts from 1.
                                         pl.toast->setScale(1.0f);
                                         Squash(pl.toast, 0.8f, 1.2f, 1.0f);
                                         // During a tutorial the landed bread brings up step 3,
                                         // 0.1 s after the old panel is parked.
                                         if (IS_HINT) {
                                             ParkIntro();
                                             After(0.1f, [this] { ShowIndication(3); });
                                         }
                                     }),
                                     RemoveSelf::create()));
}

void Truck1::BreadBurn(int m) {
    BreadMachine& machine = machines[static_cast<std::size_t>(m)];
    // Ready lets HandWaitingToast find this bread when a plate comes free.
    machine.node->setTag(StationState::Ready);
    // The back isn't shrunk by the countdown, because AfterBreadBurn calls Leave itself. With
    // no-burn the dial stays hidden.
    machine.dial
        .BurnCountdown(IS_NoBurn, 0.1f, GetBreadBurningTime(), false, [this, m] { AfterBreadBurn(m); })
        ->setTag(kBurnActionTag);
}

void Truck1::AfterBreadBurn(int m) {
    BreadMachine& machine = machines[static_cast<std::size_t>(m)];
    PlaySound("FoodBurn.mp3");
    machine.ready->stopSystem();
    machine.burn->resetSystem();
    // Burnt is neither Idle nor Ready, so the machine can't be started or emptied onto a plate
    // until ThrowBurntBread or EmptyBurntStations clears it.
    machine.node->setTag(StationState::Burnt);
    machine.toast->setTexture("T1_MchBread3.png");
    machine.toast->setVisible(true);
    machine.dial.Leave();
    // On a level that forbids burning, the first burnt bread raises the failure panel at the
    // machine.
    if (NoBurntFood) RaiseFailurePanel(machine.node->getPosition(), true, "No food should be burn");
}

// Moves one waiting bread onto a free plate. It runs whenever a plate is freed, by serving or by a
// throw, so one call per freed plate is enough. With machines 1 and 3 ready, machine 1 goes first.
void Truck1::HandWaitingToast() {
    const int m = ISFoodReady();
    // The demo's bread is Ready too, and it must stay in its machine.
    if (m == 0 || demoRunning || failureState == 11) return;
    const int plate = GetEmptyPlate();
    if (plate == 0) return;
    // Leave stops the burn countdown first; otherwise it would run out and mark a machine that has
    // already given its bread away as Burnt.
    machines[static_cast<std::size_t>(m)].dial.Leave();
    PutBreadOnPlate(plate, m);
}

void Truck1::EmptyBurntStations() {
    // Looks at machines 1 to 3 whatever machineCount is; those not Burnt are left alone.
    for (int m = 1; m <= 3; ++m) {
        BreadMachine& machine = machines[static_cast<std::size_t>(m)];
        if (machine.node->getTag() != StationState::Burnt) continue;
        machine.node->stopAllActions();
        machine.dial.Stop();
        machine.burn->stopSystem();
        // The bread vanishes without a flight or the dustbin, so the dustbin rules and the lesson
        // hook aren't touched.
        machine.node->setTag(StationState::Idle);
        machine.toast->setVisible(false);
    }
}

// ---- Toppings -----------------------------------------------------------------------------------------

bool Truck1::ApplyTopping(int kind) {
    // A plate that isn't Full answers 0, the number for no dish. The lowest-numbered plate that
    // accepts wins, so with bread on plates 2 and 3 the topping goes to 2.
    const int p = FirstAccepting(kToppingRules, kind, plateCount, [this](int i) {
        const Plate& plate = plates[static_cast<std::size_t>(i)];
        return plate.node->getTag() == PlateState::Full ? plate.toast->getTag() : 0;
    });
    if (p == 0) return false;
    Plate& plate = plates[static_cast<std::size_t>(p)];
    // FirstAccepting has just accepted this dish, so the lookup finds a rule. The order of
    // toppings matters: chutney then salad gives GreenChutneySaladBread, while after salad the
    // chutney is refused.
    const int next = ToppedDish(kind, plate.toast->getTag());
    plate.toast->setTag(next);
    plate.topping->setTexture(ToppingImage(next));
    plate.topping->setVisible(true);
    // A squash from the landing or from an earlier topping may still run; it is ended and the
    // scale reset so that the two don't mix.
    plate.toast->stopAllActions();
    plate.toast->setScale(1.0f);
    Squash(plate.toast, 0.8f, 1.2f, 1.0f);
    return true;
}

// ---- Juice --------------------------------------------------------------------------------------------

void Truck1::RunJuiceMachine() {
    juiceSound = PlaySoundHandle("MixerRun.mp3");
    // The machine rests at scale 0.9 and shakes between 0.89 and 0.9.
    auto shake =
        RepeatForever::create(Sequence::create(ScaleTo::create(0.1f, 0.89f), ScaleTo::create(0.1f, 0.9f)));
    shake->setTag(kShakeActionTag);
    juiceMachine->runAction(shake);
    auto frames = RepeatForever::create(
        Animate::create(Animation::create({"T1_JuiceMixer2.png", "T1_JuiceMixer3.png"}, 0.1f)));
    frames->setTag(kShakeActionTag);
    juiceMachine->runAction(frames);
    juiceDial.SetRed(false);
    juiceDial.PopIn(IS_InstantCooking);
    const float making = GetJuiceMakingTime();
    // With a making time of 5 s the mixer stops after 5.1 s; the glasses start to fill once the
    // dial has shrunk, 0.2 s later.
    juiceDial.timer->runAction(Sequence::create(
        DelayTime::create(0.1f), ProgressFromTo::create(making, 100.0f, 0.0f), CallFunc::create([this] {
            StopSound(juiceSound);
            juiceSound = 0;
            juiceMachine->stopAllActionsByTag(kShakeActionTag);
            // The shake can be stopped anywhere in its swing, so the resting scale is set again.
            juiceMachine->setScale(0.9f);
            juiceMachine->setTexture("T1_JuiceMixer1.png");
            FillGlass();
        })));
}

void Truck1::FillGlass() {
    juiceDial.back->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                             // The machine's tag goes back to 0 only now, after the dial has gone,
                             // not when the mixer stops.
                             juiceMachine->setTag(0);
                             PlaySound("JuiceReady.mp3");
                             bool first = true;
                             for (int g = 1; g <= glassCount; ++g) {
                                 Glass& glass = glasses[static_cast<std::size_t>(g)];
                                 // One run fills every empty glass; glasses still full are left as
                                 // they are.
                                 if (glass.node->getTag() != PlateState::Empty) continue;
                                 // The tag changes at once, while the juice takes 0.2 s to rise
                                 // and the straw another 0.2 s to slide in.
                                 glass.node->setTag(PlateState::Full);
                                 const Vec2 strawAt = glass.node->getCenter() + kStrawAt;
                                 // Step 6 is tied to glass 1, and only if it is the first one
                                 // filled in this run, so a run brings the step up at most once.
                                 const bool hint = first && g == 1 && Lists(kFirstLesson, level) && IS_HINT;
                                 first = false;
                                 glass.juice->runAction(Sequence::create(
                                     ScaleTo::create(0.2f, 1.0f), CallFunc::create([this, g, strawAt] {
                                         Glass& gl = glasses[static_cast<std::size_t>(g)];
                                         gl.straw->setPosition(strawAt + kStrawDropFrom);
                                         gl.straw->setVisible(true);
                                     }),
                                     CallFunc::create([this, g, strawAt, hint] {
                                         Glass& gl = glasses[static_cast<std::size_t>(g)];
                                         std::vector<FiniteTimeActionPtr> slide;
                                         // The straw was placed off its spot by kStrawDropFrom and
                                         // slides to it. The tutorial step is added behind the
                                         // slide, so it shows when the straw is in place.
                                         slide.push_back(MoveTo::create(0.2f, strawAt));
                                         if (hint)
                                             slide.push_back(CallFunc::create(
                                                 [this] { After(0.0f, [this] { ShowIndication(6); }); }));
                                         gl.straw->runAction(Sequence::createWithVector(std::move(slide)));
                                     })));
                             }
                         })));
}

// ---- Serving ------------------------------------------------------------------------------------------

void Truck1::GiveBreadCustomer(int p, int serial) {
    Plate& plate = plates[static_cast<std::size_t>(p)];
    // The dish must be read here, before the toast's tag is set to 0 below.
    const int dish = plate.toast->getTag();
    Storage::AddTotalAchivement(3);
    PlaySound("FoodGiveEffect.mp3");
    Sprite* copy = Gen.GetSprite(this, 0.8f, "Truck1_TablePlate.png", plate.node->getPosition(), 6);
    CreateToping(p, copy);
    plate.toast->setVisible(false);
    plate.topping->setVisible(false);
    // Until the copy lands the plate stays Full but with dish 0. It therefore takes no topping and
    // isn't offered to new bread.
    plate.toast->setTag(0);
    // The plate becomes Empty 0.35 s later, when the copy lands. The tag must change before
    // HandWaitingToast, which looks for an empty plate.
    HandOver(copy, serial, dish, 0.5f, [this, p] {
        Plate& pl = plates[static_cast<std::size_t>(p)];
        pl.node->setTag(PlateState::Empty);
        pl.toast->setVisible(false);
        pl.topping->setVisible(false);
        HandWaitingToast();
    });
}

void Truck1::GiveJuiceCustomer(int g, int serial) {
    Glass& glass = glasses[static_cast<std::size_t>(g)];
    Storage::AddTotalAchivement(4);
    PlaySound("FoodGiveEffect.mp3");
    Sprite* copy = Gen.GetSprite(this, 0.7f, "T1_OP_JuiceSend.png", glass.node->getPosition(), 6);
    // The glass counts as empty only on landing. The juice goes back to scale 0, from which
    // FillGlass grows it.
    HandOver(copy, serial, DishId::StrawberryJuice, 0.5f, [this, g] {
        Glass& gl = glasses[static_cast<std::size_t>(g)];
        gl.node->setVisible(true);
        gl.node->setTag(PlateState::Empty);
        gl.straw->setVisible(false);
        gl.juice->setScale(0.0f);
    });
}

bool Truck1::ThrowPlate(int index) {
    // False tells the caller that nothing was thrown.
    if (index < 1 || index > plateCount) return false;
    Plate& plate = plates[static_cast<std::size_t>(index)];
    plate.toast->stopAllActions();
    plate.node->stopAllActions();
    // A stopped pulse could leave the plate at some in-between size, so its own base scale is put
    // back.
    plate.node->setScale(plate.baseScale);
    Sprite* copy = Gen.GetSprite(this, 0.8f, "Truck1_TablePlate.png", plate.node->getPosition(), 6);
    // Drawn before the toast's tag is cleared, for CreateToping reads the dish from it.
    CreateToping(index, copy);
    plate.toast->setVisible(false);
    plate.topping->setVisible(false);
    plate.toast->setTag(0);
    // The copy flies 0.25 s and waits 0.05 s. Only then is the plate free and a waiting bread may
    // move onto it.
    FlyToDustbin(copy, kDustbinTarget, 0.25f, 50.0f, 0.5f, [this, index] {
        OpenDustbin();
        plates[static_cast<std::size_t>(index)].node->setTag(PlateState::Empty);
        HandWaitingToast();
    });
    return true;
}

bool Truck1::ThrowBurntBread(int index) {
    if (index < 1 || index > machineCount) return false;
    BreadMachine& machine = machines[static_cast<std::size_t>(index)];
    machine.burn->stopSystem();
    machine.node->stopAllActions();
    // Both the machine's node and its dial are stopped, so nothing left from the burnt bread acts
    // on the next one.
    machine.dial.Stop();
    // Unlike a plate, the machine is free at once and can be started while the burnt copy is still
    // flying.
    machine.node->setTag(StationState::Idle);
    machine.toast->setVisible(false);
    Sprite* copy = Gen.GetSprite(this, 1.0f, "T1_PlateBread2.png", machine.toast->getPosition(), 6);
    FlyToDustbin(copy, kDustbinTarget, 0.25f, 50.0f, 0.5f, [this] { OpenDustbin(); });
    return true;
}

// The level 3 lesson ends with the first throw.
void Truck1::OnDustbinUsed() {
    // Outside the lesson a throw needs nothing more here. Inside it, the tutorial ends before the
    // customers are called, so they arrive with IS_HINT already off.
    if (Lists(kBurntLesson, level) && IS_HINT) {
        IS_HINT = false;
        expectedTouchCode = traits.noStepCode;
        ParkStepPointer();
        ParkIntro();
        StartCustomersAfterHint();
    }
}

void Truck1::OpenDustbin() {
    // Ends the closing timer of an earlier throw, which would otherwise shut the lid early; each
    // throw keeps it open for a full 0.2 s.
    dustbin->stopAllActions();
    dustbin->setTexture("T1_Dustbin2.png");
    dustbin->runAction(DelayedCall::create(0.2f, [this] { dustbin->setTexture("T1_Dustbin1.png"); }));
}

void Truck1::StartCustomersAfterHint() {
    CallCustomer();
    CallCustomers(3);
}
