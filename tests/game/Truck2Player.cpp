/*
 * Plays the burger kitchen by choosing one touch at a time from what the Truck2 object shows at
 * that moment. During a lesson TutorialStep answers the awaited touch code; otherwise PlayStep
 * tries a list of actions and stops at the first that acts. Node tags are the shared state: a
 * plate's tag is both its state and the dish it holds, so the helpers at the top turn tags into
 * recipes, toppings and nodes to tap. No plan is stored between calls, so each step works out
 * again which plate serves which order.
 */
#include "tests/game/Truck2Player.h"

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

// The plate states a dish goes through, the bare bun first.
std::vector<int> Chain(int dish) {
    // Neighbouring entries are one action apart, and the last entry is the finished dish's own
    // tag. Anything not built on a plate gets an empty chain, in which no plate state can be
    // found.
    switch (dish) {
    case DishId::Burger:
        return {Truck2::kBurgerBun, 102};
    case DishId::CheeseBurger:
        return {Truck2::kBurgerBun, 102, 103};
    case DishId::TomatoBurger:
        return {Truck2::kBurgerBun, 102, 104};
    case DishId::CheeseTomatoBurger:
        // Cheese goes on before tomato here. A plate at 104, tomato only, is therefore not on the
        // way to this dish and will not be chosen for it.
        return {Truck2::kBurgerBun, 102, 103, 105};
    case DishId::Hotdog:
        return {Truck2::kHotdogBun, 112};
    case DishId::CabbageHotdog:
        return {Truck2::kHotdogBun, 112, 113};
    case DishId::Sauce1Hotdog:
        return {Truck2::kHotdogBun, 112, 114};
    case DishId::Sauce2Hotdog:
        return {Truck2::kHotdogBun, 112, 115};
    case DishId::CabbageSauce1Hotdog:
        return {Truck2::kHotdogBun, 112, 113, 116};
    case DishId::CabbageSauce2Hotdog:
        return {Truck2::kHotdogBun, 112, 113, 117};
    default:
        return {};
    }
}

bool OnLine(int dish, bool hotdog) {
    // Both ends count. A plate passes as soon as its tikki or sausage has landed, with or without
    // toppings.
    return hotdog ? dish >= 112 && dish <= 117 : dish >= 102 && dish <= 105;
}

// The topping that turns `from` into `to`, and the node the player taps for it.
int ToppingCode(int to) {
    // The target state alone decides: 104 is reached from 102 and 105 from 103, yet both steps add
    // tomato. The default takes 115 and 117, the second sauce.
    switch (to) {
    case 103:
        return Truck2::Cheese;
    case 104:
    case 105:
        return Truck2::Tomato;
    case 113:
        return Truck2::Cabbage;
    case 114:
    case 116:
        return Truck2::Sauce;
    default:
        return Truck2::Sauce + 100;
    }
}

// Translates a touch code into the kind that Truck2::ToppingRules is looked up by. Sauce + 100 has
// no case of its own and falls to the default.
int ToppingKind(int code) {
    switch (code) {
    case Truck2::Cheese:
        return Truck2::ToppingCheese;
    case Truck2::Tomato:
        return Truck2::ToppingTomato;
    case Truck2::Cabbage:
        return Truck2::ToppingCabbage;
    case Truck2::Sauce:
        return Truck2::ToppingSauce1;
    default:
        return Truck2::ToppingSauce2;
    }
}

// A locked topping gives null instead of its node, and the callers hand that on to TapOnce.
const engine::Node* ToppingNode(const Truck2& k, int code) {
    switch (code) {
    case Truck2::Cheese:
        return k.cheeseUnlocked ? k.cheesePlate : nullptr;
    case Truck2::Tomato:
        return k.tomatoUnlocked ? k.tomatoArea : nullptr;
    case Truck2::Cabbage:
        return k.cabbageUnlocked ? k.cabbageArea : nullptr;
    case Truck2::Sauce:
        return k.sauce1Unlocked ? k.sauce1 : nullptr;
    default:
        return k.sauce2Unlocked ? k.sauce2 : nullptr;
    }
}

bool OrderingWants(const Truck2& k, int dish) {
    return k.GetFoodCustomer(dish) != 0;
}

} // namespace

// Returns false when the awaited item is not there yet, for example while the tikki still cooks,
// or when the code has no case here.
bool BurgerPlayer::TutorialStep(Truck2& k) {
    switch (k.expectedTouchCode) {
    case Truck2::BurgerBuns:
        return TapOnce(k.burgerBunArea, "bbuns");
    case Truck2::TikkiTray:
        return TapOnce(k.tikkiTrayArea, "ttray");
    case Truck2::HotdogBuns:
        return TapOnce(k.hotdogBunArea, "hbuns");
    case Truck2::SausageTray:
        return TapOnce(k.sausageTrayArea, "stray");
    case Truck2::StoveTikki:
    case Truck2::SausagePan: {
        const bool hotdog = k.expectedTouchCode == Truck2::SausagePan;
        for (int s = 1; s <= 3; ++s) {
            const auto& st = (hotdog ? k.pans : k.stoves)[static_cast<std::size_t>(s)];
            // A stove keeps its Ready tag while its tikki flies to the plate, so the tag alone
            // does not prove there is something to take. Pans are tapped on their node, stoves on
            // the item lying on them.
            if (st.node->getTag() == StationState::Ready && st.item->isVisible())
                return TapOnce(hotdog ? static_cast<const engine::Node*>(st.node) : st.item, "station");
        }
        return false;
    }
    case Truck2::BurgerPlateCode:
    case Truck2::HotdogPlateCode: {
        const bool hotdog = k.expectedTouchCode == Truck2::HotdogPlateCode;
        for (int p = 1; p <= k.plateCount; ++p) {
            const auto& plate = (hotdog ? k.hotdogPlates : k.burgerPlates)[static_cast<std::size_t>(p)];
            if (OnLine(plate.node->getTag(), hotdog)) return TapOnce(plate.node, "plate");
        }
        return false;
    }
    case Truck2::Cheese:
    case Truck2::Tomato:
    case Truck2::Cabbage:
    case Truck2::Sauce:
        return TapOnce(ToppingNode(k, k.expectedTouchCode), "topping");
    case Truck2::FriesMachine:
        return TapOnce(k.friesArea, "fries");
    case Truck2::FriesBox:
        for (int b = 1; b <= k.boxCount; ++b) {
            if (k.friesBoxes[static_cast<std::size_t>(b)]->getTag() == PlateState::Full)
                return TapOnce(k.friesBoxes[static_cast<std::size_t>(b)], "box");
        }
        return false;
    case Truck2::CokeGlass:
        for (int m = 1; m <= k.glassCount; ++m) {
            const auto& machine = k.cokeMachines[static_cast<std::size_t>(m)];
            if (machine.glass->getTag() == PlateState::Full && machine.glass->isVisible())
                return TapOnce(machine.glass, "glass");
        }
        return false;
    case Truck2::CupcakeButton:
    case Truck2::AutoServeButton:
        // A booster only acts on a customer that shows its order.
        if (k.CheckCupCake() == 0) return false;
        return TapOnce(k.expectedTouchCode == Truck2::CupcakeButton ? k.hud.cupcakeButton
                                                                    : k.hud.autoServeButton,
                       "booster");
    default:
        return false;
    }
}

// Goes through burgers, hotdogs, fries and coke and stops at the first tap that succeeds.
bool BurgerPlayer::Serve(Truck2& k) {
    for (const bool hotdog : {false, true}) {
        for (int p = 1; p <= k.plateCount; ++p) {
            const auto& plate = (hotdog ? k.hotdogPlates : k.burgerPlates)[static_cast<std::size_t>(p)];
            const int dish = plate.node->getTag();
            // Only the tag counts, not what CookLine meant the plate for. A 102 on its way to
            // becoming a cheeseburger goes out at once if a customer wants a plain burger.
            if (plate.node->isVisible() && OnLine(dish, hotdog) && OrderingWants(k, dish) &&
                TapOnce(plate.node, (hotdog ? "hplate" : "bplate") + std::to_string(p)))
                return true;
        }
    }
    if (k.friesUnlocked && OrderingWants(k, DishId::FrenchFries)) {
        for (int b = 1; b <= k.boxCount; ++b) {
            const auto* box = k.friesBoxes[static_cast<std::size_t>(b)];
            if (box->getTag() == PlateState::Full && TapOnce(box, "box" + std::to_string(b))) return true;
        }
    }
    if (OrderingWants(k, DishId::Coke)) {
        for (int m = 1; m <= k.glassCount; ++m) {
            const auto& machine = k.cokeMachines[static_cast<std::size_t>(m)];
            if (machine.glass->getTag() == PlateState::Full && machine.glass->isVisible() &&
                TapOnce(machine.glass, "glass" + std::to_string(m)))
                return true;
        }
    }
    return false;
}

bool BurgerPlayer::ClearBurnt(Truck2& k) {
    // Throwing food away on such a level raises the failure panel, so burnt food is left where it
    // is.
    if (k.NoDustbin) return false;
    for (const bool hotdog : {false, true}) {
        for (int s = 1; s <= 3; ++s) {
            const auto& st = (hotdog ? k.pans : k.stoves)[static_cast<std::size_t>(s)];
            if (st.node->getTag() != StationState::Burnt || !st.item->isVisible()) continue;
            DoubleTap(hotdog ? static_cast<const engine::Node*>(st.node) : st.item, "station");
            return true;
        }
    }
    if (k.friesUnlocked && k.friesMachine->getTag() == StationState::Burnt && k.friesBasket->isVisible()) {
        DoubleTap(k.friesArea, "fries");
        return true;
    }
    return false;
}

// Makes at most one tap per call, work nearest to completion first: topping, cooked item onto a
// bun, new bun, new tikki or sausage, and last a discard.
bool BurgerPlayer::CookLine(Truck2& k, bool hotdog) {
    if (hotdog && !k.hotdogUnlocked) return false;
    const auto& plates = hotdog ? k.hotdogPlates : k.burgerPlates;
    const int bun = hotdog ? Truck2::kHotdogBun : Truck2::kBurgerBun;
    const int plain = hotdog ? DishId::Hotdog : DishId::Burger;
    const std::string prefix = hotdog ? "hplate" : "bplate";

    std::vector<int> wanted;
    for (int dish : WantedDishes(k)) {
        if (OnLine(dish, hotdog)) wanted.push_back(dish);
    }
    // Assign each wanted dish to the most advanced plate on its way.
    std::array<int, 4> target{};
    // Zero in target marks a plate as free. Slot 0 is unused because plates count from 1, so
    // plateCount must not exceed 3.
    int unassigned = 0;
    for (int dish : wanted) {
        const std::vector<int> chain = Chain(dish);
        int best = 0;
        int bestStep = -1;
        for (int p = 1; p <= k.plateCount; ++p) {
            if (target[static_cast<std::size_t>(p)] != 0) continue;
            int state = plates[static_cast<std::size_t>(p)].node->getTag();
            // A plate whose tikki or sausage is still in flight counts as the plain dish it is
            // about to hold, so no second plate is started for the same order.
            if (state == PlateState::Incoming) state = plain;
            const auto it = std::find(chain.begin(), chain.end(), state);
            if (it == chain.end()) continue;
            const int step = static_cast<int>(it - chain.begin());
            // Strictly greater, so a tie goes to the lower plate. For a cheeseburger with plates
            // at bun, 102 and 102 the steps are 0, 1 and 1, and plate 2 is taken.
            if (step > bestStep) {
                best = p;
                bestStep = step;
            }
        }
        if (best != 0)
            target[static_cast<std::size_t>(best)] = dish;
        else
            ++unassigned;
    }

    // Toppings onto our plates, when the topping would land on that plate.
    for (int p = 1; p <= k.plateCount; ++p) {
        const int dish = target[static_cast<std::size_t>(p)];
        const int state = plates[static_cast<std::size_t>(p)].node->getTag();
        // A bare bun needs its tikki or sausage before any topping, and a plate in flight has to
        // land first.
        if (dish == 0 || state == dish || state == bun || state == PlateState::Incoming) continue;
        const std::vector<int> chain = Chain(dish);
        const auto it = std::find(chain.begin(), chain.end(), state);
        if (it == chain.end() || it + 1 == chain.end()) continue;
        const int code = ToppingCode(*(it + 1));
        const int kind = ToppingKind(code);
        // The kitchen, not the player, picks the plate: the first one whose dish accepts the
        // topping. With plates 102 and 102 meant for a burger and a cheeseburger, cheese would
        // land on plate 1 and spoil the burger, so plate 2 waits until plate 1 is out of the way.
        const int lands = FirstAccepting(Truck2::ToppingRules(), kind, k.plateCount, [&plates](int i) {
            return plates[static_cast<std::size_t>(i)].node->getTag();
        });
        if (lands == p && TapOnce(ToppingNode(k, code), "topping" + std::to_string(code))) return true;
    }

    int buns = 0;
    int empty = 0;
    for (int p = 1; p <= k.plateCount; ++p) {
        const int state = plates[static_cast<std::size_t>(p)].node->getTag();
        if (state == bun) ++buns;
        if (state == PlateState::Empty && plates[static_cast<std::size_t>(p)].node->isVisible()) ++empty;
    }
    const auto& stations = hotdog ? k.pans : k.stoves;
    const int stationCount = hotdog ? k.panCount : k.stoveCount;
    int cooking = 0;
    for (int s = 1; s <= stationCount; ++s) {
        const auto& st = stations[static_cast<std::size_t>(s)];
        const int state = st.node->getTag();
        // Counts what can still fill a bun. A Ready station with a hidden item has already given
        // its food away.
        if (state == StationState::Cooking || (state == StationState::Ready && st.item->isVisible()))
            ++cooking;
        // Without a bare bun the cooked item stays on its station.
        if (state == StationState::Ready && st.item->isVisible() && buns > 0 &&
            TapOnce(hotdog ? static_cast<const engine::Node*>(st.node) : st.item,
                    "station" + std::to_string(s)))
            return true;
    }
    if (unassigned > 0 && empty > 0 && TapOnce(hotdog ? k.hotdogBunArea : k.burgerBunArea, prefix + "buns"))
        return true;
    // One for each bare bun plus one for each bun that can still be laid. With 1 bun, 2 unassigned
    // dishes and 1 empty plate that is 1 + min(2, 1) = 2, so one already cooking leaves one to
    // start.
    const int pattiesNeeded = buns + std::min(unassigned, empty);
    if (cooking < pattiesNeeded && (hotdog ? k.CheckEmptySausag() : k.CheckEmptyTikki()) != 0 &&
        TapOnce(hotdog ? k.sausageTrayArea : k.tikkiTrayArea, prefix + "tray"))
        return true;

    // Every plate taken while dishes wait for one: throw away a plate nobody will take.
    if (unassigned > 0 && empty == 0 && !k.NoDustbin) {
        for (int p = 1; p <= k.plateCount; ++p) {
            const auto& plate = plates[static_cast<std::size_t>(p)];
            const int state = plate.node->getTag();
            // Every chain of a line starts with the bun and the plain dish, so a waiting dish
            // would have claimed such a plate. What remains to discard is a wrongly topped one,
            // such as 104 when only a cheeseburger is wanted.
            if (target[static_cast<std::size_t>(p)] != 0 || state == PlateState::Empty ||
                state == PlateState::Incoming || !plate.node->isVisible())
                continue;
            if (DoubleTapOnce(plate.node, prefix + std::to_string(p))) return true;
        }
    }
    return false;
}

bool BurgerPlayer::Fries(Truck2& k) {
    // A batch started with every box full would wait in the machine and could burn, so an empty
    // box is required first.
    if (!k.friesUnlocked || k.friesMachine->getTag() != StationState::Idle || !k.CheckEmptyFF()) return false;
    int wanted = 0;
    for (int dish : WantedDishes(k)) {
        if (dish == DishId::FrenchFries) ++wanted;
    }
    for (int b = 1; b <= k.boxCount; ++b) {
        // Boxes being served count as well as full ones. The result may drop below zero, which the
        // final test treats as nothing to fry.
        if (k.friesBoxes[static_cast<std::size_t>(b)]->getTag() != PlateState::Empty) --wanted;
    }
    return wanted > 0 && TapOnce(k.friesArea, "fries");
}

// Serving comes first because it frees plates and boxes, then burnt food is cleared to free
// stations. Hotdogs get a turn only when the burger line has nothing to tap, and fries only when
// neither line has.
void BurgerPlayer::PlayStep(Truck2& k) {
    if (Serve(k)) return;
    if (ClearBurnt(k)) return;
    if (CookLine(k, false)) return;
    if (CookLine(k, true)) return;
    Fries(k);
}

} // namespace kitchentest
