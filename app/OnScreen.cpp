/*
 * Works out what a scene node shows and which places would take a touch, and puts both into JSON.
 * TapAreas walks the running scene from front to back and, for a node, lists its own touch
 * listener and then the tables it owns; DumpTaps turns that list into JSON. An area that would not
 * answer stays in the list with answers false, so the order of testing can still be read from it.
 * Conditions are evaluated during the call, so a result holds for that moment alone.
 */
#include "app/OnScreen.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Node.h"
#include "engine/testkit/Driver.h"
#include "engine/testkit/NodeQuery.h"
#include "engine/widgets/Widget.h"
#include "foundation/TapRoutes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace galley {

namespace testkit = engine::testkit;
using nlohmann::json;

bool Shown(const engine::Node& node) {
    // The walk starts at the node itself, and one hidden parent is enough to hide it.
    for (const engine::Node* n = &node; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    if (node.getDisplayedOpacity() == 0) return false;
    const engine::Rect box = testkit::worldBox(node);
    return box.size.width > 0.0f && box.size.height > 0.0f;
}

void AddShown(const engine::Node& node, json& dumped) {
    if (!dumped.is_object()) return;
    dumped["shown"] = Shown(node);
    auto children = dumped.find("children");
    if (children == dumped.end() || !children->is_array()) return;
    // Children are paired with their dumps by position, so both lists have to be in the same
    // order; the shorter one ends the pairing.
    std::size_t i = 0;
    for (const engine::Node* child : node.getChildren()) {
        if (i >= children->size()) break;
        AddShown(*child, (*children)[i++]);
    }
}

std::string CaptionOf(const engine::Node& node) {
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
    if (const std::string image = testkit::imageOf(node); !image.empty()) {
        const engine::ImageLook look = catalogue.look(image);
        // A node with an image is settled here: with shape none it has no caption, and its
        // skeleton is not tried.
        return look.shape == "none" ? std::string() : look.caption;
    }
    // A skeleton the catalogue gives a kind is drawn as the placeholder of its name.
    if (const std::string skeleton = testkit::skeletonOf(node); !skeleton.empty()) {
        const engine::ImageLook look = catalogue.look(skeleton);
        return look.kind.empty() || look.shape == "none" ? std::string() : look.caption;
    }
    return {};
}

namespace {

json Box(const engine::Rect& box) {
    return {{"x", testkit::rounded(box.origin.x)},
            {"y", testkit::rounded(box.origin.y)},
            {"w", testkit::rounded(box.size.width)},
            {"h", testkit::rounded(box.size.height)}};
}

// How a tap area is called: its image, else a label's text, else the node's name or type.
std::string NameOf(const engine::Node& node) {
    // The first name that is not empty wins, from what the node shows down to its type.
    if (std::string image = testkit::imageOf(node); !image.empty()) return image;
    if (std::string text = testkit::textOf(node); !text.empty()) return text;
    if (std::string skeleton = testkit::skeletonOf(node); !skeleton.empty()) return skeleton;
    if (!node.getName().empty()) return node.getName();
    return node.typeName();
}

// The taps of one table, in the order a touch is tested against them.
void ListTable(const taps::Table& table, const engine::Node& owner, std::vector<TapArea>& out) {
    bool past = false; // after an active exclusive route nothing more is tested
    for (const auto& [routeOrder, route] : table.Routes()) {
        // A route without a condition counts as active. Once past is set, the condition is not
        // even called.
        const bool active = !past && (!route.active || route.active());
        for (const auto& [groupOrder, group] : route.groups) {
            const bool enabled = active && (!group.enabled || group.enabled());
            for (const taps::Tap& tap : group.taps) {
                TapArea area;
                area.owner = owner.typeName();
                area.route = routeOrder;
                area.group = groupOrder;
                // The first target stands for the whole tap in the name, the box and the hit test.
                const engine::Node* target = tap.targets.empty() ? nullptr : tap.targets.front();
                if (target) {
                    area.name = NameOf(*target);
                    area.box = testkit::worldBox(*target);
                    const engine::Vec2 centre = testkit::worldCentre(*target);
                    area.answers = enabled && owner.isRunning() &&
                                   tap.Reaches({centre, owner.convertToNodeSpace(centre)});
                } else {
                    area.answers = enabled && owner.isRunning() && (!tap.when || tap.when());
                }
                out.push_back(std::move(area));
            }
        }
        // An exclusive route ends the testing if it is active. With routes 1, 2 and 3 where 2 is
        // exclusive and active, the taps of 3 are listed but do not answer; if 2 is inactive, 3 is
        // tested as usual.
        if (active && route.exclusive) past = true;
    }
}

} // namespace

std::vector<TapArea> TapAreas(testkit::Driver& driver) {
    std::vector<TapArea> areas;
    engine::Node* scene = driver.runningScene();
    if (!scene) return areas;
    // Grouped by owner for the walk below; a table whose owner is not in the scene is not looked
    // up.
    std::map<const engine::Node*, std::vector<const taps::Table*>> tables;
    for (const taps::Table* table : taps::Table::Alive())
        if (table->Owner()) tables[table->Owner()].push_back(table);
    std::vector<engine::Node*> nodes = testkit::nodesInDrawingOrder(scene);
    // Touches go to the front-most first: the reverse of drawing order.
    std::reverse(nodes.begin(), nodes.end());
    for (const engine::Node* node : nodes) {
        if (const auto* widget = dynamic_cast<const engine::Widget*>(node);
            widget && widget->getTouchListener()) {
            TapArea area;
            area.owner = widget->typeName();
            area.name = NameOf(*widget);
            area.box = testkit::worldBox(*widget);
            area.answers = widget->isRunning() && widget->canReceiveTouches() &&
                           area.box->size.width > 0.0f && area.box->size.height > 0.0f;
            areas.push_back(std::move(area));
        }
        if (auto it = tables.find(node); it != tables.end())
            for (const taps::Table* table : it->second) ListTable(*table, *node, areas);
    }
    return areas;
}

json DumpTaps(testkit::Driver& driver) {
    json list = json::array();
    for (const TapArea& area : TapAreas(driver)) {
        json entry{{"owner", area.owner}, {"name", area.name}};
        // ListTable sets route and group together, so one test covers both; a widget's own area
        // has neither.
        if (area.route) {
            entry["route"] = *area.route;
            entry["group"] = *area.group;
        }
        entry["box"] = area.box ? Box(*area.box) : json(nullptr);
        entry["answers"] = area.answers;
        list.push_back(std::move(entry));
    }
    return json{{"taps", std::move(list)}};
}

} // namespace galley
