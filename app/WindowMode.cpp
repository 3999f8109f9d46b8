#include "app/WindowMode.h"

#include "app/draw/Drawing.h"

#include "app/Checks.h"
#include "app/Script.h"

#include "engine/desktop/WindowHost.h"
#include "engine/services/FileUtils.h"
#include "engine/testkit/Driver.h"
#include "engine/testkit/Registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <unistd.h>

namespace galley {

namespace {

// A script's input as the player would give it: SDL events pushed into the real window's queue,
// picked up by the host's event loop in the frames that follow, and frames really drawn. Unpaced,
// a wait's frames are drawn without being held to the display's rate, and only its last one is
// shown in the window.
class WindowInput final : public ScriptInput {
public:
    WindowInput(engine::desktop::WindowHost& host, bool unpaced) : host_(host), unpaced_(unpaced) {}

    void advance(double seconds) override {
        if (!std::isfinite(seconds) || seconds <= 0.0) return;
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames && !host_.quitRequested(); ++i) step(!unpaced_ || i + 1 == frames);
    }
    void tap(const engine::Vec2& design) override {
        const engine::Vec2 pixel = host_.toWindow(design);
        push(mouse(SDL_MOUSEBUTTONDOWN, pixel));
        step();
        push(mouse(SDL_MOUSEBUTTONUP, pixel));
        step();
    }
    void back() override {
        push(key(SDL_KEYDOWN));
        push(key(SDL_KEYUP));
        step();
    }
    std::optional<std::string> screenshot(const std::string& path) override {
        const std::optional<engine::desktop::WindowCapture> shot = host_.saveWindowPng(path);
        if (!shot) return "cannot save the window to " + path;
        // A message, like every other: standard output carries only the script's dumps.
        std::cerr << "galley: screenshot saved to " << path << " (" << shot->width << " x " << shot->height
                  << ", " << shot->colours << (shot->colours == 1 ? " colour)" : " colours)") << std::endl;
        return std::nullopt;
    }

private:
    // Empties the whole queue before the frame, so events just pushed are handled before it runs,
    // along with the player's own. Game time moves by a fixed 1/60 s, however long the frame
    // really takes.
    void step(bool shown = true) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) host_.handleEvent(event);
        host_.frame(1.0 / 60.0, shown);
    }
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    SDL_Event mouse(Uint32 type, const engine::Vec2& pixel) const {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = host_.windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(std::lround(pixel.x));
        event.button.y = static_cast<Sint32>(std::lround(pixel.y));
        return event;
    }
    SDL_Event key(Uint32 type) const {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = host_.windowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        return event;
    }

    engine::desktop::WindowHost& host_;
    bool unpaced_;
};

// An output stream onto a file descriptor (a small buffer, written out at each flush).
class FdOutput final : public std::streambuf {
public:
    explicit FdOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~FdOutput() override {
        sync();
        if (fd_ >= 0) ::close(fd_);
    }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char* at = pbase();
        while (at < pptr()) {
            const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            at += n;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }

private:
    int fd_;
    char buffer_[4096];
};

// The example script installed with galley beside its data folder (<prefix>/share/galley/scripts,
// in the build tree a link to the sources' tools/scripts).
std::string ExampleScript(const std::string& dataFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path data(dataFolder);
    if (!data.has_filename()) data = data.parent_path();
    const fs::path script = (data.parent_path() / "scripts" / "first-run.galley").lexically_normal();
    if (fs::is_regular_file(script, ec)) return script.string();
    return "first-run.galley";
}

} // namespace

int PlayInWindow(const WindowOptions& options) {
    using engine::desktop::WindowHost;
    namespace testkit = engine::testkit;

    if (!WindowHost::displayAvailable()) {
        std::cerr << "galley: there is no display here (DISPLAY is not set), so no window can open.\n"
                     "Any screen can be looked at headless instead, as a PNG:\n"
                     "  galley --headless --script "
                  << ExampleScript(options.dataFolder)
                  << " --screenshot shot.png\n"
                     "(or a 'screenshot FILE.png' line anywhere in a script).\n";
        return 2;
    }
    const bool script = options.script.has_value();
    const std::string saveFolder =
        options.saveDir.empty() ? engine::FileUtils::defaultWritablePath() : options.saveDir;
    if (saveFolder.empty()) {
        std::cerr << "galley: there is no home folder (HOME is not set), so progress cannot be saved; "
                     "give a folder with --save-dir DIR\n";
        return 2;
    }
    if (std::optional<std::string> error = PrepareSaveFolder(saveFolder)) {
        std::cerr << "galley: " << *error << "\n";
        return 2;
    }

    // The store's answers go to the game's native entry points, as the Java side would call them.
    testkit::Driver* driver = nullptr;
    auto fire = [&driver](std::string_view name) {
        if (driver) driver->fireNative(name);
    };
    engine::desktop::WindowConfig config;
    config.assetFolder = options.assets;
    config.runSeconds = options.seconds;
    config.store.rewardCompleted = [fire] { fire(testkit::kRewardCompleted); };
    config.store.rewardClosed = [fire] { fire(testkit::kRewardClosed); };
    config.store.purchaseCompleted = [fire](const std::string&) { fire(testkit::kPurchaseCompleted); };

    WindowHost host(config);
    if (!host.open()) {
        std::cerr << "galley: " << host.error() << "\n";
        return 2;
    }

    testkit::BootOptions boot;
    boot.frameWidth = host.windowSize().width;
    boot.frameHeight = host.windowSize().height;
    boot.saveFolder = saveFolder;
    boot.dataFolder = options.dataFolder;
    boot.seed = options.seed;
    boot.clockStart = static_cast<double>(std::time(nullptr));
    boot.assetFolder = options.assets;
    // The engine's services are reset by the boot; the desktop answers go in right after.
    boot.beforeLaunch = [&host](testkit::Driver&) { host.installServices(); };

    testkit::Driver game(boot);
    driver = &game;
    if (!game.boot()) {
        std::cerr << "galley: the game did not launch\n";
        return 1;
    }
    // Standard output carries the script's dumps alone: from here the process's standard output is
    // standard error, so that whatever the desktop layer prints (the test store's and the links'
    // lines) is a message there, and the dumps go to the real standard output through `dumps`.
    std::cout.flush();
    std::fflush(stdout);
    const int dumpFd = ::dup(STDOUT_FILENO);
    if (dumpFd >= 0) ::dup2(STDERR_FILENO, STDOUT_FILENO);
    FdOutput dumpBuffer(dumpFd);
    std::ostream dumps(&dumpBuffer);
    std::ostream& out = dumpFd >= 0 ? dumps : std::cout;
    if (script) {
        WindowInput input(host, options.unpaced);
        ScriptRunner runner(game, out, &input);
        if (std::optional<ScriptError> error = runner.run(*options.script)) {
            std::cerr << "galley: " << options.scriptName << ":" << error->line << ": " << error->message
                      << "\n";
            return 1;
        }
        if (options.seconds <= 0.0 || host.quitRequested()) {
            if (options.screenshot.empty()) return 0;
            if (std::optional<std::string> error = input.screenshot(options.screenshot)) {
                std::cerr << "galley: " << *error << "\n";
                return 1;
            }
            return 0;
        }
    }
    std::cerr << "galley: playing in a window (mouse = touch, Escape / Backspace = back; close the "
                 "window to quit)\n"
              << std::flush;
    const int status = host.run();
    // What the window showed last, saved by galley so that the message goes to standard error.
    if (status == 0 && !options.screenshot.empty()) {
        WindowInput input(host, options.unpaced);
        if (std::optional<std::string> error = input.screenshot(options.screenshot)) {
            std::cerr << "galley: " << *error << "\n";
            return 1;
        }
    }
    return status;
}

} // namespace galley
