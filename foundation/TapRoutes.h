#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <deque>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

// Where a touch lands: one table per screen, popup layer or kitchen, filled while its nodes are
// built, so the tap of a button is registered on the lines right after the button itself. From an
// image name, one search finds the node and, beside it, what its tap does.
//
// A table holds routes, a route holds groups, a group holds taps. A touch is tested against them in
// a fixed order, exactly as a hand-written chain of `if`s would test it:
//
//   for each route (ascending order) that is active:
//       for each group (ascending order) that is enabled:
//           for each tap (in the order registered):
//               skip it unless its `when` holds, its first target is live (when asked) and the point
//               hits it; otherwise run its `act`:
//                 Taken    -> the group is done (and the whole dispatch, when the group ends it);
//                 Declined -> the group is done, the next group is tested;
//                 Passed   -> the next tap of the same group is tested.
//       an active exclusive route is the last one tested.
//
// So a group is an `if / else if` chain (the first tap taken wins); separate groups are separate
// `if`s. A plain `act` (returning nothing) counts as Taken.
//
// Routes and groups carry an order number: `Slot(order)` gives the one at that number (made on first
// use), `Add()` appends after the highest. An owner names its order once, as an enum in its header,
// and registers each tap beside its node in any order of building while the test order stays fixed.
//
// Conditions: `when` / `enabled` / `active` must be pure (they are read lazily, in test order, and
// a condition later in the order sees what an earlier `act` changed, as sequential code would).
// Gates with side effects (a tutorial gate that consumes the awaited code, a double-tap clock) belong
// in `act`, which runs only after the hit, once per touch at most.
//
// Nodes are held by plain pointer: register only nodes that live as long as the table's owner (its
// own children), never a transient copy. A null target never hits. Dispatch changes no node and no
// table; an `act` may add taps (they are tested from the next touch on, or later in this one when
// they land after the current position), but nothing is ever removed.
//
// Usage, in a layer that owns `taps::Table touches` (order enums in the header):
//
//     close = MakeButton("Cmn_Close.png", {900, 700});
//     touches.Slot(PopupRoute).When([this] { return panel->getTag() == Open; })
//         .Slot(CloseGroup).Ending()
//         .On({close}, [this] { Press(close, [this] { Hide(); }); }).Live();
//     ...
//     bool OnTouchBegan(engine::Touch& touch) {
//         const engine::Vec2 local = convertToNodeSpace(touch.getLocation());
//         touches.Dispatch({touch.getLocation(), local});
//         return true;
//     }
namespace taps {

// The touch in the two spaces taps test against. The owner fills both exactly as its hand-written
// chain computed them (a layer point, a world point, or a round trip through the layer).
struct Point {
    engine::Vec2 world;
    engine::Vec2 local;
};

// How a target is hit when the tap has no `hit` of its own.
enum class Space {
    World, // press::Hits(target, point.world): the world point converted into the target's parent;
           // a target without a parent is never hit
    Local, // press::HitsInParent(target, point.local): the point is taken to be in the target's
           // parent space already (a kitchen's layer point against its station nodes)
};

// What a tap's `act` says about the touch.
enum class Result {
    Taken,    // handled: the rest of the group is skipped; an ending group ends the dispatch
    Declined, // not handled: the rest of the group is skipped, the next group is tested
    Passed,   // not handled: the next tap of the same group is tested
};

struct Tap {
    std::vector<const engine::Node*> targets; // a hit on any of them (an icon or its back)
    Space space = Space::World;
    bool needsLive = false;                // only while targets.front() has opacity 255
    std::function<bool()> when;            // pure condition, tested before the hit
    std::function<bool(const Point&)> hit; // replaces the box test of the targets
    std::function<Result()> act;           // runs after the hit; side-effect gates go here

    // Chainable setters for the fields above.
    Tap& When(std::function<bool()> condition);
    Tap& Live();
    Tap& Local();
    Tap& HitBy(std::function<bool(const Point&)> test);

    // Whether the point reaches this tap (when, live, hit), without running `act`.
    bool Reaches(const Point& point) const;
};

struct Group {
    std::function<bool()> enabled;
    bool endsDispatch = false;
    std::deque<Tap> taps; // a deque: a returned Tap& stays valid while more taps are added

    Group& When(std::function<bool()> condition);
    Group& Ending();

    // Appends a tap on `targets`; `act` returns nothing (= Taken) or a Result.
    template <class F> Tap& On(std::vector<const engine::Node*> targets, F act);

    // Runs the group against the point: Taken or Declined from the tap that said so, Passed when no
    // tap took the touch. Ignores `enabled` (the route tests it).
    Result Run(const Point& point) const;
};

struct Route {
    std::function<bool()> active;
    bool exclusive = false; // while active, no later route is tested
    std::map<int, Group> groups;

    Route& When(std::function<bool()> condition);
    Route& Exclusive();
    // The group at `order`, made empty on first use.
    Group& Slot(int order);
    // A new group after the highest order.
    Group& Add();
};

class Table {
public:
    // `owner`: the node whose touch handler dispatches into the table (tools list what can be
    // tapped by it); the table is known to Alive() for as long as it lives.
    explicit Table(const engine::Node* owner = nullptr);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const engine::Node* Owner() const { return owner; }
    // Every table alive now, in the order they were made.
    static std::vector<const Table*> Alive();

    // The route at `order`, made empty on first use.
    Route& Slot(int order);
    // A new route after the highest order.
    Route& Add();

    // Tests the touch against every route in order (see the top of this file). True when a tap took it.
    bool Dispatch(const Point& point) const;

    const std::map<int, Route>& Routes() const { return routes; }

private:
    const engine::Node* owner = nullptr;
    std::map<int, Route> routes;
};

template <class F> Tap& Group::On(std::vector<const engine::Node*> targets, F act) {
    Tap& tap = taps.emplace_back();
    tap.targets = std::move(targets);
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        tap.act = [act = std::move(act)]() mutable {
            act();
            return Result::Taken;
        };
    } else {
        static_assert(std::is_same_v<std::invoke_result_t<F&>, Result>,
                      "a tap's act returns void or taps::Result");
        tap.act = std::move(act);
    }
    return tap;
}

} // namespace taps
