// The burger kitchen's coke machines.
#include "kitchens/Truck2Coke.h"

#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/Storage.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;

namespace truck2 {

namespace {

// Machines are numbered 1 to 3, and entry 0 of the array is unused. No range check is made here,
// so callers must pass a valid number.
Truck2::CokeMachine& MachineOf(Truck2& k, int m) {
    return k.cokeMachines[static_cast<std::size_t>(m)];
}

} // namespace

void CokeLine::Build() {
    // All three machines are built, hidden, whatever the level allows. Only those up to glassCount
    // are shown and filled half a second later.
    for (int m = 1; m <= 3; ++m) BuildMachine(m);
    k_.After(0.5f, [this] {
        for (int m = 1; m <= k_.glassCount; ++m) {
            MachineOf(k_, m).node->setVisible(true);
            k_.FillJuice(m);
        }
    });
}

// Machine `m`: lever, glass, the two fill bars, the front, the pour and the bubbles, and its tap.
void CokeLine::BuildMachine(int m) {
    Truck2& k = k_;
    Truck2::CokeMachine& machine = MachineOf(k, m);
    machine.node = Gen.GetSprite(&k, 1.0f, "T2_JuiceMachn.png", kCokePos[m], 5);
    machine.node->setVisible(false);
    machine.lever = Gen.GetSprite(machine.node, 1.0f, "T2_JML1.png", kCokeLeverAt, -1);
    machine.glass = Gen.GetSprite(machine.node, 1.0f, "T2_JMJuiceB.png", kCokeGlassAt, 0);
    // The glass must start as Empty, because Fill returns at once for any other tag.
    machine.glass->setTag(PlateState::Empty);
    machine.fill = Gen.GetVerticalProgress(machine.node, 1.0f, "T2_JMJuiceJ.png", kCokeGlassAt, 1);
    machine.fill->setPercentage(0.0f);
    machine.fillEdge = Gen.GetVerticalProgress(machine.node, 1.0f, "T2_JMJuiceJE.png", kCokeGlassAt, 1);
    machine.fillEdge->setPercentage(0.0f);
    machine.front = Gen.GetSprite(machine.node, 1.0f, "T2_JMJuiceF.png", kCokeGlassAt, 2);
    machine.pour = Particles(machine.node, "T2_JuicePour.plist", kCokePourAt);
    machine.bubbles = Particles(machine.node, "T2_JuiceBubble.plist", kCokeBubblesAt, -1);
    machine.bubbles->resetSystem();
    k.RegisterPausable(machine.fill);
    k.RegisterPausable(machine.fillEdge);
    // The tap handlers below capture this pointer by value, since the local machine reference ends
    // with the method.
    Sprite* glass = machine.glass;
    k.Stations(Truck2::CokeTap)
        .On({glass},
            [this, m] {
                if (!k_.CanTouch(Truck2::CokeGlass)) return taps::Result::Passed;
                Tap(m);
                return taps::Result::Taken;
            })
        .When([this, m, node = machine.node, glass] {
            // The glass is hidden while its coke is on the way to a customer, so this test also
            // stops a second tap from serving the same glass again.
            return m <= k_.glassCount && node->isVisible() && glass->isVisible();
        })
        .HitBy([layer = &k, glass](const taps::Point& at) {
            // The tap arrives in layer coordinates, but the glass is a child of the machine, so
            // the point is converted to world space before the hit test.
            return press::Hits(glass, layer->convertToWorldSpace(at.local));
        });
}

void CokeLine::Fill(int m) {
    Truck2::CokeMachine& machine = MachineOf(k_, m);
    if (machine.glass->getTag() != PlateState::Empty) return;
    machine.sound = k_.PlaySoundHandle("T2_CokePour.mp3");
    machine.lever->stopAllActions();
    machine.lever->runAction(
        RepeatForever::create(Animate::create(Animation::create({"T2_JML2.png", "T2_JML1.png"}, 0.2f))));
    machine.pour->resetSystem();
    // Both bars run over the same time, so the edge image stays level with the juice.
    const float making = k_.GetJuiceMakingTime();
    machine.fillEdge->runAction(ProgressFromTo::create(making, 0.0f, 100.0f));
    machine.fill->runAction(
        Sequence::create(ProgressFromTo::create(making, 0.0f, 100.0f), CallFunc::create([this, m] {
                             // The end of the fill belongs to the main bar's sequence. It silences
                             // the pour, rests the lever and only then marks the glass Full. Until
                             // that moment the tag is still Empty, so a tap during filling only
                             // makes the tap sound.
                             Truck2::CokeMachine& mc = MachineOf(k_, m);
                             k_.StopSound(mc.sound);
                             mc.sound = 0;
                             mc.lever->stopAllActions();
                             mc.lever->setTexture("T2_JML1.png");
                             mc.pour->stopSystem();
                             mc.glass->setTag(PlateState::Full);
                         })));
}

void CokeLine::Give(int m, int serial) {
    Truck2::CokeMachine& machine = MachineOf(k_, m);
    Storage::AddTotalAchivement(2);
    // The glass picture consists of four nodes that disappear together, while a separate sprite
    // makes the flight from the glass's centre. The tag stays Full until the callback below.
    machine.glass->setVisible(false);
    machine.fill->setVisible(false);
    machine.fillEdge->setVisible(false);
    machine.front->setVisible(false);
    Sprite* flying = Gen.GetSprite(&k_, 1.0f, "T2_SendJuice.png",
                                   k_.ToLayer(machine.glass, machine.glass->getCenter()), 6);
    k_.HandOver(flying, serial, DishId::Coke, 0.9f, [this, m] {
        Truck2::CokeMachine& mc = MachineOf(k_, m);
        mc.glass->setVisible(true);
        mc.fill->setVisible(true);
        mc.fillEdge->setVisible(true);
        mc.front->setVisible(true);
        mc.fill->setPercentage(0.0f);
        mc.fillEdge->setPercentage(0.0f);
        // The bars are back at zero and the tag is Empty before FillJuice is called. With the tag
        // still Full the refill would return without starting, and the machine would stay idle.
        mc.glass->setTag(PlateState::Empty);
        k_.FillJuice(m);
    });
}

void CokeLine::Tap(int m) {
    Truck2::CokeMachine& machine = MachineOf(k_, m);
    k_.PlaySound("ServePick.mp3");
    if (machine.glass->getTag() != PlateState::Full) return;
    const int serial = k_.GetFoodCustomer(DishId::Coke);
    // Serial 0 means that no customer wants a coke. The glass then stays full and pulses instead.
    if (serial != 0) {
        k_.GiveJuiceCustomer(m, serial);
        return;
    }
    for (Node* node : {static_cast<Node*>(machine.glass), static_cast<Node*>(machine.fill),
                       static_cast<Node*>(machine.fillEdge), static_cast<Node*>(machine.front)}) {
        // Stopping the bars' actions cannot cut a fill short, because only a full glass gets this
        // far. The scale is reset so that repeated taps do not start from a half-finished pulse.
        node->stopAllActions();
        node->setScale(1.0f);
        node->runAction(press::PulseAction());
    }
}

} // namespace truck2
