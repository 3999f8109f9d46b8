// The burger kitchen's fries machine and boxes.
#include "kitchens/Truck2Fries.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;

namespace truck2 {

// The fries machine with its basket, lights, particles and dial, and the three fries boxes.
void FriesLine::Build() {
    Truck2& k = k_;
    k.friesMachine = Gen.GetSprite(&k, 1.0f, "T2_FFMachn.png", kFriesMachinePos, 5);
    k.friesMachine->setTag(StationState::Idle);
    k.friesMachine->setVisible(k.friesUnlocked);
    light_ = Gen.GetSprite(k.friesMachine, 1.0f, "T2_FFMachnOffL.png", kFriesLightAt, 1);
    bulb_ = Gen.GetSprite(k.friesMachine, 1.0f, "T2_FFMachnOffB.png", kFriesBulbAt, 1);
    k.friesBasket = Gen.GetSprite(k.friesMachine, 1.0f, "T2_FFMachnF1.png", k.friesMachine->getCenter(), 2);
    k.friesBasket->setVisible(false);
    // The overlay is a child of the basket, so it follows the basket's swing and only its opacity
    // has to be driven separately.
    overlay_ = Gen.GetSprite(k.friesBasket, 1.0f, "T2_FFMachnF2.png", k.friesBasket->getCenter(), 1);
    overlay_->setOpacity(0);
    oil_ = Particles(k.friesMachine, "FFOil.plist", kFriesOilAt);
    smoke_ = Particles(k.friesMachine, "FFSmoke.plist", kFriesSmokeAt);
    burnSmoke_ = Particles(k.friesMachine, "FFSmokeBurn.plist", kFriesSmokeAt);
    k.friesDial.Build(k.friesMachine, kFriesDialAt, 3);
    AddTapArea(k, FriesArea);
    k.Stations(Truck2::FriesMachineTap)
        .When([this] { return k_.friesUnlocked; })
        .On({k.friesArea}, [this] { TapMachine(); })
        .Local();
    k.Stations(Truck2::FriesBoxesTap).When([this] { return k_.friesUnlocked; });
    // Slots run from 1 to 3, entry 0 of the position table being a filler. All three boxes are
    // built even when boxCount is lower; the surplus ones stay hidden and refuse taps.
    for (int b = 1; b <= 3; ++b) BuildBox(b);
    k.RegisterPausable(k.friesBasket);
    k.RegisterPausable(overlay_);
    k.RegisterPausable(k.friesDial.back);
    k.RegisterPausable(k.friesDial.timer);
}

// Fries box `b` and its tap (a full box serves fries).
void FriesLine::BuildBox(int b) {
    Truck2& k = k_;
    Sprite* box = Gen.GetSprite(&k, 0.9f, "T2_FF1.png", kFriesBoxPos[b], 5);
    box->setTag(PlateState::Empty);
    box->setVisible(k.friesUnlocked && b <= k.boxCount);
    k.friesBoxes[static_cast<std::size_t>(b)] = box;
    // A box answers only while it is Full, so one whose fries are already flying to a customer
    // (Incoming) cannot be served twice.
    k.Stations(Truck2::FriesBoxesTap)
        .On({box},
            [this, b] {
                if (!k_.CanTouch(Truck2::FriesBox)) return taps::Result::Passed;
                TapBox(b);
                return taps::Result::Taken;
            })
        .Local()
        .When([this, box, b] { return b <= k_.boxCount && box->getTag() == PlateState::Full; });
}

void FriesLine::Make() {
    Truck2& k = k_;
    k.friesMachine->setTag(StationState::Cooking);
    oil_->resetSystem();
    smoke_->resetSystem();
    k.friesBasket->stopAllActions();
    k.friesBasket->setPosition(k.friesMachine->getCenter());
    // Throw and ClearBurnt hide the basket but leave the burnt image on it, so each batch has to
    // put the first image back.
    k.friesBasket->setTexture("T2_FFMachnF1.png");
    k.friesBasket->setVisible(true);
    overlay_->stopAllActions();
    overlay_->setTexture("T2_FFMachnF2.png");
    overlay_->setOpacity(0);
    light_->setTexture("T2_FFMachnOnL.png");
    bulb_->setTexture("T2_FFMachnOnB.png");
    // The moves of -2, +4 and -2 add up to zero, so each two-second swing ends where it began and
    // the basket does not drift.
    k.friesBasket->runAction(
        Sequence::create(JumpBy::create(0.3f, Vec2(), 2.0f, 1),
                         RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(-2.0f, 0.0f)),
                                                                MoveBy::create(1.0f, Vec2(4.0f, 0.0f)),
                                                                MoveBy::create(0.5f, Vec2(-2.0f, 0.0f))))));
    // The fade lasts five seconds whatever GetFFMakingTime returns; Fill and AfterBurn cut it
    // short if it is still running.
    overlay_->runAction(FadeIn::create(5.0f));
    RunDial();
}

// The dial runs down the making time, then leaves: the boxes fill, or the burn countdown starts.
void FriesLine::RunDial() {
    const float making = k_.GetFFMakingTime();
    k_.friesDial.SetRed(false);
    k_.friesDial.PopIn(false);
    // A making time of 4 takes about 4.5 seconds in all: 0.3 of delay, 4 of dial and 0.2 of
    // shrinking. The boxes are checked only after the shrink, so one emptied during cooking still
    // counts.
    k_.friesDial.timer->runAction(Sequence::create(
        DelayTime::create(0.3f), ProgressFromTo::create(making, 100.0f, 0.0f), CallFunc::create([this] {
            k_.friesDial.back->stopAllActions();
            k_.friesDial.back->runAction(
                Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                                     // With IS_NoBurn set and no box to fill, the batch just waits
                                     // as Ready, with no countdown, until Give empties a box and
                                     // calls Fill.
                                     if (k_.CheckEmptyFF()) {
                                         if (FriesLesson(k_.level) && IS_HINT) k_.NextStep(3);
                                         Fill();
                                     } else if (!IS_NoBurn) {
                                         Burn();
                                     } else {
                                         k_.friesMachine->setTag(StationState::Ready);
                                     }
                                 })));
        })));
}

void FriesLine::Fill() {
    Truck2& k = k_;
    oil_->stopSystem();
    smoke_->stopSystem();
    k.StopSound(sound_);
    // Zero means no frying loop is held. Dropping the handle after the stop keeps later calls from
    // naming a sound that has already ended.
    sound_ = 0;
    k.PlaySound("JuiceReady.mp3");
    // Give can call Fill in the middle of the burn countdown, whose end runs AfterBurn; left
    // running, it would turn the emptied machine Burnt.
    k.friesDial.Stop();
    light_->setTexture("T2_FFMachnOffL.png");
    bulb_->setTexture("T2_FFMachnOffB.png");
    k.friesBasket->stopAllActions();
    k.friesBasket->setVisible(false);
    overlay_->stopAllActions();
    overlay_->setOpacity(0);
    k.friesMachine->setTag(StationState::Idle);
    k.friesBasket->setPosition(k.friesMachine->getCenter());
    for (int b = 1; b <= k.boxCount; ++b) {
        Sprite* box = k.friesBoxes[static_cast<std::size_t>(b)];
        // One batch fills every Empty box in range. With boxes Full, Empty and Incoming, only the
        // second changes; the Incoming one must wait, as its landing callback resets it to Empty.
        if (box->getTag() != PlateState::Empty) continue;
        box->setTag(PlateState::Full);
        box->setVisible(true);
        box->setTexture("T2_FF2.png");
        // A squash cut off halfway can leave the box stretched, so the scale is reset before the
        // next one starts.
        box->stopAllActions();
        box->setScale(0.9f);
        k.Squash(box, 0.7f, 1.1f, 0.9f);
    }
}

void FriesLine::Burn() {
    // Ready is what Give looks for when a box comes free, so the batch can still be saved while
    // the countdown runs.
    k_.friesMachine->setTag(StationState::Ready);
    k_.friesDial.BurnCountdown(false, 0.3f, kBurnSeconds, false, [this] { AfterBurn(); });
}

void FriesLine::AfterBurn() {
    Truck2& k = k_;
    k.friesMachine->setTag(StationState::Burnt);
    k.PlaySound("T2_FoodBurn.mp3");
    k.StopSound(sound_);
    sound_ = 0;
    oil_->stopSystem();
    smoke_->stopSystem();
    burnSmoke_->resetSystem();
    light_->setTexture("T2_FFMachnOffL.png");
    bulb_->setTexture("T2_FFMachnOffB.png");
    k.friesBasket->stopAllActions();
    // The burnt basket stays visible: TapMachine requires that before binning, and Throw starts
    // the flight from its position.
    k.friesBasket->setTexture("T2_FFMachnF3.png");
    overlay_->stopAllActions();
    overlay_->setOpacity(0);
    k.friesDial.Leave();
    if (k.NoBurntFood) k.RaiseFailurePanel(kFriesBurntSpot, true, "No food should be burn");
}

void FriesLine::Give(int b, int serial) {
    Sprite* box = k_.friesBoxes[static_cast<std::size_t>(b)];
    Storage::AddTotalAchivement(4);
    // Incoming holds the slot during the flight: Fill skips it and its tap condition fails until
    // the callback marks it Empty.
    box->setTag(PlateState::Incoming);
    box->setVisible(false);
    Sprite* flying = Gen.GetSprite(&k_, 0.9f, "T2_FF2.png", box->getPosition(), 6);
    k_.HandOver(flying, serial, DishId::FrenchFries, 0.7f, [this, b] {
        Sprite* bx = k_.friesBoxes[static_cast<std::size_t>(b)];
        bx->setTag(PlateState::Empty);
        bx->setVisible(true);
        bx->setTexture("T2_FF1.png");
        // A waiting batch refills the box just served. The box must already be Empty here, or Fill
        // would pass over it. A batch still Cooking is left to the end of its dial.
        if (k_.friesMachine->getTag() == StationState::Ready) {
            Fill();
            k_.friesDial.Leave();
        }
    });
}

void FriesLine::TapMachine() {
    Truck2& k = k_;
    // Only Idle and Burnt react to a tap; Cooking and Ready fall through both tests.
    const int state = k.friesMachine->getTag();
    if (state == StationState::Idle && k.CanTouch(Truck2::FriesMachine)) {
        k.MakeFF();
        sound_ = k.PlaySoundHandle("T2_FFFrying.mp3", true);
        if (FriesLesson(k.level) && IS_HINT) k.NextStep(2);
        return;
    }
    // Throw hides the basket at once but the tag stays Burnt until the flight ends, so the
    // visibility test stops a second tap from binning the same fries.
    if (state == StationState::Burnt && k.friesBasket->isVisible() && k.CanTouch(Truck2::FriesMachine) &&
        k.binEnabled)
        k.CheckDelete(Truck2::BinFries, 0);
}

void FriesLine::TapBox(int b) {
    Truck2& k = k_;
    k.PlaySound("ServePick.mp3");
    const int serial = k.GetFoodCustomer(DishId::FrenchFries);
    // Serial 0 means there is no customer to serve; the box keeps its fries and only squashes.
    if (serial != 0) {
        k.GiveFFCustomer(b, serial);
        return;
    }
    Sprite* box = k.friesBoxes[static_cast<std::size_t>(b)];
    box->stopAllActions();
    box->setScale(0.9f);
    k.Squash(box, 0.7f, 1.1f, 0.9f);
}

// Burnt fries fly from the basket into the dustbin and the machine is free again.
bool FriesLine::Throw() {
    Truck2& k = k_;
    if (k.friesMachine->getTag() != StationState::Burnt) return false;
    // The start point is read before the basket is moved back to the machine's centre, so the copy
    // leaves from where the fries were seen.
    const Vec2 from = k.ToLayer(k.friesBasket, k.friesBasket->getCenter());
    burnSmoke_->stopSystem();
    oil_->stopSystem();
    k.friesBasket->stopAllActions();
    k.friesBasket->setVisible(false);
    k.friesBasket->setPosition(k.friesMachine->getCenter());
    overlay_->setOpacity(0);
    Sprite* copy = Gen.GetSprite(&k, 1.0f, "T2_FFMachnF3.png", from, 6);
    // The machine turns Idle only when the copy lands, so no new batch can start during the
    // flight.
    k.FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 0.5f,
                   [this] { k_.friesMachine->setTag(StationState::Idle); });
    return true;
}

void FriesLine::Silence() {
    k_.StopSound(sound_);
    sound_ = 0;
}

void FriesLine::ClearBurnt() {
    Truck2& k = k_;
    // Unlike Throw, this frees the machine immediately, with no flight to the dustbin; a machine
    // in another state is left untouched.
    if (k.friesMachine->getTag() != StationState::Burnt) return;
    k.friesBasket->stopAllActions();
    k.friesBasket->setVisible(false);
    k.friesBasket->setPosition(k.friesMachine->getCenter());
    overlay_->setOpacity(0);
    k.friesMachine->stopAllActions();
    burnSmoke_->stopSystem();
    k.friesMachine->setTag(StationState::Idle);
}

} // namespace truck2
