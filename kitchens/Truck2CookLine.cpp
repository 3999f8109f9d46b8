// The burger kitchen's cook lines: tikkis on the stoves, sausages in the pans.
#include "kitchens/Truck2CookLine.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck2Layout.h"

using namespace engine;

namespace truck2 {

namespace {

// Both cook lines share one class, and this is where the flag picks the pans or the stoves.
// Stations are numbered 1 to 3 with entry 0 unused, and callers must stay in that range.
Truck2::CookStation& StationOf(Truck2& k, bool hotdog, int s) {
    return (hotdog ? k.pans : k.stoves)[static_cast<std::size_t>(s)];
}

} // namespace

void CookLine::Build() {
    // The flag is set when the kitchen constructs the line, so each of its two CookLine objects
    // builds one kind of station.
    if (hotdog_)
        BuildPans();
    else
        BuildStoves();
}

// The tikki tray and the three stoves on their base.
void CookLine::BuildStoves() {
    Truck2& k = k_;
    tray_ = Gen.GetSprite(&k, 1.0f, "T2_TikkiBPlate.png", kTikkiTrayPos, 5);
    // Four tikkis lie at x 50, 75, 100 and 125. They are children of the tray, which is how
    // TapTray finds them when it makes the pieces hop.
    for (int i = 0; i < 4; ++i)
        Gen.GetSprite(tray_, 1.0f, "T2_TikkiBPlateTk.png", Vec2(50.0f + 25.0f * static_cast<float>(i), 60.0f),
                      1);
    // The area sprite has to exist before the tap is registered, because the registration takes
    // its pointer.
    AddTapArea(k, TikkiTrayArea);
    k.Stations(Truck2::TikkiTrayTap)
        .On({k.tikkiTrayArea},
            [this] {
                if (k_.CanTouch(Truck2::TikkiTray)) TapTray();
            })
        .Local();
    stoveBase_ = Gen.GetSprite(&k, 1.0f, "T2_TikkiPlate.png", kStoveBasePos, 5);
    for (int s = 1; s <= 3; ++s) BuildStove(s);
}

// Stove `s`: its base, lid and placeholder, the tikki, the dial and the particles, and its tap.
void CookLine::BuildStove(int s) {
    Truck2& k = k_;
    Truck2::CookStation& stove = k.stoves[static_cast<std::size_t>(s)];
    stove.scale = kRowScale[s];
    const Vec2 spot = kTikkiSpot[s];
    // Steps of 2 leave room for each tikki one level above its stove. Stove 2's tikki at 7 still
    // lies behind stove 1 at 8.
    const int z = 10 - 2 * s; // stove 1 in front
    stove.node = Gen.GetSprite(stoveBase_, stove.scale, Numbered("T2_TikkiStoveB%d.png", s), spot, z);
    stove.node->setTag(StationState::Idle);
    Gen.GetSprite(stoveBase_, stove.scale, Numbered("T2_TikkiStoveU%d.png", s), spot, z);
    stove.placeholder = Gen.GetSprite(stoveBase_, stove.scale, Numbered("T2_TikkiStoveL%d.png", s), spot, z);
    // Stoves beyond the count show their placeholder. With a count of 1, that is stoves 2 and 3.
    stove.placeholder->setVisible(s > k.stoveCount);
    stove.item = Gen.GetSprite(stoveBase_, stove.scale, "T2_StoveTikki1.png", spot, z + 1);
    stove.item->setVisible(false);
    // The overlay is a child of the item, so it follows the drop and the squash without actions of
    // its own.
    stove.overlay = Gen.GetSprite(stove.item, 1.0f, "T2_StoveTikki1.png", stove.item->getCenter(), 1);
    stove.overlay->setOpacity(0);
    // The dial sits on the kitchen layer and not on the stove base, so the spot is converted
    // before the offset is added.
    const Vec2 layerSpot = k.ToLayer(stoveBase_, spot);
    stove.dial.Build(&k, layerSpot + kStoveDialOffset, 7);
    stove.fire = Particles(stoveBase_, "T2_TkFire.plist", spot, z);
    stove.sizzle = Particles(stoveBase_, "T2_TikkiPar.plist", spot, z + 1);
    stove.burn = Particles(stoveBase_, "T2_TikkiBurn.plist", spot, z + 1);
    Sprite* item = stove.item;
    k.Stations(Truck2::StovesTap)
        .On({item},
            [this, s] {
                // A tap counts only while the tikki is visible, so an empty stove does not react.
                if (k_.CanTouch(Truck2::StoveTikki)) TapStation(s);
            })
        .When([item] { return item->isVisible(); })
        .HitBy([layer = &k, item](const taps::Point& at) {
            return press::Hits(item, layer->convertToWorldSpace(at.local));
        });
    // The dial's timer carries the cooking time and the overlay the matching fade. Both are
    // registered so that a pause holds them together; otherwise the picture and the dial would
    // drift apart.
    k.RegisterPausable(stove.dial.back);
    k.RegisterPausable(stove.dial.timer);
    k.RegisterPausable(stove.overlay);
}

// The sausage tray, the sausage stove and its three pans; the hotdog buns show with the line.
void CookLine::BuildPans() {
    Truck2& k = k_;
    tray_ = Gen.GetSprite(&k, 1.0f, "T2_SsgTray.png", kSausageTrayPos, 5);
    for (int i = 0; i < 6; ++i)
        Gen.GetSprite(tray_, 1.0f, "T2_BTraySsg.png", Vec2(45.0f + 18.0f * static_cast<float>(i), 55.0f), 1);
    Gen.GetSprite(tray_, 1.0f, "T2_SsgTrayC.png", kSausageTrayCoverAt, 2);
    AddTapArea(k, SausageTrayArea);
    k.Stations(Truck2::SausageTrayTap)
        .When([this] { return k_.hotdogUnlocked; })
        .On({k.sausageTrayArea},
            [this] {
                if (k_.CanTouch(Truck2::SausageTray)) TapTray();
            })
        .Local();
    k.Stations(Truck2::PansTap).When([this] { return k_.hotdogUnlocked; });
    Sprite* sausageStove = Gen.GetSprite(&k, 1.0f, "T2_SsgStove.png", kSausageStovePos, 4);
    for (int s = 1; s <= 3; ++s) BuildPan(s, sausageStove);
    // The hotdog buns must already exist here. BuildStations therefore builds the plates part
    // before the pan line.
    k.hotdogBuns[0]->setVisible(k.hotdogUnlocked);
    k.hotdogBuns[1]->setVisible(k.hotdogUnlocked);
    tray_->setVisible(k.hotdogUnlocked);
}

// Pan `s` over its burner of the sausage stove: oil, sausage, dial and particles, and its tap.
void CookLine::BuildPan(int s, Sprite* sausageStove) {
    Truck2& k = k_;
    Truck2::CookStation& pan = k.pans[static_cast<std::size_t>(s)];
    pan.scale = 1.0f;
    // Pan positions are given on the layer, while the burner and placeholder are children of the
    // stove sprite, so the point goes through world space into the stove's own coordinates.
    const Vec2 inStove = sausageStove->convertToNodeSpace(k.convertToWorldSpace(kPanPos[s]));
    Gen.GetSprite(sausageStove, 1.0f, "T2_SsgStoveOn.png", inStove, 1);
    pan.placeholder = Gen.GetSprite(sausageStove, 1.0f, "T2_SsgStoveL.png", inStove, 2);
    // A pan is in use only when hotdogs are unlocked and its number is within the count. Otherwise
    // the placeholder covers its burner and the pan stays hidden.
    const bool used = k.hotdogUnlocked && s <= k.panCount;
    pan.placeholder->setVisible(!used);
    pan.node = Gen.GetSprite(&k, 0.98f, "T2_SasgPan.png", kPanPos[s], 5);
    pan.node->setTag(StationState::Idle);
    pan.node->setVisible(used);
    // The oil starts at scale 0 and spreads when a sausage drops in. Every way of emptying a pan
    // shrinks it to 0 again.
    pan.oil = Gen.GetSprite(pan.node, 0.0f, "T2_SasgPanO.png", pan.node->getCenter(), 1);
    pan.item = Gen.GetSprite(pan.node, 1.0f, "T2_SasgPanS1.png", kPanItemAt, 2);
    pan.item->setVisible(false);
    pan.overlay = Gen.GetSprite(pan.item, 1.0f, "T2_SasgPanS2.png", pan.item->getCenter(), 1);
    pan.overlay->setOpacity(0);
    pan.dial.Build(&k, kPanPos[s] + kPanDialOffset, 7);
    pan.fire = Particles(pan.node, "T2_SsgOil_Particle.plist", kPanItemAt);
    pan.sizzle = Particles(pan.node, "T2_SasgPar.plist", kPanItemAt);
    pan.burn = Particles(pan.node, "T2_SasgBurn.plist", kPanItemAt);
    k.Stations(Truck2::PansTap)
        .On({pan.node},
            [this, s] {
                if (k_.CanTouch(Truck2::SausagePan)) TapStation(s);
            })
        .Local()
        .When([node = pan.node, item = pan.item] { return node->isVisible() && item->isVisible(); });
    k.RegisterPausable(pan.dial.back);
    k.RegisterPausable(pan.dial.timer);
    k.RegisterPausable(pan.overlay);
}

void CookLine::Start(int s) {
    const bool hotdog = hotdog_;
    Truck2::CookStation& st = StationOf(k_, hotdog, s);
    st.sound = k_.PlaySoundHandle(hotdog ? "T2_Sausages.mp3" : "T2_Tikki.mp3");
    st.sizzle->resetSystem();
    // The Cooking tag takes the station out of the search for an idle one, so the next tray tap
    // goes to another station.
    st.node->setTag(StationState::Cooking);
    st.fire->resetSystem();
    st.dial.SetRed(false);

    const char* raw = hotdog ? "T2_SasgPanS1.png" : "T2_StoveTikki1.png";
    const char* cooked = hotdog ? "T2_SasgPanS2.png" : "T2_StoveTikki2.png";
    st.item->stopAllActions();
    st.item->setTexture(raw);
    st.item->setScale(st.scale);
    // An earlier run leaves the overlay hidden with the cooked picture at full opacity. It goes
    // back to raw and transparent here, so the new item does not look cooked from the start.
    st.overlay->stopAllActions();
    st.overlay->setTexture(raw);
    st.overlay->setOpacity(0);
    st.overlay->setVisible(true);
    // The drop comes after the resets above, because stopAllActions on the item would cancel the
    // drop's own actions.
    Drop(s);

    const float making = hotdog ? k_.GetSausageMakingTime() : k_.GetTikkiMakingTime();
    st.dial.PopIn(false);
    // The countdown waits 0.3 seconds while the dial pops in. Then the fade to the cooked picture
    // and the dial's run from 100 to 0 take the same time. With a making time of 5 seconds, Ready
    // is called about 5.3 seconds after the start.
    st.dial.timer->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this, s, cooked, making] {
            Truck2::CookStation& c = StationOf(k_, hotdog_, s);
            c.overlay->setTexture(cooked);
            c.overlay->runAction(FadeIn::create(making));
        }),
        ProgressFromTo::create(making, 100.0f, 0.0f), CallFunc::create([this, s] { Ready(s); })));
}

// The raw item drops from above onto the stove or into the pan (whose oil spreads) and settles.
void CookLine::Drop(int s) {
    const bool hotdog = hotdog_;
    Truck2::CookStation& st = StationOf(k_, hotdog, s);
    const Vec2 spot = hotdog ? kPanItemAt : kTikkiSpot[s];
    // The item starts 30 units above its spot and the jump moves it down by 30, so it lands
    // exactly on the spot.
    st.item->setPosition(spot + Vec2(0.0f, 30.0f));
    st.item->setVisible(true);
    const float base = st.scale;
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.4f, 1.0f));
        // After landing, the sausage wobbles without end. Code that burns or removes it must stop
        // its actions and set the scale back to 1, or the wobble would go on in the next picture.
        st.item->runAction(Sequence::create(
            JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1), ScaleTo::create(0.1f, 0.8f, 1.2f),
            EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f),
            RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 1.02f, 0.98f),
                                                   ScaleTo::create(0.2f, 0.98f, 1.02f),
                                                   ScaleTo::create(0.2f, 1.0f)))));
    } else {
        // The squash is measured from the stove's own scale, which differs by row. A base of 0.9
        // becomes 0.7 wide and 1.1 high, then springs back to 0.9. Nothing repeats, so a tikki
        // needs no stopping later.
        st.item->runAction(Sequence::create(JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1),
                                            ScaleTo::create(0.1f, base - 0.2f, base + 0.2f),
                                            EaseElasticOut::create(ScaleTo::create(0.2f, base), 0.3f)));
    }
}

bool CookLine::HoldsInTutorial() const {
    // While this holds, Ready starts no burn countdown, so the food waits for a player who is
    // still learning the step.
    return IS_HINT && k_.LineTutorial(hotdog_);
}

void CookLine::Ready(int s) {
    Truck2::CookStation& st = StationOf(k_, hotdog_, s);
    st.dial.back->stopAllActions();
    // The dial shrinks for 0.2 seconds before the state changes. The tag is still Cooking during
    // that time, so a tap cannot yet take the item.
    st.dial.back->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this, s] {
                             Truck2::CookStation& c = StationOf(k_, hotdog_, s);
                             // The item takes on the cooked picture as the overlay goes, so the
                             // change is not visible. From here on, the item's own texture shows
                             // its state.
                             c.overlay->setVisible(false);
                             c.item->setTexture(hotdog_ ? "T2_SasgPanS2.png" : "T2_StoveTikki2.png");
                             k_.StopSound(c.sound);
                             c.sound = 0;
                             if (HoldsInTutorial()) {
                                 c.node->setTag(StationState::Ready);
                                 k_.NextStep(4);
                             } else if (IS_NoBurn) {
                                 c.node->setTag(StationState::Ready);
                             } else {
                                 BurnCountdown(s);
                             }
                         })));
}

// The Ready tag is set here as well as the timer, so the kitchen's BurnTikki and BurnSausage also
// make the item ready when called on their own. The item can be plated while the countdown runs.
void CookLine::BurnCountdown(int s) {
    Truck2::CookStation& st = StationOf(k_, hotdog_, s);
    st.node->setTag(StationState::Ready);
    st.dial.BurnCountdown(false, 0.3f, kBurnSeconds, true, [this, s] { AfterBurn(s); });
}

void CookLine::AfterBurn(int s) {
    const bool hotdog = hotdog_;
    Truck2::CookStation& st = StationOf(k_, hotdog, s);
    st.sizzle->stopSystem();
    st.burn->resetSystem();
    k_.PlaySound("T2_FoodBurn.mp3");
    // This tag changes what a tap does: TapStation now offers the item to the dustbin instead of a
    // plate, and the station stays occupied until it is emptied.
    st.node->setTag(StationState::Burnt);
    if (hotdog) {
        // Only the sausage has an endless wobble to stop. Its scale is reset because the wobble
        // may end at any size between 0.98 and 1.02.
        st.item->stopAllActions();
        st.item->setScale(1.0f);
    }
    st.item->setTexture(hotdog ? "T2_SasgPanS3.png" : "T2_StoveTikki3.png");
    st.fire->stopSystem();
    st.dial.Stop();
    // On levels that forbid burnt food, the first burnt item raises the failure panel, placed at
    // the item's position on the layer.
    if (k_.NoBurntFood) {
        k_.RaiseFailurePanel(k_.ToLayer(st.item, st.item->getCenter()), !hotdog, "No food should be burn");
    }
}

void CookLine::ToPlate(int s, int p) {
    if (hotdog_)
        SausageToPlate(s, p);
    else
        TikkiToPlate(s, p);
}

void CookLine::TikkiToPlate(int s, int p) {
    Truck2& k = k_;
    Truck2::CookStation& st = k.stoves[static_cast<std::size_t>(s)];
    Truck2::LinePlate& plate = k.burgerPlates[static_cast<std::size_t>(p)];
    const Vec2 from = k.ToLayer(st.item, st.item->getCenter());
    st.sizzle->stopSystem();
    // Hiding the item also switches off its tap, since the handler requires a visible item. The
    // tag is still Ready during the flight, so this is what prevents a second send.
    st.item->setVisible(false);
    // Incoming reserves the plate. CheckBPlate no longer finds it, so another tikki sent during
    // the flight gets a different plate.
    plate.node->setTag(PlateState::Incoming);
    st.fire->stopSystem();
    st.dial.Leave();
    Sprite* flying = Gen.GetSprite(&k, st.scale, "T2_StoveTikki2.png", from, 6);
    const Vec2 to = k.ToLayer(plate.food, plate.food->getCenter());
    // The flight takes 0.3 seconds plus a pause of 0.05. Only then does the stove become Idle and
    // the plate a Burger, so the stove cannot take a new tikki before the old one has landed. The
    // flying copy removes itself last.
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, to, 120.0f, 1), ScaleTo::create(0.3f, 0.7f)),
                         DelayTime::create(0.05f), CallFunc::create([this, s, p] {
                             k_.stoves[static_cast<std::size_t>(s)].node->setTag(StationState::Idle);
                             k_.plates.SetDish(false, p, DishId::Burger);
                         }),
                         RemoveSelf::create()));
}

void CookLine::SausageToPlate(int s, int p) {
    Truck2& k = k_;
    Truck2::CookStation& pan = k.pans[static_cast<std::size_t>(s)];
    Truck2::LinePlate& plate = k.hotdogPlates[static_cast<std::size_t>(p)];
    const Vec2 from = k.ToLayer(pan.item, pan.item->getCenter());
    // The bun plate is reserved before the flight, as for the tikki, so two sausages cannot head
    // for the same hotdog.
    plate.node->setTag(PlateState::Incoming);
    pan.sizzle->stopSystem();
    pan.oil->stopAllActions();
    pan.oil->runAction(ScaleTo::create(0.1f, 0.0f));
    // The endless wobble is stopped and the scale restored, so the hidden sausage is at its normal
    // size for the next run.
    pan.item->stopAllActions();
    pan.item->setVisible(false);
    pan.item->setScale(1.0f);
    pan.fire->stopSystem();
    pan.dial.Leave();
    Sprite* flying = Gen.GetSprite(&k, 1.2f, "T2_SasgPanS2.png", from, 6);
    const Vec2 to = k.ToLayer(plate.food, plate.food->getCenter());
    // The pan is freed and the plate becomes a Hotdog only after landing, about 0.35 seconds
    // later. The stations are looked up again by number at that point.
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, to, 120.0f, 1), ScaleTo::create(0.3f, 1.0f)),
                         DelayTime::create(0.05f), CallFunc::create([this, s, p] {
                             k_.pans[static_cast<std::size_t>(s)].node->setTag(StationState::Idle);
                             k_.plates.SetDish(true, p, DishId::Hotdog);
                         }),
                         RemoveSelf::create()));
}

void CookLine::TapTray() {
    const bool hotdog = hotdog_;
    Truck2& k = k_;
    const int station = hotdog ? k.CheckEmptySausag() : k.CheckEmptyTikki();
    if (station == 0) {
        k.PlaySound("T2_wrongtap.mp3");
        // Both lines share one sign, so it is moved to the tapped tray each time: entry 0 for
        // tikkis, entry 1 for sausages.
        k.noSpace->setPosition(kTrayNoSpaceAt[hotdog ? 1 : 0]);
        k.ShowBriefly(k.noSpace, 0.3f);
    } else {
        k.PlaySound("BreadTap.mp3");
        // Every child of the tray hops, which for the sausages includes the tray's cover.
        for (Node* piece : tray_->getChildren()) {
            k.Hop(piece, 0.0f, 6.0f, 0.2f);
        }
        if (hotdog)
            k.ProcessSasg(station);
        else
            k.ProcessTikki(station);
    }
    if (k.LineTutorial(hotdog)) k.NextStep(3);
}

void CookLine::TapStation(int s) {
    const bool hotdog = hotdog_;
    Truck2& k = k_;
    k.PlaySound("BreadTap.mp3");
    // A Cooking station matches neither branch below, so tapping it has no effect beyond the sound
    // and, during a hint, the lesson step.
    const int state = StationOf(k, hotdog, s).node->getTag();
    if (state == StationState::Burnt) {
        if (k.binEnabled) k.CheckDelete(hotdog ? Truck2::BinSausage : Truck2::BinTikki, s);
    } else if (state == StationState::Ready) {
        // A ready item needs a plate with a bare bun. If there is none the result is 0, and the
        // item stays where it is and may still burn.
        const int plate = hotdog ? k.CheckSPlate() : k.CheckBPlate();
        if (plate != 0) {
            if (hotdog)
                k.PutSausgOnPlate(s, plate);
            else
                k.PutTikkiOnPlate(s, plate);
        }
    }
    if (!IS_HINT) return;
    // The lookup gives null when the level has no lesson for this line, and then no step follows.
    if (const LineLesson* lesson = LineLessonOf(k.level, hotdog)) k.NextStep(lesson->afterStationTap);
}

// A burnt tikki or sausage flies into the dustbin and its stove or pan is free again.
bool CookLine::Throw(int index) {
    const bool hotdog = hotdog_;
    Truck2& k = k_;
    const int count = hotdog ? k.panCount : k.stoveCount;
    // The range test comes before StationOf, which does not check its index. False tells the
    // dustbin that nothing was thrown, as does a station that is not burnt.
    if (index < 1 || index > count) return false;
    Truck2::CookStation& st = StationOf(k, hotdog, index);
    if (st.node->getTag() != StationState::Burnt) return false;
    const Vec2 from = k.ToLayer(st.item, st.item->getCenter());
    // A pan also has its oil to shrink and a wobble scale to reset. The stove needs neither.
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.1f, 0.0f));
        st.item->stopAllActions();
        st.item->setScale(1.0f);
        st.fire->stopSystem();
    }
    st.item->setVisible(false);
    st.burn->stopSystem();
    Sprite* copy = Gen.GetSprite(&k, 1.0f, hotdog ? "T2_SasgPanS3.png" : "T2_StoveTikki3.png", from, 6);
    // The copy makes the flight while the original is already hidden. The station becomes Idle
    // only in the callback, so a tray tap cannot fill it before then.
    k.FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 0.8f,
                   [this, index] { StationOf(k_, hotdog_, index).node->setTag(StationState::Idle); });
    return true;
}

// This empties a station at once, without the flight that Throw shows. The tag becomes Idle
// immediately, so the station can be used again straight away.
void CookLine::Clear(int s) {
    Truck2::CookStation& st = StationOf(k_, hotdog_, s);
    st.node->stopAllActions();
    st.dial.Stop();
    // Stopping the dial is followed by scale 0, the same hidden size that Ready shrinks it to.
    st.dial.back->setScale(0.0f);
    st.node->setTag(StationState::Idle);
    st.item->stopAllActions();
    st.item->setVisible(false);
    st.burn->stopSystem();
    if (hotdog_) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.1f, 0.0f));
    }
}

void CookLine::ClearBurnt() {
    const int count = hotdog_ ? k_.panCount : k_.stoveCount;
    for (int s = 1; s <= count; ++s) {
        // Only burnt stations are cleared. Items that are still cooking or ready keep their state
        // and their timers.
        if (StationOf(k_, hotdog_, s).node->getTag() == StationState::Burnt) Clear(s);
    }
}

} // namespace truck2
