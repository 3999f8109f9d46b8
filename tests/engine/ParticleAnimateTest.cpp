#include "EngineTestSupport.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

using namespace engine;

namespace {

class ParticleAnimateTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetCatalogue::reset();
        layer_ = runSceneWithLayer();
    }
    void TearDown() override {
        AssetCatalogue::reset();
        EngineTest::TearDown();
    }
    Layer* layer_ = nullptr;
};

std::vector<std::string> fireFrames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 18; ++i) names.push_back("CMN_DR_FireAnim" + std::to_string(i) + ".png");
    return names;
}

// The frame on show at time t is floor(t / delay), counted exactly on the virtual clock, and the
// cycle starts again under RepeatForever.
TEST_F(ParticleAnimateTest, AnimateShowsFrameFloorOfTimeOverDelay) {
    struct Case {
        double dt;
        float delay;
        int frameCount;
    };
    const Case cases[] = {{1.0 / 60, 0.03f, 18}, {1.0 / 60, 0.2f, 6}, {0.05, 0.1f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        std::vector<std::string> names = fireFrames();
        names.resize(c.frameCount);
        Sprite* fire = Sprite::create(names.front());
        layer_->addChild(fire);
        fire->runAction(RepeatForever::create(Animate::create(Animation::create(names, c.delay))));
        for (int n = 1; n <= 150; ++n) {
            frames(1, c.dt);
            // Times within the clock's tolerance of a frame boundary count as past it.
            const int expected = static_cast<int>(std::floor((n * c.dt + 1e-6) / c.delay)) % c.frameCount;
            ASSERT_EQ(fire->getImageName(), names[expected]) << "frame " << n;
        }
        fire->removeFromParent();
    }
}

TEST_F(ParticleAnimateTest, AnimateEndsOnItsLastFrameAndIsStoppable) {
    Sprite* key = Sprite::create("CMN_LP_KeyR1.png");
    layer_->addChild(key);
    auto animation = Animation::create({"CMN_LP_KeyR1.png", "CMN_LP_KeyR2.png", "CMN_LP_KeyR3.png"}, 0.2f, 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f);
    auto handle = key->runAction(Animate::create(animation));
    frames(1);
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR1.png"); // nothing at once: first step shows frame 0
    frames(47);                                         // 0.8 s: second loop, frame 1
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR2.png");
    frames(40);
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR3.png");
    EXPECT_EQ(key->getNumberOfRunningActions(), 0);

    // Stopped, the sprite keeps its frame (or gets back its image when asked to).
    auto restoring = Animation::create({"CMN_LP_KeyR4.png", "CMN_LP_KeyR5.png"}, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    handle = key->runAction(RepeatForever::create(Animate::create(restoring)));
    frames(8);
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR5.png");
    key->stopAction(handle);
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR3.png");

    // An image swapped by someone else while a frame shows is put back on the next step.
    handle = key->runAction(RepeatForever::create(Animate::create(restoring)));
    frames(2);
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR4.png");
    key->setTexture("CMN_LP_KeyR1.png");
    frames(1);
    EXPECT_EQ(key->getImageName(), "CMN_LP_KeyR4.png");
    key->stopAction(handle);

    // Other targets are left alone.
    Node* plain = Node::create();
    layer_->addChild(plain);
    plain->runAction(Animate::create(animation));
    frames(40);
}

TEST_F(ParticleAnimateTest, ParticleDurationStopAndAutoRemove) {
    ParticleSystem* burst = ParticleSystem::create("LevelBtnPart.plist");
    EXPECT_STREQ(burst->typeName(), "ParticleSystem");
    EXPECT_EQ(burst->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(burst->getPositionType(), ParticleSystem::PositionType::Free);
    burst->setDuration(0.2f);
    burst->setAutoRemoveOnFinish(true);
    burst->setPositionType(ParticleSystem::PositionType::Relative);
    burst->setRotation(45);
    layer_->addChild(burst, 10);
    burst->retain(); // to look at it after it removed itself
    frames(11);
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getParent(), layer_);
    frames(1); // 0.2 s
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_FALSE(burst->isActive());
    burst->release();

    // Endless systems keep running; a finished one without auto-remove stays stopped in place.
    ParticleSystem* smoke = ParticleSystem::create("FFSmoke.plist");
    ParticleSystem* ready = ParticleSystem::create("BreadReady.plist");
    ready->setDuration(0.5f);
    layer_->addChild(smoke);
    layer_->addChild(ready);
    frames(120);
    EXPECT_TRUE(smoke->isActive());
    EXPECT_FALSE(ready->isActive());
    EXPECT_EQ(ready->getParent(), layer_);
    ready->resetSystem();
    EXPECT_TRUE(ready->isActive());
    EXPECT_EQ(ready->getElapsed(), 0.0f);
    smoke->stopSystem();
    EXPECT_FALSE(smoke->isActive());

    // A stopped system with auto-remove leaves on its next update; paused ones wait.
    smoke->setAutoRemoveOnFinish(true);
    smoke->retain();
    smoke->pause();
    frames(3);
    EXPECT_EQ(smoke->getParent(), layer_);
    smoke->resume();
    frames(1);
    EXPECT_EQ(smoke->getParent(), nullptr);
    smoke->release();

    // An effect file nobody listed still works, and is noted.
    ParticleSystem* unknown = ParticleSystem::create("Nothing.plist");
    EXPECT_TRUE(unknown->isActive());
    EXPECT_TRUE(AssetCatalogue::instance().isMissing("Nothing.plist"));
    EXPECT_FALSE(AssetCatalogue::instance().isMissing("LevelBtnPart.plist"));
}

} // namespace
