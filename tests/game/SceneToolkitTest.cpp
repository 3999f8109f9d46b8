/*
 * Drives the scene-building helpers of Gen against a real director and checks the nodes, actions
 * and audio calls they leave behind. The fixture gives each test a fresh director, audio engine,
 * random source and game state, with one layer in the running scene as the usual parent. A test
 * calls a helper, then reads the result from the returned node, from the layer's children or from
 * the audio call log. Where timing matters it first advances fixed 1/60-s frames, so the same call
 * sequence lands on the same frame in each run. Random choices that a test names exactly are
 * scripted before the call that draws them.
 */
#include "foundation/GeneratorClass2.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "engine/widgets/Button.h"
#include "foundation/GameState.h"
#include "foundation/TextureNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class SceneToolkitTest : public ::testing::Test {
protected:
    // The singletons are reset before the scene is built, so the new scene goes to the new
    // director. No frame runs here: a test that has not yet called Seconds sees its nodes as the
    // helper left them, before any action has stepped.
    void SetUp() override {
        engine::Director::reset();
        engine::AudioEngine::resetInstance();
        engine::RandomGenerator::resetInstance();
        ResetGameState();
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        engine::Director::getInstance()->runWithScene(scene_);
    }
    // The same singletons are reset again, so that running actions, logged audio calls, scripted
    // random values and changed settings such as MUSIC do not reach the next test.
    void TearDown() override {
        engine::Director::reset();
        engine::AudioEngine::resetInstance();
        engine::RandomGenerator::resetInstance();
        ResetGameState();
    }

    // Advances the virtual clock in 1/60-s frames.
    static void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose a frame when the
        // product falls just under a whole number. 0.45 s gives 27 frames, 0.1 s gives 6.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60.0);
    }
    // Keeps the Play entries of the call log in their logged order, so a test can compare the
    // whole sequence of sounds and not just their presence.
    static std::vector<std::string> PlayedFiles() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls()) {
            if (call.op == engine::AudioOp::Play) files.push_back(call.file);
        }
        return files;
    }
    // Null means that no child has the tag or that the child with it is not a sprite. When several
    // children share the tag, the first one is returned, which the tests of the shared default tag
    // rely on.
    engine::Sprite* Pointer(int tag = kHintPointerTag) const {
        return dynamic_cast<engine::Sprite*>(layer_->getChildByTag(tag));
    }

    // Plain pointers that the fixture does not delete: the director is given the scene and the
    // scene is given the layer. Both are replaced in SetUp.
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
};

// Compares each axis by itself. Checks in the middle of a slide pass a wider tolerance, because a
// pointer covers several points in one frame.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Runs the GetSprite overloads through one table. Each row spells out the values an overload fills
// in when the caller leaves them out: scale 1, z 0 and opacity 255.
TEST_F(SceneToolkitTest, SpriteFactoriesAddPlaceAndScale) {
    struct Case {
        const char* what;
        std::function<engine::Sprite*()> make;
        std::string image;
        Vec2 position;
        float scale;
        int z;
        int opacity;
    };
    const Vec2 p(120, 340);
    // The default position depends on the overload: with a file name but no position the sprite
    // goes to ParkPosition, while a holder without an image stays at the origin. The lambdas
    // capture by reference, so they must be called while p and the fixture are alive.
    const std::vector<Case> cases = {
        {"file at pos", [&] { return Gen.GetSprite(layer_, 0.5f, "LoadDot.png", p); }, "LoadDot.png", p, 0.5f,
         0, 255},
        {"file at pos, z", [&] { return Gen.GetSprite(layer_, 2.0f, "LoadDot.png", p, 7); }, "LoadDot.png", p,
         2.0f, 7, 255},
        {"file at pos, z, opacity", [&] { return Gen.GetSprite(layer_, 1.0f, "LoadDot.png", p, 3, 150); },
         "LoadDot.png", p, 1.0f, 3, 150},
        {"file, parked", [&] { return Gen.GetSprite(layer_, 0.8f, "LoadDot.png"); }, "LoadDot.png",
         ParkPosition, 0.8f, 0, 255},
        {"file only, parked", [&] { return Gen.GetSprite(layer_, "LoadDot.png"); }, "LoadDot.png",
         ParkPosition, 1.0f, 0, 255},
        {"holder at pos", [&] { return Gen.GetSprite(layer_, 1.0f, ParkPosition); }, "", ParkPosition, 1.0f,
         0, 255},
        {"holder at pos, z", [&] { return Gen.GetSprite(layer_, 0.7f, p, 4); }, "", p, 0.7f, 4, 255},
        {"holder, scale", [&] { return Gen.GetSprite(layer_, 0.3f); }, "", Vec2(), 0.3f, 0, 255},
        {"holder", [&] { return Gen.GetSprite(layer_); }, "", Vec2(), 1.0f, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Sprite* sprite = c.make();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), layer_);
        EXPECT_EQ(sprite->getImageName(), c.image);
        EXPECT_EQ(sprite->getPosition(), c.position);
        // Both axes are read, so a factory that scaled only one of them would fail.
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale);
        EXPECT_EQ(sprite->getLocalZOrder(), c.z);
        EXPECT_EQ(sprite->getOpacity(), c.opacity);
    }
    // The toolkit itself is never part of a scene.
    EXPECT_EQ(Gen.getParent(), nullptr);
    EXPECT_EQ(Gen.getChildrenCount(), 0u);
}

// The factories must still return a node when there is no parent to add it to, and the skeleton
// call also passes null for its file and animation names. The calls without an expectation pass by
// returning without a crash, and GetCenter answers a null node with the zero vector.
TEST_F(SceneToolkitTest, NullParentStillGivesANode) {
    EXPECT_NE(Gen.GetSprite(nullptr, 1.0f, "LoadDot.png", Vec2(1, 2)), nullptr);
    EXPECT_NE(Gen.GetHorizontalProgress(nullptr, 1.0f, "LoadBar.png", Vec2()), nullptr);
    EXPECT_NE(Gen.GetSpineAnimation(nullptr, 1.0f, nullptr, Vec2(), nullptr), nullptr);
    Gen.SetScaleInstruction(nullptr, Vec2(), 0.0f);
    Gen.PlayCompPar(nullptr, Vec2(), true);
    Gen.ClearInstruction(nullptr);
    Gen.hide_indication(nullptr);
    EXPECT_EQ(Gen.GetCenter(nullptr), Vec2());
    Seconds(0.1); // the unowned nodes go at the end of the frame
}

// The horizontal bar starts empty and the vertical and radial timers start full. For vertical bars
// the last argument picks the midpoint, which is the edge or centre the shown part grows from.
TEST_F(SceneToolkitTest, ProgressTimersFillTheirWay) {
    // LoadBar.png is 580 x 36; the shown part at 50 % tells where a bar grows from.
    struct Case {
        const char* what;
        std::function<engine::ProgressTimer*()> make;
        engine::ProgressTimer::Type type;
        float startPercentage;
        Vec2 midpoint;
        // Worked out from the 580 x 36 image at 50 %, with y counted from the bottom: a horizontal
        // bar shows 290 of the width, a vertical one 18 of the height. From the centre the strip
        // begins at (36 - 18) / 2 = 9. An empty value marks the radial row.
        std::optional<engine::Rect> halfShown; // bars only
    };
    const Vec2 p(300, 200);
    const std::vector<Case> cases = {
        {"horizontal", [&] { return Gen.GetHorizontalProgress(layer_, 1.0f, "LoadBar.png", p); },
         engine::ProgressTimer::Type::Bar, 0.0f, Vec2(0, 0.5f), engine::Rect(0, 0, 290, 36)},
        {"vertical kind 1: from the bottom",
         [&] { return Gen.GetVerticalProgress(layer_, 1.0f, "LoadBar.png", p, 1); },
         engine::ProgressTimer::Type::Bar, 100.0f, Vec2(0, 0), engine::Rect(0, 0, 580, 18)},
        {"vertical kind 2: from the top",
         [&] { return Gen.GetVerticalProgress(layer_, 1.0f, "LoadBar.png", p, 2); },
         engine::ProgressTimer::Type::Bar, 100.0f, Vec2(0, 1), engine::Rect(0, 18, 580, 18)},
        {"vertical kind 3: engine default midpoint",
         [&] { return Gen.GetVerticalProgress(layer_, 1.0f, "LoadBar.png", p, 3); },
         engine::ProgressTimer::Type::Bar, 100.0f, Vec2(0.5f, 0.5f), engine::Rect(0, 9, 580, 18)},
        {"radial", [&] { return Gen.GetRadialProgress(layer_, 1.0f, "LoadBar.png", p); },
         engine::ProgressTimer::Type::Radial, 100.0f, Vec2(0.5f, 0.5f), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ProgressTimer* timer = c.make();
        EXPECT_EQ(timer->getParent(), layer_);
        EXPECT_EQ(timer->getPosition(), p);
        EXPECT_EQ(timer->getType(), c.type);
        EXPECT_FLOAT_EQ(timer->getPercentage(), c.startPercentage);
        EXPECT_EQ(timer->getMidpoint(), c.midpoint);
        if (c.halfShown) {
            // The percentage changes only after the starting value has been checked above; moving
            // this line up would break that check.
            timer->setPercentage(50.0f);
            EXPECT_EQ(timer->getBarRect(), *c.halfShown);
        } else {
            EXPECT_TRUE(timer->isReverseDirection());
            EXPECT_LT(timer->getSweepDegrees(), 0.0f); // counter-clockwise
        }
    }
}

// One base name yields both the .json and the .atlas file. The requested 0.8 is applied to the
// node's scale, while the load scale stays 1, so the size is not applied twice. The animation must
// be looked up on track 1.
TEST_F(SceneToolkitTest, SkeletonLoopsItsAnimationOnTrackOne) {
    engine::SkeletonNode* skeleton =
        Gen.GetSpineAnimation(layer_, 0.8f, "KPW_loading", Vec2(512, 184), "Random", 6);
    EXPECT_EQ(skeleton->getParent(), layer_);
    EXPECT_EQ(skeleton->getJsonFile(), "KPW_loading.json");
    EXPECT_EQ(skeleton->getAtlasFile(), "KPW_loading.atlas");
    EXPECT_FLOAT_EQ(skeleton->getLoadScale(), 1.0f);
    EXPECT_FLOAT_EQ(skeleton->getScale(), 0.8f);
    EXPECT_EQ(skeleton->getLocalZOrder(), 6);
    EXPECT_EQ(skeleton->getCurrentAnimationName(1), "Random");
    EXPECT_TRUE(skeleton->isCurrentLooping(1));
}

// The two calls differ in the flag and the duration. With true and 1.5 the effect becomes Relative
// and lasts 1.5 s; with false and -1 it keeps the position type of its file and runs without end.
TEST_F(SceneToolkitTest, ParticleEffectsAreTaggedAndConfigured) {
    Gen.PlayParAny(layer_, "Smoke.plist", Vec2(10, 20), true, 12, 1.5f, 90);
    Gen.PlayParAny(layer_, "Smoke.plist", Vec2(30, 40), false, 0, -1.0f, 0);
    ASSERT_EQ(layer_->getChildrenCount(), 2u);
    // Children are listed by z order, not by the order of adding: the effect made second has z 0
    // and so comes before the one made first with z 12.
    auto* second = dynamic_cast<engine::ParticleSystem*>(layer_->getChildren()[0]);
    auto* first = dynamic_cast<engine::ParticleSystem*>(layer_->getChildren()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getTag(), kParticleEffectTag);
    EXPECT_EQ(first->getLocalZOrder(), 12);
    EXPECT_EQ(first->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(first->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(first->getRotation(), 90.0f);
    EXPECT_EQ(first->getPositionType(), engine::ParticleSystem::PositionType::Relative);
    EXPECT_EQ(second->getTag(), kParticleEffectTag);
    EXPECT_EQ(second->getPositionType(), engine::ParticleSystem::PositionType::Free); // the file's
    EXPECT_FLOAT_EQ(second->getDuration(), engine::ParticleSystem::kDurationInfinity);
}

// Turning music off silences the effect sound as well as the voice, although the call is otherwise
// the same as in the voice test.
TEST_F(SceneToolkitTest, CelebrationWithMusicOffShowsParticlesOnly) {
    MUSIC = 0;
    // The next draw from the range 1 to 2 is fixed at 2, and that number ends up in the particle
    // file's name.
    engine::RandomGenerator::getInstance().scriptInt(1, 2, {2});
    Gen.PlayCompPar(layer_, Vec2(500, 400), true);
    ASSERT_EQ(layer_->getChildrenCount(), 1u);
    auto* particles = dynamic_cast<engine::ParticleSystem*>(layer_->getChildren()[0]);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getFile(), "EventParticle2.plist");
    EXPECT_EQ(particles->getLocalZOrder(), kCelebrationZ);
    EXPECT_EQ(particles->getPosition(), Vec2(500, 400));
    EXPECT_TRUE(PlayedFiles().empty());
}

// The ranges are scripted separately: 1 to 12 numbers the completion sound and 1 to 16 the voice.
// At 0 s the call plays 7 and voice 3, at 1.0 s just 8, and at 3.1 s it plays 9 and voice 4. The
// silent call in the middle draws no voice number, so 4 is still there for the last one.
TEST_F(SceneToolkitTest, CelebrationVoiceSpeaksOncePerThreeSeconds) {
    engine::RandomGenerator& random = engine::RandomGenerator::getInstance();
    random.scriptInt(1, 12, {7, 8, 9});
    random.scriptInt(1, 16, {3, 4});
    Gen.PlayCompPar(layer_, Vec2(), true);
    Seconds(1.0);
    Gen.PlayCompPar(layer_, Vec2(), true); // within the 3-s wait: no voice
    Seconds(2.1);
    Gen.PlayCompPar(layer_, Vec2(), true); // the wait is over: speaks again
    EXPECT_EQ(PlayedFiles(),
              (std::vector<std::string>{"EventCompleteSFX7.mp3", "vac_snd_3.mp3", "EventCompleteSFX8.mp3",
                                        "EventCompleteSFX9.mp3", "vac_snd_4.mp3"}));
    // Goes over the whole log, not just the Play entries, so any other audio call would have to
    // meet the same volume and loop values.
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls()) {
        EXPECT_FLOAT_EQ(call.volume, 1.0f) << call.file;
        EXPECT_FALSE(call.loop) << call.file;
    }
}

// An unrelated running action on the parent is enough to hold the voice back. The delay lasts
// throughout, since no frame is advanced.
TEST_F(SceneToolkitTest, CelebrationVoiceWaitsForABusyParent) {
    layer_->runAction(engine::DelayTime::create(10.0f));
    Gen.PlayCompPar(layer_, Vec2(), true);
    Gen.PlayCompPar(layer_, Vec2(), false);
    const std::vector<std::string> played = PlayedFiles();
    ASSERT_EQ(played.size(), 2u);
    // The numbers are not scripted here, so only the start of the name is compared: rfind from
    // position 0 finds the prefix at index 0 or not at all.
    for (const std::string& file : played) EXPECT_EQ(file.rfind("EventCompleteSFX", 0), 0u) << file;
    // Still just the delay from above: a call that skips the voice must not start a wait of its
    // own on the layer.
    EXPECT_EQ(layer_->getNumberOfRunningActions(), 1);
}

// A file label and a system label differ in isSystemFont and in whether the font name is a path or
// a family name. The button comes back disabled and deaf to touches, so its user has to enable it
// before it can react.
TEST_F(SceneToolkitTest, LabelsAndButtons) {
    engine::Label* ttf = Gen.createLabel(layer_, "Hello", "fonts/POETSENONE-REGULAR.ttf", Vec2(5, 6), 26.0f,
                                         engine::Color3B(10, 20, 30), 4);
    EXPECT_EQ(ttf->getString(), "Hello");
    EXPECT_FALSE(ttf->isSystemFont());
    EXPECT_EQ(ttf->getFontName(), "fonts/POETSENONE-REGULAR.ttf");
    EXPECT_FLOAT_EQ(ttf->getFontSize(), 26.0f);
    EXPECT_EQ(ttf->getDimensions(), engine::Size());
    EXPECT_EQ(ttf->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(ttf->getVerticalAlignment(), engine::TextVAlignment::Top);
    EXPECT_EQ(ttf->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(ttf->getLocalZOrder(), 4);
    EXPECT_EQ(ttf->getPosition(), Vec2(5, 6));

    engine::Label* system =
        Gen.createLabelSystem(layer_, "Sys", "Arial", Vec2(), 20.0f, engine::Color3B::white(), 2);
    EXPECT_TRUE(system->isSystemFont());
    EXPECT_EQ(system->getFontName(), "Arial");

    engine::Button* button = Gen.GetButton(layer_, 0.9f, "LoadDot.png", Vec2(40, 50));
    EXPECT_EQ(button->getParent(), layer_);
    EXPECT_EQ(button->getNormalImage(), "LoadDot.png");
    EXPECT_EQ(button->getPressedImage(), "");
    EXPECT_EQ(button->getDisabledImage(), "");
    EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
    EXPECT_EQ(button->getPosition(), Vec2(40, 50));
    EXPECT_FLOAT_EQ(button->getZoomScale(), 0.0f);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_FALSE(button->canReceiveTouches());
}

// Four rows use the default tag 101 and the rest pass their own. The tagged and untagged move
// pointers differ in anchor, 0.1 against 0.2, and the arrow starts fully transparent, so these
// values are per overload and not shared.
TEST_F(SceneToolkitTest, PointersHaveTheirLook) {
    struct Case {
        const char* what;
        std::function<void()> start;
        int tag;
        const char* image;
        Vec2 anchor;
        int opacity;
    };
    const Vec2 p(200, 300), q(400, 300), r(400, 500);
    const std::vector<Case> cases = {
        {"scale", [&] { Gen.SetScaleInstruction(layer_, p, 0.0f); }, 101, "Indication.png", Vec2(0.1f, 0.9f),
         255},
        {"scale, tagged", [&] { Gen.SetScaleInstruction(layer_, p, 7, 0.0f); }, 7, "Indication.png",
         Vec2(0.1f, 0.9f), 255},
        {"move", [&] { Gen.SetMoveInstruction(layer_, p, q, 0.0f); }, 101, "Indication.png", Vec2(0.2f, 0.9f),
         255},
        {"move, tagged", [&] { Gen.SetMoveInstruction(layer_, p, q, 8, 0.0f); }, 8, "Indication.png",
         Vec2(0.1f, 0.9f), 255},
        {"double move", [&] { Gen.SetDoubleMoveInstruction(layer_, p, q, r, 0.0f); }, 101, "Indication.png",
         Vec2(0.2f, 0.9f), 255},
        {"arrow", [&] { Gen.SetArrowInstruction(layer_, p, 9, 1.0f); }, 9, "arrowHint.png", Vec2(0.5f, -0.2f),
         0},
        {"round", [&] { Gen.SetRoundInstruction(layer_, p, 10, 0.0f); }, 10,
         "QX_8475318_CMN_UT_RedRoundHint.png", Vec2(0.5f, 0.5f), 255},
        {"jump", [&] { Gen.SetJumpInstruction(layer_, p, 0.0f); }, 101, "IndicationA.png", Vec2(0.5f, 1.0f),
         255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        engine::Sprite* pointer = Pointer(c.tag);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->getImageName(), c.image);
        EXPECT_EQ(pointer->getAnchorPoint(), c.anchor);
        EXPECT_EQ(pointer->getLocalZOrder(), kHintPointerZ);
        EXPECT_EQ(pointer->getOpacity(), c.opacity);
        EXPECT_EQ(pointer->getPosition(), ParkPosition); // nothing moves before the next frame
        EXPECT_EQ(pointer->getNumberOfRunningActions(), 1);
        // Clearing inside the loop keeps the rows apart: otherwise the next row with tag 101 would
        // find the pointer of an earlier one.
        Gen.ClearInstruction(layer_, c.tag);
        EXPECT_EQ(Pointer(c.tag), nullptr);
    }
}

// With a 0.5-s wait the samples fall at 0.45 s, still parked, and 0.55 s, already in place without
// a slide. Growing to 1.1 takes 0.3 s and ends at 0.8 s; shrinking takes another 0.3 s and ends at
// 1.1 s.
TEST_F(SceneToolkitTest, ScalePointerWaitsParkedThenPulses) {
    Gen.SetScaleInstruction(layer_, Vec2(200, 300), 0.5f);
    Seconds(0.45);
    EXPECT_EQ(Pointer()->getPosition(), ParkPosition);
    Seconds(0.1);
    EXPECT_EQ(Pointer()->getPosition(), Vec2(200, 300));
    Seconds(0.25); // 0.8 s: the end of the grow step
    EXPECT_NEAR(Pointer()->getScale(), 1.1f, 0.01f);
    Seconds(0.3); // 1.1 s: back to 1
    EXPECT_NEAR(Pointer()->getScale(), 1.0f, 0.01f);
}

TEST_F(SceneToolkitTest, TaggedMovePointerSlidesAtSixHundredPointsASecond) {
    Gen.SetMoveInstruction(layer_, Vec2(0, 0), Vec2(300, 400), 5, 0.0f);
    // The path from (0, 0) to (300, 400) is 500 points long, so at 600 points a second it takes
    // about 0.83 s, or 50 frames. Half of that is 25 frames and the midpoint (150, 200).
    const double slide = 500.0 / 600.0;
    Seconds(slide / 2);
    ExpectNear(Pointer(5)->getPosition(), Vec2(150, 200), 4.0f);
    Seconds(slide / 2 + 0.1);
    ExpectNear(Pointer(5)->getPosition(), Vec2(300, 400));
    Seconds(0.25); // the 0.3-s rest is over: back at the start
    // 71 frames have run, while slide and rest together take 68. The pointer is about three frames
    // into its next pass at 6 points of x per frame, near 18 and well under 30.
    EXPECT_LT(Pointer(5)->getPosition().x, 30.0f);
}

// This overload slides for a fixed 0.8 s after its wait. Over 600 points that is 750 a second, so
// x is near 300 after 0.4 s; at the tagged pointer's speed it would be 240, far outside the
// tolerance.
TEST_F(SceneToolkitTest, UntaggedMovePointerTakesEightTenthsOfASecond) {
    Gen.SetMoveInstruction(layer_, Vec2(0, 0), Vec2(600, 0), 0.2f);
    Seconds(0.2 + 0.4);
    ExpectNear(Pointer()->getPosition(), Vec2(300, 0), 8.0f);
    Seconds(0.4);
    ExpectNear(Pointer()->getPosition(), Vec2(600, 0));
}

// The scale and jump pointers share tag 101 and the arrow has 55. Hide, show and clear without a
// tag act on the first match for 101, so clearing removes the scale pointer first and leaves the
// jump pointer, told apart by its image.
TEST_F(SceneToolkitTest, ClearRemovesOnePointerPerCall) {
    Gen.SetScaleInstruction(layer_, Vec2(1, 1), 0.0f);
    Gen.SetJumpInstruction(layer_, Vec2(2, 2), 0.0f);
    Gen.SetArrowInstruction(layer_, Vec2(3, 3), 55, 0.0f);
    Gen.hide_indication(layer_);
    EXPECT_FALSE(Pointer()->isVisible()); // the first one with tag 101
    Gen.show_indication(layer_);
    EXPECT_TRUE(Pointer()->isVisible());
    Gen.ClearInstruction(layer_);
    ASSERT_NE(Pointer(), nullptr);
    EXPECT_EQ(Pointer()->getImageName(), "IndicationA.png");
    Gen.ClearInstruction(layer_);
    EXPECT_EQ(Pointer(), nullptr);
    Gen.ClearInstruction(layer_); // nothing left with 101: no effect
    EXPECT_NE(Pointer(55), nullptr);
    Gen.hide_indication(layer_);
    // Hiding with no default-tagged pointer left must not fall back to a pointer with another tag.
    EXPECT_TRUE(Pointer(55)->isVisible());
}

TEST_F(SceneToolkitTest, TextureNodeHopsAndRemovesItself) {
    TextureNode* node = TextureNode::create("LoadDot.png", Vec2(100, 100));
    layer_->addChild(node);
    ASSERT_NE(node->sprite, nullptr);
    EXPECT_EQ(node->sprite->getParent(), node);
    EXPECT_FLOAT_EQ(node->sprite->getScale(), 0.8f);
    EXPECT_EQ(node->sprite->getPosition(), Vec2());
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    // Half of the unscaled 16 x 16 size: the sprite's scale of 0.8 does not enter, or the result
    // would be 6.4.
    EXPECT_EQ(Gen.GetCenter(node->sprite), Vec2(8, 8)); // LoadDot.png is 16 x 16

    node->JumpToPosition(Vec2(400, 200));
    Seconds(0.3);
    // By 0.3 s the node has arrived but is still in the layer; by 0.45 s it has removed itself.
    // The last check asks the layer, because the node pointer may no longer be valid then.
    ExpectNear(node->getPosition(), Vec2(400, 200));
    EXPECT_EQ(node->getParent(), layer_);
    Seconds(0.15);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

} // namespace
