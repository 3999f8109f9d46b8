/*
 * Reads a node tree for queries and dumps: it flattens the tree into drawing order, filters that
 * list with predicates, and turns nodes into JSON. Both searches walk the list from
 * nodesInDrawingOrder, so an index counts matches from the back of the picture to the front. The
 * image, text and skeleton predicates share their readers with dumpNode, so a value seen in a dump
 * also finds its node. The pointers returned are borrowed from the tree.
 */
#include "engine/testkit/NodeQuery.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine::testkit {

std::string imageOf(const Node& node) {
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) return sprite->getImageName();
    if (auto* timer = dynamic_cast<const ProgressTimer*>(&node)) return timer->getImageName();
    if (auto* button = dynamic_cast<const Button*>(&node)) return button->getNormalImage();
    return {};
}

std::string textOf(const Node& node) {
    if (auto* label = dynamic_cast<const Label*>(&node)) return label->getString();
    return {};
}

std::string skeletonOf(const Node& node) {
    if (auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) return skeleton->getSkeletonName();
    return {};
}

// The bounding box is already in the parent's space, so the parent's transform is applied; using
// the node's own would count its position and scale twice. Without a parent the box is returned as
// it is.
Rect worldBox(const Node& node) {
    const Rect box = node.getBoundingBox();
    const Node* parent = node.getParent();
    return parent ? parent->getNodeToWorldTransform().apply(box) : box;
}

Vec2 worldCentre(const Node& node) {
    const Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

namespace {

// Relies on the children being sorted by z order, as the first loop stops at the first child that
// is not negative. With children at -1, 0 and 2 the output is the -1 subtree, the node, then the
// other two.
void collect(Node* node, std::vector<Node*>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collect(children[i], out);
}

} // namespace

std::vector<Node*> nodesInDrawingOrder(Node* root) {
    std::vector<Node*> out;
    if (root) collect(root, out);
    return out;
}

std::vector<Node*> findAll(Node* root, const NodePredicate& match) {
    std::vector<Node*> out;
    for (Node* node : nodesInDrawingOrder(root)) {
        if (match(*node)) out.push_back(node);
    }
    return out;
}

Node* findNth(Node* root, const NodePredicate& match, int index) {
    if (index < 0) return nullptr;
    for (Node* node : nodesInDrawingOrder(root)) {
        // The index drops only on a match. For index 1 the first match compares 1 and leaves 0,
        // and the second is returned.
        if (match(*node) && index-- == 0) return node;
    }
    return nullptr;
}

NodePredicate byImage(std::string image) {
    // imageOf answers an empty string for nodes without an image, so an empty name must match
    // nothing rather than all of those.
    return [image = std::move(image)](const Node& n) { return !image.empty() && imageOf(n) == image; };
}
NodePredicate byText(std::string text) {
    return [text = std::move(text)](const Node& n) {
        // The type check lets an empty text find empty labels without also matching every node
        // that is no label.
        return dynamic_cast<const Label*>(&n) != nullptr && textOf(n) == text;
    };
}
NodePredicate bySkeleton(std::string skeleton) {
    return [skeleton = std::move(skeleton)](const Node& n) {
        return !skeleton.empty() && skeletonOf(n) == skeleton;
    };
}
NodePredicate byTag(int tag) {
    return [tag](const Node& n) { return n.getTag() == tag; };
}
NodePredicate byType(std::string typeName) {
    return [typeName = std::move(typeName)](const Node& n) { return typeName == n.typeName(); };
}
NodePredicate byName(std::string name) {
    return [name = std::move(name)](const Node& n) { return n.getName() == name; };
}

double tidy(float value) {
    char buf[32];
    // One byte is held back for the terminator strtod needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

double rounded(float value) {
    const double r = std::round(static_cast<double>(value) * 1e4) / 1e4;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

nlohmann::json dumpNode(const Node& node) {
    using nlohmann::json;
    const Rect box = worldBox(node);
    json j;
    j["type"] = node.typeName();
    j["name"] = node.getName();
    j["tag"] = node.getTag();
    j["z"] = node.getLocalZOrder();
    j["position"] = {{"x", tidy(node.getPositionX())}, {"y", tidy(node.getPositionY())}};
    j["anchor"] = {{"x", tidy(node.getAnchorPoint().x)}, {"y", tidy(node.getAnchorPoint().y)}};
    j["size"] = {{"w", tidy(node.getContentSize().width)}, {"h", tidy(node.getContentSize().height)}};
    // Computed through float transforms: rounded so that 171.2 does not read 171.19998.
    j["worldBox"] = {{"x", rounded(box.origin.x)},
                     {"y", rounded(box.origin.y)},
                     {"w", rounded(box.size.width)},
                     {"h", rounded(box.size.height)}};
    j["scaleX"] = tidy(node.getScaleX());
    j["scaleY"] = tidy(node.getScaleY());
    j["rotation"] = tidy(node.getRotation());
    j["opacity"] = node.getOpacity();
    j["visible"] = node.isVisible();
    if (std::string image = imageOf(node); !image.empty()) j["image"] = image;
    // Written even when empty, unlike image and skeleton, so a blank label still shows as a label.
    if (dynamic_cast<const Label*>(&node)) j["text"] = textOf(node);
    if (std::string skeleton = skeletonOf(node); !skeleton.empty()) j["skeleton"] = skeleton;
    json children = json::array();
    for (const Node* child : node.getChildren()) children.push_back(dumpNode(*child));
    j["children"] = std::move(children);
    return j;
}

} // namespace engine::testkit
