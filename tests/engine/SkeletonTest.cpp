#include "EngineTestSupport.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/nodes/SkeletonNode.h"

using namespace engine;

namespace {

class SkeletonTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetCatalogue::reset();
        SkeletonLog::clear();
        layer_ = runSceneWithLayer();
    }
    void TearDown() override {
        SkeletonLog::clear();
        AssetCatalogue::reset();
        EngineTest::TearDown();
    }
    SkeletonNode* onStage(const std::string& name) {
        SkeletonNode* skeleton = SkeletonNode::create(name);
        layer_->addChild(skeleton);
        return skeleton;
    }
    // Advances the virtual clock by whole 1/60-s frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    Layer* layer_ = nullptr;
};

std::vector<std::string> logged() {
    std::vector<std::string> out;
    for (const auto& e : SkeletonLog::entries())
        out.push_back(e.skeleton + " " + std::to_string(e.track) + " " + e.animation +
                      (e.loop ? " loop" : ""));
    return out;
}

// The main-menu chef: three one-shots queued on track 1, each begins when the previous ends, and
// each start is logged at its exact virtual time.
TEST_F(SkeletonTest, QueuedAnimationsBeginWhenTheOneShotBeforeThemEnds) {
    SkeletonNode* chef = onStage("KPW_main");
    EXPECT_STREQ(chef->typeName(), "SkeletonNode");
    ASSERT_TRUE(chef->setAnimation(1, "Stap_1", true));
    seconds(1);
    const double cycleStart = director()->getTotalTime();
    chef->setAnimation(1, "Stap_1", false);
    chef->addAnimation(1, "Stap_2", false);
    chef->addAnimation(1, "Stap_3", false);
    const float s1 = chef->getAnimationDuration("Stap_1"), s2 = chef->getAnimationDuration("Stap_2"),
                s3 = chef->getAnimationDuration("Stap_3");
    EXPECT_FLOAT_EQ(s1 + s2 + s3, 1.5f + 2.0f + 1.8f);
    EXPECT_EQ(chef->getQueuedCount(1), 2u);

    struct Step {
        double at; // seconds after the cycle start
        const char* current;
    };
    for (const Step& step : {Step{1.0, "Stap_1"}, Step{1.6, "Stap_2"}, Step{3.4, "Stap_2"},
                             Step{3.6, "Stap_3"}, Step{5.2, "Stap_3"}, Step{8.0, "Stap_3"}}) {
        while (director()->getTotalTime() < cycleStart + step.at - 1e-9) frames(1);
        EXPECT_EQ(chef->getCurrentAnimationName(1), step.current) << step.at;
    }
    EXPECT_TRUE(chef->isTrackComplete(1));
    EXPECT_EQ(chef->getCurrentAnimationName(0), "");

    EXPECT_EQ(logged(), (std::vector<std::string>{"KPW_main 1 Stap_1 loop", "KPW_main 1 Stap_1",
                                                  "KPW_main 1 Stap_2", "KPW_main 1 Stap_3"}));
    const auto& log = SkeletonLog::entries();
    EXPECT_NEAR(log[1].time, cycleStart, 1e-6);
    EXPECT_NEAR(log[2].time, cycleStart + 1.5, 1e-6);
    EXPECT_NEAR(log[3].time, cycleStart + 3.5, 1e-6);
}

TEST_F(SkeletonTest, SetReplacesAndClearsTheQueueAndLoopsEndTheirCycleFirst) {
    SkeletonNode* button = onStage("Play_b"); // Stap_1 0.6 s, Stap_2 1.5 s
    button->setAnimation(1, "Stap_1", false);
    button->addAnimation(1, "Stap_2", true);
    button->setAnimation(1, "Stap_2", true);
    EXPECT_EQ(button->getQueuedCount(1), 0u);
    seconds(5);
    EXPECT_EQ(button->getCurrentAnimationName(1), "Stap_2");

    // Queued behind a looping animation: begins at the end of the cycle in progress (1.5 s cycles,
    // 5 s played: at 6 s).
    SkeletonLog::clear();
    button->addAnimation(1, "Stap_1", false);
    seconds(0.9);
    EXPECT_EQ(button->getCurrentAnimationName(1), "Stap_2");
    seconds(0.2);
    EXPECT_EQ(button->getCurrentAnimationName(1), "Stap_1");
    ASSERT_EQ(SkeletonLog::entries().size(), 1u);

    // A positive delay counts from the start of the entry before; a negative one ends it early.
    SkeletonNode* title = onStage("titel"); // Stap_1 1.0 s, Stap_2 2.0 s
    title->setAnimation(1, "Stap_1", false);
    title->addAnimation(1, "Stap_2", true, 0.25f);
    seconds(0.2);
    EXPECT_EQ(title->getCurrentAnimationName(1), "Stap_1");
    seconds(0.1);
    EXPECT_EQ(title->getCurrentAnimationName(1), "Stap_2");
    title->setAnimation(1, "Stap_1", false);
    title->addAnimation(1, "Stap_2", false, -0.5f);
    seconds(0.5);
    EXPECT_EQ(title->getCurrentAnimationName(1), "Stap_2");

    // An empty track starts an added animation at once; tracks are independent.
    title->addAnimation(2, "Stap_1", true);
    EXPECT_EQ(title->getCurrentAnimationName(2), "Stap_1");
    title->clearTrack(1);
    EXPECT_EQ(title->getCurrentAnimationName(1), "");
    EXPECT_EQ(title->getCurrentAnimationName(2), "Stap_1");
}

TEST_F(SkeletonTest, TimeScalePauseAndUnknownNames) {
    SkeletonNode* vs = onStage("vs"); // Stap_1 0.6 s
    vs->setTimeScale(0.8f);
    vs->setAnimation(1, "Stap_1", false);
    vs->addAnimation(1, "Stap_2", true);
    seconds(0.7);
    EXPECT_EQ(vs->getCurrentAnimationName(1), "Stap_1"); // 0.6 s of animation take 0.75 s
    seconds(0.1);
    EXPECT_EQ(vs->getCurrentAnimationName(1), "Stap_2");
    EXPECT_NEAR(SkeletonLog::entries().back().time, 0.75, 1e-6);

    // A paused skeleton's tracks stand still.
    vs->setTimeScale(1);
    vs->setAnimation(1, "Stap_1", false);
    vs->addAnimation(1, "Stap_2", true);
    vs->pause();
    seconds(2);
    EXPECT_EQ(vs->getCurrentAnimationName(1), "Stap_1");
    vs->resume();
    seconds(0.7);
    EXPECT_EQ(vs->getCurrentAnimationName(1), "Stap_2");

    // Names the skeleton does not have are refused and change nothing.
    const std::size_t before = SkeletonLog::entries().size();
    EXPECT_FALSE(vs->setAnimation(1, "Stap_9", true));
    EXPECT_FALSE(vs->addAnimation(1, "Stap_9", true));
    EXPECT_FALSE(vs->setAnimation(-1, "Stap_1", true));
    EXPECT_EQ(vs->getCurrentAnimationName(1), "Stap_2");
    EXPECT_EQ(vs->getAnimationDuration("Stap_9"), 0.0f);
    EXPECT_EQ(SkeletonLog::entries().size(), before);

    // A skeleton nobody catalogued plays any name for the default second.
    SkeletonNode* stranger = onStage("KPW_nobody");
    EXPECT_TRUE(AssetCatalogue::instance().isMissing("KPW_nobody"));
    EXPECT_TRUE(stranger->setAnimation(1, "Walk", false));
    EXPECT_TRUE(stranger->addAnimation(1, "Run", true));
    EXPECT_EQ(stranger->getAnimationDuration("Walk"), AssetCatalogue::kDefaultAnimationDuration);
    seconds(1.1);
    EXPECT_EQ(stranger->getCurrentAnimationName(1), "Run");
    EXPECT_EQ(stranger->getLocalBounds(), AssetCatalogue::kDefaultSkeletonBounds);
}

TEST_F(SkeletonTest, SlotAlphaByExactNameWithTwoSpaces) {
    SkeletonNode* achievements = onStage("Achivement");
    SkeletonSlot* badge = achievements->findSlot("button  !_a");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getName(), "button  !_a");
    EXPECT_EQ(badge->color.a, 1.0f);
    badge->color.a = 0;
    EXPECT_EQ(achievements->getSlotAlpha("button  !_a"), 0.0f);
    EXPECT_TRUE(achievements->setSlotAlpha("button  !_a", 1));
    EXPECT_EQ(badge->color.a, 1.0f);
    // One space is another slot, which this skeleton does not have.
    EXPECT_EQ(achievements->findSlot("button !_a"), nullptr);
    EXPECT_FALSE(achievements->setSlotAlpha("button !_a", 1));
    EXPECT_EQ(achievements->getSlotAlpha("button !_a"), 0.0f);
    // The other side buttons have no badge.
    EXPECT_EQ(onStage("Lvlshop")->findSlot("button  !_a"), nullptr);
}

TEST_F(SkeletonTest, BoundingBoxUsesThePoseBoundsForHitTests) {
    SkeletonNode* shop = onStage("Lvlshop"); // bounds (-65, -65, 130, 130)
    shop->setPosition(1070, 565);
    EXPECT_EQ(shop->getLocalBounds(), Rect(-65, -65, 130, 130));
    EXPECT_EQ(shop->getBoundingBox(), Rect(1005, 500, 130, 130));
    shop->setScale(0.8f);
    const Rect box = shop->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 1070 - 52, 1e-3f);
    EXPECT_NEAR(box.size.width, 104, 1e-3f);
    // A touch converted into the skeleton's space is tested against its bounds.
    EXPECT_TRUE(shop->getLocalBounds().containsPoint(shop->convertToNodeSpace(Vec2(1110, 600))));
    EXPECT_FALSE(shop->getLocalBounds().containsPoint(shop->convertToNodeSpace(Vec2(1130, 565))));
    shop->setScale(0);
    EXPECT_FALSE(shop->getLocalBounds().containsPoint(shop->convertToNodeSpace(Vec2(1070, 565))));

    // The load scale scales the bounds; opacity and scale are the node's own.
    SkeletonNode* customer = SkeletonNode::createWithJsonFile("KPW_boy_2.json", "KPW_boy_2.atlas", 0.5f);
    EXPECT_EQ(customer->getSkeletonName(), "KPW_boy_2");
    EXPECT_EQ(customer->getLocalBounds(), Rect(-45, 0, 90, 190));
    customer->setOpacity(254);
    EXPECT_EQ(customer->getOpacity(), 254);
}

} // namespace
