/*
 * Sends a touch point through ordered routes, their groups and the taps inside them, until
 * something takes it or the routes run out. Setters return their own object so that a table can be
 * built as a chain of calls. Conditions are asked during the dispatch, so an action that ran
 * earlier can change what a later route or group answers.
 */
#include "foundation/TapRoutes.h"

#include "engine/core/Node.h"
#include "foundation/Press.h"

#include <algorithm>
#include <cstdint>

namespace taps {
namespace {

constexpr std::uint8_t kLive = 255;

// The tables alive now (the game runs on one thread).
std::vector<const Table*>& AliveTables() {
    // Created when the first table registers, so it also outlives tables with static lifetime.
    static std::vector<const Table*> tables;
    return tables;
}

template <class Map> int NextOrder(const Map& slots) {
    // One past the highest order in use, not the first gap: slots 0 and 5 give 6.
    return slots.empty() ? 0 : slots.rbegin()->first + 1;
}

} // namespace

Tap& Tap::When(std::function<bool()> condition) {
    when = std::move(condition);
    return *this;
}

Tap& Tap::Live() {
    needsLive = true;
    return *this;
}

Tap& Tap::Local() {
    space = Space::Local;
    return *this;
}

Tap& Tap::HitBy(std::function<bool(const Point&)> test) {
    hit = std::move(test);
    return *this;
}

bool Tap::Reaches(const Point& point) const {
    if (when && !when()) return false;
    // Only the first target's opacity counts, and it must be exactly 255; a node fading at 254
    // does not answer. This check applies even when a custom hit test replaces the bounding boxes.
    if (needsLive &&
        (targets.empty() || targets.front() == nullptr || targets.front()->getOpacity() != kLive))
        return false;
    if (hit) return hit(point);
    for (const engine::Node* target : targets) {
        const bool hits = space == Space::World ? press::Hits(target, point.world)
                                                : press::HitsInParent(target, point.local);
        if (hits) return true;
    }
    return false;
}

Group& Group::When(std::function<bool()> condition) {
    enabled = std::move(condition);
    return *this;
}

Group& Group::Ending() {
    endsDispatch = true;
    return *this;
}

Result Group::Run(const Point& point) const {
    // By index: an act may append taps, which a deque allows without moving the others.
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const Tap& tap = taps[i];
        if (!tap.Reaches(point)) continue;
        // A tap without an action still takes the touch, which shields whatever comes after it.
        const Result result = tap.act ? tap.act() : Result::Taken;
        if (result != Result::Passed) return result;
    }
    return Result::Passed;
}

Route& Route::When(std::function<bool()> condition) {
    active = std::move(condition);
    return *this;
}

Route& Route::Exclusive() {
    exclusive = true;
    return *this;
}

Group& Route::Slot(int order) {
    // Creates the group on first use; the same order later returns the same group.
    return groups[order];
}

Group& Route::Add() {
    return groups[NextOrder(groups)];
}

Table::Table(const engine::Node* owner) : owner(owner) {
    // Registered by address, so the destructor must remove it or Alive would hand out a dangling
    // pointer.
    AliveTables().push_back(this);
}

Table::~Table() {
    std::vector<const Table*>& tables = AliveTables();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

std::vector<const Table*> Table::Alive() {
    return AliveTables();
}

Route& Table::Slot(int order) {
    return routes[order];
}

Route& Table::Add() {
    return routes[NextOrder(routes)];
}

bool Table::Dispatch(const Point& point) const {
    bool taken = false;
    for (const auto& slot : routes) {
        const Route& route = slot.second;
        if (route.active && !route.active()) continue;
        for (const auto& groupSlot : route.groups) {
            const Group& group = groupSlot.second;
            if (group.enabled && !group.enabled()) continue;
            // A taken touch still goes on to later groups unless this one ends the dispatch.
            if (group.Run(point) != Result::Taken) continue;
            taken = true;
            if (group.endsDispatch) return true;
        }
        // An active exclusive route stops the walk even if nothing in it took the touch; an
        // inactive one was skipped above and blocks nothing.
        if (route.exclusive) break;
    }
    return taken;
}

} // namespace taps
