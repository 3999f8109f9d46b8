/*
 * Pins down the scene graph: coordinate conversion through nested transforms, bounding boxes,
 * child order, opacity, enter and exit events, and node lifetime. Most tests build a small tree
 * and compare it with values worked out by hand. The lifetime tests put the tree in a running
 * scene and advance frames, because nodes without an owner are freed only when a frame ends. A
 * node that must outlive its removal is therefore retained first and released once a parent holds
 * it again.
 */
#include "EngineTestSupport.h"

#include "engine/core/Action.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Probe;

namespace {

// Compares with a tolerance because rotation and scaling leave float rounding errors.
void expectNear(const Vec2& actual, const Vec2& expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

class NodeTest : public EngineTest {};

TEST_F(NodeTest, LocalTransformTable) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float sx, sy, rotation;
        Vec2 local, expectedParent;
    };
    // Unrotated rows follow position + (local - anchor * size) * scale. For "scale about anchor"
    // that is 100 + (40 - 20) * 2 = 140 and 50 + (20 - 10) * 3 = 80. Anchors may lie outside 0 to
    // 1: in "odd anchor", y is 0 + 0.2 * 50 = 10.
    const Case cases[] = {
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 40}},
        {"anchor corner", {100, 50}, {0, 0}, {40, 20}, 1, 1, 0, {10, 5}, {110, 55}},
        {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {40, 20}, {140, 80}},
        {"mirror x", {100, 50}, {0.5f, 0.5f}, {40, 20}, -0.8f, 0.8f, 0, {40, 10}, {84, 50}},
        // Positive rotation is clockwise: a point right of the anchor moves below it.
        {"clockwise 90", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
        {"clockwise 90 up", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {0, 10}, {10, 0}},
        {"rotation not normalised", {0, 0}, {0, 0}, {10, 10}, 1, 1, 2520 + 90, {10, 0}, {0, -10}},
        {"odd anchor", {0, 0}, {0.5f, -0.2f}, {100, 50}, 1, 1, 0, {0, 0}, {-50, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectNear(n->getNodeToParentTransform().apply(c.local), c.expectedParent);
        // The inverse must lead back to the local point, which works because no row has a zero
        // scale.
        expectNear(n->getParentToNodeTransform().apply(c.expectedParent), c.local);
    }
}

TEST_F(NodeTest, ChildSpaceStartsAtParentBottomLeftWhateverItsAnchor) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setPosition(300, 300);
    Node* child = Node::create();
    child->setAnchorPoint(Vec2(0, 0));
    child->setPosition(10, 20);
    parent->addChild(child);
    for (Vec2 anchor : {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 1)}) {
        parent->setAnchorPoint(anchor);
        // Moving the anchor shifts the parent's corner, and the child with it. For anchor (1, 1)
        // the corner is (100, 200), so the child's origin lands at (110, 220).
        const Vec2 bottomLeft(300 - 200 * anchor.x, 300 - 100 * anchor.y);
        expectNear(child->convertToWorldSpace(Vec2()), bottomLeft + Vec2(10, 20));
    }
}

TEST_F(NodeTest, RootLayerScalesAboutItsCentreButIsPlacedByItsCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    expectNear(layer->convertToWorldSpace(Vec2(-45, 700)), Vec2(-45, 700)); // unscaled: identity

    layer->setScale(0.8f);
    for (Vec2 p : {Vec2(-45, 700), Vec2(1070, 100), Vec2(512, 384), Vec2(0, 0)}) {
        // The layer's centre (512, 384) is the fixed point. For (-45, 700) the result is 512 - 557
        // * 0.8 = 66.4 and 384 + 316 * 0.8 = 636.8.
        const Vec2 expected(512 + (p.x - 512) * 0.8f, 384 + (p.y - 384) * 0.8f);
        expectNear(layer->convertToWorldSpace(p), expected);
        expectNear(layer->convertToNodeSpace(expected), p);
    }
    layer->setScale(0.8f, 1.0f); // x only
    expectNear(layer->convertToWorldSpace(Vec2(-55, 200)), Vec2(512 + (-55 - 512) * 0.8f, 200));
    layer->setPosition(100, 0); // position moves the corner
    // The centre is the pivot, so the x scale still in force does not affect it and it moves by
    // exactly the 100 of the new position.
    expectNear(layer->convertToWorldSpace(Vec2(512, 384)), Vec2(612, 384));
}

TEST_F(NodeTest, ConversionsGoThroughTheWholeChain) {
    // icon -> bubble -> skeleton at 0.8 -> customer -> layer at 0.8
    Layer* layer = Layer::create();
    layer->setScale(0.8f);
    Node* customer = Node::create();
    customer->setPosition(200, 300);
    Node* skeleton = Node::create();
    skeleton->setScale(0.8f);
    skeleton->setPosition(10, 10);
    Node* bubble = Node::create();
    bubble->setContentSize(Size(100, 80));
    bubble->setAnchorPoint(Vec2(0.95f, 0.2f));
    bubble->setPosition(50, 150);
    bubble->setRotation(30);
    Node* icon = Node::create();
    icon->setContentSize(Size(20, 20));
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(40, 40);
    layer->addChild(customer);
    customer->addChild(skeleton);
    skeleton->addChild(bubble);
    bubble->addChild(icon);

    // The AR variants measure from the node's anchor point instead of its bottom left corner, so
    // the zero vector here means (10, 10) inside the 20 x 20 icon.
    const Vec2 world = icon->convertToWorldSpaceAR(Vec2());
    expectNear(icon->convertToNodeSpaceAR(world), Vec2());
    // Composed step by step through each parent.
    Vec2 p = icon->getNodeToParentTransform().apply(icon->getAnchorPointInPoints());
    // Parents must be applied from the innermost outwards. The cast gives the braced list a single
    // element type, without which the loop would not compile.
    for (Node* n : {bubble, skeleton, customer, static_cast<Node*>(layer)})
        p = n->getNodeToParentTransform().apply(p);
    expectNear(world, p);
    // The chain stops after skeleton, so the point is in customer's own space: neither customer's
    // position nor the layer's scale belongs in it.
    const Vec2 inCustomer =
        skeleton->getNodeToParentTransform().apply(bubble->getNodeToParentTransform().apply(
            icon->getNodeToParentTransform().apply(icon->getAnchorPointInPoints())));
    expectNear(customer->convertToNodeSpace(world), inCustomer);
}

TEST_F(NodeTest, BoundingBoxAndHitTests) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 100);
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 75, 100, 50));
    n->setRotation(90);
    // A quarter turn about the centre (200, 100) swaps width and height, giving a 50 x 100 box
    // from (175, 50).
    const Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.origin.x, 175, 1e-3);
    EXPECT_NEAR(r.origin.y, 50, 1e-3);
    EXPECT_NEAR(r.size.width, 50, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
    n->setRotation(0);
    n->setScaleX(-1); // mirrored: same box
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 75, 100, 50));

    n->setVisible(false); // hit tests ignore visibility
    EXPECT_TRUE(n->getBoundingBox().containsPoint(Vec2(200, 100)));
    // A zero scale collapses the box to a point. Although edges count as inside, such an empty box
    // contains nothing, not even the node's own position.
    n->setScale(0);
    EXPECT_FALSE(n->getBoundingBox().containsPoint(Vec2(200, 100)));
    EXPECT_FALSE(n->getBoundingBox().containsPoint(n->getPosition()));
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint(Vec2(10, 10))); // edges inside
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersects(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersects(Rect(10.5f, 0, 5, 5)));
}

TEST_F(NodeTest, ZOrderTiesKeepInsertionOrderAndReorderComesLast) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // The arguments are child, z order and tag. b and d share tag 2 on purpose, for the lookup and
    // the removal by tag below.
    parent->addChild(a, 0, 1);
    parent->addChild(b, 0, 2);
    parent->addChild(c, -1, 3);
    parent->addChild(d, 10, 2);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b, d}));
    EXPECT_EQ(parent->getChildByTag(2), b); // first match in order
    // The z order stays 0, yet a moves behind b, because a reordered child goes last among its
    // equals.
    parent->reorderChild(a, 0);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, b, a, d}));
    b->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b, d}));
    // Just the first match goes: b is removed while d, with the same tag, stays. b can still be
    // read below because no frame has ended.
    parent->removeChildByTag(2);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, d}));
    EXPECT_EQ(b->getParent(), nullptr);
    parent->addChild(a); // already has a parent: ignored
    parent->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}

TEST_F(NodeTest, OpacityIsStoredPerNode) {
    Node* panel = Node::create();
    Node* button = Node::create();
    panel->addChild(button);
    panel->setOpacity(254);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(panel->getOpacity(), 254);
    panel->setOpacity(0);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getDisplayedOpacity(), 0);
    panel->setOpacity(51);
    button->setOpacity(128);
    // The displayed value multiplies the opacities up the chain and drops the fraction: 128 * 51 /
    // 255 = 25.6 gives 25.
    EXPECT_EQ(button->getDisplayedOpacity(), 25);
}

TEST_F(NodeTest, EnterReachesEveryChildFirstAndExitOnRemoval) {
    std::vector<std::string> log;
    Layer* layer = runSceneWithLayer();
    auto* owner = make<Probe>(&log, "owner");
    auto* popup = make<Probe>(&log, "popup");
    auto* slot = make<Probe>(&log, "slot");
    popup->addChild(slot);
    owner->addChild(popup, 10);
    layer->addChild(owner);
    // Adding the finished subtree to a running layer enters the deepest node first, so a parent's
    // enter code finds its children already running. Exit goes the other way, parent first.
    EXPECT_EQ(log, (std::vector<std::string>{"enter slot", "enter popup", "enter owner"}));
    EXPECT_TRUE(slot->isRunning());
    log.clear();
    owner->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit owner", "exit popup", "exit slot"}));
    EXPECT_FALSE(slot->isRunning());
}

TEST_F(NodeTest, RemoveWithCleanupStopsActionsAndSchedulesRecursively) {
    Layer* layer = runSceneWithLayer();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    layer->addChild(parent);
    int calls = 0;
    child->runAction(MoveBy::create(1, Vec2(100, 0)));
    child->schedule([&](float) { ++calls; }, 0.0f, "tick");
    parent->runAction(RotateBy::create(1, 90));
    // Keeps parent and its child alive through the 90 frames below. If the "tick" schedule had
    // survived the cleanup, those frames would have a live target to call and the final count
    // would not be zero.
    parent->retain();
    parent->removeFromParent(); // cleanup
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(child->isScheduled("tick"));

    // Without cleanup the actions survive and continue after re-adding.
    Node* other = Node::create();
    layer->addChild(other);
    other->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    // Without this reference the node would be freed at the end of the next frame, as removal
    // takes away its owner.
    other->retain();
    other->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(other->getPositionX(), 30, 1e-3); // frozen while off stage
    layer->addChild(other);
    // The layer owns the node again, so the extra reference can go; releasing before the addChild
    // could destroy it.
    other->release();
    frames(30);
    EXPECT_FLOAT_EQ(other->getPositionX(), 60);
    parent->release();
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeTest, UnownedNodesAreFreedAtTheEndOfTheFrame) {
    Layer* layer = runSceneWithLayer();
    // Probe::alive counts living instances. This one has no owner and accounts for the drop from 3
    // to 2 after one frame.
    make<Probe>(); // never added
    auto* kept = make<Probe>();
    layer->addChild(kept);
    auto* removed = make<Probe>();
    layer->addChild(removed);
    EXPECT_EQ(Probe::alive, 3);
    frames(1);
    EXPECT_EQ(Probe::alive, 2);

    removed->removeFromParent();
    EXPECT_EQ(Probe::alive, 2); // still valid for the rest of the frame
    removed->setPosition(1, 1);
    frames(1);
    EXPECT_EQ(Probe::alive, 1);

    kept->retain(); // kept alive after removal by its owner
    kept->removeFromParent();
    frames(2);
    EXPECT_EQ(Probe::alive, 1);
    layer->addChild(kept); // and can be added again
    // The count stays at 1, which shows that the layer took its own reference when kept was added
    // again.
    kept->release();
    frames(1);
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getParent(), layer);

    // After this, layer, kept and the other node pointers dangle and must not be used.
    Director::reset(); // destroys the scene with everything in it
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTest, MakeInitFailsCleanly) {
    struct Failing : Probe {
        using Probe::init;
        bool init(int v) { return v > 0; }
    };
    // A false return from init turns into a null pointer. The second object succeeds but is never
    // added, so one frame must bring the count back to zero for both.
    EXPECT_EQ(makeInit<Failing>(0), nullptr);
    EXPECT_NE(makeInit<Failing>(1), nullptr);
    frames(1);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTest, DumpShowsTypesInDrawingOrder) {
    Layer* layer = Layer::create();
    Node* a = Node::create();
    a->setTag(3);
    layer->addChild(a, 2);
    layer->addChild(make<Probe>(), -1);
    // Each level is indented by two spaces, and the z order of -1 puts the Probe first although it
    // was added last.
    EXPECT_EQ(dumpTree(layer), "Layer tag=-1 pos=(0,0) z=0 scale=(1,1) rot=0 op=255\n"
                               "  Probe tag=-1 pos=(0,0) z=-1 scale=(1,1) rot=0 op=255\n"
                               "  Node tag=3 pos=(0,0) z=2 scale=(1,1) rot=0 op=255\n");
}

} // namespace
