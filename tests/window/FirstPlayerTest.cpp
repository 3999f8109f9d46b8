// A first-time player in the real window (run under a virtual display): the game runs on the
// driver's virtual clock, the window host draws and shows each checked frame, and every tap is a
// mouse press and release sent through the host at the window pixel over the design point. Each
// step saves a screenshot (into $GALLEY_SHOTS, else a temporary folder) and checks what a player
// must be able to see on it (see ScreenChecks).
#include "tests/window/ScreenChecks.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/WindowHost.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "engine/testkit/NodeQuery.h"
#include "engine/testkit/Registry.h"
#include "foundation/DriverRegistration.h"
#include "foundation/GameState.h"
#include "foundation/Storage.h"
#include "kitchens/Truck1.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck3.h"
#include "meta/SpinView.h"
#include "tests/game/KitchenHarness.h"
#include "tests/game/ScriptedPlayer.h"
#include "tests/game/Truck2Player.h"
#include "tests/game/Truck3Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;
using engine::desktop::SceneRenderer;
using engine::desktop::WindowHost;
using namespace kitchentest;
using namespace windowtest;

namespace {

class FirstPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WindowHost::displayAvailable()) GTEST_SKIP() << "no display (the test runs under xvfb-run)";
        RegisterGameWithDriver();
        const char* shots = std::getenv("GALLEY_SHOTS");
        folder_ = shots && *shots ? std::filesystem::path(shots)
                                  : std::filesystem::temp_directory_path() / "galley-first-player";
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        host_.reset();
        session_.reset();
        testkit::Registry::clear();
        ResetGameState();
    }

    static testkit::BootOptions Fresh(std::uint32_t seed = 5489u) {
        testkit::BootOptions options;
        options.frameWidth = 1280.0f;
        options.frameHeight = 768.0f;
        options.seed = seed;
        return options;
    }
    // The game from its own start, or straight into a kitchen level.
    void Start(testkit::BootOptions options) { Open(std::make_unique<KitchenSession>(std::move(options))); }
    void Start(LevelSetup setup) { Open(std::make_unique<KitchenSession>(setup)); }
    void Open(std::unique_ptr<KitchenSession> session) {
        session_ = std::move(session);
        ASSERT_TRUE(session_->booted());
        desktop::WindowConfig config;
        config.width = 1280;
        config.height = 768;
        host_ = std::make_unique<WindowHost>(config);
        ASSERT_TRUE(host_->open()) << host_->error();
        checks_ = std::make_unique<ScreenChecks>(*host_);
    }

    testkit::Driver& D() { return session_->driver(); }
    void Wait(double seconds) { D().advance(seconds); }

    // A mouse click on the window pixel over a design point.
    void Click(const Vec2& design) {
        const Vec2 pixel = host_->toWindow(design);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Sint32>(std::lround(pixel.x));
        event.button.y = static_cast<Sint32>(std::lround(pixel.y));
        host_->handleEvent(event);
        D().advanceFrames(1);
        event.type = SDL_MOUSEBUTTONUP;
        host_->handleEvent(event);
        D().advanceFrames(1);
    }
    void Click(const Node* node) {
        ASSERT_NE(node, nullptr);
        Click(testkit::worldCentre(*node));
    }

    // Saves the frame as NAME.png and checks it.
    Frame Shot(const std::string& name) {
        const std::string path = (folder_ / (name + ".png")).string();
        EXPECT_TRUE(host_->saveWindowPng(path)) << path;
        Frame frame = checks_->capture();
        checks_->checkAll(frame, name);
        return frame;
    }

    // Plays a kitchen level to its end with its scripted player, a screenshot at every tutorial
    // step (each new place of the spotlight) and every 20 s of play.
    template <typename K, typename Player> void PlayLevel(Player& player, const std::string& name) {
        Vec2 lastSpot(-1e9f, -1e9f);
        int step = 0;
        double lastShot = D().now();
        for (int i = 0; i < 20000; ++i) {
            K* k = session_->template kitchen<K>();
            if (k == nullptr || OutcomeOf(k->popupLayer->popupType) != Outcome::Running) break;
            const Sprite* spot = checks_->shownSpotlight();
            if (IS_HINT && spot && spot->getPosition().distance(lastSpot) > 1.0f && spot->getNumberOfRunningActions() == 0) {
                lastSpot = spot->getPosition();
                Shot(name + "-tutorial-" + std::to_string(++step));
            } else if (D().now() - lastShot > 20.0) {
                lastShot = D().now();
                Shot(name + "-play-" + std::to_string(static_cast<int>(D().now())));
            }
            player.Step();
            D().advanceFrames(5);
        }
        K* k = session_->template kitchen<K>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(OutcomeOf(k->popupLayer->popupType), Outcome::Won) << name;
        EXPECT_GT(step, 0) << name << ": no tutorial step was seen";
        Wait(2.0);
        Shot(name + "-end");
    }

    std::filesystem::path folder_;
    std::unique_ptr<KitchenSession> session_;
    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<ScreenChecks> checks_;
};

// Each of the main menu's buttons answers a click at the centre of what is drawn for it.
TEST_F(FirstPlayerTest, MainMenuButtonsAnswerAtTheCentreOfTheirDrawnBoxes) {
    struct Case {
        const char* skeleton;
        std::function<bool(testkit::Driver&)> followed;
    };
    const Case cases[] = {
        // The more-games page is the store's (the Java side's): the press is heard.
        {"More_games_m",
         [](testkit::Driver& d) {
             for (const AudioCall& call : d.newAudioCalls())
                 if (call.file.find("CMNClick") != std::string::npos) return true;
             return false;
         }},
        {"Play_b", [](testkit::Driver& d) { return d.findByImage("CMN_DmySquare.png") != nullptr; }},
        {"vs", [](testkit::Driver& d) { return d.findByImage("MltPopBG.png") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton);
        TearDown();
        RegisterGameWithDriver();
        Start(Fresh());
        Wait(6.0);
        const auto* button = dynamic_cast<const SkeletonNode*>(D().findBySkeleton(c.skeleton));
        ASSERT_NE(button, nullptr);
        const Rect drawn = button->getNodeToWorldTransform().apply(button->getLocalBounds());
        const Frame frame = Shot(std::string("main-menu-") + c.skeleton);
        // The button's own colour there (its caption sits in a corner).
        EXPECT_TRUE(checks_->shows(frame, Vec2(drawn.getMidX(), drawn.getMidY()), SceneRenderer::placeholderFill(c.skeleton)));
        D().newAudioCalls();
        Click(Vec2(drawn.getMidX(), drawn.getMidY()));
        Wait(2.5);
        EXPECT_TRUE(c.followed(D())) << "nothing followed the click at " << drawn.getMidX() << "," << drawn.getMidY();
    }
}

// From the main menu into level 1: the play popup over the level map, each tutorial step, the
// level played to its end, and the level map after it.
TEST_F(FirstPlayerTest, FirstLevelTutorialAndTheLevelToItsEnd) {
    Start(Fresh());
    Wait(6.0);
    Shot("01-main-menu");
    Click(D().findByImage("MS_PlayBtn.png"));
    Wait(2.0);
    Shot("02-trucks");
    Click(D().findByImage("CMN_DmySquare.png"));
    Wait(2.0);
    const Frame map = Shot("03-levels");
    Click(D().findByImage("Level_Btn3.png"));
    Wait(1.5);
    const Frame popup = Shot("04-play-popup");
    checks_->expectDarkerOutside(map, popup, D().findByImage("LevelPlay_popup.png"), "play popup");
    Click(D().findByImage("Cmn_Playpop_Play.png"));
    Wait(2.0);
    ASSERT_NE(session_->kitchen<Truck1>(), nullptr);
    ScriptedPlayer player(*session_);
    PlayLevel<Truck1>(player, "05-level-1");
    Click(D().findByImage("CMN_LC_Next.png"));
    Wait(3.0);
    Shot("06-after-level-1");
    Wait(3.0);
    Shot("07-after-level-1-later");
}

// The burger and noodle kitchens' first tutorials, played to their ends.
TEST_F(FirstPlayerTest, BurgerAndNoodleTutorials) {
    {
        LevelSetup setup;
        setup.level = 21;
        Start(setup);
        BurgerPlayer player(*session_);
        PlayLevel<Truck2>(player, "10-burger-21");
    }
    TearDown();
    RegisterGameWithDriver();
    {
        LevelSetup setup;
        setup.level = 61;
        Start(setup);
        Truck3Player player(*session_);
        PlayLevel<Truck3>(player, "11-noodle-61");
    }
}

} // namespace
