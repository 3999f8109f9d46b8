#pragma once

#include "engine/core/Types.h"
#include "engine/desktop/Sdl.h"
#include "engine/desktop/TestStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::desktop {

class Offscreen;
class SceneRenderer;
class SoundPlayer;

// What a saved window frame held: its size in pixels and how many distinct colours it has
// (counted up to kMaxColours; 1 for a blank frame).
struct WindowCapture {
    static constexpr int kMaxColours = 4096;
    int width = 0;
    int height = 0;
    int colours = 0;
};

struct WindowConfig {
    // The headless screenshots' default size too, so that both show the same picture: the 5:3
    // screen area at 100 % (shrunk to the largest 5:3 size that fits the display).
    int width = 1280;
    int height = 768;
    // The screen's shape the design is stretched over (SceneRenderer::setScreenAspect); 0 for the
    // design's own.
    float screenAspect = 5.0f / 3.0f;
    std::string title = "Galley";
    // Real PNG images, fonts and sound files ("" for placeholders, system fonts and silence).
    std::string assetFolder;
    // The game's answers to the test store (see TestStore).
    StoreHooks store;
    // Stop after this many seconds (0: until the window is closed or the game ends).
    double runSeconds = 0.0;
    // What the window shows when the loop ends, saved as a PNG ("" for none).
    std::string screenshotOnExit;
    // Where opened links are reported; standard output when unset.
    std::function<void(const std::string& url)> printUrl;
};

// The desktop host: a resizable window over the game, in the phone's place.
//
// open() creates the window and its renderer and makes views created from then on take the
// window's size. installServices() gives the phone's services their desktop answers: the wall
// clock on the system clock, links reported instead of opened, the test store; call it after the
// engine's services were last reset and before the application launches. The caller launches the
// application, then calls run().
//
// run() loops at the display's rate (vsync, or a matching delay) with real elapsed time: window
// events, the test store, Director::mainLoop(dt), the sound player, then the frame drawn (the
// store's notice over it). The frame is drawn by the same software renderer as a headless
// screenshot (Offscreen) at the window's pixel size, so the window and a screenshot of the same
// size show the same pixels: the design stretched exactly over the 5:3 screen area
// (SceneRenderer::useWideScreen), letterboxed however the window is resized. It is shown through
// one streamed texture of a hardware renderer, or, where there is none (a virtual display, a
// software GL such as llvmpipe), copied straight into the window's surface, which costs a
// fraction of a software GL's present.
//
// Input: the left mouse button down / dragged / up become a touch began / moved / ended at the
// design point under the pointer; Escape, Backspace and the Android back key become the back key
// (code 6), pressed and released; F1 hides and shows the placeholders' captions. Minimising the
// window or leaving it (focus lost) sends the application to the background, as a phone does
// when the game is left (game and music paused); restoring it and coming back bring it to the
// foreground. Closing the window sends the application to the background, writes the settings
// store and ends the loop, as do the game ending (Director::end) and runSeconds passing.
class WindowHost {
public:
    static constexpr int kBackKey = 6;

    explicit WindowHost(WindowConfig config = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether a window can be opened at all (a display to talk to).
    static bool displayAvailable();

    // Opens the window; false with a reason in error() when there is no display.
    bool open();
    bool isOpen() const { return window_ != nullptr; }
    // The window's SDL id (for events addressed to it); 0 without a window.
    Uint32 windowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }
    void installServices();
    const std::string& error() const { return error_; }

    // Runs frames until the window closes, the game ends or the time is up; returns 0, or 1 when
    // the window was never opened.
    int run();
    // One frame of dt seconds (run() calls it with the real elapsed time). Unshown, the frame is
    // drawn as ever but not sent to the window, which keeps showing the last frame shown.
    void frame(double dt, bool shown = true);
    // Draws the current frame and shows it in the window, without a game step.
    void show() { drawAndPresent(true); }
    // The pixels of the frame drawn last (32-bit ARGB), null before the first.
    const SDL_Surface* lastFrame() const;
    // Draws the frame into the window and saves what the window shows as a PNG; nothing when
    // there is no window or the file cannot be written.
    std::optional<WindowCapture> saveWindowPng(const std::string& path);

    // Turns one window event into game input (called by run(); usable without a window).
    void handleEvent(const SDL_Event& event);
    bool quitRequested() const { return quit_; }
    // The window size in pixels that input is converted with (the configured size until the
    // window says otherwise).
    Size windowSize() const { return windowSize_; }
    // Window pixel (top-left origin) to design point, through the director's view when it has
    // one (stretched over the window), else by the design size.
    Vec2 toDesign(int x, int y) const;
    // Design point to the window pixel over it (the inverse of toDesign, not rounded).
    Vec2 toWindow(const Vec2& design) const;

    TestStore& store() { return *store_; }
    // The line shown over the game: the test store's video while one plays, and kProgressNotSaved
    // while the settings store cannot save; "" for none.
    std::string notice() const;
    static constexpr const char* kProgressNotSaved = "Progress is not being saved";
    // The renderer the window's frames are drawn with; null without a window.
    SceneRenderer* renderer();
    // How frames reach the window: the hardware renderer's name ("opengl", ...), "window surface",
    // or "" without a window.
    std::string presenter() const;
    // Whether a renderer's frames are drawn by a software rasteriser (SDL's own, or a software GL).
    static bool isSoftwareRenderer(SDL_Renderer* renderer);

private:
    void resized(int width, int height);
    float screenAspect() const;
    void setBackground(bool away);
    void updateBackground() { setBackground(minimised_ || unfocused_); }
    // The offscreen canvas at the renderer's output size (made again when that changes).
    bool ensureCanvas();
    // Draws the frame into the canvas and (when shown) shows it in the window.
    void drawAndPresent(bool shown = true);

    WindowConfig config_;
    SdlLibraries libraries_;
    bool videoInit_ = false;
    bool servicesInstalled_ = false;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<Offscreen> canvas_;
    TexturePtr frameTexture_;
    // Frames go into the window's surface (no renderer of the window's own).
    bool surfacePresent_ = false;
    bool captionsShown_ = true;
    std::unique_ptr<TestStore> store_;
    std::unique_ptr<SoundPlayer> sound_;
    Size windowSize_;
    std::string error_;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool background_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    int refreshRate_ = 60;
};

} // namespace engine::desktop
