/*
 * Drives buttons with queued touches and compares the events they report, in order, with what is
 * expected. Each test runs on a scene whose layer has a swallowing listener behind the buttons, so
 * a touch that no button takes shows up as "layer" in the same events_ list. Queued touches are
 * handled when a frame runs, so a test has to call frames(), or touch() which does so, before it
 * looks at the result.
 */
#include "EngineTestSupport.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/widgets/Button.h"

using namespace engine;

namespace {

const char* name(TouchEventType type) {
    switch (type) {
    case TouchEventType::Began:
        return "began";
    case TouchEventType::Moved:
        return "moved";
    case TouchEventType::Ended:
        return "ended";
    case TouchEventType::Cancelled:
        return "cancelled";
    }
    return "?";
}

class ButtonTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the scene is built on it, and TearDown() undoes the
        // two in the opposite order.
        EngineTest::SetUp();
        AssetCatalogue::reset();
        layer_ = runSceneWithLayer();
        // The scene's own swallowing listener behind everything, as every screen has.
        auto background = EventListenerTouchOneByOne::create();
        background->setSwallowTouches(true);
        background->onTouchBegan = [this](Touch&) {
            events_.push_back("layer");
            // Returning true claims the touch. Only its beginning is recorded, so a tap on the
            // empty layer gives a single "layer".
            return true;
        };
        director()->getEventDispatcher()->addListener(background, layer_);
    }
    void TearDown() override {
        AssetCatalogue::reset();
        EngineTest::TearDown();
    }

    // "Level_Btn3.png" is 160 x 220: at (300, 300) it covers (220..380, 190..410).
    Button* makeButton(Node* parent) {
        Button* button = Button::create("Level_Btn3.png", "", "Level_Btn2.png");
        button->setPosition(300, 300);
        button->addTouchEventListener([this](Button* sender, TouchEventType type) {
            std::string event = name(type);
            // Buttons given a tag report it, which tells overlapping buttons apart: with tag 7 a
            // tap gives "began 7" and "ended 7".
            if (sender->getTag() >= 0) event += ' ' + std::to_string(sender->getTag());
            events_.push_back(event);
        });
        parent->addChild(button);
        return button;
    }
    // The first point begins the touch, the last one ends it and those between are moves, so two
    // points make a plain tap. The path needs at least two points, or the loop would step past its
    // end. All steps are handled within one frame.
    void touch(std::initializer_list<Vec2> path) {
        auto it = path.begin();
        director()->queueTouchBegan(*it);
        for (++it; it != path.end() - 1; ++it) director()->queueTouchMoved(*it);
        director()->queueTouchEnded(*(path.end() - 1));
        frames(1);
    }

    Layer* layer_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(ButtonTest, EndedWhenReleasedOnTheButtonCancelledWhenReleasedOff) {
    Button* button = makeButton(layer_);
    EXPECT_STREQ(button->typeName(), "Button");
    EXPECT_EQ(button->getContentSize(), Size(160, 220));
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        std::vector<std::string> expected;
    };
    // The button reaches 80 to each side and 110 up and down from (300, 300), so the edge case
    // begins on one corner and ends on the opposite one, both of which count as inside. Moves are
    // reported even off the button, and only the point of release decides between ended and
    // cancelled. A touch that begins outside belongs to the layer, even if it later slides onto
    // the button.
    const Case cases[] = {
        {"tap", {{300, 300}, {300, 300}}, {"began", "ended"}},
        {"edge counts", {{220, 190}, {380, 410}}, {"began", "ended"}},
        {"slide off and release", {{300, 300}, {500, 300}, {500, 300}}, {"began", "moved", "cancelled"}},
        {"slide off and back",
         {{300, 300}, {500, 300}, {310, 310}, {310, 310}},
         {"began", "moved", "moved", "ended"}},
        {"begins off the button", {{500, 500}, {300, 300}, {300, 300}}, {"layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        director()->queueTouchBegan(c.path.front());
        // Writing i + 1 on the left avoids an unsigned subtraction. For a path of two points the
        // loop does not run.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) director()->queueTouchMoved(c.path[i]);
        director()->queueTouchEnded(c.path.back());
        frames(1);
        EXPECT_EQ(events_, c.expected);
        EXPECT_FALSE(button->isPressed());
    }
    // A touch cancelled by the system is reported as cancelled.
    events_.clear();
    director()->queueTouchBegan(Vec2(300, 300));
    director()->queueTouchCancelled();
    frames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(ButtonTest, DisabledTouchDisabledOrInDisabledContainerGetsNothing) {
    Layout* panel = Layout::create(Size(1024, 768));
    layer_->addChild(panel);
    Button* button = makeButton(panel);
    button->setTag(7);

    struct Case {
        const char* what;
        bool enabled, touchEnabled, visible, panelEnabled;
        std::vector<std::string> expected;
    };
    // In every case but the first, the touch must pass through to the layer, not be swallowed by a
    // button that ignores it.
    const Case cases[] = {
        {"live", true, true, true, true, {"began 7", "ended 7"}},
        {"disabled", false, true, true, true, {"layer"}},
        {"touch disabled", true, false, true, true, {"layer"}},
        {"hidden", true, true, false, true, {"layer"}},
        {"in a disabled container", true, true, true, false, {"layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four flags are set for each case, so no case depends on what the one before it left
        // behind.
        button->setEnabled(c.enabled);
        button->setTouchEnabled(c.touchEnabled);
        button->setVisible(c.visible);
        panel->setEnabled(c.panelEnabled);
        events_.clear();
        touch({{300, 300}, {300, 300}});
        EXPECT_EQ(events_, c.expected);
    }
    // A button scaled to 0 or parked far away is never hit.
    button->setEnabled(true);
    button->setTouchEnabled(true);
    button->setVisible(true);
    panel->setEnabled(true);
    button->setScale(0);
    events_.clear();
    touch({{300, 300}, {300, 300}});
    EXPECT_EQ(events_, std::vector<std::string>{"layer"});
}

TEST_F(ButtonTest, DisabledImageAndZoomOnPress) {
    Button* button = makeButton(layer_);
    EXPECT_EQ(button->getCurrentImage(), "Level_Btn3.png");
    button->setEnabled(false);
    EXPECT_EQ(button->getCurrentImage(), "Level_Btn2.png");
    button->setEnabled(true);
    button->loadTextureNormal("Level_Btn1.png");
    EXPECT_EQ(button->getCurrentImage(), "Level_Btn1.png");
    // Without a disabled image the normal one shows.
    Button* plain = Button::create("CMN_Achv_PopC.png");
    plain->setEnabled(false);
    EXPECT_EQ(plain->getCurrentImage(), "CMN_Achv_PopC.png");
    // The button takes the size of its normal image from the catalogue without being added to a
    // scene.
    EXPECT_EQ(plain->getContentSize(), Size(160, 70));

    // A scale other than 1 shows that the zoom multiplies the button's own scale: 0.95 x 1.1 =
    // 1.045 while pressed.
    button->setScale(0.95f);
    button->setPressedActionEnabled(true);
    director()->queueTouchBegan(Vec2(300, 300));
    frames(1);
    EXPECT_NEAR(button->getScale(), 0.95f * 1.1f, 1e-5f);
    EXPECT_TRUE(button->isHighlighted());
    // Off the button the old scale has to come back exactly, and sliding on again has to give
    // 1.045 once more. Zooming from the current scale without restoring it would add up with each
    // pass.
    director()->queueTouchMoved(Vec2(600, 300));
    frames(1);
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);
    director()->queueTouchMoved(Vec2(300, 300));
    frames(1);
    EXPECT_NEAR(button->getScale(), 0.95f * 1.1f, 1e-5f);
    director()->queueTouchEnded(Vec2(300, 300));
    frames(1);
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);

    // Zoom off: the scale never changes.
    button->setPressedActionEnabled(false);
    director()->queueTouchBegan(Vec2(300, 300));
    frames(1);
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);
    director()->queueTouchEnded(Vec2(300, 300));
    frames(1);
}

TEST_F(ButtonTest, FrontMostButtonSwallowsAndRemovedButtonsAreSafe) {
    Button* back = makeButton(layer_);
    back->setTag(1);
    // Both buttons cover the same spot. The one added later lies in front and takes the touch, so
    // nothing arrives from tag 1.
    Button* front = makeButton(layer_);
    front->setTag(2);
    touch({{300, 300}, {300, 300}});
    EXPECT_EQ(events_, (std::vector<std::string>{"began 2", "ended 2"}));

    // The handler removes its own button (as popups do): nothing breaks, the next touch reaches
    // the button behind.
    front->addTouchEventListener([](Button* sender, TouchEventType type) {
        if (type == TouchEventType::Ended) sender->removeFromParent();
    });
    events_.clear();
    touch({{300, 300}, {300, 300}});
    // The front button was removed during the first tap and may no longer exist, so from here on
    // its pointer must not be used.
    touch({{300, 300}, {300, 300}});
    EXPECT_EQ(events_, (std::vector<std::string>{"began 1", "ended 1"}));
}

} // namespace
