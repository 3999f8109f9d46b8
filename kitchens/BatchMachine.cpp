/*
 * Runs a machine that cooks one batch at a time and keeps its whole state in node tags. Start
 * chains timed actions: a short delay, the dial's run-down, the dial's shrinking, then the return
 * to idle, the caller's callback and Fill. A container goes from Empty to Full in Fill, to
 * Incoming in Take and back to Empty in Return. Build has to come first, since the other methods
 * use its nodes unchecked, and Start does not test IsIdle itself.
 */
#include "kitchens/BatchMachine.h"

#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"
#include "kitchens/KitchenBase.h"

#include <algorithm>

using namespace engine;

void BatchMachine::Build(Node* parent, const BatchMachineSettings& machineSettings, int shown, bool parked) {
    // The struct is copied, but its image and sound names are plain pointers, so those strings
    // have to outlive the machine.
    settings = machineSettings;
    // A count of 0 becomes 1 and a count of 5 becomes 3.
    count = std::clamp(shown, 1, 3);
    machine =
        Gen.GetSprite(parent, 1.0f, settings.machineImage, parked ? ParkPosition : settings.machinePos, 5);
    machine->setTag(StationState::Idle);
    spoon = Gen.GetSprite(machine, 1.0f, settings.spoonImage, settings.spoonRest, 1);
    dial.Build(machine, settings.dialPos, 5);
    // All three containers are built whatever the count, so loops over 1..3 never meet a null
    // entry; entry 0 stays null. The hidden ones stay Empty because Fill stops at count.
    for (int i = 1; i <= 3; ++i) {
        const Vec2 pos = parked ? ParkPosition : settings.containerPos[static_cast<std::size_t>(i - 1)];
        Sprite* container = Gen.GetSprite(parent, 1.0f, settings.emptyImage, pos, 5);
        container->setTag(PlateState::Empty);
        container->setVisible(i <= count);
        containers[static_cast<std::size_t>(i)] = container;
    }
}

bool BatchMachine::IsIdle() const {
    return machine->getTag() == StationState::Idle;
}

bool BatchMachine::HasEmptyContainer() const {
    for (int i = 1; i <= count; ++i) {
        if (containers[static_cast<std::size_t>(i)]->getTag() == PlateState::Empty) return true;
    }
    return false;
}

void BatchMachine::Start(std::function<float()> makingTime, std::function<void()> done) {
    machine->setTag(StationState::Cooking);
    const Vec2 s = settings.stir;
    spoon->stopAllActions();
    spoon->setPosition(settings.spoonRest);
    // The four moves add up to zero, so the stir closes on itself every 2 s. With stir (10, 4) the
    // offsets from rest are (10, 4), (0, 8), (-10, 4) and (0, 0). The moves are relative, hence
    // the reset to spoonRest just before.
    spoon->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(s.x, s.y)), MoveBy::create(0.5f, Vec2(-s.x, s.y)),
                         MoveBy::create(0.5f, Vec2(-s.x, -s.y)), MoveBy::create(0.5f, Vec2(s.x, -s.y)))));
    dial.SetRed(false);
    dial.PopIn(false);
    // The callbacks hold a plain this, so the machine object has to stay alive and in place until
    // the batch ends.
    dial.timer->runAction(
        DelayedCall::create(0.3f, [this, makingTime = std::move(makingTime), done = std::move(done)] {
            // Asked only now, after the 0.3 s delay, so a change made in between still counts.
            // Without a function the time is 0.
            const float t = makingTime ? makingTime() : 0.0f;
            dial.timer->runAction(Sequence::create(
                ProgressFromTo::create(t, 100.0f, 0.0f), CallFunc::create([this, done] {
                    dial.back->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)),
                                                          CallFunc::create([this, done] {
                                                              spoon->stopAllActions();
                                                              spoon->setPosition(settings.spoonRest);
                                                              // Idle is set before done runs, so done already sees
                                                              // a free machine, though the containers are filled
                                                              // only after it returns.
                                                              machine->setTag(StationState::Idle);
                                                              if (done) done();
                                                              Fill();
                                                          })));
                })));
        }));
}

int BatchMachine::Fill() {
    // The first character is read without a null test, so "no sound" has to be an empty string.
    // The sound plays even when no container turns out to be empty.
    if (settings.readySound[0] != '\0') KitchenBase::PlaySound(settings.readySound);
    int filled = 0;
    for (int i = 1; i <= count; ++i) {
        Sprite* container = containers[static_cast<std::size_t>(i)];
        // Full and Incoming containers are skipped; one that returns later waits for the next
        // Fill.
        if (container->getTag() != PlateState::Empty) continue;
        container->setTag(PlateState::Full);
        container->setTexture(settings.fullImage);
        // An earlier squash may still be running; stopping it and restoring scale 1 gives the new
        // one a clean start.
        container->stopAllActions();
        container->setScale(1.0f);
        KitchenTools::Squash(container, 0.8f, 1.2f, 1.0f);
        ++filled;
    }
    return filled;
}

int BatchMachine::FullContainerAt(const Vec2& p) const {
    for (int i = 1; i <= 3; ++i) {
        const Sprite* container = containers[static_cast<std::size_t>(i)];
        if (container->getTag() == PlateState::Full && KitchenBase::Hit(container, p)) return i;
    }
    return 0;
}

void BatchMachine::Take(int i) {
    Sprite* container = containers[static_cast<std::size_t>(i)];
    // Incoming keeps the container out of both Fill and FullContainerAt until Return.
    container->setTag(PlateState::Incoming);
    container->setVisible(false);
}

void BatchMachine::Return(int i) {
    Sprite* container = containers[static_cast<std::size_t>(i)];
    container->setTag(PlateState::Empty);
    container->setTexture(settings.emptyImage);
    container->setVisible(true);
}

void BatchMachine::Wobble(int i) {
    Sprite* container = containers[static_cast<std::size_t>(i)];
    container->stopAllActions();
    container->setScale(1.0f);
    KitchenTools::Squash(container, 0.7f, 1.1f, 1.0f);
}

std::array<Node*, 3> BatchMachine::Pausable() const {
    // The timer carries the countdown, the dial's back its closing and the spoon the stir; leaving
    // one out would let that part run on during a pause.
    return {dial.back, dial.timer, spoon};
}
