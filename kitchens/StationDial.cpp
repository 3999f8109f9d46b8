/*
 * Animates a station's dial, splitting the work between two nodes. The back carries the pop, pulse
 * and shrink, and since the timer and cap are its children, its scale shows or hides the whole
 * dial. The timer carries the countdown, so stopping, pausing or resuming a dial has to reach both
 * nodes. Build must come before any other call.
 */
#include "kitchens/StationDial.h"

#include "engine/core/Action.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"

using namespace engine;

// ---- Station dial -------------------------------------------------------------------------------------

void StationDial::Build(Node* parent, Vec2 pos, int z) {
    back = Gen.GetSprite(parent, 0.0f, "Machn_ProbackGB.png", pos, z);
    timer = Gen.GetRadialProgress(back, 1.0f, "Machn_ProbackGC.png", back->getCenter());
    cap = Gen.GetSprite(back, 1.0f, "Machn_ProbackGU.png", back->getCenter() + Vec2(0.0f, 30.0f), 1);
}

void StationDial::SetRed(bool red) {
    back->setTexture(red ? "Machn_ProbackRB.png" : "Machn_ProbackGB.png");
    timer->setTexture(red ? "Machn_ProbackRC.png" : "Machn_ProbackGC.png");
    cap->setTexture(red ? "Machn_ProbackRU.png" : "Machn_ProbackGU.png");
    // Refills the dial as well, so a countdown that ended at 0 doesn't show as empty on the next
    // use.
    timer->setPercentage(100.0f);
}

void StationDial::PopIn(bool hidden) {
    // Also ends a burn pulse left running, which would otherwise keep changing the scale.
    back->stopAllActions();
    back->setScale(0.0f);
    if (!hidden) back->runAction(EaseBackOut::create(ScaleTo::create(0.2f, 1.0f)));
}

void StationDial::Leave() {
    Stop();
    back->runAction(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)));
}

ActionPtr StationDial::BurnCountdown(bool hidden, float delay, float seconds, bool shrink,
                                     std::function<void()> burnt) {
    SetRed(true);
    PopIn(hidden);
    std::shared_ptr<CallFunc> end = CallFunc::create(std::move(burnt));
    if (shrink) {
        // The lambda copies the old `end`, the burnt call, before the variable is replaced, so
        // that call runs after the shrink. The pulse is stopped first because it would fight the
        // shrink.
        end = CallFunc::create([this, end] {
            back->stopAllActions();
            back->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), end));
        });
    }
    return timer->runAction(
        Sequence::create(DelayTime::create(delay), CallFunc::create([this] {
                             // Repeats without end; when `shrink` is false, the `burnt` callback
                             // has to stop it, for instance through Leave.
                             back->runAction(RepeatForever::create(Sequence::create(
                                 ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f))));
                         }),
                         ProgressFromTo::create(seconds, 100.0f, 0.0f), end));
}

void StationDial::Stop() {
    back->stopAllActions();
    timer->stopAllActions();
}

void StationDial::Pause() {
    back->pause();
    timer->pause();
}

void StationDial::Resume() {
    back->resume();
    timer->resume();
}
