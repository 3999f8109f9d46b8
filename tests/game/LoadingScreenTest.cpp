// The loading screen as the player sees it: blinking dots, a tip, the bar, the interstitial after
// a level, and the hand-over after 4 s; it ignores taps and the back key.
#include "GameDriverFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/RandomGenerator.h"
#include "screens/LoadingScreen.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::testkit::Driver;

// Steps the booted loading screen through exact frame counts and compares its nodes, the driver's
// logs and the saved data with fixed values. The helpers look nodes up by image on every call and
// keep no pointers, so they stay valid when a test boots again inside a loop. Boot has to come
// first, because the helpers go through the driver. State that the screen reads while it is being
// built, such as LEVEL or a scripted random draw, is set in the callback handed to Boot.
class LoadingScreenTest : public GameDriverTest {
protected:
    // The three dots share one image, so the second argument picks the first, second or third
    // match. An entry is null when there is no such match.
    std::array<engine::Node*, 3> Dots() {
        return {D().findByImage("LoadDot.png", 0), D().findByImage("LoadDot.png", 1),
                D().findByImage("LoadDot.png", 2)};
    }
    // One character per dot, in order: "110" means the first two are lit. A missing dot also reads
    // as '0', so the blink test checks for null separately.
    std::string VisibleDots() {
        std::string shown;
        for (engine::Node* dot : Dots()) shown += dot && dot->isVisible() ? '1' : '0';
        return shown;
    }
    engine::ProgressTimer* Bar() {
        return dynamic_cast<engine::ProgressTimer*>(D().findByImage("LoadBar.png"));
    }
    // Class, method and signature must all match, so other bridge calls made meanwhile are not
    // counted.
    int InterstitialRequests() {
        int n = 0;
        for (const engine::JavaCall& call : D().bridgeCalls()) {
            if (call.classPath == "com/brontaplex/adlibrary/ZEPADS" && call.method == "showInterstitialAd" &&
                call.signature == "()V")
                ++n;
        }
        return n;
    }
};

TEST_F(LoadingScreenTest, BuildsItsNodes) {
    Driver& d = Boot();
    EXPECT_EQ(ScreenType(), "LoadingScreen");
    struct Expected {
        const char* image;
        engine::Vec2 position;
    };
    for (const Expected& e : {Expected{"Load_Bg.png", {512, 384}}, Expected{"LoadFrame.png", {512, 90}},
                              Expected{"LoadBar.png", {512, 90}}, Expected{"LoadText.png", {512, 160}}}) {
        SCOPED_TRACE(e.image);
        engine::Node* node = d.findByImage(e.image);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getPosition(), e.position);
        // Being a direct child of the screen makes the position above a screen coordinate, with no
        // parent offset mixed in.
        EXPECT_EQ(node->getParent(), Screen());
    }
    engine::Node* chef = d.findBySkeleton("KPW_loading");
    ASSERT_NE(chef, nullptr);
    EXPECT_EQ(chef->getPosition(), engine::Vec2(512, 184));
    EXPECT_FLOAT_EQ(chef->getScale(), 0.8f);
    // Stops the test here if nothing was logged, since the next lines read entry 0.
    ASSERT_FALSE(d.skeletonLog().empty());
    EXPECT_EQ(d.skeletonLog()[0].animation, "Random");
    EXPECT_EQ(d.skeletonLog()[0].track, 1);
    EXPECT_TRUE(d.skeletonLog()[0].loop);
    EXPECT_FLOAT_EQ(Bar()->getPercentage(), 0.0f);
}

TEST_F(LoadingScreenTest, DotsSitByTheLevelAndBlinkInTurn) {
    for (int level : {0, 12}) {
        SCOPED_TRACE("LEVEL " + std::to_string(level));
        BootAtLevel(level);
        // With spacing of 20 the dots stand at 590, 610 and 630 for level 0, and at 630, 650 and
        // 670 for level 12.
        const float firstX = level == 0 ? 590.0f : 630.0f;
        std::array<engine::Node*, 3> dots = Dots();
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(dots[i], nullptr);
            EXPECT_EQ(dots[i]->getPosition(), engine::Vec2(firstX + 20.0f * i, 155.0f));
        }
        // Frames of 1/60 s: dot 1 at 0.5 s, dot 2 at 0.8 s, dot 3 at 1.1 s, all off at 1.4 s, and so on.
        struct Step {
            int frame;
            const char* shown;
        };
        // The steps hold absolute frames and this turns them into distances: going from frame 30
        // to frame 47 advances 17.
        int at = 0;
        // Most steps come in pairs around a change, such as 29 and 30 or 47 and 48, to pin it to
        // one frame. A round takes 84 frames, so dot 1 lights again at 84 + 30 = 114, and at 168
        // all are off for the second time.
        for (const Step& step : {Step{0, "000"}, Step{29, "000"}, Step{30, "100"}, Step{47, "100"},
                                 Step{48, "110"}, Step{65, "110"}, Step{66, "111"}, Step{83, "111"},
                                 Step{84, "000"}, Step{113, "000"}, Step{114, "100"}, Step{168, "000"}}) {
            D().advanceFrames(step.frame - at);
            at = step.frame;
            EXPECT_EQ(VisibleDots(), step.shown) << "frame " << step.frame;
        }
    }
}

TEST_F(LoadingScreenTest, ShowsTheDrawnTip) {
    for (int tip = 0; tip < 4; ++tip) {
        SCOPED_TRACE(tip);
        // The draw is scripted in the callback so that it is in place before the screen picks its
        // tip.
        Driver& d =
            Boot({}, [tip](Driver&) { engine::RandomGenerator::getInstance().scriptInt(0, 3, {tip}); });
        auto* label = dynamic_cast<engine::Label*>(d.findByText(LoadingScreen::kTips[tip]));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getPosition(), engine::Vec2(512, 30));
        EXPECT_EQ(label->getFontName(), "fonts/POETSENONE-REGULAR.ttf");
        EXPECT_FLOAT_EQ(label->getFontSize(), 26.0f);
        EXPECT_EQ(label->getColor(), engine::Color3B::white());
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_TRUE(label->isOutlineEnabled());
        EXPECT_EQ(label->getOutlineColor(), engine::Color4B(0, 0, 0, 200));
        EXPECT_EQ(label->getOutlineWidth(), 2);
    }
    // Copied into a vector so that number, order and wording are compared in one go; a changed tip
    // has to be changed here too.
    const std::vector<std::string> tips(std::begin(LoadingScreen::kTips), std::end(LoadingScreen::kTips));
    EXPECT_EQ(tips, (std::vector<std::string>{"Tips : Use Dustbin to put unused item",
                                              "Tips : Use Booster for easy cook",
                                              "Tips : Don't forget to upgrade items",
                                              "Tips : See hint for how to cook diffrent items"}));
}

TEST_F(LoadingScreenTest, BarFillsInFourSecondsThenTheMainMenuFadesInAtFirstStart) {
    Driver& d = Boot();
    d.advance(2.0);
    EXPECT_NEAR(Bar()->getPercentage(), 50.0f, 0.01f);
    // 2.0 s are 120 frames, so this stops at frame 239, one short of the hand-over.
    d.advanceFrames(239 - 120);
    // The single entry is the loading screen itself.
    EXPECT_EQ(d.sceneLog().size(), 1u);
    EXPECT_LT(Bar()->getPercentage(), 100.0f);

    d.advanceFrames(1); // 4.0 s
    ASSERT_EQ(d.sceneLog().size(), 2u);
    const engine::SceneChange& change = d.sceneLog()[1];
    EXPECT_EQ(change.kind, engine::SceneChange::Kind::Replace);
    EXPECT_EQ(change.from, "LoadingScreen");
    EXPECT_EQ(change.to, "MainScreen");
    EXPECT_FLOAT_EQ(change.fade, 0.5f);
    EXPECT_NEAR(change.time, 4.0, 1e-9);
    // The change is logged when the fade begins, so the transition is still running at this point.
    EXPECT_TRUE(Director()->isInTransition());

    d.advance(0.5);
    EXPECT_FALSE(Director()->isInTransition());
    EXPECT_EQ(d.sceneStack(), std::vector<std::string>{"MainScreen"});
    EXPECT_EQ(ScreenType(), "MainScreen");
    EXPECT_EQ(InterstitialRequests(), 0);
}

TEST_F(LoadingScreenTest, AfterALevelAnInterstitialComesAtOnceAndTheLevelMapWithoutFade) {
    int shown = 0;
    Driver& d = Boot({}, [&shown](Driver&) {
        // Set before the screen is built; a level other than 0 leads to the ad and the level map
        // instead of the main menu.
        LEVEL = 7;
        engine::JavaBridge::getInstance().registerStaticMethod(
            "com/brontaplex/adlibrary/ZEPADS", "showInterstitialAd", "()V", [&shown](const std::string&) {
                ++shown;
                return 0;
            });
    });
    // 11 frames are about 0.183 s, just before the request at frame 12.
    d.advanceFrames(11);
    EXPECT_EQ(shown, 0);
    d.advanceFrames(1); // 0.2 s
    EXPECT_EQ(shown, 1);
    d.advance(3.8);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(d.sceneLog().size(), 2u);
    const engine::SceneChange& change = d.sceneLog()[1];
    EXPECT_EQ(change.to, "LevelScreen");
    EXPECT_FLOAT_EQ(change.fade, 0.0f);
    EXPECT_NEAR(change.time, 4.0, 1e-9);
    // Without a fade the level map is the current screen one frame after the change.
    d.advanceFrames(1);
    EXPECT_EQ(ScreenType(), "LevelScreen");
    EXPECT_EQ(InterstitialRequests(), 1);
}

TEST_F(LoadingScreenTest, TapsAndTheBackKeyChangeNothing) {
    Driver& d = Boot();
    // Taken before the first touch, to show below that no input wrote to the save.
    const nlohmann::json save = d.dumpSave();
    for (engine::Vec2 p :
         {engine::Vec2(512, 384), engine::Vec2(512, 90), engine::Vec2(600, 155), engine::Vec2(5, 5)}) {
        d.tap(p);
        d.back();
    }
    d.drag(engine::Vec2(100, 100), engine::Vec2(900, 700));
    EXPECT_EQ(d.sceneLog().size(), 1u);
    // On the main menu the back key ends the application; here it must not.
    EXPECT_FALSE(Director()->isEnded());
    EXPECT_EQ(d.dumpSave(), save);
    EXPECT_EQ(d.audioCalls().size(), 1u); // only the music

    // The hand-over still comes at 4 s.
    d.advance(4.0 - d.now() - Driver::kFrameSeconds);
    // The advance above is worked out from now(), so time used up by the taps and the drag is
    // subtracted and the clock stands one frame before 4 s.
    EXPECT_EQ(d.sceneLog().size(), 1u);
    d.advanceFrames(1);
    EXPECT_EQ(d.sceneLog().size(), 2u);
}

TEST_F(LoadingScreenTest, HintSlotsHaveRoomForTheLastIndex) {
    Boot();
    auto* screen = dynamic_cast<LoadingScreen*>(Screen());
    ASSERT_NE(screen, nullptr);
    // Slots are counted from 1, so index 50 needs an array of at least 51 entries. An untouched
    // slot holds 1000, and ShowIndication sets it to 0.
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(screen->hintSlots[i], 1000) << i;
    screen->ShowIndication(50);
    screen->ShowIndication(1);
    screen->ShowIndication(51); // outside: ignored
    screen->ShowIndication(-3);
    EXPECT_EQ(screen->hintSlots[50], 0);
    EXPECT_EQ(screen->hintSlots[1], 0);
    // The neighbour of slot 50 keeps its value, so a call changes its own slot and not the one
    // beside it.
    EXPECT_EQ(screen->hintSlots[49], 1000);
}

} // namespace
