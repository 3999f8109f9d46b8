// The window host's input conversion and frame step, the test store and the sound player, all
// without a display.

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/desktop/SoundPlayer.h"
#include "engine/desktop/TestStore.h"
#include "engine/desktop/WindowHost.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using engine::desktop::StoreHooks;
using engine::desktop::TestStore;
using engine::desktop::WindowConfig;
using engine::desktop::WindowHost;

namespace {

// SDL_Event is a union, so only the member that belongs to the type is filled. A motion carries
// the left button's mask even when no press came before it, so a host that ignores such a move has
// to go by the presses it has seen. The button argument counts for presses and releases only.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

// SDL marks the key-downs that a held key goes on sending in key.repeat; the flag here stands for
// one of those.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL puts the new width and height of a size change into data1 and data2; for the other window
// events used here they stay 0.
SDL_Event window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// Listeners on a fresh scene write each touch and key into seen as a line of text, and step() runs
// a frame and hands the lines over. A test can so compare a whole gesture, its order included,
// with one list.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is shared by the whole process, so a scene or view left by an earlier test
        // has to go before this one starts.
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch& t) {
            seen.push_back("began " + where(t.getLocation()));
            return true;
        };
        touches->onTouchMoved = [this](Touch& t) { seen.push_back("moved " + where(t.getLocation())); };
        touches->onTouchEnded = [this](Touch& t) { seen.push_back("ended " + where(t.getLocation())); };
        touches->onTouchCancelled = [this](Touch&) { seen.push_back("cancelled"); };
        Director::getInstance()->getEventDispatcher()->addListener(touches, scene);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code) { seen.push_back("pressed " + std::to_string(code)); };
        keys->onKeyReleased = [this](int code) { seen.push_back("released " + std::to_string(code)); };
        Director::getInstance()->getEventDispatcher()->addListener(keys, scene);
    }
    void TearDown() override {
        Director::reset();
        // The default frame size is static and the resize events in these tests change it, so it
        // is put back for the next test.
        View::setDefaultFrameSize(Size(kDesignWidth, kDesignHeight));
    }
    // Rounds to whole units, so that float noise such as 511.9998 still gives "512" and the lines
    // can be compared as text.
    static std::string where(const Vec2& p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    // Runs one frame of a sixtieth of a second, then swaps seen with an empty list. Each call
    // therefore returns only what came in since the last one, and a test can check several
    // gestures in turn.
    std::vector<std::string> step() {
        Director::getInstance()->mainLoop(1.0 / 60.0);
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }

    Scene* scene = nullptr;
    std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

WindowConfig sized(int width, int height) {
    WindowConfig config;
    config.width = width;
    config.height = height;
    return config;
}

// Window y runs down and design y runs up. The pointer at (640, 384) gives x 640 / 1.25 = 512 and
// y 768 - 384 = 384; the window's bottom right corner (1280, 768) gives (1024, 0).
TEST_F(HostTest, MouseBecomesTouchesAtTheDesignPointUnderThePointer) {
    // The 5:3 screen area is the whole 1280 x 768 window: design x is stretched by 1.25.
    WindowHost host(sized(1280, 768));
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    host.handleEvent(mouse(SDL_MOUSEMOTION, 640, 384));
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 1280, 768));
    EXPECT_EQ(step(), (Lines{"began 0,768", "moved 512,384", "ended 1024,0"}));

    // Moving without the button, other buttons, and a release without a press are not touches.
    host.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // This is a left release, the helper's default button, and the press before it was a right
    // one, so there is no touch for it to end.
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_EQ(step(), Lines{});

    // Losing the window's focus mid-drag cancels the touch.
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 125, 668));
    host.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The release comes after the cancel and must not add an "ended" line: the touch is already
    // over. The press was at 125 / 1.25 = 100 and 768 - 668 = 100.
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 125, 668));
    EXPECT_EQ(step(), (Lines{"began 100,100", "cancelled"}));
}

TEST_F(HostTest, ResizedWindowLetterboxesTheDesignResolution) {
    // A view is set first, so that the resize has a current one to change besides the static
    // default; both are checked below.
    Director::getInstance()->setView(View::create("galley", Size(1024, 768)));
    WindowHost host(sized(1024, 768));
    host.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 2048, 384));
    EXPECT_EQ(Director::getInstance()->getView()->getFrameSize(), Size(2048, 384));
    EXPECT_EQ(View::getDefaultFrameSize(), Size(2048, 384));
    // The design is shown over a 640 x 384 screen area (5:3) in the middle (x 704..1344), bars
    // beside it.
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 1024, 96));
    // The area is 640 x 384 pixels for 1024 x 768 units, so 0.625 pixels a unit across and 0.5
    // down. The press at (1024, 96) is (1024 - 704) / 0.625 = 512 and 768 - 96 / 0.5 = 576; this
    // release at the area's bottom right corner is (1024, 0).
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 1344, 384));
    EXPECT_EQ(step(), (Lines{"began 512,576", "ended 1024,0"}));
    // A press on a bar touches nothing.
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 300, 200));
    // Pixel x 300 lies left of the area's edge at 704, and the release there has no touch to end
    // either.
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 300, 200));
    EXPECT_EQ(step(), Lines{});
}

// Scripted taps in the window go out as the pixel over a design point and must come back to it,
// with and without a view, stretched or letterboxed.
TEST_F(HostTest, WindowPixelOfADesignPointLeadsBackToIt) {
    // With view false the director has no view and the host must do with the window size alone;
    // policy then shows up only in the trace text.
    struct Case {
        bool view;
        int width, height;
        ResolutionPolicy policy;
    };
    for (const Case& c : {Case{false, 1024, 768, ResolutionPolicy::ExactFit},
                          Case{false, 2048, 384, ResolutionPolicy::ExactFit},
                          Case{true, 1280, 720, ResolutionPolicy::ExactFit},
                          Case{true, 1280, 720, ResolutionPolicy::ShowAll}}) {
        // All cases share the same checks, so a failure message needs the case's size and policy
        // to tell which one broke.
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.view ? " view" : "") +
                     " policy " + std::to_string(static_cast<int>(c.policy)));
        // Takes away the view of the case before, so that each case starts from none.
        Director::getInstance()->setView(nullptr);
        if (c.view) {
            auto view =
                View::create("galley", Size(static_cast<float>(c.width), static_cast<float>(c.height)));
            view->setDesignResolutionSize(1024, 768, c.policy);
            Director::getInstance()->setView(std::move(view));
        }
        WindowHost host;
        // No window is opened here; the host learns its size from this event.
        host.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, c.width, c.height));
        for (const Vec2 design : {Vec2(0, 0), Vec2(512, 384), Vec2(1000, 20), Vec2(37, 700)}) {
            const Vec2 pixel = host.toWindow(design);
            // The small slack allows for float rounding at the window's edges, where design x 0
            // may come out a hair below pixel 0.
            EXPECT_GE(pixel.x, -0.01f);
            EXPECT_LE(pixel.x, c.width + 0.01f);
            const Vec2 back =
                host.toDesign(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
            // Going through whole pixels loses up to half a pixel. In the 384 pixel high window
            // one pixel is two design units, so y can come back a unit off; a tolerance of 2
            // covers that.
            EXPECT_NEAR(back.x, design.x, 2.0f);
            EXPECT_NEAR(back.y, design.y, 2.0f);
        }
    }
}

TEST_F(HostTest, EscapeAndBackspaceAreTheBackKey) {
    WindowHost host;
    host.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    host.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE, true)); // auto-repeat
    host.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
    host.handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    host.handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE));
    host.handleEvent(key(SDL_KEYDOWN, SDLK_a));
    host.handleEvent(key(SDL_KEYUP, SDLK_a));
    // Both keys arrive as the same code. The repeated Escape press adds no line and the letter A
    // adds none, which leaves two pairs out of seven events.
    EXPECT_EQ(step(), (Lines{"pressed 6", "released 6", "pressed 6", "released 6"}));
}

// Counts the calls each way instead of keeping a flag, so that a second notice for the same change
// shows up as a 2.
struct CountingApp : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++away; }
    void applicationWillEnterForeground() override { ++back; }
    int away = 0;
    int back = 0;
};

TEST_F(HostTest, MinimisingOrLeavingTheWindowSendsTheApplicationAwayOnce) {
    auto owned = std::make_unique<CountingApp>();
    // ApplicationOwner takes the ownership on the next line; this plain pointer stays good until
    // ApplicationOwner::reset() and must not be used after it.
    CountingApp* app = owned.get();
    ApplicationOwner::set(std::move(owned));
    WindowHost host;
    host.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    // Already away: a second minimise must not be reported again.
    host.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(app->away, 1);
    EXPECT_EQ(app->back, 0);
    host.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    // SDL can report one return as both restored and shown; only the first may bring the
    // application back.
    host.handleEvent(window(SDL_WINDOWEVENT_SHOWN));
    EXPECT_EQ(app->back, 1);

    // Focus: away while another window has it, back when it returns; minimised and unfocused
    // together come back only when both are undone.
    host.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(app->away, 2);
    host.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    // Focus is back but the window is still minimised, so back stays at 1 until the restore below.
    // The minimise before it came while the application was already away for lack of focus, so
    // away stays at 2 as well.
    host.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app->back, 1);
    host.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app->back, 2);
    EXPECT_EQ(app->away, 2);
    ApplicationOwner::reset();
}

TEST_F(HostTest, ClosingTheWindowSendsTheGameAwayAndSavesItsStore) {
    const TempFolder folder;
    // Drops the singleton before taking the reference, so that no values or folder of an earlier
    // test are in it and the reference is to the new one.
    SettingsStore::resetInstance();
    SettingsStore& store = SettingsStore::getInstance();
    store.setSaveFolder(folder.path().string());
    // The test itself never calls flush(); writing the file is left to what follows the quit
    // event.
    store.setIntegerForKey("COINS", 321);
    auto owned = std::make_unique<CountingApp>();
    CountingApp* app = owned.get();
    ApplicationOwner::set(std::move(owned));
    WindowHost host;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    host.handleEvent(quit);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(app->away, 1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "settings.json"));
    ApplicationOwner::reset();
    // The store is shared by the process, so it is dropped here rather than left set to this
    // test's temporary folder.
    SettingsStore::resetInstance();
}

TEST_F(HostTest, FrameRunsTheDirectorAndStopsWhenTheGameEnds) {
    WindowHost host;
    host.frame(0.5);
    // The host hands its step to the director whole: half a second in, half a second of total
    // time.
    EXPECT_DOUBLE_EQ(Director::getInstance()->getTotalTime(), 0.5);
    EXPECT_FALSE(host.quitRequested());
    Director::getInstance()->end();
    // The host is asked after one more frame, the point by which it must have seen that the
    // director ended.
    host.frame(0.1);
    EXPECT_TRUE(host.quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A second host is needed because the first one already wants to quit.
    WindowHost other;
    other.handleEvent(quit);
    EXPECT_TRUE(other.quitRequested());
    EXPECT_EQ(other.run(), 1); // never opened
}

// While the saved progress cannot be written, the window says so over the game; once a save
// lands again the notice goes.
TEST_F(HostTest, ANoticeShowsWhileProgressIsNotBeingSaved) {
    const TempFolder folder;
    // Starts from a store with no failed save behind it, so that the empty notice below means
    // something.
    SettingsStore::resetInstance();
    SettingsStore& progress = SettingsStore::getInstance();
    progress.setSaveFolder(folder.str());
    (void)progress.values(); // loaded
    // A folder in the save's place once the game runs: every save's rename fails, for root too.
    std::filesystem::create_directories(folder.path() / "settings.json" / "kept");
    WindowHost host;
    // The folder already blocks the file, but no save has been tried since, so there is nothing to
    // report yet.
    EXPECT_EQ(host.notice(), "");
    progress.setIntegerForKey("TotalCoins", 5);
    EXPECT_FALSE(progress.flush());
    EXPECT_EQ(host.notice(), WindowHost::kProgressNotSaved);
    host.frame(0.1); // drawn without a window: nothing to draw on, nothing breaks

    // The folder is not empty, as it holds "kept", so a plain remove would fail.
    std::filesystem::remove_all(folder.path() / "settings.json");
    // A new value gives the next flush something to write; the notice goes by the outcome of that
    // save.
    progress.setIntegerForKey("TotalCoins", 6);
    EXPECT_TRUE(progress.flush());
    EXPECT_EQ(host.notice(), "");
    SettingsStore::resetInstance();
}

// ---- Test store ------------------------------------------------------------------------------

class StoreTest : public ::testing::Test {
protected:
    // The bridge is shared by the process. Resetting it before and after each test clears the
    // recorded calls that tests look at, and any handlers that a test's store installed.
    void SetUp() override { JavaBridge::resetInstance(); }
    void TearDown() override { JavaBridge::resetInstance(); }

    // Each hook writes into the fixture's lists. They capture this, which holds because every
    // store is a local of a test body and goes before the fixture does.
    StoreHooks hooks() {
        StoreHooks h;
        h.rewardCompleted = [this] { events.push_back("reward completed"); };
        h.rewardClosed = [this] { events.push_back("reward closed"); };
        h.purchaseCompleted = [this](const std::string& item) { events.push_back("purchased " + item); };
        h.print = [this](const std::string& line) { printed.push_back(line); };
        return h;
    }
    // "()V" is the JNI signature of a method with no arguments and no result.
    static void call(const char* cls, const char* method) {
        JavaBridge::getInstance().callStaticVoidMethod(cls, method, "()V");
    }

    std::vector<std::string> events;
    std::vector<std::string> printed;
};

TEST_F(StoreTest, RewardedVideoPlaysTwoSecondsThenCompletesAndCloses) {
    TestStore store(hooks());
    store.install();
    call(TestStore::kAdsClass, "showRewardedVideo");
    ASSERT_TRUE(store.isVideoPlaying());
    EXPECT_NE(store.notice().find("2.0 s"), std::string::npos) << store.notice();
    call(TestStore::kAdsClass, "showRewardedVideo"); // a second one while it plays
    store.update(1.0);
    // 1.0 + 0.99 = 1.99 of the 2.0 seconds: the reward must not come early.
    store.update(0.99);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store.isVideoPlaying());
    // Reaches 2.0 exactly, which is enough. Completed comes before closed, and both come in this
    // one update.
    store.update(0.01);
    EXPECT_EQ(events, (std::vector<std::string>{"reward completed", "reward closed"}));
    EXPECT_FALSE(store.isVideoPlaying());
    EXPECT_EQ(store.notice(), "");
    // Long enough for another whole video: had the second request been queued instead of ignored,
    // its events would show here.
    store.update(5.0);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(printed.size(), 3u); // playing, ignored, completed
    EXPECT_EQ(store.log(), printed);
}

TEST_F(StoreTest, PurchaseCompletesAtTheNextUpdateAndAdsAreOnlyReported) {
    TestStore store(hooks());
    store.install();
    // The signature names one string argument, the item, which the store passes on to
    // purchaseCompleted.
    JavaBridge::getInstance().callStaticVoidMethod(TestStore::kPurchaseClass, "PurchaseItem",
                                                   "(Ljava/lang/String;)V", std::string("coins_500"));
    EXPECT_TRUE(events.empty()) << "not inside the game's own call";
    // A step of no time at all is enough: the purchase waits for the next update, not for a delay.
    store.update(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"purchased coins_500"}));

    call(TestStore::kAdsClass, "showInterstitialAd");
    call(TestStore::kAdsClass, "showMoreGames");
    store.update(1.0);
    EXPECT_EQ(events.size(), 1u);
    // One line each for the purchase, the interstitial and the more games call; the two ad calls
    // raise no event.
    EXPECT_EQ(printed.size(), 3u);
    // found tells whether a handler was there for the call, so this catches a method name the
    // store does not install.
    for (const JavaCall& c : JavaBridge::getInstance().calls()) EXPECT_TRUE(c.found) << c.method;

    store.uninstall();
    call(TestStore::kAdsClass, "showRewardedVideo");
    // After uninstall the bridge still records the call, but nothing answers it.
    EXPECT_FALSE(JavaBridge::getInstance().calls().back().found);
    EXPECT_FALSE(store.isVideoPlaying());
}

// ---- Sound -----------------------------------------------------------------------------------

// A one-second 8 kHz mono 16-bit tone.
void writeWav(const std::filesystem::path& path) {
    // One second of two-byte samples: 8000 * 2 = 16000 bytes of data.
    const std::uint32_t rate = 8000, samples = 8000, bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory. WAV wants the low byte first,
    // so this needs a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36, and with the samples 16036.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    // The length of the format chunk's body; the fields that follow must add up to it: 2 + 2 + 4 +
    // 4 + 2 + 2 = 16.
    u32(16);
    // Format 1 is plain PCM; the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three have to agree
    // with the rate and the one channel.
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // A square wave: the sign changes every 8 samples, so a full swing takes 16, which at 8000 a
    // second is 500 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 8) % 2 ? 6000 : -6000));
}

TEST(SoundPlayerTest, PlaysFilesFromTheAssetFolderAndStaysSilentOtherwise) {
    // SDL reads this when it starts its audio, so it has to be set before the player opens a
    // device. The dummy driver needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "sounds");
    writeWav(dir / "sounds" / "Bell.wav");
    AudioEngine::resetInstance();
    AudioEngine& audio = AudioEngine::getInstance();
    {
        audio.play("before.wav"); // logged before the player existed: not played
        engine::desktop::SoundPlayer player(dir.string());
        EXPECT_EQ(player.pathFor("sounds/Bell.wav"), (dir / "sounds" / "Bell.wav").string());
        // The name is taken as a path from the asset folder; subfolders are not searched for a
        // bare file name.
        EXPECT_EQ(player.pathFor("Bell.wav"), "");
        EXPECT_EQ(player.pathFor("sounds/Missing.wav"), "");

        audio.play("sounds/Missing.wav");
        // The audio engine only records what the game asks for; the player acts on it in sync(),
        // so every check comes after one.
        player.sync();
        EXPECT_FALSE(player.isDeviceOpen()) << "nothing to play, no device";

        const int id = audio.play("sounds/Bell.wav", true, 0.5f);
        player.sync();
        ASSERT_TRUE(player.isDeviceOpen());
        EXPECT_EQ(player.playingCount(), 1);
        audio.stop(id + 100); // unknown ids do nothing
        player.sync();
        EXPECT_EQ(player.playingCount(), 1);
        audio.stop(id);
        player.sync();
        EXPECT_EQ(player.playingCount(), 0);

        audio.play("sounds/Bell.wav", true);
        // The same file twice is two sounds with an id each, so the count is 2 and not 1.
        audio.play("sounds/Bell.wav", true);
        player.sync();
        EXPECT_EQ(player.playingCount(), 2);
        audio.stopAll();
        player.sync();
        EXPECT_EQ(player.playingCount(), 0);
    }
    // Comes after the block, so the player is gone before the engine it follows is dropped.
    AudioEngine::resetInstance();
}

} // namespace
