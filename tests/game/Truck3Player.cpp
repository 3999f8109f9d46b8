/*
 * Plays the truck 3 kitchen by reading node tags and tapping what they call for. A normal step
 * tries serving, then clearing, then cooking, and stops at the first that acts. Cooking counts the
 * food at hand afresh on each call, sets it against the wanted dishes and picks one tap from the
 * difference. Tutorial steps take a separate path that follows the touch code the kitchen expects
 * next.
 */
#include "tests/game/Truck3Player.h"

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

bool OrderingWants(const Truck3& k, int dish) {
    return k.GetFoodCustomer(dish) != 0;
}

// Relies on id order: noodle dishes lie below DishId::Pasta, pasta dishes at or above it. Soup and
// custard have no line, and Cook drops them before it asks.
int LineOf(int dish) {
    return dish >= DishId::Pasta ? Truck3::PastaLine : Truck3::Noodle;
}

// The topping that turns `from` into `to`; -1 when none does.
int ToppingFor(int from, int to) {
    for (int t = 0; t < Truck3::ToppingCount; ++t) {
        if (Truck3::ToppedDish(t, from) == to) return t;
    }
    return -1;
}

} // namespace

// Lists the bowl states a dish passes through, plain base first and finished dish last, each one
// topping after the previous. The route is fixed: vegetable cheese noodles go 301, 302, 304, so a
// bowl at 303 is no step towards them. Dishes not made in a bowl, such as soup, give an empty
// chain.
std::vector<int> Truck3Player::Chain(int dish) {
    switch (dish) {
    case DishId::Noodles:
        return {301};
    case DishId::VegNoodles:
        return {301, 302};
    case DishId::CheeseNoodles:
        return {301, 303};
    case DishId::VegCheeseNoodles:
        return {301, 302, 304};
    case DishId::Pasta:
        return {311};
    case DishId::RedSaucePasta:
        return {311, 312};
    case DishId::WhiteSaucePasta:
        return {311, 313};
    case DishId::RedSauceCheesePasta:
        return {311, 312, 314};
    case DishId::WhiteSauceCheesePasta:
        return {311, 313, 315};
    default:
        return {};
    }
}

// Returns false when the expected target is not ready, so the same code can be tried again on a
// later call.
bool Truck3Player::TutorialStep(Truck3& k) {
    const int code = k.expectedTouchCode;
    auto line = [&k](int l) -> Truck3::Line& { return k.lines[static_cast<std::size_t>(l)]; };
    switch (code) {
    case Truck3::NoodleSupply:
        return TapOnce(line(Truck3::Noodle).supply, "supply0");
    case Truck3::PastaSupply:
        return TapOnce(line(Truck3::PastaLine).supply, "supply1");
    case Truck3::NoodlePan:
    case Truck3::PastaPan: {
        const int l = code == Truck3::NoodlePan ? Truck3::Noodle : Truck3::PastaLine;
        // Pans, bowls and machine containers are counted from 1 up to and including their count,
        // which leaves 0 free to mean "none" in results such as ToppingTarget.
        for (int i = 1; i <= line(l).panCount; ++i) {
            const Truck3::Pan& pan = line(l).pans[static_cast<std::size_t>(i)];
            if (pan.node->getTag() == StationState::Ready && pan.food->isVisible())
                return TapOnce(pan.food, "pan" + std::to_string(l) + std::to_string(i));
        }
        return false;
    }
    case Truck3::NoodleBowl:
    case Truck3::PastaBowl: {
        const int l = code == Truck3::NoodleBowl ? Truck3::Noodle : Truck3::PastaLine;
        for (int j = 1; j <= k.bowlCount; ++j) {
            const Truck3::Bowl& bowl = line(l).bowls[static_cast<std::size_t>(j)];
            // A bowl's tag holds either a plate state or the id of the dish in it; ids start above
            // 300.
            if (bowl.node->getTag() > 300 && bowl.node->isVisible())
                return TapOnce(bowl.node, "bowl" + std::to_string(l) + std::to_string(j));
        }
        return false;
    }
    case Truck3::SoupBowl:
    case Truck3::CustardBowl: {
        BatchMachine& machine = code == Truck3::SoupBowl ? k.soup : k.custard;
        for (int j = 1; j <= machine.count; ++j) {
            if (machine.containers[static_cast<std::size_t>(j)]->getTag() == PlateState::Full)
                return TapOnce(machine.containers[static_cast<std::size_t>(j)],
                               "machine" + std::to_string(code));
        }
        return false;
    }
    case Truck3::CustardMaker:
        return TapOnce(k.custard.machine, "custardMaker");
    case Truck3::Vegetables:
        // The target is checked first, so the topping is not tapped while no bowl can take it.
        return k.ToppingTarget(Truck3::Veg) != 0 && TapOnce(k.toppings[Truck3::Veg].node, "topping");
    case Truck3::NoodleCheese:
        return k.ToppingTarget(Truck3::Cheese) != 0 && TapOnce(k.toppings[Truck3::Cheese].node, "topping");
    case Truck3::RedSauce:
        return k.ToppingTarget(Truck3::Red) != 0 && TapOnce(k.toppings[Truck3::Red].node, "topping");
    case Truck3::WhiteSauce:
        return k.ToppingTarget(Truck3::White) != 0 && TapOnce(k.toppings[Truck3::White].node, "topping");
    case Truck3::PastaCheese:
        return k.ToppingTarget(Truck3::PastaChs) != 0 &&
               TapOnce(k.toppings[Truck3::PastaChs].node, "topping");
    default:
        return false;
    }
}

// Taps the first finished item that a customer wants: noodle bowls, pasta bowls, soup, then
// custard. If a tap is not accepted, the search goes on to the next candidate.
bool Truck3Player::Serve(Truck3& k) {
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
        if (!line.unlocked) continue;
        for (int j = 1; j <= k.bowlCount; ++j) {
            const Truck3::Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
            const int dish = bowl.node->getTag();
            // The tap stands last in the condition because it acts; the tests before it must all
            // hold first.
            if (dish > 300 && bowl.node->isVisible() && OrderingWants(k, dish) &&
                TapOnce(bowl.node, "bowl" + std::to_string(l) + std::to_string(j)))
                return true;
        }
    }
    for (BatchMachine* machine : {&k.soup, &k.custard}) {
        if (machine == &k.custard && !k.custardUnlocked) continue;
        const int dish = machine == &k.soup ? DishId::TomatoSoup : DishId::CustardApple;
        if (!OrderingWants(k, dish)) continue;
        for (int j = 1; j <= machine->count; ++j) {
            const engine::Sprite* bowl = machine->containers[static_cast<std::size_t>(j)];
            if (bowl->getTag() == PlateState::Full &&
                TapOnce(bowl, "machine" + std::to_string(dish) + std::to_string(j)))
                return true;
        }
    }
    return false;
}

// Frees pans and bowls that would hold up cooking, one per call. Burnt pans come before unwanted
// bowls, and without a dustbin nothing can be thrown away.
bool Truck3Player::ClearBlocked(Truck3& k) {
    if (k.NoDustbin) return false;
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
        for (int i = 1; i <= line.panCount && line.unlocked; ++i) {
            const Truck3::Pan& pan = line.pans[static_cast<std::size_t>(i)];
            if (pan.node->getTag() == StationState::Burnt && pan.food->isVisible()) {
                DoubleTap(pan.food, "pan" + std::to_string(l) + std::to_string(i));
                return true;
            }
        }
    }
    // A line whose bowls are all taken: throw away one whose dish no customer can use.
    const std::vector<int> wanted = WantedDishes(k);
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
        if (!line.unlocked || k.CheckEmptyBowl(l) != 0) continue;
        for (int j = 1; j <= k.bowlCount; ++j) {
            const Truck3::Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
            const int dish = bowl.node->getTag();
            // A half-made dish is kept while it lies on the chain of a wanted one: with only
            // vegetable cheese noodles wanted, 302 stays but 303 may go.
            if (dish <= 300 || !bowl.node->isVisible() || AnyChainHas(wanted, dish, Chain)) continue;
            if (DoubleTapOnce(bowl.node, "bowl" + std::to_string(l) + std::to_string(j))) return true;
        }
    }
    return false;
}

// Works in three stages: count the stock, let each wanted dish claim from it, then make one tap.
// The taps are tried in order: ready pans, toppings, custard, new base.
bool Truck3Player::Cook(Truck3& k) {
    // What stands in the bowls, and what is on its way (pans cooking or ready, food flying in).
    std::map<int, int> supply;
    std::array<int, 2> baseInProgress{};
    std::array<int, 2> bowlsInUse{};
    std::array<int, 2> pansBusy{};
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
        if (!line.unlocked) continue;
        const auto li = static_cast<std::size_t>(l);
        for (int j = 1; j <= k.bowlCount; ++j) {
            const Truck3::Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
            const int state = bowl.node->getTag();
            if (state == PlateState::Empty) continue;
            // Incoming bowls count as taken too, since food is already on its way to them.
            ++bowlsInUse[li];
            if (state == PlateState::Incoming)
                ++baseInProgress[li];
            else if (bowl.node->isVisible())
                ++supply[state];
        }
        for (int i = 1; i <= line.panCount; ++i) {
            const Truck3::Pan& pan = line.pans[static_cast<std::size_t>(i)];
            const int state = pan.node->getTag();
            // Burnt food is left out, as it can no longer become a dish.
            if ((state == StationState::Cooking || state == StationState::Ready) && pan.food->isVisible()) {
                ++baseInProgress[li];
                ++pansBusy[li];
            }
        }
    }
    int soupReady = 0;
    int custardReady = 0;
    int custardEmpty = 0;
    for (int j = 1; j <= k.soup.count; ++j)
        if (k.soup.containers[static_cast<std::size_t>(j)]->getTag() == PlateState::Full) ++soupReady;
    for (int j = 1; j <= k.custard.count; ++j) {
        const int state = k.custard.containers[static_cast<std::size_t>(j)]->getTag();
        if (state == PlateState::Full) ++custardReady;
        if (state == PlateState::Empty) ++custardEmpty;
    }
    // A running machine is taken to fill its empty containers, so with one full and two empty,
    // three custards count as covered and no further batch is asked for.
    if (!k.custard.IsIdle()) custardReady += custardEmpty;
    (void)soupReady;

    std::vector<Advance> advances;
    std::array<bool, 2> wantBase{};
    bool wantCustard = false;
    for (int dish : WantedDishes(k)) {
        if (dish == DishId::CustardApple) {
            if (custardReady > 0)
                --custardReady;
            else
                wantCustard = true;
            continue;
        }
        const std::vector<int> chain = Chain(dish);
        // Soup has an empty chain and needs no cooking here. A dish matched from the supply needs
        // no new base, only the toppings noted in advances.
        if (chain.empty() || TakeFromSupply(supply, chain, advances)) continue;
        const auto li = static_cast<std::size_t>(LineOf(dish));
        // Each base under way covers one dish: with two noodle dishes unmatched and one pan
        // cooking, the first claims the pan and the second asks for a new base.
        if (baseInProgress[li] > 0)
            --baseInProgress[li];
        else
            wantBase[li] = true;
    }

    // Ready pans first: their food waits to burn.
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
        // Without an empty bowl the pan's food has nowhere to go.
        if (!line.unlocked || k.CheckEmptyBowl(l) == 0) continue;
        for (int i = 1; i <= line.panCount; ++i) {
            const Truck3::Pan& pan = line.pans[static_cast<std::size_t>(i)];
            if (pan.node->getTag() == StationState::Ready && pan.food->isVisible() &&
                TapOnce(pan.food, "pan" + std::to_string(l) + std::to_string(i)))
                return true;
        }
    }
    for (const Advance& advance : advances) {
        const int t = ToppingFor(advance.from, advance.to);
        if (t < 0 || !k.toppings[static_cast<std::size_t>(t)].unlocked) continue;
        // The kitchen, not the player, picks the bowl a topping lands in. The tap is made only if
        // that bowl holds the dish to be advanced; otherwise the topping would go onto another
        // one.
        const int target = k.ToppingTarget(t);
        if (target == 0) continue;
        const int l = LineOf(advance.from);
        if (k.lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(target)].node->getTag() !=
            advance.from)
            continue;
        if (TapOnce(k.toppings[static_cast<std::size_t>(t)].node, "topping" + std::to_string(t))) return true;
    }
    if (wantCustard && k.custardUnlocked && k.custard.IsIdle() && custardEmpty > 0 &&
        TapOnce(k.custard.machine, "custardMaker"))
        return true;
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        const auto li = static_cast<std::size_t>(l);
        const Truck3::Line& line = k.lines[li];
        if (!wantBase[li] || !line.unlocked || k.CheckEmptyPan(l) == 0) continue;
        // Keeps a bowl free for each base being cooked. With three bowls, two in use and one pan
        // busy make 3, so no new base is started.
        if (pansBusy[li] + bowlsInUse[li] >= k.bowlCount) continue;
        if (TapOnce(line.supply, "supply" + std::to_string(l))) return true;
    }
    return false;
}

// Cook runs only when nothing could be served or cleared, so it does not plan around a dish that
// could leave its bowl now.
void Truck3Player::PlayStep(Truck3& k) {
    if (Serve(k)) return;
    if (ClearBlocked(k)) return;
    Cook(k);
}

} // namespace kitchentest
