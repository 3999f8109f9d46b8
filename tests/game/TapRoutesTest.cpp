/*
 * Builds small tap tables over a scene of plain nodes, sends them one touch at a time, and checks
 * which acts ran, in what order, and what Dispatch answered. The fixture makes a fresh scene for
 * each test; acts made by Say write into its shared log, which the table-driven test empties
 * before each case. Routes hold groups and groups hold taps, so `t.Add().Add().On(...)` registers
 * one tap in a new group of a new route. The remaining tests cover targets that cannot be hit,
 * conditions read during the dispatch, and references that must survive later registrations.
 */
#include "foundation/TapRoutes.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;
using taps::Result;

// A layer offset from the scene, so a layer point and a world point differ; `a` and `b` overlap,
// `c` lies elsewhere.
struct Layout {
    Node* layer = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
    Node* loose = nullptr; // never added to a parent
    std::vector<std::string> log;

    // An act that notes `name` and answers `result`.
    std::function<Result()> Say(std::string name, Result result = Result::Taken) {
        // The act captures `this`, so the Layout has to outlive the tables that hold the act. Here
        // the Layout is a fixture member and the tables are locals of the tests.
        return [this, name, result] {
            log.push_back(name);
            return result;
        };
    }
};

// World (150, 100) and layer (50, 50) are the centre of a and b.
constexpr Vec2 kOnA{150, 100};
// The layer stands at (100, 50), so world (150, 100) less that offset gives (50, 50).
constexpr Vec2 kOnALocal{50, 50};
const taps::Point kTouchA{kOnA, kOnALocal};

class TapRoutesTest : public ::testing::Test {
protected:
    // The nodes have to exist before a test registers them as targets, since taps are given the
    // pointers found in `l_`.
    void SetUp() override {
        engine::Director::reset();
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(1.0 / 60.0);
        l_.layer = Node::create();
        l_.layer->setPosition(Vec2(100, 50));
        scene->addChild(l_.layer);
        // Both get the same place: 40 by 40 about layer (50, 50) covers 30 to 70 on each axis, or
        // world x 130 to 170 and y 80 to 120. `c` covers layer x 280 to 320, so a touch on a and b
        // misses it.
        l_.a = Button(Vec2(50, 50));
        l_.b = Button(Vec2(50, 50));
        l_.c = Button(Vec2(300, 50));
        l_.loose = Node::create();
        // No parent holds this node, so the fixture takes a reference of its own, which TearDown
        // gives back.
        l_.loose->retain();
    }
    void TearDown() override {
        l_.loose->release();
        engine::Director::reset();
    }
    Node* Button(Vec2 at) {
        Node* button = Node::create();
        button->setContentSize(engine::Size(40, 40));
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(at);
        l_.layer->addChild(button);
        return button;
    }

    Layout l_;
};

// One row of the dispatch test. `build` fills an empty table, and `taken` is the expected answer
// of Dispatch, which can be false even though acts ran.
struct Case {
    const char* what;
    std::function<void(taps::Table&, Layout&)> build;
    taps::Point touch;
    std::vector<std::string> log; // the acts that ran, in order
    bool taken;
};

TEST_F(TapRoutesTest, DispatchTestsRoutesGroupsAndTapsInOrder) {
    const Case cases[] = {
        {"the first hit of a group wins",
         [](taps::Table& t, Layout& l) {
             taps::Group& g = t.Add().Add();
             g.On({l.c}, l.Say("c"));
             g.On({l.a}, l.Say("a"));
             g.On({l.b}, l.Say("b"));
         },
         kTouchA,
         {"a"},
         true},
        {"separate groups are all tested, and so are later routes",
         [](taps::Table& t, Layout& l) {
             // Neither group is marked Ending, so a Taken in the first stops neither the second
             // group nor the second route.
             taps::Route& r = t.Add();
             r.Add().On({l.a}, l.Say("a"));
             r.Add().On({l.b}, l.Say("b"));
             t.Add().Add().On({l.a}, l.Say("next route"));
         },
         kTouchA,
         {"a", "b", "next route"},
         true},
        {"Passed tries the next tap of the group",
         [](taps::Table& t, Layout& l) {
             taps::Group& g = t.Add().Add();
             g.On({l.a}, l.Say("a", Result::Passed));
             g.On({l.b}, l.Say("b"));
         },
         kTouchA,
         {"a", "b"},
         true},
        {"Declined skips the rest of the group, not the next group",
         [](taps::Table& t, Layout& l) {
             taps::Route& r = t.Add();
             // Ending takes effect on Taken alone: the Declined act leaves this group at once, yet
             // the dispatch goes on to the next one.
             taps::Group& g = r.Add().Ending();
             g.On({l.a}, l.Say("a", Result::Declined));
             g.On({l.b}, l.Say("b"));
             r.Add().On({l.b}, l.Say("next group"));
         },
         kTouchA,
         {"a", "next group"},
         true},
        {"nothing taken when every act passes or declines",
         [](taps::Table& t, Layout& l) {
             // Both acts run and are logged, but Dispatch answers false because neither returned
             // Taken.
             taps::Route& r = t.Add();
             r.Add().On({l.a}, l.Say("a", Result::Passed));
             r.Add().On({l.b}, l.Say("b", Result::Declined));
         },
         kTouchA,
         {"a", "b"},
         false},
        {"a tap taken in an ending group ends the dispatch",
         [](taps::Table& t, Layout& l) {
             // The miss on `c` lets the dispatch reach the ending group; its Taken then cuts off
             // the rest of this route and the whole next route.
             taps::Route& r = t.Add();
             r.Add().On({l.c}, l.Say("c"));
             r.Add().Ending().On({l.a}, l.Say("a"));
             r.Add().On({l.b}, l.Say("b"));
             t.Add().Add().On({l.a}, l.Say("next route"));
         },
         kTouchA,
         {"a"},
         true},
        {"an ending group without a hit ends nothing",
         [](taps::Table& t, Layout& l) {
             taps::Route& r = t.Add();
             r.Add().Ending().On({l.c}, l.Say("c"));
             r.Add().On({l.b}, l.Say("b"));
         },
         kTouchA,
         {"b"},
         true},
        {"an active exclusive route is the last one tested, hit or not",
         [](taps::Table& t, Layout& l) {
             // The exclusive route has no group at all, so nothing can be hit in it, and it still
             // keeps the later route from being tested.
             t.Add().Exclusive().When([] { return true; });
             t.Add().Add().On({l.a}, l.Say("later route"));
         },
         kTouchA,
         {},
         false},
        {"an inactive route is skipped, exclusive or not",
         [](taps::Table& t, Layout& l) {
             t.Add().Exclusive().When([] { return false; }).Add().On({l.a}, l.Say("inactive"));
             t.Add().Add().On({l.a}, l.Say("later route"));
         },
         kTouchA,
         {"later route"},
         true},
        {"a disabled group is skipped",
         [](taps::Table& t, Layout& l) {
             taps::Route& r = t.Add();
             r.Add().When([] { return false; }).On({l.a}, l.Say("disabled"));
             r.Add().On({l.b}, l.Say("b"));
         },
         kTouchA,
         {"b"},
         true},
        {"order numbers, not registration, set the order; Add goes after the highest",
         [](taps::Table& t, Layout& l) {
             // Slot(5) finds the same route each time. Its groups 1 and 2 exist when Add is called
             // on it, so Add makes group 3; the highest route is 5, so the table's Add makes route
             // 6.
             t.Slot(5).Slot(2).On({l.a}, l.Say("route 5 group 2"));
             t.Slot(5).Slot(1).On({l.a}, l.Say("route 5 group 1"));
             t.Slot(3).Add().On({l.a}, l.Say("route 3"));
             t.Add().Add().On({l.a}, l.Say("route 6"));
             t.Slot(5).Add().On({l.a}, l.Say("route 5 group 3"));
         },
         kTouchA,
         {"route 3", "route 5 group 1", "route 5 group 2", "route 5 group 3", "route 6"},
         true},
        {"a tap on several targets is hit through any of them",
         [](taps::Table& t, Layout& l) {
             // The touch misses `c`, the first target, and hits `a`. The act still runs once for
             // the tap, not once per target.
             t.Add().Add().On({l.c, l.a}, l.Say("c or a"));
         },
         kTouchA,
         {"c or a"},
         true},
        {"a tap's own condition is tested before the hit",
         [](taps::Table& t, Layout& l) {
             taps::Group& g = t.Add().Add();
             g.On({l.a}, l.Say("a")).When([] { return false; });
             g.On({l.b}, l.Say("b")).When([] { return true; });
         },
         kTouchA,
         {"b"},
         true},
        {"a World tap converts the world point; a Local one takes the layer point as it is",
         [](taps::Table& t, Layout& l) {
             // The touch has world (50, 50) and layer (50, 50). Converted, the world point becomes
             // layer (-50, 0), outside the box of 30 to 70, so only the Local tap hits.
             taps::Route& r = t.Add();
             r.Add().On({l.a}, l.Say("world"));
             r.Add().On({l.b}, l.Say("local")).Local();
         },
         taps::Point{Vec2(50, 50), kOnALocal},
         {"local"},
         true},
        {"its own hit replaces the box test",
         [](taps::Table& t, Layout& l) {
             // The two taps turn the box test round: `a` lies under the touch but its own test
             // refuses, while `c` lies elsewhere and its own test accepts world x 150.
             taps::Group& g = t.Add().Add();
             g.On({l.a}, l.Say("a")).HitBy([](const taps::Point&) { return false; });
             g.On({l.c}, l.Say("c")).HitBy([](const taps::Point& p) { return p.world.x == kOnA.x; });
         },
         kTouchA,
         {"c"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout is shared by all cases, so the acts of the previous case must go before the
        // next one is compared.
        l_.log.clear();
        taps::Table table;
        c.build(table, l_);
        EXPECT_EQ(table.Dispatch(c.touch), c.taken);
        EXPECT_EQ(l_.log, c.log);
    }
}

// A live tap needs its first target at full opacity (254 is a button fading or parked), and what
// never hits: nothing, a node without a parent, a node at scale 0.
TEST_F(TapRoutesTest, DeadTargetsAreNeverHit) {
    struct Target {
        const char* what;
        // Called just before the tap is registered, so it can change the node's state as well as
        // choose the node.
        std::function<const Node*(Layout&)> node;
        bool live;
        bool hit;
    };
    const Target targets[] = {
        {"full opacity", [](Layout& l) { return l.a; }, true, true},
        {"opacity 254",
         [](Layout& l) {
             l.a->setOpacity(254);
             return l.a;
         },
         true, false},
        {"opacity 254, no live needed",
         [](Layout& l) {
             l.a->setOpacity(254);
             return l.a;
         },
         false, true},
        {"null", [](Layout&) { return nullptr; }, false, false},
        {"null, live needed", [](Layout&) { return nullptr; }, true, false},
        {"no parent",
         [](Layout& l) {
             // The node is put on the touch's world point, so being somewhere else is not why it
             // misses.
             l.loose->setPosition(kOnA);
             return l.loose;
         },
         false, false},
        {"scale 0",
         [](Layout& l) {
             l.a->setScale(0);
             return l.a;
         },
         false, false},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        // Earlier rows fade or shrink this same node, and their changes would leak into the next
        // row without the reset.
        l_.a->setOpacity(255);
        l_.a->setScale(1);
        taps::Table table;
        // The act returns nothing, and a hit on it still makes Dispatch answer true, so the answer
        // alone tells whether the target was hit.
        taps::Tap& tap = table.Add().Add().On({target.node(l_)}, [] {});
        if (target.live) tap.Live();
        EXPECT_EQ(table.Dispatch(kTouchA), target.hit);
    }
}

// The act runs after the hit only, once per touch; conditions later in the order see what an
// earlier act changed, as the chain of `if`s they replace would.
TEST_F(TapRoutesTest, ActsRunOnceAfterTheHitAndLaterConditionsSeeTheirChanges) {
    int gates = 0;
    bool open = true;
    taps::Table table;
    taps::Route& r = table.Add();
    // Declined lets the dispatch go on to the next group and keeps its final answer false.
    r.Add().On({l_.a}, [&] {
        ++gates;
        open = false;
        return Result::Declined;
    });
    // `open` is true at registration and false by the time this group is reached. A condition read
    // too early would let the act run and fail the test.
    r.Add().When([&] { return open; }).On({l_.b}, [&] { ADD_FAILURE() << "closed by the earlier act"; });

    EXPECT_FALSE(table.Dispatch({Vec2(0, 0), Vec2(0, 0)}));
    EXPECT_EQ(gates, 0);
    EXPECT_FALSE(table.Dispatch(kTouchA));
    EXPECT_EQ(gates, 1);
}

// A Tap& handed out stays valid while more taps, groups and routes are added: taps are set up
// after their neighbours are registered.
TEST_F(TapRoutesTest, RegisteredTapsStayPutWhileMoreAreAdded) {
    taps::Table table;
    taps::Group& group = table.Slot(1).Slot(1);
    taps::Tap& first = group.On({l_.c}, [] {});
    // Adds routes below and above route 1 and a hundred more taps beside `first`; at i = 1 Slot
    // returns the existing route and group.
    for (int i = 0; i < 100; ++i) {
        table.Slot(i).Slot(i);
        group.On({l_.c}, [] {});
    }
    // The change goes through the old reference. All the other taps aim at `c`, which the touch
    // misses, so a hit proves that the reference still reaches the tap in the table.
    first.targets = {l_.a};
    int hits = 0;
    first.act = [&] {
        ++hits;
        return Result::Taken;
    };
    EXPECT_TRUE(table.Dispatch(kTouchA));
    EXPECT_EQ(hits, 1);
}

} // namespace
