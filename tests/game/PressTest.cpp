#include "foundation/Press.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

class PressTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        Frame(); // the scene is on stage
    }
    void TearDown() override { engine::Director::reset(); }

    static void Frame() { engine::Director::getInstance()->mainLoop(1.0 / 60.0); }
    // Frames until `done` holds; the frame count of the wait, or nullopt after `limit` frames.
    template <class F> static std::optional<int> FramesUntil(F done, int limit = 120) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (done()) return frame;
        }
        return std::nullopt;
    }
    Node* Button(Node* parent) const {
        Node* button = Node::create();
        button->setContentSize(Size(100, 40));
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(Vec2(200, 100));
        parent->addChild(button);
        return button;
    }

    engine::Scene* scene_ = nullptr;
};

// Down to `low` at 0.2 s, back at `high` by 0.6 s, the callback once on the frame the pulse ends;
// a pulse without a callback ends on the same frame, as a single running action throughout.
TEST_F(PressTest, PulseScalesDownAndBackThenCallsOnTheFrameItEnds) {
    struct Case {
        float low, high;
        bool withCallback;
    };
    const Case cases[] = {{0.8f, 1.0f, true}, {0.8f, 1.0f, false}, {0.75f, 0.95f, true}, {0.6f, 0.8f, false}};
    std::optional<int> endFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.low << " -> " << c.high << (c.withCallback ? " with" : " without"));
        Node* button = Button(scene_);
        int calls = 0;
        std::function<void()> then;
        if (c.withCallback) {
            then = [&calls, button] {
                ++calls;
                EXPECT_EQ(button->getNumberOfRunningActions(), 1); // still inside the pulse
            };
        }
        press::PressPulse(button, then, c.low, c.high);
        EXPECT_EQ(button->getNumberOfRunningActions(), 1);

        for (int frame = 0; frame < 12; ++frame) Frame(); // 0.2 s
        EXPECT_NEAR(button->getScale(), c.low, 1e-3f);
        EXPECT_EQ(button->getNumberOfRunningActions(), 1);
        EXPECT_EQ(calls, 0);

        const std::optional<int> ended =
            FramesUntil([button] { return button->getNumberOfRunningActions() == 0; });
        ASSERT_TRUE(ended.has_value());
        EXPECT_NEAR(button->getScale(), c.high, 1e-4f);
        EXPECT_EQ(calls, c.withCallback ? 1 : 0);
        if (endFrame) {
            EXPECT_EQ(*ended, *endFrame);
        }
        endFrame = ended;
        button->removeFromParent();
    }
    EXPECT_EQ(*endFrame, 24); // 0.4 s after the low point
}

TEST_F(PressTest, PulseActionChainsAsTheSamePulse) {
    Node* button = Button(scene_);
    bool after = false;
    button->runAction(engine::Sequence::create(press::PulseAction(0.6f, 0.8f),
                                               engine::CallFunc::create([&after] { after = true; })));
    for (int frame = 0; frame < 12; ++frame) Frame();
    EXPECT_NEAR(button->getScale(), 0.6f, 1e-3f);
    EXPECT_EQ(FramesUntil([&after] { return after; }), 24);
    EXPECT_NEAR(button->getScale(), 0.8f, 1e-4f);
}

TEST_F(PressTest, NullNodeIsNeitherHitNorPulsed) {
    EXPECT_FALSE(press::Hits(nullptr, Vec2(0, 0)));
    EXPECT_FALSE(press::HitsInParent(nullptr, Vec2(0, 0)));
    press::PressPulse(nullptr, [] { FAIL() << "no node, no callback"; });
    Frame();
}

// The box is tested in the parent's space: a world point goes through the parent's transform.
TEST_F(PressTest, HitTestsTheBoundingBoxInTheParentSpace) {
    Node* panel = Node::create();
    panel->setPosition(Vec2(300, 200));
    panel->setScale(2.0f);
    scene_->addChild(panel);
    Node* button = Button(panel); // spans x 150..250, y 80..120 in the panel

    struct Case {
        Vec2 inParent;
        bool hit;
    };
    const Case cases[] = {{{200, 100}, true},  {{150, 80}, true},   {{250, 120}, true},
                          {{149, 100}, false}, {{200, 121}, false}, {{0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inParent.x << "," << c.inParent.y);
        EXPECT_EQ(press::HitsInParent(button, c.inParent), c.hit);
        EXPECT_EQ(press::Hits(button, panel->convertToWorldSpace(c.inParent)), c.hit);
    }
    // The raw world point of the box's centre is elsewhere once the parent moves and scales it.
    EXPECT_FALSE(press::Hits(button, Vec2(200, 100)));

    button->setScale(0.0f);
    EXPECT_FALSE(press::Hits(button, panel->convertToWorldSpace(Vec2(200, 100))));

    Node* loose = Node::create();
    loose->setContentSize(Size(100, 100));
    EXPECT_TRUE(press::HitsInParent(loose, Vec2(50, 50)));
    EXPECT_FALSE(press::Hits(loose, Vec2(50, 50))); // no parent, no space to test in
}

} // namespace
