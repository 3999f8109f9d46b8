/*
 * Plays the Truck1 kitchen by tapping its nodes, deciding afresh at each step from what the
 * kitchen shows. State is read from tags: a station's or plate's node carries its state, and a
 * plate's toast carries the dish, with 0 for none. PlayStep tries to serve, then to clear, then to
 * cook, and stops at the first that acts. TutorialStep stands apart and follows the touch code the
 * kitchen expects. Plates, glasses and machines are numbered from 1 up to their count.
 */
#include "tests/game/ScriptedPlayer.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Customer.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "screens/PopupManager.h"

#include <algorithm>
#include <vector>

namespace kitchentest {
namespace {

// The dishes a bread dish is made through, plain toast first.
std::vector<int> Chain(int dish) {
    // Each number is the dish on the plate after one more step. GreenChutneySaladBread gives 1, 2,
    // 6: toast, then chutney makes 2, then salad makes 6. A dish not made from bread gives an
    // empty list, which Cook skips.
    switch (dish) {
    case DishId::Bread:
        return {1};
    case DishId::GreenChutneyBread:
        return {1, 2};
    case DishId::ChocolateJamBread:
        return {1, 3};
    case DishId::PineappleJamBread:
        return {1, 4};
    case DishId::SaladBread:
        return {1, 5};
    case DishId::GreenChutneySaladBread:
        return {1, 2, 6};
    case DishId::ChocolateJamFruitBread:
        return {1, 3, 7};
    case DishId::PineappleJamFruitBread:
        return {1, 4, 8};
    default:
        return {};
    }
}

// The topping kind that turns a dish into `next`.
int ToppingFor(int next) {
    // One topping can lead to two dishes, depending on what it lands on: salad makes 5 from plain
    // toast and 6 from chutney bread. Dish 1 falls to the default, since toast comes from a
    // machine and not from a topping.
    switch (next) {
    case 2:
        return Truck1::ToppingChutney;
    case 3:
        return Truck1::ToppingChocolate;
    case 4:
        return Truck1::ToppingPineapple;
    case 5:
    case 6:
        return Truck1::ToppingSalad;
    case 7:
    case 8:
        return Truck1::ToppingFruits;
    default:
        return 0;
    }
}

// True if a customer who is ordering now still has an unserved slot with this dish. At most the
// first two slots are read, even when dishCount is larger.
bool OrderingWants(const Truck1& k, int dish) {
    for (std::size_t i = 0; i < k.customers.size(); ++i) {
        const Customer* c = k.customers[i];
        if (!c->isOrdering) continue;
        for (int s = 0; s < std::min(c->dishCount, 2); ++s) {
            if (c->orderDishes[static_cast<std::size_t>(s)] == dish &&
                !c->dishServed[static_cast<std::size_t>(s)])
                return true;
        }
    }
    return false;
}

} // namespace

// Returns true when it has tapped something. False also covers the case where the expected plate,
// glass or burnt machine is not there yet, so the step can be tried again later.
bool ScriptedPlayer::TutorialStep(Truck1& k) {
    const int code = k.expectedTouchCode;
    switch (code) {
    case Truck1::BreadTable:
        return TapOnce(k.breadTapArea, "bread");
    case Truck1::StrawberryBowl:
        return TapOnce(k.strawberryBowl, "bowl");
    case Truck1::GreenChutney:
    case Truck1::ChocolateJam:
    case Truck1::PineappleJam:
    case Truck1::Salad:
    case Truck1::Fruits:
        // These touch codes lie two above the index of their topping, so code 3 would read
        // toppings[1].
        return TapOnce(k.toppings[static_cast<std::size_t>(code - 2)].node, "topping");
    case Truck1::PlateCode:
        for (int p = 1; p <= k.plateCount; ++p) {
            const auto& plate = k.plates[static_cast<std::size_t>(p)];
            if (plate.node->getTag() == PlateState::Full && plate.toast->getTag() != 0)
                return TapOnce(plate.node, "plate" + std::to_string(p));
        }
        return false;
    case Truck1::GlassCode:
        for (int g = 1; g <= k.glassCount; ++g) {
            const auto& glass = k.glasses[static_cast<std::size_t>(g)];
            if (glass.node->getTag() == PlateState::Full && glass.node->isVisible())
                return TapOnce(glass.tapArea, "glass" + std::to_string(g));
        }
        return false;
    case Truck1::BurntMachine:
        for (int m = 1; m <= k.machineCount; ++m) {
            const auto& machine = k.machines[static_cast<std::size_t>(m)];
            if (machine.node->getTag() == StationState::Burnt) {
                DoubleTap(machine.node, "machine" + std::to_string(m));
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

// A tap that TapOnce turns down does not end the search; the next matching plate or glass is
// tried. Glasses must also be visible, as the Full tag alone is not enough.
bool ScriptedPlayer::Serve(Truck1& k) {
    for (int p = 1; p <= k.plateCount; ++p) {
        const auto& plate = k.plates[static_cast<std::size_t>(p)];
        const int dish = plate.toast->getTag();
        if (plate.node->getTag() == PlateState::Full && dish != 0 && OrderingWants(k, dish)) {
            if (TapOnce(plate.node, "plate" + std::to_string(p))) return true;
        }
    }
    for (int g = 1; g <= k.glassCount; ++g) {
        const auto& glass = k.glasses[static_cast<std::size_t>(g)];
        if (glass.node->getTag() == PlateState::Full && glass.node->isVisible() &&
            OrderingWants(k, DishId::StrawberryJuice)) {
            if (TapOnce(glass.tapArea, "glass" + std::to_string(g))) return true;
        }
    }
    return false;
}

// Burnt machines go first, and a plate is thrown away only when none is empty. Without a usable
// bin nothing can be cleared, so the step is left to Cook.
bool ScriptedPlayer::ClearBlocked(Truck1& k) {
    if (!k.binEnabled || k.NoDustbin) return false;
    for (int m = 1; m <= k.machineCount; ++m) {
        const auto& machine = k.machines[static_cast<std::size_t>(m)];
        if (machine.node->getTag() == StationState::Burnt) {
            DoubleTap(machine.node, "machine" + std::to_string(m));
            return true;
        }
    }
    if (k.GetEmptyPlate() != 0) return false;
    // Every plate is taken: throw away one whose dish no customer can use.
    const std::vector<int> wanted = WantedDishes(k);
    for (int p = 1; p <= k.plateCount; ++p) {
        const auto& plate = k.plates[static_cast<std::size_t>(p)];
        const int dish = plate.toast->getTag();
        if (plate.node->getTag() != PlateState::Full || dish == 0) continue;
        // Chain is passed along so that half-made dishes count as useful: a plate with dish 3 is
        // kept while ChocolateJamFruitBread, made through 1, 3, 7, is wanted.
        if (!AnyChainHas(wanted, dish, Chain) && DoubleTapOnce(plate.node, "plate" + std::to_string(p)))
            return true;
    }
    return false;
}

// Counts what is ready or under way, sets it against the wanted dishes, then makes at most one
// tap, trying toppings, then juice, then bread. Stopping after one tap means the next choice is
// made from fresh counts.
bool ScriptedPlayer::Cook(Truck1& k) {
    std::map<int, int> supply;
    int breadInProgress = 0;
    int platesInUse = 0;
    for (int p = 1; p <= k.plateCount; ++p) {
        const auto& plate = k.plates[static_cast<std::size_t>(p)];
        const int state = plate.node->getTag();
        if (state == PlateState::Full && plate.toast->getTag() != 0) {
            ++supply[plate.toast->getTag()];
            ++platesInUse;
        } else if (state == PlateState::Incoming) {
            ++breadInProgress;
            ++platesInUse;
        } else if (state == PlateState::Full) {
            ++platesInUse; // its dish is on the way to a customer
        }
    }
    int machinesBusy = 0;
    for (int m = 1; m <= k.machineCount; ++m) {
        const int state = k.machines[static_cast<std::size_t>(m)].node->getTag();
        if (state == StationState::Cooking || state == StationState::Ready) {
            ++breadInProgress;
            ++machinesBusy;
        }
    }
    int juice = 0;
    int emptyGlasses = 0;
    for (int g = 1; g <= k.glassCount; ++g) {
        const auto& glass = k.glasses[static_cast<std::size_t>(g)];
        if (glass.node->getTag() == PlateState::Full && glass.node->isVisible()) ++juice;
        if (glass.node->getTag() == PlateState::Empty) ++emptyGlasses;
    }
    const bool juiceRunning = k.juiceMachine->getTag() != 0;
    // A running juice machine is counted as filling the empty glasses: one full and two empty make
    // 3, so three juice orders ask for no further tap.
    if (juiceRunning) juice += emptyGlasses;

    bool wantJuice = false;
    bool wantBread = false;
    std::vector<Advance> advances;
    for (int dish : WantedDishes(k)) {
        if (dish == DishId::StrawberryJuice) {
            if (juice > 0)
                --juice;
            else
                wantJuice = true;
            continue;
        }
        const std::vector<int> chain = Chain(dish);
        if (chain.empty() || TakeFromSupply(supply, chain, advances)) continue;
        // Each toast under way covers one unmet dish. With one in progress and two dishes unmet,
        // the second sets wantBread.
        if (breadInProgress > 0)
            --breadInProgress;
        else
            wantBread = true;
    }

    for (const Advance& advance : advances) {
        const int kind = ToppingFor(advance.to);
        const auto& topping = k.toppings[static_cast<std::size_t>(kind)];
        if (!topping.unlocked) continue;
        // The topping lands on the first plate that takes it: only tap when that is our plate.
        int target = 0;
        for (int p = 1; p <= k.plateCount; ++p) {
            const auto& plate = k.plates[static_cast<std::size_t>(p)];
            if (plate.node->getTag() == PlateState::Full &&
                Truck1::ToppedDish(kind, plate.toast->getTag()) != 0) {
                target = plate.toast->getTag();
                break;
            }
        }
        // Suppose salad is meant for plain toast, 1 to 5, but an earlier plate holds 2. The salad
        // would land there and make 6, so target is 2, the test fails and nothing is tapped.
        if (target == advance.from && TapOnce(topping.node, "topping" + std::to_string(kind))) return true;
    }
    if (wantJuice && !juiceRunning && emptyGlasses > 0 && TapOnce(k.strawberryBowl, "bowl")) return true;
    // Bread on a machine will need a plate, so busy machines count against the plates too. With
    // three plates, one in use and two machines busy, no more bread is started.
    if (wantBread && k.GetEmptyBreadMachine() != 0 && machinesBusy + platesInUse < k.plateCount &&
        TapOnce(k.breadTapArea, "bread"))
        return true;
    return false;
}

void ScriptedPlayer::PlayStep(Truck1& k) {
    if (Serve(k)) return;
    if (ClearBlocked(k)) return;
    Cook(k);
}

} // namespace kitchentest
