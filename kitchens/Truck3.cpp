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

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck3::CheckEmptyPan(int l) const {
    const Line& line = lines[static_cast<std::size_t>(l)];
    if (!line.unlocked) return 0;
    return FirstTagged(line.pans, line.panCount, StationState::Idle);
}

int Truck3::CheckEmptyBowl(int l) const {
    const Line& line = lines[static_cast<std::size_t>(l)];
    if (!line.unlocked) return 0;
    return FirstTagged(line.bowls, bowlCount, PlateState::Empty);
}

float Truck3::GetNdlMakingTime() const {
    return ApplianceMakingTime(1);
}

float Truck3::GetPstMakingTime() const {
    return ApplianceMakingTime(2);
}

float Truck3::GetSoupMakingTime() const {
    return ApplianceMakingTime(3);
}

float Truck3::GetCstMakingTime() const {
    return ApplianceMakingTime(4);
}

const char* Truck3::BowlFoodImage(int dish) {
    switch (dish) {
    case DishId::Noodles:
        return "T3_BwlNdl1.png";
    case DishId::VegNoodles:
        return "T3_BwlNdl2.png";
    case DishId::CheeseNoodles:
        return "T3_BwlNdl3.png";
    case DishId::VegCheeseNoodles:
        return "T3_BwlNdl4.png";
    case DishId::Pasta:
        return "T3_BwlPst1.png";
    case DishId::RedSaucePasta:
        return "T3_BwlPst2.png";
    case DishId::WhiteSaucePasta:
        return "T3_BwlPst3.png";
    case DishId::RedSauceCheesePasta:
        return "T3_BwlPst4.png";
    case DishId::WhiteSauceCheesePasta:
        return "T3_BwlPst5.png";
    default:
        return "";
    }
}

int Truck3::ToppedDish(int topping, int dish) {
    if (topping < 0 || topping >= ToppingCount) return 0;
    for (const ToppingRule& rule : kToppings[topping].rules) {
        if (rule.from != 0 && rule.from == dish) return rule.to;
    }
    return 0;
}

int Truck3::ToppingTarget(int topping) const {
    if (topping < 0 || topping >= ToppingCount) return 0;
    const Line& line = lines[static_cast<std::size_t>(kToppings[topping].line)];
    // All three bowls are looked at: one above the count never leaves the empty state.
    for (int j = 1; j <= 3; ++j) {
        if (ToppedDish(topping, line.bowls[static_cast<std::size_t>(j)].node->getTag()) != 0) return j;
    }
    return 0;
}

// ---- Pans ---------------------------------------------------------------------------------------------

void Truck3::ProcessPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    pan.cookSoundId = PlaySoundHandle("T2_Tikki.mp3");
    pan.steam->resetSystem();
    pan.node->setTag(StationState::Cooking);
    pan.dial.SetRed(false);

    const Vec2 c = pan.node->getCenter();
    pan.food->stopAllActions();
    pan.food->setTexture(layout.rawFood);
    pan.food->setVisible(true);
    pan.food->setScale(1.0f);
    pan.food->setPosition(c + Vec2(0.0f, 30.0f));
    pan.food->runAction(Sequence::create(JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1),
                                         ScaleTo::create(0.1f, 0.8f, 1.2f),
                                         EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f)));
    pan.cooked->stopAllActions();
    pan.cooked->setOpacity(0);
    for (Sprite* water : {pan.waterBack, pan.waterFront}) {
        water->stopAllActions();
        water->setOpacity(0);
        water->runAction(FadeIn::create(0.18f));
    }

    pan.dial.PopIn(false);
    const float t = l == Noodle ? GetNdlMakingTime() : GetPstMakingTime();
    pan.dial.timer->runAction(DelayedCall::create(0.3f, [this, l, i, t] {
        Pan& p = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
        for (Sprite* water : {p.waterBack, p.waterFront}) {
            water->runAction(
                Sequence::create(DelayTime::create(std::max(t - 2.0f, 0.0f)), FadeOut::create(2.0f)));
        }
        p.cooked->runAction(FadeIn::create(t));
        p.dial.timer->runAction(Sequence::create(
            ProgressFromTo::create(t, 100.0f, 0.0f), CallFunc::create([this, l, i] {
                Pan& q = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
                q.dial.back->runAction(Sequence::create(
                    EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this, l, i] {
                        const LineLayout& lay = kLines[l];
                        Pan& r = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
                        r.steam->stopSystem();
                        StopSound(r.cookSoundId);
                        r.cookSoundId = 0;
                        r.cooked->setOpacity(0);
                        r.food->setTexture(lay.cookedFood);
                        const bool taught = l == Noodle ? Noodles(level) : Pastas(level);
                        if (taught && IS_HINT) {
                            r.node->setTag(StationState::Ready);
                            Hint(0.0f, 3);
                        } else if (IS_NoBurn) {
                            r.node->setTag(StationState::Ready);
                        } else {
                            BurnPan(l, i);
                        }
                    })));
            })));
    }));
}

void Truck3::BurnPan(int l, int i) {
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    pan.node->setTag(StationState::Ready);
    pan.dial.SetRed(true);
    pan.dial.PopIn(false);
    pan.dial.timer->runAction(DelayedCall::create(0.3f, [this, l, i] {
        Pan& p = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
        p.dial.back->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f))));
        p.dial.timer->runAction(Sequence::create(
            ProgressFromTo::create(kBurnSeconds, 100.0f, 0.0f), CallFunc::create([this, l, i] {
                Pan& q = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
                q.dial.back->stopAllActions();
                q.dial.back->runAction(
                    Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)),
                                     CallFunc::create([this, l, i] { AfterBurnPan(l, i); })));
            })));
    }));
}

void Truck3::AfterBurnPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    if (pan.node->getTag() != StationState::Ready) return;
    pan.smoke->resetSystem();
    PlaySound("T2_FoodBurn.mp3");
    pan.node->setTag(StationState::Burnt);
    pan.food->setTexture(layout.burntFood);
    pan.dial.Stop();
    if (NoBurntFood)
        RaiseFailurePanel(pan.node->getPosition(), layout.burnPanelRight, "No food should be burn");
}

void Truck3::PutOnBowl(int l, int i, int j) {
    const LineLayout& layout = kLines[l];
    Line& line = lines[static_cast<std::size_t>(l)];
    Pan& pan = line.pans[static_cast<std::size_t>(i)];
    Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
    pan.food->setVisible(false);
    bowl.node->setTag(PlateState::Incoming);
    pan.dial.Leave();

    Sprite* copy = Gen.GetSprite(this, 1.0f, layout.cookedFood, ToLayer(pan.food, pan.food->getCenter()), 6);
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.3f, bowl.node->getPosition(), 120.0f, 1), ScaleTo::create(0.3f, 1.0f)),
        DelayTime::create(0.05f), CallFunc::create([this, l, i, j] {
            const LineLayout& lay = kLines[l];
            Line& ln = lines[static_cast<std::size_t>(l)];
            ln.pans[static_cast<std::size_t>(i)].node->setTag(StationState::Idle);
            Bowl& b = ln.bowls[static_cast<std::size_t>(j)];
            b.node->setTag(lay.plainDish);
            b.food->setTexture(lay.bowlFood);
            b.food->setVisible(true);
            b.node->stopAllActions();
            b.node->setScale(b.scale);
            Squash(b.node, b.scale - 0.2f, b.scale + 0.2f, b.scale);
        }),
        RemoveSelf::create()));
}

void Truck3::EmptyBurntStations() {
    for (Line& line : lines) {
        for (int i = 1; i <= line.panCount; ++i) {
            Pan& pan = line.pans[static_cast<std::size_t>(i)];
            if (pan.node->getTag() != StationState::Burnt) continue;
            pan.node->stopAllActions();
            pan.dial.Stop();
            pan.node->setTag(StationState::Idle);
            pan.food->setVisible(false);
            pan.smoke->stopSystem();
        }
    }
}

// ---- Toppings -----------------------------------------------------------------------------------------

void Truck3::ApplyTopping(int t, int j) {
    const ToppingLayout& layout = kToppings[t];
    Bowl& bowl = lines[static_cast<std::size_t>(layout.line)].bowls[static_cast<std::size_t>(j)];
    const int next = ToppedDish(t, bowl.node->getTag());
    if (next == 0) return;
    bowl.node->setTag(next);
    bowl.food->setTexture(BowlFoodImage(next));
    bowl.food->stopAllActions();
    bowl.food->setScale(1.0f);
    Squash(bowl.food, 0.8f, 1.2f, 1.0f);

    ToppingStation& topping = toppings[static_cast<std::size_t>(t)];
    const Vec2 c = topping.node->getCenter();
    if (t == Red || t == White) {
        Sprite* spoon = topping.pieces.front();
        spoon->stopAllActions();
        spoon->setPosition(kSpoonRest);
        spoon->setRotation(-45.0f);
        spoon->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.15f, Vec2(10.0f, 10.0f)), RotateTo::create(0.15f, -60.0f)),
            Spawn::create(MoveBy::create(0.15f, Vec2(-10.0f, -10.0f)), RotateTo::create(0.15f, -45.0f))));
        return;
    }
    for (std::size_t k = 0; k < topping.pieces.size(); ++k) {
        Sprite* piece = topping.pieces[k];
        piece->stopAllActions();
        piece->setPosition(t == Cheese ? kCheeseSlices[k] : c);
        const float wait =
            t == Cheese ? 0.1f + 0.05f * static_cast<float>(k) : 0.05f * static_cast<float>(k + 1);
        piece->runAction(Sequence::create(DelayTime::create(wait), JumpBy::create(0.2f, Vec2(), 8.0f, 1)));
    }
}

// ---- Machines -----------------------------------------------------------------------------------------

void Truck3::SoupMaking() {
    soup.Start([this] { return GetSoupMakingTime(); });
}

void Truck3::CustordMaking() {
    custard.Start([this] { return GetCstMakingTime(); },
                  [this] {
                      if (Teaches(level, kCustardSteps) && IS_HINT) Hint(0.0f, 3);
                  });
}

void Truck3::GiveMachineCustomer(BatchMachine& machine, int j, int serial) {
    const bool isSoup = &machine == &soup;
    Storage::AddTotalAchivement(isSoup ? 2 : 4);
    Sprite* bowl = machine.containers[static_cast<std::size_t>(j)];
    const Vec2 from = bowl->getPosition();
    machine.Take(j);
    Sprite* copy = Gen.GetSprite(this, 0.9f, machine.settings.fullImage, from, 6);
    HandOver(copy, serial, isSoup ? DishId::TomatoSoup : DishId::CustardApple, 0.7f,
             [this, &machine, j, isSoup] {
                 machine.Return(j);
                 if (isSoup && soup.IsIdle()) SoupMaking();
             });
}

void Truck3::GiveBowlCustomer(int l, int j, int serial) {
    const LineLayout& layout = kLines[l];
    Bowl& bowl = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
    Storage::AddTotalAchivement(layout.achievementRow);
    bowl.node->stopAllActions();
    bowl.node->setScale(bowl.scale);
    bowl.node->setVisible(false);
    const int dish = bowl.node->getTag();
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T3_MainBowl.png", bowl.node->getPosition(), 6);
    Gen.GetSprite(copy, 1.0f, BowlFoodImage(dish), copy->getCenter());
    HandOver(copy, serial, dish, 0.5f, [this, l, j] {
        Bowl& b = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
        b.node->setVisible(true);
        b.food->setVisible(false);
        b.node->setTag(PlateState::Empty);
    });
}

// ---- Dustbin ------------------------------------------------------------------------------------------

void Truck3::LidBlink() {
    dustbinLid->stopAllActions();
    dustbinLid->setVisible(false);
    dustbinLid->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
}

bool Truck3::ThrowBurntPan(int l, int index) {
    if (index < 1 || index > 3) return false;
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(index)];
    if (pan.node->getTag() != StationState::Burnt) return false;
    pan.food->setVisible(false);
    pan.smoke->stopSystem();
    Sprite* copy =
        Gen.GetSprite(this, 1.0f, kLines[l].burntFood, ToLayer(pan.food, pan.food->getCenter()), 6);
    FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 1.0f, [this, l, index] {
        LidBlink();
        lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(index)].node->setTag(
            StationState::Idle);
    });
    return true;
}

bool Truck3::ThrowBowl(int l, int index) {
    if (index < 1 || index > 3) return false;
    Bowl& bowl = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(index)];
    const int state = bowl.node->getTag();
    if (state == PlateState::Empty) return false;
    bowl.node->stopAllActions();
    bowl.node->setScale(bowl.scale);
    bowl.node->setVisible(false);
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T3_MainBowl.png", bowl.node->getPosition(), 6);
    const char* food = BowlFoodImage(state);
    Gen.GetSprite(copy, 1.0f, food[0] != '\0' ? food : kLines[l].bowlFood, copy->getCenter());
    FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 0.5f, [this, l, index] {
        LidBlink();
        Bowl& b = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(index)];
        b.node->setVisible(true);
        b.food->setVisible(false);
        b.node->setTag(PlateState::Empty);
    });
    return true;
}
