#include "EngineTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <utility>

using namespace engine;
using enginetest::EngineTest;
using enginetest::numbered;
using enginetest::Probe;

namespace {

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
    }
    // A listener that records "<name> <phase>" and claims when `claim` is set.
    std::shared_ptr<EventListenerTouchOneByOne> listen(Node* node, const std::string& name, bool claim,
                                                       bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The callbacks outlive this call, so name and claim are captured by value. A refusal is
        // logged too: "began" means asked, while "moved" and "ended" appear only for a listener
        // that claimed.
        l->onTouchBegan = [this, name, claim](Touch&) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch&) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch&) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch&) { log.push_back(name + " cancelled"); };
        // The listener is tied to the node, so its turn comes from where the node stands in the
        // tree.
        director()->getEventDispatcher()->addListener(l, node);
        return l;
    }
    // All three phases are handled in the same frame, and the last two lie one unit right of the
    // first.
    void tap(Vec2 p = Vec2(100, 100)) {
        director()->queueTouchBegan(p);
        director()->queueTouchMoved(p + Vec2(1, 0));
        director()->queueTouchEnded(p + Vec2(1, 0));
        frames(1);
    }
    Layer* layer = nullptr;
    std::vector<std::string> log;
};

// At z 10 the popup is drawn over its parent and is asked first. It claims without swallowing, so
// the touch goes on to the owner, and both claimers then get the later phases in the same order.
TEST_F(TouchTest, NonSwallowingPopupLayerIsAskedBeforeItsSwallowingOwner) {
    Layer* popupLayer = Layer::create();
    layer->addChild(popupLayer, 10);
    listen(layer, "owner", true, true);
    listen(popupLayer, "popup", true, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"popup began", "owner began", "popup moved", "owner moved",
                                             "popup ended", "owner ended"}));
}

TEST_F(TouchTest, FrontMostFirstAndSwallowingClaimersStopTheRest) {
    // Drawing order: behind (z -1 child of layer... drawn before the layer), layer, a, b (later sibling), top
    // (z 5)
    Node* behind = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* top = Node::create();
    Node* aChild = Node::create();
    // This node is added first, so only its z of 5 brings it to the front; a and b have equal z,
    // and b is in front because it was added later.
    layer->addChild(top, 5);
    layer->addChild(a);
    layer->addChild(b);
    layer->addChild(behind, -1);
    a->addChild(aChild);
    // Swallowing takes effect only with a claim. Every listener here refuses, so the touch passes
    // through all six.
    listen(layer, "layer", false, true);
    listen(behind, "behind", false, true);
    listen(a, "a", false, true);
    listen(aChild, "aChild", false, true);
    listen(b, "b", false, true);
    auto topListener = listen(top, "top", false, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "b began", "aChild began", "a began", "layer began",
                                             "behind began"}));

    // Nobody claimed: nobody sees moved / ended. Now b claims and swallows.
    log.clear();
    director()->getEventDispatcher()->removeListener(topListener);
    // A second listener on the same node is asked after the first. Its claim swallows the touch,
    // so aChild, a, layer and behind are not asked.
    listen(b, "b2", true, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b2 began", "b2 moved", "b2 ended"}));
}

TEST_F(TouchTest, HitTestThroughACentreScaledRootLayer) {
    layer->setScale(0.8f);
    Node* button = Node::create();
    button->setContentSize(Size(90, 60));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(-45, 700); // off the design area unless scaled about the centre
    layer->addChild(button);
    int hits = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch& t) {
        // The bounding box is in the parent's space, so the touch is converted into the layer's
        // space and not the button's.
        if (button->getBoundingBox().containsPoint(layer->convertToNodeSpace(t.getLocation()))) ++hits;
        return true;
    };
    director()->getEventDispatcher()->addListener(l, layer);
    // Scaling about the centre (512, 384) gives x = 512 - 557 * 0.8 = 66.4 and y = 384 + 316 * 0.8
    // = 636.8.
    const Vec2 onScreen(512 + (-45 - 512) * 0.8f, 384 + (700 - 384) * 0.8f);
    EXPECT_GT(onScreen.x, 0.0f);
    tap(onScreen);
    EXPECT_EQ(hits, 1);
    // In the layer's space this tap lands at about (-184, 779), outside the button's box of -90 to
    // 0 by 670 to 730.
    tap(Vec2(-45, 700)); // the unscaled position misses
    EXPECT_EQ(hits, 1);
    button->setScale(0); // never hit at scale 0
    tap(onScreen);
    EXPECT_EQ(hits, 1);
}

TEST_F(TouchTest, OnlyTheRunningSceneReceives) {
    Node* loose = Node::create();
    // No parent holds this node, so the test keeps its own reference until the release at the end.
    loose->retain();
    // These listeners claim without swallowing, so a silent one was left out because of its scene
    // and not because another took the touch.
    listen(loose, "loose", true, false);
    listen(layer, "old", true, false);
    Scene* shop = Scene::create();
    listen(shop, "shop", true, false);
    director()->pushScene(shop);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"shop began", "shop moved", "shop ended"}));
    log.clear();
    director()->popScene();
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"old began", "old moved", "old ended"}));
    loose->release();
}

TEST_F(TouchTest, KeysReachEveryListenerAndBackArrivesOnRelease) {
    Layer* popup = Layer::create();
    layer->addChild(popup, 10);
    std::vector<std::string> keys;
    // The layer registers first yet is expected second, so key order follows the tree and not
    // registration.
    for (Node* n : {static_cast<Node*>(layer), static_cast<Node*>(popup)}) {
        auto k = EventListenerKeyboard::create();
        const std::string name = n == layer ? "layer" : "popup";
        k->onKeyPressed = [&keys, name](int code) { keys.push_back(name + " down " + std::to_string(code)); };
        k->onKeyReleased = [&keys, name](int code) { keys.push_back(name + " up " + std::to_string(code)); };
        director()->getEventDispatcher()->addListener(k, n);
    }
    director()->queueKey(KeyCode::Back, true);
    director()->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"popup down 6", "layer down 6", "popup up 6", "layer up 6"}));
}

TEST_F(TouchTest, ANodeRemovingItselfInItsTouchCallbackStaysValidUntilTheFrameEnds) {
    auto* card = make<Probe>();
    layer->addChild(card);
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch&) {
        card->removeFromParent();
        card->setOpacity(200); // still valid here
        log.push_back("card began");
        return true;
    };
    l->onTouchEnded = [&](Touch&) { log.push_back("card ended"); };
    director()->getEventDispatcher()->addListener(l, card);
    director()->queueTouchBegan(Vec2(5, 5));
    frames(1);
    EXPECT_EQ(Probe::alive, 0);
    // The card is gone by now, so its claim on the touch must not lead to a call. The test's own
    // pointer keeps the listener object alive for the check below.
    director()->queueTouchEnded(Vec2(5, 5));
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"card began"});
    EXPECT_FALSE(l->isRegistered());
}

// The touch order follows the tree as it is at each touch: between touches nodes are reordered
// (coming last among their new equals), added, moved with their listeners or removed with them.
// Every touch is checked against the drawing order walked afresh (children at negative z, the node,
// the rest; front-most first, one node's listeners in the order added).
TEST_F(TouchTest, TheOrderFollowsEveryChangeOfTheTreeBetweenTouches) {
    // The fixed seed makes every run draw the same sequence, so a failing round can be repeated.
    std::mt19937 random(21);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The test's own record of each node's listeners, in the order added; it must change whenever
    // the tree loses or gains a listener.
    std::map<const Node*, std::vector<std::string>> names;
    // The layer stays at index 0 and is never moved or removed.
    std::vector<Node*> nodes{layer};
    int next = 0;
    auto listenOn = [&](Node* n) {
        std::string name(1, 'l');
        name += std::to_string(next++);
        // Nobody claims, so each listener logs exactly one "began" per tap.
        listen(n, name, false, false);
        names[n].push_back(name);
    };
    auto addNode = [&] {
        Node* n = Node::create();
        // The z runs from -2 to 2, a range narrow enough that siblings often tie.
        nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))]->addChild(n, pick(5) - 2);
        nodes.push_back(n);
        if (pick(3) > 0) listenOn(n);
        if (pick(4) == 0) listenOn(n);
    };
    auto expected = [&] {
        std::vector<const Node*> drawn;
        std::function<void(const Node*)> walk = [&](const Node* n) {
            const auto& children = n->getChildren();
            std::size_t i = 0;
            // Stopping at the first z that is not negative relies on the children being sorted by
            // z.
            for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
            drawn.push_back(n);
            for (; i < children.size(); ++i) walk(children[i]);
        };
        walk(director()->getRunningScene());
        std::vector<std::string> out;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            for (const auto& name : names[*it]) out.push_back(name + " began");
        }
        return out;
    };
    // Forgets a removed subtree (its listeners went with the cleanup).
    std::function<void(Node*)> forget = [&](Node* n) {
        // A later node may be given the same address, and would inherit these names if they
        // stayed.
        names.erase(n);
        std::erase(nodes, n);
        for (Node* c : n->getChildren()) forget(c);
    };
    for (int i = 0; i < 30; ++i) addNode();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        while (nodes.size() < 12) addNode();
        // Index 0 is skipped: 12 nodes give 1 to 11. The top-up above also keeps pick() from
        // dividing by zero.
        Node* n = nodes[static_cast<std::size_t>(1 + pick(static_cast<int>(nodes.size()) - 1))];
        switch (pick(4)) {
        case 0: // reordered, maybe to the z it already has
            n->setLocalZOrder(pick(2) == 0 ? n->getLocalZOrder() : pick(5) - 2);
            break;
        case 1:
            addNode();
            break;
        case 2: { // moved under a node outside its own subtree, listeners kept
            std::vector<Node*> outside;
            for (Node* m : nodes) {
                // Hanging a node under its own descendant would make a cycle. The layer always
                // qualifies, so the list is never empty.
                if (!m->isDescendantOf(n)) outside.push_back(m);
            }
            // Removal drops the parent's reference, so this one keeps the node alive until it has
            // a new parent.
            n->retain();
            n->removeFromParent(false);
            outside[static_cast<std::size_t>(pick(static_cast<int>(outside.size())))]->addChild(n,
                                                                                                pick(5) - 2);
            n->release();
            break;
        }
        default:
            // This walks the children, so it has to run before the removal can destroy them.
            forget(n);
            n->removeFromParent();
            break;
        }
        log.clear();
        tap();
        ASSERT_EQ(log, expected());
    }
}

// Listeners leave in batches (one by one, with their node's cleanup, with their node's
// destruction, mid-touch) while others come back: the rest keep their order, one node's listeners
// theirs, and the count stays right through every gap the list closes later.
TEST_F(TouchTest, RemovalsInBatchesKeepTheOrderOfTheRest) {
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    std::vector<Node*> nodes;
    std::vector<std::shared_ptr<EventListenerTouchOneByOne>> firsts;
    for (int i = 0; i < 40; ++i) {
        Node* n = Node::create();
        layer->addChild(n);
        nodes.push_back(n);
        firsts.push_back(listen(n, numbered(i), false, false));
    }
    auto second = listen(nodes[5], "n5 second", false, false);
    EXPECT_EQ(dispatcher->listenerCount(), 41u);

    // Every listener of nodes 0..29 but those of nodes divisible by 3 goes, in three ways.
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) continue;
        if (i < 10) {
            dispatcher->removeListener(firsts[static_cast<std::size_t>(i)]);
        } else if (i < 20) {
            nodes[static_cast<std::size_t>(i)]->cleanup();
        } else {
            nodes[static_cast<std::size_t>(i)]->removeFromParent();
        }
    }
    // Node 5 keeps its second listener; node 7 gets a new one, asked as of now in node 7's place.
    auto late = listen(nodes[7], "n7 late", false, false);
    frames(1); // frees the removed nodes
    EXPECT_EQ(dispatcher->listenerCount(),
              10u + 10u + 2u); // nodes 0, 3 .. 27 and 30 .. 39, n5 second, n7 late
    EXPECT_FALSE(firsts[4]->isRegistered());
    EXPECT_FALSE(firsts[25]->isRegistered());

    auto expected = [&](int from) {
        std::vector<std::string> out;
        for (int i = 39; i >= from; --i) {
            if (i < 30 && i % 3 != 0) {
                if (i == 7) out.push_back("n7 late began");
                if (i == 5) out.push_back("n5 second began");
                continue;
            }
            out.push_back(numbered(i, " began"));
        }
        return out;
    };
    tap();
    EXPECT_EQ(log, expected(0));

    // Mid-touch, the front-most listener takes every other one away and adds one: the removed are
    // not asked any more, the new one only from the next touch on.
    bool swept = false;
    firsts[39]->onTouchBegan = [&](Touch&) {
        log.push_back("n39 began");
        if (std::exchange(swept, true)) return false;
        for (Node* n : layer->getChildren()) {
            if (n != nodes[39]) n->cleanup();
        }
        listen(nodes[38], "n38 new", false, false);
        return false;
    };
    log.clear();
    tap();
    EXPECT_EQ(log, std::vector<std::string>{"n39 began"});
    EXPECT_FALSE(second->isRegistered());
    EXPECT_FALSE(late->isRegistered());
    EXPECT_EQ(dispatcher->listenerCount(), 2u);
    log.clear();
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"n39 began", "n38 new began"}));
}

} // namespace
