#pragma once

#include "engine/core/Types.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/Sdl.h"

#include <string>

namespace engine::desktop {

// A software renderer drawing into a memory surface: frames without a window or a display (tests,
// screenshots of the headless game).
class Offscreen {
public:
    // An output of width x height pixels (at least 1 x 1).
    Offscreen(int width = 1024, int height = 768);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return surface_ && renderer_; }
    int width() const;
    int height() const;
    SceneRenderer& renderer() { return *scene_; }
    // The output's pixels (32-bit ARGB), current after a frame was drawn and flushed.
    SDL_Surface* surface() { return surface_.get(); }
    // Draws everything queued so far into the surface.
    void flush();

    // Draws the director's current frame (SceneRenderer::drawFrame).
    void renderFrame();
    // The colour at a pixel (top-left origin); transparent black outside the output.
    Color4B pixel(int x, int y) const;
    // Writes the output as a PNG; false when the file cannot be written.
    bool savePng(const std::string& path) const;

private:
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;
};

// Renders the director's current frame offscreen and saves it as a PNG (no display needed), as the
// window shows it (SceneRenderer::useWideScreen). `assetFolder` holds real PNG images ("" for
// placeholders). False when it cannot be written.
bool saveScreenshot(const std::string& path, int width = 1280, int height = 768,
                    const std::string& assetFolder = "");

} // namespace engine::desktop
