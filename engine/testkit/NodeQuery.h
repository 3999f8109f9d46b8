#pragma once

#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine::testkit {

// ---- What a node shows ------------------------------------------------------------------------
// The image of a sprite, a progress timer or a button (its normal image); "" for other nodes.
std::string imageOf(const Node& node);
// The text of a label; "" for other nodes.
std::string textOf(const Node& node);
// The base name of a skeleton node; "" for other nodes.
std::string skeletonOf(const Node& node);

// The node's bounding box in world (design) space: its box in the parent's space carried through
// the parent's node-to-world transform (the axis-aligned box of the four corners). A node without
// a parent gives its own bounding box.
Rect worldBox(const Node& node);
// Centre of worldBox: where a finger lands to touch the node.
Vec2 worldCentre(const Node& node);

// ---- Walking a tree ---------------------------------------------------------------------------
using NodePredicate = std::function<bool(const Node&)>;

// Every node of the tree under `root` (root included) in drawing order: for each node, its children
// at negative z first, then the node itself, then its other children (children are kept sorted by
// z, ties in insertion order). Hidden nodes are included.
std::vector<Node*> nodesInDrawingOrder(Node* root);
// The nodes that match, in drawing order.
std::vector<Node*> findAll(Node* root, const NodePredicate& match);
// The index-th match (0 = the first drawn), or null.
Node* findNth(Node* root, const NodePredicate& match, int index = 0);

NodePredicate byImage(std::string image);
NodePredicate byText(std::string text);
NodePredicate bySkeleton(std::string skeleton);
NodePredicate byTag(int tag);
NodePredicate byType(std::string typeName);
NodePredicate byName(std::string name);

// ---- JSON -------------------------------------------------------------------------------------
// One node and its subtree:
//   {"type", "name", "tag", "z", "position": {x, y}, "anchor": {x, y}, "size": {w, h},
//    "worldBox": {x, y, w, h}, "scaleX", "scaleY", "rotation", "opacity", "visible",
//    "image" | "text" | "skeleton" (only for nodes that show one), "children": [...]}
// Numbers are written in their shortest float form (0.3, not 0.30000001192...); the world box,
// computed through transforms, is rounded to 1/10000 of a design unit.
nlohmann::json dumpNode(const Node& node);
// A float as the double that prints like the float does.
double tidy(float value);
// A float rounded to 4 decimals.
double rounded(float value);

} // namespace engine::testkit
