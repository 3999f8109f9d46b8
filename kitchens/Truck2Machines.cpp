// The burger kitchen's machines: the fries machine and boxes, the coke machines, the dustbin, and
// what the level end and the emptying of burnt stations reset.
#include "kitchens/Truck2.h"

#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;
using namespace truck2;

// ---- Fries ----------------------------------------------------------------------------------------------

void Truck2::MakeFF() {
    // The tag is what the other fries methods go by. While it says Cooking, a box emptied by
    // GiveFFCustomer stays empty, because its callback looks for Ready; the batch reaches that box
    // when the dial runs out here.
    friesMachine->setTag(StationState::Cooking);
    friesOil->resetSystem();
    friesSmoke->resetSystem();
    // The swing below is made of relative moves, so a basket left off centre by a stopped swing
    // would keep that offset for the whole batch. Stopping it and centring it on the machine gives
    // each batch the same start.
    friesBasket->stopAllActions();
    friesBasket->setPosition(friesMachine->getCenter());
    friesBasket->setTexture("T2_FFMachnF1.png");
    friesBasket->setVisible(true);
    friesOverlay->stopAllActions();
    friesOverlay->setTexture("T2_FFMachnF2.png");
    friesOverlay->setOpacity(0);
    friesLight->setTexture("T2_FFMachnOnL.png");
    friesBulb->setTexture("T2_FFMachnOnB.png");
    // After a 0.3 s hop the basket sways by -2, +4 and -2 points. These add up to zero, so each 2
    // s round ends where it began and the basket does not drift.
    friesBasket->runAction(
        Sequence::create(JumpBy::create(0.3f, Vec2(), 2.0f, 1),
                         RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(-2.0f, 0.0f)),
                                                                MoveBy::create(1.0f, Vec2(4.0f, 0.0f)),
                                                                MoveBy::create(0.5f, Vec2(-2.0f, 0.0f))))));
    // The cooked look fades in over a fixed 5 s, whatever GetFFMakingTime returns. With a shorter
    // batch the fade is cut off by FillFFBox, which sets the opacity back to 0.
    friesOverlay->runAction(FadeIn::create(5.0f));

    const float making = GetFFMakingTime();
    friesDial.SetRed(false);
    friesDial.PopIn(false);
    // The dial waits 0.3 s, runs from 100 down to 0 in the making time, then shrinks for 0.2 s
    // before the batch is decided. With a making time of 4 s that is 4.5 s after the start.
    friesDial.timer->runAction(Sequence::create(
        DelayTime::create(0.3f), ProgressFromTo::create(making, 100.0f, 0.0f), CallFunc::create([this] {
            friesDial.back->stopAllActions();
            friesDial.back->runAction(
                Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                                     // The boxes are looked at after the dial has shrunk, so one
                                     // that empties during those 0.2 s still gets the fries. With
                                     // no empty box the batch waits as Ready: BurnFF starts a
                                     // countdown on it, while under IS_NoBurn it waits with none.
                                     // In both cases GiveFFCustomer can still fill a box from it.
                                     if (CheckEmptyFF()) {
                                         if (FriesLesson(level) && IS_HINT) NextStep(3);
                                         FillFFBox();
                                     } else if (!IS_NoBurn) {
                                         BurnFF();
                                     } else {
                                         friesMachine->setTag(StationState::Ready);
                                     }
                                 })));
        })));
}

// Ends a batch and shares it out. It is reached from the dial while the tag is Cooking and from
// GiveFFCustomer while it is Ready, so it puts the whole machine back to rest itself instead of
// relying on the caller. One batch fills every empty box at once.
void Truck2::FillFFBox() {
    friesOil->stopSystem();
    friesSmoke->stopSystem();
    StopSound(friesSound);
    // A handle of 0 stands for no running sound. Clearing it keeps a later call, such as the one
    // in OnLevelEnd, from stopping by a stale handle.
    friesSound = 0;
    PlaySound("JuiceReady.mp3");
    friesDial.Stop();
    friesLight->setTexture("T2_FFMachnOffL.png");
    friesBulb->setTexture("T2_FFMachnOffB.png");
    friesBasket->stopAllActions();
    friesBasket->setVisible(false);
    friesOverlay->stopAllActions();
    friesOverlay->setOpacity(0);
    friesMachine->setTag(StationState::Idle);
    friesBasket->setPosition(friesMachine->getCenter());
    // Boxes are numbered from 1 to boxCount, and slot 0 is not touched.
    for (int b = 1; b <= boxCount; ++b) {
        Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
        // With tags Full, Incoming and Empty on boxes 1 to 3, only box 3 is filled. An Incoming
        // box is still on its way to a customer and gets its turn from the callback in
        // GiveFFCustomer.
        if (box->getTag() != PlateState::Empty) continue;
        box->setTag(PlateState::Full);
        box->setVisible(true);
        box->setTexture("T2_FF2.png");
        box->stopAllActions();
        box->setScale(0.9f);
        Squash(box, 0.7f, 1.1f, 0.9f);
    }
}

// The tag is Ready throughout the countdown, which lets a box emptied in that time save the batch.
// If none does, AfterBurnFF takes over.
void Truck2::BurnFF() {
    friesMachine->setTag(StationState::Ready);
    friesDial.BurnCountdown(false, 0.3f, kBurnSeconds, false, [this] { AfterBurnFF(); });
}

// From here on the batch is lost: GiveFFCustomer looks for Ready and no longer finds it.
// ThrowFries and EmptyBurntStations are the ways in which a Burnt machine becomes Idle again.
void Truck2::AfterBurnFF() {
    friesMachine->setTag(StationState::Burnt);
    PlaySound("T2_FoodBurn.mp3");
    StopSound(friesSound);
    friesSound = 0;
    friesOil->stopSystem();
    friesSmoke->stopSystem();
    friesBurn->resetSystem();
    friesLight->setTexture("T2_FFMachnOffL.png");
    friesBulb->setTexture("T2_FFMachnOffB.png");
    friesBasket->stopAllActions();
    friesBasket->setTexture("T2_FFMachnF3.png");
    friesOverlay->stopAllActions();
    friesOverlay->setOpacity(0);
    friesDial.Leave();
    // This comes last, so the machine already shows its burnt state when the failure panel is
    // raised.
    if (NoBurntFood) RaiseFailurePanel(kFriesBurntSpot, true, "No food should be burn");
}

// Expects a valid box number, as b is not checked. The real box is hidden and a copy flies in its
// place, and the box returns empty once HandOver calls back.
void Truck2::GiveFFCustomer(int b, int serial) {
    Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
    Storage::AddTotalAchivement(4);
    // Incoming is neither Empty nor Full, so a batch that finishes during the flight passes this
    // box over.
    box->setTag(PlateState::Incoming);
    box->setVisible(false);
    Sprite* flying = Gen.GetSprite(this, 0.9f, "T2_FF2.png", box->getPosition(), 6);
    HandOver(flying, serial, DishId::FrenchFries, 0.7f, [this, b] {
        Sprite* bx = friesBoxes[static_cast<std::size_t>(b)];
        bx->setTag(PlateState::Empty);
        bx->setVisible(true);
        bx->setTexture("T2_FF1.png");
        // A batch that found no empty box is still waiting. The box must be tagged Empty before
        // this point, or FillFFBox would skip the very box that was just freed.
        if (friesMachine->getTag() == StationState::Ready) {
            FillFFBox();
            friesDial.Leave();
        }
    });
}

// ---- Coke -------------------------------------------------------------------------------------------

void Truck2::FillJuice(int m) {
    CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
    // A glass that has been filled keeps its drink. The tag turns Full only at the end of the
    // pour, so it stays Empty while the drink is still running in.
    if (machine.glass->getTag() != PlateState::Empty) return;
    machine.sound = PlaySoundHandle("T2_CokePour.mp3");
    machine.lever->stopAllActions();
    machine.lever->runAction(
        RepeatForever::create(Animate::create(Animation::create({"T2_JML2.png", "T2_JML1.png"}, 0.2f))));
    machine.pour->resetSystem();
    const float making = GetJuiceMakingTime();
    // The edge and the drink itself rise together over the same time. The callback that ends the
    // pour hangs on the second one alone, so it runs once.
    machine.fillEdge->runAction(ProgressFromTo::create(making, 0.0f, 100.0f));
    machine.fill->runAction(
        Sequence::create(ProgressFromTo::create(making, 0.0f, 100.0f), CallFunc::create([this, m] {
                             // The machine is looked up again by its number, since the local
                             // reference above is gone by the time the pour ends.
                             CokeMachine& mc = cokeMachines[static_cast<std::size_t>(m)];
                             StopSound(mc.sound);
                             mc.sound = 0;
                             mc.lever->stopAllActions();
                             mc.lever->setTexture("T2_JML1.png");
                             mc.pour->stopSystem();
                             mc.glass->setTag(PlateState::Full);
                         })));
}

void Truck2::GiveJuiceCustomer(int m, int serial) {
    CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
    Storage::AddTotalAchivement(2);
    machine.glass->setVisible(false);
    machine.fill->setVisible(false);
    machine.fillEdge->setVisible(false);
    machine.front->setVisible(false);
    // The glass centre is converted to layer coordinates because the flying drink is a child of
    // the layer, not of the machine.
    Sprite* flying =
        Gen.GetSprite(this, 1.0f, "T2_SendJuice.png", ToLayer(machine.glass, machine.glass->getCenter()), 6);
    HandOver(flying, serial, DishId::Coke, 0.9f, [this, m] {
        CokeMachine& mc = cokeMachines[static_cast<std::size_t>(m)];
        mc.glass->setVisible(true);
        mc.fill->setVisible(true);
        mc.fillEdge->setVisible(true);
        mc.front->setVisible(true);
        mc.fill->setPercentage(0.0f);
        mc.fillEdge->setPercentage(0.0f);
        // This has to come before FillJuice, whose first check returns at once unless the glass is
        // Empty. The machine then refills without a tap.
        mc.glass->setTag(PlateState::Empty);
        FillJuice(m);
    });
}

// ---- Dustbin ----------------------------------------------------------------------------------------

// A burnt tikki or sausage flies into the dustbin and its stove or pan is free again.
bool Truck2::ThrowCookStation(bool hotdog, int index) {
    const int count = hotdog ? panCount : stoveCount;
    // Stations are numbered from 1, so with two stoves the indices 0 and 3 are refused before the
    // array is read.
    if (index < 1 || index > count) return false;
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(index)];
    if (st.node->getTag() != StationState::Burnt) return false;
    // The start point is taken before the item is rescaled and hidden, so the copy leaves from
    // where the food was seen.
    const Vec2 from = ToLayer(st.item, st.item->getCenter());
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.1f, 0.0f));
        st.item->stopAllActions();
        st.item->setScale(1.0f);
        st.fire->stopSystem();
    }
    st.item->setVisible(false);
    st.burn->stopSystem();
    Sprite* copy = Gen.GetSprite(this, 1.0f, hotdog ? "T2_SasgPanS3.png" : "T2_StoveTikki3.png", from, 6);
    // The station keeps its Burnt tag during the flight and becomes Idle in the callback.
    FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 0.8f, [this, hotdog, index] {
        (hotdog ? pans : stoves)[static_cast<std::size_t>(index)].node->setTag(StationState::Idle);
    });
    return true;
}

// Whatever a burger or hotdog plate holds flies into the dustbin; the plate comes back empty.
bool Truck2::ThrowPlate(bool hotdog, int index) {
    if (index < 1 || index > plateCount) return false;
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(index)];
    // The state is read first because it decides both whether there is anything to throw and which
    // food the flying copy shows.
    const int state = plate.node->getTag();
    if (state == PlateState::Empty) return false;
    plate.node->stopAllActions();
    // Stopping an unfinished animation can leave the plate at an in-between size, so its own row
    // scale is put back for its return.
    plate.node->setScale(plate.scale);
    plate.node->setVisible(false);
    FlyToDustbin(FlyingPlate(hotdog, plate, state), kDustbinTarget, 0.3f, 120.0f, 0.5f,
                 [this, hotdog, index] {
                     LinePlate& pl = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(index)];
                     pl.node->setVisible(true);
                     pl.food->setVisible(false);
                     pl.node->setTag(PlateState::Empty);
                 });
    return true;
}

// Burnt fries fly from the basket into the dustbin and the machine is free again.
bool Truck2::ThrowFries() {
    if (friesMachine->getTag() != StationState::Burnt) return false;
    // Must be read before the basket is moved back to the machine's centre below, or the copy
    // would not start from where the swing left the basket.
    const Vec2 from = ToLayer(friesBasket, friesBasket->getCenter());
    friesBurn->stopSystem();
    friesOil->stopSystem();
    friesBasket->stopAllActions();
    friesBasket->setVisible(false);
    friesBasket->setPosition(friesMachine->getCenter());
    friesOverlay->setOpacity(0);
    Sprite* copy = Gen.GetSprite(this, 1.0f, "T2_FFMachnF3.png", from, 6);
    FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 0.5f,
                 [this] { friesMachine->setTag(StationState::Idle); });
    return true;
}

// ---- Pause, resume and the level end ----------------------------------------------------------------

void Truck2::ClearCookStation(bool hotdog, int s) {
    // Frees the station at once, without the flight that ThrowCookStation shows. The number is not
    // checked, so callers stay within the stove or pan count.
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.node->stopAllActions();
    st.dial.Stop();
    st.dial.back->setScale(0.0f);
    st.node->setTag(StationState::Idle);
    st.item->stopAllActions();
    st.item->setVisible(false);
    st.burn->stopSystem();
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.1f, 0.0f));
    }
}

// Touches burnt stations only; food that is cooking or ready stays where it is. Nothing flies to
// the dustbin here, so the tags are Idle as soon as this returns.
void Truck2::EmptyBurntStations() {
    for (int s = 1; s <= stoveCount; ++s) {
        if (stoves[static_cast<std::size_t>(s)].node->getTag() == StationState::Burnt)
            ClearCookStation(false, s);
    }
    for (int s = 1; s <= panCount; ++s) {
        if (pans[static_cast<std::size_t>(s)].node->getTag() == StationState::Burnt)
            ClearCookStation(true, s);
    }
    if (friesMachine->getTag() == StationState::Burnt) {
        friesBasket->stopAllActions();
        friesBasket->setVisible(false);
        friesBasket->setPosition(friesMachine->getCenter());
        friesOverlay->setOpacity(0);
        friesMachine->stopAllActions();
        friesBurn->stopSystem();
        friesMachine->setTag(StationState::Idle);
    }
}

void Truck2::OnLevelEnd() {
    // Runs over all three slots whatever the stove and pan counts are. It silences the machines
    // but leaves their tags and animations as they were.
    for (int i = 1; i <= 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        StopSound(stoves[at].sound);
        stoves[at].sound = 0;
        StopSound(pans[at].sound);
        pans[at].sound = 0;
        StopSound(cokeMachines[at].sound);
        cokeMachines[at].sound = 0;
    }
    StopSound(friesSound);
    friesSound = 0;
}
