#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine::testkit {
class Driver;
}

namespace galley {

// What a player sees of a node and what can be tapped: the parts of `dump scene` and `dump taps`
// that the script adds to the driver's view of the scene.

// Shown: visible together with all its parents, drawn with an opacity above 0 (its own times its
// parents') and a world box that is not empty.
bool Shown(const engine::Node& node);

// Adds "shown" to every node object of a `dump scene` tree made from `node` (the same tree,
// children in the same order).
void AddShown(const engine::Node& node, nlohmann::json& dumped);

// What the placeholder drawn for the node says, as the window draws it: its image's caption, or
// for a skeleton the catalogue gives a kind, the caption of its name ("" when there is none).
std::string CaptionOf(const engine::Node& node);

// One place a touch is tested against: a tap of an owner's table (its route and group), or an
// engine button with its own handler.
struct TapArea {
    std::string owner;
    std::optional<int> route, group;
    std::string name;
    // Its target's world box; none for an area tested by the owner's own rule.
    std::optional<engine::Rect> box;
    // Whether a touch at the box's centre would be taken now (the tap's conditions and hit test).
    bool answers = false;
};
// Every tap area of the running scene, in the order a touch is tested against them.
std::vector<TapArea> TapAreas(engine::testkit::Driver& driver);

// {"taps": [...]}: every tap area of the running scene in the order a touch is tested against
// them (the front-most owner first; in an owner's table its routes, groups and taps in order):
// each {"owner": type, "route", "group" (table taps only), "name": what the area shows, "box":
// its world box (null for an area tested by the owner's own rule), "answers": whether a touch
// on it would be taken now}.
nlohmann::json DumpTaps(engine::testkit::Driver& driver);

} // namespace galley
