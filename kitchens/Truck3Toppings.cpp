/*
 * Turns a dish in a bowl into its topped version by looking up the bowl's tag in the rules of
 * kToppings. Tap finds a bowl through Target, then Apply changes tag and picture and starts the
 * station's animation. Throughout, 0 means no dish or no bowl.
 */
#include "kitchens/Truck3Toppings.h"
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"

using namespace engine;
using namespace truck3;

int Truck3Toppings::ToppedDish(int topping, int dish) {
    if (topping < 0 || topping >= Truck3::ToppingCount) return 0;
    for (const ToppingRule& rule : kToppings[topping].rules) {
        // A rule with from 0 is an unused slot; without the first test, dish 0 would match it.
        if (rule.from != 0 && rule.from == dish) return rule.to;
    }
    return 0;
}

int Truck3Toppings::Target(int topping) const {
    if (topping < 0 || topping >= Truck3::ToppingCount) return 0;
    const Truck3::Line& line = k.lines[static_cast<std::size_t>(kToppings[topping].line)];
    // All three bowls are looked at: one above the count never leaves the empty state.
    for (int j = 1; j <= 3; ++j) {
        // The lowest number wins: if bowls 2 and 3 both fit, 2 is topped.
        if (ToppedDish(topping, line.bowls[static_cast<std::size_t>(j)].node->getTag()) != 0) return j;
    }
    return 0;
}

void Truck3Toppings::Apply(int t, int j) {
    const ToppingLayout& layout = kToppings[t];
    Truck3::Bowl& bowl = k.lines[static_cast<std::size_t>(layout.line)].bowls[static_cast<std::size_t>(j)];
    const int next = ToppedDish(t, bowl.node->getTag());
    if (next == 0) return;
    // The new dish number is what customers and further toppings are matched against from now on.
    bowl.node->setTag(next);
    bowl.food->setTexture(Truck3::BowlFoodImage(next));
    bowl.food->stopAllActions();
    bowl.food->setScale(1.0f);
    k.Squash(bowl.food, 0.8f, 1.2f, 1.0f);
    Animate(t);
}

void Truck3Toppings::Animate(int t) {
    Truck3::ToppingStation& topping = k.toppings[static_cast<std::size_t>(t)];
    const Vec2 c = topping.node->getCenter();
    if (t == Truck3::Red || t == Truck3::White) {
        Sprite* spoon = topping.pieces.front();
        // The moves are relative, so an interrupted run must be put back to rest first or the
        // spoon would drift. The two moves of 10 cancel out.
        spoon->stopAllActions();
        spoon->setPosition(kSpoonRest);
        spoon->setRotation(-45.0f);
        spoon->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.15f, Vec2(10.0f, 10.0f)), RotateTo::create(0.15f, -60.0f)),
            Spawn::create(MoveBy::create(0.15f, Vec2(-10.0f, -10.0f)), RotateTo::create(0.15f, -45.0f))));
        return;
    }
    for (std::size_t n = 0; n < topping.pieces.size(); ++n) {
        Sprite* piece = topping.pieces[n];
        piece->stopAllActions();
        piece->setPosition(t == Truck3::Cheese ? kCheeseSlices[n] : c);
        // Pieces hop one after another: cheese slices start at 0.1, 0.15 and so on, other pieces
        // at 0.05, 0.1 and so on, so the seventh vegetable starts at 0.35.
        const float wait =
            t == Truck3::Cheese ? 0.1f + 0.05f * static_cast<float>(n) : 0.05f * static_cast<float>(n + 1);
        piece->runAction(Sequence::create(DelayTime::create(wait), JumpBy::create(0.2f, Vec2(), 8.0f, 1)));
    }
}

void Truck3Toppings::Tap(int t) {
    const ToppingLayout& layout = kToppings[t];
    const int j = Target(t);
    if (j == 0) {
        k.PlaySound("T2_wrongtap.mp3");
        k.blockSign->setPosition(k.toppings[static_cast<std::size_t>(t)].node->getPosition());
        k.ShowBriefly(k.blockSign, 0.3f);
        return;
    }
    k.PlaySound(layout.sound);
    Apply(t, j);
    if (!IS_HINT) return;
    const Lesson* lesson = LessonOf(k.level);
    // Red sauce takes its next step from the lesson; other toppings, or a level without a lesson,
    // go to step 4.
    k.Hint(0.3f, t == Truck3::Red && lesson != nullptr ? lesson->afterRedSauce : 4);
}
