/*
 * Draws frames with SDL's software renderer into a memory surface that can be read by pixel or
 * saved as a PNG. Surface, renderer and scene renderer are built in that order, each on the one
 * before. Drawing may still be queued after a frame, so the readers flush before they look at the
 * pixels.
 */
#include "engine/desktop/Offscreen.h"

#include "engine/services/Log.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine::desktop {

Offscreen::Offscreen(int width, int height) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    // The scene renderer goes before the renderer it draws with (its textures belong to it).
    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    // Dimmers can then darken these pixels in place, which works only because the renderer draws
    // into the same memory.
    if (renderer_) scene_->setDirectSurface(surface_.get());
    if (!ok()) Log::error("desktop", std::string("offscreen renderer: ") + SDL_GetError());
}

Offscreen::~Offscreen() {
    scene_.reset();
    // The surface goes last, as a member, since the renderer writes into it.
    renderer_.reset();
}

int Offscreen::width() const {
    return surface_ ? surface_->w : 0;
}

int Offscreen::height() const {
    return surface_ ? surface_->h : 0;
}

void Offscreen::renderFrame() {
    if (!ok()) return;
    scene_->drawFrame();
    SDL_RenderPresent(renderer_.get());
    // Advances the frame count by which unused cached textures are aged and dropped.
    scene_->endFrame();
}

void Offscreen::flush() {
    if (renderer_) SDL_RenderFlush(renderer_.get());
}

Color4B Offscreen::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color4B(0, 0, 0, 0);
    SDL_RenderFlush(renderer_.get());
    Uint32 value = 0;
    // Rows are pitch bytes apart, which may exceed width * 4: with a pitch of 4096, pixel (3, 2)
    // starts at byte 2 * 4096 + 3 * 4 = 8204.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch;
    std::memcpy(&value, row + static_cast<std::size_t>(x) * 4, sizeof value);
    Color4B c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool Offscreen::savePng(const std::string& path) const {
    if (!surface_) return false;
    SDL_RenderFlush(renderer_.get());
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
        Log::error("desktop", "cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool saveScreenshot(const std::string& path, int width, int height, const std::string& assetFolder) {
    Offscreen offscreen(width, height);
    if (!offscreen.ok()) return false;
    // Set before the frame, because drawing takes its viewport from the aspect and its images from
    // the folder.
    offscreen.renderer().useWideScreen();
    offscreen.renderer().setAssetFolder(assetFolder);
    offscreen.renderFrame();
    return offscreen.savePng(path);
}

} // namespace engine::desktop
