/*
 * Runs the game in a desktop window. Each pass of run() hands the waiting SDL events to
 * handleEvent(), then frame() advances the store, the director and the sound, and draws. The scene
 * is drawn into canvas_, an off-screen surface of the output's pixel size, which is then copied to
 * the window through a streaming texture or the window's own surface, whichever open() settled on.
 * Pointer positions are turned into design points through the letterbox rectangle the scene is
 * drawn in. open() has to succeed before run(), while installServices() works on shared services
 * and needs no window.
 */
#include "engine/desktop/WindowHost.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/desktop/Offscreen.h"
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

// Used for presses and releases alike, so that each key that sends a back press also sends its
// release.
bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// A variable that is set but empty counts as not set.
bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

// Touches no display; that waits for open(). The initialisers read config_ because the parameter
// has been moved from by then. Sizes below 1 become 1, so the divisions by width and height in
// open() never meet a zero.
WindowHost::WindowHost(WindowConfig config)
    : config_(std::move(config)), store_(std::make_unique<TestStore>(config_.store)),
      sound_(std::make_unique<SoundPlayer>(config_.assetFolder)),
      windowSize_(static_cast<float>(std::max(1, config_.width)),
                  static_cast<float>(std::max(1, config_.height))) {}

// Goes from the dependent to what it depends on: the texture belongs to the renderer, the renderer
// to the window, and all of them need the video system that is shut down last. The URL handler is
// cleared only if this host set it.
WindowHost::~WindowHost() {
    if (servicesInstalled_) Platform::getInstance().setURLHandler(nullptr);
    canvas_.reset();
    frameTexture_.reset();
    renderer_.reset();
    window_.reset();
    sound_.reset();
    store_.reset();
    // Set only after SDL_InitSubSystem succeeded. SDL counts these calls, so quitting without a
    // matching start would take the video system from another user of it.
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out also closes what SDL opened on the side (its session-bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

// SDL_VIDEODRIVER counts as well, so that a driver chosen by hand, such as SDL's "dummy", works
// with no display server running.
bool WindowHost::displayAvailable() {
    return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY") || hasEnv("SDL_VIDEODRIVER");
}

// Does nothing and returns true when the window is already open. On failure it returns false with
// the reason in error_.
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
    // SDL reads this hint when a texture is created, so it is set ahead of the first one; "1" asks
    // for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The window opens at the configured size, or the largest of its shape the display can hold.
    int width = static_cast<int>(windowSize_.width), height = static_cast<int>(windowSize_.height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        // One factor for both sides keeps the shape. For 1280 x 768 on a usable 1000 x 700, k is
        // min(0.78125, 0.911) = 0.78125, which gives 1000 x 600.
        const double k =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * k));
        height = std::max(1, static_cast<int>(height * k));
    }
    window_.reset(SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE));
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer_ && isSoftwareRenderer(renderer_.get())) {
        // A software GL rasterises the frame once more only to show it: the frame, already drawn,
        // goes straight into the window's surface instead.
        renderer_.reset();
    }
    if (!renderer_) {
        // Keeps SDL from backing the window surface with an accelerated renderer of its own, which
        // would bring back the extra pass avoided above. It is set before the first
        // SDL_GetWindowSurface call, when SDL makes that choice. The software renderer below is
        // the last resort, when the window gives no surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        surfacePresent_ = SDL_GetWindowSurface(window_.get()) != nullptr;
        if (!surfacePresent_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_ && !surfacePresent_) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        window_.reset();
        return false;
    }
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it does not know it, and a negative display index on failure.
    // The index is raised to 0, and without a known rate refreshRate_ keeps its earlier value, as
    // run() divides by it.
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;

    // Made here rather than at the first frame, so that a failure is reported by open(). Dropping
    // window_ then keeps a later call from returning true at the top.
    if (!ensureCanvas()) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        renderer_.reset();
        window_.reset();
        return false;
    }

    // The window system may grant another size than the one asked for, so the real one is read
    // back.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    resized(w, h);
    return true;
}

// Sets up the shared services the game talks to. Sound time follows the director's total time, not
// the wall clock, so sounds advance with the game. The URL handler holds its own copy of the print
// function and no pointer to this host. The configured size is published at the end, so the game
// has a frame size even with no window open.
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

// Sizes of zero or less are ignored and the last good one stays. The size goes to the platform, to
// the default for views and to the director's present view, if there is one.
void WindowHost::resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    Platform::getInstance().setFrameSize(windowSize_.width, windowSize_.height);
    View::setDefaultFrameSize(windowSize_);
    if (View* view = Director::getInstance()->getView())
        view->setFrameSize(windowSize_.width, windowSize_.height);
}

namespace {

// Falls back to the default design size while the director has none, so callers can divide by
// either side.
Size designOnScreen() {
    const Size size = Director::getInstance()->getWinSize();
    if (size.width > 0.0f && size.height > 0.0f) return size;
    return Size(kDesignWidth, kDesignHeight);
}

} // namespace

// Both go through the letterbox the frame is drawn in (SceneRenderer::fit), whatever the view's
// own policy says: what is under the pointer is what is tapped.
float WindowHost::screenAspect() const {
    if (config_.screenAspect > 0.0f) return config_.screenAspect;
    const Size design = designOnScreen();
    return design.width / design.height;
}

// Window y runs down from the top and design y up from the bottom, hence the subtraction from the
// box's lower edge. With a 1280 x 768 window, a 5:3 screen and a 1024 x 768 design the box fills
// the window, and pixel (640, 192) becomes (640 * 1024 / 1280, 768 - 192) = (512, 576). A point on
// the bars comes out below 0 or beyond the design size, which handleEvent() relies on.
Vec2 WindowHost::toDesign(int x, int y) const {
    const Size design = designOnScreen();
    const SDL_Rect box = SceneRenderer::fit(windowSize_, screenAspect());
    if (box.w <= 0 || box.h <= 0) return Vec2();
    return Vec2((static_cast<float>(x) - static_cast<float>(box.x)) * design.width /
                    static_cast<float>(box.w),
                (static_cast<float>(box.y + box.h) - static_cast<float>(y)) * design.height /
                    static_cast<float>(box.h));
}

// The inverse of toDesign(): in its example (512, 576) goes back to (640, 192). An empty box gives
// (0, 0) in both.
Vec2 WindowHost::toWindow(const Vec2& design) const {
    const Size size = designOnScreen();
    const SDL_Rect box = SceneRenderer::fit(windowSize_, screenAspect());
    if (box.w <= 0 || box.h <= 0) return Vec2();
    return Vec2(static_cast<float>(box.x) + design.x * static_cast<float>(box.w) / size.width,
                static_cast<float>(box.y + box.h) - design.y * static_cast<float>(box.h) / size.height);
}

// The surface stays owned by the canvas, so the pointer is good only until ensureCanvas() replaces
// the canvas, as it does after a resize.
const SDL_Surface* WindowHost::lastFrame() const {
    return canvas_ ? canvas_->surface() : nullptr;
}

SceneRenderer* WindowHost::renderer() {
    return canvas_ ? &canvas_->renderer() : nullptr;
}

std::string WindowHost::presenter() const {
    if (surfacePresent_) return "window surface";
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.name) return info.name;
    return "";
}

// Tells whether the renderer draws on the CPU, either by SDL's own flag or because the OpenGL
// behind it is a software one. Whatever cannot be found out counts as hardware, so open() keeps
// such a renderer.
bool WindowHost::isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return false;
    // The GL renderer's context is current: its GL_RENDERER string names the rasteriser.
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so the program need not link against OpenGL.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    if (!text) return false;
    const std::string rasteriser = reinterpret_cast<const char*>(text);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (rasteriser.find(software) != std::string::npos) return true;
    return false;
}

// Called before every draw; makes the canvas anew when the output's pixel size has changed and
// otherwise returns at once. False means nothing can be drawn now, for instance while the output
// has no size.
bool WindowHost::ensureCanvas() {
    int w = 0, h = 0;
    if (surfacePresent_) {
        // Fetched afresh each time, because SDL invalidates the window surface when the window is
        // resized.
        SDL_Surface* target = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
        if (!target) return false;
        w = target->w;
        h = target->h;
    } else if (!renderer_ || SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) {
        return false;
    }
    if (w <= 0 || h <= 0) return false;
    if (canvas_ && canvas_->width() == w && canvas_->height() == h && (frameTexture_ || surfacePresent_))
        return true;
    // Built aside and moved into canvas_ only when everything worked. A new canvas brings a new
    // scene renderer, so the settings have to be given again, captions included.
    auto canvas = std::make_unique<Offscreen>(w, h);
    if (!canvas->ok()) return false;
    canvas->renderer().useWideScreen();
    // Comes after useWideScreen(), which picks a screen shape too: the configured one has to win,
    // since screenAspect() maps the pointer with it.
    canvas->renderer().setScreenAspect(config_.screenAspect);
    canvas->renderer().setAssetFolder(config_.assetFolder);
    canvas->renderer().setCaptionsShown(captionsShown_);
    if (!surfacePresent_) {
        // SDL_UpdateTexture copies bytes without converting them, so this format has to match the
        // canvas surface. If creation fails frameTexture_ is null, and the next call tries again
        // even at an unchanged size.
        frameTexture_.reset(
            SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        if (!frameTexture_) return false;
    }
    canvas_ = std::move(canvas);
    return true;
}

// The notice is drawn after the scene so that it lies on top. With `shown` false the frame is
// drawn into the canvas but not sent to the window. endFrame() runs on both paths, since the
// renderer ages its textures by it.
void WindowHost::drawAndPresent(bool shown) {
    if (!ensureCanvas()) return;
    SceneRenderer& scene = canvas_->renderer();
    scene.drawFrame();
    scene.drawNotice(notice());
    // A renderer may still hold queued drawing commands, so they are carried out before the pixels
    // are read.
    canvas_->flush();
    if (!shown) {
        scene.endFrame();
        return;
    }
    SDL_Surface* pixels = canvas_->surface();
    if (surfacePresent_) {
        if (SDL_Surface* target = SDL_GetWindowSurface(window_.get())) {
            // Copies the pixels as they are; blending would mix them by their alpha with the
            // previous frame in the window.
            SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(pixels, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window_.get());
        }
    } else {
        SDL_UpdateTexture(frameTexture_.get(), nullptr, pixels->pixels, pixels->pitch);
        SDL_RenderCopy(renderer_.get(), frameTexture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
    }
    scene.endFrame();
}

// Tells the game only about changes, so repeated events for one state lead to a single call. The
// state is recorded even when there is no application to tell.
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

// Turns SDL events into touches and keys queued on the director, and into window state. mouseDown_
// pairs the touches: one begins only when none is held, and moves and releases count only while
// one is.
void WindowHost::handleEvent(const SDL_Event& event) {
    Director* director = Director::getInstance();
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window is leaving the game for good: it goes to the background first, as
        // a phone's game does before it is stopped, and what it stored is written.
        setBackground(true);
        if (!SettingsStore::getInstance().flush())
            Log::error("desktop", "the settings could not be saved on closing");
        // run() checks this right after the event loop, so no further frame is drawn.
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // A resize by the user brings both events; handling the second merely sets the same size
        // again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            resized(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            updateBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            updateBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button may be released over another window, where no event reaches this one.
            // Cancelling keeps the game from holding a touch forever, and a late release is then
            // ignored.
            if (mouseDown_) director->queueTouchCancelled();
            mouseDown_ = false;
            unfocused_ = true;
            updateBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            updateBackground();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        {
            // A press on the letterbox bars touches nothing of the game.
            const Vec2 at = toDesign(event.button.x, event.button.y);
            const Size design = designOnScreen();
            if (at.x < 0.0f || at.y < 0.0f || at.x > design.width || at.y > design.height) break;
        }
        mouseDown_ = true;
        director->queueTouchBegan(toDesign(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Moves and releases are not held to the design area as presses are, so a drag that leaves
        // it goes on with points outside the design.
        if (mouseDown_) director->queueTouchMoved(toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        director->queueTouchEnded(toDesign(event.button.x, event.button.y));
        break;
    case SDL_KEYDOWN:
        // Key repeats are dropped: a held key is one press until its release.
        if (!event.key.repeat && isBackKey(event.key.keysym.sym)) director->queueKey(kBackKey, true);
        if (!event.key.repeat && event.key.keysym.sym == SDLK_F1) {
            // The host keeps its own copy, as ensureCanvas() passes it to each new canvas.
            captionsShown_ = !captionsShown_;
            if (canvas_) canvas_->renderer().setCaptionsShown(captionsShown_);
        }
        break;
    case SDL_KEYUP:
        if (isBackKey(event.key.keysym.sym)) director->queueKey(kBackKey, false);
        break;
    default:
        break;
    }
}

// The order matters: store hooks run before the game's step, never inside it, and the sound
// follows the step so that calls logged in it play in the same frame. With no window open
// everything but the drawing still runs.
void WindowHost::frame(double dt, bool shown) {
    Director* director = Director::getInstance();
    store_->update(dt);
    director->mainLoop(dt);
    sound_->sync();
    if (director->isEnded()) quit_ = true;
    if (renderer_ || surfacePresent_) drawAndPresent(shown);
}

// While a video plays and saving fails, both lines are shown, joined by a bar; with neither the
// text is empty.
std::string WindowHost::notice() const {
    std::string text = store_->notice();
    if (!SettingsStore::getInstance().saveStatus().healthy)
        text += (text.empty() ? "" : "  |  ") + std::string(kProgressNotSaved);
    return text;
}

// Returns 1 when no window is open and 0 after a normal end.
int WindowHost::run() {
    if (!window_) return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0.0;
    double lateness = 0.0; // how far the frames run behind their steady times
    while (!quit_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        if (quit_) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // runSeconds is measured by the sum of these capped steps, so a stall of 3 seconds adds
        // only 0.25 to it.
        const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - last) / frequency);
        last = now;
        frame(dt);
        elapsed += dt;
        if (config_.runSeconds > 0.0 && elapsed >= config_.runSeconds) quit_ = true;

        // Keep to the display's rate also where vsync does not hold the frame back (software
        // drawing, virtual displays); a minimised window idles.
        // A frame that ran short of its time waits the rest, less what earlier ones ran over, so
        // that frames keep a steady rate; one far behind starts afresh.
        const bool minimised = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0;
        // A minimised window runs at about ten frames a second.
        const double target = minimised ? 0.1 : 1.0 / refreshRate_;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        // At 60 Hz the target is 16.7 ms; with 10 ms spent and 2 ms of lateness the wait is 4.7
        // ms. SDL_Delay takes whole milliseconds, here 4. If the sleep really lasts 5.7 ms, the
        // extra 1 ms becomes the next frame's lateness.
        double wait = target - spent - lateness;
        // More than a whole frame behind, the debt is dropped; otherwise a long stall would be
        // followed by a run of frames with no wait.
        if (wait < -target) wait = 0.0, lateness = 0.0;
        if (wait >= 0.001) {
            const Uint64 before = SDL_GetPerformanceCounter();
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            const double slept = static_cast<double>(SDL_GetPerformanceCounter() - before) / frequency;
            lateness = std::max(0.0, slept - wait);
        } else {
            // A frame 3 ms over its time passes 3 ms on to the next. A wait of under 1 ms is
            // skipped and leaves no lateness.
            lateness = std::max(0.0, -wait);
        }
    }
    if (!config_.screenshotOnExit.empty() && saveWindowPng(config_.screenshotOnExit))
        std::printf("screenshot saved to %s\n", config_.screenshotOnExit.c_str());
    return 0;
}

namespace {

// Counts distinct raw 32-bit pixel values, alpha included, and stops at kMaxColours, so a result
// equal to it means "at least that many". The surface must have four bytes a pixel. Rows are found
// by pitch, as they may be padded.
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

// Gives the size and colour count of the saved picture, or nothing when there is no way to draw,
// no canvas could be made or the file could not be written. The game is not advanced, only drawn
// again.
std::optional<WindowCapture> WindowHost::saveWindowPng(const std::string& path) {
    if (!renderer_ && !surfacePresent_) return std::nullopt;
    // The frame is drawn and shown once more; its pixels are those just sent to the window.
    drawAndPresent();
    if (!canvas_) return std::nullopt;
    SDL_Surface* shot = canvas_->surface();
    if (IMG_SavePNG(shot, path.c_str()) != 0) {
        Log::error("desktop", "cannot save the window to " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    return WindowCapture{shot->w, shot->h, countColours(*shot)};
}

} // namespace engine::desktop
