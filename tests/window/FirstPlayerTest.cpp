// A first-time player in the real window (run under a virtual display): the game runs on the
// driver's virtual clock, the window host draws and shows each checked frame, and every tap is a
// mouse press and release sent through the host at the window pixel over the design point. Each
// step saves a screenshot (into $GALLEY_SHOTS, else a temporary folder) and checks what a player
// must be able to see on it (see ScreenChecks).
#include "tests/window/ScreenChecks.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/WindowHost.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "engine/services/SettingsStore.h"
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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
        int step = 0, customers = 0;
        double lastShot = D().now();
        for (int i = 0; i < 20000; ++i) {
            K* k = session_->template kitchen<K>();
            if (k == nullptr || OutcomeOf(k->popupLayer->popupType) != Outcome::Running) break;
            const Sprite* spot = checks_->shownSpotlight();
            if (IS_HINT && spot && spot->getPosition().distance(lastSpot) > 1.0f &&
                spot->getNumberOfRunningActions() == 0) {
                lastSpot = spot->getPosition();
                Shot(name + "-tutorial-" + std::to_string(++step));
            } else if (D().now() - lastShot > 20.0) {
                lastShot = D().now();
                Shot(name + "-play-" + std::to_string(static_cast<int>(D().now())));
                customers = std::max(customers, checks_->customersChecked());
            }
            player.Step();
            D().advanceFrames(5);
        }
        K* k = session_->template kitchen<K>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(OutcomeOf(k->popupLayer->popupType), Outcome::Won) << name;
        EXPECT_GT(step, 0) << name << ": no tutorial step was seen";
        EXPECT_GT(customers, 0) << name << ": no customer was looked at";
        Wait(2.0);
        Shot(name + "-end");
    }

    // The centre of what is drawn for a skeleton (its bounds).
    Vec2 SkeletonCentre(const std::string& name) {
        const auto* skeleton = dynamic_cast<const SkeletonNode*>(D().findBySkeleton(name));
        EXPECT_NE(skeleton, nullptr) << name;
        if (!skeleton) return Vec2();
        const Rect r = skeleton->getNodeToWorldTransform().apply(skeleton->getLocalBounds());
        return Vec2(r.getMidX(), r.getMidY());
    }

    // The wheel segment (0 at twelve o'clock) whose colour the frame shows at a design point.
    int SegmentAt(const Frame& frame, const Vec2& design) {
        const Vec2 p = host_->toWindow(design);
        const Color3B c = frame.at(static_cast<int>(p.x), static_cast<int>(p.y));
        const Color3B fill = SceneRenderer::placeholderFill("CMN_Spin_Wheel.png");
        int best = -1, bestDistance = 1 << 30;
        for (int i = 0; i < 8; ++i) {
            const Color3B t = SceneRenderer::wheelSegmentTone(fill, i, 8);
            const int d = (t.r - c.r) * (t.r - c.r) + (t.g - c.g) * (t.g - c.g) + (t.b - c.b) * (t.b - c.b);
            if (d < bestDistance) best = i, bestDistance = d;
        }
        return bestDistance <= 27 ? best : -1;
    }

    // The wheel's drawn width and height, measured on the frame through its middle, agree.
    void ExpectWheelRound(const Frame& frame) {
        const Sprite* wheel = dynamic_cast<const Sprite*>(checks_->shownImage("CMN_Spin_Wheel.png"));
        ASSERT_NE(wheel, nullptr);
        const Vec2 mid = host_->toWindow(testkit::worldCentre(*wheel));
        const Color3B rim = SceneRenderer::placeholderFill("CMN_Spin_Wheel.png");
        const Color3B edge(static_cast<uint8_t>(rim.r / 2), static_cast<uint8_t>(rim.g / 2),
                           static_cast<uint8_t>(rim.b / 2));
        auto isWheel = [&](int x, int y) {
            const Color3B c = frame.at(x, y);
            for (int i = 0; i < 8; ++i) {
                const Color3B t = SceneRenderer::wheelSegmentTone(rim, i, 8);
                if (std::abs(c.r - t.r) + std::abs(c.g - t.g) + std::abs(c.b - t.b) <= 12) return true;
            }
            return std::abs(c.r - edge.r) + std::abs(c.g - edge.g) + std::abs(c.b - edge.b) <= 12;
        };
        const int cx = static_cast<int>(mid.x), cy = static_cast<int>(mid.y);
        // The outermost wheel pixels on the row through its middle give the width; the pointer
        // and the spin button stand over its top and bottom, so the height comes from the top of
        // a column well beside them (a chord: the radius from its half and its offset).
        int left = 0, right = frame.width - 1;
        while (left < cx && !isWheel(left, cy)) ++left;
        while (right > cx && !isWheel(right, cy)) --right;
        constexpr int kOff = 160;
        int top = 0;
        while (top < cy && !isWheel(cx + kOff, top)) ++top;
        const float width = static_cast<float>(right - left + 1);
        const float half = static_cast<float>(cy - top) + 0.5f;
        const float height = 2.0f * std::sqrt(half * half + static_cast<float>(kOff * kOff));
        EXPECT_NEAR(width, height, 0.02f * width) << "the wheel is drawn " << width << " x " << height;
    }

    struct Paid {
        int coins, diamonds, cupCake, instaCook, noBurn, autoServe, timer, addCustomer;
        static Paid Now() {
            return {Storage::GetTotalCoin(),      Storage::GetTotalDiamond(),    Storage::GetBoostCupCake(),
                    Storage::GetBoostInstaCook(), Storage::GetBoostNoBurn(),     Storage::GetBoostAutoServe(),
                    Storage::GetBoostTimer(),     Storage::GetBoostAddCustomer()};
        }
        Paid operator-(const Paid& o) const {
            return {coins - o.coins,         diamonds - o.diamonds,      cupCake - o.cupCake,
                    instaCook - o.instaCook, noBurn - o.noBurn,          autoServe - o.autoServe,
                    timer - o.timer,         addCustomer - o.addCustomer};
        }
        // What the wheel's segment says for this gain.
        std::string caption() const {
            if (coins > 0) return std::to_string(coins) + " coins";
            if (diamonds > 0) return std::to_string(diamonds) + " diamonds";
            if (cupCake > 0) return std::to_string(cupCake) + " cupcake";
            if (instaCook > 0) return std::to_string(instaCook) + " insta-cook";
            if (noBurn > 0) return std::to_string(noBurn) + " no-burn";
            if (autoServe > 0) return std::to_string(autoServe) + " auto-serve";
            if (timer > 0) return std::to_string(timer) + " timer";
            if (addCustomer > 0) return std::to_string(addCustomer) + " customers";
            return "nothing";
        }
    };

    std::filesystem::path folder_;
    std::unique_ptr<KitchenSession> session_;
    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<ScreenChecks> checks_;
};

// A virtual display has no hardware renderer (at best a software GL): the frame, drawn already,
// goes straight into the window's surface, and what the window shows is what was drawn.
TEST_F(FirstPlayerTest, UnderAVirtualDisplayFramesGoIntoTheWindowSurface) {
    Start(Fresh());
    Wait(6.0);
    EXPECT_EQ(host_->presenter(), "window surface");
    host_->show();
    SDL_Window* window = SDL_GetWindowFromID(host_->windowId());
    ASSERT_NE(window, nullptr);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    const SDL_Surface* drawn = host_->lastFrame();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(shown->w, drawn->w);
    ASSERT_EQ(shown->h, drawn->h);
    int differ = 0;
    for (int y = 0; y < drawn->h; y += 7) {
        for (int x = 0; x < drawn->w; x += 7) {
            Uint32 a = 0, b = 0;
            std::memcpy(&a, static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch + x * 4, 4);
            std::memcpy(&b, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            Uint8 r1, g1, b1, r2, g2, b2;
            SDL_GetRGB(a, drawn->format, &r1, &g1, &b1);
            SDL_GetRGB(b, shown->format, &r2, &g2, &b2);
            differ += r1 != r2 || g1 != g2 || b1 != b2;
        }
    }
    EXPECT_EQ(differ, 0);
}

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
        EXPECT_TRUE(checks_->shows(frame, Vec2(drawn.getMidX(), drawn.getMidY()),
                                   SceneRenderer::placeholderFill(c.skeleton)));
        D().newAudioCalls();
        Click(Vec2(drawn.getMidX(), drawn.getMidY()));
        Wait(2.5);
        EXPECT_TRUE(c.followed(D())) << "nothing followed the click at " << drawn.getMidX() << ","
                                     << drawn.getMidY();
    }
}

// From the main menu into level 1: the play popup over the level map, each tutorial step, the
// level played to its end, and the level map after it.
TEST_F(FirstPlayerTest, FirstLevelTutorialAndTheLevelToItsEnd) {
    Start(Fresh());
    Wait(6.0);
    Shot("01-main-menu");
    Click(SkeletonCentre("Play_b"));
    Wait(2.0);
    Shot("02-trucks");
    Click(D().findByImage("CMN_DmySquare.png"));
    Wait(2.0);
    const Frame map = Shot("03-levels");
    Click(checks_->shownImage("Level_Btn3.png"));
    Wait(1.5);
    const Frame popup = Shot("04-play-popup");
    EXPECT_GT(checks_->roundsChecked(), 3) << "the play popup's round icons were not looked at";
    checks_->expectDarkerOutside(map, popup, checks_->shownImage("LevelPlay_popup.png"), "play popup");
    Click(checks_->shownImage("Cmn_Playpop_Play.png"));
    Wait(2.0);
    ASSERT_NE(session_->kitchen<Truck1>(), nullptr);
    ScriptedPlayer player(*session_);
    PlayLevel<Truck1>(player, "05-level-1");
    Click(checks_->shownImage("CMN_LC_Next.png"));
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

// The level map's side screens as a first-time player with a few keys meets them: the settings
// popup over the main menu, a shop purchase, the daily claim, the lucky spin, and a versus round.
TEST_F(FirstPlayerTest, ShopDailyClaimSpinAndVersus) {
    testkit::BootOptions options = Fresh();
    options.beforeLaunch = [](testkit::Driver&) {
        SettingsStore::getInstance().setIntegerForKey("TRUCK1KEY", 5);
    };
    Start(options);
    Wait(6.0);
    const Frame menu = Shot("20-main-menu");
    Click(checks_->shownImage("MS_SettingBtn.png"));
    Wait(1.0);
    const Frame settings = Shot("21-settings");
    // (The settings button pulses as it is pressed.)
    checks_->expectDarkerOutside(menu, settings, checks_->shownImage("CMN_SettingPop.png"), "settings popup",
                                 {checks_->shownImage("MS_SettingBtn.png")});
    Click(checks_->shownImage("CMN_PopClose.png"));
    Wait(1.0);
    Click(SkeletonCentre("Play_b"));
    Wait(2.0);
    Click(D().findByImage("CMN_DmySquare.png"));
    Wait(2.0);
    Shot("22-levels");

    // A coin pack bought in the shop.
    Click(SkeletonCentre("Lvlshop"));
    Wait(2.0);
    Shot("23-shop");
    const int coins = Storage::GetTotalCoin();
    Click(checks_->shownImage("Purchase_ItemBtn.png", 1)); // the first is a free pack for a video
    Wait(1.0);
    EXPECT_TRUE(D().fireNative(testkit::kPurchaseCompleted));
    Wait(2.0);
    Shot("24-shop-bought");
    EXPECT_GT(Storage::GetTotalCoin(), coins) << "the coin pack was not paid";
    D().back();
    Wait(2.0);

    // The daily reward claimed.
    Click(SkeletonCentre("Lvlreward"));
    Wait(2.0);
    const Frame daily = Shot("25-daily-reward");
    Click(checks_->shownImage("DR_Claim.png"));
    Wait(1.5);
    const Frame claim = Shot("26-daily-claim");
    // (Its rays, turning behind it, are the popup's.)
    checks_->expectDarkerOutside(
        daily, claim, checks_->shownImage("CMN_Claim_Pop1.png"), "daily claim popup",
        {checks_->shownImage("CMN_Claim_Effect2.png"), checks_->shownImage("CMN_Claim_Effect3.png")});
    const int day = SettingsStore::getInstance().getIntegerForKey("ClaimDay");
    Click(checks_->shownImage("CMN_Claim_Btn1.png"));
    Wait(3.0);
    Shot("27-daily-claimed");
    EXPECT_NE(SettingsStore::getInstance().getIntegerForKey("ClaimDay"), day) << "the claim was not booked";
    D().back();
    Wait(2.0);

    // The lucky spin: its wheel round, one spin to its stop.
    Click(SkeletonCentre("Lvlspin"));
    Wait(2.0);
    const Frame spin = Shot("28-lucky-spin");
    ExpectWheelRound(spin);
    auto* view = D().findAs<SpinView>();
    ASSERT_NE(view, nullptr);
    Click(view->spinButton);
    Wait(12.0);
    Shot("29-lucky-spin-stopped");
    D().back();
    Wait(2.0);

    // A versus round from the main menu.
    ASSERT_TRUE(D().killAndRestart());
    Wait(6.0);
    Click(SkeletonCentre("vs"));
    Wait(1.5);
    Shot("30-versus-search");
    Wait(10.0);
    Shot("31-versus-round");
    Wait(20.0);
    Shot("32-versus-round-later");
    EXPECT_GT(checks_->customersChecked(), 0) << "no customer was looked at in the round";
}

// Every segment of the wheel, drawn by a scripted random draw: the segment under the pointer in
// the drawn frame (told by its colour) is the one whose reward was paid.
TEST_F(FirstPlayerTest, SpinShowsThePaidSegmentUnderThePointer) {
    const ImageLook look = AssetCatalogue::instance().look("CMN_Spin_Wheel.png");
    ASSERT_EQ(look.segments.size(), 8u);
    for (int segment = 1; segment <= 8; ++segment) {
        SCOPED_TRACE("segment " + std::to_string(segment));
        TearDown();
        RegisterGameWithDriver();
        Start(Fresh());
        Wait(6.0);
        Director::getInstance()->pushScene(SpinView::createScene());
        D().advanceFrames(1);
        auto* view = D().findAs<SpinView>();
        ASSERT_NE(view, nullptr);
        Wait(1.6);
        const Paid before = Paid::Now();
        RandomGenerator::getInstance().scriptInt(1, 8, {segment});
        Click(view->spinButton);
        Wait(6.1896 + 2.0 + 0.31 * segment + 1.0);
        const std::string paid = (Paid::Now() - before).caption();
        const Frame frame = Shot("40-spin-segment-" + std::to_string(segment));
        // Below the pointer, between the wheel's middle and the segment's caption.
        const Rect wheel = view->wheel->getParent()->getNodeToWorldTransform().apply(
            Rect(view->wheel->getPosition() - Vec2(1, 1), Size(2, 2)));
        const float radius = view->wheel->getContentSize().height * 0.5f * view->wheel->getScaleY();
        // Off the segment's middle line, where its caption runs once the wheel has turned.
        int drawn = -1;
        for (float degrees : {14.0f, -14.0f}) {
            const float rad = degrees * 3.14159265f / 180.0f;
            const Vec2 under(wheel.getMidX() + std::sin(rad) * radius * 0.45f,
                             wheel.getMidY() + std::cos(rad) * radius * 0.45f);
            if (drawn < 0) drawn = SegmentAt(frame, under);
        }
        ASSERT_GE(drawn, 0) << "no segment's colour under the pointer";
        EXPECT_EQ(look.segments[static_cast<std::size_t>(drawn)], paid);
    }
}

} // namespace
