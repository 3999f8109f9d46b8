/*
 * Feeds queued touches to paged and scrolling containers and checks how far they move and which
 * buttons hear of it. The fixture builds four pages side by side in a running scene, with a
 * background listener behind them. Buttons and background append to one event list, so its
 * contents tell who took a touch. Touches and scroll animations advance only with frames, so the
 * helpers run frames after queuing, and tests run more to let a movement finish.
 */
#include "EngineTestSupport.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PageView.h"

using namespace engine;

namespace {

// A level map in miniature: a 960 x 600 page view at (30, 0) with four pages, each holding one
// button at (140, 360) in its page (world (170, 360) while the page shows).
class PageViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetCatalogue::reset();
        layer_ = runSceneWithLayer();
        auto background = EventListenerTouchOneByOne::create();
        background->setSwallowTouches(true);
        background->onTouchBegan = [this](Touch&) {
            events_.push_back("layer");
            return true;
        };
        // The background listener logs "layer" when no button or container in front claimed the
        // touch. Its absence from the list is thus as telling as its presence.
        director()->getEventDispatcher()->addListener(background, layer_);

        view_ = PageView::create();
        view_->setContentSize(Size(960, 600));
        view_->setPosition(30, 0);
        for (int p = 0; p < 4; ++p) {
            Layout* page = Layout::create(Size(960, 600));
            Button* button = Button::create("Level_Btn1.png");
            button->setPosition(140, 360);
            // Tags start at 1 while page indexes start at 0, so "began 2" belongs to page index 1.
            button->setTag(p + 1);
            button->addTouchEventListener([this](Button* sender, TouchEventType type) {
                // Indexed by the value of TouchEventType, so the order must match that enum. Moves
                // are left out because their number depends on how a drag is split up.
                const char* names[] = {"began", "moved", "ended", "cancelled"};
                if (type != TouchEventType::Moved)
                    events_.push_back(std::string(names[static_cast<int>(type)]) + " " +
                                      std::to_string(sender->getTag()));
            });
            page->addChild(button);
            view_->addPage(page);
        }
        layer_->addChild(view_);
    }
    void TearDown() override {
        AssetCatalogue::reset();
        EngineTest::TearDown();
    }
    // Zero while the first page shows, and 960 further to the left for each page after it.
    float containerX() const { return view_->getInnerContainerPosition().x; }
    // A drag from `from` to `to` in `steps` moves, one frame each, then the release.
    void drag(Vec2 from, Vec2 to, int steps) {
        director()->queueTouchBegan(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            director()->queueTouchMoved(from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        director()->queueTouchEnded(to);
        frames(1);
    }
    // Began and ended are handled within the same frame, without a move between them.
    void tap(Vec2 at) {
        director()->queueTouchBegan(at);
        director()->queueTouchEnded(at);
        frames(1);
    }

    Layer* layer_ = nullptr;
    PageView* view_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(PageViewTest, ScrollToPageMovesOverItsTimeAndIgnoresPagesPastTheLast) {
    EXPECT_STREQ(view_->typeName(), "PageView");
    EXPECT_EQ(view_->getPageCount(), 4u);
    EXPECT_EQ(view_->getInnerContainerSize(), Size(3840, 600));
    EXPECT_EQ(view_->getPage(2)->getPosition(), Vec2(1920, 0));

    view_->scrollToPage(2, 0.5f);
    // The index changes at once, while the container needs the full half second: 15 frames bring
    // it halfway to -1920 and 15 more to the end.
    EXPECT_EQ(view_->getCurrentPageIndex(), 2);
    frames(15);
    EXPECT_NEAR(containerX(), -960, 1e-3f);
    frames(15);
    EXPECT_FLOAT_EQ(containerX(), -1920);
    EXPECT_FALSE(view_->isAutoScrolling());

    // Past the last page (or before the first): nothing at all.
    for (int index : {4, 7, -1}) {
        view_->scrollToPage(index, 0.5f);
        frames(30);
        EXPECT_EQ(view_->getCurrentPageIndex(), 2) << index;
        EXPECT_FLOAT_EQ(containerX(), -1920) << index;
    }
    view_->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(containerX(), 0);
    // A duration of zero jumps without needing a frame: 3 * 960 = 2880.
    view_->scrollToPage(3, 0);
    EXPECT_FLOAT_EQ(containerX(), -2880);
}

TEST_F(PageViewTest, OnlyTheButtonsOfTheShownPageAreHit) {
    tap({170, 360});
    EXPECT_EQ(events_, (std::vector<std::string>{"began 1", "ended 1"}));
    // Page 2's button lies right of the view: a touch there is not on it.
    events_.clear();
    // Page 2's button would be at 30 + 960 + 140 = 1130, but the view ends at x = 990, so the
    // background gets the touch.
    tap({1130, 360});
    EXPECT_EQ(events_, std::vector<std::string>{"layer"});
    view_->scrollToPage(1, 0);
    events_.clear();
    tap({170, 360});
    EXPECT_EQ(events_, (std::vector<std::string>{"began 2", "ended 2"}));
}

TEST_F(PageViewTest, DisabledPageViewBlocksItsButtonsAndDragging) {
    // Disabling the view also shuts off the buttons inside it, though they are still enabled
    // themselves. Touches then fall through to the background.
    view_->setEnabled(false);
    tap({170, 360});
    EXPECT_EQ(events_, std::vector<std::string>{"layer"});
    events_.clear();
    drag({800, 100}, {100, 100}, 20);
    EXPECT_EQ(events_, std::vector<std::string>{"layer"});
    EXPECT_FLOAT_EQ(containerX(), 0);
    EXPECT_EQ(view_->getCurrentPageIndex(), 0);

    view_->setEnabled(true);
    events_.clear();
    tap({170, 360});
    EXPECT_EQ(events_, (std::vector<std::string>{"began 1", "ended 1"}));
}

TEST_F(PageViewTest, DragsTurnOnePageWhenLongOrQuick) {
    struct Case {
        const char* what;
        int startPage;
        Vec2 from, to;
        int steps;
        int expectedPage;
    };
    // Half a page is 480 units. A slow drag of 500 turns and one of 400 slides back. Speed can
    // replace distance: 60 units in 2 frames turn the page, 10 in 2 frames do not.
    const Case cases[] = {
        {"more than half a page", 0, {900, 100}, {400, 100}, 30, 1},
        {"a whole page and more still turns one", 0, {980, 100}, {40, 100}, 30, 1},
        {"less than half, slow: back", 1, {800, 100}, {400, 100}, 30, 1},
        {"quick flick", 1, {600, 100}, {540, 100}, 2, 2},
        {"short quick move is no flick", 1, {600, 100}, {590, 100}, 2, 1},
        {"back to the previous page", 2, {100, 100}, {700, 100}, 30, 1},
        {"not before the first page", 0, {100, 100}, {800, 100}, 30, 0},
        {"not past the last page", 3, {900, 100}, {100, 100}, 30, 3},
        {"vertical drags do not turn", 1, {500, 50}, {500, 590}, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own start, because the one before may have left the view on another
        // page.
        view_->setCurrentPageIndex(c.startPage);
        drag(c.from, c.to, c.steps);
        frames(30); // the turn or slide back
        EXPECT_EQ(view_->getCurrentPageIndex(), c.expectedPage);
        EXPECT_FLOAT_EQ(containerX(), -960.0f * c.expectedPage);
    }
    // While the finger is down the pages follow it, past the ends too (bounce).
    view_->setCurrentPageIndex(0);
    director()->queueTouchBegan(Vec2(300, 100));
    director()->queueTouchMoved(Vec2(500, 100));
    frames(1);
    // The finger moved 200 to the right, and the first page follows fully although there is
    // nothing to its left. Letting go slides it back to 0.
    EXPECT_FLOAT_EQ(containerX(), 200);
    director()->queueTouchEnded(Vec2(500, 100));
    frames(30);
    EXPECT_FLOAT_EQ(containerX(), 0);
}

TEST_F(PageViewTest, ADragStartedOnAButtonCancelsItAndTurnsThePage) {
    int turns = 0;
    view_->addEventListener([&](PageView*, PageView::EventType) { ++turns; });
    drag({170, 360}, {170 - 600, 360}, 30);
    frames(30);
    // Once the movement counts as a drag, the view takes the touch over and the button gets
    // "cancelled" instead of "ended", so dragging never acts as a click.
    EXPECT_EQ(events_, (std::vector<std::string>{"began 1", "cancelled 1"}));
    EXPECT_EQ(view_->getCurrentPageIndex(), 1);
    EXPECT_EQ(turns, 1);
    // A small wobble stays a tap.
    view_->setCurrentPageIndex(0);
    events_.clear();
    // Moving 6 across and 2 up stays below the drag threshold: the button keeps the touch and the
    // page does not shift.
    drag({170, 360}, {176, 362}, 3);
    frames(30);
    EXPECT_EQ(events_, (std::vector<std::string>{"began 1", "ended 1"}));
    EXPECT_EQ(view_->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(containerX(), 0);
}

// The achievements popup's list: a vertical scroll view without bounce.
class ScrollViewTest : public PageViewTest {};

TEST_F(ScrollViewTest, VerticalScrollClampsWithoutBounceAndTouchSwitchBlocksButtons) {
    // The fixture's page view covers much of the same area, so it is hidden to leave the list
    // alone on show.
    view_->setVisible(false);
    ScrollView* list = ScrollView::create();
    EXPECT_STREQ(list->typeName(), "ScrollView");
    list->setContentSize(Size(880, 620));
    // The content is 930 high in a view of 620, so the container's y can range from -310 (top
    // shown) to 0 (bottom shown).
    list->setInnerContainerSize(Size(830, 620 + 310));
    list->setBounceEnabled(false);
    list->setPosition(70, 50);
    Button* claim = Button::create("CMN_Achv_PopC.png");
    claim->setTag(9);
    claim->setPosition(700, 95 + 310); // lowest row
    claim->addTouchEventListener([this](Button*, TouchEventType type) {
        if (type == TouchEventType::Ended) events_.push_back("claim");
    });
    list->addChild(claim);
    // addChild on the list hands the child to the inner container, so its position is in content
    // space and it moves as the list scrolls.
    EXPECT_EQ(claim->getParent(), list->getInnerContainer());
    layer_->addChild(list);

    // The inner container starts at the top: its bottom is 310 below the view.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -310));
    const Vec2 claimAt = claim->convertToWorldSpace(claim->getCenter());
    tap(claimAt);
    EXPECT_EQ(events_, std::vector<std::string>{"claim"});

    // Dragging up shows the lower part, never more than there is.
    drag({400, 200}, {400, 900}, 20);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    drag({400, 600}, {400, 500}, 10);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -100));
    // From -100, a drag of 500 down asks for -600 and is held at -310. The sideways 100 is
    // ignored, as the list scrolls vertically.
    drag({400, 100}, {500, -400}, 10);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -310));

    // With touch off, the buttons inside get nothing and the list does not move.
    list->setTouchEnabled(false);
    events_.clear();
    // claimAt was computed with the container at -310. The last drag brought it back there, so the
    // point still lies on the button.
    tap(claimAt);
    drag({400, 200}, {400, 500}, 10);
    // One entry for the tap and one for the drag: the list claims neither, and both reach the
    // background.
    EXPECT_EQ(events_, (std::vector<std::string>{"layer", "layer"}));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -310));
    list->setTouchEnabled(true);
    events_.clear();
    tap(claimAt);
    EXPECT_EQ(events_, std::vector<std::string>{"claim"});

    // Content no taller than the view does not scroll.
    list->setInnerContainerSize(Size(830, 620));
    drag({400, 200}, {400, 500}, 10);
    // With equal heights the range shrinks to nothing, so the container sits at 620 - 620 = 0 and
    // the drag has no effect.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

} // namespace
