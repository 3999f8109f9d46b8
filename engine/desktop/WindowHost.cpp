#include "engine/desktop/WindowHost.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/SoundPlayer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace engine::desktop {

namespace {

// A frame longer than this (a stall, a breakpoint, a dragged window) counts as this long.
constexpr double kMaxFrameSeconds = 0.25;

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

WindowHost::WindowHost(WindowConfig config)
    : config_(std::move(config)), store_(std::make_unique<TestStore>(config_.store)),
      sound_(std::make_unique<SoundPlayer>(config_.assetFolder)),
      windowSize_(static_cast<float>(std::max(1, config_.width)),
                  static_cast<float>(std::max(1, config_.height))) {}

WindowHost::~WindowHost() {
    if (servicesInstalled_) Platform::getInstance().setURLHandler(nullptr);
    scene_.reset();
    renderer_.reset();
    window_.reset();
    sound_.reset();
    store_.reset();
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out also closes what SDL opened on the side (its session-bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool WindowHost::displayAvailable() {
    return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY") || hasEnv("SDL_VIDEODRIVER");
}

bool WindowHost::open() {
    if (window_) return true;
    if (!displayAvailable()) {
        error_ = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_.reset(SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(windowSize_.width), static_cast<int>(windowSize_.height),
                                   SDL_WINDOW_RESIZABLE));
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        window_.reset();
        return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;

    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    scene_->setAssetFolder(config_.assetFolder);

    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    resized(w, h);
    return true;
}

void WindowHost::installServices() {
    WallClock::getInstance().setMode(WallClock::Mode::System);
    AudioEngine::getInstance().setTimeSource([] { return Director::getInstance()->getTotalTime(); });
    Platform::getInstance().setURLHandler([print = config_.printUrl](const std::string& url) {
        if (print) {
            print(url);
        } else {
            std::printf("[url] %s (not opened on the desktop)\n", url.c_str());
            std::fflush(stdout);
        }
        return true;
    });
    store_->install();
    resized(static_cast<int>(windowSize_.width), static_cast<int>(windowSize_.height));
    servicesInstalled_ = true;
}

void WindowHost::resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    Platform::getInstance().setFrameSize(windowSize_.width, windowSize_.height);
    View::setDefaultFrameSize(windowSize_);
    if (View* view = Director::getInstance()->getView())
        view->setFrameSize(windowSize_.width, windowSize_.height);
}

Vec2 WindowHost::toDesign(int x, int y) const {
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    if (const View* view = Director::getInstance()->getView()) {
        const Size frame = view->getFrameSize();
        return view->frameToDesign(
            Vec2(px * frame.width / windowSize_.width, py * frame.height / windowSize_.height));
    }
    const Size design = Director::getInstance()->getWinSize();
    return Vec2(px * design.width / windowSize_.width,
                (windowSize_.height - py) * design.height / windowSize_.height);
}

Vec2 WindowHost::toWindow(const Vec2& design) const {
    if (const View* view = Director::getInstance()->getView()) {
        const Size frame = view->getFrameSize();
        if (frame.width <= 0.0f || frame.height <= 0.0f) return Vec2();
        const Vec2 pixel = view->designToFrame(design);
        return Vec2(pixel.x * windowSize_.width / frame.width, pixel.y * windowSize_.height / frame.height);
    }
    const Size size = Director::getInstance()->getWinSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return Vec2();
    return Vec2(design.x * windowSize_.width / size.width,
                windowSize_.height - design.y * windowSize_.height / size.height);
}

void WindowHost::setBackground(bool away) {
    if (away == background_) return;
    background_ = away;
    Application* app = Application::getInstance();
    if (!app) return;
    if (away)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
}

void WindowHost::handleEvent(const SDL_Event& event) {
    Director* director = Director::getInstance();
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            resized(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            setBackground(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) director->queueTouchCancelled();
            mouseDown_ = false;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        director->queueTouchBegan(toDesign(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_) director->queueTouchMoved(toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        director->queueTouchEnded(toDesign(event.button.x, event.button.y));
        break;
    case SDL_KEYDOWN:
        if (!event.key.repeat && isBackKey(event.key.keysym.sym)) director->queueKey(kBackKey, true);
        break;
    case SDL_KEYUP:
        if (isBackKey(event.key.keysym.sym)) director->queueKey(kBackKey, false);
        break;
    default:
        break;
    }
}

void WindowHost::frame(double dt) {
    Director* director = Director::getInstance();
    store_->update(dt);
    director->mainLoop(dt);
    sound_->sync();
    if (director->isEnded()) quit_ = true;
    if (!scene_) return;
    scene_->drawFrame();
    scene_->drawNotice(notice());
    SDL_RenderPresent(renderer_.get());
    scene_->endFrame();
}

std::string WindowHost::notice() const {
    std::string text = store_->notice();
    if (!SettingsStore::getInstance().saveStatus().healthy)
        text += (text.empty() ? "" : "  |  ") + std::string(kProgressNotSaved);
    return text;
}

int WindowHost::run() {
    if (!window_) return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0.0;
    while (!quit_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        if (quit_) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - last) / frequency);
        last = now;
        frame(dt);
        elapsed += dt;
        if (config_.runSeconds > 0.0 && elapsed >= config_.runSeconds) quit_ = true;

        // Keep to the display's rate also where vsync does not hold the frame back (software
        // drawing, virtual displays); a minimised window idles.
        const bool minimised = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0;
        const double target = minimised ? 0.1 : 1.0 / refreshRate_;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < target - 0.001) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }
    if (!config_.screenshotOnExit.empty() && saveWindowPng(config_.screenshotOnExit))
        std::printf("screenshot saved to %s\n", config_.screenshotOnExit.c_str());
    return 0;
}

namespace {

int countColours(const SDL_Surface& surface) {
    std::unordered_set<Uint32> seen;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            seen.insert(row[x]);
            if (static_cast<int>(seen.size()) >= WindowCapture::kMaxColours)
                return WindowCapture::kMaxColours;
        }
    }
    return static_cast<int>(seen.size());
}

} // namespace

std::optional<WindowCapture> WindowHost::saveWindowPng(const std::string& path) {
    if (!renderer_ || !scene_) return std::nullopt;
    // The frame is drawn once more and read back from the window's own renderer before it is
    // presented (after a present the back buffer's content is undefined).
    scene_->drawFrame();
    scene_->drawNotice(notice());
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_RenderPresent(renderer_.get());
        scene_->endFrame();
        return std::nullopt;
    }
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    bool ok = shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                           shot->pitch) == 0;
    SDL_RenderPresent(renderer_.get());
    scene_->endFrame();
    if (ok) ok = IMG_SavePNG(shot.get(), path.c_str()) == 0;
    if (!ok) {
        Log::error("desktop", "cannot save the window to " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    return WindowCapture{w, h, countColours(*shot)};
}

} // namespace engine::desktop
