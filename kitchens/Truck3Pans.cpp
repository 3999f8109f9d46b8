/*
 * Runs each pan through Idle, Cooking, Ready and possibly Burnt, with the state held in the tag of
 * the pan's node. The stages are chained by callbacks of actions on the dial: Cook leads to Simmer
 * and Done, and Done either leaves the food ready or starts Burn, which ends in AfterBurn.
 * Callbacks carry line and pan numbers and look the pan up again. A pan returns to Idle when its
 * food lands in a bowl or the dustbin, or through EmptyBurnt.
 */
#include "kitchens/Truck3Pans.h"
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"

#include <algorithm>

using namespace engine;
using namespace truck3;

namespace {

// Does no range check of its own: pans are numbered 1 to 3, and callers with an outside index,
// such as ThrowBurnt, must test it first.
Truck3::Pan& PanOf(Truck3& k, int l, int i) {
    return k.lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
}

} // namespace

// ---- Cooking --------------------------------------------------------------------------------------

void Truck3Pans::Cook(int l, int i) {
    const LineLayout& layout = kLines[l];
    Truck3::Pan& pan = PanOf(k, l, i);
    // The handle is kept because Done needs it to stop this pan's sound and not another's.
    pan.cookSoundId = k.PlaySoundHandle("T2_Tikki.mp3");
    pan.steam->resetSystem();
    pan.node->setTag(StationState::Cooking);
    pan.dial.SetRed(false);

    const Vec2 c = pan.node->getCenter();
    pan.food->stopAllActions();
    // The previous round left the cooked or burnt picture on this sprite.
    pan.food->setTexture(layout.rawFood);
    pan.food->setVisible(true);
    pan.food->setScale(1.0f);
    // Starts 30 above the centre and jumps by -30, so the food lands exactly on the centre before
    // it squashes and springs back.
    pan.food->setPosition(c + Vec2(0.0f, 30.0f));
    pan.food->runAction(Sequence::create(JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1),
                                         ScaleTo::create(0.1f, 0.8f, 1.2f),
                                         EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f)));
    // An old fade still running would fight the new opacity, so actions are stopped before the
    // value is set.
    pan.cooked->stopAllActions();
    pan.cooked->setOpacity(0);
    for (Sprite* water : {pan.waterBack, pan.waterFront}) {
        water->stopAllActions();
        water->setOpacity(0);
        water->runAction(FadeIn::create(0.18f));
    }

    pan.dial.PopIn(false);
    const float t = l == Truck3::Noodle ? k.GetNdlMakingTime() : k.GetPstMakingTime();
    // Waits for the dial to pop in. The delay runs on the dial's timer, which is registered as
    // pausable, so it stops with the game.
    pan.dial.timer->runAction(DelayedCall::create(0.3f, [this, l, i, t] { Simmer(l, i, t); }));
}

void Truck3Pans::Simmer(int l, int i, float t) {
    Truck3::Pan& p = PanOf(k, l, i);
    for (Sprite* water : {p.waterBack, p.waterFront}) {
        // The water fades during the last two seconds: with t = 5 it starts at 3 and ends at 5.
        // For t below 2 the clamp starts the fade at once, and it then outlasts the dial.
        water->runAction(
            Sequence::create(DelayTime::create(std::max(t - 2.0f, 0.0f)), FadeOut::create(2.0f)));
    }
    p.cooked->runAction(FadeIn::create(t));
    // Done comes after the 0.3 second pop-in, t on the dial and 0.2 seconds of shrinking, so t = 5
    // makes 5.5 seconds from Cook.
    p.dial.timer->runAction(Sequence::create(
        ProgressFromTo::create(t, 100.0f, 0.0f), CallFunc::create([this, l, i] {
            Truck3::Pan& q = PanOf(k, l, i);
            q.dial.back->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)),
                                                    CallFunc::create([this, l, i] { Done(l, i); })));
        })));
}

void Truck3Pans::Done(int l, int i) {
    const LineLayout& lay = kLines[l];
    Truck3::Pan& r = PanOf(k, l, i);
    r.steam->stopSystem();
    k.StopSound(r.cookSoundId);
    r.cookSoundId = 0;
    // The overlay goes out in the same step as the food sprite takes the cooked picture, so the
    // look does not jump.
    r.cooked->setOpacity(0);
    r.food->setTexture(lay.cookedFood);
    const bool taught = l == Truck3::Noodle ? Noodles(k.level) : Pastas(k.level);
    // The lesson is tested first, then the no-burn setting. In both cases the food stays ready
    // with no countdown; otherwise Burn sets the Ready tag itself.
    if (taught && IS_HINT) {
        r.node->setTag(StationState::Ready);
        k.Hint(0.0f, 3);
    } else if (IS_NoBurn) {
        r.node->setTag(StationState::Ready);
    } else {
        Burn(l, i);
    }
}

// ---- Burning --------------------------------------------------------------------------------------

void Truck3Pans::Burn(int l, int i) {
    Truck3::Pan& pan = PanOf(k, l, i);
    // Set before the dial appears, so the food can be taken during the whole countdown.
    pan.node->setTag(StationState::Ready);
    pan.dial.SetRed(true);
    pan.dial.PopIn(false);
    pan.dial.timer->runAction(DelayedCall::create(0.3f, [this, l, i] {
        Truck3::Pan& p = PanOf(k, l, i);
        p.dial.back->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f))));
        p.dial.timer->runAction(Sequence::create(
            ProgressFromTo::create(kBurnSeconds, 100.0f, 0.0f), CallFunc::create([this, l, i] {
                Truck3::Pan& q = PanOf(k, l, i);
                // The endless pulse must be stopped first, or it would keep scaling the dial
                // against the closing shrink.
                q.dial.back->stopAllActions();
                q.dial.back->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)),
                                                        CallFunc::create([this, l, i] { AfterBurn(l, i); })));
            })));
    }));
}

void Truck3Pans::AfterBurn(int l, int i) {
    const LineLayout& layout = kLines[l];
    Truck3::Pan& pan = PanOf(k, l, i);
    // Food that has already landed in a bowl has set the pan to Idle, and a countdown ending after
    // that must not burn it.
    if (pan.node->getTag() != StationState::Ready) return;
    pan.smoke->resetSystem();
    k.PlaySound("T2_FoodBurn.mp3");
    pan.node->setTag(StationState::Burnt);
    pan.food->setTexture(layout.burntFood);
    pan.dial.Stop();
    // Burnt food raises the failure panel only under this goal; otherwise the pan waits to be
    // cleared.
    if (k.NoBurntFood)
        k.RaiseFailurePanel(pan.node->getPosition(), layout.burnPanelRight, "No food should be burn");
}

void Truck3Pans::EmptyBurnt() {
    for (Truck3::Line& line : k.lines) {
        for (int i = 1; i <= line.panCount; ++i) {
            Truck3::Pan& pan = line.pans[static_cast<std::size_t>(i)];
            if (pan.node->getTag() != StationState::Burnt) continue;
            pan.node->stopAllActions();
            pan.dial.Stop();
            pan.node->setTag(StationState::Idle);
            // The burnt picture can stay on the hidden sprite because Cook sets the raw one again.
            pan.food->setVisible(false);
            pan.smoke->stopSystem();
        }
    }
}

bool Truck3Pans::ThrowBurnt(int l, int index) {
    if (index < 1 || index > 3) return false;
    Truck3::Pan& pan = PanOf(k, l, index);
    if (pan.node->getTag() != StationState::Burnt) return false;
    pan.food->setVisible(false);
    pan.smoke->stopSystem();
    Sprite* copy =
        Gen.GetSprite(&k, 1.0f, kLines[l].burntFood, k.ToLayer(pan.food, pan.food->getCenter()), 6);
    // The tag stays Burnt until the copy lands, so the pan is not idle while its food is still
    // flying.
    k.FlyToDustbin(copy, Truck3::kDustbinTarget, 0.3f, 120.0f, 1.0f, [this, l, index] {
        k.LidBlink();
        PanOf(k, l, index).node->setTag(StationState::Idle);
    });
    return true;
}

// ---- Into a bowl ----------------------------------------------------------------------------------

void Truck3Pans::PutOnBowl(int l, int i, int j) {
    const LineLayout& layout = kLines[l];
    Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
    Truck3::Pan& pan = line.pans[static_cast<std::size_t>(i)];
    Truck3::Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
    // Hiding the food also closes the pan to taps through Hit, although its tag stays Ready until
    // the copy lands.
    pan.food->setVisible(false);
    // Claims the bowl for the flight, so it no longer counts as empty.
    bowl.node->setTag(PlateState::Incoming);
    pan.dial.Leave();

    Sprite* copy = Gen.GetSprite(&k, 1.0f, layout.cookedFood, k.ToLayer(pan.food, pan.food->getCenter()), 6);
    // The landing step runs after 0.35 seconds; the copy removes itself last, once pan and bowl
    // are updated.
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.3f, bowl.node->getPosition(), 120.0f, 1), ScaleTo::create(0.3f, 1.0f)),
        DelayTime::create(0.05f), CallFunc::create([this, l, i, j] {
            const LineLayout& lay = kLines[l];
            Truck3::Line& ln = k.lines[static_cast<std::size_t>(l)];
            ln.pans[static_cast<std::size_t>(i)].node->setTag(StationState::Idle);
            Truck3::Bowl& b = ln.bowls[static_cast<std::size_t>(j)];
            // From here the bowl can be served or topped, since the tag is now a dish number.
            b.node->setTag(lay.plainDish);
            b.food->setTexture(lay.bowlFood);
            b.food->setVisible(true);
            b.node->stopAllActions();
            b.node->setScale(b.scale);
            // Squashes around the bowl's own size: a scale of 0.8 would go through 0.6 and 1.0 and
            // back to 0.8.
            k.Squash(b.node, b.scale - 0.2f, b.scale + 0.2f, b.scale);
        }),
        RemoveSelf::create()));
}

// ---- Taps -----------------------------------------------------------------------------------------

void Truck3Pans::TapSupply(int l) {
    const LineLayout& layout = kLines[l];
    const int i = k.CheckEmptyPan(l);
    if (i == 0) {
        k.PlaySound("T2_wrongtap.mp3");
        k.noSpaceSign->setPosition(layout.noSpaceAt);
        k.ShowBriefly(k.noSpaceSign, 0.3f);
        return;
    }
    if (layout.supplyTapSound) k.PlaySound("BreadTap.mp3");
    Cook(l, i);
    // Step 2 follows the supply tap, step 3 comes from Done, and the lesson's afterPan follows the
    // move into a bowl.
    if (IS_HINT && (l == Truck3::Noodle ? Noodles(k.level) : Pastas(k.level))) k.Hint(0.0f, 2);
}

taps::Result Truck3Pans::TapPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    if (!k.CanTouch(layout.panCode)) return taps::Result::Passed;
    const int state = PanOf(k, l, i).node->getTag();
    if (state == StationState::Burnt) {
        k.PlaySound("BreadTap.mp3");
        k.CheckDelete(layout.burntKind, i);
    } else if (state == StationState::Ready) {
        // With no free bowl nothing happens and the food stays in the pan, but the tap is still
        // taken, as it is while cooking.
        const int j = k.CheckEmptyBowl(l);
        if (j != 0) {
            k.PlaySound("BreadTap.mp3");
            PutOnBowl(l, i, j);
            if (IS_HINT) {
                const Lesson* lesson = LessonOf(k.level);
                // An afterPan of 0 means the lesson has no step at this point.
                if (lesson != nullptr && lesson->afterPan != 0) k.Hint(0.3f, lesson->afterPan);
            }
        }
    }
    return taps::Result::Taken;
}

// The food's bounding box is in the pan node's space, so the layer point goes through world space
// into that space before the test.
bool Truck3Pans::Hit(int l, int i, const Vec2& p) const {
    const Truck3::Pan& pan = k.lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    return pan.food->isVisible() &&
           pan.food->getBoundingBox().containsPoint(pan.node->convertToNodeSpace(k.convertToWorldSpace(p)));
}
